/*
 * Tests the hebanke rules. The tests cover which classes a subject still offers, the bounds on the
 * lesson count, the row texts of the school and teacher lists, and the order in which an add is
 * refused. They also check how a free id is chosen, how deletion also takes the linked lessons and
 * sends one hint, and which refresh steps follow each document hint. The fixture attaches a
 * ScriptedHost so that every message and hint can be inspected.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "document/course_doc_hint.h"
#include "platform/format.h"
#include "support/scripted_host.h"
#include "views/assignment/core/assignment_fixture.h"
#include "views/assignment/core/hebanke_rules.h"

namespace {

using Texts = std::vector<std::string>;

Texts TextsOf(const std::vector<BoxEntry>& entries) {
    Texts out;
    for (const BoxEntry& e : entries) out.push_back(e.text);
    return out;
}

// Joins each row's cells with "|", so a whole row compares as one string.
Texts Joined(const std::vector<HebankeListRow>& rows) {
    Texts out;
    for (const auto& r : rows) {
        std::string line;
        for (std::size_t c = 0; c < r.texts.size(); ++c) line += (c ? "|" : "") + r.texts[c];
        out.push_back(line);
    }
    return out;
}

// Grade 001 (classes 00101, 00102), grade 002 (00201). Subjects Math (000, 1, 5 a week in
// both grades), Read (001, 2, 3 in grade 001), Self (002, 4). Teachers Ann (0000), Bob
// (0001). Room type Lab (000).
class Hebanke : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Grade("001", 2).Grade("002", 1);
        doc.Class("00101", 40, "一(1)").Class("00102", 40, "一(2)").Class("00201", 40, "二(1)");
        for (const char* id : {"00101", "00102", "00201"}) SetShortName(id);
        doc.Subject("000", 1, "Math").Subject("001", 2, "Read").Subject("002", 4, "Self");
        doc.Teacher("0000", "Ann").Teacher("0001", "Bob");
        doc.RoomType("000", "Lab");
        doc.GradeCourse("001", "000", 5).GradeCourse("001", "001", 3).GradeCourse("002", "000", 5);
    }
    // Sets the short name to "c" plus the id from its fourth character, in both tables. "00101"
    // and "00201" both become "c01", and that is why a row over those two classes reads "c01 c01".
    void SetShortName(const std::string& id) {
        for (BanjiInfoIndex* t : {&doc.Mut().BanjiInfo.stored, &doc.Mut().BanjiInfo.working}) {
            jgBanjiInfo b = t->GetById(id);
            b.jiancheng = "c" + id.substr(3);
            t->Update(b);
        }
    }
    const CourseDocData& D() const { return doc.Data(); }
    Texts Classes(const std::string& subject) const { return TextsOf(HebankeClassEntries(D(), subject)); }
    // One string per head row: id|teacher|subject|num|banjishu|jiaoshi|members. Members are
    // gathered from the B rows between the first and last index for that id, so they must be
    // stored contiguously. A negative first index adds no members.
    Texts Heads() const {
        Texts out;
        const HebankeIndex h = doc.GetHebankeList();
        for (int i = 0; i < h.GetTCount(); ++i) {
            const jgHebankeT t = h.GetTAt(i);
            std::string members;
            for (int k = h.FindFirstBById(t.id); k >= 0 && k <= h.FindLastBById(t.id); ++k) members += h.GetBAt(k).banji + ",";
            out.push_back(t.id + "|" + t.teacher + "|" + t.subject + "|" + FormatInt(t.num) + "|" +
                          FormatInt(t.banjishu) + "|" + t.jiaoshi + "|" + members);
        }
        return out;
    }

    ScriptedHost host;
    SchoolDoc doc;
};

// Classes are listed only while their grade has the subject with lessons still free. An empty or
// unknown subject lists none.
TEST_F(Hebanke, ClassesAndCountFollowTheFreeLessons) {
    EXPECT_EQ(Classes("000"), (Texts{"一(1)", "一(2)", "二(1)"}));
    EXPECT_EQ(Classes("001"), (Texts{"一(1)", "一(2)"}));  // grade 002 has no such course
    EXPECT_TRUE(Classes("").empty());
    EXPECT_TRUE(Classes("009").empty());

    // Handed out in full: the class leaves; odd 2 / even 1 takes 2, not 3.
    doc.Xuanke("0000", "00102", "000", 5);
    doc.Danshuangke({"000", "00101", 2}, {"000", "0000", "000", 1, ""}, {"000", "0001", "001", 2, ""});
    EXPECT_EQ(Classes("000"), (Texts{"一(1)", "二(1)"}));

    // Class 00101 has 5 − 2 = 3 free Math lessons and 00201 has 5. The maximum and the proposed
    // value are 3, the smaller of the two.
    const LessonCount c = HebankeLessonCount(D(), {"00101", "00201"}, "000");
    EXPECT_EQ(c.minimum, 0);
    EXPECT_EQ(c.maximum, 3);
    EXPECT_EQ(c.value, 3);
    // No classes, no subject, or only an unknown class each give a maximum and a value of 0.
    for (const LessonCount& none : {HebankeLessonCount(D(), {}, "000"), HebankeLessonCount(D(), {"00101"}, ""),
                                    HebankeLessonCount(D(), {"00199"}, "000")}) {
        EXPECT_EQ(none.maximum, 0);
        EXPECT_EQ(none.value, 0);
    }
}

// The expected order is not id order: Ann before Bob, then Math before Read. Room type 009 no
// longer exists, so its cell is empty rather than causing the row to be dropped.
TEST_F(Hebanke, RowTextsAndCaption) {
    doc.Hebanke({"001", "0001", "000", 2, 2, ""}, {"00101", "00201"});
    doc.Hebanke({"000", "0001", "001", 1, 2, "000"}, {"00102", "00101"});
    doc.Hebanke({"002", "0000", "000", 3, 2, "009"}, {"00101", "00102"});  // its room type has gone
    EXPECT_EQ(Joined(HebankeSchoolRows(D())),
              (Texts{"002|Ann|Math-正课|c01 c02 ||3", "001|Bob|Math-正课|c01 c01 ||2", "000|Bob|Read-早读|c01 c02 |Lab|1"}));
    // The teacher's rows drop the teacher column. An empty or unknown teacher gives no rows, but
    // the caption still shows its prefix.
    EXPECT_EQ(Joined(HebankeRowsOfTeacher(D(), "0001")),
              (Texts{"001|Math-正课|c01 c01 ||2", "000|Read-早读|c01 c02 |Lab|1"}));
    EXPECT_TRUE(HebankeRowsOfTeacher(D(), "").empty());
    EXPECT_TRUE(HebankeRowsOfTeacher(D(), "0009").empty());
    EXPECT_EQ(HebankeTeacherCaption(D(), "0001"), "教师: Bob");
    EXPECT_EQ(HebankeTeacherCaption(D(), ""), "教师: ");
}

// Each case clears the host and expects exactly one refusal, in this order: subject first, then a
// missing or unknown teacher, then fewer than two known classes (00199 does not count), and the
// count last. None may add a row or send a hint.
TEST_F(Hebanke, AddRefusalsInOrder) {
    struct Case {
        HebankeChoice choice;
        int count;
        const char* message;
    };
    const Case cases[] = {
        {{"", "", {}, ""}, 1, kHebankeNoSubject},
        {{"", "000", {"00101", "00102"}, ""}, 1, kHebankeNoTeacher},
        {{"0009", "000", {"00101", "00102"}, ""}, 1, kHebankeNoTeacher},
        {{"0000", "000", {"00101"}, ""}, 1, kHebankeTooFewClasses},
        {{"0000", "000", {"00101", "00199"}, ""}, 1, kHebankeTooFewClasses},
        {{"0000", "000", {"00101", "00102"}, ""}, 0, kHebankeBadCount},
    };
    for (const Case& c : cases) {
        host.Clear();
        EXPECT_FALSE(AddHebankeChecked(doc, c.choice, c.count));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_TRUE(host.hints.empty());
    }
    EXPECT_TRUE(Heads().empty());
}

// The first add takes 000 and sends HINT_HEBANKE_ADD.
TEST_F(Hebanke, AddTakesTheFirstFreeIdOfWorkingAndStoredRows) {
    ASSERT_TRUE(AddHebankeChecked(doc, {"0000", "000", {"00101", "00201"}, ""}, 2));
    EXPECT_EQ(Heads(), Texts{"000|0000|000|2|2||00101,00201,"});
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_HEBANKE_ADD});

    // "000" and "002" there: "001"; then "000" deleted but not saved stays blocked.
    doc.Hebanke({"002", "0001", "001", 1, 2, ""}, {"00101", "00102"});
    ASSERT_TRUE(AddHebankeChecked(doc, {"0001", "000", {"00101", "00102", "00201"}, "000"}, 1));
    EXPECT_EQ(Heads()[1], "001|0001|000|1|3|000|00101,00102,00201,");
    // After MarkSaved, 000 is in the stored table. Deleting it from the working table leaves it
    // blocked, so the next free id skips 000, 001 and 002 and lands on 003.
    doc.MarkSaved();
    doc.DeleteHebanke("000", 1);
    ASSERT_TRUE(AddHebankeChecked(doc, {"0000", "000", {"00101", "00102"}, ""}, 1));
    EXPECT_EQ(Heads().back().substr(0, 3), "003");
}

// All 1000 three-digit ids from 000 to 999 are taken. The no-free-id refusal comes first, even
// though count 0 would also be refused.
TEST_F(Hebanke, AllIdsTakenGivesTheLimitBeforeTheCount) {
    for (int n = 0; n <= 999; ++n) doc.Hebanke({FormatZeroPadded(n, 3), "0000", "000", 1, 2, ""}, {"00101", "00102"});
    EXPECT_FALSE(AddHebankeChecked(doc, {"0000", "000", {"00101", "00102"}, ""}, 0));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kHebankeNoFreeId);
}

// The four lessons are linked to heads 000, 000, 002 and 003 through hebanid.
TEST_F(Hebanke, DeleteRemovesLastFirstWithTheirLessonsAndOneHint) {
    doc.Hebanke({"000", "0000", "000", 1, 2, ""}, {"00101", "00102"});
    doc.Hebanke({"001", "0000", "001", 1, 2, ""}, {"00101", "00102"});
    doc.Hebanke({"002", "0001", "000", 1, 2, ""}, {"00101", "00201"});
    doc.Hebanke({"003", "0001", "001", 1, 2, ""}, {"00101", "00102"});
    for (const auto& [lesson, banji, teacher, heban] :
         std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
             {"00001", "00101", "0000", "000"}, {"00002", "00102", "0000", "000"}, {"00003", "00201", "0001", "002"},
             {"00004", "00101", "0001", "003"}}) {
        jgCourseAll l;
        l.id = lesson;
        l.banji = banji;
        l.teacher = teacher;
        l.subject = "000";
        l.hebanid = heban;
        l.type = 2;
        l.ts = Ts(1, 1, 1);
        doc.Lesson(l);
    }

    // An empty selection is refused with a message and changes nothing.
    EXPECT_FALSE(DeleteHebankeRows(doc, {}));
    EXPECT_EQ(host.messages.at(0).text, kHebankeNothingSelected);
    host.Clear();

    // Deleting three heads also removes their three linked lessons, leaving only 003's. One delete
    // hint is sent for the whole batch, and it is the last hint sent.
    ASSERT_TRUE(DeleteHebankeRows(doc, {"002", "000", "001"}));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Heads(), Texts{"003|0001|001|1|2||00101,00102,"});
    const CourseAllIndex& lessons = D().CourseAll.working;
    ASSERT_EQ(lessons.GetCount(), 1);
    EXPECT_EQ(lessons.GetAtById(0).hebanid, "003");
    const std::vector<int> codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_HEBANKE_DELETE), 1);
    EXPECT_EQ(codes.back(), HINT_HEBANKE_DELETE);
}

// Each hint maps to a fixed list of refresh steps. COURSEALL_DELETE maps to none.
TEST(HebankeSteps, HintsRefillInTheTablesOrder) {
    using S = HebankeStep;
    EXPECT_EQ(HebankeStepsFor(HINT_HEBANKE_DELETE),
              (std::vector<S>{S::FillTeacherRows, S::FillSchoolRows, S::FillClassBox, S::ShowRemaining}));
    EXPECT_EQ(HebankeStepsFor(HINT_BANJIINFO_UPDATE),
              (std::vector<S>{S::FillTeacherRows, S::FillSchoolRows, S::FillClassBox, S::ShowRemaining}));
    EXPECT_EQ(HebankeStepsFor(HINT_TEACHERINFO_UPDATE),
              (std::vector<S>{S::FillTeacherRows, S::FillSchoolRows, S::FillTeacherBox}));
    EXPECT_EQ(HebankeStepsFor(HINT_SUBJECTINFO_UPDATE),
              (std::vector<S>{S::FillTeacherRows, S::FillSchoolRows, S::FillSubjectBox}));
    EXPECT_EQ(HebankeStepsFor(HINT_JIAOSHIINFO_DELETE), std::vector<S>{S::FillJiaoshiBox});
    EXPECT_EQ(HebankeStepsFor(HINT_JIAOYANZUINFO_DELETE), std::vector<S>{S::FillGroupCombo});
    EXPECT_TRUE(HebankeStepsFor(HINT_COURSEALL_DELETE).empty());
}

}  // namespace
