/*
 * Builds the read-only timetable viewer by hand. Each control is placed at a dialog-unit rectangle
 * converted with the dialog's font, and its geometry is recorded in Initial, which every later
 * layout starts from. Choosing a grade or group refills the class or teacher list and disables the
 * grid. Choosing a class or teacher builds a GridFill from the document data and pushes it into
 * the grid; a class fill also goes into the floating pool. Widening a list to fit its names moves
 * the filter above it and lays the dialog out again.
 */
#include "scheduling/display_course_dlg.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QListWidget>
#include <QSignalBlocker>

#include <vector>

#include "controls/control_geometry.h"
#include "controls/core/grid_fill.h"
#include "controls/display_course_ctrl.h"
#include "controls/display_no_course_ctrl.h"
#include "controls/exception_guard.h"
#include "controls/floating_window.h"
#include "controls/name_list_fit.h"
#include "document/course_doc.h"
#include "platform/qt/qt_text.h"
#include "scheduling/core/display_course_lists.h"
#include "scheduling/grid_fill_apply.h"

namespace {

// The object name is "c" followed by the control id, so 1054 becomes c1054.
QString IdName(int id) { return QStringLiteral("c%1").arg(id); }

// ToRect stores right as left plus width, not QRect::right(), which is one less: x 10 with width
// 30 gives right 40.
Rect ToRect(const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

constexpr int kAll = -100;  // item data of "全部"

void FillCombo(QComboBox& combo, const std::vector<ViewerEntry>& entries) {
    // Signals are blocked while the items change, so no handler reacts to the refill.
    const QSignalBlocker block(&combo);
    combo.clear();
    for (const ViewerEntry& e : entries)
        combo.addItem(ToQString(e.text), e.all ? QVariant(kAll) : QVariant(ToQString(e.id)));
    // No entry is chosen after a refill, so Filter returns empty until the user picks one.
    combo.setCurrentIndex(-1);
}

void FillList(QListWidget& list, const std::vector<ViewerEntry>& entries) {
    // With signals blocked, clearing a selected list does not reach OnClassChosen or
    // OnTeacherChosen; the callers disable the grid themselves.
    const QSignalBlocker block(&list);
    list.clear();
    for (const ViewerEntry& e : entries) {
        // The list is passed as parent and owns the item; the record id goes in Qt::UserRole for
        // Selected to read back.
        auto* item = new QListWidgetItem(ToQString(e.text), &list);
        item->setData(Qt::UserRole, ToQString(e.id));
    }
}

// The record ID of the combo's choice; empty for none or "全部".
std::string Filter(const QComboBox& combo) {
    if (combo.currentIndex() < 0) return {};
    const QVariant v = combo.currentData();
    if (v.typeId() == QMetaType::Int) return {};
    return ToStdString(v.toString());
}

std::string Selected(const QListWidget& list) {
    const QList<QListWidgetItem*> items = list.selectedItems();
    // Only the first selected item counts. With none, the id is empty, which the choose handlers
    // treat as clearing the grid.
    return items.isEmpty() ? std::string() : ToStdString(items.front()->data(Qt::UserRole).toString());
}

}  // namespace

// Holds the geometry taken right after the controls are placed, later updated when the lists
// widen; Relayout works from it, never from the current geometry.
struct CDisplayCourseDlg::Initial {
    ViewerRects rects;
    // As placed: the class list, the teacher list and the grid in a row, the two filters.
    std::vector<QRect> row;
    QRect grade, group;
    // Widths the names need: index 0 is the class list, 1 the teacher list. They start at the
    // placed widths.
    std::vector<int> listWidths;
};

CDisplayCourseDlg::CDisplayCourseDlg(CCourseDoc* document, QWidget* parent)
    : CQorDialog(parent), doc_(document), initial_(new Initial) {
    setWindowTitle(QStringLiteral("查看课程表"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    setFont(QFont(QStringLiteral("Arial"), 12));
    const QFont f = font();
    // The font is set just above, before any control is placed, because every dialog-unit
    // conversion uses it.
    auto place = [&](QWidget* w, int id, QRect dlu) {
        w->setParent(this);
        w->setObjectName(IdName(id));
        w->setGeometry(qor::DluToPixels(dlu, f));
    };
    grade_ = new QComboBox;
    place(grade_, 1054, {12, 7, 53, 10});
    group_ = new QComboBox;
    place(group_, 1056, {76, 7, 44, 10});
    classes_ = new QListWidget;
    place(classes_, 1049, {12, 17, 53, 180});
    teachers_ = new QListWidget;
    place(teachers_, 1057, {76, 17, 44, 177});
    grid_ = new CDisplayCourseCtrl;
    place(grid_, 1121, {129, 7, 232, 152});
    // rects runs teacher list, class list, grid, while row runs class list, teacher list, grid;
    // WidenLists keeps each order when it refreshes them.
    initial_->rects = {ToRect(teachers_->geometry()), ToRect(classes_->geometry()), ToRect(grid_->geometry())};
    initial_->row = {classes_->geometry(), teachers_->geometry(), grid_->geometry()};
    initial_->grade = grade_->geometry();
    initial_->group = group_->geometry();
    initial_->listWidths = {classes_->width(), teachers_->width()};
    // When a list's names need another width, the callback stores it at index i (0 class, 1
    // teacher) and widens the row again.
    for (std::size_t i = 0; i < 2; ++i)
        qor::KeepNamesWhole(i == 0 ? *classes_ : *teachers_, [this, i](int width) {
            initial_->listWidths[i] = width;
            WidenLists();
        });
    resize(qor::DluToPixels(QRect(0, 0, 371, 205), f).size());

    // activated fires only on a user's choice, so the programmatic refills in FillCombo do not
    // refill the lists.
    connect(grade_, &QComboBox::activated, this, [this] { Guarded([&] { FillBanjiList(); }); });
    connect(group_, &QComboBox::activated, this, [this] { Guarded([&] { FillTeacherList(); }); });
    connect(classes_, &QListWidget::itemSelectionChanged, this, [this] { Guarded([&] { OnClassChosen(); }); });
    connect(teachers_, &QListWidget::itemSelectionChanged, this, [this] { Guarded([&] { OnTeacherChosen(); }); });

    // The pool floats below the dialog, as wide as it is; it stays there when the dialog
    // shows maximised.
    pool_ = new CDisplayNoCourseCtrl;
    // The pool's place comes from the dialog's size centred over the parent's window, or else over
    // the primary screen's available area, before the dialog is shown.
    QRect frame(QPoint(0, 0), size());
    if (parent) frame.moveCenter(parent->window()->frameGeometry().center());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    // Example: a frame spanning x 100 to 900 with its bottom at y 600 gives a pool from y 611 to
    // 760, as wide as the frame.
    pool_->CreatePopup(QStringLiteral("未排课课程"), this,
                       QRect(QPoint(frame.left(), frame.bottom() + 1 + 10),
                             QPoint(frame.right(), frame.bottom() + 160)));

    // The filters are filled before the lists because FillTeacherList and FillBanjiList read their
    // choices; with nothing chosen, Filter passes an empty id.
    FillCombo(*group_, ViewerGroupFilter(doc_->Data()));
    FillCombo(*grade_, ViewerGradeFilter(doc_->Data()));
    FillTeacherList();
    FillBanjiList();
    grid_->ChushiHuaCtrl(doc_->WorkingSchool());
    grid_->EnableCtrl(0);  // empty cells until a class or teacher is chosen
    setWindowState(windowState() | Qt::WindowMaximized);
}

CDisplayCourseDlg::~CDisplayCourseDlg() { delete initial_; }

void CDisplayCourseDlg::FillBanjiList() {
    FillList(*classes_, ViewerClassList(doc_->Data(), Filter(*grade_)));
    // A refill drops the list's selection, so the grid is disabled rather than left showing a
    // timetable that is no longer chosen.
    grid_->EnableCtrl(0);
}

void CDisplayCourseDlg::FillTeacherList() {
    FillList(*teachers_, ViewerTeacherList(doc_->Data(), Filter(*group_)));
    grid_->EnableCtrl(0);
}

void CDisplayCourseDlg::OnClassChosen() {
    const std::string id = Selected(*classes_);
    if (id.empty()) {
        grid_->EnableCtrl(0);
        return;
    }
    grid_->EnableCtrl(1);
    const GridFill fill = BuildGridFill(doc_->Data(), GridFillMode::Banji, id, GridFillHost::Viewer);
    ApplyGridFill(*grid_, fill);
    // Only a class choice fills the pool. Choosing a teacher leaves the pool showing the last
    // class's unplaced lessons.
    ApplyPoolFill(*pool_, fill);
    GridFilled();
}

void CDisplayCourseDlg::OnTeacherChosen() {
    const std::string id = Selected(*teachers_);
    if (id.empty()) {
        grid_->EnableCtrl(0);
        return;
    }
    grid_->EnableCtrl(2);
    ApplyGridFill(*grid_, BuildGridFill(doc_->Data(), GridFillMode::Teacher, id, GridFillHost::Viewer));
    GridFilled();
}

void CDisplayCourseDlg::GridFilled() {
    // Runs once: the flag is set on the first class or teacher chosen and is never cleared.
    if (gridFilled_) return;
    gridFilled_ = true;
    // Placed over an empty grid: placed again against the lessons, unless the user moved it.
    qor::PlaceFloatingAgain(*pool_);
}

void CDisplayCourseDlg::showEvent(QShowEvent* e) {
    CQorDialog::showEvent(e);
    // The pool is shown on the dialog's first show only; later shows leave its visibility as it
    // is.
    if (!poolShown_) {
        poolShown_ = true;
        pool_->show();
    }
}

void CDisplayCourseDlg::resizeEvent(QResizeEvent* e) {
    CQorDialog::resizeEvent(e);
    Guarded([&] { Relayout(); });
}

void CDisplayCourseDlg::WidenLists() {
    // WidenRow gives the row's new rectangles from the placed ones and the needed widths. Each
    // filter then takes the shift and width change of the list below it.
    const std::vector<QRect> row = qor::WidenRow(initial_->row, initial_->listWidths);
    const auto follow = [&](QComboBox& combo, const QRect& placed, std::size_t i) {
        // Example: if the class list moves 8 px right and grows 20 px, the grade combo moves 8 px
        // right and also grows 20 px.
        combo.setGeometry(placed.translated(row[i].left() - initial_->row[i].left(), 0)
                              .adjusted(0, 0, row[i].width() - initial_->row[i].width(), 0));
    };
    follow(*grade_, initial_->grade, 0);
    follow(*group_, initial_->group, 1);
    // rects goes back to its order of teacher list, class list, grid, so the next Relayout starts
    // from the widened row.
    initial_->rects = {ToRect(row[1]), ToRect(row[0]), ToRect(row[2])};
    Relayout();
}

void CDisplayCourseDlg::Relayout() {
    // Returns early until the teacher list exists.
    if (!teachers_) return;
    // Every layout starts from the recorded rects, so repeated resizes do not drift.
    const ViewerRects r = LayoutDisplayCourseDlg(initial_->rects, width(), height());
    teachers_->setGeometry(ToQRect(r.teacherList));
    classes_->setGeometry(ToQRect(r.classList));
    grid_->setGeometry(ToQRect(r.grid));
    update();
}
