/*
 * Runs the hand-adjustment view: a timetable grid for one chosen class or teacher, a floating pool
 * of that choice's unplaced lessons, and moves made by clicking between them. Choosing a class or
 * teacher, optionally narrowed by grade or teaching group, calls Fill. Fill resets any pick and
 * loads the grid and pool from the document. A first left click picks a lesson or pool button, and
 * MarkCells colours every grid cell by whether the restriction checks allow the move. A second
 * click on an allowed cell swaps or places the lesson through ApplyTiaokeMove and notifies the
 * other views. PickTransition decides what each click means from m_stage and m_mode, while
 * m_picked, m_pickSource and m_stage carry the pick between clicks.
 */
#include "scheduling/tiaoke_view.h"

#include <QComboBox>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

#include "controls/control_geometry.h"
#include "controls/core/cell_codes.h"
#include "controls/core/grid_fill.h"
#include "controls/core/pool_layout.h"
#include "controls/display_course_button.h"
#include "controls/display_course_ctrl.h"
#include "controls/display_no_course_button.h"
#include "controls/display_no_course_ctrl.h"
#include "controls/exception_guard.h"
#include "controls/floating_window.h"
#include "controls/menu_exec.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "controls/qor_tooltip_ctrl.h"
#include "controls/screen_source.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "document/lesson_refs.h"
#include "engine/tiaoke_checks.h"
#include "platform/exception.h"
#include "platform/qt/qt_text.h"
#include "scheduling/core/tiaoke_layout.h"
#include "scheduling/core/tiaoke_moves.h"
#include "scheduling/core/tiaoke_pick.h"
#include "scheduling/grid_fill_apply.h"
#include "scheduling/set_course_btn_yangshi_dlg.h"
#include "scheduling/tiaoke_biandong_dlg.h"
#include "views/entry_items.h"

using namespace tiaoke;

namespace {

const char* const kCanshuTip =
    "临时取消条件限制,\r\n在调课过程中,如果某两节课不能对调,可以临时取消相关限制."
    "\r\n注意:请在课程调整结束后,及时把相关限制打上勾,以免影响后面的调课结果.";
const char* const kBiandongTip =
    "动态显示从打开课程以来所做的更改,包括变动的教师 班级 教室班级课表,\r\n并打印变动的课程表.";

QString IdName(int id) { return QStringLiteral("c%1").arg(id); }

// True when hint is one of the listed values.
bool In(int hint, std::initializer_list<int> hints) {
    return std::find(hints.begin(), hints.end(), hint) != hints.end();
}

// The lesson of a grid or pool button; any other widget gives an empty lesson.
jgCourseAll LessonOf(QWidget* button) {
    if (auto* c = qobject_cast<CDisplayCourseButton*>(button)) return c->lesson;
    if (auto* p = qobject_cast<CDisplayNoCourseButton*>(button)) return p->lesson;
    return {};
}

// The layout kind of a grid or pool button, or 0 for any other widget.
int LayoutKindOf(QWidget* button) {
    if (auto* c = qobject_cast<CDisplayCourseButton*>(button)) return c->layoutKind;
    if (auto* p = qobject_cast<CDisplayNoCourseButton*>(button)) return p->layoutKind;
    return 0;
}

}  // namespace

// The grid, choosers and labels are children of the scrolled content, while the pool is a child of
// the view itself so it can float. m_reasonTip has no parent, which is why the destructor deletes
// it.
CTiaokeView::CTiaokeView(QWidget* parent)
    : CQorFormView(parent),
      m_grid(new CDisplayCourseCtrl(Content())),
      m_pool(new CDisplayNoCourseCtrl(this)),
      m_reasonTip(new CQorToolTipCtrl),
      m_canshu(new CTiaokeCanshuDlg(this)),
      m_banjiMenu(new QMenu(this)),
      m_teacherMenu(new QMenu(this)),
      m_banjiChooser(new QComboBox(Content())),
      m_teacherChooser(new QComboBox(Content())),
      m_gradeFilter(new QComboBox(Content())),
      m_groupFilter(new QComboBox(Content())),
      m_banjiLabel(new CQorStatic(QStringLiteral("班级"), Content())),
      m_teacherLabel(new CQorStatic(QStringLiteral("教师"), Content())) {
    setObjectName(QStringLiteral("CTiaokeView"));
    m_reasonTip->Create(this);
    m_reasonTip->RelayFrom(this);
    m_reasonTip->m_ownerPositioned = true;
    m_canshu->hide();
    m_pool->hide();
    const struct {
        QMenu* menu;
        int id;
        const char* text;
    } items[] = {{m_banjiMenu, kCmdGotoBanji, "转到班级课表"},
                 {m_banjiMenu, kCmdViewBanji, "查看班级课表"},
                 {m_banjiMenu, kCmdViewJiaoshiBanji, "查看教室班级课表"},
                 {m_banjiMenu, kCmdDeleteFromTeacherMenu, "删除此课程"},
                 {m_banjiMenu, kCmdLock, "锁定当前课程"},
                 {m_banjiMenu, kCmdUnlock, "解锁当前课程"},
                 {m_teacherMenu, kCmdGotoTeacher, "转到教师课表"},
                 {m_teacherMenu, kCmdViewTeacher, "查看教师课表"},
                 {m_teacherMenu, kCmdViewJiaoshiBanji, "查看教室班级课表"},
                 {m_teacherMenu, kCmdDeleteFromBanjiMenu, "删除此课程"},
                 {m_teacherMenu, kCmdLock, "锁定当前课程"},
                 {m_teacherMenu, kCmdUnlock, "解锁当前课程"}};
    // Each action carries its command id as data; ShowMenu gets back the chosen command and treats
    // 0 as none.
    for (const auto& item : items) item.menu->addAction(QString::fromUtf8(item.text))->setData(item.id);
    BuildForm();

    connect(m_grid, &CDisplayCourseCtrl::cellEvent, this, GuardSlot([this](const CellEvent& e) { OnCellEvent(e); }));
    connect(m_pool, &CDisplayNoCourseCtrl::cellEvent, this, GuardSlot([this](const CellEvent& e) { OnPoolEvent(e); }));
    // A direct connection runs the handler inside the emit, so m_ctx has the new switches before
    // the box's click handling finishes.
    connect(m_canshu, &CTiaokeCanshuDlg::switchesChanged, this,
            GuardSlot([this](const TiaokeSwitches& sw) { OnCanshuChanged(sw); }), Qt::DirectConnection);
    // activated fires only on a user's choice. The chooser fills block signals and call the grid
    // refresh themselves.
    connect(m_banjiChooser, &QComboBox::activated, this, GuardSlot([this](int) { GengxinYipaiCtrlB(); }));
    connect(m_teacherChooser, &QComboBox::activated, this, GuardSlot([this](int) { GengxinYipaiCtrlT(); }));
    connect(m_gradeFilter, &QComboBox::activated, this, GuardSlot([this](int) { FillBanjiChooser(); }));
    connect(m_groupFilter, &QComboBox::activated, this, GuardSlot([this](int) { FillTeacherChooser(); }));
    connect(Button(1067), &QPushButton::clicked, this, GuardSlot([this](bool) { OnShowCanshu(); }));
    connect(Button(1016), &QPushButton::clicked, this, GuardSlot([this](bool) { OnShowBiandong(); }));
    connect(Button(1017), &QPushButton::clicked, this, GuardSlot([this](bool) { OnSetColor(); }));
}

// The mini timetables are closed before the view goes. The tip has no parent, so it must be
// deleted here.
CTiaokeView::~CTiaokeView() {
    m_xiaokebiao.CloseAll();
    delete m_reasonTip;
}

void CTiaokeView::BuildForm() {
    const QFont f = font();
    // An id of 0 leaves the widget unnamed.
    auto place = [&](QWidget* w, int id, QRect dlu) {
        if (id) w->setObjectName(IdName(id));
        w->setGeometry(qor::DluToPixels(dlu, f));
    };
    place(m_banjiLabel, 1000, {6, 4, 15, 8});
    place(m_banjiChooser, 1156, {24, 2, 51, 12});
    place(m_teacherLabel, 1003, {85, 4, 15, 8});
    place(m_teacherChooser, 1040, {103, 2, 46, 12});
    place(m_gradeFilter, 1054, {1, 78, 53, 12});
    place(m_groupFilter, 1056, {56, 78, 44, 12});
    // The filters stay hidden, but their current entries still narrow the choosers.
    m_gradeFilter->hide();
    m_groupFilter->hide();
    const struct {
        int id;
        const char* text;
        QRect dlu;
    } buttons[] = {{1067, "取舍限制", {160, 2, 36, 12}},
                   {1016, "查看变动", {198, 2, 35, 12}},
                   {1017, "设置颜色", {236, 2, 35, 12}}};
    for (const auto& b : buttons) {
        auto* button = new CQorButton(QString::fromUtf8(b.text), Content());
        place(button, b.id, b.dlu);
    }
    // Only rectangles are kept: Relayout sizes the grid, and the pool's rectangle sets the size of
    // its popup.
    m_gridPlace = qor::DluToPixels(QRect(6, 16, 153, 137), f);
    m_poolPlace = qor::DluToPixels(QRect(158, 16, 143, 114), f);
    m_grid->move(m_gridPlace.topLeft());
    m_grid->setWindowTitle(QStringLiteral("已排课程"));
}

CQorButton* CTiaokeView::Button(int id) const { return Content()->findChild<CQorButton*>(IdName(id)); }

void CTiaokeView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    // Everything below needs the document, and Relayout does nothing until it is set.
    m_pDoc = g_pCourseDoc;
    m_ctx.doc = m_pDoc;
    m_ctx.reasonTexts = 1;
    m_xiaokebiao.doc = m_pDoc;
    m_xiaokebiao.owner = this;

    // The grid's cells are built for the school's days and periods before any fill reaches them.
    m_grid->ChushiHuaCtrl(m_pDoc->WorkingSchool());
    m_grid->show();

    // The pool floats at the view's right edge, its frame the placeholder's size with width
    // and height exchanged, and starts as the strip of its title at the view's top right.
    const QRect r(mapToGlobal(QPoint(0, 0)), size());
    const int w = m_poolPlace.width();
    const int h = m_poolPlace.height();
    m_pool->CreatePopup(QStringLiteral("未安排的课程"), this, QRect(r.left() + r.width() - h, r.top(), h, w));
    // The rectangle passed to CreatePopup is the outer frame; removing the screen's frame margins
    // leaves the pool's own geometry inside it.
    m_pool->setGeometry(m_pool->geometry().marginsRemoved(qor::CurrentScreenSource().FrameMargins(*m_pool)));
    qor::ShowAsStrip(*m_pool);

    m_canshu->move(mapToGlobal(QPoint(0, 0)) + QPoint(5, 1));
    m_canshu->hide();

    // The filters are filled before the choosers because the choosers read them. Each chooser fill
    // also refreshes the grid, and the class chooser goes last, so the view starts in class mode
    // with nothing chosen and the grid disabled.
    FillGroupFilter();
    FillGradeFilter();
    FillTeacherChooser();
    FillBanjiChooser();

    m_tooltip->AddTool(Button(1067), QString::fromUtf8(kCanshuTip));
    m_tooltip->AddTool(Button(1016), QString::fromUtf8(kBiandongTip));
    Relayout();
}

void CTiaokeView::resizeEvent(QResizeEvent* e) {
    CQorFormView::resizeEvent(e);
    Relayout();
}

void CTiaokeView::Relayout() {
    // Resizes arrive before OnInitialUpdate; without a document there is no school to measure.
    if (!m_pDoc) return;
    const SchoolStructure& school = m_pDoc->WorkingSchool();
    TiaokeLayoutInput in;
    in.viewportWidth = viewport()->width();
    in.viewportHeight = viewport()->height();
    in.gridLeft = m_gridPlace.left();
    in.gridTop = m_gridPlace.top();
    in.weekdays = school.xingqi.GetCount();
    in.gridHeight = m_grid->GetCtrlHeight(school, 30);
    in.buttonHeight = Button(1067)->height();
    const TiaokeLayout l = ComputeTiaokeLayout(in);
    SetVirtualSize(l.contentWidth, l.contentHeight);
    m_grid->setGeometry(l.gridLeft, l.gridTop, std::max(0, l.gridRight - l.gridLeft),
                        std::max(0, l.gridBottom - l.gridTop));
    // Each drop-down shows as many rows as fit between the chooser's bottom and chooserBottom, at
    // least one. For example, 200 pixels of room with 18-pixel rows gives 11 rows.
    for (QComboBox* c : {m_teacherChooser, m_banjiChooser}) {
        const int rowHeight = std::max(1, c->fontMetrics().height() + 2);
        c->setMaxVisibleItems(std::max(1, (l.chooserBottom - c->geometry().bottom()) / rowHeight));
    }
}

// ---- choosers ----

void CTiaokeView::FillGroupFilter() {
    FillNameCombo(*m_groupFilter, m_pDoc->Data().JiaoyanzuInfo.working, NameFillOrder::PinyinAtTop,
                  QStringLiteral("全部"));
}

void CTiaokeView::FillGradeFilter() {
    FillNameCombo(*m_gradeFilter, m_pDoc->Data().GradeInfo.working, NameFillOrder::PinyinAtTop, QStringLiteral("全部"));
}

void CTiaokeView::FillTeacherChooser() {
    {
        // Signals stay blocked while clearing and refilling, so no intermediate selection triggers
        // a grid fill; the single refresh follows after the block ends.
        const QSignalBlocker block(m_teacherChooser);
        m_teacherChooser->clear();
        std::string group;
        const int g = m_groupFilter->currentIndex();
        // The group filter narrows the list only when an entry is chosen and that entry is neither
        // the all-entries data nor the text 全部. Its data is then compared with each teacher's
        // jiaoyanzu.
        if (g >= 0 && m_groupFilter->currentData() != QVariant(kAllEntriesData) &&
            m_groupFilter->currentText() != QStringLiteral("全部"))
            group = ToStdString(m_groupFilter->currentData().toString());
        const TeacherInfoIndex& teachers = m_pDoc->Data().TeacherInfo.working;
        // Teachers are listed in pinyin order, and each item's data is the teacher's ID, which
        // Fill reads back.
        for (int i = 0; i < teachers.GetCount(); ++i) {
            const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
            if (!group.empty() && t.jiaoyanzu != group) continue;
            m_teacherChooser->insertItem(m_teacherChooser->count(), ToQString(t.quancheng), ToQString(t.ID));
        }
        // No teacher is preselected, so the refresh below disables the grid and empties the pool.
        m_teacherChooser->setCurrentIndex(-1);
    }
    GengxinYipaiCtrlT();
}

void CTiaokeView::FillBanjiChooser() {
    {
        const QSignalBlocker block(m_banjiChooser);
        m_banjiChooser->clear();
        std::string grade;
        if (m_gradeFilter->currentIndex() >= 0 && m_gradeFilter->currentData() != QVariant(kAllEntriesData))
            grade = ToStdString(m_gradeFilter->currentData().toString());
        const BanjiInfoIndex& banjis = m_pDoc->Data().BanjiInfo.working;
        for (int i = 0; i < banjis.GetCount(); ++i) {
            const jgBanjiInfo& b = banjis.GetAt(i);
            // A class passes the filter when the first three characters of its ID equal the chosen
            // grade's data.
            if (!grade.empty() && b.ID.substr(0, 3) != grade) continue;
            m_banjiChooser->insertItem(m_banjiChooser->count(), ToQString(b.quancheng), ToQString(b.ID));
        }
        m_banjiChooser->setCurrentIndex(-1);
    }
    GengxinYipaiCtrlB();
}

// ---- fills ----

void CTiaokeView::ResetPick(int mode) {
    // Clears every trace of a pick on both the grid and the pool, and moves to the given mode with
    // the stage back at none.
    HideReasonTip();
    if (m_picked) SetSelected(m_picked, 0);
    m_mode = mode;
    m_stage = kStageNone;
    for (CDisplayCourseButton* c : m_grid->buttons) {
        c->drawState = 0;
        c->update();
    }
    for (CDisplayNoCourseButton* b : m_pool->buttons) {
        b->drawState = 0;
        b->update();
    }
    m_picked = nullptr;
    m_pickSource = 0;
}

void CTiaokeView::GengxinYipaiCtrlB() { Fill(kModeBanji); }
void CTiaokeView::GengxinYipaiCtrlT() { Fill(kModeTeacher); }

void CTiaokeView::Fill(int mode) {
    // Every fill starts from a reset pick, so a refill in the middle of a pick drops it.
    ResetPick(mode);
    QComboBox* chooser = mode == kModeBanji ? m_banjiChooser : m_teacherChooser;
    if (!m_pDoc || chooser->currentIndex() < 0) {
        // Nothing chosen: nothing may be picked until a class or teacher is chosen.
        m_grid->EnableCtrl(0);
        // The pool is emptied and laid out again so it shows no lessons left over from the last
        // choice.
        m_pool->RemoveAll();
        m_pool->RecalcLayout();
        return;
    }
    const std::string id = ToStdString(chooser->currentData().toString());
    m_grid->EnableCtrl(1);
    // One fill description drives both the grid and the pool, so they always show the same class
    // or teacher.
    const GridFill fill = BuildGridFill(m_pDoc->Data(), mode == kModeBanji ? GridFillMode::Banji : GridFillMode::Teacher,
                                        id, GridFillHost::Adjustment);
    ApplyGridFill(*m_grid, fill);
    ApplyPoolFill(*m_pool, fill);
}

void CTiaokeView::Refill() {
    // Refills only in class or teacher mode; any other mode fills nothing.
    if (m_mode == kModeBanji) GengxinYipaiCtrlB();
    else if (m_mode == kModeTeacher) GengxinYipaiCtrlT();
}

void CTiaokeView::RebuildGrid() {
    // The cells are rebuilt for the new school structure before layout and refill, both of which
    // depend on the cell count.
    ResetPick(m_mode);
    m_grid->ChushiHuaCtrl(m_pDoc->WorkingSchool());
    Relayout();
    Refill();
}

void CTiaokeView::RefreshMinis() { m_xiaokebiao.GengxinAll(); }

void CTiaokeView::SendHint(int hint) { m_pDoc->UpdateAllViews(hint, nullptr, this); }

void CTiaokeView::OnUpdate(ViewHandle, int hint, void*) {
    if (!m_pDoc) return;
    // The teacher-list branch updates the changes dialog only while it is visible; the other
    // branches update it whenever it exists, even hidden.
    const bool biandongShown = m_biandong && m_biandong->isVisible();
    // Several branches can run for one hint. For example, HINT_BANJIINFO_UPDATE refills the grid,
    // refreshes the minis, rebuilds the class chooser (which fills again) and updates an existing
    // changes dialog twice.
    if (In(hint, {HINT_TEACHERINFO_ADD, HINT_TEACHERINFO_DELETE, HINT_TEACHERINFO_UPDATE})) {
        FillTeacherChooser();
        if (biandongShown) m_biandong->GengxinBiandong();
    }
    if (In(hint, {HINT_SUBJECTINFO_UPDATE, HINT_BANJIINFO_UPDATE, HINT_TEACHERINFO_UPDATE, HINT_COURSEALL_ADD,
                  HINT_COURSEALL_DELETE, HINT_COURSEALL_UPDATE, HINT_JIAOSHIBANJIINFO_UPDATE})) {
        Refill();
        if (m_biandong) m_biandong->GengxinBiandong();
        RefreshMinis();
    }
    if (In(hint, {HINT_BANJIINFO_ADD, HINT_BANJIINFO_DELETE, HINT_BANJIINFO_UPDATE})) {
        FillBanjiChooser();
        if (m_biandong) m_biandong->GengxinBiandong();
    }
    if (In(hint, {HINT_JIAOSHIBANJIINFO_ADD, HINT_JIAOSHIBANJIINFO_DELETE, HINT_JIAOSHIBANJIINFO_UPDATE})) {
        if (m_biandong) m_biandong->GengxinBiandong();
    }
    // The school's periods or days changed: a grid of the new structure.
    if (In(hint, {HINT_SCHOOLINFO_ZAODUNUM, HINT_SCHOOLINFO_MORNUM, HINT_SCHOOLINFO_AFTNUM, HINT_SCHOOLINFO_EVENUM,
                  HINT_XINGQIINFO_ADD, HINT_XINGQIINFO_DELETE, HINT_XINGQIINFO_UPDATE, HINT_TIMESLICEINFO_ADD,
                  HINT_TIMESLICEINFO_DELETE}))
        RebuildGrid();
    // The lessons to place changed: the pool follows.
    if (In(hint, {HINT_GRADEXUANKE_ADD, HINT_GRADEXUANKE_DELETE, HINT_GRADEXUANKE_UPDATE, HINT_DANSHUANGKE_ADD,
                  HINT_DANSHUANGKE_DELETE, HINT_HEBANKE_ADD, HINT_HEBANKE_DELETE, HINT_TEACHERXUANKE_ADD,
                  HINT_TEACHERXUANKE_DELETE}))
        Refill();
}

// ---- picking and marking ----

void CTiaokeView::SetSelected(QWidget* button, int selected) {
    // Any other widget is ignored and not repainted.
    if (auto* c = qobject_cast<CDisplayCourseButton*>(button)) c->selected = selected;
    else if (auto* p = qobject_cast<CDisplayNoCourseButton*>(button)) p->selected = selected;
    else return;
    button->update();
}

void CTiaokeView::SelectButton(QWidget* button, int source) {
    // Only one button is selected at a time; the previous pick is unselected unless the same
    // button is picked again.
    if (m_picked && m_picked != button) SetSelected(m_picked, 0);
    m_picked = button;
    m_pickSource = source;
    SetSelected(button, 1);
}

// Unlike ResetPick, this keeps the mode and the stage; callers set m_stage themselves.
void CTiaokeView::ClearMarks() {
    for (CDisplayCourseButton* c : m_grid->buttons) {
        c->drawState = 0;
        c->update();
    }
    for (CDisplayNoCourseButton* b : m_pool->buttons) {
        b->drawState = 0;
        b->update();
    }
    if (m_picked) SetSelected(m_picked, 0);
    m_picked = nullptr;
    m_pickSource = 0;
}

// Returns "OK" when the picked lesson may go to target, otherwise the reason. With no pick it
// returns an empty text, which MarkCells treats as refused. Linked-lesson faults are checked
// first. After that, teacher mode checks a teacher swap, a pool pick checks a placement, and
// anything else checks a class swap.
std::string CTiaokeView::CheckCell(const jgCourseAll& target) const {
    if (!m_picked || !m_pDoc) return {};
    if (std::string fault = LinkedLessonsFault(m_pDoc->Data(), target); !fault.empty()) return fault;
    jgCourseAll picked = LessonOf(m_picked);
    if (m_mode == kModeTeacher) return CheckSwapTeacherCourse(m_ctx, picked, target);
    if (m_pickSource == kSourcePool) {
        std::vector<std::string> rooms;
        return CheckPlaceCourse(m_ctx, picked, target, rooms);
    }
    return CheckSwapBanjiCourse(m_ctx, picked, target);
}

void CTiaokeView::MarkCells() {
    // One cell per time slot of the school; slots with no cell are skipped. Draw state 2 marks
    // allowed targets and 3 refused ones, and StartMove later lets only state 2 through.
    for (const Timeslice& ts : m_pDoc->WorkingSchool().slots) {
        const int i = m_grid->FindButton(ts.day, ts.period, ts.wubie);
        if (i < 0 || i >= static_cast<int>(m_grid->buttons.size())) continue;
        CDisplayCourseButton* cell = m_grid->buttons[static_cast<std::size_t>(i)];
        cell->drawState = CheckCell(cell->lesson) == "OK" ? 2 : 3;
        cell->update();
    }
}

void CTiaokeView::OnCellEvent(const CellEvent& e) {
    auto* cell = qobject_cast<CDisplayCourseButton*>(e.cell);
    // Only grid lesson buttons are handled, and codes other than the four below are ignored.
    if (!cell) return;
    switch (e.code) {
        case cellcode::kLButtonDown:
            OnCourseLButtonDown(cell);
            break;
        case cellcode::kMouseEnter:
            OnCourseMouseEnter(cell);
            break;
        case cellcode::kMouseLeave:
            OnCourseMouseLeave(cell);
            break;
        case cellcode::kRButtonDown:
            OnCourseRButtonDown(cell);
            break;
        default:
            break;
    }
}

void CTiaokeView::OnPoolEvent(const CellEvent& e) {
    auto* button = qobject_cast<CDisplayNoCourseButton*>(e.cell);
    if (!button) return;
    if (e.code == cellcode::kPoolLButtonDown) OnNoCourseLButtonDown(button);
    else if (e.code == cellcode::kPoolRButtonDown) OnNoCourseRButtonDown(button);
}

void CTiaokeView::OnCourseLButtonDown(CDisplayCourseButton* cell) {
    HideReasonTip();
    // PickTransition maps the stage, the mode and the kind of click to an action and the next
    // stage. The same left click therefore picks, moves or cancels depending on the stage.
    const PickStep step = PickTransition(m_stage, m_mode, PickEvent::LeftCell);
    switch (step.action) {
        case PickAction::PickSwapBanji:
        case PickAction::PickSwapTeacher:
            // A lesson with a linked-lesson fault cannot be picked; the exception carries the
            // fault text and leaves the pick as it was.
            if (const std::string fault = LinkedLessonsFault(m_pDoc->Data(), cell->lesson); !fault.empty())
                throw NamedFaultException(fault);
            // The pick is recorded and the stage set before marking, because CheckCell reads
            // m_picked and m_pickSource.
            SelectButton(cell, kSourceCell);
            m_stage = step.stage;
            MarkCells();
            break;
        case PickAction::SwapBanji:
            SwapCourseB(cell);
            break;
        case PickAction::Place:
            PlaceNoCourse(cell);
            break;
        case PickAction::SwapTeacher:
            SwapCourseT(cell);
            break;
        case PickAction::Cancel:
            m_stage = kStageNone;
            ClearMarks();
            break;
        default:
            break;
    }
}

void CTiaokeView::OnNoCourseLButtonDown(CDisplayNoCourseButton* button) {
    HideReasonTip();
    const PickStep step = PickTransition(m_stage, m_mode, PickEvent::LeftPool);
    switch (step.action) {
        case PickAction::Cancel:
            m_stage = kStageNone;
            ClearMarks();
            break;
        case PickAction::PickPlace:
            SelectButton(button, kSourcePool);
            m_stage = step.stage;
            MarkCells();
            break;
        // The pool button is highlighted without starting a move, so no cells are marked.
        case PickAction::SelectOnly:
            SelectButton(button, kSourcePool);
            break;
        default:
            break;
    }
}

void CTiaokeView::OnCourseRButtonDown(CDisplayCourseButton* cell) {
    const PickStep step = PickTransition(m_stage, m_mode, PickEvent::RightCell);
    // When a menu is allowed, its target is recorded for OnMenuCommand. A cell of type 0 records
    // the target but shows no menu.
    if (step.action == PickAction::None) return;
    if (step.action == PickAction::SelectAndMenu) SelectButton(cell, kSourceCell);
    m_menuButton = cell;
    m_menuSource = kSourceCell;
    if (cell->lesson.type != 0) ShowMenu(cell);
}

void CTiaokeView::OnNoCourseRButtonDown(CDisplayNoCourseButton* button) {
    const PickStep step = PickTransition(m_stage, m_mode, PickEvent::RightPool);
    if (step.action == PickAction::None) return;
    if (step.action == PickAction::SelectAndMenu) SelectButton(button, kSourcePool);
    m_menuButton = button;
    m_menuSource = kSourcePool;
    ShowMenu(button);
}

void CTiaokeView::ShowMenu(QWidget*) {
    // Class mode shows the teacher menu and teacher mode the class menu, so each offers the other
    // side's timetables.
    QMenu* menu = m_mode == kModeBanji ? m_teacherMenu : m_banjiMenu;
    const int command = qor::ExecCellMenu(*menu, qor::CurrentScreenSource().CursorPos());
    if (command != 0) OnMenuCommand(command);
}

void CTiaokeView::OnCourseMouseEnter(CDisplayCourseButton* cell) {
    // Outside a pick stage there is nothing to explain.
    if (m_stage == kStageNone) return;
    m_reasonText = ToQString(CheckCell(cell->lesson));
    // A cell the lesson may go to says so by its colour; only a refusal is explained.
    if (m_reasonText == QStringLiteral("OK")) {
        HideReasonTip();
        return;
    }
    m_tipCell = cell;
    const QPoint topLeft = cell->mapToGlobal(QPoint(0, 0));
    // The tip appears to the right of the cell and 30 pixels above its top, clamped to
    // non-negative screen coordinates, after 600 ms.
    m_tipX = topLeft.x() + cell->width();
    m_tipY = topLeft.y() - 30;
    m_reasonTip->SetText(m_reasonText, false);
    m_reasonTip->m_showX = std::max(0, m_tipX);
    m_reasonTip->m_showY = std::max(0, m_tipY);
    m_reasonTip->m_ownerPositioned = true;
    m_reasonTip->StartShowTimer(600);
}

void CTiaokeView::OnCourseMouseLeave(CDisplayCourseButton* cell) {
    // Leaving some other cell does not hide the current cell's tip.
    if (cell == m_tipCell) HideReasonTip();
}

void CTiaokeView::HideReasonTip() {
    m_tipCell = nullptr;
    m_reasonTip->Pop();
}

void CTiaokeView::OnCanshuChanged(const TiaokeSwitches& sw) {
    // Slots 1 to 12 are copied; slot 0 of the context is not touched.
    for (int i = 1; i <= 12; ++i) m_ctx.sw[i] = sw[static_cast<std::size_t>(i)];
    // During a pick, the stage goes back to none and the first click on the picked button is
    // replayed, so the cells are marked again under the new switches.
    if (m_stage == kStageNone || !m_picked) return;
    m_stage = kStageNone;
    // The pick is copied first because the replayed click changes m_picked.
    QWidget* picked = m_picked;
    if (auto* c = qobject_cast<CDisplayCourseButton*>(picked)) OnCourseLButtonDown(c);
    else if (auto* p = qobject_cast<CDisplayNoCourseButton*>(picked)) OnNoCourseLButtonDown(p);
}

// ---- menu ----

void CTiaokeView::OnMenuCommand(int command) {
    QWidget* button = m_menuButton;
    if (!button || !m_pDoc) return;
    const jgCourseAll lesson = LessonOf(button);
    // MenuCommandApplies judges the command by the button's origin, its lesson and its layout
    // kind; when it refuses, nothing happens.
    if (!MenuCommandApplies(command, m_menuSource, lesson, LayoutKindOf(button))) return;
    // Selects the entry whose data equals id without emitting a signal. It returns false when the
    // id is not listed, and the view then stays as it is.
    const auto select = [](QComboBox* chooser, const std::string& id) {
        for (int i = 0; i < chooser->count(); ++i)
            if (ToStdString(chooser->itemData(i).toString()) == id) {
                const QSignalBlocker block(chooser);
                chooser->setCurrentIndex(i);
                return true;
            }
        return false;
    };
    // The class, teacher or classroom to show must be in its table.
    const CourseDocData& d = m_pDoc->Data();
    switch (command) {
        case kCmdGotoBanji:
            // The lookup's result is discarded; only its check of the lesson's class matters.
            LessonBanji(d, lesson);
            if (select(m_banjiChooser, lesson.banji)) GengxinYipaiCtrlB();
            break;
        case kCmdGotoTeacher:
            LessonTeacher(d, lesson);
            if (select(m_teacherChooser, lesson.teacher)) GengxinYipaiCtrlT();
            break;
        case kCmdViewBanji:
            LessonBanji(d, lesson);
            // As used here, the second argument picks the kind of mini timetable: 1 a class, 2 a
            // teacher, 3 a classroom.
            m_xiaokebiao.ShowXiaokebiao(lesson.banji, 1);
            break;
        case kCmdViewTeacher:
            LessonTeacher(d, lesson);
            m_xiaokebiao.ShowXiaokebiao(lesson.teacher, 2);
            break;
        case kCmdViewJiaoshiBanji:
            LessonJiaoshiBanji(d, lesson);
            m_xiaokebiao.ShowXiaokebiao(lesson.JiaoshiBanji, 3);
            break;
        case kCmdDeleteFromTeacherMenu:
        case kCmdDeleteFromBanjiMenu:
            DeleteLessons(command);
            break;
        case kCmdLock:
            SetLock(1);
            break;
        case kCmdUnlock:
            SetLock(0);
            break;
        default:
            break;
    }
}

void CTiaokeView::DeleteLessons(int) {
    // The timetable is copied, so deleting from the document cannot disturb the lookup of the
    // linked lessons.
    const CourseAllIndex timetable = m_pDoc->Data().CourseAll.working;
    const std::vector<jgCourseAll> targets = LinkedLessons(timetable, LessonOf(m_menuButton));
    for (const jgCourseAll& l : targets) m_pDoc->DeleteCourseAll(l, 0);
    // The view refills itself first, then the other views are told, then the mini timetables are
    // refreshed.
    Refill();
    SendHint(HINT_COURSEALL_DELETE);
    RefreshMinis();
}

void CTiaokeView::SetLock(int lock) {
    const std::vector<jgCourseAll> targets = LinkedLessons(m_pDoc->Data().CourseAll.working, LessonOf(m_menuButton));
    // Each lesson is taken by value, given the new lock flag and written back.
    for (jgCourseAll l : targets) {
        l.lock = lock;
        m_pDoc->UpdateCourseAll(l, 0);
    }
    Refill();
    SendHint(HINT_COURSEALL_UPDATE);
    RefreshMinis();
}

// ---- moves ----

bool CTiaokeView::StartMove(CDisplayCourseButton* target) {
    // The target's mark is read before ClearMarks resets it. The move goes ahead only on a cell
    // marked 2, and the pick ends either way.
    const int state = target->drawState;
    m_stage = kStageNone;
    ClearMarks();
    return state == 2;
}

namespace {

// The picked and the target cell show each other's lessons until the refill.
void ExchangeCells(CDisplayCourseButton& picked, CDisplayCourseButton& target, const TiaokeMove& move) {
    // Both cells' texts are read before either is overwritten. Each cell keeps its own slot; for
    // example, the picked cell ends up holding the target's lesson at the picked slot sa.
    const auto a = picked.GetKejieText();
    const auto b = target.GetKejieText();
    picked.SetKejieText(b[0], b[1], move.b.type, true);
    picked.lesson = move.b;
    picked.lesson.ts = move.sa;
    target.SetKejieText(a[0], a[1], move.a.type, true);
    target.lesson = move.a;
    target.lesson.ts = move.sb;
}

}  // namespace

void CTiaokeView::SwapCourseB(CDisplayCourseButton* target) {
    // A QPointer guards the picked button. A pool pick casts to null here, so only a grid pick can
    // swap.
    const QPointer<CDisplayCourseButton> picked = qobject_cast<CDisplayCourseButton*>(m_picked.data());
    if (!StartMove(target) || !picked) return;
    const TiaokeMove move{picked->lesson, target->lesson, picked->GetTimeslice(), target->GetTimeslice()};
    ExchangeCells(*picked, *target, move);
    CCourseDoc& doc = *m_pDoc;
    // On success the other views are told; on failure the refill undoes the exchanged texts.
    if (ApplyTiaokeMove(doc, [&](MoveEdits& e) { PlanSwapBanji(doc.Data(), move, e); })) SendHint(HINT_COURSEALL_UPDATE);
    else Refill();
}

void CTiaokeView::SwapCourseT(CDisplayCourseButton* target) {
    const QPointer<CDisplayCourseButton> picked = qobject_cast<CDisplayCourseButton*>(m_picked.data());
    if (!StartMove(target) || !picked) return;
    const TiaokeMove move{picked->lesson, target->lesson, picked->GetTimeslice(), target->GetTimeslice()};
    ExchangeCells(*picked, *target, move);
    CCourseDoc& doc = *m_pDoc;
    if (ApplyTiaokeMove(doc, [&](MoveEdits& e) { PlanSwapTeacher(doc.Data(), move, e); }))
        SendHint(HINT_COURSEALL_UPDATE);
    else Refill();
}

void CTiaokeView::PlaceNoCourse(CDisplayCourseButton* target) {
    const QPointer<CDisplayNoCourseButton> picked = qobject_cast<CDisplayNoCourseButton*>(m_picked.data());
    if (!StartMove(target) || !picked) return;
    // A pool lesson has no time slot yet, hence the empty first slot.
    const TiaokeMove move{picked->lesson, target->lesson, Timeslice{}, target->GetTimeslice()};
    // The pool's scroll position is saved before the placement changes the pool.
    const int position = m_pool->horizontalScrollBar()->value();
    if (!ApplyTiaokeMove(*m_pDoc, [&](MoveEdits& e) { PlanPlaceCourse(m_ctx, move, e); })) {
        Refill();
        return;
    }
    SendHint(HINT_COURSEALL_ADD);
    // The pool keeps its horizontal position unless it became shorter.
    QScrollBar* bar = m_pool->horizontalScrollBar();
    // For example, a saved position of 300 with a new maximum of 250 ends at 250.
    bar->setValue(std::min(position, bar->maximum()));
    m_pool->RecalcLayout();
}

// ---- buttons ----

void CTiaokeView::OnShowCanshu() { m_canshu->show(); }

void CTiaokeView::OnShowBiandong() {
    // The changes dialog is created on first use, offset 100 pixels right and down, and reused
    // afterwards. Each click shows it and recomputes its sets.
    if (!m_biandong) {
        m_biandong = new CTiaokeBiandongDlg(m_pDoc, this);
        m_biandong->move(m_biandong->pos() + QPoint(100, 100));
    }
    m_biandong->show();
    m_biandong->GengxinBiandong();
}

void CTiaokeView::OnSetColor() { RunCourseCtrlColorDialog(this); }
