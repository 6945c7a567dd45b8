#pragma once
// 作息时间: the bell schedule of one half-day at a time in a list, with insert, modify,
// delete and shifts by minutes, and the whole schedule as a printable page beside it.
#include <optional>
#include <string>

#include "controls/qor_form_view.h"
#include "model/records.h"
#include "printing/core/zuoxi_shijian_biao.h"

class CCourseDoc;
class CIntegerEdit;
class CQorButton;
class CQorCheckBox;
class CQorListCtrl;
class CQorTimeEdit;
class CZuoxishijianYuelanView;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QtMeasurer;

class CZuoxiShijianView : public CQorFormView {
    Q_OBJECT
public:
    explicit CZuoxiShijianView(QWidget* parent = nullptr);
    ~CZuoxiShijianView() override;

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    // The screen resolution of the page for views opened from now on (0: the view's
    // logical DPI); tests pin it.
    static void SetScreenDpi(int dpiX, int dpiY);

    // The rows of the chosen half-day, without a selection.
    void GengxinList();
    // The page's rows from the working table, its layout, and a repaint of the preview.
    void GengxinBiao();

    void OnBnClickedInsert();
    void OnBnClickedModify();
    void OnBnClickedDelete();
    void OnBnClickedEarlier();
    void OnBnClickedLater();
    void OnBnClickedPrint();

    const tagZUOXISHIJIAN_BIAO& Page() const { return m_page; }
    const COURSEBIAOYEMIAN& Settings() const { return m_settings; }
    CZuoxishijianYuelanView* Preview() const { return m_preview; }
    QComboBox* WubieCombo() const { return m_wubie; }
    QLineEdit* NameEdit() const { return m_name; }
    CQorTimeEdit* StartEdit() const { return m_start; }
    CQorTimeEdit* EndEdit() const { return m_end; }
    QDateEdit* DateEdit() const { return m_date; }
    CQorCheckBox* BeforeBox() const { return m_before; }
    CIntegerEdit* MinutesEdit() const { return m_minutes; }
    CQorListCtrl* List() const { return m_list; }
    CQorButton* InsertButton() const { return m_insert; }
    CQorButton* ModifyButton() const { return m_modify; }
    CQorButton* DeleteButton() const { return m_delete; }
    CQorButton* EarlierButton() const { return m_earlier; }
    CQorButton* LaterButton() const { return m_later; }
    CQorButton* PrintButton() const { return m_print; }
    QGroupBox* InsertGroup() const { return m_insertGroup; }
    QGroupBox* ShiftGroup() const { return m_shiftGroup; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place(QWidget* w, int x, int y, int cx, int cy);
    void Relayout(QSize canvas);
    // The chosen half-day, 0 for none.
    int Wubie() const;
    // The key of the selected row, if any.
    std::optional<jgZuoxiShijian> SelectedKey() const;
    void ShowSelected();
    // Pushes the held name, insert-before flag and minutes into the controls.
    void PushMembers();
    void ReadMembers();
    void Shift(int sign);
    void OnDateChanged();
    int ScreenDpiX() const;
    int ScreenDpiY() const;
    // Measures the page's texts on the screen.
    QtMeasurer ScreenMeasurer() const;

    CCourseDoc* m_pDoc = nullptr;
    COURSEBIAOYEMIAN m_settings;
    tagZUOXISHIJIAN_BIAO m_page;
    std::string m_xiangmu;
    int m_insertBefore = 1;
    int m_shiftMinutes = 0;

    QGroupBox* m_editGroup;
    QGroupBox* m_printGroup;
    QComboBox* m_wubie;
    QLineEdit* m_name;
    CQorTimeEdit* m_start;
    CQorTimeEdit* m_end;
    QDateEdit* m_date;
    CQorButton* m_print;
    CQorListCtrl* m_list;
    QGroupBox* m_insertGroup;
    CQorButton* m_insert;
    CQorCheckBox* m_before;
    CQorButton* m_modify;
    CQorButton* m_delete;
    QGroupBox* m_shiftGroup;
    CQorButton* m_earlier;
    CIntegerEdit* m_minutes;
    QWidget* m_minutesLabel;
    CQorButton* m_later;
    QWidget* m_previewPlace;
    CZuoxishijianYuelanView* m_preview = nullptr;
};
