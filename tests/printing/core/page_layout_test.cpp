/*
 * Checks the geometry ChushiHuaBiao gives a page built for A4 landscape. The page rectangle comes
 * at screen and printer resolution. Titles, weekday heads, half-day label columns, separators and
 * cells must chain down and across without gaps for several period shapes. Then come the printmath
 * conversions and RatioToHundredths, which map NaN to 0 and clamp out-of-range values to INT_MIN
 * and INT_MAX.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "printing/core/print_math.h"
#include "printing/core/page_fixture.h"

namespace {

TEST(PageLayout, A4LandscapeAtScreenResolution) {
    const PageGeometry g = PageRectFor(COURSEBIAOYEMIAN{}, 96, 96);
    // At 96 dpi, 297 mm is 1122.5 pixels and 210 mm is 793.7, so sizes are cut toward zero. Each
    // 20 mm margin (75.6) becomes 75, putting the right and bottom edges at W - 75 and H - 75.
    EXPECT_EQ(g.W, 1122);
    EXPECT_EQ(g.H, 793);
    EXPECT_EQ(g.page, (Rect{75, 75, 1047, 718}));

    const CPrintCourseDoc p = BuiltPage(7, 1, 4, 4, 2);
    EXPECT_EQ(p.page, (Rect{75, 75, 1047, 718}));
    // The main title is centred: 682 of the page's 972 pixels, leaving 145 on each side.
    EXPECT_EQ(p.zhutitle.rct, (Rect{220, 75, 902, 127}));
    EXPECT_EQ(p.futitle.rct, (Rect{75, 127, 1047, 153}));
    EXPECT_EQ(p.head.rct, (Rect{75, 153, 185, 187}));
    ASSERT_EQ(p.xingqi.size(), 7u);
    EXPECT_EQ(p.xingqi[0].rct, (Rect{185, 153, 307, 187}));  // cw 122
    // Seven columns of 122 end at 185 + 854 = 1039. The 8 pixels left over by the truncated width
    // stay unused at the right edge.
    EXPECT_EQ(p.xingqi[6].rct, (Rect{917, 153, 1039, 187}));
    EXPECT_EQ(p.wubieCol[0].rct, (Rect{75, 187, 185, 229}));  // rh 42, across the head column
    // Four periods of 42 give the morning label 229 to 397. Its rows sit right of the 42-wide
    // label, from 117 to the head column's edge at 185.
    EXPECT_EQ(p.wubieCol[1].rct, (Rect{75, 229, 117, 397}));  // lw 42
    EXPECT_EQ(p.wubieCol[1].rows[0].rct, (Rect{117, 229, 185, 271}));
    // Separators run from the head's left edge to the last weekday column's right edge.
    EXPECT_EQ(p.wujian.rct, (Rect{75, 397, 1039, 422}));  // fh 25
    EXPECT_EQ(p.wubieCol[2].rct, (Rect{75, 422, 117, 590}));
    EXPECT_EQ(p.kewai.rct, (Rect{75, 590, 1039, 615}));
    EXPECT_EQ(p.wubieCol[3].rct, (Rect{75, 615, 117, 699}));
    // The single morning-reading cell takes the label's row; the last cell the evening's last row.
    EXPECT_EQ(p.kejie[0].rct, (Rect{185, 187, 307, 229}));
    EXPECT_EQ(p.kejie.back().rct, (Rect{917, 657, 1039, 699}));
}

TEST(PageLayout, A4LandscapeAtPrinterResolution) {
    // 297 mm at 600 dpi is 7015.7 and 210 mm is 4960.6, again truncated. A 20 mm margin is 472.4,
    // so the page runs to 7015 - 472 = 6543.
    const PageGeometry g = PageRectFor(COURSEBIAOYEMIAN{}, 600, 600);
    EXPECT_EQ(g.W, 7015);
    EXPECT_EQ(g.H, 4960);
    EXPECT_EQ(g.page, (Rect{472, 472, 6543, 4488}));

    const CPrintCourseDoc p = BuiltPage(5, 0, 4, 4, 0, 600);
    EXPECT_EQ(p.xingqi[0].rct.Width(), 1028);
    EXPECT_EQ(p.wubieCol[1].rows[0].rct.Height(), 358);
    EXPECT_EQ(p.wujian.rct, (Rect{472, 2835, 6538, 3049}));
    // With no evening periods, both the after-school separator's rectangle and its text stay
    // empty.
    EXPECT_TRUE(p.kewai.rct.IsEmpty());
    EXPECT_TRUE(p.kewai.str.empty());
}

// Shapes (z, m, a, e): the vertical units, which separators exist, and rows that chain
// from the corner's bottom without gaps.
TEST(PageLayout, SchoolShapes) {
    struct Case {
        int z, m, a, e;
        double uv;
        bool noon, kewai;
    };
    // uv counts 1 per period, 0.6 per separator present and 2.6 for the rest. For (1, 4, 4, 2)
    // that is 2.6 + 11 + 2 × 0.6 = 14.8, and the main title is expected to get 1.2 of those units.
    const Case cases[] = {
        {1, 4, 4, 2, 14.8, true, true}, {0, 4, 4, 0, 11.2, true, false}, {0, 0, 4, 2, 9.2, false, true},
        {2, 4, 0, 0, 8.6, false, false}, {1, 4, 0, 2, 10.2, false, true}, {0, 0, 0, 0, 2.6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z << c.m << c.a << c.e);
        const CPrintCourseDoc p = BuiltPage(7, c.z, c.m, c.a, c.e);
        const double H = p.page.Height();
        EXPECT_NEAR(p.zhutitle.rct.Height(), 1.2 * H / c.uv, 1.0);
        EXPECT_EQ(!p.wujian.rct.IsEmpty(), c.noon);
        EXPECT_EQ(!p.kewai.rct.IsEmpty(), c.kewai);
        EXPECT_EQ(!p.wujian.str.empty(), c.noon);
        EXPECT_EQ(!p.kewai.str.empty(), c.kewai);

        // Walk down: every present column and separator starts where the last one ended.
        int y = p.head.rct.bottom;
        const int counts[4] = {c.z, c.m, c.a, c.e};
        for (int k = 0; k < 4; ++k) {
            // The noon separator comes just before the afternoon and the after-school separator
            // just before the evening, whichever half-days exist.
            if (k == 2 && c.noon) {
                EXPECT_EQ(p.wujian.rct.top, y);
                y = p.wujian.rct.bottom;
            }
            if (k == 3 && c.kewai) {
                EXPECT_EQ(p.kewai.rct.top, y);
                y = p.kewai.rct.bottom;
            }
            // An absent half-day adds nothing, so the next present column must start at the same
            // y.
            if (counts[k] == 0) continue;
            EXPECT_EQ(p.wubieCol[k].rct.top, y) << "half-day " << k;
            for (std::size_t j = 1; counts[k] > 1 && j < p.wubieCol[k].rows.size(); ++j)
                EXPECT_EQ(p.wubieCol[k].rows[j].rct.top, p.wubieCol[k].rows[j - 1].rct.bottom);
            y = p.wubieCol[k].rct.bottom;
        }
        // Columns chain across, and every cell lies in its weekday's column.
        for (std::size_t i = 1; i < p.xingqi.size(); ++i) EXPECT_EQ(p.xingqi[i].rct.left, p.xingqi[i - 1].rct.right);
        const std::size_t perDay = static_cast<std::size_t>(c.z + c.m + c.a + c.e);
        ASSERT_EQ(p.kejie.size(), perDay * 7);
        for (std::size_t i = 0; i < p.kejie.size(); ++i) {
            // Cells are stored weekday by weekday, perDay consecutive cells per day, so i / perDay
            // picks the column.
            EXPECT_EQ(p.kejie[i].rct.left, p.xingqi[i / perDay].rct.left);
            EXPECT_EQ(p.kejie[i].rct.Height(), p.xingqi.empty() ? 0 : p.kejie[0].rct.Height());
        }
        // A single morning-reading period makes its label span the head column, as in the
        // screen-resolution test.
        if (c.z == 1) {
            EXPECT_EQ(p.wubieCol[0].rct.right, p.head.rct.right);
        }
    }
}

TEST(PageLayout, EveningWithoutAfternoonFollowsTheMorning) {
    // No afternoon means no noon separator, but evening periods still bring the after-school
    // separator, which starts at the morning's bottom.
    const CPrintCourseDoc p = BuiltPage(5, 1, 4, 0, 2);
    EXPECT_TRUE(p.wujian.rct.IsEmpty());
    EXPECT_EQ(p.kewai.str, "课    外    活    动");
    EXPECT_EQ(p.kewai.rct.top, p.wubieCol[1].rct.bottom);
    EXPECT_EQ(p.kewai.rct.left, p.head.rct.left);
    EXPECT_EQ(p.kewai.rct.right, p.xingqi.back().rct.right);
    EXPECT_EQ(p.wubieCol[3].rct.top, p.kewai.rct.bottom);

    // Without a morning, it follows the morning reading.
    const CPrintCourseDoc q = BuiltPage(5, 2, 0, 0, 1);
    EXPECT_EQ(q.kewai.rct.top, q.wubieCol[0].rct.bottom);
    EXPECT_EQ(q.wubieCol[3].rct.top, q.kewai.rct.bottom);
}

// S moves its argument half a unit toward zero, then truncates: 40.4 gives 39.9 and so 39, and
// -10.4 gives -9.9 and so -9. T truncates toward zero. Both give 0 for NaN, and every helper
// saturates at the int limits instead of overflowing.
TEST(PrintMath, Conversions) {
    using printmath::S;
    using printmath::T;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(S(40.4), 39);
    EXPECT_EQ(S(40.5), 40);
    EXPECT_EQ(S(10.9), 10);
    EXPECT_EQ(S(-10.4), -9);
    EXPECT_EQ(T(-2.7), -2);
    EXPECT_EQ(T(nan), 0);
    EXPECT_EQ(S(nan), 0);
    EXPECT_EQ(T(inf), INT_MAX);
    EXPECT_EQ(T(-inf), INT_MIN);
    EXPECT_EQ(S(1e300), INT_MAX);
    EXPECT_EQ(T(2147483647.9), INT_MAX);
    EXPECT_EQ(printmath::Step(INT_MAX - 10, 3, 100), INT_MAX);
    EXPECT_EQ(printmath::MmToDevice(2000000000, 600), INT_MAX);
}

// 0.29 × 100 is 28.999… in binary floating point, yet it still gives 29, as 0.57 and 1.13 give 57
// and 113. Otherwise values truncate toward zero, so 0.357 gives 35 and -1.234 gives -123.
TEST(PrintMath, RatioToHundredths) {
    const struct {
        double x;
        int expected;
    } cases[] = {
        {0.357, 35}, {0.35, 35}, {1.2, 120}, {1.234, 123}, {0.29, 29}, {0.57, 57}, {0.58, 58},
        {1.13, 113}, {2.01, 201}, {0.0, 0},  {-0.5, -50}, {-0.29, -29}, {-1.234, -123},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {1e300, INT_MAX}, {-1e300, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(RatioToHundredths(c.x), c.expected) << c.x;
}

}  // namespace
