/*
 * Tests the planners and appliers that write one restriction value for several targets at once.
 * They cover per-slot subject tags across grades, daily limits for teachers and for subjects,
 * weekly period and half-day limits, and teacher slot tags. Each Plan function reads the document,
 * drops targets that are gone or lack a course selection of the subject, and returns ops. The
 * matching Apply writes them and sends hints, which the tests compare as codes.
 */
#include <gtest/gtest.h>

#include "support/school_builder.h"
#include "support/scripted_host.h"
#include "views/restrictions/core/restriction_writes.h"

namespace {

class RestrictionWrites : public ::testing::Test {
protected:
    void SetUp() override {
        // Grade 004 gets no course selection of subject 01, so the planners below must drop it.
        doc.Week(2, 0, 2, 0, 0).Grade("001").Grade("002").Grade("003").Grade("004").Subject("01");
        doc.GradeCourse("001", "01", 5).GradeCourse("002", "01", 5).GradeCourse("003", "01", 5);
        doc.Teacher("T1").Teacher("T2").Teacher("T3");
        doc.SetHost(&host);
    }
    ScriptedHost host;
    SchoolDoc doc;
    int view = 0;
};

TEST_F(RestrictionWrites, TagsOfEverySlotForEveryGrade) {
    auto& kepai = doc.Mut().SubjectResKepai.working;
    kepai.Insert(jgSubjectResKepai{"002", "01", Ts(1, 1, 1), 3});  // to 0: deleted
    kepai.Insert(jgSubjectResKepai{"003", "01", Ts(1, 2, 1), 4});  // stays 4: updated all the same
    std::vector<SlotTag> tags;
    for (const Timeslice& ts : doc.WorkingSchool().slots) tags.push_back({ts, 0});
    tags[1].tag = 4;  // slot (1,2,1)
    // Ops run slot by slot, and within a slot in the order the grades were passed. At (1,1,1) only
    // 002's stored 3 is deleted, since untouched empty cells give nothing. At (1,2,1) 003 is
    // updated and then 002 and 001 are added.
    const auto plan = PlanSubjectTags(doc.Data(), "01", {"003", "002", "001", "004"}, tags);
    // Grade 004 has no course selection of the subject: dropped.
    ASSERT_EQ(plan.ops.size(), 4u);
    EXPECT_EQ(plan.ops[0].kind, WriteKind::Delete);
    EXPECT_EQ(plan.ops[0].rec.grade, "002");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(plan.ops[static_cast<std::size_t>(i)].rec.ts, Ts(1, 2, 1));
    EXPECT_EQ(plan.ops[1].kind, WriteKind::Update);
    EXPECT_EQ(plan.ops[2].kind, WriteKind::Add);
    EXPECT_EQ(plan.ops[3].kind, WriteKind::Add);
    EXPECT_EQ(plan.ops[3].rec.grade, "001");

    ApplySubjectTags(doc, plan, &view);
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x39, 0x3a, 0x3b}));
    for (const auto& h : host.hints) EXPECT_EQ(h.object, &view);
    // Three rows remain: 002's (1,1,1) row is gone and three grades hold (1,2,1).
    EXPECT_EQ(kepai.GetCount(), 3);
    for (const char* g : {"001", "002", "003"}) EXPECT_EQ(SubjectStoredTags(doc.Data(), g, "01", {Ts(1, 2, 1)})[0].tag, 4);
    // Grade 004 was never written, so its stored tag reads 0.
    EXPECT_EQ(SubjectStoredTags(doc.Data(), "004", "01", {Ts(1, 2, 1)})[0].tag, 0);
}

TEST_F(RestrictionWrites, DayLimitsWeekdaysOuterTargetsInner) {
    // The unknown teacher is dropped, which leaves 3 teachers × 5 weekdays = 15 ops. Weekdays form
    // the outer loop: ops 0 to 2 are day 1 for T1 to T3 and op 3 starts day 2.
    const auto plan = PlanTeacherDayNum(doc.Data(), {"T1", "T2", "T3", "gone"}, {1, 2, 3, 4, 5}, DayLimits{0, 0, 0, 3});
    ASSERT_EQ(plan.ops.size(), 15u);
    EXPECT_EQ(plan.ops[0].rec.Xingqi, 1);
    EXPECT_EQ(plan.ops[2].rec.teacher, "T3");
    EXPECT_EQ(plan.ops[3].rec.Xingqi, 2);
    ApplyTeacherDayNum(doc, plan, &view);
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x61}));
    EXPECT_EQ(TeacherDayLimits(doc.Data(), "T2", 4), (DayLimits{0, 0, 0, 3}));

    host.Clear();
    // Empty limits for T2 delete its day-4 row. Day 6 has no row, so no op is made and the count
    // falls from 15 to 14.
    ApplyTeacherDayNum(doc, PlanTeacherDayNum(doc.Data(), {"T2"}, {4, 6}, DayLimits{}), &view);
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x62}));  // day 6 had no row: no call
    EXPECT_EQ(doc.Data().TeacherResDayNum.working.GetCount(), 14);

    // Grade 004 lacks the subject and is dropped, so only grade 001's day-2 row is written.
    ApplySubjectDayNum(doc, PlanSubjectDayNum(doc.Data(), "01", {"001", "004"}, {2}, DayLimits{1, 0, 0, 0}), &view);
    EXPECT_EQ(doc.Data().SubjectResDayNum.working.GetCount(), 1);
    EXPECT_EQ(SubjectDayLimits(doc.Data(), "001", "01", 2), (DayLimits{1, 0, 0, 0}));
}

TEST_F(RestrictionWrites, WeeklyLimitsAddUpdateDelete) {
    // Grade 004 is dropped, and the single row for 002 keys its weekly limit by a Timeslice whose
    // day is 0.
    ApplySubjectWeekKejieNum(doc, PlanSubjectWeekKejieNum(doc.Data(), "01", {"002", "004"}, 1, 2, 3), &view);
    const jgSubjectResWeekKejieNum row = doc.Data().SubjectResWeekKejieNum.working.GetAt(0);
    EXPECT_EQ(row.subject, "01");
    EXPECT_EQ(row.grade, "002");
    EXPECT_EQ(row.ts, (Timeslice{0, 2, 1}));
    EXPECT_EQ(doc.Data().SubjectResWeekKejieNum.working.GetCount(), 1);
    EXPECT_EQ(SubjectWeekKejieNum(doc.Data(), "002", "01", 1, 2), 3);
    // Writing 0 for the same key deletes the row instead of storing 0.
    ApplySubjectWeekKejieNum(doc, PlanSubjectWeekKejieNum(doc.Data(), "01", {"002"}, 1, 2, 0), &view);
    EXPECT_EQ(doc.Data().SubjectResWeekKejieNum.working.GetCount(), 0);

    ApplySubjectWeekWubieNum(doc, PlanSubjectWeekWubieNum(doc.Data(), "01", {"001"}, 2, 7), &view);
    // The second plan finds the row the first one wrote and updates it to 8 rather than adding
    // another.
    ApplySubjectWeekWubieNum(doc, PlanSubjectWeekWubieNum(doc.Data(), "01", {"001"}, 2, 8), &view);
    EXPECT_EQ(SubjectWeekWubieNum(doc.Data(), "001", "01", 2), 8);

    ApplyTeacherWeekKejieNum(doc, PlanTeacherWeekKejieNum(doc.Data(), {"T1"}, 1, 1, 4), &view);
    EXPECT_EQ(TeacherWeekKejieNum(doc.Data(), "T1", 1, 1), 4);
    ApplyTeacherWeekWubieNum(doc, PlanTeacherWeekWubieNum(doc.Data(), {"T1"}, 1, 9), &view);
    EXPECT_EQ(TeacherWeekWubieNum(doc.Data(), "T1", 1), 9);
    // Six applies, one hint each, since every plan here holds a single kind of op.
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x41, 0x42, 0x45, 0x47, 0x65, 0x69}));
}

TEST_F(RestrictionWrites, TeacherTagsSkipTeachersThatAreGone) {
    // T9 is skipped. The (1,2,1) tag 0 has no stored row, so only T1's (1,1,1) add remains.
    const auto plan = PlanTeacherTags(doc.Data(), {"T1", "T9"}, {{Ts(1, 1, 1), 4}, {Ts(1, 2, 1), 0}});
    ASSERT_EQ(plan.ops.size(), 1u);
    ApplyTeacherTags(doc, plan, &view);
    EXPECT_EQ(TeacherStoredTags(doc.Data(), "T1", {Ts(1, 1, 1)})[0].tag, 4);
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x5d}));
}

}  // namespace
