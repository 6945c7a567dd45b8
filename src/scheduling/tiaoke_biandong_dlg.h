#pragma once
// "查看变动情况": the classes, teachers and classrooms whose timetable differs from the one
// in the file, and the hand-over of exactly those to the print window.
#include <QPointer>
#include <QRect>
#include <functional>
#include <utility>
#include <vector>

#include "controls/qor_dialog.h"
#include "scheduling/core/tiaoke_biandong.h"

class CCourseDoc;
class QListWidget;
class QPushButton;

// The print window of the changed timetables, supplied by the printing side: `open` opens
// a new one on the main document and returns its view, `setTables` hands a view copies of
// the changed tables and refills its lists, `activate` brings an open one forward.
struct ChangedTimetablePrint {
    std::function<QWidget*()> open;
    std::function<void(QWidget* view, const BanjiInfoIndex&, const TeacherInfoIndex&, const JiaoshiBanjiInfoIndex&)>
        setTables;
    std::function<void(QWidget* view)> activate;
};
// Installs (or, with an empty value, removes) the print window's entry points.
void SetChangedTimetablePrint(ChangedTimetablePrint print);
const ChangedTimetablePrint& GetChangedTimetablePrint();

class CTiaokeBiandongDlg : public CQorDialog {
    Q_OBJECT
public:
    explicit CTiaokeBiandongDlg(CCourseDoc* doc, QWidget* parent = nullptr);

    // Recomputes the changed sets, refills the three lists and hands the sets to the
    // print window while it is open.
    void GengxinBiandong();
    // 打印变动课程: brings the open print window forward or opens one, then hands it the sets.
    void OnPrint();

    QListWidget* List(int id) const;  // 1010 classes, 1011 teachers, 1012 classrooms
    QPushButton* Button(int id) const;
    const BiandongSets& Sets() const { return m_sets; }
    QWidget* PrintView() const { return m_printView; }

protected:
    // Esc and the close box hide the dialog.
    void OnCancel() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void HandToPrintView();
    // The three lists at the widths their names need; the lists right of them and the
    // dialog's right edge make way.
    void WidenLists();
    // The lists as high as the dialog leaves them; the print group and its buttons keep
    // their distance from its bottom edge.
    void Relayout();

    CCourseDoc* m_doc;
    BiandongSets m_sets;
    QPointer<QWidget> m_printView;  // the print window frees itself when closed
    std::vector<QRect> m_listsPlaced;
    std::vector<int> m_listWidths;
    int m_placedWidth = 0;
    int m_placedHeight = 0;
    std::vector<std::pair<QWidget*, QRect>> m_bottomPlaced;  // the print group and its buttons
};
