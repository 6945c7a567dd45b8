#pragma once
// 打印课程表: pick a class, a teacher or a classroom, see its timetable page in the preview,
// set the page, the table and the display options, print the page or every page of a list,
// or write them to a workbook; and the three whole-school workbooks. The change-log form
// ("打印变动课程表") lists only the changed classes, teachers and classrooms.
#include <QRect>

#include <string>
#include <utility>
#include <vector>

#include "controls/qor_form_view.h"
#include "model/name_tables.h"
#include "platform/date_time.h"
#include "printing/core/print_course_doc.h"

class CCourseDoc;
class CPrintCourseCtrl;
class CQorButton;
class CQorCheckBox;
class CQorStatic;
class QComboBox;
class QGroupBox;
class QListWidget;

class CPrintCourseView : public CQorFormView {
    Q_OBJECT
public:
    explicit CPrintCourseView(QWidget* parent = nullptr);
    ~CPrintCourseView() override;

    void OnInitialUpdate() override;
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    // Change-log mode: only these classes, teachers and classrooms are listed. Calling it
    // again replaces them and refills the three lists.
    void SetChangedTables(const BanjiInfoIndex& banji, const TeacherInfoIndex& teachers,
                          const JiaoshiBanjiInfoIndex& rooms);

    void FillGradeCombo();
    void FillJiaoyanzuCombo();
    void FillJiaoshiCombo();
    void FillBanjiList();
    void FillTeacherList();
    void FillJiaoshiBanjiList();

    // A list's selection changed or one of its entries was clicked: the page shows that
    // entry (kind 1, 2, 3), and it alone stays highlighted in the three lists.
    void OnLbnSelchangeBanji();
    void OnLbnSelchangeTeacher();
    void OnLbnSelchangeJiaoshiBanji();
    // One of the four display boxes was clicked.
    void OnDisplayFlagClicked();

    // The table settings as the dialog returned them.
    void ApplyBiaoCanshu(const std::string& term, const DateTime& date, const COURSEBIAOFONT& font,
                         const COURSEBIAOBILI& bili);
    // The page settings as the dialog returned them.
    void ApplyYemian(const COURSEBIAOYEMIAN& yemian);

    // 设置表参数 and 页面设置: the dialogs, then their results.
    void OnBnClickedBiaoCanshu();
    void OnBnClickedYemianShezhi();

    // The print button.
    void OnPrint();
    void PrintToPrinter();
    void PrintToExcel();
    // The whole-school workbooks.
    void OnBnClickedBanjiHengxiang();
    void OnBnClickedXiaowuRizhi();
    void OnBnClickedBanjiShuxiang();

    int KindShown() const { return m_kind; }
    const COURSEBIAOYEMIAN& Yemian() const { return m_yemian; }
    const COURSEBIAOFONT& BiaoFont() const { return m_font; }
    CPrintCourseCtrl* Preview() const { return m_preview; }
    QComboBox* GradeCombo() const { return m_grade; }
    QComboBox* JiaoyanzuCombo() const { return m_jiaoyanzu; }
    QComboBox* JiaoshiCombo() const { return m_jiaoshi; }
    QListWidget* BanjiList() const { return m_banjiList; }
    QListWidget* TeacherList() const { return m_teacherList; }
    QListWidget* JiaoshiBanjiList() const { return m_jiaoshiBanjiList; }
    CQorCheckBox* OnlySubjectBox() const { return m_onlySubject; }
    CQorCheckBox* ZongjieshuBox() const { return m_zongjieshu; }
    CQorCheckBox* RenjiaoBox() const { return m_renjiao; }
    CQorCheckBox* WanzixiBox() const { return m_wanzixi; }
    CQorCheckBox* PrintAllBox() const { return m_printAll; }
    CQorCheckBox* ToExcelBox() const { return m_toExcel; }
    CQorButton* PrintButton() const { return m_print; }
    CQorButton* BiaoCanshuButton() const { return m_biaoCanshu; }
    CQorButton* YemianButton() const { return m_yemianButton; }
    CQorButton* HengxiangButton() const { return m_hengxiang; }
    CQorButton* ShuxiangButton() const { return m_shuxiang; }
    CQorButton* RizhiButton() const { return m_rizhi; }
    QGroupBox* PrintGroup() const { return m_printGroup; }
    QGroupBox* ExportGroup() const { return m_exportGroup; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place(QWidget* w, int x, int y, int cx, int cy);
    // The three lists at the widths their names need, what stands beside and right of them
    // moved along; the canvas widens by as much.
    void PlaceLists();
    void Relayout(QSize canvas);
    void ShowSelection(int kind, const QListWidget& list);
    // Highlights the entry the page shows, in its own list only.
    void HighlightShown();
    void RefreshPage();
    std::vector<std::string> ListIds(int kind) const;

    CCourseDoc* m_pDoc = nullptr;
    COURSEBIAOFONT m_font;
    COURSEBIAOYEMIAN m_yemian;
    PRINTCANSHU m_canshu;
    int m_kind = 0;
    std::string m_shownId;  // the record the page shows
    bool m_onlyChanged = false;
    BanjiInfoIndex m_changedBanji;
    TeacherInfoIndex m_changedTeacher;
    JiaoshiBanjiInfoIndex m_changedJiaoshiBanji;

    // Each list with its label and filter above it, as placed and at its width now.
    struct ListColumn {
        QListWidget* list;
        QComboBox* combo;
        QWidget* label;
        QRect listPlaced, comboPlaced, labelPlaced;
        int width;
    };
    std::vector<ListColumn> m_columns;
    QRect m_previewPlaced;
    std::vector<std::pair<QWidget*, QRect>> m_flagsPlaced;
    int m_minCanvasWidth = 0;

    QComboBox* m_grade;
    QComboBox* m_jiaoyanzu;
    QComboBox* m_jiaoshi;
    QListWidget* m_banjiList;
    QListWidget* m_teacherList;
    QListWidget* m_jiaoshiBanjiList;
    CPrintCourseCtrl* m_preview;
    CQorCheckBox* m_onlySubject;
    CQorCheckBox* m_zongjieshu;
    CQorCheckBox* m_renjiao;
    CQorCheckBox* m_wanzixi;
    QGroupBox* m_printGroup;
    CQorButton* m_biaoCanshu;
    CQorButton* m_yemianButton;
    CQorButton* m_print;
    CQorCheckBox* m_printAll;
    CQorCheckBox* m_toExcel;
    QGroupBox* m_exportGroup;
    CQorButton* m_hengxiang;
    CQorButton* m_shuxiang;
    CQorButton* m_rizhi;
};

// Opens the change-log window "打印变动课程表" on the main document and returns its view
// (nullptr when no main window can take it); the caller then hands it the changed tables
// with SetChangedTables.
CPrintCourseView* OpenChangedTimetablePrint();
