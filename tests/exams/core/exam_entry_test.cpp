/*
 * Tests the exam sessions and items logic without any view: header texts, minute spans, the add
 * checks with their refusal order, the add and delete flows, and the row builders for the lists.
 * Checks are plain calls over copies of the index tables and return an optional refusal text. The
 * flows change the document, report through the host, and send hints. Each flow test installs a
 * `ScriptedHost` and gives it to the `SchoolDoc`, so shown messages, queued Yes/No answers and
 * sent hint codes can be read back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "document/course_doc_hint.h"
#include "exams/core/changci_entry.h"
#include "exams/core/exam_common.h"
#include "exams/core/xiangmu_entry.h"
#include "platform/format.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"

// The header is the name, a CRLF, then the ID.
TEST(ExamCommon, HeaderText) { EXPECT_EQ(ExamHeaderText("数学", "001"), "数学\r\n001"); }

// The span is end minus start in minutes and goes negative when the end comes first: 9:00 to 11:00
// is 120, 13:30 to 15:05 is 95, and 11:00 to 9:30 is -90. `ExamTimeOfDay` places every time on
// 2010-01-01.
TEST(ExamCommon, SpanMinutes) {
    EXPECT_EQ(SpanMinutes(ExamTimeOfDay(9, 0), ExamTimeOfDay(11, 0)), 120);
    EXPECT_EQ(SpanMinutes(ExamTimeOfDay(13, 30), ExamTimeOfDay(15, 5)), 95);
    EXPECT_EQ(SpanMinutes(ExamTimeOfDay(11, 0), ExamTimeOfDay(9, 30)), -90);
    EXPECT_EQ(SpanMinutesText(ExamTimeOfDay(8, 0), ExamTimeOfDay(8, 45)), "45 分钟");
    EXPECT_EQ(ExamTimeOfDay(8, 5).Format("%Y-%m-%d %H:%M:%S"), "2010-01-01 08:05:00");
}

TEST(CheckSessionAdd, RefusalsInOrderAndOverlaps) {
    SchoolDoc doc;
    const DateTime day = DateTime::FromFields(2024, 6, 1);
    doc.Changci("000", "上午", day, 9, 0, 11, 0);
    // `s` is a copy of the list taken after the one 09:00 to 11:00 session is added, and every
    // case checks against it.
    const ChangciInfoIndex s = doc.GetChangciInfoList();
    const std::string overlap =
        "您要添加的场次的考试时间与当天的其它场次的考试时间有重叠,请重新设置开始时间与结束时间!";
    struct Case {
        std::string name;
        DateTime riqi;
        int sh, sm, eh, em;
        // An empty optional means the add is accepted.
        std::optional<std::string> refusal;
    };
    const DateTime other = DateTime::FromFields(2024, 6, 2);
    // Each case stops at the first refusal it reaches. A missing or taken name is refused before
    // the times are looked at, then an end not after the start, then any overlap with 09:00 to
    // 11:00, where touching counts. Another day or 11:01 passes. Names are compared as given, so "
    // " and "上午 " are accepted.
    const Case cases[] = {
        {"", day, 11, 0, 10, 0, "场次名称不能为空!"},
        {"上午", day, 11, 0, 10, 0, "场次名称已经存在!"},
        {"下午", day, 12, 0, 12, 0, "结束时间必须大于开始时间!"},
        {"下午", day, 12, 0, 11, 0, "结束时间必须大于开始时间!"},
        {"下午", day, 11, 0, 12, 0, overlap},  // touches the end
        {"下午", day, 8, 0, 9, 0, overlap},    // touches the start
        {"下午", day, 8, 0, 12, 0, overlap},   // encloses
        {"下午", day, 9, 30, 10, 0, overlap},  // inside
        {"下午", other, 9, 0, 11, 0, std::nullopt},
        {"下午", day, 11, 1, 12, 0, std::nullopt},
        {"  ", day, 7, 0, 8, 0, std::nullopt},  // blank-only name accepted
        {"上午 ", day, 7, 0, 8, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckSessionAdd(c.name, c.riqi, ExamTimeOfDay(c.sh, c.sm), ExamTimeOfDay(c.eh, c.em), s), c.refusal)
            << c.name << " " << c.sh << ":" << c.sm;
    }
}

TEST(CheckSessionAdd, IdLimitAndInvalidTimes) {
    SchoolDoc doc;
    // 1000 sessions use every ID from 000 to 999, so the next add is refused with the ID-limit
    // text even though its name and date are new.
    for (int n = 0; n < 1000; ++n)
        doc.Changci(FormatZeroPadded(n, 3), "s" + FormatInt(n), DateTime::FromFields(2000, 1, 1).AddDays(n));
    EXPECT_EQ(CheckSessionAdd("x", DateTime::FromFields(2030, 1, 1), ExamTimeOfDay(8, 0), ExamTimeOfDay(9, 0),
                              doc.GetChangciInfoList()),
              std::optional<std::string>("ID达到上限!"));

    // A session loaded with invalid times never makes the check throw.
    SchoolDoc bad;
    // `odd` gets an ID, a name and a date but no start or end. It shares the checked date, so the
    // overlap test has to read its times.
    jgChangciInfo odd;
    odd.ID = "000";
    odd.name = "坏";
    odd.riqi = DateTime::FromFields(2024, 6, 1);
    bad.Mut().ChangciInfo.working.Insert(odd);
    EXPECT_NO_THROW(CheckSessionAdd("x", odd.riqi, ExamTimeOfDay(8, 0), ExamTimeOfDay(9, 0), bad.GetChangciInfoList()));
}

TEST(SessionFlow, AddReusesIdAndListsByDate) {
    ScriptedHost host;
    host.Install();
    SchoolDoc doc;
    doc.SetHost(&host);
    // IDs 000 and 002 are taken, so the add gets the first free one, 001, and sends one add hint.
    doc.Changci("000", "B", DateTime::FromFields(2024, 6, 2), 8, 0, 9, 0);
    doc.Changci("002", "A", DateTime::FromFields(2024, 6, 1), 14, 0, 15, 30);
    const auto added = AddSession(doc, "C", DateTime::FromFields(2024, 6, 1), ExamTimeOfDay(8, 0), ExamTimeOfDay(10, 0));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->ID, "001");
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_CHANGCIINFO_ADD});
    // The rows come in date order. The two on June 1 come as 001 (08:00) then 002 (14:00), and 000
    // on June 2 comes last.
    const auto rows = SessionRows(doc.GetChangciInfoList());
    ASSERT_EQ(rows.size(), 3u);
    // The row texts are ID, name, date, start, end and span; 08:00 to 10:00 gives 120 minutes.
    EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"001", "C", "2024-06-01", "08:00", "10:00", "120 分钟"}));
    EXPECT_EQ(rows[1].id, "002");
    EXPECT_EQ(rows[2].id, "000");

    // A taken name is refused even on another day. The refusal is shown as one message and the
    // count stays at 3.
    EXPECT_FALSE(AddSession(doc, "C", DateTime::FromFields(2024, 6, 3), ExamTimeOfDay(8, 0), ExamTimeOfDay(10, 0)));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "场次名称已经存在!");
    EXPECT_EQ(doc.GetChangciInfoList().GetCount(), 3);
}

TEST(SessionFlow, DeleteTwoAsksOnceAndCascades) {
    ScriptedHost host;
    host.Install();
    SchoolDoc doc;
    doc.SetHost(&host);
    doc.Teacher("T1").Subject("S1");
    // Each of the three sessions holds one item. Items X and Z also have an item room in K1 and a
    // duty for T1.
    doc.Changci("000", "P", DateTime::FromFields(2024, 6, 1), 8, 0, 10, 0);
    doc.Changci("001", "Q", DateTime::FromFields(2024, 6, 2), 8, 0, 10, 0);
    doc.Changci("002", "R", DateTime::FromFields(2024, 6, 3), 8, 0, 10, 0);
    doc.Xiangmu("X", "000", "S1", "X").Xiangmu("Y", "001", "S1", "Y").Xiangmu("Z", "002", "S1", "Z");
    doc.Kaochang("K1", "r1");
    doc.XiangmuKaochang("X", "K1", 1).XiangmuKaochang("Z", "K1", 1);
    doc.KaochangTeacher("X", "K1", "T1").KaochangTeacher("Z", "K1", "T1");

    // An empty selection shows the select-a-record message and asks nothing.
    EXPECT_EQ(DeleteSessions(doc, {}), 0);
    EXPECT_EQ(host.messages.back().text, "请在列表中至少选中一条记录!");
    host.Clear();
    // A No answer leaves all three sessions in place.
    host.Answer(MsgResult::No);
    EXPECT_EQ(DeleteSessions(doc, {"000", "001"}), 0);
    EXPECT_EQ(doc.GetChangciInfoList().GetCount(), 3);
    host.Clear();

    host.Answer(MsgResult::Yes);
    // A Yes answer deletes both sessions after a single warning question with Yes/No buttons. It
    // sends one delete hint, and that hint is the last one sent.
    EXPECT_EQ(DeleteSessions(doc, {"000", "001"}), 2);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "警告");
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Warning);
    const auto codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_CHANGCIINFO_DELETE), 1);
    EXPECT_EQ(codes.back(), HINT_CHANGCIINFO_DELETE);

    const CourseDocData& d = doc.Data();
    // Sessions 000 and 001 take items X and Y with them, along with X's item room and duty. Only
    // Z's rows remain.
    EXPECT_EQ(doc.GetChangciInfoList().GetCount(), 1);
    EXPECT_EQ(doc.GetXiangmuInfoList().GetCount(), 1);
    EXPECT_EQ(d.Xiangmu_Kaochang.working.GetCount(), 1);
    EXPECT_EQ(d.Kaochang_Teacher.working.GetCount(), 1);
    EXPECT_EQ(d.Xiangmu_Kaochang.working.GetAt(0).xiangmu, "Z");
}

TEST(CheckItemAdd, RefusalsInOrder) {
    SchoolDoc doc;
    doc.Subject("S1", 1, "数学");
    doc.Changci("000", "P", DateTime::FromFields(2024, 6, 1), 13, 30, 15, 30);
    doc.Changci("001", "Q", DateTime::FromFields(2024, 6, 2), 8, 0, 10, 0);
    doc.Xiangmu("000", "001", "S1", "英语", 8, 0, 10, 0);
    const ChangciInfoIndex s = doc.GetChangciInfoList();
    const XiangmuInfoIndex x = doc.GetXiangmuInfoList();
    struct Case {
        // The draft fields are, in order, session ID, name, start, end and subject ID.
        ItemDraft draft;
        std::optional<std::string> refusal;
    };
    auto d = [](std::string c, std::string n, int sh, int sm, int eh, int em, std::string subj) {
        return ItemDraft{std::move(c), std::move(n), ExamTimeOfDay(sh, sm), ExamTimeOfDay(eh, em), std::move(subj)};
    };
    // The refusal order is: a missing or unknown session (009), an empty name, a name used by any
    // item even in another session, an end not after the start, a start other than the session's
    // 13:30, an end past 15:30, and then a missing subject. The last draft ends exactly at 15:30
    // and passes.
    const Case cases[] = {
        {d("", "数学", 13, 30, 15, 0, "S1"), "请选择一个场次!"},
        {d("009", "数学", 13, 30, 15, 0, "S1"), "请选择一个场次!"},
        {d("000", "", 13, 30, 15, 0, "S1"), "项目名称不能为空!"},
        {d("000", "英语", 13, 30, 15, 0, "S1"), "项目名称已经存在!"},  // used in another session
        {d("000", "数学", 13, 30, 13, 30, "S1"), "结束时间必须大于开始时间!"},
        {d("000", "数学", 13, 40, 15, 0, "S1"), "项目的开始时间必须等于所属场次的开始时间!"},
        {d("000", "数学", 13, 30, 15, 31, "S1"), "项目的结束时间必须小于等于所属场次的结束时间!"},
        {d("000", "数学", 13, 30, 15, 0, ""), "请选择一门科目."},
        {d("000", "数学", 13, 30, 15, 30, "S1"), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckItemAdd(c.draft, s, x), c.refusal) << c.draft.name;
}

TEST(ItemRows, ListAndRegularSubjects) {
    SchoolDoc doc;
    doc.Subject("S1", 1, "数学").Subject("S2", 2, "早读").Subject("S3", 1, "语文").Subject("S4", 1, "Art");
    doc.Changci("000", "P", DateTime::FromFields(2024, 6, 1), 13, 30, 15, 30);
    // Item 000 has no subject, so its subject text is empty.
    doc.Xiangmu("001", "000", "S1", "数学", 13, 30, 15, 0).Xiangmu("000", "000", "", "综合", 13, 30, 15, 30);
    const auto rows = ItemRows(doc.GetXiangmuInfoList(), doc.GetChangciInfoList(), doc.GetSubjectInfoList());
    ASSERT_EQ(rows.size(), 2u);
    // The rows come in ID order. The texts are ID, name, session name, subject name, session date,
    // start, end and span. 13:30 to 15:30 gives 120 minutes, and item 001's 13:30 to 15:00 gives
    // 90.
    EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"000", "综合", "P", "", "2024-06-01", "13:30", "15:30", "120 分钟"}));
    EXPECT_EQ(rows[1].texts[3], "数学");
    EXPECT_EQ(rows[1].texts[7], "90 分钟");
    // S2 is left out and three entries remain. The first is S4, with its name followed by a
    // suffix.
    const auto subjects = RegularSubjectEntries(doc.GetSubjectInfoList());
    ASSERT_EQ(subjects.size(), 3u);
    EXPECT_EQ(subjects[0].texts[0], "Art (正课)");
    EXPECT_EQ(subjects[0].id, "S4");
    for (const auto& e : subjects) EXPECT_NE(e.id, "S2");
}

TEST(ItemFlow, AddReusesIdOrTellsTheRefusal) {
    ScriptedHost host;
    host.Install();
    SchoolDoc doc;
    doc.SetHost(&host);
    doc.Subject("S1", 1, "数学");
    doc.Changci("000", "P", DateTime::FromFields(2024, 6, 1), 13, 30, 15, 30);
    // IDs 000 and 002 are taken, so the new item gets 001.
    doc.Xiangmu("000", "000", "S1", "语文", 13, 30, 15, 0).Xiangmu("002", "000", "S1", "英语", 13, 30, 15, 0);

    // The draft may end at 15:30 because the end only has to be at or before the session's end.
    const auto added = AddItem(doc, ItemDraft{"000", "数学", ExamTimeOfDay(13, 30), ExamTimeOfDay(15, 30), "S1"});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->ID, "001");
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_XIANGMUINFO_ADD});
    const jgXiangmuInfo stored = doc.GetXiangmuInfoList().GetById("001");
    EXPECT_EQ(stored.name, "数学");
    EXPECT_EQ(stored.changci, "000");
    EXPECT_EQ(stored.subject, "S1");
    // The stored end, like the start, sits on 2010-01-01.
    EXPECT_EQ(stored.edt.Format("%Y-%m-%d %H:%M:%S"), "2010-01-01 15:30:00");
    EXPECT_TRUE(host.messages.empty());

    host.Clear();
    // Adding "数学" a second time is refused with one message and no hint, and the count stays at 3.
    EXPECT_FALSE(AddItem(doc, ItemDraft{"000", "数学", ExamTimeOfDay(13, 30), ExamTimeOfDay(15, 0), "S1"}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "项目名称已经存在!");
    EXPECT_TRUE(host.HintCodes().empty());
    EXPECT_EQ(doc.GetXiangmuInfoList().GetCount(), 3);
}

TEST(ItemFlow, DeleteTwoAsksOnceAndTakesTheirRoomsTeachersAndDuties) {
    ScriptedHost host;
    host.Install();
    SchoolDoc doc;
    doc.SetHost(&host);
    doc.Teacher("T1").Teacher("T2").Subject("S1");
    doc.Changci("000", "P", DateTime::FromFields(2024, 6, 1), 8, 0, 10, 0);
    // All three items are in session P, each with its own room. X and Z also have an item teacher
    // and a duty.
    doc.Xiangmu("X", "000", "S1", "X").Xiangmu("Y", "000", "S1", "Y").Xiangmu("Z", "000", "S1", "Z");
    doc.Kaochang("K1", "r1").Kaochang("K2", "r2").Kaochang("K3", "r3");
    doc.XiangmuKaochang("X", "K1", 1).XiangmuKaochang("Y", "K2", 1).XiangmuKaochang("Z", "K3", 1);
    doc.XiangmuTeacher("X", "T1").XiangmuTeacher("Z", "T2");
    doc.KaochangTeacher("X", "K1", "T1").KaochangTeacher("Z", "K3", "T2");

    // An empty selection shows the select-a-record message and returns 0.
    EXPECT_EQ(DeleteItems(doc, {}), 0);
    EXPECT_EQ(host.messages.back().text, "请在列表中至少选中一条记录!");
    host.Clear();
    // A No answer deletes nothing and sends no hint.
    host.Answer(MsgResult::No);
    EXPECT_EQ(DeleteItems(doc, {"X", "Y"}), 0);
    EXPECT_EQ(doc.GetXiangmuInfoList().GetCount(), 3);
    EXPECT_TRUE(host.HintCodes().empty());
    host.Clear();

    host.Answer(MsgResult::Yes);
    // A Yes answer asks one warning question, sends one delete hint as the last hint, and deletes
    // both items.
    EXPECT_EQ(DeleteItems(doc, {"X", "Y"}), 2);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "删除项目会删除与之相关的项目--考场、项目--教师 、 排好的监考表等!\n是否继续?");
    EXPECT_EQ(host.messages[0].caption, "警告");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Warning);
    const auto codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_XIANGMUINFO_DELETE), 1);
    EXPECT_EQ(codes.back(), HINT_XIANGMUINFO_DELETE);

    const CourseDocData& d = doc.Data();
    // Only Z is left in the items, item rooms, item teachers and duties, while all three rooms
    // stay.
    ASSERT_EQ(doc.GetXiangmuInfoList().GetCount(), 1);
    EXPECT_EQ(doc.GetXiangmuInfoList().GetAt(0).ID, "Z");
    ASSERT_EQ(d.Xiangmu_Kaochang.working.GetCount(), 1);
    EXPECT_EQ(d.Xiangmu_Kaochang.working.GetAt(0).xiangmu, "Z");
    ASSERT_EQ(d.Xiangmu_Teacher.working.GetCount(), 1);
    EXPECT_EQ(d.Xiangmu_Teacher.working.GetAt(0).xiangmu, "Z");
    ASSERT_EQ(d.Kaochang_Teacher.working.GetCount(), 1);
    EXPECT_EQ(d.Kaochang_Teacher.working.GetAt(0).xiangmu, "Z");
    EXPECT_EQ(doc.GetKaochangInfoList().GetCount(), 3);
}
