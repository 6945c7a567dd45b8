// Substitute records: the absent teacher's cells, building records, the substitute search,
// the add checks, the list filter and rows, and the leave-type ticks.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "document/course_doc_hint.h"
#include "document/daike_change.h"
#include "substitute/core/daike_add.h"
#include "substitute/core/daike_list.h"
#include "support/scripted_host.h"
#include "support/school_builder.h"

namespace {

// Midnight of a 2024 date. Tests that need a time of day build their DateTime directly.
DateTime D(int m, int d) { return DateTime::FromFields(2024, m, d); }

// The document holds a stored and a working copy of each table. Fixture rows go into both, so the
// code under test finds them whichever copy it reads.
template <class Group, class Rec>
void InsertBoth(Group& g, const Rec& r) {
    g.stored.Insert(r);
    g.working.Insert(r);
}

// Term from Monday 2024-09-02, cycles of 5 days, 0 + 4 + 4 + 1 periods. Ann (0000) is absent:
// an ordinary lesson with a room (Mon 1), a combined lesson of 一班 and 二班 (Mon 2), one of
// seven classes (Tue 1), the odd half of an odd/even pair whose even half Cid teaches
// (Wed 1), a lesson in a room without short name (Thu 1) and one without room (Fri 1).
// Bob may not teach Mon 1 (tag 4); Dee teaches 一班 and has a lesson on Fri 1.
class DaikeCore : public ::testing::Test {
protected:
    // The term start goes into both school copies. Record dates and cycle numbers are counted from
    // it: 9-2 begins cycle 1, so 9-14 falls in cycle 3.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Week(5, 0, 4, 4, 1);
        for (SchoolStructure* s : {&doc.Mut().storedSchool, &doc.Mut().workingSchool})
            s->info.KaixueRiqi = D(9, 2);
        doc.Group("000", "语文组").Group("001", "数学组");
        doc.Teacher("0000", "Ann", "000").Teacher("0001", "Bob", "000").Teacher("0002", "Cid", "001");
        doc.Teacher("0003", "Dee", "000").Teacher("0004", "Eve", "");
        const char* names[] = {"一班", "二班", "三班", "四班", "五班", "六班", "七班"};
        for (int i = 0; i < 7; ++i) doc.Class("0010" + std::to_string(i + 1), 40, names[i]);
        doc.Subject("001", 1, "语文").Subject("002", 1, "数学");
        doc.Room("001", 50, "101教室");
        // A room whose short name is empty. The Thu 1 cell shows this room's second field in
        // brackets.
        InsertBoth(doc.Mut().JiaoshiBanjiInfo, jgJiaoshiBanjiInfo{"002", "实验室", "", 30});
        // Two leave types, 000 and 001. The last digit of the id picks which name each gets.
        for (const char* q : {"000", "001"}) InsertBoth(doc.Mut().QingjiaXingzhi, jgQingjiaXingzhi{q, q[2] == '0' ? "病假" : "事假", ""});

        Lesson("00001", "00101", "001", "0000", Ts(1, 1, 1), 1, "001");
        // Combined group 001 belongs to Ann and covers two classes. Each class then gets its own
        // row at Mon 2, with hebanid 001.
        doc.Hebanke(jgHebankeT{"001", "0000", "002", 1, 2, ""}, {"00101", "00102"});
        Combined("00002", "00101", "001", Ts(1, 2, 1));
        Combined("00003", "00102", "001", Ts(1, 2, 1));
        // Combined group 002 covers seven classes at Tue 1. Their rows get ids 00010 to 00016 for
        // classes 00101 to 00107.
        doc.Hebanke(jgHebankeT{"002", "0000", "002", 1, 7, ""},
                    {"00101", "00102", "00103", "00104", "00105", "00106", "00107"});
        for (int i = 0; i < 7; ++i) Combined("0001" + std::to_string(i), "0010" + std::to_string(i + 1), "002", Ts(2, 1, 1));
        // Odd/even pair 001 on class 00101 at Wed 1. Ann holds ds 1, the odd half; Cid holds ds 2,
        // the even half.
        doc.Danshuangke(jgDanshuangKeB{"001", "00101", 1}, jgDanshuangKeT{"001", "0000", "001", 1, ""},
                        jgDanshuangKeT{"001", "0002", "002", 2, ""});
        OddEven("00020", "0000", "001", 1);
        OddEven("00021", "0002", "002", 2);
        Lesson("00030", "00102", "001", "0000", Ts(4, 1, 1), 1, "002");
        Lesson("00031", "00101", "001", "0000", Ts(5, 1, 1), 1, "");
        Lesson("00040", "00103", "001", "0003", Ts(5, 1, 1), 1, "");
        // Xuanke ties Ann, Bob and Dee to 一班 and Eve only to 二班. This is why the same-class switch
        // leaves Eve out of the Mon 1 search.
        doc.Xuanke("0000", "00101", "001", 5).Xuanke("0001", "00101", "002", 1).Xuanke("0003", "00101", "001", 1);
        doc.Xuanke("0004", "00102", "001", 1);
        // Bob's tag 4 at Mon 1 makes him unschedulable there. Dee's tag 1 at the same slot does
        // not block her in any search or add below.
        InsertBoth(doc.Mut().TeacherResKepai, jgTeacherResKepai{"0001", Ts(1, 1, 1), 4});
        InsertBoth(doc.Mut().TeacherResKepai, jgTeacherResKepai{"0003", Ts(1, 1, 1), 1});
    }

    // Builds one lesson from its fields. room is the room id: "001", "002" or empty for no room.
    void Lesson(const std::string& id, const std::string& banji, const std::string& subject, const std::string& t,
                Timeslice ts, int type, const std::string& room) {
        jgCourseAll l;
        l.id = id, l.banji = banji, l.subject = subject, l.teacher = t, l.ts = ts, l.type = type, l.JiaoshiBanji = room;
        doc.Lesson(l);
    }
    // Every combined row is Ann's subject-002 lesson of type 2. Only the id, class, group and slot
    // vary.
    void Combined(const std::string& id, const std::string& banji, const std::string& heban, Timeslice ts) {
        jgCourseAll l;
        l.id = id, l.banji = banji, l.subject = "002", l.teacher = "0000", l.ts = ts, l.type = 2, l.hebanid = heban;
        doc.Lesson(l);
    }
    // Always class 00101 at Wed 1, type 3, in pair 001. Only the teacher, subject and half differ.
    void OddEven(const std::string& id, const std::string& t, const std::string& subject, int ds) {
        jgCourseAll l;
        l.id = id, l.banji = "00101", l.subject = subject, l.teacher = t, l.ts = Ts(3, 1, 1), l.type = 3;
        l.DanshuangID = "001", l.ds = ds;
        doc.Lesson(l);
    }
    // An existing substitute record in both copies. q and d are teacher names, not ids, as the
    // records use names; the leave type is always 000.
    void Stored(const std::string& q, const std::string& d, const DateTime& riqi, Timeslice ts) {
        jgDaike r;
        r.qTeacher = q, r.DTeacher = d, r.riqi = riqi, r.ts = ts, r.xingzhi = "000", r.banji = "一班";
        InsertBoth(doc.Mut().Daike, r);
    }

    // Keyed by slot code: day times 100, plus wubie times 10, plus period. Ts(1, 2, 1) gives 112.
    std::map<int, AbsentTeacherCell> Cells(const std::string& teacher = "0000") {
        std::map<int, AbsentTeacherCell> out;
        for (const AbsentTeacherCell& c : AbsentTeacherCells(doc, teacher)) out[c.ts.GetCode()] = c;
        return out;
    }
    // Grid input for Ann with the given slots marked, as the picker keeps them.
    DaikeInput Grid(const DateTime& date, std::initializer_list<Timeslice> marks) {
        DaikeInput in;
        in.absentTeacherId = "0000";
        in.date = date;
        auto cells = Cells();
        for (const Timeslice& ts : marks) in.marked.push_back({ts, cells[ts.GetCode()].texts.lesson});
        return in;
    }
    // Manual input fixes wubie 1 and period 2, so day 3 gives code 312. The class text mixes ASCII
    // and full-width commas and comes back verbatim in the record.
    DaikeInput Manual(const DateTime& date, int day) {
        DaikeInput in;
        in.manual = true;
        in.absentTeacherId = "0000";
        in.date = date;
        in.banjiText = "一班,二班，三班";
        in.subjectText = "语文[正课]";
        in.day = day, in.wubie = 1, in.period = 2;
        return in;
    }
    // Records in the index's primary order, as GetAt gives them.
    std::vector<jgDaike> Rows(const DaikeIndex& idx) {
        std::vector<jgDaike> out;
        for (int i = 0; i < idx.GetCount(); ++i) out.push_back(idx.GetAt(i));
        return out;
    }

    ScriptedHost host;
    SchoolDoc doc;
};

TEST_F(DaikeCore, AbsentTeacherCellsShowTheTeachersWeek) {
    auto cells = Cells();
    // One cell for every school slot, including empty ones like Mon 3, whose kind is 0.
    EXPECT_EQ(cells.size(), doc.GetSchoolInfo().slots.size());
    struct Case {
        Timeslice ts;
        int kind;
        std::array<std::string, 3> first, second;
        std::string keptId;
    } cases[] = {
        {Ts(1, 1, 1), 1, {"语文", "一班", "[101教室]"}, {"", "", ""}, "00001"},
        {Ts(1, 2, 1), 2, {"数学", "一班 二班 ", ""}, {"", "", ""}, "00003"},
        {Ts(2, 1, 1), 2, {"数学", "一班 二班 三班 四班 五班 ...", ""}, {"", "", ""}, "00014"},
        {Ts(3, 1, 1), 3, {"语文", "一班(单)", ""}, {"", "", ""}, "00020"},
        {Ts(4, 1, 1), 1, {"语文", "二班", "[实验室]"}, {"", "", ""}, "00030"},
        {Ts(5, 1, 1), 1, {"语文", "一班", ""}, {"", "", ""}, "00031"},
        {Ts(1, 3, 1), 0, {"", "", ""}, {"", "", ""}, ""},
    };
    // Kind follows the lesson type, 0 for no lesson. Combined lessons list their classes
    // space-separated; the seven-class one stops after five with an ellipsis. For Ann, text block
    // 1 always stays empty.
    for (const Case& c : cases) {
        const AbsentTeacherCell& cell = cells.at(c.ts.GetCode());
        SCOPED_TRACE(c.ts.GetCode());
        EXPECT_TRUE(cell.texts.apply);
        EXPECT_EQ(cell.texts.kind, c.kind);
        for (int l = 0; l < 3; ++l) {
            EXPECT_EQ(cell.texts.text[0].str[l], c.first[l]);
            EXPECT_EQ(cell.texts.text[1].str[l], c.second[l]);
        }
        EXPECT_EQ(cell.texts.lesson.id, c.keptId);
        EXPECT_TRUE(cell.texts.lesson.ts == c.ts);
    }
    // Cid teaches the even half only: block 0 stays empty.
    auto cid = Cells("0002");
    // Cid's Wed 1 cell leaves block 0 empty and shows his even half in block 1.
    EXPECT_EQ(cid.at(Ts(3, 1, 1).GetCode()).texts.text[0].str[0], "");
    EXPECT_EQ(cid.at(Ts(3, 1, 1).GetCode()).texts.text[1].str[1], "一班(双)");
}

TEST_F(DaikeCore, BuildsRecordsFromMarksAndManualInput) {
    struct Case {
        const char* name;
        DaikeInput input;
        std::string message;
        std::vector<std::tuple<std::string, std::string, int, int, DateTime, int, int>> rows;  // banji, subject, code, banjiNum, riqi, zhouci, leixing
    };
    // Dates resolve inside their cycle. 9-4 is day 3 of cycle 1, so Mon 1 and Fri 1 marks become
    // 9-2 and 9-6. 9-14 is day 3 of cycle 3, giving Ann's odd half; 9-19 is day 3 of cycle 4,
    // where Ann has no even half.
    const std::vector<Case> cases = {
        {"ordinary, combined and an empty cell",
         Grid(D(9, 2), {Ts(1, 1, 1), Ts(1, 2, 1), Ts(1, 3, 1)}),
         "",
         {{"一班", "语文", 111, 1, D(9, 2), 1, 1}, {"一班,二班", "数学", 112, 2, D(9, 2), 1, 2}}},
        {"seven classes", Grid(D(9, 3), {Ts(2, 1, 1)}), "",
         {{"一班,二班,三班,四班,五班,六班,七班", "数学", 211, 7, D(9, 3), 1, 2}}},
        // Cycles of five days: 09-14 is day 3 of week 3, 09-19 day 3 of week 4.
        {"odd week gives the odd half", Grid(D(9, 14), {Ts(3, 1, 1)}), "",
         {{"一班", "语文", 311, 1, D(9, 14), 3, 3}}},
        {"even week without the even half", Grid(D(9, 19), {Ts(3, 1, 1)}), "", {}},
        {"dates move within the cycle", Grid(D(9, 4), {Ts(1, 1, 1), Ts(5, 1, 1)}), "",
         {{"一班", "语文", 111, 1, D(9, 2), 1, 1}, {"一班", "语文", 511, 1, D(9, 6), 1, 1}}},
        {"a mark before the term", Grid(D(8, 30), {Ts(1, 1, 1)}), daike_text::kOutsideTerm, {}},
        {"nothing marked before the term", Grid(D(8, 30), {}), "", {}},
        {"manual", Manual(D(9, 4), 3), "", {{"一班,二班，三班", "语文[正课]", 312, 2, D(9, 4), 1, 0}}},
        {"manual weekday mismatch", Manual(D(9, 4), 1), daike_text::kWeekdayMismatch, {}},
        {"manual before the term", Manual(D(8, 30), 1), daike_text::kWeekdayMismatch, {}},
    };
    // The Mon 3 mark in the first case is an empty cell and adds no record. leixing copies the
    // lesson type for marks and is 0 for manual input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DaikeBuild b = BuildDaikeRecords(c.input, doc);
        EXPECT_EQ(b.message, c.message);
        const auto rows = Rows(b.records);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& [banji, subject, code, num, riqi, zhouci, leixing] = c.rows[i];
            EXPECT_EQ(rows[i].qTeacher, "Ann");
            EXPECT_EQ(rows[i].banji, banji);
            EXPECT_EQ(rows[i].subject, subject);
            EXPECT_EQ(rows[i].ts.GetCode(), code);
            EXPECT_EQ(rows[i].banjiNum, num);
            // Dates are compared with ==, and the formatted date is printed only when they differ.
            EXPECT_TRUE(rows[i].riqi == riqi) << rows[i].riqi.Format("%Y-%m-%d %H:%M:%S");
            EXPECT_EQ(rows[i].zhouci, zhouci);
            EXPECT_EQ(rows[i].leixing, leixing);
        }
    }
    // Manual input with an empty text or box gives nothing, silently.
    DaikeInput in = Manual(D(9, 4), 3);
    in.period.reset();
    EXPECT_EQ(BuildDaikeRecords(in, doc).records.GetCount(), 0);
    in = Manual(D(9, 4), 3);
    in.subjectText.clear();
    EXPECT_EQ(BuildDaikeRecords(in, doc).records.GetCount(), 0);
}

TEST_F(DaikeCore, MessagesBeforeTheSearchAndTheAdd) {
    struct Case {
        const char* name;
        DaikeInput input;
        std::vector<std::string> messages;
    };
    DaikeInput none = Grid(D(9, 2), {Ts(1, 1, 1)});
    // An unset absent teacher and an unknown id 0099 give the same message.
    none.absentTeacherId.reset();
    DaikeInput gone = none;
    gone.absentTeacherId = "0099";
    const std::vector<Case> cases = {
        {"no absent teacher", none, {daike_text::kNoAbsentTeacher}},
        {"absent teacher gone", gone, {daike_text::kNoAbsentTeacher}},
        {"nothing marked", Grid(D(9, 2), {}), {daike_text::kNoContent}},
        {"only the other half", Grid(D(9, 19), {Ts(3, 1, 1)}), {daike_text::kNoContent}},
        {"manual mismatch", Manual(D(9, 4), 1), {daike_text::kWeekdayMismatch, daike_text::kNoContent}},
        {"before the term", Grid(D(8, 30), {Ts(1, 1, 1)}), {daike_text::kOutsideTerm, daike_text::kNoContent}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FilterSubstitutes(c.input, {}, doc).messages, c.messages);
        // Dee and leave type 000 are both valid, so only the input's own problems produce
        // messages. The manual mismatch and pre-term cases give their build message followed by
        // kNoContent.
        const DaikeCheck check = CheckAddDaike(c.input, {}, std::string("0003"), std::string("000"), doc);
        EXPECT_EQ(check.messages, c.messages);
    }
}

TEST_F(DaikeCore, SubstituteSearchAppliesEachSwitch) {
    const DaikeInput mon1 = Grid(D(9, 2), {Ts(1, 1, 1)});
    // Turns the substitute ids the search returns into full names, in the order returned.
    const auto names = [&](const DaikeInput& in, DaikeFlags f) {
        std::vector<std::string> out;
        const TeacherInfoIndex t = doc.GetTeacherInfoList();
        for (const std::string& id : FilterSubstitutes(in, f, doc).teacherIds) out.push_back(t.GetById(id).quancheng);
        return out;
    };
    using V = std::vector<std::string>;
    DaikeFlags f;
    EXPECT_EQ(names(mon1, f), (V{"Cid", "Dee"}));  // Ann busy, Bob forbidden, Eve not in 一班
    f.schedulable = false;
    EXPECT_EQ(names(mon1, f), (V{"Bob", "Cid", "Dee"}));
    f = {};
    f.sameClass = false;
    EXPECT_EQ(names(mon1, f), (V{"Cid", "Dee", "Eve"}));
    f = {};
    f.ignoreLessons = true;
    EXPECT_EQ(names(mon1, f), (V{"Ann", "Cid", "Dee"}));  // the absent teacher herself
    f = {};
    f.sameGroup = true;
    EXPECT_EQ(names(mon1, f), (V{"Dee"}));
    // A stored record names Dee as substitute at 9-2 Mon 1, which drops her from the default
    // search. The merge switch keeps her in.
    Stored("Eve", "Dee", D(9, 2), Ts(1, 1, 1));
    EXPECT_EQ(names(mon1, {}), (V{"Cid"}));
    f = {};
    f.merge = true;
    EXPECT_EQ(names(mon1, f), (V{"Cid", "Dee"}));
    // A combined record names two classes: no one teaches "一班,二班".
    EXPECT_EQ(names(Grid(D(9, 2), {Ts(1, 2, 1)}), {}), V{});
    // Odd/even: Cid's only lesson at Wed 1 is in the even week, so the search lists him for
    // an odd week, while the add refuses him.
    const DaikeInput wed = Grid(D(9, 14), {Ts(3, 1, 1)});
    EXPECT_EQ(names(wed, {}), (V{"Bob", "Cid", "Dee"}));
    EXPECT_EQ(CheckAddDaike(wed, {}, std::string("0002"), std::string("000"), doc).messages,
              V{"您选择的代课教师有课\r\n星期三上午第1节"});
    EXPECT_EQ(names(Grid(D(9, 19), {Ts(3, 1, 1)}), {}), V{});  // no record in week 4
}

// Checks run in a fixed order: substitute missing or unknown, then leave type missing or unknown,
// then not schedulable, then has a lesson. Then already substituting at that time, with the record
// already stored checked before the slot checks. Each message is the text, "\r\n", and the first
// failing record's day and period.
TEST_F(DaikeCore, AddChecksInOrderNamingTheFirstFailingRecord) {
    using V = std::vector<std::string>;
    const DaikeInput mon1 = Grid(D(9, 2), {Ts(1, 1, 1)});
    const auto check = [&](const DaikeInput& in, std::optional<std::string> sub, std::optional<std::string> type,
                           DaikeFlags f = {}) { return CheckAddDaike(in, f, sub, type, doc).messages; };
    EXPECT_EQ(check(mon1, std::nullopt, "000"), V{daike_text::kNoSubstitute});
    EXPECT_EQ(check(mon1, "0099", "000"), V{daike_text::kNoSubstitute});
    EXPECT_EQ(check(mon1, "0003", std::nullopt), V{daike_text::kNoLeaveType});
    EXPECT_EQ(check(mon1, "0003", "007"), V{daike_text::kNoLeaveType});
    EXPECT_EQ(check(mon1, "0001", "000"), V{"您选择的代课教师不可排\r\n星期一上午第1节"});
    EXPECT_EQ(check(mon1, "0000", "000"), V{"您选择的代课教师有课\r\n星期一上午第1节"});
    // The second record fails: Dee teaches on Friday 1.
    EXPECT_EQ(check(Grid(D(9, 2), {Ts(1, 1, 1), Ts(5, 1, 1)}), "0003", "000"),
              V{"您选择的代课教师有课\r\n星期五上午第1节"});
    // With both switches off, even the absent teacher herself passes as her own substitute.
    DaikeFlags off;
    off.schedulable = false, off.ignoreLessons = true;
    EXPECT_TRUE(CheckAddDaike(mon1, off, std::string("0000"), std::string("000"), doc).Passed());
    // Dee now substitutes elsewhere at 9-2 Mon 1. That message adds the date before the slot.
    Stored("Eve", "Dee", D(9, 2), Ts(1, 1, 1));
    EXPECT_EQ(check(mon1, "0003", "000"), V{"您选择的代课教师已经有代课\r\n2024-09-02 星期一上午第1节"});
    DaikeFlags merge;
    merge.merge = true;
    EXPECT_TRUE(CheckAddDaike(mon1, merge, std::string("0003"), std::string("000"), doc).Passed());
    // Stored already, and Bob is forbidden as well: the earlier check speaks.
    Stored("Ann", "Cid", D(9, 2), Ts(1, 1, 1));
    // The duplicate message also names the absent teacher.
    EXPECT_EQ(check(mon1, "0001", "000"), V{"您选择的代课项目已经存在\r\nAnn 2024-09-02 星期一上午第1节"});
}

TEST_F(DaikeCore, AddCompletesEveryRecordAndHintsOnce) {
    // Input dated 9-4 with Mon marks: both records resolve to 9-2 with zhouci 1. The same-class
    // switch is off because the Mon 2 record names two classes and no one teaches that pair.
    const DaikeInput in = Grid(D(9, 4), {Ts(1, 1, 1), Ts(1, 2, 1)});
    DaikeFlags f;
    f.sameClass = false;
    const DaikeCheck c = CheckAddDaike(in, f, std::string("0003"), std::string("001"), doc);
    ASSERT_TRUE(c.Passed());
    // Cleared so that only the hints sent by AddDaikeRecords are counted.
    host.Clear();
    int source = 0;
    std::vector<DaikeChange> changes;
    // The hint's object is copied inside the callback, so the test does not keep a pointer into
    // the hint after it returns.
    host.onHint = [&](const ScriptedHost::Hint& h) { changes.push_back(*static_cast<const DaikeChange*>(h.object)); };
    // &source comes back in the change as its source, while the hint's sender is null. The leave
    // type and substitute name come from the passed check.
    AddDaikeRecords(doc, c.records, c.leaveTypeId, "看病\r\n半天", "备注", c.substituteName, &source);
    host.onHint = nullptr;
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].hint, HINT_DAIKE_ADD);
    EXPECT_EQ(host.hints[0].sender, nullptr);
    const auto rows = Rows(doc.Data().Daike.working);
    ASSERT_EQ(rows.size(), 2u);
    // The hint names the records added, in the order added, and who added them.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].source, &source);
    ASSERT_EQ(changes[0].records.size(), 2u);
    EXPECT_EQ(changes[0].records[0].banji, c.records.GetAt(0).banji);
    EXPECT_EQ(changes[0].records[1].DTeacher, "Dee");
    for (const jgDaike& r : rows) {
        EXPECT_EQ(r.qTeacher, "Ann");
        EXPECT_EQ(r.DTeacher, "Dee");
        EXPECT_EQ(r.xingzhi, "001");
        EXPECT_EQ(r.yuanyin, "看病\r\n半天");
        EXPECT_EQ(r.beizhu, "备注");
        EXPECT_TRUE(r.riqi == D(9, 2));
        EXPECT_EQ(r.zhouci, 1);
    }
    EXPECT_EQ(rows[1].banji, "一班,二班");
    EXPECT_EQ(rows[1].banjiNum, 2);
    // The same input again: already stored, nothing added.
    EXPECT_EQ(CheckAddDaike(in, f, std::string("0003"), std::string("001"), doc).messages,
              std::vector<std::string>{"您选择的代课项目已经存在\r\nAnn 2024-09-02 星期一上午第1节"});
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DaikeCore, ListFilterBoundsAndRows) {
    DaikeIndex all;
    const auto add = [&](const std::string& q, const std::string& d, int day, const std::string& type) {
        jgDaike r;
        r.qTeacher = q, r.DTeacher = d, r.riqi = D(9, day), r.ts = Ts(1, 1, 1), r.xingzhi = type;
        all.Insert(r);
    };
    add("Ann", "Dee", 2, "000");
    add("Ann", "Cid", 3, "001");
    add("Bob", "Dee", 4, "000");
    // Type 009 is in no leave-type list, so the day-5 record never passes the filter.
    add("Bob", "Dee", 5, "009");  // a leave type no one chose
    const QingjiaXingzhiIndex types = doc.GetQingjiaXingzhiList();
    const auto days = [&](const DaikeIndex& idx) {
        std::vector<int> out;
        for (int i = 0; i < idx.GetCount(); ++i) out.push_back(idx.GetAtByDTeacher(i).riqi.GetDay());
        return out;
    };
    using V = std::vector<int>;
    const DateTime bad = DateTime::MakeInvalid();
    // Filter fields in order: substitute name, absent teacher name, leave types, start, end.
    // Results read in substitute order, so Cid's day 3 comes before Dee's day 2.
    EXPECT_EQ(days(FilterDaike(all, {{}, {}, types, D(9, 3), D(9, 3)})), V{3});  // both ends inclusive
    // An invalid start sets no lower bound, and a null end no upper one.
    EXPECT_EQ(days(FilterDaike(all, {{}, {}, types, bad, D(9, 3)})), (V{3, 2}));
    EXPECT_EQ(days(FilterDaike(all, {{}, {}, types, D(9, 3), DateTime::MakeNull()})), (V{3, 4}));
    // Dee as substitute gives days 2, 4 and 5; day 5 is dropped for its type. Adding Bob as the
    // absent teacher leaves day 4.
    EXPECT_EQ(days(FilterDaike(all, {std::string("Dee"), {}, types, bad, bad})), (V{2, 4}));
    EXPECT_EQ(days(FilterDaike(all, {std::string("Dee"), std::string("Bob"), types, bad, bad})), V{4});
    EXPECT_EQ(days(FilterDaike(all, {{}, {}, ApplyTicks(types, {"001"}), bad, bad})), V{3});
    // An empty leave-type list lets no record through.
    EXPECT_EQ(days(FilterDaike(all, {{}, {}, QingjiaXingzhiIndex{}, bad, bad})), V{});

    // The term start's time of day does not hide the first day.
    jgSchoolInfo school;
    // The term start carries 13:28. DaikeRangeStart cuts it to midnight, so records at 0:00 on 9-2
    // still pass; a null term start sets no lower bound either.
    school.KaixueRiqi = DateTime::FromFields(2024, 9, 2, 13, 28, 0);
    EXPECT_TRUE(DaikeRangeStart(school) == D(9, 2));
    EXPECT_EQ(days(FilterDaike(all, {{}, {}, types, DaikeRangeStart(school), D(9, 30)})), (V{3, 2, 4}));
    school.KaixueRiqi = DateTime::MakeNull();
    EXPECT_EQ(days(FilterDaike(all, {{}, {}, types, DaikeRangeStart(school), D(9, 30)})), (V{3, 2, 4}));

    jgDaike r = all.GetAt(0);
    r.banji = "一班", r.subject = "语文", r.yuanyin = "病", r.beizhu = "注", r.zhouci = 0;
    // Row columns: substitute, absent teacher, slot with class and subject, reason, date, leave
    // type name, week label, note.
    EXPECT_EQ(DaikeRowTexts(r, doc.GetSchoolInfo(), types),
              (std::vector<std::string>{"Dee", "Ann", "星期一上午第1节 一班 语文", "病", "2024-09-02", "病假",
                                        "第0周", "注"}));
    r.xingzhi = "009";
    // A leave type missing from the list leaves the name column empty.
    EXPECT_EQ(DaikeRowTexts(r, doc.GetSchoolInfo(), types)[5], "");

    // The Eve key meets no record, so only the record at index 2, Bob's, is selected.
    const DaikeIndex sel = SelectedDaike(all, {KeyOf(all.GetAt(2)), DaikeKey{"Eve", D(9, 2), Ts(1, 1, 1), {}}});
    ASSERT_EQ(sel.GetCount(), 1);
    EXPECT_EQ(sel.GetAt(0).qTeacher, "Bob");
}

// The selected rows' records: as taking, key by key, the record the key meets unless one
// of its key is taken already, also with keys held twice, dates equal within half a second
// and keys given more than once.
TEST(DaikeSelection, TakesWhatOneByOneTakes) {
    const DateTime day = DateTime::FromFields(2024, 9, 2, 8, 0, 0);
    const std::vector<std::string> teachers = {"Ann", "Bob", "Cid"};
    std::mt19937 rng(11);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 20; ++round) {
        DaikeIndex shown;
        for (int k = 0; k < 60; ++k) {
            jgDaike r;
            r.qTeacher = teachers[static_cast<std::size_t>(pick(3))];
            r.DTeacher = teachers[static_cast<std::size_t>(pick(3))];
            // Dates fall up to two days apart, each shifted by -0.4, 0 or +0.4 seconds, so keys
            // can match within half a second. Slot codes are only 101 or 102, so keys repeat
            // often.
            r.riqi = DateTime::FromDays(day.GetDays() + pick(3) + (pick(3) - 1) * 0.4 / 86400.0);
            r.ts.SetCode(101 + pick(2));
            r.beizhu = std::to_string(k);
            shown.Insert(r);
        }
        std::vector<DaikeKey> keys;
        for (int k = 0; k < 40; ++k) keys.push_back(KeyOf(shown.GetAtByDTeacher(pick(shown.GetCount()))));
        DaikeIndex expected;
        for (const DaikeKey& k : keys) {
            // Reference selection: find each key's record and take it unless it was taken already.
            const int i = shown.Find(k.qTeacher, k.riqi, k.ts);
            if (i >= 0 && !expected.Contains(shown.GetAt(i))) expected.Insert(shown.GetAt(i));
        }
        const DaikeIndex got = SelectedDaike(shown, keys);
        ASSERT_EQ(got.GetCount(), expected.GetCount()) << round;
        for (int i = 0; i < expected.GetCount(); ++i) {
            // Both the primary and the substitute order must match the reference.
            EXPECT_EQ(got.GetAt(i).beizhu, expected.GetAt(i).beizhu) << round << " " << i;
            EXPECT_EQ(got.GetAtByDTeacher(i).beizhu, expected.GetAtByDTeacher(i).beizhu) << round << " " << i;
        }
    }
}

TEST_F(DaikeCore, TicksKeepOnlyExistingLeaveTypes) {
    const QingjiaXingzhiIndex types = doc.GetQingjiaXingzhiList();
    const QingjiaXingzhiIndex picked = ApplyTicks(types, {"001", "005"});
    ASSERT_EQ(picked.GetCount(), 1);
    EXPECT_EQ(picked.GetAt(0).quancheng, "事假");
    EXPECT_EQ(ApplyTicks(types, {}).GetCount(), 0);
    EXPECT_EQ(ApplyTicks(QingjiaXingzhiIndex{}, {"000"}).GetCount(), 0);
}

// The shown records after one record is added to or deleted from the working table follow
// it row by row, or ask for a new filter pass; when they follow, they are the new filter
// pass's table in both orders, and the row given is the record's. Random tables of few
// teachers, days, slots and leave types, so that rows tie, with dates a fraction of a
// second apart and invalid ones.
TEST(DaikeShown, FollowsOneChangeAsAFilterPassDoes) {
    std::mt19937 rng(11);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    QingjiaXingzhiIndex types;
    for (const char* q : {"000", "001"}) types.Insert(jgQingjiaXingzhi{q, q, ""});
    QingjiaXingzhiIndex oneType;
    oneType.Insert(types.GetAt(0));
    const char* const teachers[] = {"Ann", "Bob", "Cid"};
    int id = 0;
    const auto make = [&] {
        jgDaike r;
        r.qTeacher = teachers[pick(3)];
        r.DTeacher = teachers[pick(3)];
        r.riqi = D(9, 2 + pick(5));
        const int odd = pick(12);
        // One record in twelve moves 0.3 seconds off midnight, and another in twelve gets an
        // invalid date.
        if (odd == 0) r.riqi = DateTime::FromDays(r.riqi.GetDays() + 0.3 / 86400.0);
        if (odd == 1) r.riqi = DateTime::MakeInvalid();
        r.ts = Ts(1, 1 + pick(4), 1);
        r.xingzhi = types.GetAt(pick(2)).ID;
        r.beizhu = std::to_string(id++);
        return r;
    };
    const auto ids = [](const DaikeIndex& t, bool bySubstitute) {
        std::vector<std::string> out;
        for (int i = 0; i < t.GetCount(); ++i) out.push_back((bySubstitute ? t.GetAtByDTeacher(i) : t.GetAt(i)).beizhu);
        return out;
    };
    int followed = 0, refiltered = 0, hidden = 0;
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(round);
        DaikeIndex working;
        for (int n = pick(25); n > 0; --n) working.Insert(make());
        // About a third of the filters ask for substitute Bob, and a third keep only one leave
        // type. A quarter start on 9-3, which hides 9-2 records.
        DaikeFilter filter{pick(3) ? std::nullopt : std::optional<std::string>("Bob"), std::nullopt,
                           pick(3) ? types : oneType, pick(4) ? D(9, 2) : D(9, 3), D(9, 30)};
        DaikeIndex shown = FilterDaike(working, filter);
        const DaikeIndex before = shown;
        int row = -1;
        std::string changed;
        // Adds when the coin says so or the table is empty, since a delete needs a row.
        // AddShownDaike returns the new record's row in substitute order.
        if (pick(2) || working.GetCount() == 0) {
            const jgDaike rec = make();
            changed = rec.beizhu;
            working.Insert(rec);
            row = AddShownDaike(shown, filter, rec);
            if (row >= 0) {
                EXPECT_EQ(shown.GetAtByDTeacher(row).beizhu, changed);
            }
        } else {
            const jgDaike rec = working.GetAt(pick(working.GetCount()));
            const int held = working.Find(rec.qTeacher, rec.riqi, rec.ts);  // the row Delete takes
            if (held >= 0) changed = working.GetAt(held).beizhu;
            working.Delete(rec);
            // A non-negative row is the deleted record's row in the substitute order before the
            // delete. kDaikeRefilter asks the caller to run the filter again instead.
            row = DeleteShownDaike(shown, working, rec);
            if (row >= 0) {
                EXPECT_EQ(before.GetAtByDTeacher(row).beizhu, changed);
            }
        }
        if (row == kDaikeRefilter) {
            ++refiltered;
            continue;
        }
        // Any other negative row means the changed record was not shown. The shown table must
        // still equal a fresh filter pass in both orders.
        row < 0 ? ++hidden : ++followed;
        const DaikeIndex expected = FilterDaike(working, filter);
        EXPECT_EQ(ids(shown, false), ids(expected, false));
        EXPECT_EQ(ids(shown, true), ids(expected, true));
    }
    // The key held twice, once shown: the working table's delete may have taken either row.
    jgDaike shownRow = make(), hiddenRow = shownRow;
    shownRow.riqi = hiddenRow.riqi = D(9, 3);
    shownRow.xingzhi = "000", hiddenRow.xingzhi = "001";
    DaikeIndex working;
    working.Insert(shownRow);
    working.Insert(hiddenRow);
    const DaikeFilter filter{std::nullopt, std::nullopt, oneType, D(9, 2), D(9, 30)};
    DaikeIndex shown = FilterDaike(working, filter);
    working.Delete(shownRow);
    EXPECT_EQ(DeleteShownDaike(shown, working, shownRow), kDaikeRefilter);

    // Each way is taken often enough to mean something.
    EXPECT_GT(followed, 80);
    EXPECT_GT(refiltered, 80);
    EXPECT_GT(hidden, 80);
}

}  // namespace
