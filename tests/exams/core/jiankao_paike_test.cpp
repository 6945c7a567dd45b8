/*
 * Tests the JiankaoPaike invigilation engine. Every run sets the engine's option fields, hands it
 * tables taken from a SchoolDoc through RunOn, and then reads Result, Duties and m_Progress. The
 * known answers come from a small hand-built plan and a few edge plans. Further cases cover
 * scripted random draws, a stop and a thrown failure injected through the onStored hook, and
 * repeatability under fixed draws. Generated plans across seeds and option combinations must pass
 * CheckInvigilationInvariants. A last test checks that the checker itself reports each kind of
 * broken duty list.
 */
#include "exams/core/jiankao_paike.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/engine_fixture.h"
#include "support/invigilation_check.h"
#include "support/school_builder.h"

namespace {

// One session; 数学 and 语文; grades 001 and 002. Item 数学 in room 101室 seating 00101.
// T1 teaches 数学 in 00101, T2 in 00102, T3 in 00201, T4 teaches 语文 in 00101.
void SmallPlan(SchoolDoc& doc, int required) {
    // Room K1 seats class 00101 only. T1 teaches 数学 in that class and T4 teaches 语文 in it, while
    // T2 and T3 teach 数学 in other classes.
    doc.Grade("001").Grade("002").Class("00101").Class("00102").Class("00201");
    doc.Subject("SX", 1, "数学").Subject("YW", 1, "语文");
    for (const char* t : {"T1", "T2", "T3", "T4"}) doc.Teacher(t);
    doc.Xuanke("T1", "00101", "SX", 4).Xuanke("T2", "00102", "SX", 4).Xuanke("T3", "00201", "SX", 4);
    doc.Xuanke("T4", "00101", "YW", 4);
    doc.Changci("C1", "上午", DateTime::FromFields(2024, 6, 1));
    doc.Xiangmu("X1", "C1", "SX", "数学").Kaochang("K1", "101室").KaochangBanji("K1", "00101");
    // required sets how many invigilators K1 needs for X1.
    doc.XiangmuKaochang("X1", "K1", required);
    for (const char* t : {"T1", "T2", "T3", "T4"}) doc.XiangmuTeacher("X1", t);
}

// Only the set of teacher IDs is kept, so the known answers do not depend on the order of the
// duties.
std::set<std::string> TeachersOf(const JiankaoPaike& e) {
    std::set<std::string> out;
    for (const jgKaochang_Teacher& d : e.Result()) out.insert(d.teacher);
    return out;
}

void RunOn(JiankaoPaike& e, const CCourseDoc& doc) {
    // The tables have to be set before Run, since Run works on them.
    e.SetTables(JiankaoTables::Of(doc));
    e.Run();
}

JiankaoOptions OptionsOf(const JiankaoPaike& e) {
    // The braced list follows the order of JiankaoOptions, so the checker judges a run by the
    // options it actually used. Reordering either side would mismatch the flags.
    return {e.buneng_banji_kemu, e.youxian_nianji_kemu, e.youxian_kemu, e.buneng_nianji_kemu, e.buneng_kemu,
            e.kuaisu_bianpai};
}

}  // namespace

TEST(JiankaoPaike, KnownAnswersOfTheSmallPlan) {
    struct Case {
        int required;
        int exclusion;  // 0 class, 1 grade, 2 subject
        std::set<std::string> duties;
        int placed;
    };
    // Under the class exclusion T1, who teaches 数学 in the seated class, never serves. With only
    // three eligible teachers, required 4 leaves the room short and placed is 0. Under the subject
    // exclusion only T4 remains. total is the one room of the plan.
    const Case cases[] = {
        {1, 0, {"T2"}, 1},           {2, 0, {"T2", "T3"}, 1}, {3, 0, {"T2", "T3", "T4"}, 1},
        {4, 0, {"T2", "T3", "T4"}, 0}, {1, 2, {"T4"}, 1},        {1, 1, {"T3"}, 1},
    };
    for (const Case& c : cases) {
        for (int run = 0; run < 5; ++run) {  // production draws: the outcome never depends on them
            SchoolDoc doc;
            SmallPlan(doc, c.required);
            JiankaoPaike e;
            e.buneng_banji_kemu = c.exclusion == 0;
            e.buneng_nianji_kemu = c.exclusion == 1;
            e.buneng_kemu = c.exclusion == 2;
            RunOn(e, doc);
            SCOPED_TRACE("required " + std::to_string(c.required) + " exclusion " + std::to_string(c.exclusion));
            EXPECT_EQ(TeachersOf(e), c.duties);
            EXPECT_EQ(e.m_Progress.placed.load(), c.placed);
            EXPECT_EQ(e.m_Progress.total.load(), 1);
            EXPECT_TRUE(CheckInvigilationInvariants(e.Tables(), e.Duties(), OptionsOf(e), e.m_Progress.placed.load(),
                                                    e.m_Progress.GetLog())
                            .empty());
        }
    }
    // This run uses default options, and the whole log is pinned as it stands, including the
    // shortfall line for the room.
    SchoolDoc doc;
    SmallPlan(doc, 4);
    JiankaoPaike e;
    RunOn(e, doc);
    EXPECT_EQ(e.m_Progress.GetLog(),
              "排监考表开始.\r\n删除原有的监考表数据.\r\n正在准备数据....\r\n数据准备结束....\r\n"
              "总共要安排 1 间考场..\r\n"
              "数学  101室  没有安排完成:应该有2为监考教师,只安排了1为教师\r\n"
              "\r\n已经完成编排排监考表..\r\n");
}

TEST(JiankaoPaike, EdgePlans) {
    // A room seating no class: only pass 3 places, and no exclusion applies there.
    {
        SchoolDoc doc;
        SmallPlan(doc, 1);
        // K2 seats no class. T1, the only teacher paired with X2, therefore serves there, giving 2
        // duties.
        doc.Xiangmu("X2", "C1", "SX", "数学2").Kaochang("K2", "102室").XiangmuKaochang("X2", "K2", 1);
        doc.XiangmuTeacher("X2", "T1");
        JiankaoPaike e;
        RunOn(e, doc);
        EXPECT_EQ(e.Result().size(), 2u);
        EXPECT_EQ(e.m_Progress.placed.load(), 2);
        EXPECT_GE(e.Duties().Find(jgKaochang_Teacher{"C1", "K2", "X2", "T1"}), 0);
    }
    // An item without teachers fails every pass; teacher_num 0 is complete at once.
    {
        SchoolDoc doc;
        // X1 needs no one and counts as placed. X2 has no paired teacher, fails, and logs its
        // shortfall.
        SmallPlan(doc, 0);
        doc.Xiangmu("X2", "C1", "YW", "语文").Kaochang("K2", "102室").XiangmuKaochang("X2", "K2", 1);
        JiankaoPaike e;
        RunOn(e, doc);
        EXPECT_TRUE(e.Result().empty());
        EXPECT_EQ(e.m_Progress.placed.load(), 1);
        EXPECT_NE(e.m_Progress.GetLog().find("语文  102室  没有安排完成:应该有1为监考教师,只安排了0为教师\r\n"),
                  std::string::npos);
    }
    // A teacher paired with two items of one session watches one room; a most count of 1
    // holds across sessions.
    {
        SchoolDoc doc;
        SmallPlan(doc, 1);
        doc.Xiangmu("X2", "C1", "YW", "语文").Kaochang("K2", "102室").XiangmuKaochang("X2", "K2", 1);
        // T2 is paired with both X1 and X2 in C1, but still gets only one duty.
        doc.XiangmuTeacher("X2", "T2");
        doc.Changci("C2", "下午", DateTime::FromFields(2024, 6, 1), 14, 0, 16, 0);
        doc.Xiangmu("X3", "C2", "YW", "语文").XiangmuKaochang("X3", "K1", 1).XiangmuTeacher("X3", "T3");
        // T3's most count of 1 keeps it to a single duty across C1 and C2.
        doc.JiankaoCishu("T3", 1);
        JiankaoPaike e;
        RunOn(e, doc);
        EXPECT_EQ(e.Duties().CountTeacher("T2"), 1);
        EXPECT_EQ(e.Duties().CountTeacher("T3"), 1);
        EXPECT_TRUE(CheckInvigilationInvariants(e.Tables(), e.Duties(), OptionsOf(e), e.m_Progress.placed.load(),
                                                e.m_Progress.GetLog())
                        .empty());
    }
}

TEST(JiankaoPaike, ScriptedDrawsChooseTheTeachersOneDrawPerTeacher) {
    // Only pass 3, a room seating no class: all four teachers are candidates.
    SchoolDoc doc;
    SmallPlan(doc, 2);
    doc.Xiangmu("X2", "C1", "SX", "数学2").Kaochang("K2", "102室").XiangmuKaochang("X2", "K2", 2);
    for (const char* t : {"T1", "T2", "T3", "T4"}) doc.XiangmuTeacher("X2", t);
    // Drop the first item so that only X2 is served.
    doc.Mut().Xiangmu_Kaochang.working.RemoveAll();
    doc.Mut().Xiangmu_Kaochang.working.Insert(jgXiangmu_Kaochang{"C1", "X2", "K2", 2});
    JiankaoPaike e;
    // Both preference flags are cleared before the draws are scripted.
    e.youxian_nianji_kemu = 0;
    e.youxian_kemu = 0;
    // Five draws are scripted. The test pins the two teachers they pick and that all five draws
    // and one seed are consumed.
    auto random = std::make_unique<ScriptedRandom>(std::vector<int>{999, 5, 30, 2, 10});
    ScriptedRandom* r = random.get();
    e.SetRandom(std::move(random));
    RunOn(e, doc);
    ASSERT_EQ(e.Result().size(), 2u);
    EXPECT_EQ(e.Result()[0].teacher, "T2");
    EXPECT_EQ(e.Result()[1].teacher, "T4");
    EXPECT_EQ(r->draws, 5);  // the discarded draw and one per teacher
    EXPECT_EQ(r->seeds.size(), 1u);
}

TEST(JiankaoPaike, StopAndFailureFromTheDutySeam) {
    SchoolDoc doc;
    GenerateExamPlan(doc, ExamPlanShape{}, 7);
    {
        JiankaoPaike e;
        // onStored runs once for each stored duty. On the third duty the stop flag is raised from
        // inside the run.
        int stored = 0;
        e.onStored = [&](const jgKaochang_Teacher&) {
            if (++stored == 3) e.m_Progress.stop.store(1);
        };
        RunOn(e, doc);
        // Stop is polled after each served room: the room of the third duty is finished,
        // no other room is served.
        ASSERT_GE(e.Result().size(), 3u);
        for (std::size_t i = 3; i < e.Result().size(); ++i) {
            EXPECT_EQ(e.Result()[i].kaochang, e.Result()[2].kaochang);
            EXPECT_EQ(e.Result()[i].xiangmu, e.Result()[2].xiangmu);
        }
        EXPECT_FALSE(e.Failed());
        const std::string log = e.m_Progress.GetLog();
        // A stopped run still ends with the normal completion line and clears running.
        EXPECT_TRUE(log.ends_with("\r\n已经完成编排排监考表..\r\n"));
        EXPECT_EQ(e.m_Progress.running.load(), 0);
        EXPECT_TRUE(CheckInvigilationInvariants(e.Tables(), e.Duties(), OptionsOf(e), e.m_Progress.placed.load(),
                                                log, false)
                        .empty());
    }
    {
        JiankaoPaike e;
        // A throw from the storage hook marks the run failed and logs the message after the
        // failure text. It also clears running and leaves stop set to 1.
        e.onStored = [](const jgKaochang_Teacher&) { throw std::runtime_error("磁盘已满"); };
        RunOn(e, doc);
        EXPECT_TRUE(e.Failed());
        EXPECT_NE(e.m_Progress.GetLog().find("编排监考表出错,已停止:磁盘已满"), std::string::npos);
        EXPECT_EQ(e.m_Progress.running.load(), 0);
        EXPECT_EQ(e.m_Progress.stop.load(), 1);
    }
}

TEST(JiankaoPaike, GeneratedPlansKeepEveryRule) {
    // 3 seeds, 3 exclusions and 8 flag masks give 72 runs. Bit 0 sets youxian_nianji_kemu, bit 1
    // youxian_kemu and bit 2 kuaisu_bianpai, so flags 5 turns on the grade preference and fast
    // mode. Exactly one exclusion is on in each run.
    for (unsigned seed : {1u, 2u, 3u}) {
        for (int exclusion = 0; exclusion < 3; ++exclusion) {
            for (int flags = 0; flags < 8; ++flags) {
                SchoolDoc doc;
                GenerateExamPlan(doc, ExamPlanShape{}, seed);
                JiankaoPaike e;
                e.buneng_banji_kemu = exclusion == 0;
                e.buneng_nianji_kemu = exclusion == 1;
                e.buneng_kemu = exclusion == 2;
                e.youxian_nianji_kemu = flags & 1;
                e.youxian_kemu = (flags >> 1) & 1;
                e.kuaisu_bianpai = (flags >> 2) & 1;
                RunOn(e, doc);
                SCOPED_TRACE("seed " + std::to_string(seed) + " exclusion " + std::to_string(exclusion) + " flags " +
                             std::to_string(flags));
                const auto v = CheckInvigilationInvariants(e.Tables(), e.Duties(), OptionsOf(e),
                                                           e.m_Progress.placed.load(), e.m_Progress.GetLog());
                // Only the first violation is printed, to keep the failure message short.
                EXPECT_TRUE(v.empty()) << (v.empty() ? "" : v.front());
                EXPECT_GT(e.Result().size(), 0u);
            }
        }
    }
}

TEST(JiankaoPaike, SameDrawsGiveTheSameTable) {
    auto tableOf = [](int fast) {
        SchoolDoc doc;
        GenerateExamPlan(doc, ExamPlanShape{}, 11);
        JiankaoPaike e;
        e.kuaisu_bianpai = fast;
        // 500 zero draws fix every random choice. Each mode must repeat its own table; fast and
        // normal mode are not compared with each other.
        e.SetRandom(std::make_unique<ScriptedRandom>(std::vector<int>(500, 0)));
        RunOn(e, doc);
        std::vector<std::string> out;
        for (const jgKaochang_Teacher& d : e.Result()) out.push_back(d.kaochang + d.xiangmu + d.teacher);
        return out;
    };
    EXPECT_EQ(tableOf(1), tableOf(1));
    EXPECT_EQ(tableOf(0), tableOf(0));
}

TEST(InvigilationInvariants, CatchSlippedDuties) {
    SchoolDoc doc;
    SmallPlan(doc, 1);
    // C2 adds a second room need in K1 for X2, with only T2 paired. Combined with T2's most count
    // of 1, this sets up the cross-session slips.
    doc.Changci("C2", "下午", DateTime::FromFields(2024, 6, 1), 14, 0, 16, 0);
    doc.Xiangmu("X2", "C2", "SX", "数学2").XiangmuKaochang("X2", "K1", 1).XiangmuTeacher("X2", "T2");
    doc.JiankaoCishu("T2", 1);
    const JiankaoTables t = JiankaoTables::Of(doc);
    const JiankaoOptions o;
    struct Slip {
        std::vector<jgKaochang_Teacher> duties;
        int placed;
        std::string expect;
    };
    // Each slip is a hand-made duty list with its placed count. At least one violation line has to
    // contain the given phrase. For example, T2 and T3 both in K1, which needs one invigilator,
    // must be reported as above its number.
    const Slip slips[] = {
        {{{"C1", "K1", "X1", "T2"}, {"C1", "K1", "X1", "T3"}}, 1, "above its number"},
        {{{"C1", "K1", "X1", "T2"}, {"C1", "K9", "X1", "T2"}}, 1, "twice in session"},
        {{{"C1", "K9", "X1", "T2"}}, 0, "names no item room"},
        {{{"C1", "K1", "X1", "T9"}}, 1, "not paired"},
        {{{"C1", "K1", "X1", "T1"}}, 1, "breaks the exclusion"},
        {{{"C1", "K1", "X1", "T2"}, {"C2", "K1", "X2", "T2"}}, 2, "above the most count"},
        {{{"C1", "K1", "X1", "T2"}}, 2, "rooms complete"},
        {{{"C1", "K1", "X1", "T4"}}, 1, "without exactly one log line"},
    };
    for (const Slip& s : slips) {
        Kaochang_TeacherIndex duties;
        for (const jgKaochang_Teacher& d : s.duties) duties.Insert(d);
        // The log is empty here, so any short room leaves its log line missing.
        const auto v = CheckInvigilationInvariants(t, duties, o, s.placed, "");
        bool found = false;
        for (const std::string& line : v) found = found || line.find(s.expect) != std::string::npos;
        EXPECT_TRUE(found) << s.expect;
    }
    // The short room of X2 (no duty for T2 in C2) leaves T2 eligible.
    Kaochang_TeacherIndex duties;
    duties.Insert({"C1", "K1", "X1", "T4"});
    // X2's room is short, and its log line is given. T2 has no duty at all, so it was still
    // eligible, and this is the only violation reported.
    const auto v = CheckInvigilationInvariants(t, duties, o, 1, "数学2  101室  没有安排完成:");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NE(v[0].find("leaves eligible teacher T2"), std::string::npos);
}
