/*
 * Checks the content ChushiHuaBiao puts into a page and the cell operations on it. It covers
 * titles and labels, cells in weekday order with their codes, separator texts per period shape,
 * and a school without weekdays. It also covers finding, reading and setting cells by time slice,
 * and that a copied page shares no data with its source.
 */
#include <gtest/gtest.h>

#include "printing/core/page_fixture.h"

namespace {

TEST(PageModel, BuildsLabelsAndCellsInColumnOrder) {
    SchoolStructure s = Shape(2, 2, 1, 1, 1);
    s.info.SchoolName = "一中";
    s.info.CourseName = "春季";
    CPrintCourseDoc p;
    p.ChushiHuaBiao(s, 0, 0, 1000, 700);

    EXPECT_EQ(p.built, 1);
    // The main title joins the school name, the course name and 课程表.
    EXPECT_EQ(p.zhutitle.str, "一中春季课程表");
    ASSERT_EQ(p.xingqi.size(), 2u);
    EXPECT_EQ(p.xingqi[1].str, "星期二");
    EXPECT_EQ(p.wubieCol[0].str, "早 读");
    EXPECT_EQ(p.wubieCol[0].rows[1].str, "第2节");
    // Period labels restart at 第1节 in each half-day's column.
    EXPECT_EQ(p.wubieCol[2].rows[0].str, "第1节");  // every half-day counts from 1
    EXPECT_TRUE(p.wubieCol[1].str.empty());
    EXPECT_EQ(p.wujian.str, "午    间    休    息");
    EXPECT_EQ(p.kewai.str, "课    外    活    动");

    ASSERT_EQ(p.kejie.size(), 10u);
    // Code reads as day × 100 + wubie × 10 + period. With two morning-reading periods, one
    // morning, one afternoon and one evening period, day 1 gives 101, 102, 111, 121 and 131.
    const int codes[] = {101, 102, 111, 121, 131, 201, 202, 211, 221, 231};
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(p.kejie[i].Code(), codes[i]);
}

TEST(PageModel, SeparatorTextsFollowTheStructure) {
    const struct {
        int z, m, a, e;
        bool noon, kewai;
    } cases[] = {{0, 4, 0, 0, false, false}, {0, 4, 4, 0, true, false}, {0, 4, 4, 2, true, true},
                 {0, 0, 4, 2, false, true},  {1, 0, 0, 0, false, false}};
    for (const auto& c : cases) {
        const CPrintCourseDoc p = BuiltPage(5, c.z, c.m, c.a, c.e);
        EXPECT_EQ(!p.wujian.str.empty(), c.noon) << c.z << c.m << c.a << c.e;
        EXPECT_EQ(!p.kewai.str.empty(), c.kewai) << c.z << c.m << c.a << c.e;
    }
    const CPrintCourseDoc one = BuiltPage(5, 1, 4, 0, 0);
    EXPECT_EQ(one.wubieCol[0].rows[0].str, "早 读");
    EXPECT_EQ(one.wubieCol[0].str, "早 读");
}

TEST(PageModel, SchoolWithoutWeekdaysKeepsAnEmptyPage) {
    CPrintCourseDoc p;
    // With zero weekdays, only the page rectangle and the built flag are set; titles, heads and
    // cells stay empty.
    p.ChushiHuaBiao(Shape(0, 1, 4, 4, 2), 10, 20, 500, 400);
    EXPECT_EQ(p.built, 1);
    EXPECT_EQ(p.page, (Rect{10, 20, 500, 400}));
    EXPECT_TRUE(p.kejie.empty());
    EXPECT_TRUE(p.xingqi.empty());
    EXPECT_TRUE(p.zhutitle.str.empty());
    EXPECT_TRUE(p.zhutitle.rct.IsEmpty());
}

TEST(PageModel, CellOperationsTakeTheFirstOfDuplicates) {
    CPrintCourseDoc p = BuiltPage(2, 0, 2, 0, 0);
    p.kejie[3].day = 1;  // 202 becomes a second 112
    p.kejie[3].period = 2;
    const STR3_RCT texts[2] = {Block("语文", "张三"), Block("")};
    // Timeslice and FindKejie take day, period and wubie in that order. Both kejie[1] and kejie[3]
    // now match (1, 2, 1), and only the first, index 1, gets the texts and the last argument as
    // its type.
    p.SetKejieText(Timeslice{1, 2, 1}, texts, 1);
    EXPECT_EQ(p.FindKejie(1, 2, 1), 1);
    EXPECT_EQ(p.kejie[1].text[0].str[0], "语文");
    EXPECT_EQ(p.kejie[1].type, 1);
    EXPECT_EQ(p.kejie[3].type, 0);
    EXPECT_EQ(p.GetKejie(Timeslice{1, 2, 1}).text[0].str[1], "张三");

    // A slot without a cell: nothing changes, and an empty cell comes back.
    p.SetKejieText(Timeslice{9, 1, 1}, texts, 2);
    EXPECT_EQ(p.FindKejie(9, 1, 1), -1);
    // GetKejie returns a default cell, type 0 and code 0, for a slot no cell matches.
    const COURSEBIAOKEJIE none = p.GetKejie(Timeslice{9, 1, 1});
    EXPECT_EQ(none.type, 0);
    EXPECT_EQ(none.Code(), 0);
}

TEST(PageModel, CopyIsIndependent) {
    CPrintCourseDoc p = BuiltPage(2, 0, 2, 0, 0);
    CPrintCourseDoc copy;
    // Cells, weekday heads and label rows are copied deeply; changes to the copy must not reach p.
    copy = p;
    copy.kejie[0].text[0].str[0] = "数学";
    copy.xingqi.clear();
    copy.wubieCol[1].rows[0].str = "x";
    EXPECT_TRUE(p.kejie[0].text[0].str[0].empty());
    EXPECT_EQ(p.xingqi.size(), 2u);
    EXPECT_EQ(p.wubieCol[1].rows[0].str, "第1节");
}

}  // namespace
