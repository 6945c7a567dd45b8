/*
 * Tests the layout and naming helpers behind the unplaced-course pool and the mini timetable
 * windows, with no widgets involved. LayoutPool places buttons in columns or rows and sizes the
 * scroll canvas. FreePoolCaption picks the next button caption. LayoutPoolButtonTexts and
 * PoolLineFont split a button face into text lines and fit a font to each line. The mini timetable
 * helpers give menu commands, cascade positions and window sizes. Text widths come from
 * FakeMeasurer.
 */
#include <gtest/gtest.h>

#include "controls/core/mini_timetable.h"
#include "controls/core/pool_layout.h"
#include "controls/core/text_records.h"
#include "platform/format.h"
#include "support/fake_measurer.h"

namespace {

TEST(PoolLayoutTest, ColumnFlowCanvasAndPlaces) {
    struct Case {
        int count, clientW, clientH, scrollY;
        int canvasW, canvasH;
        Rect last;
    };
    // Buttons are 200 × 80 from a 10 px margin, with a pitch of 205 across and 85 down. A column
    // of 345 px holds four buttons, the fourth ending at 10 + 3 × 85 + 80 = 345, so the fifth
    // opens a column at x 215. The canvas reaches 5 px past the last button, as 620 + 5 = 625
    // shows.
    const Case cases[] = {
        {3, 400, 60, 0, 625, 95, Rect{420, 10, 620, 90}},      // under 85 px: one row
        {3, 400, 345, 0, 215, 345, Rect{10, 180, 210, 260}},   // one column as high as the client
        {3, 400, 345, 40, 215, 385, Rect{10, 180, 210, 260}},  // scrolled: canvas places stay
        {5, 400, 345, 0, 420, 350, Rect{215, 10, 415, 90}},    // a second column
        {0, 400, 345, 0, 215, 345, Rect{}},
    };
    for (const Case& c : cases) {
        PoolLayoutInput in;
        in.count = c.count;
        in.clientWidth = c.clientW;
        in.clientHeight = c.clientH;
        // A scroll offset adds to the canvas height (345 + 40 = 385), but the button places stay
        // the same.
        in.scrollY = c.scrollY;
        const PoolLayout out = LayoutPool(in);
        EXPECT_EQ(out.canvasWidth, c.canvasW) << c.count << " " << c.clientH;
        EXPECT_EQ(out.canvasHeight, c.canvasH) << c.count << " " << c.clientH;
        ASSERT_EQ(out.buttons.size(), static_cast<std::size_t>(c.count));
        if (c.count) {
            EXPECT_EQ(out.buttons.back(), c.last);
        }
    }
    // In row flow a 500 px client fits two buttons per row, at x 10 and 215. The third wraps to y
    // 95, giving a canvas of 215 + 200 + 5 = 420 by 175 + 5 = 180.
    PoolLayoutInput rows;
    rows.columnFlow = false;
    rows.count = 3;
    rows.clientWidth = 500;
    rows.clientHeight = 300;
    const PoolLayout r = LayoutPool(rows);
    EXPECT_EQ(r.buttons[2], (Rect{10, 95, 210, 175}));
    EXPECT_EQ(r.canvasWidth, 420);
    EXPECT_EQ(r.canvasHeight, 180);
}

// Captions are decimal numbers. The smallest unused one in 0..999 is returned, and -1 once all
// 1000 are taken.
TEST(PoolLayoutTest, SmallestFreeCaption) {
    EXPECT_EQ(FreePoolCaption({}), 0);
    EXPECT_EQ(FreePoolCaption({"0", "1", "3"}), 2);
    std::vector<std::string> all;
    for (int i = 0; i < 1000; ++i) all.push_back(FormatInt(i));
    EXPECT_EQ(FreePoolCaption(all), -1);
    all.erase(all.begin() + 500);
    EXPECT_EQ(FreePoolCaption(all), 500);
}

TEST(PoolLayoutTest, ButtonTextLinesByKind) {
    NoCourseButtonText a, b;
    a.str[0] = "语文(正课)";
    a.str[1] = "张老师";
    a.str[2] = "";
    const Rect r{0, 0, 200, 80};
    // Kind 2 stacks block a's first two texts and a count line built from the last argument into
    // bands of 30, 24 and 23 px. The count line appears even though block a's third text is empty.
    auto lines = LayoutPoolButtonTexts(r, 2, a, b, 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].band, (Rect{0, 2, 200, 32}));
    EXPECT_TRUE(lines[0].heiti);
    EXPECT_EQ(lines[0].height, 23);  // 30 / 1.3
    EXPECT_EQ(lines[1].band, (Rect{0, 32, 200, 56}));
    EXPECT_EQ(lines[1].height, 21);  // 0.9 × 24
    EXPECT_EQ(lines[2].text, "(0节)");
    EXPECT_EQ(lines[2].band, (Rect{0, 56, 200, 79}));
    // Kind 3 with an empty block 1 shows nothing on the right.
    lines = LayoutPoolButtonTexts(r, 3, a, b, 2);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].band.right, 100);
    b.str[0] = "数学";
    // Once block b has a first text, it adds two lines on the right half, the last one its count
    // line.
    lines = LayoutPoolButtonTexts(r, 3, a, b, 2);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3].band.left, 100);
    EXPECT_EQ(lines[4].text, "(2节)");
    // Kind 4: line 1 and the count line, no line 2.
    lines = LayoutPoolButtonTexts(r, 4, a, b, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].band, (Rect{2, 2, 198, 32}));  // 80 - 80 × 11 / 18 = 32
    // Kind 5 produces no lines at all.
    EXPECT_TRUE(LayoutPoolButtonTexts(r, 5, a, b, 1).empty());
    // Fit: 0.9 × W / ((cx / n) / h × n).
    FakeMeasurer m;
    PoolTextLine wide{Rect{0, 0, 100, 30}, "一二三四五六七八", false, 20};
    EXPECT_EQ(PoolLineFont(m, wide).lfHeight, 11);  // 90 / (20 / 20 × 8)
    PoolTextLine narrow{Rect{0, 0, 100, 30}, "一二", true, 20};
    // The fit for the narrow line would allow 45, but the result stays at the line's own height of
    // 20. A heiti line selects the 黑体 face.
    EXPECT_EQ(PoolLineFont(m, narrow).lfHeight, 20);
    EXPECT_EQ(PoolLineFont(m, narrow).lfFaceName, "黑体");
}

TEST(MiniTimetableTest, MenusCascadeAndSize) {
    // A zero in either argument gives an empty menu.
    EXPECT_TRUE(MiniMenuCommands(1, 0).empty());
    EXPECT_EQ(MiniMenuCommands(1, 1), (std::vector<int>{9070, 9074}));
    EXPECT_EQ(MiniMenuCommands(2, 3), (std::vector<int>{9067, 9074}));
    EXPECT_EQ(MiniMenuCommands(3, 4), (std::vector<int>{9070, 9074}));
    EXPECT_TRUE(MiniMenuCommands(0, 1).empty());
    EXPECT_EQ(MiniMenuText(9074), "查看教室班级课表");
    // Each step moves x by 30, while y cycles through 60, 110 and 10. Under the 600 argument, x
    // goes back to 10 after 190.
    const int want[][2] = {{40, 60}, {70, 110}, {100, 10}, {130, 60}, {160, 110}, {190, 10}, {10, 60}, {40, 110}};
    CascadePos p;
    for (const auto& w : want) {
        p = NextCascade(p, 600);
        EXPECT_EQ(p.x, w[0]);
        EXPECT_EQ(p.y, w[1]);
    }
    EXPECT_EQ(MiniWindowSize(1, 5, 454).width, 473);
    EXPECT_EQ(MiniWindowSize(2, 5, 454).width, 478);
    EXPECT_EQ(MiniWindowSize(3, 5, 454).height, 484);
}

}  // namespace
