/*
 * Checks the pure builders behind the restriction views' filter combos and list boxes. They cover
 * the subject-type filter, subjects by ID with their type label, grades listed under a
 * whole-school entry, teaching groups and teachers filtered by group, and weekday, half-day and
 * period entries from the school structure. Each test builds a small school with SchoolDoc and
 * compares item texts, the all flag, and the value or id of chosen items.
 */
#include <gtest/gtest.h>

#include "support/school_builder.h"
#include "views/restrictions/core/restriction_lists.h"

namespace {

// Keeps only the display texts, in order, so one comparison checks both the contents and the order
// of a list.
std::vector<std::string> Texts(const std::vector<ResListItem>& items) {
    std::vector<std::string> t;
    for (const ResListItem& i : items) t.push_back(i.text);
    return t;
}

TEST(RestrictionLists, TypeFilterAndSubjectsInIdOrderWithTheirType) {
    const auto filter = SubjectTypeFilterItems();
    // Entries are not in type-value order: 早读 at index 1 carries 2 and 晚自习 at index 3 carries 3,
    // so a caller must read value and not the index.
    EXPECT_EQ(Texts(filter), (std::vector<std::string>{"全部", "早读", "正课", "晚自习", "自习"}));
    EXPECT_TRUE(filter[0].all);
    EXPECT_EQ(filter[1].value, 2);
    EXPECT_EQ(filter[3].value, 3);

    SchoolDoc doc;
    // Subjects go in out of ID order and two of them share type 3. The expectations therefore show
    // that ID order wins over insertion and that a type filter can keep several subjects.
    doc.Subject("03", 3, "晚练").Subject("01", 1, "语文").Subject("02", 2, "晨读").Subject("04", 3, "晚读");
    const SubjectInfoIndex& s = doc.Data().SubjectInfo.working;
    EXPECT_EQ(Texts(ResSubjectItems(s, std::nullopt)),
              (std::vector<std::string>{"语文 (正课)", "晨读 (早读)", "晚练 (晚自习)", "晚读 (晚自习)"}));
    // With filter 3 only the two type-3 subjects stay, still in ID order (03 before 04).
    const auto evening = ResSubjectItems(s, 3);
    EXPECT_EQ(Texts(evening), (std::vector<std::string>{"晚练 (晚自习)", "晚读 (晚自习)"}));
    EXPECT_EQ(evening[0].id, "03");
}

TEST(RestrictionLists, GradesDescendUnderTheWholeSchool) {
    SchoolDoc doc;
    doc.Grade("001", 0, "初一").Grade("002", 0, "初二").Grade("003", 0, "初三").Subject("01").Subject("02");
    doc.GradeCourse("002", "01", 5).GradeCourse("001", "01", 5).GradeCourse("003", "01", 5);
    // Grade 009 has no GradeInfo record, so subject 02 is taught by no grade that still exists.
    doc.GradeCourse("009", "02", 5);  // a grade that is gone
    const CourseDocData& d = doc.Data();
    const auto grades = ResGradeItems(d.GradeXuanke.working, d.GradeInfo.working, "01");
    // The whole-school entry comes first, then the grades in descending ID order (003, 002, 001),
    // not in the order they were added.
    EXPECT_EQ(Texts(grades), (std::vector<std::string>{"全校", "初三", "初二", "初一"}));
    EXPECT_TRUE(grades[0].all);
    EXPECT_EQ(grades[1].id, "003");
    // When no existing grade teaches the subject, the result is empty: the whole-school entry is
    // not added on its own.
    EXPECT_TRUE(ResGradeItems(d.GradeXuanke.working, d.GradeInfo.working, "02").empty());
    EXPECT_TRUE(ResGradeItems(d.GradeXuanke.working, d.GradeInfo.working, "05").empty());
}

TEST(RestrictionLists, GroupsInReversePinyinAndTeachersOfTheGroup) {
    SchoolDoc doc;
    // With no teachers at all even the 全部 entry is left out.
    EXPECT_TRUE(ResTeacherItems(doc.Data().TeacherInfo.working, std::nullopt).empty());
    doc.Group("1", "A").Group("2", "B");
    doc.Teacher("01", "c", "2").Teacher("02", "a", "1").Teacher("03", "b", "2");
    const CourseDocData& d = doc.Data();
    EXPECT_EQ(Texts(JiaoyanzuFilterItems(d.JiaoyanzuInfo.working)), (std::vector<std::string>{"全部", "B", "A"}));
    // Teachers are sorted by name (a, b, c), not by their IDs 02, 03, 01.
    EXPECT_EQ(Texts(ResTeacherItems(d.TeacherInfo.working, std::nullopt)),
              (std::vector<std::string>{"全部", "a", "b", "c"}));
    EXPECT_EQ(Texts(ResTeacherItems(d.TeacherInfo.working, std::string("2"))),
              (std::vector<std::string>{"全部", "b", "c"}));
    // A group with no teachers still keeps the 全部 entry, unlike the empty-table case above.
    EXPECT_EQ(Texts(ResTeacherItems(d.TeacherInfo.working, std::string("9"))), (std::vector<std::string>{"全部"}));
}

TEST(RestrictionLists, WeekdaysHalfDaysAndPeriods) {
    SchoolDoc doc;
    // This week has three weekdays, so WeekdayItems gives 全周 plus one entry per day, valued from
    // 1.
    doc.Week(3, 0, 4, 3, 0);
    const SchoolStructure& school = doc.WorkingSchool();
    const auto days = WeekdayItems(school.xingqi);
    ASSERT_EQ(days.size(), 4u);
    EXPECT_EQ(days[0].text, "全周");
    EXPECT_EQ(days[1].value, 1);
    EXPECT_EQ(days[3].value, 3);
    // With the built school's early-reading and evening counts only 上午 and 下午 appear; making both
    // nonzero below adds 早读 before and 晚上 after.
    EXPECT_EQ(Texts(WubieItems(school.info)), (std::vector<std::string>{"上午", "下午"}));
    jgSchoolInfo all = school.info;
    all.zaodunum = 1;
    all.evenum = 2;
    const auto wubie = WubieItems(all);
    EXPECT_EQ(Texts(wubie), (std::vector<std::string>{"早读", "上午", "下午", "晚上"}));
    EXPECT_EQ(wubie[3].value, 3);
    // Half-day 2 lists its three periods numbered from 1, with value equal to the number; half-day
    // 3 has no periods in this school, so its list is empty.
    const auto periods = KejieItems(school, 2);
    EXPECT_EQ(Texts(periods), (std::vector<std::string>{"第1节", "第2节", "第3节"}));
    EXPECT_EQ(periods[2].value, 3);
    EXPECT_TRUE(KejieItems(school, 3).empty());
}

}  // namespace
