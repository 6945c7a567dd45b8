/*
 * Checks the grade course rules: rows listed by grade or by subject with optional filters, box
 * entries, add refusals, the refresh flags for each hint, and the checked add and delete with
 * their messages and hints. GradeXuankeRules builds two named grades, three subjects, one of them
 * type 9 with no type text, and a room type. GradeXuankeEdits adds a class, a teacher and two
 * selections under grade 001, attaching its ScriptedHost only after those edits.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "document/course_doc_hint.h"
#include "support/scripted_host.h"
#include "views/assignment/core/assignment_fixture.h"
#include "views/assignment/core/grade_xuanke_rules.h"

namespace {

// Keeps only the display cells of each row.
std::vector<std::vector<std::string>> Texts(const std::vector<GradeXuankeListRow>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows) out.push_back(r.texts);
    return out;
}

class GradeXuankeRules : public ::testing::Test {
protected:
    void SetUp() override {
        doc.Grade("001").Grade("002");
        NameGrade(doc, "001", "G1", 2);
        NameGrade(doc, "002", "G2", 1);
        doc.Subject("000", 1, "Math").Subject("001", 2, "Read").Subject("002", 9, "Odd");
        doc.RoomType("000", "Lab");
        // The fourth argument is the room type, which shows as Lab in the rows. Grade 002 is added
        // first, but listing still orders by grade and then by subject id.
        doc.GradeCourse("002", "000", 4).GradeCourse("001", "001", 2).GradeCourse("001", "000", 5, "000");
        doc.GradeCourse("001", "002", 1);
    }
    SchoolDoc doc;
};

TEST_F(GradeXuankeRules, ListsByGradeAndBySubjectWithTheirFilters) {
    using R = std::vector<std::vector<std::string>>;
    EXPECT_EQ(Texts(GradeXuankeRowsByGrade(doc.Data(), std::nullopt)),
              (R{{"G1", "Math", "正课", "5", "Lab"},
                 {"G1", "Read", "早读", "2", ""},
                 {"G1", "Odd", "", "1", ""},
                 {"G2", "Math", "正课", "4", ""}}));
    EXPECT_EQ(Texts(GradeXuankeRowsByGrade(doc.Data(), std::string("002"))), (R{{"G2", "Math", "正课", "4", ""}}));
    // A grade with no rows yields an empty list.
    EXPECT_TRUE(GradeXuankeRowsByGrade(doc.Data(), std::string("003")).empty());

    const auto bySubject = GradeXuankeRowsBySubject(doc.Data(), std::string("000"));
    EXPECT_EQ(Texts(bySubject), (R{{"Math", "G1", "正课", "5", "Lab"}, {"Math", "G2", "正课", "4", ""}}));
    // Rows keep the grade and subject ids behind their texts.
    EXPECT_EQ(bySubject[1].grade, "002");
    EXPECT_EQ(bySubject[1].subject, "000");
    EXPECT_EQ(GradeXuankeRowsBySubject(doc.Data(), std::nullopt).size(), 4u);
}

TEST_F(GradeXuankeRules, BoxEntriesCarryIdsAndTypeTexts) {
    // Sorted by name: Math, Odd, Read. Type 9 gets no suffix.
    const auto subjects = SubjectBoxEntries(doc.Data().SubjectInfo.working);
    ASSERT_EQ(subjects.size(), 3u);
    EXPECT_EQ(subjects[0].id, "000");
    EXPECT_EQ(subjects[0].text, "Math (正课)");
    EXPECT_EQ(subjects[1].text, "Odd");
    EXPECT_EQ(subjects[2].text, "Read (早读)");
    EXPECT_EQ(GradeBoxEntries(doc.Data().GradeInfo.working)[1].text, "G2");
    EXPECT_EQ(JiaoshiBoxEntries(doc.Data().JiaoshiInfo.working)[0].id, "000");
}

TEST_F(GradeXuankeRules, AddRefusalsInOrder) {
    const GradeXuankeIndex& t = doc.Data().GradeXuanke.working;
    // Checked in order: grade, subject, a count of at most zero, then an existing grade and
    // subject pair. A count of 25 is accepted.
    EXPECT_EQ(GradeXuankeAddRefusal(t, "", "", 0), kGradeXuankeNoGrade);
    EXPECT_EQ(GradeXuankeAddRefusal(t, "002", "", 0), kGradeXuankeNoSubject);
    EXPECT_EQ(GradeXuankeAddRefusal(t, "002", "001", 0), kGradeXuankeBadCount);
    EXPECT_EQ(GradeXuankeAddRefusal(t, "002", "001", -3), kGradeXuankeBadCount);
    EXPECT_EQ(GradeXuankeAddRefusal(t, "002", "000", 3), kGradeXuankeExists);
    EXPECT_EQ(GradeXuankeAddRefusal(t, "002", "001", 25), "");
}

TEST(GradeXuankeRefreshTest, HintTable) {
    struct Case {
        int hint;
        bool lists, grade, subject, jiaoshi;
    };
    const Case cases[] = {
        {HINT_GRADEXUANKE_ADD, true, false, false, false},   {HINT_GRADEXUANKE_DELETE, true, false, false, false},
        {HINT_GRADEXUANKE_UPDATE, true, false, false, false}, {HINT_GRADEINFO_UPDATE, true, true, false, false},
        {HINT_SUBJECTINFO_UPDATE, true, false, true, false},  {HINT_JIAOSHIINFO_UPDATE, true, false, false, true},
        {HINT_GRADEINFO_ADD, false, true, false, false},      {HINT_GRADEINFO_DELETE, false, true, false, false},
        {HINT_SUBJECTINFO_ADD, false, false, true, false},    {HINT_SUBJECTINFO_DELETE, false, false, true, false},
        {HINT_JIAOSHIINFO_ADD, false, false, false, true},    {HINT_JIAOSHIINFO_DELETE, false, false, false, true},
        {HINT_TEACHERXUANKE_ADD, false, false, false, false}, {HINT_COURSEALL_DELETE, false, false, false, false},
        {HINT_BANJIINFO_UPDATE, false, false, false, false},
    };
    for (const Case& c : cases) {
        const GradeXuankeRefresh r = GradeXuankeRefreshFor(c.hint);
        EXPECT_EQ(r.lists, c.lists) << c.hint;
        EXPECT_EQ(r.gradeBox, c.grade) << c.hint;
        EXPECT_EQ(r.subjectBox, c.subject) << c.hint;
        EXPECT_EQ(r.jiaoshiBox, c.jiaoshi) << c.hint;
    }
}

}  // namespace

namespace {

class GradeXuankeEdits : public GradeXuankeRules {
protected:
    void SetUp() override {
        GradeXuankeRules::SetUp();
        doc.Class("00101").Teacher("0000");
        doc.Xuanke("0000", "00101", "000", 3).Xuanke("0000", "00101", "001", 1);
        host.Install();
        doc.SetHost(&host);
    }
    ScriptedHost host;
};

TEST_F(GradeXuankeEdits, AddShowsTheRefusalOrAddsWithItsHint) {
    // Grade 002 already has Math, so the add is refused even though the room type differs.
    EXPECT_FALSE(AddGradeXuankeChecked(doc, jgGradeXuanke{"002", "000", 3, "000"}));  // other room type
    EXPECT_FALSE(AddGradeXuankeChecked(doc, jgGradeXuanke{"", "000", 3, ""}));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, kGradeXuankeExists);
    EXPECT_EQ(host.messages[1].text, kGradeXuankeNoGrade);
    // Refusals are shown without a caption.
    EXPECT_EQ(host.messages[1].caption, "");
    EXPECT_TRUE(host.HintCodes().empty());

    // Count 30 is accepted and stored with one add hint.
    EXPECT_TRUE(AddGradeXuankeChecked(doc, jgGradeXuanke{"002", "001", 30, ""}));
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_GRADEXUANKE_ADD});
    const GradeXuankeIndex& t = doc.Data().GradeXuanke.working;
    EXPECT_EQ(t.GetAt(t.Find("002", "001")).num, 30);
}

TEST_F(GradeXuankeEdits, DeleteAsksOnceThenDeletesWithDependantsAndOneFinalHint) {
    // An empty selection shows a single message and asks no question.
    EXPECT_FALSE(DeleteGradeXuankeRows(doc, {}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kGradeXuankeNothingSelected);

    host.Clear();
    // The scripted No answer leaves all 4 rows and sends no hints.
    host.Answer(MsgResult::No);
    const std::vector<std::pair<std::string, std::string>> keys{{"001", "000"}, {"001", "001"}, {"002", "000"}};
    EXPECT_FALSE(DeleteGradeXuankeRows(doc, keys));
    EXPECT_EQ(doc.Data().GradeXuanke.working.GetCount(), 4);
    EXPECT_TRUE(host.HintCodes().empty());

    host.Clear();
    host.Answer(MsgResult::Yes);
    // Yes deletes three rows after a single warning. Ann's two selections in 00101 go with grade
    // 001's rows, and one delete hint comes last.
    EXPECT_TRUE(DeleteGradeXuankeRows(doc, keys));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kGradeXuankeDeleteQuestion);
    EXPECT_EQ(host.messages[0].caption, "警告");
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    const CourseDocData& d = doc.Data();
    EXPECT_EQ(d.GradeXuanke.working.GetCount(), 1);  // 001/002 stays
    EXPECT_EQ(d.TeacherXuanke.working.GetCount(), 0);
    const auto codes = host.HintCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), HINT_GRADEXUANKE_DELETE);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_GRADEXUANKE_DELETE), 1);
}

}  // namespace
