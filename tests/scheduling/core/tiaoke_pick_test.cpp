/*
 * Table tests for three plain functions of the timetable adjuster. PickTransition maps a pick
 * stage, a view mode and a mouse event to the next stage and an action. MenuCommandApplies decides
 * whether a context-menu command fits a lesson shown in a cell or in the pool. ComputeTiaokeLayout
 * sizes the scrolled content and places the grid's edges in the viewport. Each row holds the
 * inputs and the expected outcome, so a new rule is added as one more row.
 */
#include "scheduling/core/tiaoke_pick.h"

#include <gtest/gtest.h>

namespace {

using namespace tiaoke;

TEST(TiaokePick, Transitions) {
    using E = PickEvent;
    using A = PickAction;
    struct Case {
        int stage, mode;
        E event;
        int next;
        A action;
    };
    // Read the rows as a cycle. Stage 0 is idle. A left click on a cell starts a swap (stage 1),
    // and a left click on the pool starts a placement (stage 2, class mode only). The next left
    // cell click finishes it and returns to 0, while a left pool click cancels it. Right clicks
    // keep the stage and only open the menu. With kModeNone nothing happens.
    const Case cases[] = {
        {0, kModeBanji, E::LeftCell, 1, A::PickSwapBanji},
        {0, kModeTeacher, E::LeftCell, 1, A::PickSwapTeacher},
        {0, kModeBanji, E::LeftPool, 2, A::PickPlace},
        {0, kModeTeacher, E::LeftPool, 0, A::SelectOnly},
        {0, kModeBanji, E::RightCell, 0, A::SelectAndMenu},
        {0, kModeTeacher, E::RightPool, 0, A::SelectAndMenu},
        {1, kModeBanji, E::LeftCell, 0, A::SwapBanji},
        {1, kModeTeacher, E::LeftCell, 0, A::SwapTeacher},
        {2, kModeBanji, E::LeftCell, 0, A::Place},
        {1, kModeBanji, E::LeftPool, 0, A::Cancel},
        {2, kModeBanji, E::LeftPool, 0, A::Cancel},
        {1, kModeTeacher, E::LeftPool, 0, A::Cancel},
        {1, kModeBanji, E::RightCell, 1, A::Menu},
        {2, kModeBanji, E::RightPool, 2, A::Menu},
        {0, kModeNone, E::LeftCell, 0, A::None},
        {0, kModeNone, E::RightCell, 0, A::None},
    };
    for (const Case& c : cases) {
        const PickStep s = PickTransition(c.stage, c.mode, c.event);
        // Stage, mode and event are streamed so that a failing row can be told apart from the
        // others.
        EXPECT_EQ(s.stage, c.next) << c.stage << " " << c.mode << " " << static_cast<int>(c.event);
        EXPECT_EQ(s.action, c.action) << c.stage << " " << c.mode << " " << static_cast<int>(c.event);
    }
}

TEST(TiaokePick, MenuApplicability) {
    jgCourseAll plain;
    plain.type = 1;
    plain.teacher = "001";
    plain.JiaoshiBanji = "00101";
    jgCourseAll locked = plain;
    locked.lock = 1;
    jgCourseAll empty;
    jgCourseAll noTeacher = plain;
    noTeacher.teacher.clear();
    noTeacher.JiaoshiBanji.clear();
    struct Case {
        int command, source;
        const jgCourseAll* lesson;
        int kind;
        bool applies;
    };
    // The rows set the rules. The goto commands depend on the kind value. kCmdViewJiaoshiBanji
    // needs a cell and a lesson with teacher and JiaoshiBanji set. Delete needs a cell holding a
    // lesson. Lock and unlock each need the opposite lock state, and unlock also needs a cell. The
    // unknown command 9072 is refused.
    const Case cases[] = {
        {kCmdGotoBanji, kSourceCell, &plain, 1, true},
        {kCmdGotoBanji, kSourceCell, &plain, 2, false},
        {kCmdGotoTeacher, kSourceCell, &plain, 3, true},
        {kCmdGotoTeacher, kSourceCell, &plain, 4, false},
        {kCmdViewBanji, kSourcePool, &plain, 2, true},
        {kCmdViewTeacher, kSourcePool, &plain, 2, true},
        {kCmdViewTeacher, kSourceCell, &noTeacher, 1, false},
        {kCmdViewJiaoshiBanji, kSourceCell, &plain, 1, true},
        {kCmdViewJiaoshiBanji, kSourcePool, &plain, 1, false},
        {kCmdViewJiaoshiBanji, kSourceCell, &noTeacher, 1, false},
        {kCmdDeleteFromBanjiMenu, kSourceCell, &plain, 1, true},
        {kCmdDeleteFromTeacherMenu, kSourceCell, &locked, 1, true},  // deleting ignores the lock
        {kCmdDeleteFromBanjiMenu, kSourcePool, &plain, 1, false},
        {kCmdDeleteFromBanjiMenu, kSourceCell, &empty, 0, false},
        {kCmdLock, kSourceCell, &plain, 1, true},
        {kCmdLock, kSourceCell, &locked, 1, false},
        {kCmdUnlock, kSourceCell, &locked, 1, true},
        {kCmdUnlock, kSourceCell, &plain, 1, false},
        {kCmdUnlock, kSourcePool, &locked, 1, false},
        {9072, kSourceCell, &plain, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuCommandApplies(c.command, c.source, *c.lesson, c.kind), c.applies)
            << c.command << " source " << c.source << " kind " << c.kind;
}

}  // namespace

#include "scheduling/core/tiaoke_layout.h"

namespace {

TEST(TiaokeLayoutTest, ContentAndGridEdges) {
    TiaokeLayoutInput in;
    in.gridLeft = 9;
    in.gridTop = 26;
    in.weekdays = 5;
    in.gridHeight = 400;
    in.buttonHeight = 20;
    in.viewportWidth = 1000;
    in.viewportHeight = 800;
    // Worked case: 26 + 400 gives the content height of 426. With no scrolling the grid ends 5 px
    // inside the 1000 px viewport's right edge and 10 px above its 800 px bottom. The chooser ends
    // 30 px above that.
    TiaokeLayout l = ComputeTiaokeLayout(in);
    EXPECT_EQ(l.contentWidth, 700);  // 560 + 9 is not above 700
    EXPECT_EQ(l.contentHeight, 426);
    EXPECT_FALSE(l.hScroll);
    EXPECT_EQ(l.gridRight, 995);
    EXPECT_EQ(l.gridBottom, 790);
    EXPECT_EQ(l.chooserBottom, 760);
    in.weekdays = 7;
    in.gridLeft = 200;
    in.viewportWidth = 900;  // narrower than 960: scrolls, the grid ends 15 px above the bottom
    l = ComputeTiaokeLayout(in);
    EXPECT_EQ(l.contentWidth, 960);
    EXPECT_TRUE(l.hScroll);
    EXPECT_EQ(l.gridRight, 955);
    EXPECT_EQ(l.gridBottom, 785);
    // With both scrollbars the right edge comes in 5 px more, 960 - 10 = 950, and the bottom is
    // set from the content height, 426 - 15 = 411.
    in.viewportHeight = 100;
    l = ComputeTiaokeLayout(in);
    EXPECT_TRUE(l.vScroll);
    EXPECT_EQ(l.contentHeight, 426);
    EXPECT_EQ(l.gridRight, 950);
    EXPECT_EQ(l.gridBottom, 411);
}

}  // namespace
