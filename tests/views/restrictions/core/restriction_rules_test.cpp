// The Qt-free half of the rule and pair views: list contents, the add and modify checks
// in their order, the delete of selected rows and the head-teacher mark planner.
#include <gtest/gtest.h>

#include <variant>

#include "document/course_doc_hint.h"
#include "support/scripted_host.h"
#include "support/school_builder.h"
#include "views/restrictions/core/guding_timeslice_planner.h"
#include "views/restrictions/core/rule_lists.h"
#include "views/restrictions/core/subject_day_huchi_rules.h"
#include "views/restrictions/core/subject_liantang_rules.h"
#include "views/restrictions/core/subject_quanxiao_rules.h"
#include "views/restrictions/core/teacher_kejie_huchi_rules.h"
#include "views/restrictions/core/zhengke_zaodu_rules.h"

namespace {

using Texts = std::vector<std::string>;

// Display texts of box entries, in order.
Texts TextsOf(const std::vector<BoxEntry>& entries) {
    Texts out;
    for (const BoxEntry& e : entries) out.push_back(e.text);
    return out;
}

// Joins each row's columns with "|" into one string, so a single expectation checks every column
// and the row order.
Texts RowTexts(const std::vector<EntryRow>& rows) {
    Texts out;
    for (const EntryRow& r : rows) {
        std::string line;
        for (const std::string& t : r.texts) line += (line.empty() ? "" : "|") + t;
        out.push_back(line);
    }
    return out;
}

// An add or modify check returns either a refusal message or the record to write. A record maps to
// "<record>" so accepted and refused cases sit in one table of strings.
template <class Rec>
std::string MessageOf(const std::variant<std::string, Rec>& v) {
    const std::string* m = std::get_if<std::string>(&v);
    return m ? *m : std::string("<record>");
}

// Grades 初一 (001, with 语文, 数学 and 早读 English) and 初二 (002, no course selection);
// subjects 001 Yuwen (正课), 002 Shuxue (正课), 003 Yingyu (早读), 004 Wanzixi (晚自习);
// teachers 0000 Zed, 0001 Amy, 0002 Bob.
class RestrictionRules : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Grade("001", 1, "初一").Grade("002", 1, "初二");
        doc.Subject("001", 1, "Yuwen").Subject("002", 1, "Shuxue").Subject("003", 2, "Yingyu").Subject("004", 3, "Wanzixi");
        doc.GradeCourse("001", "001", 5).GradeCourse("001", "002", 5).GradeCourse("001", "003", 2);
        doc.Teacher("0000", "Zed").Teacher("0001", "Amy").Teacher("0002", "Bob");
    }
    const CourseDocData& D() const { return doc.Data(); }

    ScriptedHost host;
    SchoolDoc doc;
};

// Entries follow the grade's course selections in subject order, and type filter 2 keeps only the
// 早读 subject.
TEST_F(RestrictionRules, SubjectBoxesFollowGradeAndTypeFilter) {
    EXPECT_EQ(TextsOf(GradeSubjectEntries(D(), "001", std::nullopt)),
              (Texts{"Yuwen (正课)", "Shuxue (正课)", "Yingyu (早读)"}));
    EXPECT_EQ(TextsOf(GradeSubjectEntries(D(), "001", 2)), (Texts{"Yingyu (早读)"}));
    // No selections (002), an empty grade ID, or a type no selected subject has (4) all give an
    // empty list.
    EXPECT_TRUE(GradeSubjectEntries(D(), "002", std::nullopt).empty());
    EXPECT_TRUE(GradeSubjectEntries(D(), "", std::nullopt).empty());
    EXPECT_EQ(TextsOf(GradeSubjectEntries(D(), "001", 4)), Texts{});
    // A course selection whose subject has gone is skipped.
    doc.Mut().SubjectInfo.working.Delete("002");
    EXPECT_EQ(TextsOf(GradeSubjectEntries(D(), "001", std::nullopt)), (Texts{"Yuwen (正课)", "Yingyu (早读)"}));
}

// Stores one rule of each kind so every check has an "exists" case, and adds a second 早读 subject
// 005 for the link checks.
TEST_F(RestrictionRules, AddChecksInTheirOrder) {
    doc.Liantang("001", "001", 2, 2);
    doc.AddSubjectResDayHuchi({"001", "001", "002"}, 0);
    doc.AddSubjectResQuanxiao({"002", 3}, 0);
    doc.AddTeacherResKejieHuchi({"0000", "0001"}, 0);
    doc.ZhengkeZaodu("001", "003");
    doc.Subject("005", 2, "Zaodu2");

    struct Case {
        std::string got, want;
    };
    // Each case leaves the earlier fields valid and breaks one more, so the message shows which
    // check runs first. For example, 001/004 gives the no-subject message because 004 is not one
    // of grade 001's courses.
    const Case cases[] = {
        // consecutive lessons
        {MessageOf(LiantangAddCheck(D(), "", "001", 2, 1)), kLiantangNoGrade},
        {MessageOf(LiantangAddCheck(D(), "001", "", 2, 1)), kLiantangNoSubject},
        {MessageOf(LiantangAddCheck(D(), "001", "004", 2, 1)), kLiantangNoSubject},  // not the grade's subject
        {MessageOf(LiantangAddCheck(D(), "001", "001", 0, 1)), kLiantangBadNum},
        {MessageOf(LiantangAddCheck(D(), "001", "001", 2, 0)), kLiantangBadCishu},
        {MessageOf(LiantangAddCheck(D(), "001", "001", 2, 1)), kLiantangExists},  // whatever its cishu
        {MessageOf(LiantangAddCheck(D(), "001", "001", 3, 1)), "<record>"},
        // day exclusion
        {MessageOf(DayHuchiAddCheck(D(), "", "001", "002")), kDayHuchiNoGrade},
        {MessageOf(DayHuchiAddCheck(D(), "001", "", "002")), kDayHuchiNoSubject1},
        {MessageOf(DayHuchiAddCheck(D(), "001", "001", "")), kDayHuchiNoSubject2},
        {MessageOf(DayHuchiAddCheck(D(), "001", "001", "001")), kDayHuchiSameSubject},
        {MessageOf(DayHuchiAddCheck(D(), "001", "002", "001")), kDayHuchiExists},
        {MessageOf(DayHuchiAddCheck(D(), "001", "001", "003")), "<record>"},
        // whole-school limit
        {MessageOf(QuanxiaoAddCheck(D(), "", 2)), kQuanxiaoNoSubject},
        {MessageOf(QuanxiaoAddCheck(D(), "001", 0)), kQuanxiaoBadLimit},
        {MessageOf(QuanxiaoAddCheck(D(), "002", 1)), kQuanxiaoExists},
        {MessageOf(QuanxiaoAddCheck(D(), "001", 1)), "<record>"},
        {QuanxiaoModifySelectionRefusal(0), kQuanxiaoNoRow},
        {QuanxiaoModifySelectionRefusal(2), kQuanxiaoOneRowOnly},
        {QuanxiaoModifySelectionRefusal(1), ""},
        {MessageOf(QuanxiaoModifyCheck(D(), "002", 0)), kQuanxiaoBadLimit},
        {MessageOf(QuanxiaoModifyCheck(D(), "002", 5)), "<record>"},
        // teacher exclusion
        {MessageOf(KejieHuchiAddCheck(D(), "", "0001")), kKejieHuchiNoTeacher1},
        {MessageOf(KejieHuchiAddCheck(D(), "0002", "")), kKejieHuchiNoTeacher2},
        {MessageOf(KejieHuchiAddCheck(D(), "0002", "0002")), kKejieHuchiSameTeacher},
        {MessageOf(KejieHuchiAddCheck(D(), "0001", "0000")), kKejieHuchiExists},
        {MessageOf(KejieHuchiAddCheck(D(), "0002", "0000")), "<record>"},
        // regular / morning-reading link: both taken gives the regular-subject message
        {MessageOf(ZhengkeZaoduAddCheck(D(), "", "003")), kZaoduNoZhengke},
        {MessageOf(ZhengkeZaoduAddCheck(D(), "002", "")), kZaoduNoZaodu},
        {MessageOf(ZhengkeZaoduAddCheck(D(), "001", "003")), kZaoduZhengkeTaken},
        {MessageOf(ZhengkeZaoduAddCheck(D(), "001", "005")), kZaoduZhengkeTaken},
        {MessageOf(ZhengkeZaoduAddCheck(D(), "002", "003")), kZaoduZaoduTaken},
        {MessageOf(ZhengkeZaoduAddCheck(D(), "002", "005")), "<record>"},
    };
    // The case index is streamed so a failure names its row in the table.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;

    // The same pair for another grade is accepted (when that grade offers both subjects).
    doc.GradeCourse("002", "001", 5).GradeCourse("002", "002", 5);
    EXPECT_EQ(MessageOf(DayHuchiAddCheck(D(), "002", "002", "001")), "<record>");
    // std::get throws if the check refused. An accepted record carries num and cishu exactly as
    // passed.
    const auto rule = std::get<jgSubjectLiantang>(LiantangAddCheck(D(), "001", "002", 3, 2));
    EXPECT_EQ(rule.num, 3);
    EXPECT_EQ(rule.cishu, 2);
}

TEST_F(RestrictionRules, ListRowsOrdersTextsAndMissingNames) {
    doc.Liantang("002", "002", 1, 3).Liantang("001", "003", 2, 2);
    // Rows sort by grade and read grade|subject|num|cishu, with subject shown as name[type]. The
    // builder's last two arguments come out reversed: Liantang(..., 1, 3) shows 3|1.
    EXPECT_EQ(RowTexts(LiantangRows(D())), (Texts{"初一|Yingyu[早读]|2|2", "初二|Shuxue[正课]|3|1"}));

    for (const char* s : {"001", "003", "002"}) doc.AddSubjectResQuanxiao({s, 2}, 0);
    // Inserted as 001, 003, 002, the rows come out in descending subject ID (003, 002, 001).
    EXPECT_EQ(RowTexts(QuanxiaoRows(D())), (Texts{"Yingyu[早读]|2", "Shuxue[正课]|2", "Yuwen[正课]|2"}));

    // Pairs by teacher1 ID whatever the names.
    doc.AddTeacherResKejieHuchi({"0002", "0000"}, 0);
    // Both orders of the 0000/0002 pair are stored, because these builder adds do not run
    // KejieHuchiAddCheck.
    doc.AddTeacherResKejieHuchi({"0000", "0002"}, 0);
    doc.AddTeacherResKejieHuchi({"0001", "0000"}, 0);
    // Rows sort by teacher1 ID (0000 Zed, 0001 Amy, 0002 Bob), whatever the names.
    EXPECT_EQ(RowTexts(KejieHuchiRows(D())), (Texts{"Zed|Bob", "Amy|Zed", "Bob|Zed"}));

    doc.Subject("005", 2, "Zaodu2");
    doc.ZhengkeZaodu("001", "003").ZhengkeZaodu("002", "005");
    // Shuxue's link (002) is listed before Yuwen's (001).
    EXPECT_EQ(RowTexts(ZhengkeZaoduRows(D())), (Texts{"Shuxue[正课]|Zaodu2[早读]", "Yuwen[正课]|Yingyu[早读]"}));
    // The box for type 1 holds only the regular subjects and the box for type 2 only the
    // morning-reading ones, including 005 added above.
    EXPECT_EQ(TextsOf(ZhengkeZaoduBoxEntries(D(), 1)), (Texts{"Shuxue (正课)", "Yuwen (正课)"}));
    EXPECT_EQ(TextsOf(ZhengkeZaoduBoxEntries(D(), 2)), (Texts{"Yingyu (早读)", "Zaodu2 (早读)"}));

    doc.AddSubjectResDayHuchi({"001", "002", "001"}, 0);
    EXPECT_EQ(RowTexts(DayHuchiRows(D())), (Texts{"初一|Shuxue[正课]|Yuwen[正课]"}));

    // Rows naming a missing grade, subject or teacher show the identifier.
    doc.Mut().GradeInfo.working.RemoveAll();
    doc.Mut().SubjectInfo.working.RemoveAll();
    doc.Mut().TeacherInfo.working.RemoveAll();
    EXPECT_EQ(RowTexts(LiantangRows(D())), (Texts{"001|003|2|2", "002|002|3|1"}));
    EXPECT_EQ(RowTexts(DayHuchiRows(D())), (Texts{"001|002|001"}));
    EXPECT_EQ(RowTexts(QuanxiaoRows(D())).front(), "003|2");
    EXPECT_EQ(RowTexts(KejieHuchiRows(D())).front(), "0000|0002");
    EXPECT_EQ(RowTexts(ZhengkeZaoduRows(D())).front(), "002|005");
}

TEST_F(RestrictionRules, DeleteCollectsFirstAndHintsOnce) {
    doc.AddTeacherResKejieHuchi({"0000", "0001"}, 0);
    doc.AddTeacherResKejieHuchi({"0000", "0002"}, 0);
    doc.AddTeacherResKejieHuchi({"0001", "0002"}, 0);
    doc.AddTeacherResKejieHuchi({"0002", "0001"}, 0);
    host.Clear();
    // An empty selection returns false, posts exactly one message and sends no hint.
    EXPECT_FALSE(DeleteKejieHuchiRows(doc, {}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kRuleNothingSelected);
    EXPECT_TRUE(host.hints.empty());

    host.Clear();
    // Row IDs are read before the delete. Three of the four pairs go in one call, leaving only
    // Amy|Bob.
    const std::vector<EntryRow> rows = KejieHuchiRows(D());
    EXPECT_TRUE(DeleteKejieHuchiRows(doc, {rows[0].id, rows[1].id, rows[3].id}));
    // One delete hint for the whole batch, with null sender and object, not one hint per row.
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_TEACHERRESKEJIEHUCHI_DELETE}));
    EXPECT_EQ(host.hints[0].sender, nullptr);
    EXPECT_EQ(host.hints[0].object, nullptr);
    EXPECT_EQ(RowTexts(KejieHuchiRows(D())), (Texts{"Amy|Bob"}));

    // The link delete passes the stored pair; a key no longer in the table is passed over.
    doc.ZhengkeZaodu("001", "003");
    host.Clear();
    // The second key names a pair (002, 003) that is not stored. It is passed over and the call
    // still returns true because the real row was deleted.
    EXPECT_TRUE(DeleteZhengkeZaoduRows(doc, {ZhengkeZaoduRows(D())[0].id, RowKey({"002", "003"})}));
    EXPECT_EQ(D().ZhengkeZaodu.working.GetCount(), 0);
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_ZHENGKEZAODU_DELETE}));
}

// PlanGudingMarks compares the clicked cells with the stored head-teacher slots. ApplyGudingPlan
// writes only the differences and returns whether anything was written.
TEST_F(RestrictionRules, GudingPlannerWritesExactlyTheDifferences) {
    int self = 0;
    doc.Week(2, 0, 2, 0, 0);
    const Timeslice a = Ts(1, 1, 1), b = Ts(1, 2, 1), c = Ts(2, 1, 1);
    // One unmarked cell clicked: one add, one hint with the view as sender and object.
    host.Clear();
    // Cell a carries a mark (2) and is not stored, so it is added. b and c carry 0 and are not
    // stored, so nothing happens for them. The hint's sender and object are the pointer passed in.
    EXPECT_TRUE(ApplyGudingPlan(doc, PlanGudingMarks({{a, 2}, {b, 0}, {c, 0}}, D().Banzhuren_guding_timeslice.working), &self));
    EXPECT_EQ(D().Banzhuren_guding_timeslice.working, (TimesliceList{a}));
    ASSERT_EQ(host.HintCodes(), (std::vector<int>{HINT_BANZHUREN_GUDING_TIMESLICE}));
    EXPECT_EQ(host.hints[0].sender, &self);
    EXPECT_EQ(host.hints[0].object, &self);
    // A stored slot reads back as tag 2 and an unstored one as 0.
    EXPECT_EQ(GudingTag(D().Banzhuren_guding_timeslice.working, a), 2);
    EXPECT_EQ(GudingTag(D().Banzhuren_guding_timeslice.working, b), 0);
    // Clicked again: one delete, the same hint.
    host.Clear();
    // a back at 0 while stored gives exactly one delete and the same single hint code.
    EXPECT_TRUE(ApplyGudingPlan(doc, PlanGudingMarks({{a, 0}, {b, 0}, {c, 0}}, D().Banzhuren_guding_timeslice.working), &self));
    EXPECT_TRUE(D().Banzhuren_guding_timeslice.working.empty());
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_BANZHUREN_GUDING_TIMESLICE}));
    // A marked slot left out of the cells (no cell, or not scheduled) is neither written
    // nor deleted; no cells write nothing.
    doc.HeadTeacherSlot(Ts(5, 1, 1));
    host.Clear();
    // The stored slot has no cell, so no op is planned. The call returns false and sends no hint,
    // and an empty cell list behaves the same.
    EXPECT_FALSE(ApplyGudingPlan(doc, PlanGudingMarks({{a, 0}}, D().Banzhuren_guding_timeslice.working), &self));
    EXPECT_FALSE(ApplyGudingPlan(doc, PlanGudingMarks({}, D().Banzhuren_guding_timeslice.working), &self));
    EXPECT_EQ(D().Banzhuren_guding_timeslice.working, (TimesliceList{Ts(5, 1, 1)}));
    EXPECT_TRUE(host.hints.empty());
}

}  // namespace
