/*
 * Checks the cell-face helpers as pure functions, with no widgets. The tests cover the tag cycle,
 * picking a button style entry from disabled, selected and draw state, gradient band layout per
 * mode, channel lightening with a cap, and hover frame bands. The expected values below are worked
 * through by hand.
 */
#include "controls/core/cell_face.h"

#include <gtest/gtest.h>

namespace {

TEST(CellFaceTest, TagCycle) {
    // Tags cycle 0→4→2→1→3→0; values outside 0..4, such as 5 and -1, come back unchanged.
    const std::pair<int, int> cases[] = {{0, 4}, {4, 2}, {2, 1}, {1, 3}, {3, 0}, {5, 5}, {-1, -1}};
    for (auto [from, to] : cases) EXPECT_EQ(NextTag(from), to) << from;
}

TEST(CellFaceTest, EntryByDisabledSelectedAndDrawState) {
    const CourseBtnYangshi s = DefaultCourseBtnYangshi();
    struct Case {
        bool disabled, selected;
        int drawState;
        const BtnYangshi* want;
    };
    // Disabled wins over selected, and selected wins over draw state. Draw states 2, 3 and 4 pick
    // ketiao, buketiao and xuanzhong; any other state falls back to zhengchang.
    const Case cases[] = {
        {true, true, 2, &s.jinyong},     {true, false, 0, &s.jinyong},  {false, true, 2, &s.xuanzhong},
        {false, true, 3, &s.xuanzhong},  {false, false, 0, &s.zhengchang}, {false, false, 2, &s.ketiao},
        {false, false, 3, &s.buketiao},  {false, false, 4, &s.xuanzhong}, {false, false, 1, &s.zhengchang},
        {false, false, 7, &s.zhengchang},
    };
    for (const Case& c : cases)
        EXPECT_EQ(&LessonFaceEntry(s, c.disabled, c.selected, c.drawState), c.want)
            << c.disabled << c.selected << c.drawState;
}

TEST(CellFaceTest, GradientPiecesByMode) {
    const Rect cell{0, 0, 100, 51};
    const Rect inner{1, 1, 100, 51};  // h = 50
    const COLORREF c1 = RGB(100, 200, 150), c2 = RGB(10, 20, 30);

    const FaceGradient top = CellFaceGradient(cell, inner, 1, c1, c2);
    ASSERT_EQ(top.bands.size(), 2u);
    EXPECT_EQ(top.bands[0].top, 1);
    // Mode 1 splits at two fifths of the inner height: 1 + 50*2/5 = 21.
    EXPECT_EQ(top.bands[0].bottom, 21);
    // Each channel gains two fifths of itself: 100→140, 200→280 capped to 255, 150→210.
    EXPECT_EQ(top.bands[0].from, RGB(140, 255, 210));  // c + 2c/5, at most 255
    EXPECT_EQ(top.bands[0].to, c1);
    EXPECT_EQ(top.bands[1].top, 21);
    EXPECT_EQ(top.bands[1].bottom, 51);
    EXPECT_EQ(top.bands[1].to, c2);

    const FaceGradient mid = CellFaceGradient(cell, inner, 2, c1, c2);
    ASSERT_EQ(mid.bands.size(), 2u);
    EXPECT_EQ(mid.bands[0].top, 1);
    EXPECT_EQ(mid.bands[0].bottom, 26);
    EXPECT_EQ(mid.bands[0].from, c2);
    // Mode 2 splits at half height: the first band ends at 26, and the second starts at 25, so
    // they share one row.
    EXPECT_EQ(mid.bands[1].top, 51 - 25 - 1);
    EXPECT_EQ(mid.bands[1].to, c2);

    // Any mode other than 1 or 2, including 0, falls through to triangles centred at (51, 26).
    for (int mode : {3, 0, 9}) {
        const FaceGradient tri = CellFaceGradient(cell, inner, mode, c1, c2);
        EXPECT_TRUE(tri.Triangles()) << mode;
        EXPECT_EQ(tri.centreX, 1 + 50);
        EXPECT_EQ(tri.centreY, 1 + 25);
    }
}

TEST(CellFaceTest, LightenCapsAt255) {
    // The added part is truncated: 138*3/5 = 82, giving 220, while 200 + 120 = 320 caps to 255.
    EXPECT_EQ(LightenChannels(RGB(0, 138, 200), 3, 5), RGB(0, 220, 255));
    EXPECT_EQ(LightenChannels(RGB(190, 5, 2), 2, 5), RGB(255, 7, 2));
}

TEST(CellFaceTest, FrameBandsInsideEdges) {
    const std::vector<Rect> bands = HoverFrameBands(Rect{0, 0, 50, 40});
    // Bands are 3 px thick, in the order top, right, left, bottom.
    const std::vector<Rect> want = {{0, 0, 50, 3}, {47, 0, 50, 40}, {0, 0, 3, 40}, {0, 37, 50, 40}};
    EXPECT_EQ(bands, want);
}

}  // namespace
