/*
 * Checks free-lesson arithmetic for classes and subjects and the texts built on it: lessons
 * remaining, subjects offered, classes with free lessons, teacher, class and school totals, the
 * grade summary and the subject type text. The fixture builds grades, classes, typed subjects,
 * teachers and weekly grade course counts. Tables() rebuilds the working lesson tables through
 * WorkingLessonTables on every call, so each check after an edit sees the current data.
 */
#include <gtest/gtest.h>

#include "document/subject_type_text.h"
#include "views/assignment/core/assignment_fixture.h"
#include "views/assignment/core/course_assignment_rules.h"

namespace {

// Grade 001 with classes 00101 and 00102, grade 002 with class 00201. Subjects by
// pinyin: Bio (1), Chinese (2), Evening (3), Math (1), Self (4).
class FreeLessons : public ::testing::Test {
protected:
    void SetUp() override {
        doc.Grade("001").Grade("002");
        doc.Class("00101").Class("00102").Class("00201");
        doc.Subject("000", 1, "Math").Subject("001", 2, "Chinese").Subject("002", 3, "Evening");
        doc.Subject("003", 4, "Self").Subject("004", 1, "Bio");
        doc.Teacher("0000", "Ann").Teacher("0001", "Bob");
        doc.GradeCourse("001", "000", 5).GradeCourse("001", "001", 2).GradeCourse("001", "002", 1);
        doc.GradeCourse("001", "003", 2).GradeCourse("002", "000", 4);
    }
    // Returned by value from the current working data, so it must be called again after each edit
    // rather than cached.
    FreeLessonTables Tables() const { return WorkingLessonTables(doc.Data()); }

    SchoolDoc doc;
};

TEST_F(FreeLessons, RemainingSubtractsTeachersCombinedAndTheLargerWeekHalf) {
    doc.Xuanke("0000", "00101", "000", 3);
    doc.Hebanke(jgHebankeT{"000", "0001", "000", 1, 2, ""}, {"00101", "00201"});
    EXPECT_EQ(RemainingLessons(Tables(), "00101", "000"), 1);  // 5 - 3 - 1
    EXPECT_EQ(RemainingLessons(Tables(), "00201", "000"), 3);  // 4 - 1
    EXPECT_EQ(RemainingLessons(Tables(), "00102", "000"), 5);

    // Two odd-week lessons and one even-week lesson of Chinese take two.
    doc.Danshuangke(jgDanshuangKeB{"000", "00102", 2}, jgDanshuangKeT{"000", "0000", "001", 1, ""},
                    jgDanshuangKeT{"000", "0001", "004", 2, ""});
    doc.Danshuangke(jgDanshuangKeB{"001", "00102", 1}, jgDanshuangKeT{"001", "0000", "004", 1, ""},
                    jgDanshuangKeT{"001", "0001", "001", 2, ""});
    EXPECT_EQ(RemainingLessons(Tables(), "00102", "001"), 0);  // 2 - max(2, 1)

    // No grade row: nothing to offer; a lowered grade count goes negative.
    EXPECT_EQ(RemainingLessons(Tables(), "00201", "001"), 0);
    // Grade 002 has no Chinese row, so Bob's single lesson gives 0 - 1 = -1.
    doc.Xuanke("0001", "00201", "001", 1);
    EXPECT_EQ(RemainingLessons(Tables(), "00201", "001"), -1);
    // Lowering grade 001 Math to 2 gives 2 - 3 (Ann) - 1 (combined) = -2. The overload that takes
    // the four tables directly agrees with this.
    doc.Mut().GradeXuanke.working.Update(jgGradeXuanke{"001", "000", 2, ""});
    const auto& d = doc.Data();
    EXPECT_EQ(RemainingLessons("00101", "000", d.GradeXuanke.working, d.TeacherXuanke.working, d.Hebanke.working,
                               d.Danshuangke.working),
              -2);
}

TEST_F(FreeLessons, OfferedSubjectsFollowPinyinAndTheFilter) {
    doc.Xuanke("0000", "00101", "001", 2);  // Chinese used up in 00101
    const SubjectInfoIndex& s = doc.Data().SubjectInfo.working;
    using V = std::vector<std::string>;
    // Teacher assignment: never self-study.
    EXPECT_EQ(OfferedSubjects("00101", s, Tables(), TeachableSubjects()), (V{"002", "000"}));
    EXPECT_EQ(OfferedSubjects("00102", s, Tables(), TeachableSubjects()), (V{"001", "002", "000"}));
    // Odd/even weeks: the type filter, self-study included.
    EXPECT_EQ(OfferedSubjects("00102", s, Tables(), SubjectsOfType(kAllSubjectTypes)),
              (V{"001", "002", "000", "003"}));
    // Type 1 offers only Math, because Bio has no row in grade 001.
    EXPECT_EQ(OfferedSubjects("00102", s, Tables(), SubjectsOfType(4)), (V{"003"}));
    EXPECT_EQ(OfferedSubjects("00102", s, Tables(), SubjectsOfType(1)), (V{"000"}));
    // A grade without courses, and a class that does not exist.
    EXPECT_TRUE(OfferedSubjects("00301", s, Tables(), TeachableSubjects()).empty());
}

TEST_F(FreeLessons, ClassesWithFreeLessonsAndTheSmallestCount) {
    // Math left: 00101 has 5 - 2 = 3, 00102 has 5 - 5 = 0 and is dropped, 00201 has 4. Bio has no
    // grade rows, so no class offers it.
    doc.Xuanke("0000", "00101", "000", 2);
    doc.Xuanke("0000", "00102", "000", 5);
    const BanjiInfoIndex& b = doc.Data().BanjiInfo.working;
    EXPECT_EQ(ClassesWithFreeLessons("000", b, Tables()), (std::vector<std::string>{"00101", "00201"}));
    EXPECT_TRUE(ClassesWithFreeLessons("004", b, Tables()).empty());
    // The smallest value is 3 whatever the list order, and 0 for an empty list.
    EXPECT_EQ(SmallestRemaining({"00101", "00201"}, "000", Tables()), 3);
    EXPECT_EQ(SmallestRemaining({"00201", "00101"}, "000", Tables()), 3);
    EXPECT_EQ(SmallestRemaining({"00201"}, "000", Tables()), 4);
    EXPECT_EQ(SmallestRemaining({}, "000", Tables()), 0);
}

TEST_F(FreeLessons, TotalsTextCountsTeacherClassAndSchool) {
    NameGrade(doc, "001", "初一", 3);
    NameGrade(doc, "002", "初二", 4);
    doc.GradeCourse("002", "003", 2);
    doc.Xuanke("0000", "00101", "000", 4).Xuanke("0000", "00102", "001", 2).Xuanke("0000", "00201", "000", 5);
    doc.Xuanke("0001", "00101", "002", 1);
    // Combined-class lessons count nowhere.
    doc.Hebanke(jgHebankeT{"000", "0001", "000", 1, 2, ""}, {"00101", "00102"});
    const CourseDocData& d = doc.Data();

    // The 12 are the selected lessons 4 + 2 + 5 + 1. The self-study 14 is each grade's Self count
    // times the third NameGrade argument: 2 * 3 + 2 * 4.
    const std::string school = "\r\n全校已选课总计:26 节.其中自习课 14 节.";  // 12 + 2 * 3 + 2 * 4
    EXPECT_EQ(XuankeTotalsText(d, "", ""), school);
    EXPECT_EQ(XuankeTotalsText(d, "0000", ""), "Ann 老师已选课:11 节." + school);
    // Ann has 4 + 2 + 5 = 11. Class 00101 has Ann's 4, Bob's 1 and Self 2, which makes 7.
    EXPECT_EQ(XuankeTotalsText(d, "0000", "00101"),
              "Ann 老师已选课:11 节.    00101 已选课 7 节  包括自习课:2 节" + school);
    EXPECT_EQ(XuankeTotalsText(d, "", "00201"), "    00201 已选课 7 节  包括自习课:2 节" + school);
    // Records that have gone count as not selected.
    EXPECT_EQ(XuankeTotalsText(d, "0099", "00999"), school);
    // A class whose name is only ASCII blanks has no class part.
    doc.Mut().BanjiInfo.working.Update(jgBanjiInfo{"00102", "  ", "  ", "", 40});
    EXPECT_EQ(XuankeTotalsText(doc.Data(), "", "00102"), school);
}

TEST_F(FreeLessons, GradeSummaryByType) {
    NameGrade(doc, "002", "初二", 2);
    doc.GradeCourse("002", "001", 2);
    // Grade 002: Math 4 (regular) plus Chinese 2 (type 2) gives 6. The grade course counts are
    // summed by type without multiplying by classes.
    EXPECT_EQ(GradeXuankeSummary(doc.Data(), "002"), "初二已选课总节数:6 节,其中正课 4节,早读 2节,晚自习 0节,自习 0节.");
    // An unnamed grade is shown by its id. Its 10 lessons are 5 + 2 + 1 + 2, split across the four
    // types.
    EXPECT_EQ(GradeXuankeSummary(doc.Data(), "001"), "001已选课总节数:10 节,其中正课 5节,早读 2节,晚自习 1节,自习 2节.");
    doc.Grade("003");
    EXPECT_EQ(GradeXuankeSummary(doc.Data(), "003"), "003已选课总节数:0 节,其中正课 0节,早读 0节,晚自习 0节,自习 0节.");
}

TEST(SubjectTypeTextTest, EveryStyle) {
    EXPECT_EQ(SubjectTypeText(1, SubjectTypeStyle::Plain), "正课");
    EXPECT_EQ(SubjectTypeText(2, SubjectTypeStyle::Parenthesis), " (早读)");
    EXPECT_EQ(SubjectTypeText(3, SubjectTypeStyle::Bracket), "[晚自习]");
    EXPECT_EQ(SubjectTypeText(4, SubjectTypeStyle::Dash), "-自习");
    // Only types 1 to 4 have texts, and 0 or 5 give an empty string in every style.
    EXPECT_EQ(SubjectTypeText(5, SubjectTypeStyle::Parenthesis), "");
    EXPECT_EQ(SubjectTypeText(0, SubjectTypeStyle::Bracket), "");
}

}  // namespace
