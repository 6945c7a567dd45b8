/*
 * Checks the option lists and the resizing of the course viewer dialog. The grade and group
 * filters each open with an all entry, classes can be narrowed by grade and teachers by group, and
 * the three panes stretch with the client area down to a floor size.
 */
#include "scheduling/core/display_course_lists.h"

#include <gtest/gtest.h>

#include "support/school_builder.h"

namespace {

// Flattens entries to ids, writing "*" for the all entry so it compares the same whatever its id
// holds.
std::vector<std::string> Ids(const std::vector<ViewerEntry>& entries) {
    std::vector<std::string> ids;
    for (const ViewerEntry& e : entries) ids.push_back(e.all ? "*" : e.id);
    return ids;
}

TEST(DisplayCourseLists, FiltersAndLists) {
    SchoolDoc doc;
    doc.Grade("G01", 2, "A").Grade("G02", 1, "B").Class("G0201", 40, "二1").Class("G0101", 40, "一1");
    doc.Class("G0102", 40, "一2").Group("J1", "A").Group("J2", "B");
    doc.Teacher("T1", "B", "J1").Teacher("T2", "A", "J2").Teacher("T3", "C", "J1");
    const CourseDocData& d = doc.Data();
    const auto grades = ViewerGradeFilter(d);
    EXPECT_EQ(Ids(grades), (std::vector<std::string>{"*", "G02", "G01"}));
    EXPECT_EQ(grades[0].text, "全部");
    EXPECT_EQ(Ids(ViewerGroupFilter(d)), (std::vector<std::string>{"*", "J2", "J1"}));
    // Classes come out by id, not in the order they were added; teachers further down come out by
    // their name text.
    EXPECT_EQ(Ids(ViewerClassList(d, "")), (std::vector<std::string>{"G0101", "G0102", "G0201"}));
    EXPECT_EQ(Ids(ViewerClassList(d, "G01")), (std::vector<std::string>{"G0101", "G0102"}));
    EXPECT_EQ(ViewerClassList(d, "G02")[0].text, "二1");
    EXPECT_EQ(Ids(ViewerTeacherList(d, "")), (std::vector<std::string>{"T2", "T1", "T3"}));
    EXPECT_EQ(Ids(ViewerTeacherList(d, "J1")), (std::vector<std::string>{"T1", "T3"}));
}

TEST(DisplayCourseLists, LayoutKeepsAMinimumArea) {
    const ViewerRects from{{114, 25, 180, 300}, {18, 25, 98, 300}, {194, 10, 540, 240}};
    const ViewerRects big = LayoutDisplayCourseDlg(from, 1000, 700);
    EXPECT_EQ(big.teacherList, (Rect{114, 25, 180, 690}));
    EXPECT_EQ(big.classList, (Rect{18, 25, 98, 690}));
    EXPECT_EQ(big.grid, (Rect{194, 10, 990, 690}));
    // At 300 × 200 the panes are laid out as for a client of 480 × 350: bottom 350 − 10 = 340,
    // grid right 480 − 10 = 470.
    const ViewerRects small = LayoutDisplayCourseDlg(from, 300, 200);
    EXPECT_EQ(small.classList.bottom, 340);
    EXPECT_EQ(small.grid, (Rect{194, 10, 470, 340}));
}

}  // namespace
