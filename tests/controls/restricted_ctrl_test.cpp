/*
 * Tests for the restricted-slot grid CRestrictedCtrl, the school timeslice grid CSchoolTSCtrl, and
 * the free functions for tags, menu entries and label fonts that the grid uses. RestrictedGridTest
 * builds a week through SchoolDoc, shows the grid, fills it with ChushiHuaCtrl and records every
 * cellEvent in an EventLog. Tests then drive clicks, right presses, menu hooks and hover through
 * the support helpers, and compare cell tags, logged event codes and grabbed pixels. The global
 * style g_CourseRBtnYangshi is reset around each test because one test writes to it and painting
 * reads it. Rebuild tests flush deferred deletes before they count children.
 */
#include "controls/restricted_ctrl.h"

#include <QMenu>
#include <QPointer>
#include <QScrollBar>

#include "controls/core/cell_text_layout.h"
#include "controls/menu_exec.h"
#include "controls/restricted_static.h"
#include "controls/school_ts_ctrl.h"
#include "grid_test_support.h"
#include "platform/exception.h"
#include "platform/qt/qt_fonts.h"
#include "support/school_builder.h"

namespace {

// Fixture holding one school document, one grid and the event log that the grid's cellEvent signal
// feeds.
class RestrictedGridTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        // Painting reads the global style, so each test starts from the defaults whatever an
        // earlier test wrote.
        g_CourseRBtnYangshi = DefaultCourseRBtnYangshi();
    }
    void TearDown() override {
        // Restores the style again before the base teardown, because
        // FaceColoursFollowTheStyleAtEveryPaint changes the kepai gradient.
        g_CourseRBtnYangshi = DefaultCourseRBtnYangshi();
        GridTest::TearDown();
    }
    // Five weekdays, 0 + 4 + 4 + 0, Tuesday afternoon 3 not scheduled.
    void Build(int twoState) {
        // Dropping Ts(2, 3, 2) leaves the one unscheduled cell that the tests later fetch as
        // Cell(2, 3, 2).
        doc.Week(5, 0, 4, 4, 0).DropSlot(Ts(2, 3, 2));
        grid.resize(600, 300);
        grid.show();
        // The second argument picks the mode: with 0 a left click steps through five tags and a
        // right press opens the menu; with 1 a click alternates two tags and the right button does
        // nothing.
        grid.ChushiHuaCtrl(doc.WorkingSchool(), twoState);
        // Connected after ChushiHuaCtrl, so nothing the grid emits while it builds reaches the
        // log.
        QObject::connect(&grid, &CRestrictedCtrl::cellEvent, [this](const CellEvent& e) { log(e); });
    }
    CRestrictedButton* Cell(int day, int period, int wubie) {
        // FindButton gives -1 for a slot the week lacks; Cell turns that into nullptr so callers
        // can ASSERT_NE before they use it.
        const int i = grid.FindButton(day, period, wubie);
        return i < 0 ? nullptr : grid.buttons[i];
    }

    SchoolDoc doc;
    CRestrictedCtrl grid;
    EventLog log;
};

// Checks the free rules without a grid: the click cycle, the menu mapping, the name font fit and
// the school label inset.
TEST(RestrictionRules, StepsMenuAndFonts) {
    const int five[] = {0, 4, 2, 1, 3, 0};
    // In five-state mode the cycle from 0 runs 0, 4, 2, 1, 3 and back to 0. A tag outside the
    // cycle, such as 7, is returned unchanged.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(NextRestrictionTag(five[i], false), five[i + 1]);
    EXPECT_EQ(NextRestrictionTag(7, false), 7);
    // In two-state mode 0 goes to 2, while both 1 and 2 go to 0.
    EXPECT_EQ(NextRestrictionTag(0, true), 2);
    EXPECT_EQ(NextRestrictionTag(1, true), 0);
    EXPECT_EQ(NextRestrictionTag(2, true), 0);
    const int tags[] = {0, 4, 2, 1, 3};
    // The menu order maps to tags 0, 4, 2, 1, 3, the same order as the click cycle. A command
    // outside the menu, such as 4250, maps to -1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RestrictionMenuTag(restrictmenu::kOrder[i]), tags[i]);
    EXPECT_EQ(RestrictionMenuTag(4250), -1);
    EXPECT_EQ(RestrictionMenuText(restrictmenu::kJinliangbupai), "尽量不排");
    // h = 45 / 1.5 = 30, w = 12; 8w + 8 = 104 fits 120, not 80: w = 12 - 24 / 8 = 9, h = 22.
    EXPECT_EQ(RestrictionNameFont(120, 45).lfHeight, 30);
    EXPECT_EQ(RestrictionNameFont(120, 45).lfWidth, 12);
    EXPECT_EQ(RestrictionNameFont(80, 45).lfWidth, 9);
    EXPECT_EQ(RestrictionNameFont(80, 45).lfHeight, 22);
    EXPECT_EQ(RestrictionNameFont(80, 45).lfFaceName, "仿宋");
    // Each x edge moves in by 10 and each y edge by 5, so {1, 1, 101, 51} becomes {11, 6, 91, 46}.
    EXPECT_EQ(SchoolLabelRect(Rect{1, 1, 101, 51}), (Rect{11, 6, 91, 46}));
}

TEST_F(RestrictedGridTest, FiveStateClicksCycleAndReportTagThenClick) {
    Build(0);
    CRestrictedButton* b = Cell(1, 1, 1);
    ASSERT_NE(b, nullptr);
    // The cell starts at tag 0, so five clicks visit the whole cycle and return to 0.
    const int want[] = {4, 2, 1, 3, 0};
    for (int t : want) {
        log.events.clear();
        Click(b, {7, 8});
        EXPECT_EQ(b->tag, t);
        // Every click logs two events in this order: the state change carrying the new tag and
        // control id 5050, then the click carrying the press point and the cell.
        ASSERT_EQ(log.Codes(), (std::vector<int>{10041, 10034}));
        EXPECT_EQ(log.events[0].state, t);
        EXPECT_EQ(log.events[0].controlId, 5050);
        EXPECT_EQ(log.events[1].x, 7);
        EXPECT_EQ(log.events[1].y, 8);
        EXPECT_EQ(log.events[1].cell, b);
    }
    // A double click: two steps, one 10034.
    log.events.clear();
    DoubleClick(b);
    // Before the double click the tag was 0. The two steps go 0 to 4 to 2, and the log shows one
    // click event between the two state events.
    EXPECT_EQ(b->tag, 2);
    EXPECT_EQ(log.Codes(), (std::vector<int>{10041, 10034, 10041}));
    // The menu on a 一定排 cell.
    log.events.clear();
    // A menu command sets its tag directly, here 3. It logs a state event but no click event.
    b->OnMenuCommand(restrictmenu::kJinliangbupai);
    EXPECT_EQ(b->tag, 3);
    EXPECT_EQ(log.Codes(), (std::vector<int>{10041}));
    // SetKepaiTag reports nothing; an absent slot is ignored.
    log.events.clear();
    // The arguments are day, period, wubie and tag, in the order Cell uses. The second call names
    // a slot the grid lacks and changes nothing.
    grid.SetKepaiTag(1, 1, 1, 1);
    grid.SetKepaiTag(9, 9, 1, 1);
    EXPECT_EQ(b->tag, 1);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(grid.FindButton(9, 9, 1), -1);
}

TEST_F(RestrictedGridTest, FiveStateRightPressOffersTheFiveTags) {
    Build(0);
    CRestrictedButton* b = Cell(1, 1, 1);
    grid.SetKepaiTag(1, 1, 1, 2);
    QStringList shown;
    // The hook stands in for showing the menu. It records each action's text and returns a command
    // as if the user had picked it. It is cleared right after the press so later tests show real
    // menus.
    qor::SetCellMenuHook([&](QMenu& menu, QPoint) {
        for (QAction* a : menu.actions()) shown << a->text();
        return restrictmenu::kJinliangbupai;
    });
    Mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    qor::SetCellMenuHook(nullptr);
    // The labels follow the order of restrictmenu::kOrder.
    EXPECT_EQ(shown, (QStringList{"可排", "不可排", "一定排", "尽量排", "尽量不排"}));
    EXPECT_EQ(b->tag, 3);
    EXPECT_EQ(log.Codes(), (std::vector<int>{10041}));
}

TEST_F(RestrictedGridTest, TwoStateAlternatesAndIgnoresTheRightButton) {
    Build(1);
    CRestrictedButton* b = Cell(1, 1, 1);
    // Starting from tag 1, the two clicks follow the two-state rule: 1 goes to 0, then 0 goes to
    // 2.
    grid.SetKepaiTag(1, 1, 1, 1);
    Click(b);
    EXPECT_EQ(b->tag, 0);
    Click(b);
    EXPECT_EQ(b->tag, 2);
    log.events.clear();
    bool menuShown = false;
    qor::SetCellMenuHook([&](QMenu&, QPoint) {
        menuShown = true;
        return 0;
    });
    // In two-state mode a right press neither opens the menu nor logs any event.
    Mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    qor::SetCellMenuHook(nullptr);
    EXPECT_FALSE(menuShown);
    EXPECT_TRUE(log.events.empty());
    // The unscheduled cell: disabled, flag 0, grey, nameless, no clicks.
    CRestrictedButton* off = Cell(2, 3, 2);
    EXPECT_FALSE(off->isEnabled());
    // The unscheduled cell has its twoState field at 0 even though the grid was built with 1.
    EXPECT_EQ(off->twoState, 0);
    log.events.clear();
    Click(off);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(RestrictedGridTest, FaceColoursFollowTheStyleAtEveryPaint) {
    Build(0);
    CRestrictedButton* b = Cell(1, 1, 1);
    b->resize(120, 45);
    // The expected face colour for each tag 0 to 4. The tolerance of 30 allows for the gradient
    // and shading at the sampled point.
    const COLORREF want[] = {RGB(190, 190, 200), RGB(5, 240, 5), RGB(5, 180, 200), RGB(150, 5, 150),
                             RGB(150, 5, 5)};
    for (int t = 0; t < 5; ++t) {
        grid.SetKepaiTag(1, 1, 1, t);
        // A point near the edge, away from the name and the gradient's centre.
        EXPECT_TRUE(ColourNear(Grab(*b), 3, 3, want[t], 30)) << "tag " << t;
    }
    CRestrictedButton* off = Cell(2, 3, 2);
    off->resize(120, 45);
    // The disabled, unscheduled cell paints a fixed grey whatever the style says.
    EXPECT_TRUE(ColourNear(Grab(*off), 3, 3, RGB(100, 100, 105), 30));
    // With both gradient ends set to one colour the face becomes flat, so a tolerance of 2 is
    // enough. SetKepaiTag forces a repaint, which must read the style at paint time to pass.
    g_CourseRBtnYangshi.kepai.c1 = g_CourseRBtnYangshi.kepai.c2 = RGB(0, 0, 255);
    grid.SetKepaiTag(1, 1, 1, 0);
    EXPECT_TRUE(ColourNear(Grab(*b), 3, 3, RGB(0, 0, 255), 2));
}

TEST_F(RestrictedGridTest, HoverEndGivesTheGridTheFocus) {
    Build(0);
    grid.activateWindow();
    CRestrictedButton* b = Cell(1, 1, 1);
    b->setFocus();
    // Entering sets hover to 1 and logs no event.
    Enter(b);
    EXPECT_EQ(b->hover, 1);
    EXPECT_TRUE(log.events.empty());
    // The cursor is moved far outside. CheckHover polls the cursor position instead of waiting for
    // a leave event; it ends the hover and gives the focus to the grid itself.
    cursor->at = QPoint(-500, -500);
    b->CheckHover();
    EXPECT_EQ(b->hover, 0);
    EXPECT_EQ(grid.focusWidget(), &grid);
}

TEST_F(RestrictedGridTest, RebuildWithFewerPeriodsLeavesNoOldHeadOrCell) {
    Build(0);
    // The QPointer turns null only once the old button is really destroyed. The rebuild deletes it
    // later, hence the posted DeferredDelete flush before the check.
    QPointer<CRestrictedButton> old = grid.buttons[0];
    doc.Week(3, 0, 2, 0, 0);
    grid.ChushiHuaCtrl(doc.WorkingSchool(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    // Three days of two periods each make six cells, with no button left over from the old
    // five-day week.
    EXPECT_EQ(grid.findChildren<CRestrictedButton*>().size(), 6);
    EXPECT_EQ(grid.findChildren<CRestrictedStatic*>().size(), 3 + 2 + 1);
    // The first cell sits to the right of the row heads, not at the grid's left edge.
    EXPECT_EQ(grid.buttons[0]->geometry().topLeft().x() > 0, true);
}

// The head of that text, or null.
CRestrictedStatic* HeadOf(QWidget& grid, const QString& text) {
    // Returns the first head whose text matches exactly.
    for (CRestrictedStatic* h : grid.findChildren<CRestrictedStatic*>())
        if (h->text() == text) return h;
    return nullptr;
}

// The last cell, bottom right, whole inside the grid once every scroll bar of the grid is at its end.
bool LastCellInSight(QWidget& grid, QWidget& cell) {
    // Every scroll bar is pushed to its end and events are processed so the viewport moves. The
    // cell's rectangle is then clipped by each ancestor up to the grid, which gives the part that
    // can actually be seen.
    for (QScrollBar* bar : grid.findChildren<QScrollBar*>()) bar->setValue(bar->maximum());
    QApplication::processEvents();
    QRect seen(cell.mapTo(&grid, QPoint(0, 0)), cell.size());
    for (QWidget* p = cell.parentWidget(); p != &grid; p = p->parentWidget())
        seen &= QRect(p->mapTo(&grid, QPoint(0, 0)), p->size());
    // True only if nothing of the cell was clipped away and the visible part also lies inside the
    // grid's own rectangle.
    return seen.size() == cell.size() && grid.rect().contains(seen);
}

// A school with one evening period, in a grid as large as 科目常规限制 gives it on a laptop: the
// label "晚自习" stands across its single row, every label at least 9 pt, the rows no higher
// than the grid's share; much smaller, the grid scrolls so that its last cell can be reached.
TEST_F(RestrictedGridTest, SingleEveningLabelStandsAcrossAndASmallGridScrolls) {
    // One evening period makes a section with a single row, so its label has to run across rather
    // than down.
    doc.Week(5, 1, 4, 4, 1);
    grid.resize(1014, 415);
    grid.show();
    grid.ChushiHuaCtrl(doc.WorkingSchool(), 0);
    QApplication::processEvents();
    ASSERT_NE(HeadOf(grid, "晚自习"), nullptr);
    // The horizontal flag is 1 for the one-row evening label and 0 for the multi-row morning head.
    EXPECT_EQ(HeadOf(grid, "晚自习")->horizontal, 1);
    EXPECT_EQ(HeadOf(grid, "上午")->horizontal, 0);
    for (CRestrictedStatic* h : grid.findChildren<CRestrictedStatic*>()) {
        if (h->text().isEmpty()) continue;
        // The head font is laid out again from each head's current size, with the same text and
        // orientation.
        const LogFont font = LayoutRestrictedHead(Rect{0, 0, h->width(), h->height()}, h->text().toStdString(),
                                                  h->horizontal != 0).font;
        // 9 pt in pixels is 9 × dpi / 72; at 96 dpi that is 12 px.
        EXPECT_GE(FontFromLogFont(font).pixelSize(), 9 * h->logicalDpiY() / 72) << h->text().toStdString();
    }
    // With 415 px of height, no row may be taller than 41 px.
    EXPECT_LE(grid.buttons.back()->height(), 415 / 10);
    EXPECT_TRUE(LastCellInSight(grid, *grid.buttons.back()));

    // Much too small to fit every row, so the grid must scroll for its last cell to be reached.
    grid.resize(300, 150);
    QApplication::processEvents();
    EXPECT_TRUE(LastCellInSight(grid, *grid.buttons.back()));
}

TEST_F(RestrictedGridTest, SchoolCellsToggleOnceAndRaiseOutsideTheArray) {
    doc.Week(5, 2, 4, 4, 0);
    CSchoolTSCtrl school;
    school.resize(600, 300);
    school.show();
    school.ChushiHuaCtrl(doc.WorkingSchool());
    EventLog events;
    QObject::connect(&school, &CSchoolTSCtrl::cellEvent, [&](const CellEvent& e) { events(e); });
    // Week(5, 2, 4, 4, 0) gives 2 + 4 + 4 + 0 = 10 periods on each of 5 days, which makes 50
    // buttons.
    ASSERT_EQ(school.buttons.size(), 50u);
    CSchoolTSButton* b = school.buttons[0];
    // Cells start with yaopai 1, enabled, and painted in the same grey as a tag-0 restricted cell.
    EXPECT_EQ(b->yaopai, 1);
    EXPECT_TRUE(b->isEnabled());
    b->resize(100, 50);
    EXPECT_TRUE(ColourNear(Grab(*b), 3, 3, RGB(190, 190, 200), 30));
    Click(b, {4, 6});
    // A click flips yaopai to 0. It logs one event with the new state, control id 100, the press
    // point and the slot's wubie, and the face turns to the red used for tag 4.
    EXPECT_EQ(b->yaopai, 0);
    ASSERT_EQ(events.Codes(), (std::vector<int>{5455}));
    EXPECT_EQ(events.events[0].state, 0);
    EXPECT_EQ(events.events[0].controlId, 100);
    EXPECT_EQ(events.events[0].x, 4);
    EXPECT_EQ(events.events[0].wubie, b->GetTimeslice().wubie);
    EXPECT_TRUE(ColourNear(Grab(*b), 3, 3, RGB(150, 5, 5), 30));
    Click(b);
    EXPECT_EQ(events.events.back().state, 1);
    events.events.clear();
    DoubleClick(b);
    // A double click logs only one event, so the cell toggles once, not twice.
    EXPECT_EQ(events.Codes(), (std::vector<int>{5455}));
    EXPECT_EQ(school.GetButtonTimeslice(49), school.buttons[49]->GetTimeslice());
    // Indices outside [0, 50) raise InvalidArgException, at both ends.
    EXPECT_THROW(school.GetButtonTimeslice(50), InvalidArgException);
    EXPECT_THROW(school.GetButtonTimeslice(-1), InvalidArgException);

    doc.Week(5, 0, 4, 4, 0);
    school.ChushiHuaCtrl(doc.WorkingSchool());
    // The rebuild drops the first section. Its buttons and its label must be gone once the
    // deferred deletes run, leaving 8 × 5 = 40 cells.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    for (auto* h : school.findChildren<CRestrictedStatic*>()) texts << h->text();
    EXPECT_FALSE(texts.contains("早  读"));
    EXPECT_EQ(school.findChildren<CSchoolTSButton*>().size(), 40);
}

}  // namespace
