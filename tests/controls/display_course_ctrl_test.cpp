/*
 * Tests the weekly course grid CDisplayCourseCtrl through a fixture. SchoolDoc builds a week of
 * days and periods. ChushiHuaCtrl then creates one CDisplayCourseButton per slot on a scrolling
 * canvas, together with day and period heads. Each mouse action on a cell reaches the host as a
 * CellEvent signal, which EventLog records. Painted colours are read back from grabbed images,
 * including changes to the global g_CourseBtnYangshi that show at the next paint.
 */
#include "controls/display_course_ctrl.h"

#include <QCloseEvent>
#include <QPointer>

#include "controls/head_static.h"
#include "controls/restricted_static.h"
#include "grid_test_support.h"
#include "support/school_builder.h"

namespace {

// Fills the three text fields of one cell block in order.
STR3_RCT Block(std::string a, std::string b, std::string c) {
    STR3_RCT t;
    t.str[0] = std::move(a);
    t.str[1] = std::move(b);
    t.str[2] = std::move(c);
    return t;
}

// The connection to cellEvent is made after ChushiHuaCtrl, so the log records only input that
// comes after the build.
class DisplayCourseCtrlTest : public GridTest {
protected:
    // Five weekdays, 0 + 4 + 4 + 0, Tuesday afternoon 3 not scheduled.
    void Build(QSize size = {560, 273}) {
        // The dropped slot still gets a cell, which the grid shows disabled.
        doc.Week(5, 0, 4, 4, 0).DropSlot(Ts(2, 3, 2));
        grid.resize(size);
        grid.show();
        grid.ChushiHuaCtrl(doc.WorkingSchool());
        QObject::connect(&grid, &CDisplayCourseCtrl::cellEvent, [this](const CellEvent& e) { log(e); });
    }
    CDisplayCourseButton* Cell(int day, int period, int wubie) {
        // FindButton returns -1 for a slot with no cell, and Cell turns that into nullptr.
        const int i = grid.FindButton(day, period, wubie);
        return i < 0 ? nullptr : grid.buttons[i];
    }

    SchoolDoc doc;
    CDisplayCourseCtrl grid;
    EventLog log;
};

TEST_F(DisplayCourseCtrlTest, BuildsScrollsBelowTheMinimumAndStretchesAbove) {
    doc.Week(5, 0, 4, 4, 0);
    // After the build the height is 273, so the separator adds 6 px.
    EXPECT_EQ(grid.GetCtrlHeight(doc.WorkingSchool(), 30), 267);  // no separator before building
    Build({300, 200});
    // Five days of 4 + 4 periods give 40 cells.
    ASSERT_EQ(grid.buttons.size(), 40u);
    EXPECT_EQ(grid.GetCtrlHeight(doc.WorkingSchool(), 30), 273);
    // Below its minimum the grid scrolls over its smallest canvas: days of 100 px (cells of
    // R(100) = 99) after a head column that keeps its labels at 9 pt, wider than the 0.6 ×
    // 100 the proportions give it, and rows of 30 (cells of 29) under a header that does too.
    const QSize min = grid.TotalSize();
    const QRect first = grid.buttons[0]->geometry();
    EXPECT_EQ(first.size(), QSize(99, 29));
    EXPECT_GT(first.x(), 59);
    // The canvas width is the head column plus five 100 px days.
    EXPECT_EQ(min.width(), first.x() + 5 * 100);
    EXPECT_GE(min.height(), 273);
    EXPECT_EQ(grid.buttons[0]->parentWidget(), grid.Canvas());
    // Positions stay in canvas coordinates whatever the scroll position.
    grid.ScrollToDevicePosition(QPoint(100, 40));
    grid.resize(310, 200);
    QApplication::processEvents();
    EXPECT_GT(grid.GetDeviceScrollPosition().x(), 0);
    EXPECT_EQ(grid.buttons[0]->geometry(), first);

    // At twice the default size the canvas matches the viewport exactly. Cells again come out one
    // pixel smaller than their pitch.
    grid.resize(1120, 546);
    QApplication::processEvents();
    EXPECT_EQ(grid.TotalSize(), QSize(1120, 546));
    EXPECT_EQ(grid.buttons[0]->geometry(), QRect(119, 54, 199, 59));
    // Day 2 has no period 5 in its second section. Index 4 holds Ts(1, 1, 2), so cells are stored
    // day by day, with each day's first section before its second.
    EXPECT_EQ(grid.FindButton(2, 5, 1), -1);
    EXPECT_EQ(grid.FindButton(1, 1, 2), 4);
    EXPECT_EQ(grid.buttons[4]->GetTimeslice(), Ts(1, 1, 2));
}

TEST_F(DisplayCourseCtrlTest, RebuildLeavesNoOldHeadOrCell) {
    doc.Week(3, 2, 2, 0, 0);
    grid.ChushiHuaCtrl(doc.WorkingSchool());
    QPointer<CDisplayCourseButton> old = grid.buttons[0];
    // The rebuild drops the two early periods, leaving 3 × 2 cells.
    doc.Week(3, 0, 2, 0, 0);
    grid.ChushiHuaCtrl(doc.WorkingSchool());
    // Old cells are deleted through deferred delete, so posted events must run before the QPointer
    // reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(grid.buttons.size(), 6u);
    EXPECT_EQ(grid.Canvas()->findChildren<CDisplayCourseButton*>().size(), 6);
    EXPECT_EQ(grid.Canvas()->findChildren<CHeadStatic*>().size(), 1);
    QStringList texts;
    for (auto* h : grid.Canvas()->findChildren<CRestrictedStatic*>()) texts << h->text();
    EXPECT_FALSE(texts.contains("早  读"));
    EXPECT_EQ(texts.size(), 3 + 2 + 1);  // days, periods, 上午
}

TEST_F(DisplayCourseCtrlTest, PressReleaseRightAndDoubleClickReachTheHost) {
    Build();
    CDisplayCourseButton* b = Cell(1, 2, 1);
    // The event carries the control id, the press point in cell coordinates and the cell's own
    // timeslice.
    Mouse(b, QEvent::MouseButtonPress, {7, 9});
    ASSERT_EQ(log.events.size(), 1u);
    const CellEvent& e = log.events[0];
    EXPECT_EQ(e.code, cellcode::kLButtonDown);
    EXPECT_EQ(e.controlId, cellid::kLessonCell);
    EXPECT_EQ(e.cell, b);
    EXPECT_EQ(e.x, 7);
    EXPECT_EQ(e.y, 9);
    EXPECT_EQ(Ts(e.day, e.period, e.wubie), Ts(1, 2, 1));
    Mouse(b, QEvent::MouseButtonRelease, {7, 9});
    Mouse(b, QEvent::MouseButtonPress, {3, 4}, Qt::RightButton);
    Mouse(b, QEvent::MouseButtonRelease, {3, 4}, Qt::RightButton);
    // Left press and release, then right press and release, give four codes in that order.
    EXPECT_EQ(log.Codes(), (std::vector<int>{5034, 5035, 5039, 5040}));

    log.events.clear();
    DoubleClick(b);
    // A double-click yields a third code that carries state 4 between the two releases, and it
    // sets the cell's tag to 4. A second double-click sets the tag to 2.
    EXPECT_EQ(log.Codes(), (std::vector<int>{5034, 5035, 5041, 5035}));
    EXPECT_EQ(log.events[2].state, 4);
    EXPECT_EQ(b->tag, 4);
    DoubleClick(b);
    EXPECT_EQ(b->tag, 2);
}

TEST_F(DisplayCourseCtrlTest, HoverReportsEntryOnceAndLeaveAfterTheCheck) {
    Build();
    CDisplayCourseButton* b = Cell(1, 1, 1);
    Enter(b);
    Mouse(b, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    // Entering and then moving reports entry only once, and hover becomes 1.
    EXPECT_EQ(log.Codes(), (std::vector<int>{5037}));
    EXPECT_EQ(b->hover, 1);
    cursor->at = b->mapToGlobal(QPoint(10, 10));
    // CheckHover compares the fixture's cursor position with the cell. It reports leave only when
    // the cursor is outside, then clears hover, so the next move reports entry again.
    b->CheckHover();
    EXPECT_EQ(log.events.size(), 1u);
    cursor->at = b->mapToGlobal(QPoint(-5, 10));
    b->CheckHover();
    EXPECT_EQ(log.Codes(), (std::vector<int>{5037, 5038}));
    EXPECT_EQ(b->hover, 0);
    Mouse(b, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    EXPECT_EQ(log.Codes(), (std::vector<int>{5037, 5038, 5037}));
}

TEST_F(DisplayCourseCtrlTest, UnscheduledSlotIsDisabledGreyAndSilent) {
    Build();
    CDisplayCourseButton* b = Cell(2, 3, 2);
    ASSERT_NE(b, nullptr);
    // The unscheduled cell ignores selected and drawState. It takes no input and paints flat grey
    // with no frame.
    EXPECT_FALSE(b->isEnabled());
    b->selected = 1;
    b->drawState = 2;
    Enter(b);
    Click(b);
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(ColourNear(Grab(grid), b->x() + 10, b->y() + b->height() / 2, RGB(100, 100, 105)));
    EXPECT_TRUE(ColourNear(Grab(grid), b->x() + 1, b->y() + 1, RGB(100, 100, 105)));  // no frame
}

TEST_F(DisplayCourseCtrlTest, DisablingEmptiesCellsKeepsFlagsAndStopsInput) {
    Build();
    CDisplayCourseButton* b = Cell(1, 1, 1);
    jgCourseAll lesson;
    lesson.subject = "01";
    lesson.type = 1;
    lesson.lock = 1;
    // SetKejieCourseAll and SetKejieText address a cell by day, period and wubie.
    grid.SetKejieCourseAll(1, 1, 1, lesson);
    grid.SetKejieText(1, 1, 1, Block("语文", "张三", ""), STR3_RCT(), 1);
    grid.SetKejieText(9, 9, 9, Block("x", "", ""), STR3_RCT(), 1);  // no such cell: ignored
    EXPECT_EQ(b->GetCourseAll().subject, "01");
    EXPECT_EQ(b->GetKejieText()[0].str[1], "张三");
    b->selected = 1;
    b->drawState = 3;

    // EnableCtrl(0) disables the grid and clears each cell's course and text, resetting layoutKind
    // and drawState to 0. It keeps selected, the cell timeslice and each cell's own enabled flag.
    grid.EnableCtrl(0);
    EXPECT_FALSE(grid.isEnabled());
    EXPECT_EQ(b->layoutKind, 0);
    EXPECT_EQ(b->drawState, 0);
    EXPECT_EQ(b->selected, 1);
    EXPECT_TRUE(b->GetKejieText()[0].str[0].empty());
    EXPECT_EQ(b->GetCourseAll().subject, "");
    EXPECT_EQ(b->GetCourseAll().ts, Ts(1, 1, 1));
    EXPECT_FALSE(Cell(2, 3, 2)->OwnEnabled());
    EXPECT_TRUE(Cell(1, 2, 1)->OwnEnabled());
    Click(Cell(1, 2, 1));
    EXPECT_TRUE(log.events.empty());
    // Cells keep their own colours: the selected one stays 被选中 with its frame.
    EXPECT_TRUE(ColourNear(Grab(grid), b->x() + 10, b->y() + b->height() / 2, RGB(5, 180, 200)));
    EXPECT_TRUE(ColourNear(Grab(grid), b->x() + 1, b->y() + 10, RGB(255, 255, 0)));
    const CDisplayCourseButton* plain = Cell(1, 2, 1);
    EXPECT_TRUE(ColourNear(Grab(grid), plain->x() + 10, plain->y() + plain->height() / 2, RGB(190, 190, 200)));

    grid.EnableCtrl(1);
    EXPECT_TRUE(grid.isEnabled());
    // Enabling again does not restore the cleared contents.
    EXPECT_EQ(b->layoutKind, 0);  // not refilled
}

TEST_F(DisplayCourseCtrlTest, FacesFrameGridLinesAndColourChanges) {
    Build();
    CDisplayCourseButton* normal = Cell(1, 1, 1);
    CDisplayCourseButton* ketiao = Cell(1, 2, 1);
    CDisplayCourseButton* buketiao = Cell(1, 3, 1);
    CDisplayCourseButton* picked = Cell(1, 4, 1);
    // The face follows drawState: 0 normal, 2 and 3 their own colours, and selected overrides
    // these with a yellow frame on both sides.
    ketiao->drawState = 2;
    buketiao->drawState = 3;
    picked->drawState = 2;
    picked->selected = 1;
    QImage img = Grab(grid);
    auto mid = [](const QWidget* w) { return QPoint(w->x() + 10, w->y() + w->height() / 2); };
    EXPECT_TRUE(ColourNear(img, mid(normal).x(), mid(normal).y(), RGB(190, 190, 200)));
    EXPECT_TRUE(ColourNear(img, mid(ketiao).x(), mid(ketiao).y(), RGB(5, 240, 5)));
    EXPECT_TRUE(ColourNear(img, mid(buketiao).x(), mid(buketiao).y(), RGB(150, 5, 5)));
    EXPECT_TRUE(ColourNear(img, mid(picked).x(), mid(picked).y(), RGB(5, 180, 200)));
    EXPECT_TRUE(ColourNear(img, picked->x() + 1, picked->y() + 10, RGB(255, 255, 0)));
    EXPECT_TRUE(ColourNear(img, picked->x() + picked->width() - 2, picked->y() + 10, RGB(255, 255, 0)));
    // Grid lines on the top and left edges only.
    EXPECT_TRUE(ColourNear(img, normal->x(), normal->y() + 10, RGB(0, 0, 0)));
    EXPECT_TRUE(ColourNear(img, normal->x() + 10, normal->y(), RGB(0, 0, 0)));
    // The right edge shows face colour, not a line.
    EXPECT_TRUE(ColourNear(img, normal->x() + normal->width() - 1, normal->y() + 10, RGB(190, 190, 200)));
    // Hover frame.
    Enter(normal);
    img = Grab(grid);
    EXPECT_TRUE(ColourNear(img, normal->x() + 1, normal->y() + 10, RGB(255, 255, 0)));

    // A new style shows at the next paint without a rebuild.
    g_CourseBtnYangshi.zhengchang.c1 = g_CourseBtnYangshi.zhengchang.c2 = RGB(10, 200, 10);
    img = Grab(grid);
    EXPECT_TRUE(ColourNear(img, mid(buketiao).x(), mid(buketiao).y(), RGB(150, 5, 5)));
    const CDisplayCourseButton* other = Cell(3, 1, 2);
    EXPECT_TRUE(ColourNear(img, mid(other).x(), mid(other).y(), RGB(10, 200, 10)));
}

TEST_F(DisplayCourseCtrlTest, GradientModesWithTwoColours) {
    // A lone cell is painted with the two colours under each fangshi value, sampled at the top,
    // middle and bottom and at the left and right.
    CDisplayCourseButton b;
    b.resize(100, 51);
    g_CourseBtnYangshi.zhengchang.c1 = RGB(100, 100, 100);
    g_CourseBtnYangshi.zhengchang.c2 = RGB(0, 0, 200);
    g_CourseBtnYangshi.fangshi = 1;
    QImage img = Grab(b);
    // In mode 1 the top is lighter than c1, the colour reaches c1 near y 21 and c2 at the bottom.
    EXPECT_TRUE(ColourNear(img, 50, 1, RGB(140, 140, 140)));
    EXPECT_TRUE(ColourNear(img, 50, 21, RGB(100, 100, 100), 4));
    EXPECT_TRUE(ColourNear(img, 50, 50, RGB(0, 0, 200)));
    g_CourseBtnYangshi.fangshi = 2;
    img = Grab(b);
    // In mode 2 both ends are c2, with c1 near the middle.
    EXPECT_TRUE(ColourNear(img, 50, 1, RGB(0, 0, 200)));
    EXPECT_TRUE(ColourNear(img, 50, 50, RGB(0, 0, 200)));
    EXPECT_TRUE(ColourNear(img, 50, 25, RGB(100, 100, 100), 6));
    g_CourseBtnYangshi.fangshi = 3;
    img = Grab(b);
    EXPECT_TRUE(ColourNear(img, 50, 1, RGB(100, 100, 100), 6));
    EXPECT_TRUE(ColourNear(img, 1, 26, RGB(100, 100, 100), 6));
    EXPECT_TRUE(ColourNear(img, 51, 26, RGB(0, 0, 200), 8));
}

TEST_F(DisplayCourseCtrlTest, LockIconAndCellWithoutGrid) {
    CDisplayCourseButton b;
    b.resize(100, 60);
    b.lesson.lock = 1;
    const QImage img = Grab(b);
    // The lock icon is sampled at 12 px into a 32 px area from the right edge, 22 px below a 2 px
    // top offset.
    EXPECT_TRUE(ColourNear(img, 100 - 32 + 12, 2 + 22, RGB(214, 160, 24), 4));
    b.lesson.lock = 0;
    EXPECT_TRUE(ColourNear(Grab(b), 100 - 32 + 12, 2 + 22, RGB(190, 190, 200)));
    // Alone, a cell still reports to whoever listens.
    EventLog alone;
    QObject::connect(&b, &QorGridCell::cellEvent, [&](const CellEvent& e) { alone(e); });
    Click(&b);
    EXPECT_EQ(alone.Codes(), (std::vector<int>{5034, 5035}));
}

TEST_F(DisplayCourseCtrlTest, HeadsAndBackground) {
    Build();
    const QSize min = grid.TotalSize();
    // Adding the frame on each side makes the viewport exactly the minimum canvas, so any part the
    // grid leaves uncovered is background.
    grid.resize(min + QSize(2, 2) * grid.frameWidth());
    QApplication::processEvents();
    const QImage img = Grab(grid);
    const QPoint dayHead(grid.buttons[0]->x() + 5, 3);
    EXPECT_TRUE(ColourNear(img, dayHead.x(), dayHead.y(), RGB(90, 90, 160)));
    // The theme gradient shows where the grid ends short of the canvas.
    const int x = min.width() - 2;
    EXPECT_TRUE(ColourNear(img, x, 0, RGB(0, 220, 220)));
    EXPECT_TRUE(ColourNear(img, x, min.height() / 3, RGB(0, 138, 138)));
    EXPECT_TRUE(ColourNear(img, x, min.height() - 1, RGB(64, 64, 64)));

    // The corner head paints its centre and top edge in different colours. Its top follows jingtai
    // at the next grab.
    CHeadStatic corner;
    corner.resize(40, 40);
    const QImage c = Grab(corner);
    EXPECT_TRUE(ColourNear(c, 12, 12, RGB(50, 60, 50)));
    EXPECT_TRUE(ColourNear(c, 12, 3, RGB(90, 90, 160)));
    g_CourseBtnYangshi.jingtai.c1 = g_CourseBtnYangshi.jingtai.c2 = RGB(200, 10, 10);
    EXPECT_TRUE(ColourNear(Grab(corner), 12, 3, RGB(200, 10, 10)));
}

TEST_F(DisplayCourseCtrlTest, CloseIsIgnored) {
    Build();
    QCloseEvent e;
    QApplication::sendEvent(&grid, &e);
    // The close event is left unaccepted and the grid keeps its cells.
    EXPECT_FALSE(e.isAccepted());
    EXPECT_EQ(grid.buttons.size(), 40u);
}

}  // namespace
