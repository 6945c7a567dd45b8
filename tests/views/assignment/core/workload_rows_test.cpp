/*
 * Tests WorkloadRows, which sums each teacher's lessons by subject type into one row per teacher
 * plus a final school row. It also tests SortWorkloadRows, which reorders the rows by one column,
 * and ClickWorkloadColumn, which turns a header click into the next column and direction. Ties
 * keep the order left by the previous sort.
 */
#include <gtest/gtest.h>

#include "platform/hanziku.h"
#include "support/hanziku_fixture.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"
#include "views/assignment/core/workload_rows.h"

namespace {

std::vector<std::string> Column(const std::vector<WorkloadRow>& rows, int c) {
    std::vector<std::string> out;
    for (const WorkloadRow& r : rows) out.push_back(r.Text(c));
    return out;
}

using V = std::vector<std::string>;

// Subjects: 000 正课, 001 晚自习, 002 早读, 003 自习, 004 of an unknown type.
class Workload : public ::testing::Test {
protected:
    // Type 1 counts in column 1, type 3 in column 2 and type 2 in column 3; types 4 and 7 count
    // nowhere.
    void SetUp() override {
        doc.Subject("000", 1).Subject("001", 3).Subject("002", 2).Subject("003", 4).Subject("004", 7);
        doc.Class("00101").Class("00102");
    }
    std::vector<WorkloadRow> Rows() const {
        const CourseDocData& d = doc.Data();
        return WorkloadRows(d.TeacherInfo.working, d.TeacherXuanke.working, d.SubjectInfo.working);
    }
    SchoolDoc doc;
};

TEST_F(Workload, CountsByTypeForEveryTeacher) {
    doc.Teacher("0000", "Cat").Teacher("0001", "Abe").Teacher("0002", "Bea");
    doc.Xuanke("0000", "00101", "000", 7).Xuanke("0000", "00102", "000", 5);
    doc.Xuanke("0000", "00101", "001", 2).Xuanke("0000", "00101", "002", 3);
    doc.Xuanke("0000", "00102", "003", 4).Xuanke("0000", "00102", "004", 9);  // add nothing
    doc.Xuanke("0002", "00101", "002", 1);
    const auto rows = Rows();
    EXPECT_EQ(Column(rows, 0), (V{"Abe", "Bea", "Cat", "全校总计"}));  // pinyin order, school last
    // For Cat, column 1 is 7 + 5 = 12, so the total 17 = 12 + 2 + 3 ignores the 4 and 9. Bea's
    // lone type-2 lesson lands in column 3.
    EXPECT_EQ(Column(rows, 1), (V{"0", "0", "12", "12"}));
    EXPECT_EQ(Column(rows, 2), (V{"0", "0", "2", "2"}));
    EXPECT_EQ(Column(rows, 3), (V{"0", "1", "3", "4"}));
    EXPECT_EQ(Column(rows, 4), (V{"0", "1", "17", "18"}));
}

TEST_F(Workload, NoTeachersLeavesTheSchoolRow) {
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text(0), "全校总计");
    EXPECT_EQ(rows[0].Text(4), "0");
}

TEST_F(Workload, SortsByColumnAndKeepsTiesInPlace) {
    doc.Teacher("0000", "Abe").Teacher("0001", "Bea").Teacher("0002", "Cat").Teacher("0003", "Dan");
    doc.Xuanke("0000", "00101", "000", 2).Xuanke("0000", "00101", "002", 3);
    doc.Xuanke("0001", "00101", "001", 5);
    doc.Xuanke("0002", "00102", "000", 2);
    auto rows = Rows();  // Abe 2/0/3/5, Bea 0/5/0/5, Cat 2/0/0/2, Dan 0, school 4/5/3/12

    WorkloadSort sort;  // a new dialog: 总计, descending
    SortWorkloadRows(rows, sort.column, sort.descending);
    // School 12, then Abe and Bea tied at 5 in their existing order, then Cat 2 and Dan 0.
    EXPECT_EQ(Column(rows, 0), (V{"全校总计", "Abe", "Bea", "Cat", "Dan"}));

    sort = ClickWorkloadColumn(sort, 4);  // same column: ascending
    EXPECT_FALSE(sort.descending);
    SortWorkloadRows(rows, sort.column, sort.descending);
    EXPECT_EQ(Column(rows, 0), (V{"Dan", "Cat", "Abe", "Bea", "全校总计"}));

    sort = ClickWorkloadColumn(sort, 1);  // another column: descending
    EXPECT_EQ(sort.column, 1);
    EXPECT_TRUE(sort.descending);
    SortWorkloadRows(rows, sort.column, sort.descending);
    // Sorted from Dan, Cat, Abe, Bea: at 2 Cat stays before Abe, and at 0 Dan stays before Bea.
    EXPECT_EQ(Column(rows, 0), (V{"全校总计", "Cat", "Abe", "Dan", "Bea"}));  // ties as they stood

    sort = ClickWorkloadColumn(sort, 1);
    SortWorkloadRows(rows, sort.column, sort.descending);
    EXPECT_EQ(Column(rows, 0), (V{"Dan", "Bea", "Cat", "Abe", "全校总计"}));
}

TEST(WorkloadPinyin, NameColumnSortsByPinyin) {
    TempDir dir;
    // A three-entry character table supplies the pinyin; it is global, hence the clear at the end.
    WriteBinaryFile(dir / "HanziKu.dat", HanziKuBytes({{u'张', u"zhang"}, {u'李', u"li"}, {u'王', u"wang"}}));
    ASSERT_TRUE(LoadHanziKu(dir / "HanziKu.dat"));
    std::vector<WorkloadRow> rows{{"张"}, {"李"}, {"王"}};
    // true sorts descending: zhang, wang, li.
    SortWorkloadRows(rows, 0, true);
    EXPECT_EQ(Column(rows, 0), (V{"张", "王", "李"}));
    SortWorkloadRows(rows, 0, false);
    EXPECT_EQ(Column(rows, 0), (V{"李", "王", "张"}));
    g_HanziKu.clear();
}

}  // namespace
