/*
 * Tests the rules for assigning teachers to classes and subjects. The tests cover which subjects a
 * class still offers, how many lessons remain, the ordered add checks, the list rows and labels
 * for a teacher or a class, and confirmed deletion that also takes the matching ordinary lessons.
 * They also check the refresh steps per hint, the teacher, group and class boxes, and where two
 * dialogs are placed. Remaining lessons are the grade's weekly count less what is already
 * assigned, including hebanke and danshuangke shares. The fixture attaches a ScriptedHost to
 * record messages, hints and the scripted answers to questions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "document/course_doc_hint.h"
#include "support/scripted_host.h"
#include "views/assignment/core/assignment_boxes.h"
#include "views/assignment/core/assignment_fixture.h"
#include "views/assignment/core/teacher_xuanke_rules.h"

namespace {

using Texts = std::vector<std::string>;

Texts TextsOf(const std::vector<BoxEntry>& entries) {
    Texts out;
    for (const BoxEntry& e : entries) out.push_back(e.text);
    return out;
}

// Takes column c from every row. All rows are assumed to have at least c + 1 cells.
Texts Column(const std::vector<TeacherXuankeListRow>& rows, std::size_t c) {
    Texts out;
    for (const auto& r : rows) out.push_back(r.texts[c]);
    return out;
}

// Grade 001 (classes 00101, 00102), grade 002 (00201). Subjects by pinyin: Bio (004, 1),
// Chinese (001, 2), Evening (002, 3), Math (000, 1), Self (003, 4). Teachers Ann (0000),
// Bob (0001), Cid (0002).
class TeacherXuanke : public ::testing::Test {
protected:
    // Grade 001 has Math 4, Chinese 2, Self 2 and Bio 5. Grade 002 has only Math 4. Evening has no
    // grade course anywhere.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Grade("001", 2).Grade("002", 1);
        doc.Class("00101", 40, "一(1)").Class("00102", 40, "一(2)").Class("00201", 40, "二(1)");
        doc.Subject("000", 1, "Math").Subject("001", 2, "Chinese").Subject("002", 3, "Evening");
        doc.Subject("003", 4, "Self").Subject("004", 1, "Bio");
        doc.Teacher("0000", "Ann").Teacher("0001", "Bob").Teacher("0002", "Cid");
        doc.GradeCourse("001", "000", 4).GradeCourse("001", "001", 2).GradeCourse("001", "003", 2);
        doc.GradeCourse("001", "004", 5).GradeCourse("002", "000", 4);
    }
    const CourseDocData& D() const { return doc.Data(); }
    Texts Subjects(const std::string& banji) const { return TextsOf(TeacherXuankeSubjectEntries(D(), banji)); }

    ScriptedHost host;
    SchoolDoc doc;
};

// Self (type 4) is left out, and Evening has no grade course. Once all 4 Math lessons of 00101 are
// assigned, Math leaves the list.
TEST_F(TeacherXuanke, SubjectListOffersFreeTeachableSubjects) {
    EXPECT_EQ(Subjects("00101"), (Texts{"Bio (正课)", "Chinese (早读)", "Math (正课)"}));
    EXPECT_EQ(Subjects("00201"), (Texts{"Math (正课)"}));
    EXPECT_TRUE(Subjects("").empty());
    EXPECT_TRUE(Subjects("00199").empty());  // a class that has gone
    doc.Xuanke("0000", "00101", "000", 4);   // all handed out
    EXPECT_EQ(Subjects("00101"), (Texts{"Bio (正课)", "Chinese (早读)"}));
}

// Bio has 5 lessons, less 3 assigned and 1 in the hebanke row, leaving exactly 1. The minimum,
// maximum and proposed value are all 1.
TEST_F(TeacherXuanke, RemainingCountProposesEveryFreeLesson) {
    doc.Xuanke("0000", "00101", "004", 3);
    doc.Hebanke(jgHebankeT{"000", "0001", "004", 1, 2, ""}, {"00101", "00102"});
    const LessonCount c = RemainingLessonCount(D(), "00101", "004");
    EXPECT_EQ(c.minimum, 1);
    EXPECT_EQ(c.maximum, 1);
    EXPECT_EQ(c.value, 1);
    const LessonCount none = RemainingLessonCount(D(), "00101", "");
    EXPECT_EQ(none.maximum, 0);
    EXPECT_EQ(none.value, 0);
}

// The add checks in their order, as one table over the fixture.
TEST_F(TeacherXuanke, AddChecksInOrder) {
    doc.Xuanke("0000", "00101", "000", 2);  // Math: 2 of 4 with Ann
    // Combined 2 + odd/even 2/1 on Bio (5) leave 1.
    doc.Hebanke(jgHebankeT{"000", "0001", "004", 2, 2, ""}, {"00102", "00201"});
    doc.Danshuangke(jgDanshuangKeB{"000", "00102", 2}, jgDanshuangKeT{"000", "0000", "004", 1, ""},
                    jgDanshuangKeT{"000", "0001", "001", 2, ""});
    doc.Danshuangke(jgDanshuangKeB{"001", "00102", 1}, jgDanshuangKeT{"001", "0000", "001", 1, ""},
                    jgDanshuangKeT{"001", "0001", "004", 2, ""});
    struct Case {
        jgTeacherXuanke rec;
        const char* refusal;
    };
    const Case cases[] = {
        {{"", "00101", "000", 1}, kTeacherXuankeNoSelection},
        {{"0000", "", "000", 1}, kTeacherXuankeNoSelection},
        {{"0000", "00101", "", 1}, kTeacherXuankeNoSelection},
        {{"0009", "00101", "000", 1}, kTeacherXuankeNoSelection},  // teacher gone
        {{"0001", "00101", "000", 3}, kTeacherXuankeTooMany},
        {{"0001", "00101", "000", 0}, kTeacherXuankeBadCount},
        {{"0000", "00101", "000", 2}, kTeacherXuankeExists},  // lessons remain, still refused
        {{"0001", "00101", "000", 2}, ""},
        {{"0001", "00102", "004", 2}, kTeacherXuankeTooMany},
        {{"0001", "00102", "004", 1}, ""},
        {{"0001", "00101", "001", 3}, kTeacherXuankeTooMany},  // more than the grade asks for
        {{"0002", "00201", "001", 1}, kTeacherXuankeTooMany},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TeacherXuankeAddRefusal(D(), c.rec), c.refusal)
            << c.rec.teacher << " " << c.rec.banji << " " << c.rec.subject << " " << c.rec.num;

    // A lowered grade count: every add of the subject refused.
    doc.Mut().GradeXuanke.working.Update(jgGradeXuanke{"001", "000", 1, ""});
    EXPECT_EQ(TeacherXuankeAddRefusal(D(), {"0001", "00101", "000", 1}), kTeacherXuankeTooMany);
    EXPECT_EQ(TeacherXuankeAddRefusal(D(), {"0001", "00101", "000", -1}), kTeacherXuankeBadCount);
}

// Two accepted adds give two add hints and use up Math's 4 lessons in 00101. The third add is
// refused with an OK-only message.
TEST_F(TeacherXuanke, AddedSharesLeaveTheListAndShowInClassOrder) {
    EXPECT_TRUE(AddTeacherXuankeChecked(doc, {"0000", "00101", "000", 2}));
    EXPECT_TRUE(AddTeacherXuankeChecked(doc, {"0001", "00101", "000", 2}));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_TEACHERXUANKE_ADD, HINT_TEACHERXUANKE_ADD}));
    EXPECT_EQ(Subjects("00101"), (Texts{"Bio (正课)", "Chinese (早读)"}));
    EXPECT_FALSE(AddTeacherXuankeChecked(doc, {"0000", "00101", "000", 1}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kTeacherXuankeTooMany);
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::Ok);

    AddTeacherXuankeChecked(doc, {"0000", "00201", "000", 1});
    AddTeacherXuankeChecked(doc, {"0000", "00101", "004", 1});
    // Ann's rows come sorted by subject, then by class: Bio 00101, Math 00101, Math 00201. Columns
    // are subject, class, count and type text.
    const auto rows = TeacherXuankeRowsOfTeacher(D(), "0000");
    EXPECT_EQ(Column(rows, 0), (Texts{"Bio", "Math", "Math"}));
    EXPECT_EQ(Column(rows, 1), (Texts{"一(1)", "一(1)", "二(1)"}));
    EXPECT_EQ(Column(rows, 2), (Texts{"1", "2", "1"}));
    EXPECT_EQ(Column(rows, 3), (Texts{"正课", "正课", "正课"}));
}

// Ann is listed before Bob by teacher id, although Bob was added first. The self-study row comes
// from grade 001's Self 2 course, not from Cid's assignment. It has no teacher and is flagged
// selfStudy.
TEST_F(TeacherXuanke, ClassListShowsSelfStudyAndTeachersInIdOrder) {
    doc.Xuanke("0001", "00101", "000", 1).Xuanke("0000", "00101", "000", 2).Xuanke("0002", "00102", "000", 1);
    doc.Xuanke("0002", "00101", "003", 1);  // a self-study assignment is not listed
    const auto rows = TeacherXuankeRowsOfBanji(D(), "00101");
    EXPECT_EQ(Column(rows, 0), (Texts{"Math", "Math", "Self"}));
    EXPECT_EQ(Column(rows, 1), (Texts{"Ann", "Bob", ""}));
    EXPECT_EQ(Column(rows, 2), (Texts{"2", "1", "2"}));
    EXPECT_EQ(Column(rows, 3), (Texts{"正课", "正课", "自习"}));
    EXPECT_TRUE(rows[2].selfStudy);
    // A grade without courses still lists the class's assignments.
    doc.Xuanke("0000", "00201", "004", 1);
    EXPECT_EQ(Column(TeacherXuankeRowsOfBanji(D(), "00201"), 0), (Texts{"Bio"}));

    EXPECT_EQ(TeacherXuankeTeacherLabel(D(), "0001"), "教师:Bob  0001");
    EXPECT_EQ(TeacherXuankeBanjiLabel(D(), "00102"), "班级:一(2)  00102");
    // Without a teacher or class, or one gone, the caption stands alone.
    EXPECT_EQ(TeacherXuankeTeacherLabel(D(), "0009"), "教师:");
    EXPECT_EQ(TeacherXuankeTeacherLabel(D(), ""), "教师:");
    EXPECT_EQ(TeacherXuankeBanjiLabel(D(), "00109"), "班级:");
    EXPECT_TRUE(TeacherXuankeRowsOfTeacher(D(), "0009").empty());
}

// Ann holds 3 assignments, and 00101 has 4 ordinary Math lessons of hers. Lesson 00004 is type 2,
// and 00005 belongs to Bob; both must survive.
TEST_F(TeacherXuanke, DeleteAsksOnceAndTakesOrdinaryLessons) {
    doc.Xuanke("0000", "00101", "000", 4).Xuanke("0000", "00101", "004", 1).Xuanke("0000", "00201", "000", 1);
    doc.Xuanke("0001", "00102", "000", 4);
    for (int i = 0; i < 4; ++i) doc.Lesson("0000" + std::to_string(i), "00101", "000", "0000", Ts(1, i + 1, 1));
    doc.Lesson("00004", "00101", "000", "0000", Ts(2, 1, 1), 2);  // combined lesson stays
    doc.Lesson("00005", "00102", "000", "0001", Ts(2, 2, 1));     // another teacher's stays

    const auto rows = TeacherXuankeRowsOfTeacher(D(), "0000");
    ASSERT_EQ(rows.size(), 3u);
    // A row chosen twice, and one the table lost meanwhile, are passed over.
    std::vector<jgTeacherXuanke> records = CollectTeacherXuankeRows(D(), rows);
    // Adds a duplicate of the last record and an unknown teacher's record. Deletion skips both,
    // still asks only once, and sends exactly one delete hint, last.
    records.insert(records.begin() + 1, records.back());
    records.push_back(jgTeacherXuanke{"0009", "00101", "000", 1});
    host.Answer(MsgResult::Yes);
    EXPECT_TRUE(DeleteTeacherXuankeRecords(doc, records, TeacherXuankeList::OfTeacher));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kTeacherXuankeDeleteQuestion);
    EXPECT_EQ(host.messages[0].caption, kTeacherXuankeDeleteCaption);
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    const std::vector<int> hints = host.HintCodes();
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back(), HINT_TEACHERXUANKE_DELETE);
    EXPECT_EQ(std::count(hints.begin(), hints.end(), HINT_TEACHERXUANKE_DELETE), 1);
    // Only Bob's assignment remains, and only the two protected lessons remain.
    EXPECT_EQ(D().TeacherXuanke.working.GetCount(), 1);
    EXPECT_EQ(D().CourseAll.working.GetCount(), 2);

    // No: nothing changes.
    host.Clear();
    // Answering No returns false, keeps Bob's assignment and sends no hint.
    host.Answer(MsgResult::No);
    EXPECT_FALSE(DeleteTeacherXuankeRecords(doc, CollectTeacherXuankeRows(D(), TeacherXuankeRowsOfTeacher(D(), "0001")),
                                            TeacherXuankeList::OfTeacher));
    EXPECT_EQ(D().TeacherXuanke.working.GetCount(), 1);
    EXPECT_TRUE(host.HintCodes().empty());
}

// Class 00101's only row is the self-study row from its grade course. Deleting it is refused with
// a message, and no question is asked.
TEST_F(TeacherXuanke, SelfStudyRowsAloneAreNothingToDelete) {
    const auto rows = TeacherXuankeRowsOfBanji(D(), "00101");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(DeleteTeacherXuankeRecords(doc, CollectTeacherXuankeRows(D(), rows), TeacherXuankeList::OfBanji));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kTeacherXuankeNoBanjiRow);
    EXPECT_TRUE(host.HintCodes().empty());
}

// On an empty table, delete-all still asks and returns true, but sends no hint.
TEST_F(TeacherXuanke, DeleteAllAsksOnAnEmptyTableAndSendsNoHint) {
    host.Answer(MsgResult::Yes);
    EXPECT_TRUE(DeleteAllTeacherXuanke(doc));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kTeacherXuankeDeleteAllQuestion);
    EXPECT_TRUE(host.HintCodes().empty());

    // Class 00101 has Math and Bio fully taken, so only Chinese is offered. The duplicated row for
    // 00102 Chinese must go too, since the count is 0 afterward.
    doc.Xuanke("0000", "00101", "000", 4).Xuanke("0001", "00101", "004", 5).Xuanke("0000", "00102", "001", 2);
    doc.Xuanke("0000", "00102", "001", 2);  // a row the file holds twice goes with its key
    doc.Hebanke(jgHebankeT{"000", "0001", "004", 1, 2, ""}, {"00101", "00102"});
    EXPECT_EQ(Subjects("00101"), (Texts{"Chinese (早读)"}));
    host.Clear();
    host.Answer(MsgResult::Yes);
    EXPECT_TRUE(DeleteAllTeacherXuanke(doc));
    EXPECT_EQ(D().TeacherXuanke.working.GetCount(), 0);
    EXPECT_EQ(host.HintCodes().back(), HINT_TEACHERXUANKE_DELETE);
    // With assignments gone, every subject returns. Bio still loses the 1 lesson in the hebanke
    // row, leaving 4.
    EXPECT_EQ(Subjects("00101"), (Texts{"Bio (正课)", "Chinese (早读)", "Math (正课)"}));
    EXPECT_EQ(RemainingLessonCount(D(), "00101", "004").value, 4);  // 5 less the combined lesson
}

// The step lists are compared exactly, including the repeated FillWorkload, FillAllKecheng and
// ShowRemaining steps. GRADEINFO_UPDATE and COURSEALL_DELETE map to no steps.
TEST_F(TeacherXuanke, HintStepsRunEveryGroupInOrder) {
    using S = TeacherXuankeStep;
    using V = std::vector<S>;
    EXPECT_EQ(TeacherXuankeStepsFor(HINT_BANJIINFO_UPDATE),
              (V{S::FillTeacherRows, S::FillBanjiRows, S::FillWorkload, S::FillAllKecheng, S::FillClassBox,
                 S::InitAllKecheng}));
    EXPECT_EQ(TeacherXuankeStepsFor(HINT_TEACHERINFO_UPDATE),
              (V{S::FillTeacherRows, S::FillBanjiRows, S::FillWorkload, S::FillAllKecheng, S::FillWorkload,
                 S::FillAllKecheng, S::FillTeacherBox}));
    EXPECT_EQ(TeacherXuankeStepsFor(HINT_TEACHERXUANKE_ADD),
              (V{S::FillTeacherRows, S::FillBanjiRows, S::FillWorkload, S::FillAllKecheng, S::ShowTotals,
                 S::ShowRemaining, S::FillSubjectBox, S::ShowRemaining}));
    EXPECT_EQ(TeacherXuankeStepsFor(HINT_SUBJECTINFO_UPDATE),
              (V{S::FillTeacherRows, S::FillBanjiRows, S::FillWorkload, S::FillAllKecheng, S::FillSubjectBox,
                 S::InitAllKecheng}));
    EXPECT_EQ(TeacherXuankeStepsFor(HINT_JIAOYANZUINFO_DELETE), (V{S::FillGroupCombo}));
    EXPECT_EQ(TeacherXuankeStepsFor(HINT_HEBANKE_ADD), (V{S::FillSubjectBox, S::ShowRemaining}));
    EXPECT_EQ(TeacherXuankeStepsFor(HINT_GRADEXUANKE_UPDATE), (V{S::FillSubjectBox, S::ShowRemaining}));
    EXPECT_TRUE(TeacherXuankeStepsFor(HINT_COURSEALL_DELETE).empty());
    EXPECT_TRUE(TeacherXuankeStepsFor(HINT_GRADEINFO_UPDATE).empty());
}

// nullopt means no group filter. A group without teachers and a group that does not exist both
// give empty lists. Groups come out as Arts then Maths, not in the order they were added.
TEST_F(TeacherXuanke, BoxesFilterByGroup) {
    AddGroup(doc, "000", "Maths");
    AddGroup(doc, "001", "Arts");
    SetTeacherGroup(doc, "0001", "000");
    SetTeacherGroup(doc, "0002", "000");
    EXPECT_EQ(TextsOf(TeacherBoxEntries(D(), std::nullopt)), (Texts{"Ann", "Bob", "Cid"}));
    EXPECT_EQ(TextsOf(TeacherBoxEntries(D(), "000")), (Texts{"Bob", "Cid"}));
    EXPECT_TRUE(TeacherBoxEntries(D(), "001").empty());
    EXPECT_TRUE(TeacherBoxEntries(D(), "009").empty());  // a group that has gone
    EXPECT_EQ(TextsOf(GroupBoxEntries(D())), (Texts{"Arts", "Maths"}));
    EXPECT_EQ(TextsOf(ClassBoxEntries(D(), std::nullopt)), (Texts{"一(1)", "一(2)", "二(1)"}));
}

// The view ends at 100 + 1000 = 1100. The 300-wide dialog is placed 20 short of that, at 780, and
// 10 below the view's top. The second dialog sits 10 further left: 780 − 10 − 300 = 470.
TEST(TeacherXuankeDialogs, PlacedFromTheViewsRightEdgeSideBySide) {
    const ScreenRect work = WorkloadDialogPlace({100, 200, 1000, 600}, 300, 400);
    EXPECT_EQ(work, (ScreenRect{780, 210, 300, 400}));
    EXPECT_EQ(AllKechengDialogPlace(work), (ScreenRect{470, 210, 300, 400}));
}

}  // namespace
