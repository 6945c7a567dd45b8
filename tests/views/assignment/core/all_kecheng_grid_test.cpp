/*
 * Tests the grid of every class against every subject. Subject columns come in name order, each
 * header holding the name and its kind in brackets, after a blank corner header. Class rows come
 * in id order, with one teacher's name per cell.
 */
#include <gtest/gtest.h>

#include "support/school_builder.h"
#include "views/assignment/core/all_kecheng_grid.h"

namespace {

AllKechengGridData Grid(const SchoolDoc& doc) {
    const CourseDocData& d = doc.Data();
    return AllKechengGrid(d.SubjectInfo.working, d.BanjiInfo.working, d.TeacherXuanke.working,
                          d.TeacherInfo.working);
}

TEST(AllKechengGridTest, OneTeacherPerCellTheLowestId) {
    SchoolDoc doc;
    doc.Subject("000", 1, "Math").Subject("001", 4, "Self").Subject("002", 2, "Chinese").Subject("003", 3, "Evening");
    // Two is declared first, but its row comes second because rows follow the class id.
    doc.Class("00102", 40, "Two").Class("00101", 40, "One");
    doc.Teacher("0000", "Ann").Teacher("0001", "Bob").Teacher("0002", "Cy");
    // Cy's Math assignment is added before Bob's, yet the cell shows Bob, whose id 0001 is lower.
    doc.Xuanke("0002", "00101", "000", 3).Xuanke("0001", "00101", "000", 2);
    doc.Xuanke("0000", "00101", "002", 1);
    const auto g = Grid(doc);
    EXPECT_EQ(g.headers, (std::vector<std::string>{"  ", "Chinese\r\n[早读]", "Evening\r\n[晚自习]", "Math\r\n[正课]",
                                                   "Self\r\n[自习]"}));
    EXPECT_EQ(g.subjectIds, (std::vector<std::string>{"002", "003", "000", "001"}));
    EXPECT_EQ(g.banjiIds, (std::vector<std::string>{"00101", "00102"}));
    ASSERT_EQ(g.rows.size(), 2u);
    EXPECT_EQ(g.rows[0], (std::vector<std::string>{"One", "Ann", "", "Bob", ""}));
    EXPECT_EQ(g.rows[1], (std::vector<std::string>{"Two", "", "", "", ""}));  // no assignments
}

TEST(AllKechengGridTest, NoSubjectsNoColumnsNoRows) {
    SchoolDoc doc;
    doc.Class("00101");
    const auto g = Grid(doc);
    // With no subjects there is not even the blank corner header, and the class gets no row.
    EXPECT_TRUE(g.headers.empty());
    EXPECT_TRUE(g.rows.empty());
    EXPECT_TRUE(g.banjiIds.empty());
}

}  // namespace
