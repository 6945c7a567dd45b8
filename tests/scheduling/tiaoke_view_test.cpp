// The manual adjustment view on a small school: opening, choosing, picking and marking, the
// reason tip, moves with their one hint, the cell menu, hints from elsewhere.
#include "scheduling/tiaoke_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>

#include <memory>

#include "controls/display_course_button.h"
#include "controls/display_course_ctrl.h"
#include "controls/display_no_course_button.h"
#include "controls/display_min_biao_ctrl.h"
#include "controls/display_no_course_ctrl.h"
#include "controls/floating_window.h"
#include "controls/menu_exec.h"
#include "controls/qor_small_controls.h"
#include "controls/qor_tooltip_ctrl.h"
#include "controls/screen_source.h"
#include "document/course_doc_hint.h"
#include "scheduling/core/tiaoke_fixture.h"
#include "scheduling/core/tiaoke_pick.h"
#include "scheduling/tiaoke_biandong_dlg.h"
#include "support/qt/view_test_host.h"

namespace {

// Ts takes day, period and wubie, in the order Cell passes them to FindButton. So kA is day 1,
// period 1, and kLocked is day 1, period 3.
const Timeslice kA = Ts(1, 1, 1);       // 00101: 语文 by 李四
const Timeslice kLocked = Ts(1, 3, 1);  // 00101: 物理 by 王五, locked
const Timeslice kHeban = Ts(2, 1, 1);   // the combined lesson of all three classes

// Screen source whose cursor the test moves by assigning pos. The tip's timers read CursorPos, and
// the 4000 by 4000 screen keeps positions such as 3000,3000 on screen.
struct MovableCursor : qor::ScreenSource {
    QPoint pos{10, 10};
    QPoint CursorPos() const override { return pos; }
    QSize ScreenSize() const override { return {4000, 4000}; }
};

class TiaokeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        BuildTiaokeSchool(doc);
        // The first assignment allows three lessons and kA places one. That is why later tests see
        // a pool count of 2 for subject 002.
        doc.Xuanke("002", "00101", "002", 3).Xuanke("003", "00101", "003", 2);
        doc.Lesson("00011", "00101", "002", "002", kA);
        jgCourseAll locked = MakeLesson("00012", "00101", "003", "003", kLocked);
        // Locked lesson. Later tests expect its cell to be refused whenever another lesson is
        // picked.
        locked.lock = 1;
        doc.Lesson(locked);
        for (const char* c : {"00101", "00102", "00103"}) {
            // One member lesson per class. The id is 0000 plus the last digit of the class id,
            // e.g. 00001 for 00101. All share kHeban and hebanid H01, so the view handles them as
            // one combined lesson.
            jgCourseAll h = MakeLesson(std::string("0000") + c[4], c, "001", "001", kHeban, 2);
            h.hebanid = "H01";
            doc.Lesson(h);
        }
        // The global points at the fixture document before the view is created and initialised.
        // TearDown restores the previous pointer only after the view is destroyed.
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
        view = std::make_unique<CTiaokeView>();
        view->resize(1000, 700);
        view->show();
        // Called directly after show, so the choosers are filled before any test runs.
        view->OnInitialUpdate();
        host.AddView(view.get());
    }
    void TearDown() override {
        // Order matters: the view leaves the host before it is destroyed. The menu hook and screen
        // source are reset so the next test starts with defaults.
        host.RemoveView(view.get());
        view.reset();
        g_pCourseDoc = saved;
        qor::SetCellMenuHook(nullptr);
        qor::SetScreenSource(nullptr);
    }
    // Selects by item data and emits activated by hand, because setCurrentIndex alone does not
    // emit activated.
    void Choose(QComboBox* chooser, const char* id) {
        const int i = chooser->findData(QString::fromUtf8(id));
        ASSERT_GE(i, 0) << id;
        chooser->setCurrentIndex(i);
        Q_EMIT chooser->activated(i);
    }
    // Grid button at a slot, or null when FindButton returns a negative index because the grid has
    // no cell there.
    CDisplayCourseButton* Cell(const Timeslice& ts) const {
        const int i = view->Grid()->FindButton(ts.day, ts.period, ts.wubie);
        return i < 0 ? nullptr : view->Grid()->buttons[static_cast<std::size_t>(i)];
    }
    // Draw states in the order of the school's slots. This assumes every slot has a grid cell.
    std::vector<int> States() const {
        std::vector<int> out;
        for (const Timeslice& ts : doc.WorkingSchool().slots) out.push_back(Cell(ts)->drawState);
        return out;
    }
    // First pool button of that subject, or null once no lesson of it is left unplaced.
    CDisplayNoCourseButton* PoolButton(const std::string& subject) const {
        for (CDisplayNoCourseButton* b : view->Pool()->buttons)
            if (b->lesson.subject == subject) return b;
        return nullptr;
    }

    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    std::unique_ptr<CTiaokeView> view;
};

// A fresh view has nothing chosen: the grid is disabled, the pool is empty and both choosers sit
// at -1. The filters offer 全部 with data -100 and stay hidden, and all twelve switches start on.
TEST_F(TiaokeViewTest, OpensEmptyInClassModeWithThePoolMinimised) {
    EXPECT_EQ(view->Mode(), tiaoke::kModeBanji);
    EXPECT_EQ(view->Grid()->EnabledFlag(), 0);
    EXPECT_NE(qor::TitleStripOf(*view->Pool()), nullptr);
    EXPECT_FALSE(view->Pool()->isMinimized());
    EXPECT_EQ(view->Pool()->windowTitle(), QStringLiteral("未安排的课程"));
    EXPECT_TRUE(view->Pool()->buttons.empty());
    EXPECT_EQ(view->BanjiChooser()->currentIndex(), -1);
    EXPECT_EQ(view->TeacherChooser()->currentIndex(), -1);
    EXPECT_EQ(view->BanjiChooser()->count(), 3);
    for (QComboBox* f : {view->GradeFilter(), view->GroupFilter()}) {
        ASSERT_GE(f->count(), 1);
        EXPECT_EQ(f->itemText(0), QStringLiteral("全部"));
        EXPECT_EQ(f->itemData(0).toInt(), -100);
        EXPECT_FALSE(f->isVisible());
    }
    EXPECT_FALSE(view->CanshuDlg()->isVisible());
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(view->CheckContext().sw[i], 1);
    EXPECT_TRUE(view->toolTip().isEmpty());
}

// Picking a placed lesson marks every cell 2 or 3. Pressing the same cell again cancels: every
// state returns to 0, and the document and hints stay untouched.
TEST_F(TiaokeViewTest, PickingMarksEveryCellAndTheSecondPressOnItCancels) {
    Choose(view->BanjiChooser(), "00101");
    ASSERT_EQ(view->Grid()->EnabledFlag(), 1);
    CDisplayCourseButton* a = Cell(kA);
    ASSERT_EQ(a->lesson.id, "00011");
    view->OnCourseLButtonDown(a);
    EXPECT_EQ(view->Stage(), tiaoke::kStageCell);
    EXPECT_EQ(a->selected, 1);
    EXPECT_EQ(a->drawState, 3);  // 同一节课
    for (int s : States()) EXPECT_TRUE(s == 2 || s == 3);
    EXPECT_EQ(Cell(kLocked)->drawState, 3);
    // Day 1 period 2 is empty in 00101, so it accepts the pick.
    EXPECT_EQ(Cell(Ts(1, 2, 1))->drawState, 2);
    host.hints.clear();
    view->OnCourseLButtonDown(a);
    EXPECT_EQ(view->Stage(), tiaoke::kStageNone);
    EXPECT_EQ(a->selected, 0);
    for (int s : States()) EXPECT_EQ(s, 0);
    EXPECT_TRUE(host.hints.empty());
    EXPECT_EQ(doc.IsChanged(), 0);
}

TEST_F(TiaokeViewTest, AMoveWritesTheDocumentAndSendsOneHint) {
    Choose(view->BanjiChooser(), "00101");
    view->OnCourseLButtonDown(Cell(kA));
    CDisplayCourseButton* target = Cell(Ts(1, 2, 1));
    ASSERT_EQ(target->drawState, 2);
    host.hints.clear();
    view->OnCourseLButtonDown(target);
    // The document now holds the lesson at the target and nothing at kA.
    ASSERT_EQ(LessonsAt(doc, "00101", Ts(1, 2, 1)).size(), 1u);
    EXPECT_EQ(LessonsAt(doc, "00101", Ts(1, 2, 1))[0].id, "00011");
    EXPECT_TRUE(LessonsAt(doc, "00101", kA).empty());
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].hint, HINT_COURSEALL_UPDATE);
    // A null sender with the view as object. This one hint both refilled the grid and ended the
    // pick.
    EXPECT_EQ(host.hints[0].sender, nullptr);
    EXPECT_EQ(host.hints[0].object, view.get());
    // The hint refilled the grid.
    EXPECT_EQ(Cell(Ts(1, 2, 1))->lesson.id, "00011");
    EXPECT_EQ(view->Stage(), tiaoke::kStageNone);
}

TEST_F(TiaokeViewTest, AFixedCombinedLessonOfAnotherClassKeepsTheTargetRefused) {
    // A locked lesson in a second member class: placing the combined lesson there is refused.
    jgCourseAll other = MakeLesson("00021", "00102", "002", "002", Ts(3, 1, 1));
    other.lock = 1;
    doc.Lesson(other);
    // Combined lesson H02 covers 00101 and 00102. Slot 3,1 of 00102 holds the locked lesson 00021,
    // so that slot must show as refused in 00101.
    doc.Mut().Hebanke.working.InsertT(jgHebankeT{"H02", "004", "005", 1, 2, ""});
    doc.Mut().Hebanke.working.InsertB(jgHebankeB{"H02", "00101"});
    doc.Mut().Hebanke.working.InsertB(jgHebankeB{"H02", "00102"});
    // Gives class 00101 an assignment for the combined lesson, so the pool offers it as the button
    // of type 2 found below.
    doc.Xuanke("004", "00101", "005", 0);
    Choose(view->BanjiChooser(), "00101");
    CDisplayNoCourseButton* pooled = nullptr;
    for (CDisplayNoCourseButton* b : view->Pool()->buttons)
        if (b->lesson.type == 2) pooled = b;
    ASSERT_NE(pooled, nullptr);
    view->OnNoCourseLButtonDown(pooled);
    CDisplayCourseButton* target = Cell(Ts(3, 1, 1));
    EXPECT_EQ(target->drawState, 3);
    // Pressing a refused cell writes nothing: 00102 keeps its locked lesson and 00101 stays empty
    // there.
    view->OnCourseLButtonDown(target);
    EXPECT_EQ(LessonsAt(doc, "00102", Ts(3, 1, 1))[0].id, "00021");
    EXPECT_TRUE(LessonsAt(doc, "00101", Ts(3, 1, 1)).empty());
}

TEST_F(TiaokeViewTest, ReasonTipShowsTheValidatorsTextAtTheCell) {
    Choose(view->BanjiChooser(), "00101");
    view->OnCourseLButtonDown(Cell(kA));
    CDisplayCourseButton* locked = Cell(kLocked);
    view->OnCourseMouseEnter(locked);
    // The tip text is whatever CheckCell returns for the hovered lesson, so the test compares with
    // the validator instead of a fixed string.
    const std::string expected = view->CheckCell(locked->lesson);
    EXPECT_NE(expected, "OK");
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(view->ReasonText(), QString::fromStdString(expected));
    CQorToolTipCtrl* tip = view->ReasonTip();
    const QPoint topLeft = locked->mapToGlobal(QPoint(0, 0));
    // The tip goes at the cell's right edge and 30 pixels above its top, both clamped at 0. For
    // example, a cell at global (100, 50) that is 80 wide puts the tip at (180, 20), while a top
    // of 10 gives y 0.
    EXPECT_EQ(tip->m_showX, std::max(0, topLeft.x() + locked->width()));
    EXPECT_EQ(tip->m_showY, std::max(0, topLeft.y() - 30));
    EXPECT_TRUE(tip->ShowPending());
    // Until the show timer fires, the tip only holds a pending position. The screen source fixes
    // where the cursor is when it does fire.
    auto screen = std::make_shared<MovableCursor>();
    qor::SetScreenSource(screen);
    tip->OnShowTimer();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->m_text, QString::fromStdString(expected));
    // The cursor moves away: the tip hides; hovering the cell again places it at the cell.
    screen->pos = QPoint(3000, 3000);
    // The watch timer finds the cursor far from the cell and hides the tip.
    tip->OnWatchTimer();
    EXPECT_FALSE(tip->isVisible());
    view->OnCourseMouseEnter(locked);
    EXPECT_TRUE(tip->m_ownerPositioned);
    tip->OnShowTimer();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->m_showX, std::max(0, topLeft.x() + locked->width()));
    EXPECT_EQ(tip->m_showY, std::max(0, topLeft.y() - 30));
    qor::SetScreenSource(nullptr);
    // An accepted cell says OK.
    view->OnCourseMouseEnter(Cell(Ts(1, 2, 1)));
    EXPECT_EQ(view->ReasonText(), QStringLiteral("OK"));
    // No tip without a pick.
    view->OnCourseLButtonDown(Cell(kA));
    view->OnCourseMouseEnter(locked);
    EXPECT_EQ(view->ReasonText(), QStringLiteral("OK"));
}

// The tip explains refusals only, and goes away with what it explained: after a move, a
// cancel, a new pick, a refill and when the cursor leaves its cell. No "OK" ever shows.
TEST_F(TiaokeViewTest, ReasonTipHidesAfterAMoveACancelANewPickAndALeave) {
    qor::SetScreenSource(std::make_shared<MovableCursor>());
    Choose(view->BanjiChooser(), "00101");
    CQorToolTipCtrl* tip = view->ReasonTip();
    CDisplayCourseButton* locked = Cell(kLocked);
    CDisplayCourseButton* free = Cell(Ts(1, 2, 1));
    // Hovers a cell and fires the show timer at once, asserting that the tip first became pending
    // and then visible.
    const auto showFor = [&](CDisplayCourseButton* cell) {
        view->OnCourseMouseEnter(cell);
        ASSERT_TRUE(tip->ShowPending());
        tip->OnShowTimer();
        ASSERT_TRUE(tip->isVisible());
    };
    // Hidden means neither shown nor waiting on the show timer, so a later timer tick cannot bring
    // it back.
    const auto hidden = [&] { return !tip->isVisible() && !tip->ShowPending(); };

    // A refusal shows; a cell the lesson may go to shows nothing, and the move leaves nothing.
    view->OnCourseLButtonDown(Cell(kA));
    showFor(locked);
    view->OnCourseMouseEnter(free);
    EXPECT_EQ(view->ReasonText(), QStringLiteral("OK"));
    EXPECT_TRUE(hidden());
    // The move refills the grid, and free now holds the moved lesson. Pressing it next picks that
    // lesson.
    view->OnCourseLButtonDown(free);
    EXPECT_EQ(LessonsAt(doc, "00101", Ts(1, 2, 1)).size(), 1u);
    EXPECT_TRUE(hidden());

    // A cancel: the refused cell pressed.
    view->OnCourseLButtonDown(free);
    showFor(locked);
    view->OnCourseLButtonDown(locked);
    EXPECT_EQ(view->Stage(), tiaoke::kStageNone);
    EXPECT_TRUE(hidden());

    // Leaving another cell keeps the tip; leaving its own cell hides it.
    view->OnCourseLButtonDown(free);
    showFor(locked);
    // Leaving a cell other than the tip's own keeps the tip up.
    view->OnCourseMouseLeave(free);
    EXPECT_TRUE(tip->isVisible());
    view->OnCourseMouseLeave(locked);
    EXPECT_TRUE(hidden());

    // A new pick under changed switches, and a refill.
    showFor(locked);
    // Changing a switch re-marks the current pick and drops the tip, while the pick itself stays.
    view->CanshuDlg()->Box(1110)->click();
    EXPECT_EQ(view->Stage(), tiaoke::kStageCell);
    EXPECT_TRUE(hidden());
    showFor(locked);
    // Choosing the same class again refills the grid, which also hides the tip.
    Choose(view->BanjiChooser(), "00101");
    EXPECT_TRUE(hidden());
}

TEST_F(TiaokeViewTest, SwitchesReachTheChecksAndRemarkThePick) {
    Choose(view->BanjiChooser(), "00101");
    CDisplayCourseButton* a = Cell(kA);
    view->OnCourseLButtonDown(a);
    // Box 1110 reaches the view's check context: switch 3 goes off while 12 stays on. The same
    // cell stays picked, and every cell is re-marked 2 or 3.
    view->CanshuDlg()->Box(1110)->click();
    EXPECT_EQ(view->CheckContext().sw[3], 0);
    EXPECT_EQ(view->CheckContext().sw[12], 1);
    EXPECT_EQ(view->Stage(), tiaoke::kStageCell);
    EXPECT_EQ(view->Picked(), a);
    for (int s : States()) EXPECT_TRUE(s == 2 || s == 3);
}

// In class mode, a pool press enters the pool stage and a target press places the lesson. That
// sends an ADD hint and lowers the count from 2 to 1. In teacher mode, a pool press only selects
// the button.
TEST_F(TiaokeViewTest, PoolPicksPlaceInClassModeAndOnlySelectInTeacherMode) {
    Choose(view->BanjiChooser(), "00101");
    CDisplayNoCourseButton* yuwen = PoolButton("002");
    ASSERT_NE(yuwen, nullptr);
    EXPECT_EQ(yuwen->count, 2);
    view->OnNoCourseLButtonDown(yuwen);
    EXPECT_EQ(view->Stage(), tiaoke::kStagePool);
    EXPECT_EQ(yuwen->selected, 1);
    // Another pool button cancels; pressing it again picks it.
    view->OnNoCourseLButtonDown(PoolButton("003"));
    EXPECT_EQ(view->Stage(), tiaoke::kStageNone);
    view->OnNoCourseLButtonDown(yuwen);
    EXPECT_EQ(view->Stage(), tiaoke::kStagePool);
    CDisplayCourseButton* target = Cell(Ts(4, 1, 1));
    ASSERT_EQ(target->drawState, 2);
    host.hints.clear();
    view->OnCourseLButtonDown(target);
    ASSERT_EQ(LessonsAt(doc, "00101", Ts(4, 1, 1)).size(), 1u);
    EXPECT_EQ(LessonsAt(doc, "00101", Ts(4, 1, 1))[0].subject, "002");
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].hint, HINT_COURSEALL_ADD);
    ASSERT_NE(PoolButton("002"), nullptr);
    EXPECT_EQ(PoolButton("002")->count, 1);

    // Choosing a teacher switches the view to teacher mode.
    Choose(view->TeacherChooser(), "002");
    EXPECT_EQ(view->Mode(), tiaoke::kModeTeacher);
    ASSERT_FALSE(view->Pool()->buttons.empty());
    view->OnNoCourseLButtonDown(view->Pool()->buttons.front());
    EXPECT_EQ(view->Stage(), tiaoke::kStageNone);
    EXPECT_EQ(view->Pool()->buttons.front()->selected, 1);
}

TEST_F(TiaokeViewTest, PlacingKeepsThePoolsScrollPositionUnlessItBecameShorter) {
    // Extra assignments make the pool wide enough to scroll horizontally at 260 by 130.
    doc.Xuanke("001", "00101", "005", 1).Xuanke("004", "00101", "005", 1).Xuanke("002", "00101", "001", 1);
    doc.Xuanke("003", "00101", "002", 1).Xuanke("004", "00101", "001", 1).Xuanke("004", "00101", "003", 1);
    Choose(view->BanjiChooser(), "00101");
    CDisplayNoCourseCtrl* pool = view->Pool();
    // The pool must be shown and laid out at a fixed size before its scroll range means anything.
    qor::ShowOnTop(*pool);
    pool->resize(260, 130);
    pool->RecalcLayout();
    QScrollBar* bar = pool->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int p = bar->value();
    // 语文 has two left: the pool keeps its length and its position.
    view->OnNoCourseLButtonDown(PoolButton("002"));
    ASSERT_EQ(Cell(Ts(4, 1, 1))->drawState, 2);
    view->OnCourseLButtonDown(Cell(Ts(4, 1, 1)));
    // Placing one of two 002 lessons keeps its button, so the value stays at p, or at the maximum
    // if that became smaller.
    EXPECT_EQ(bar->value(), std::min(p, bar->maximum()));
    EXPECT_GT(bar->value(), 0);
    // The last lesson of an entry: the pool may become shorter, the position follows.
    CDisplayNoCourseButton* last = nullptr;
    // The last button with count 1 and type 1. Placing it removes the button, so the pool gets one
    // shorter.
    for (CDisplayNoCourseButton* b : pool->buttons)
        if (b->count == 1 && b->lesson.type == 1) last = b;
    ASSERT_NE(last, nullptr);
    const std::size_t before = pool->buttons.size();
    view->OnNoCourseLButtonDown(last);
    CDisplayCourseButton* target = nullptr;
    // The last empty cell that accepts the pick.
    for (CDisplayCourseButton* c : view->Grid()->buttons)
        if (c->drawState == 2 && c->lesson.type == 0) target = c;
    ASSERT_NE(target, nullptr);
    view->OnCourseLButtonDown(target);
    EXPECT_EQ(pool->buttons.size(), before - 1);
    EXPECT_EQ(bar->value(), std::min(p, bar->maximum()));
}

// A right press on an empty cell selects it without a menu. On a lesson it opens the menu, and
// with the menu returning 0 the pending move from kA stays.
TEST_F(TiaokeViewTest, RightPressesSelectAndKeepAPendingMove) {
    int menus = 0;
    qor::SetCellMenuHook([&](QMenu&, QPoint) {
        ++menus;
        return 0;
    });
    Choose(view->BanjiChooser(), "00101");
    CDisplayCourseButton* empty = Cell(Ts(5, 4, 1));
    view->OnCourseRButtonDown(empty);
    EXPECT_EQ(menus, 0);  // no menu on an empty cell
    EXPECT_EQ(empty->selected, 1);
    EXPECT_EQ(view->Stage(), tiaoke::kStageNone);
    view->OnCourseLButtonDown(Cell(kA));
    view->OnCourseRButtonDown(Cell(kLocked));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(view->Stage(), tiaoke::kStageCell);
    EXPECT_EQ(view->Picked(), Cell(kA));
}

TEST_F(TiaokeViewTest, MenuGoesToOtherTimetablesDeletesLocksAndUnlocks) {
    int pending = 0;
    // The hook returns pending as the chosen command, so each step sets pending before its right
    // press.
    qor::SetCellMenuHook([&](QMenu&, QPoint) { return pending; });
    Choose(view->BanjiChooser(), "00101");
    // 转到教师课表 on an ordinary lesson.
    pending = tiaoke::kCmdGotoTeacher;
    view->OnCourseRButtonDown(Cell(kA));
    EXPECT_EQ(view->Mode(), tiaoke::kModeTeacher);
    EXPECT_EQ(view->TeacherChooser()->currentData().toString(), QStringLiteral("002"));
    // 转到班级课表 on a combined lesson in teacher mode does nothing.
    Choose(view->TeacherChooser(), "001");
    pending = tiaoke::kCmdGotoBanji;
    view->OnCourseRButtonDown(Cell(kHeban));
    EXPECT_EQ(view->Mode(), tiaoke::kModeTeacher);
    // 查看班级课表 opens a mini timetable.
    pending = tiaoke::kCmdViewBanji;
    view->OnCourseRButtonDown(Cell(kHeban));
    EXPECT_EQ(view->Xiaokebiao().banjis.size(), 1u);

    // Locking the combined lesson: its three member lessons, one 123 for them all.
    host.hints.clear();
    pending = tiaoke::kCmdLock;
    view->OnCourseRButtonDown(Cell(kHeban));
    // Locking the combined lesson locks all three member lessons, yet exactly one UPDATE hint is
    // sent.
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_COURSEALL_UPDATE}));
    for (const char* c : {"00101", "00102", "00103"}) EXPECT_EQ(LessonsAt(doc, c, kHeban)[0].lock, 1) << c;
    pending = tiaoke::kCmdUnlock;
    view->OnCourseRButtonDown(Cell(kHeban));
    for (const char* c : {"00101", "00102", "00103"}) EXPECT_EQ(LessonsAt(doc, c, kHeban)[0].lock, 0) << c;

    // Deleting it removes it in every class; a deleted locked lesson goes too.
    pending = tiaoke::kCmdDeleteFromTeacherMenu;
    view->OnCourseRButtonDown(Cell(kHeban));
    for (const char* c : {"00101", "00102", "00103"}) EXPECT_TRUE(LessonsAt(doc, c, kHeban).empty()) << c;
    // Back in class mode, the class menu's delete removes even the locked lesson, and subject 003
    // reappears in the pool.
    Choose(view->BanjiChooser(), "00101");
    pending = tiaoke::kCmdDeleteFromBanjiMenu;
    view->OnCourseRButtonDown(Cell(kLocked));
    EXPECT_TRUE(LessonsAt(doc, "00101", kLocked).empty());
    EXPECT_NE(PoolButton("003"), nullptr);
}

TEST_F(TiaokeViewTest, HintsFromElsewhereKeepNothingStale) {
    Choose(view->BanjiChooser(), "00101");
    ASSERT_EQ(view->Grid()->EnabledFlag(), 1);
    // A class added elsewhere: nothing chosen, the grid empty and disabled, the pool empty.
    doc.UpdateAllViews(HINT_BANJIINFO_ADD);
    EXPECT_EQ(view->Mode(), tiaoke::kModeBanji);
    EXPECT_EQ(view->BanjiChooser()->currentIndex(), -1);
    EXPECT_EQ(view->Grid()->EnabledFlag(), 0);
    EXPECT_TRUE(view->Pool()->buttons.empty());
    EXPECT_EQ(Cell(kA)->lesson.type, 0);

    // A new period gets a cell.
    Choose(view->BanjiChooser(), "00101");
    EXPECT_LT(view->Grid()->FindButton(1, 5, 1), 0);
    SchoolDoc& d = doc;
    // Adds a fifth morning period, inserting one sorted slot per day before the MORNUM hint. The
    // refill builds the new cells and keeps the chosen class and its lessons.
    d.Mut().workingSchool.info.mornum = 5;
    for (int day = 1; day <= 5; ++day) InsertTimesliceSorted(d.Mut().workingSchool.slots, Ts(day, 5, 1));
    doc.UpdateAllViews(HINT_SCHOOLINFO_MORNUM);
    EXPECT_GE(view->Grid()->FindButton(1, 5, 1), 0);
    EXPECT_EQ(Cell(kA)->lesson.id, "00011");

    // A lowered assignment lowers the pool count.
    ASSERT_NE(PoolButton("002"), nullptr);
    EXPECT_EQ(PoolButton("002")->count, 2);
    // Replaces the count 3 with 2. With kA placed, the pool count drops from 2 to 1.
    d.Mut().TeacherXuanke.working.Delete(jgTeacherXuanke{"002", "00101", "002", 3});
    d.Mut().TeacherXuanke.working.Insert(jgTeacherXuanke{"002", "00101", "002", 2});
    doc.UpdateAllViews(HINT_TEACHERXUANKE_ADD);
    ASSERT_NE(PoolButton("002"), nullptr);
    EXPECT_EQ(PoolButton("002")->count, 1);
}

TEST_F(TiaokeViewTest, OwnLessonHintsRefreshTheChangeLogAndMiniTimetables) {
    Choose(view->BanjiChooser(), "00101");
    view->OnShowBiandong();
    ASSERT_NE(view->BiandongDlg(), nullptr);
    EXPECT_TRUE(view->BiandongDlg()->isVisible());
    EXPECT_EQ(view->BiandongDlg()->List(1010)->count(), 0);
    // Opens a teacher mini timetable, so the later refills have a window to update or drop.
    view->Xiaokebiao().ShowXiaokebiao("002", 2);
    ASSERT_EQ(view->Xiaokebiao().teachers.size(), 1u);
    view->OnCourseLButtonDown(Cell(kA));
    view->OnCourseLButtonDown(Cell(Ts(1, 2, 1)));
    // The move's own hint refreshes the open change log, which now lists the class and the
    // teacher.
    EXPECT_EQ(view->BiandongDlg()->List(1010)->count(), 1);
    EXPECT_EQ(view->BiandongDlg()->List(1011)->count(), 1);
    // A deleted teacher with an open mini timetable breaks no later refill.
    doc.Mut().TeacherInfo.working.Delete("002");
    doc.UpdateAllViews(HINT_TEACHERINFO_DELETE);
    doc.UpdateAllViews(HINT_COURSEALL_UPDATE);
    EXPECT_TRUE(view->Xiaokebiao().teachers.empty());
}

// Builds a pick, a refused hover with its tip, the raised pool, a class mini timetable and both
// dialogs. It then writes an image of each to the artifact directory, and every save must succeed.
TEST_F(TiaokeViewTest, Screenshots) {
    Choose(view->BanjiChooser(), "00101");
    view->OnCourseLButtonDown(Cell(kA));
    view->OnCourseMouseEnter(Cell(kLocked));
    view->ReasonTip()->OnShowTimer();
    qor::ShowOnTop(*view->Pool());
    view->Xiaokebiao().ShowXiaokebiao("00101", 1);
    view->OnShowCanshu();
    view->OnShowBiandong();
    const QString dir = QStringLiteral(QH_TEST_ARTIFACT_DIR);
    EXPECT_TRUE(view->grab().toImage().save(dir + "/tiaoke_view.png"));
    EXPECT_TRUE(view->ReasonTip()->grab().toImage().save(dir + "/tiaoke_reason_tip.png"));
    EXPECT_TRUE(view->Pool()->grab().toImage().save(dir + "/tiaoke_pool.png"));
    ASSERT_EQ(view->Xiaokebiao().banjis.size(), 1u);
    EXPECT_TRUE(view->Xiaokebiao().banjis[0].window->grab().toImage().save(dir + "/tiaoke_mini.png"));
    EXPECT_TRUE(view->CanshuDlg()->grab().toImage().save(dir + "/tiaoke_canshu_dlg.png"));
    EXPECT_TRUE(view->BiandongDlg()->grab().toImage().save(dir + "/tiaoke_biandong_dlg.png"));
}

}  // namespace
