/*
 * Tests the editing operations of the course document on a school built in memory. The tests check
 * the hint codes each operation sends to the views, the pending insert, delete and update blocks
 * kept beside each table's working and stored rows, the cascades a delete runs through dependent
 * tables, and the preconditions that make a bad key throw before anything changes. EditDoc reaches
 * the document's data and can mark every row stored, so each test starts from a school with
 * nothing pending. ExpectInvariants checks, table by table, that the pending blocks are the key
 * difference of working from stored, and one test reads a saved file back to compare it with the
 * working rows.
 */
#include <gtest/gtest.h>

// Keys are written as partial aggregates: only the key fields matter to a delete.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "document/course_doc.h"
#include "document/change_tracking.h"
#include "document/course_doc_hint.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "support/course_doc_rows.h"
#include "document/course_rows.h"
#include "document/file_signature.h"
#include "document/values.h"
#include "platform/globals.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

// A document whose blocks the tests can reach, and which can make its rows "stored"
// as a save would, without a file.
class EditDoc : public CCourseDoc {
public:
    // Gives writable access to the data blocks; the NewCourseAllId test uses it to insert lessons
    // straight into working, bypassing the operations and their hints.
    CourseDocData& D() { return data_; }
    // Resets only the flag and leaves the pending blocks, so a test can check whether a later call
    // marks the document changed again.
    void ClearChanged() { changed_ = 0; }

    // Makes the document look freshly saved: every table's stored block becomes a copy of its
    // working block, its pending blocks are emptied, the school record is copied the same way and
    // the flag goes to 0. Afterwards Pending of any table with an updates block reads {working
    // count, 0, 0, 0}.
    void MarkStored() {
        MarkAll(std::make_index_sequence<kCourseTableCount>{});
        data_.storedSchool = data_.workingSchool;
        changed_ = 0;
    }

private:
    // The comma fold expands indices 0..kCourseTableCount-1 into one Mark call per table, in enum
    // order.
    template <std::size_t... I>
    void MarkAll(std::index_sequence<I...>) {
        (Mark<static_cast<CourseTable>(I)>(), ...);
    }
    // kSchoolInfo has no group here and is copied by MarkStored itself; groups without an updates
    // block fail the requires expression, so only their inserts and deletes are cleared.
    template <CourseTable T>
    void Mark() {
        if constexpr (T != kSchoolInfo) {
            auto& g = CourseGroup<T>(data_);
            g.stored = g.working;
            ClearTableBlock(g.inserts);
            ClearTableBlock(g.deletes);
            if constexpr (requires { g.updates; }) ClearTableBlock(g.updates);
        }
    }
};

// The parameters run day, wubie, period while Timeslice is built as day, period, wubie:
// Lesson("00007", ..., 3, 1, 2) gives Timeslice{3, 2, 1}, the slot BuildSchool adds and notes as
// code 312. In the fixture, combined lessons pass type 2, odd/even halves 3 and self-study 4; the
// default 1 covers the rest.
jgCourseAll Lesson(const std::string& id, const std::string& banji, const std::string& subject,
                   const std::string& teacher, int day, int wubie, int period, int type = 1) {
    jgCourseAll l;
    l.id = id;
    l.banji = banji;
    l.subject = subject;
    l.teacher = teacher;
    l.ts = Timeslice{day, period, wubie};
    l.type = type;
    return l;
}

// Counts of rows of table T in working, inserts, deletes, updates.
template <CourseTable T>
std::vector<int> Pending(const CourseDocData& d) {
    const auto& g = CourseGroup<T>(d);
    // The fourth entry stays -1 when the group has no updates block, which is why the slot table
    // reads {2, 0, 0, -1}.
    std::vector<int> n{BlockRowCount<T>(g.working), BlockRowCount<T>(g.inserts), BlockRowCount<T>(g.deletes), -1};
    if constexpr (requires { g.updates; }) n[3] = BlockRowCount<T>(g.updates);
    return n;
}

// The fixture school, built through the operations and then made "stored".
//   subjects 001 语文, 002 数学, 003 英语 (regular), 004 早读 (morning reading), 005 自习 (self-study)
//   grade 001 高一 with classes 00101..00103, grade 002 高二 with 00201..00202
//   group 001 with teachers 0001..0003, group 002 with 0004
//   classroom type 001 with rooms 00101..00105
//   combined-class lesson H1 (0003, 语文) over 00103 and 00201; odd/even-week lesson D1
//   in 00102: odd week 数学, even week 英语, both taught by 0002
class EditTest : public ::testing::Test {
protected:
    // The previous main-document pointer is kept in saved before this fixture's doc takes its
    // place, because some operations called on another EditDoc act on the main one. The host is
    // cleared last, so a test sees only the hints and messages of its own calls, not those of
    // building the school.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
        BuildSchool(doc);
        doc.MarkStored();
        host.Clear();
    }
    // HintSequences and the view-failure test call TearDown, ClearAllTables and SetUp by hand to
    // rebuild the school between cases.
    void TearDown() override { g_pCourseDoc = saved; }

    // Built through the same operations the tests exercise, so derived rows come from them: a
    // grade's count yields classes named by grade id and number, as 00101..00103 for count 3, and
    // a classroom type's count yields its rooms. The view-failure test runs it on a second
    // document to record the hints it expects.
    static void BuildSchool(CCourseDoc& doc) {
        for (auto [id, name, type] : std::vector<std::tuple<std::string, std::string, int>>{
                 {"001", "语文", 1}, {"002", "数学", 1}, {"003", "英语", 1}, {"004", "早读", 2}, {"005", "自习", 4}})
            doc.AddSubjectInfo({id, name, name, type}, 0);
        // The last field is the class count: 3 and 2 give the five classes 00101..00103 and
        // 00201..00202 that Pending<kBanjiInfo> expects untouched.
        doc.AddGradeInfo({"001", "高一", "高一", 3}, 0);
        doc.AddGradeInfo({"002", "高二", "高二", 2}, 0);
        doc.AddJiaoyanzuInfo({"001", "语文组", "语文"}, 0);
        doc.AddJiaoyanzuInfo({"002", "数学组", "数学"}, 0);
        // Teachers 0001..0003 in group 001 and 0004 in group 002; deleting group 001 leaves only
        // 0004.
        for (auto [id, group] : std::vector<std::pair<std::string, std::string>>{
                 {"0001", "001"}, {"0002", "001"}, {"0003", "001"}, {"0004", "002"}})
            doc.AddTeacherInfo({id, "T" + id, "T" + id, group, ""}, 0);
        // Count 5 yields rooms 00101..00105, which UpdateJiaoshiInfo shrinks and grows in a later
        // test.
        doc.AddJiaoshiInfo({"001", "实验室", "实验", 5}, 0);
        // Weekdays 1 to 5; deleting day 3 leaves four in the school info.
        for (int d = 1; d <= 5; ++d) doc.AddXingqiInfo({d, d, "D" + std::to_string(d), ""}, 0);
        // Slot {3, 2, 1} is the one DeleteTimesliceInfo removes in several tests, together with
        // the two timetable restrictions and lesson 00007 placed on it.
        doc.AddTimesliceInfo({3, 2, 1});  // code 312
        doc.AddTimesliceInfo({1, 1, 1});

        doc.AddGradeXuanke({"001", "001", 5, ""}, 0);
        // The fourth field names classroom type 001, so deleting that type also removes this grade
        // course, 001/002.
        doc.AddGradeXuanke({"001", "002", 4, "001"}, 0);
        doc.AddGradeXuanke({"001", "005", 2, ""}, 0);
        doc.AddGradeXuanke({"002", "001", 5, ""}, 0);
        // Teacher, class, subject, count. 0004's assignment in 00101 for subject 002 goes when
        // grade course 001/002 is deleted, with its lesson 00001.
        doc.AddTeacherXuanke({"0001", "00101", "001", 5}, 0);
        doc.AddTeacherXuanke({"0001", "00102", "001", 5}, 0);
        doc.AddTeacherXuanke({"0004", "00101", "002", 4}, 0);
        // H1 spans 00103 in grade 001 and 00201 in grade 002, so deleting either class or grade
        // course 002/001 removes the whole unit and its lessons in both grades.
        doc.AddHebanke({"H1", "0003", "001", 2, 2, ""}, {{"H1", "00103"}, {"H1", "00201"}}, 0);
        // One head row for class 00102 and two teacher rows, week half 1 with subject 002 and half
        // 2 with subject 003, both taught by 0002; deleting 0002 or grade course 001/002 takes the
        // whole unit.
        doc.AddDanshuangke({"D1", "00102", 1}, {{"D1", "0002", "002", 1, ""}, {"D1", "0002", "003", 2, ""}}, 0);
        doc.AddBanzhuren({"00101", "0001"}, 0);

        // The eight lessons 00000..00007 are the 8 that Pending<kCourseAll> expects after any call
        // that must change nothing.
        doc.AddCourseAll(Lesson("00000", "00101", "001", "0001", 1, 1, 1), 0);
        doc.AddCourseAll(Lesson("00001", "00101", "002", "0004", 1, 1, 2), 0);
        // h is reused so 00002 and 00003 share hebanid H1, teacher 0003 and slot (day 2, period 1,
        // wubie 1), differing only in id and class.
        jgCourseAll h = Lesson("00002", "00103", "001", "0003", 2, 1, 1, 2);
        h.hebanid = "H1";
        doc.AddCourseAll(h, 0);
        h.id = "00003";
        h.banji = "00201";
        doc.AddCourseAll(h, 0);
        // 00004 and 00005 are the two halves of D1 in 00102 at one slot, ds 1 and 2; a linked
        // delete from either removes both.
        jgCourseAll d = Lesson("00004", "00102", "002", "0002", 3, 1, 3, 3);
        d.DanshuangID = "D1";
        d.ds = 1;
        doc.AddCourseAll(d, 0);
        d.id = "00005";
        d.subject = "003";
        d.ds = 2;
        doc.AddCourseAll(d, 0);
        doc.AddCourseAll(Lesson("00006", "00101", "005", "", 4, 3, 1, 4), 0);  // self-study
        doc.AddCourseAll(Lesson("00007", "00201", "001", "0003", 3, 1, 2), 0);  // at 312

        // Teacher pairs (0001, 0002), (0003, 0001) and (0003, 0004), then day limits and subject
        // pairs for grade 001; each cascade test counts which of these survive a delete.
        doc.AddTeacherResKejieHuchi({"0001", "0002"}, 0);
        doc.AddTeacherResKejieHuchi({"0003", "0001"}, 0);
        doc.AddTeacherResKejieHuchi({"0003", "0004"}, 0);
        doc.AddTeacherResDayNum({"0001", 3, 1, 1, 1, 3}, 0);
        doc.AddSubjectResDayNum({"001", "001", 3, 1, 1, 1, 3}, 0);
        doc.AddSubjectResDayNum({"001", "002", 2, 1, 1, 1, 3}, 0);
        doc.AddSubjectResDayHuchi({"001", "001", "002"}, 0);
        doc.AddSubjectResDayHuchi({"001", "002", "003"}, 0);
        doc.AddSubjectResDayHuchi({"001", "003", "001"}, 0);
        doc.AddSubjectResKepai({"001", "002", {3, 2, 1}, 4}, 0);
        doc.AddTeacherResKepai({"0002", {3, 2, 1}, 4}, 0);
        // Teacher 0001 with xingzhi 001: teacher deletes leave this record, while adding leave
        // type 001 removes it.
        jgDaike daike;
        daike.qTeacher = "0001";
        daike.DTeacher = "0002";
        daike.xingzhi = "001";
        doc.AddDaike(daike, 0);
    }

    ScriptedHost host;
    EditDoc doc;
    // The global main-document pointer seen at SetUp, put back by TearDown.
    CCourseDoc* saved = nullptr;
};

using H = std::vector<int>;

// The pending blocks are exactly the difference of working from stored, by key: I holds
// the working rows not stored, D the stored rows not working, U only rows both stored and
// working. The unit groups are checked by their head rows' ids.
template <CourseTable T>
void ExpectGroupInvariants(const CourseDocData& d) {
    // The school record has no pending blocks to check.
    if constexpr (T == kSchoolInfo) {
        return;
    } else if constexpr (T == kHebankeB || T == kDanshuangkeB || T == kHebankeT || T == kDanshuangkeT) {
        // Each unit is checked once, through the half whose lookup by unit id is used, FindTById
        // for Hebanke and FindBById for Danshuangke; the other two enum values fall through with
        // no check.
        if constexpr (T == kHebankeT || T == kDanshuangkeB) {
            const auto& g = CourseGroup<T>(d);
            const auto has = [](const auto& t, const std::string& id) {
                if constexpr (T == kHebankeT) return t.FindTById(id) >= 0;
                else return t.FindBById(id) >= 0;
            };
            for (const auto& r : BlockRows<T>(g.working))
                EXPECT_EQ(has(g.inserts, r.id), !has(g.stored, r.id)) << r.id;
            for (const auto& r : BlockRows<T>(g.stored)) EXPECT_EQ(has(g.deletes, r.id), !has(g.working, r.id)) << r.id;
            for (const auto& r : BlockRows<T>(g.updates)) EXPECT_TRUE(has(g.stored, r.id) && has(g.working, r.id));
            for (const auto& r : BlockRows<T>(g.inserts)) EXPECT_TRUE(has(g.working, r.id)) << r.id;
            for (const auto& r : BlockRows<T>(g.deletes)) EXPECT_TRUE(has(g.stored, r.id)) << r.id;
        }
    } else {
        const auto& g = CourseGroup<T>(d);
        using Tr = TrackTraits<std::remove_cvref_t<decltype(g.working)>>;
        SCOPED_TRACE(std::string(CourseTableDef(T).name));
        for (const auto& r : BlockRows<T>(g.working)) EXPECT_EQ(Tr::Has(g.inserts, r), !Tr::Has(g.stored, r));
        for (const auto& r : BlockRows<T>(g.stored)) EXPECT_EQ(Tr::Has(g.deletes, r), !Tr::Has(g.working, r));
        for (const auto& r : BlockRows<T>(g.inserts)) EXPECT_TRUE(Tr::Has(g.working, r));
        for (const auto& r : BlockRows<T>(g.deletes)) EXPECT_TRUE(Tr::Has(g.stored, r));
        if constexpr (requires { g.updates; }) {
            for (const auto& r : BlockRows<T>(g.updates)) EXPECT_TRUE(Tr::Has(g.stored, r) && Tr::Has(g.working, r));
        }
    }
}

template <std::size_t... I>
void ExpectInvariants(const CourseDocData& d, std::index_sequence<I...>) {
    (ExpectGroupInvariants<static_cast<CourseTable>(I)>(d), ...);
}

// Runs the group check on every table index in one fold.
void ExpectInvariants(const CourseDocData& d) { ExpectInvariants(d, std::make_index_sequence<kCourseTableCount>{}); }

// ---- hint sequences ----

struct HintCase {
    const char* name;
    std::function<void(EditDoc&)> op;
    H hints;
    // Most cases expect the document changed; the type-0 linked delete expects 0.
    int changed = 1;
};

// Compares the exact hint codes each operation sends, order and repeats included, against a school
// rebuilt for every case. banjiCascade, teacherFixed and gxFixed are runs that recur in several
// cases and are spliced into longer sequences with cat.
TEST_F(EditTest, HintSequences) {
    const H banjiCascade{0x8a, 0x36, 0x52, 0x4e, 0x32, 0x7a, 0xd8};
    const H teacherFixed{0x5e, 0x62, 0x66, 0x6e, 0x6a, 0x32, 0x4e, 0x52, 0xd5, 0xde, 0xdb};
    const H gxFixed{0x52, 0x4e, 0x32, 0x3a, 0x3e, 0x42, 0x46, 0x56, 0x5a};
    // Joins the runs in the order given into one expected sequence.
    const auto cat = [](std::initializer_list<H> parts) {
        H out;
        for (const H& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const std::vector<HintCase> cases{
        {"SetSchoolName", [](EditDoc& d) { d.SetSchoolName("x"); }, {0x20}},
        {"SetCourseName", [](EditDoc& d) { d.SetCourseName("x"); }, {0x19}},
        {"SetMorNum", [](EditDoc& d) { d.SetMorNum(3); }, {0x42, 0x46, 0x66, 0x6a, 0x1d}},
        {"SetEveNum", [](EditDoc& d) { d.SetEveNum(0); }, {0x42, 0x46, 0x66, 0x6a, 0x1f}},
        {"AddXingqiInfo", [](EditDoc& d) { d.AddXingqiInfo({6, 6, "D6", ""}, 1); }, {0x23}},
        {"DeleteXingqiInfo", [](EditDoc& d) { d.DeleteXingqiInfo({5, 5, "", ""}, 1); }, {0x3e, 0x24}},
        {"UpdateXingqiInfo", [](EditDoc& d) { d.UpdateXingqiInfo({5, 5, "五", ""}, 1); }, {0x25}},
        {"AddTimesliceInfo", [](EditDoc& d) { d.AddTimesliceInfo({5, 1, 1}); }, {0x28}},
        {"DeleteTimesliceInfo", [](EditDoc& d) { d.DeleteTimesliceInfo({3, 2, 1}); }, {0x3a, 0x5e, 0x7a, 0x29}},
        {"AddGradeInfo", [](EditDoc& d) { d.AddGradeInfo({"003", "高三", "高三", 12}, 1); }, {0x09, 0x05}},
        {"UpdateGradeInfo up", [](EditDoc& d) { d.UpdateGradeInfo({"001", "高一", "高一", 5}, 1); }, {0x09, 0x07}},
        {"UpdateGradeInfo same", [](EditDoc& d) { d.UpdateGradeInfo({"001", "新", "新", 3}, 1); }, {0x07}},
        {"UpdateGradeInfo down", [](EditDoc& d) { d.UpdateGradeInfo({"002", "高二", "高二", 1}, 0); },
         cat({banjiCascade, {0x0a}})},
        {"DeleteGradeInfo", [](EditDoc& d) { d.DeleteGradeInfo({"002"}, 1); },
         // classes 00202 then 00201, whose H1 goes in its cascade before its first 0x0a;
         // then the grade course 002/001
         cat({{0x06, 0x0a}, banjiCascade, {0x0a, 0x7a, 0x0a}, banjiCascade, {0x0a}, gxFixed, {0x2e, 0x0a, 0x06}})},
        {"DeleteBanjiInfo", [](EditDoc& d) { d.DeleteBanjiInfo({"00202"}, 1); }, cat({{0x0a}, banjiCascade, {0x0a}})},
        {"DeleteSubjectInfo", [](EditDoc& d) { d.DeleteSubjectInfo({"003"}, 1); }, {0x02, 0x2e, 0x4a, 0x8e, 0xcc}},
        {"DeleteTeacherInfo", [](EditDoc& d) { d.DeleteTeacherInfo({"0004"}, 0); },
         cat({{0x7a}, teacherFixed, {0x36}})},  // 0x7a from its course assignment
        {"DeleteJiaoyanzuInfo empty", [](EditDoc& d) {
             // The group is added, then deleted with nothing in it; the pair together expects the
             // single code shown.
             d.AddJiaoyanzuInfo({"003", "空", "空"}, 0);
             d.DeleteJiaoyanzuInfo({"003"}, 1);
         },
         {0x14}},
        {"AddQingjiaXingzhi", [](EditDoc& d) { d.AddQingjiaXingzhi({"009", "病假", "病"}, 1); }, {0x86, 0x91}},
        {"DeleteQingjiaXingzhi", [](EditDoc& d) {
             // The leave type is added with notify 0 and deleted with notify 1; the pair together
             // expects the three codes listed.
             d.AddQingjiaXingzhi({"009", "病假", "病"}, 0);
             d.DeleteQingjiaXingzhi({"009"}, 1);
         },
         {0x86, 0x92, 0x86}},
        {"AddJiaoshiInfo", [](EditDoc& d) { d.AddJiaoshiInfo({"002", "机房", "机房", 3}, 1); }, {0x81, 0x7d}},
        {"UpdateJiaoshiInfo down", [](EditDoc& d) { d.UpdateJiaoshiInfo({"001", "实验室", "实验", 2}, 1); },
         {0x7a, 0x7a, 0x7a, 0x82, 0x7f}},
        {"DeleteJiaoshiInfo", [](EditDoc& d) { d.DeleteJiaoshiInfo({"001"}, 1); },
         // five rooms; the grade course needing the type takes 0004's assignment and D1
         cat({{0x7e, 0x7a, 0x7a, 0x7a, 0x7a, 0x7a, 0x7a, 0x7a}, gxFixed, {0x4e, 0x2e, 0x82}})},
        {"DeleteTeacherXuanke", [](EditDoc& d) { d.DeleteTeacherXuanke({"0001", "00102", "001"}, 1); }, {0x7a, 0x52}},
        {"DeleteHebanke", [](EditDoc& d) { d.DeleteHebanke("H1", 1); }, {0x7a, 0x4e}},
        {"DeleteDanshuangke", [](EditDoc& d) { d.DeleteDanshuangke("D1"); }, {0x7a}},
        {"DeleteGradeXuanke", [](EditDoc& d) { d.DeleteGradeXuanke({"002", "001"}, 1); },
         cat({{0x7a, 0x4e, 0x2e}, gxFixed})},  // H1 spans 00201: deleted with notify 1
        {"DeleteCourseAllLinked type 0", [](EditDoc& d) {
             // A working lesson taken through GetAtById with its type set to 0: the linked delete
             // sends nothing and leaves the changed flag at 0.
             jgCourseAll l = d.Data().CourseAll.working.GetAtById(0);
             l.type = 0;
             d.DeleteCourseAllLinked(l, 1);
         },
         {},
         0},
        {"Banzhuren_guding_timeslice", [](EditDoc& d) {
             // Adding and then removing the same slot sends no code, yet the document still counts
             // as changed.
             d.AddBanzhuren_guding_timeslice({1, 1, 1});
             d.DeleteBanzhuren_guding_timeslice({1, 1, 1});
         },
         {}},
        {"DeleteKaochangInfo", [](EditDoc& d) {
             // An exam room added and deleted at once expects the three codes listed.
             d.AddKaochangInfo({"001", "一考场", 30}, 0);
             d.DeleteKaochangInfo({"001"}, 0);
         },
         {0xd2, 0xd8, 0xdb}},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // In this order: restore the global pointer, empty every table, then reinstall the host
        // and rebuild and store the school, so each case starts from the same state with an empty
        // host record.
        TearDown();
        doc.ClearAllTables();
        SetUp();
        c.op(doc);
        EXPECT_EQ(host.HintCodes(), c.hints);
        EXPECT_EQ(doc.IsChanged(), c.changed);
        ExpectInvariants(doc.D());
    }
}

// Batches nest; the outermost alone shows the wait cursor, and sends each code held once, in
// the order first sent. A hint with a hint object goes at once, after the codes held so far,
// so that no view acts on it before it heard of the earlier changes. An exception still lets
// the hints of what changed out.
TEST_F(EditTest, HintBatchSendsEachCodeOnceWhenTheOutermostEnds) {
    // Counts the BeginWait events the host saw, to show that only the outermost batch started the
    // wait cursor.
    const auto begins = [&] {
        return std::count(host.events.begin(), host.events.end(), ScriptedHost::Event::BeginWait);
    };
    // Trace: the first delete holds 0x7a and 0x52; the nested batch adds 0x7a, already held, and
    // 0x4e. The hint with an object flushes 0x7a, 0x52, 0x4e in first-sent order and then goes
    // itself. The flush empties what was held, so the last delete's 0x7a and 0x52 are sent again
    // when the outermost batch ends.
    doc.InHintBatch([&] {
        doc.DeleteTeacherXuanke({"0001", "00102", "001"}, 1);  // 0x7a, 0x52
        doc.InHintBatch([&] { doc.DeleteHebanke("H1", 1); });  // 0x7a, 0x4e, in a batch of its own
        EXPECT_TRUE(host.HintCodes().empty());
        EXPECT_EQ(begins(), 1);  // one wait cursor, for the outermost batch
        EXPECT_EQ(host.waitDepth, 1);
        int object = 0;
        doc.UpdateAllViews(HINT_TEACHERXUANKE_DELETE, nullptr, &object);
        EXPECT_EQ(host.HintCodes(), (H{0x7a, 0x52, 0x4e, 0x52}));
        EXPECT_EQ(host.hints.back().object, &object);
        doc.DeleteTeacherXuanke({"0004", "00101", "002"}, 1);  // 0x7a, 0x52 again
    });
    EXPECT_EQ(host.HintCodes(), (H{0x7a, 0x52, 0x4e, 0x52, 0x7a, 0x52}));
    // The wait cursor lasts until the views have heard the hints.
    EXPECT_EQ(host.events.front(), ScriptedHost::Event::BeginWait);
    EXPECT_EQ(host.events.back(), ScriptedHost::Event::EndWait);
    EXPECT_EQ(begins(), 1);
    EXPECT_EQ(host.waitDepth, 0);

    host.Clear();
    // H1 was deleted in the first batch and nothing rebuilt it, so the second call throws after
    // the D1 delete has already happened.
    const auto failing = [&] {
        doc.DeleteDanshuangke("D1");
        doc.DeleteHebanke("H1", 1);  // gone already
    };
    EXPECT_THROW(doc.InHintBatch(failing), InvalidArgException);
    // The D1 delete's one code still reaches the views, the wait cursor is ended and D1 stays
    // deleted: the exception undoes nothing.
    EXPECT_EQ(host.HintCodes(), (H{0x7a}));
    EXPECT_EQ(host.waitDepth, 0);
    EXPECT_EQ(doc.D().Danshuangke.working.GetBCount(), 0);
}

// A view that fails on a hint keeps no hint from the views: every code goes out once, then the
// view's failure reaches the caller (the command's guard reports it), with the wait cursor
// ended; a batch that fails itself reports its own exception. The same without an outer batch.
TEST_F(EditTest, AViewThatFailsOnAHintKeepsNoHintFromTheViews) {
    // Deleting 0001 and 0004 together, which empties half the fixture's teachers and sends a long
    // run of codes.
    const std::vector<jgTeacherInfo> teachers{{"0001"}, {"0004"}};
    H all;  // what the views hear when none fails
    {
        // A second document with its own host runs the same delete with no failing view; its codes
        // are what every case below must still deliver.
        ScriptedHost quiet;
        EditDoc twin;
        twin.SetHost(&quiet);
        BuildSchool(twin);
        quiet.Clear();
        twin.DeleteTeacherInfoMany(teachers, 1);
        all = quiet.HintCodes();
    }
    ASSERT_GE(all.size(), 3u);
    struct Case {
        const char* name;
        std::function<void(EditDoc&)> run;
        std::string reported;
    };
    const std::vector<Case> cases{
        {"in an outer batch", [&](EditDoc& d) { d.InHintBatch([&] { d.DeleteTeacherInfoMany(teachers, 1); }); },
         "view failed"},
        {"a batch that fails itself",
         [&](EditDoc& d) {
             d.InHintBatch([&] {
                 d.DeleteTeacherInfoMany(teachers, 1);
                 throw std::runtime_error("step failed");
             });
         },
         "step failed"},
        {"no outer batch", [&](EditDoc& d) { d.DeleteTeacherInfoMany(teachers, 1); }, "view failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        doc.ClearAllTables();
        SetUp();
        // The view throws on the first code of the reference sequence. Every case expects all
        // codes delivered once, the wait cursor ended, both teachers gone, and then the exception
        // surfaced; when the batch body throws too, its own message is the one reported.
        host.onHint = [&](const ScriptedHost::Hint& h) {
            if (h.hint == all.front()) throw InvalidArgException("view failed");
        };
        std::string reported;
        try {
            c.run(doc);
        } catch (const std::exception& e) {
            reported = e.what();
        }
        // Reset before the expectations and before the next case rebuilds the school.
        host.onHint = nullptr;
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(host.HintCodes(), all);
        EXPECT_EQ(host.waitDepth, 0);
        EXPECT_EQ(doc.D().TeacherInfo.working.GetCount(), 2);
    }
}

// ---- lessons ----

TEST_F(EditTest, LessonLifecycleInThePendingBlocks) {
    // New lesson 00100 added and deleted with notify 1 leaves nothing pending. Stored lesson 00000
    // deleted gives 7 working and one pending delete; adding it back at slot (5, 2, 1) turns that
    // delete into one update: {8, 0, 0, 1}. A new 00100 added, then updated with lock 1, only
    // replaces its pending insert: {9, 1, 0, 1}. Of all these calls the three made with notify 1
    // send the three codes expected below.
    const CourseDocData& d = doc.D();
    // New lesson added then deleted: no trace.
    doc.AddCourseAll(Lesson("00100", "00101", "001", "0001", 5, 1, 1), 1);
    doc.DeleteCourseAll(Lesson("00100", "", "", "", 0, 0, 0), 1);
    EXPECT_EQ(Pending<kCourseAll>(d), (std::vector<int>{8, 0, 0, 0}));
    // Stored lesson deleted then added back: one pending update.
    const jgCourseAll first = d.CourseAll.working.GetAtById(7);  // 00000
    doc.DeleteCourseAll(first, 0);
    EXPECT_EQ(Pending<kCourseAll>(d), (std::vector<int>{7, 0, 1, 0}));
    jgCourseAll moved = first;
    moved.ts = Timeslice{5, 2, 1};
    doc.AddCourseAll(moved, 0);
    EXPECT_EQ(Pending<kCourseAll>(d), (std::vector<int>{8, 0, 0, 1}));
    // New lesson replaced: only its pending insert changes.
    doc.AddCourseAll(Lesson("00100", "00101", "001", "0001", 5, 1, 1), 0);
    jgCourseAll locked = Lesson("00100", "00101", "001", "0001", 5, 1, 1);
    locked.lock = 1;
    doc.UpdateCourseAll(locked, 1);
    EXPECT_EQ(Pending<kCourseAll>(d), (std::vector<int>{9, 1, 0, 1}));
    EXPECT_EQ(d.CourseAll.inserts.GetAtById(0).lock, 1);
    EXPECT_EQ(host.HintCodes(), (H{0x79, 0x7a, 0x7b}));
    ExpectInvariants(doc.D());
}

// Lesson 00100 for teacher 0003 is put at H1's slot in another class. The linked delete from 00002
// takes 00002, 00003 and 00100, 9 to 6 lessons. From 00005 it takes both halves of D1, 6 to 4, and
// with notify 0 sends nothing.
TEST_F(EditTest, LinkedDeleteByTeacherOrClassRun) {
    // Combined-class: every lesson of the teacher at the slot, whatever class or type.
    doc.AddCourseAll(Lesson("00100", "00202", "003", "0003", 2, 1, 1, 1), 0);
    host.Clear();
    doc.DeleteCourseAllLinked(doc.D().CourseAll.working.GetAtById(doc.D().CourseAll.working.FindById("00002")), 1);
    EXPECT_EQ(doc.D().CourseAll.working.GetCount(), 6);
    EXPECT_EQ(doc.D().CourseAll.working.FindById("00100"), -1);
    EXPECT_EQ(host.HintCodes(), (H{0x7a}));
    // Odd/even-week: both halves of the class at the slot.
    host.Clear();
    doc.DeleteCourseAllLinked(doc.D().CourseAll.working.GetAtById(doc.D().CourseAll.working.FindById("00005")), 0);
    EXPECT_EQ(doc.D().CourseAll.working.GetCount(), 4);
    EXPECT_TRUE(host.HintCodes().empty());
}

TEST_F(EditTest, DeleteCourseAllByBanjiActsOnTheMainDocument) {
    // other is not the global document, yet the delete lands on the main doc: its three lessons in
    // 00101, namely 00000, 00001 and 00006, go into pending deletes without any hint.
    EditDoc other;
    other.DeleteCourseAllByBanji("00101");
    EXPECT_EQ(doc.D().CourseAll.working.FindFirstBanji("00101"), -1);
    EXPECT_EQ(doc.D().CourseAll.deletes.GetCount(), 3);
    EXPECT_TRUE(host.HintCodes().empty());
    doc.ClearChanged();
    doc.DeleteCourseAllByBanji("00202");  // no lessons: nothing changes
    EXPECT_EQ(doc.IsChanged(), 0);
}

// Ids are five digits. An empty document answers 00000; with 00000..00041 taken it answers 00042.
// A stored id pending delete, 00008, is not handed out again: the answer is 00009 and the call
// leaves the flag unchanged. With 99999 taken the search wraps to 00000. With all 100000 ids taken
// it answers an empty string and shows one error message, or none when no host is set.
TEST(NewCourseAllId, SearchesUpwardsThenWrapsAndReportsExhaustion) {
    ScriptedHost host;
    EditDoc doc;
    doc.SetHost(&host);
    EXPECT_EQ(doc.NewCourseAllId(), "00000");
    // FormatZeroPadded(n, 5) pads to five digits, so 41 becomes 00041.
    for (int n = 0; n <= 41; ++n) doc.AddCourseAll(Lesson(FormatZeroPadded(n, 5), "b", "s", "t", 1, 1, 1), 0);
    EXPECT_EQ(doc.NewCourseAllId(), "00042");

    EditDoc gap;
    for (int n = 0; n <= 8; ++n) gap.AddCourseAll(Lesson(FormatZeroPadded(n, 5), "b", "s", "t", 1, 1, 1), 0);
    gap.MarkStored();
    gap.DeleteCourseAll(Lesson("00008", "", "", "", 0, 0, 0), 0);  // stored, deleted since
    gap.ClearChanged();
    EXPECT_EQ(gap.NewCourseAllId(), "00009");
    EXPECT_EQ(gap.IsChanged(), 0);

    EditDoc top;
    top.AddCourseAll(Lesson("99999", "b", "s", "t", 1, 1, 1), 0);
    EXPECT_EQ(top.NewCourseAllId(), "00000");

    // Every id taken: keys chosen so that each insert appends in every order.
    EditDoc full;
    full.SetHost(&host);
    // Rows go straight into working through Insert, so neither hints nor pending rows are made for
    // the 100000 lessons.
    for (int n = 0; n < 100000; ++n) {
        const std::string id = FormatZeroPadded(n, 5);
        full.D().CourseAll.working.Insert(Lesson(id, id, id, id, 1, 1, 1));
    }
    host.Clear();
    EXPECT_EQ(full.NewCourseAllId(), "");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "\r\n写入课程失败:ID资源不够,请保存数据后再试试.");
    EXPECT_EQ(host.messages[0].caption, "错误");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
    // The engine's copy has no host: the same answer, silently.
    CCourseDoc* const copyOf = &full;
    full.SetHost(nullptr);
    EXPECT_EQ(copyOf->NewCourseAllId(), "");
    EXPECT_EQ(host.messages.size(), 1u);
}

// ---- preconditions ----

TEST_F(EditTest, AbsentKeysRaiseBeforeAnythingChanges) {
    // Each call names a key the fixture lacks, or for the last two a slot field of 10. Each must
    // throw InvalidArgException and leave the flag, the hints, the lesson, class and slot blocks
    // and the fixed-slot list as the fixture left them.
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"DeleteCourseAll", [&] { doc.DeleteCourseAll(Lesson("54321", "", "", "", 0, 0, 0), 1); }},
        {"UpdateCourseAll", [&] { doc.UpdateCourseAll(Lesson("54321", "", "", "", 0, 0, 0), 1); }},
        {"DeleteBanjiInfo", [&] { doc.DeleteBanjiInfo({"00999"}, 1); }},
        {"UpdateGradeInfo", [&] { doc.UpdateGradeInfo({"009", "", "", 4}, 1); }},
        {"DeleteGradeInfo", [&] { doc.DeleteGradeInfo({"009"}, 1); }},
        {"DeleteSubjectInfo", [&] { doc.DeleteSubjectInfo({"009"}, 1); }},
        {"DeleteTeacherInfo", [&] { doc.DeleteTeacherInfo({"0009"}, 1); }},
        {"DeleteJiaoshiInfo", [&] { doc.DeleteJiaoshiInfo({"009"}, 1); }},
        {"DeleteGradeXuanke", [&] { doc.DeleteGradeXuanke({"002", "003"}, 1); }},
        {"DeleteTeacherXuanke", [&] { doc.DeleteTeacherXuanke({"0002", "00101", "001"}, 1); }},
        {"DeleteHebanke", [&] { doc.DeleteHebanke("H9", 1); }},
        {"DeleteDanshuangke", [&] { doc.DeleteDanshuangke("D9"); }},
        {"DeleteBanzhuren", [&] { doc.DeleteBanzhuren({"00102", ""}, 1); }},
        {"DeleteXingqiInfo", [&] { doc.DeleteXingqiInfo({9, 9, "", ""}, 1); }},
        {"DeleteTimesliceInfo", [&] { doc.DeleteTimesliceInfo({5, 5, 1}); }},
        {"DeleteTeacherResKepai", [&] { doc.DeleteTeacherResKepai({"0001", {3, 2, 1}}, 1); }},
        {"DeleteTeacherResDayNum", [&] { doc.DeleteTeacherResDayNum({"0002", 3}, 1); }},
        {"DeleteZhengkeZaodu", [&] { doc.DeleteZhengkeZaodu({"001", "004"}, 1); }},
        {"DeleteChangciInfo", [&] { doc.DeleteChangciInfo({"009"}, 1); }},
        {"DeleteXiangmuInfo", [&] { doc.DeleteXiangmuInfo({"009"}, 1); }},
        {"DeleteKaochangInfo", [&] { doc.DeleteKaochangInfo({"009"}, 1); }},
        {"AddTimesliceInfo period 10", [&] { doc.AddTimesliceInfo({5, 10, 1}); }},
        {"AddBanzhuren_guding_timeslice half-day 10", [&] { doc.AddBanzhuren_guding_timeslice({5, 1, 10}); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_THROW(call(), InvalidArgException);
        EXPECT_EQ(doc.IsChanged(), 0);
        EXPECT_TRUE(host.HintCodes().empty());
        EXPECT_EQ(Pending<kCourseAll>(doc.D()), (std::vector<int>{8, 0, 0, 0}));
        EXPECT_EQ(Pending<kBanjiInfo>(doc.D()), (std::vector<int>{5, 0, 0, 0}));
        EXPECT_EQ(Pending<kTimesliceInfo>(doc.D()), (std::vector<int>{2, 0, 0, -1}));
        EXPECT_EQ(doc.D().Banzhuren_guding_timeslice.working.size(), 0u);
    }
}

// Every working row, table by table, as text.
std::vector<std::string> WorkingTexts(const CourseDocData& d) {
    // One string per working row, prefixed with its table's name, in table order, so a whole
    // document can be compared before and after a call.
    std::vector<std::string> out;
    // The generic lambda takes the table as a template parameter, and ForEachGroupTable invokes it
    // once per table.
    ForEachGroupTable([&]<CourseTable T>() {
        for (const std::string& row : BlockTexts<T>(CourseGroup<T>(d).working))
            out.push_back(std::string(CourseTableDef(T).name) + ": " + row);
    });
    return out;
}

// A delete of many records refuses, before anything changes, a record that the working
// rows lack and one given twice, in every table alike.
TEST_F(EditTest, ADeleteOfManyRefusesAMissingRecordOrOneGivenTwiceUpFront) {
    // Adds a record to each table the calls below need and then marks them stored, so every call
    // has one held record to name.
    doc.AddQingjiaXingzhi({"009", "病假", "病"}, 0);
    doc.AddChangciInfo({"C1", "期中"}, 0);
    doc.AddXiangmuInfo({"X1", "期中语文", "C1", {}, {}, "001"}, 0);
    doc.AddKaochangInfo({"K1", "一考场", 30}, 0);
    doc.MarkStored();
    host.Clear();
    const std::vector<std::string> before = WorkingTexts(doc.D());
    // Each call deletes a held record and, with `twice`, that record again, else a missing one.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> calls{
        {"subjects", [&](bool twice) { doc.DeleteSubjectInfoMany({{"003"}, {twice ? "003" : "009"}}, 1); }},
        {"grades", [&](bool twice) { doc.DeleteGradeInfoMany({{"002"}, {twice ? "002" : "009"}}, 1); }},
        {"teachers", [&](bool twice) { doc.DeleteTeacherInfoMany({{"0004"}, {twice ? "0004" : "0009"}}, 1); }},
        {"groups", [&](bool twice) { doc.DeleteJiaoyanzuInfoMany({{"002"}, {twice ? "002" : "009"}}, 1); }},
        {"leave types",
         [&](bool twice) { doc.DeleteQingjiaXingzhiMany({{"009"}, {twice ? "009" : "008"}}, 1); }},
        {"classroom types", [&](bool twice) { doc.DeleteJiaoshiInfoMany({{"001"}, {twice ? "001" : "009"}}, 1); }},
        {"grade courses",
         [&](bool twice) { doc.DeleteGradeXuankeMany({{"002", "001"}, {"002", twice ? "001" : "009"}}, 1); }},
        {"assignments",
         [&](bool twice) {
             doc.DeleteTeacherXuankeMany({{"0004", "00101", "002"}, {"0004", "00101", twice ? "002" : "009"}}, 1);
         }},
        {"combined lessons", [&](bool twice) { doc.DeleteHebankeMany({"H1", twice ? "H1" : "H9"}, 1); }},
        {"odd/even lessons", [&](bool twice) { doc.DeleteDanshuangkeMany({"D1", twice ? "D1" : "D9"}); }},
        {"sessions", [&](bool twice) { doc.DeleteChangciInfoMany({{"C1"}, {twice ? "C1" : "C9"}}, 1); }},
        {"items", [&](bool twice) { doc.DeleteXiangmuInfoMany({{"X1"}, {twice ? "X1" : "X9"}}, 1); }},
        {"rooms", [&](bool twice) { doc.DeleteKaochangInfoMany({{"K1"}, {twice ? "K1" : "K9"}}, 1); }},
    };
    // Each call runs twice, first with a missing second key and then with the held key given
    // again; both must be refused before any row moves.
    for (const auto& [name, call] : calls) {
        for (const bool twice : {false, true}) {
            SCOPED_TRACE(std::string(name) + (twice ? ", one given twice" : ", one missing"));
            EXPECT_THROW(call(twice), InvalidArgException);
            EXPECT_EQ(doc.IsChanged(), 0);
            EXPECT_TRUE(host.HintCodes().empty());
            EXPECT_TRUE(WorkingTexts(doc.D()) == before);
            ExpectInvariants(doc.D());
        }
    }
}

// The fixture's substitute record carries xingzhi 001, the new type's id: it leaves working, and
// since it was stored it goes to the pending deletes.
TEST_F(EditTest, NewLeaveTypeDropsRecordsAlreadyCarryingItsId) {
    doc.AddQingjiaXingzhi({"001", "事假", "事"}, 0);
    EXPECT_EQ(doc.D().Daike.working.GetCount(), 0);
    EXPECT_EQ(doc.D().Daike.deletes.GetCount(), 1);
}

// These four tables do not throw on a missing key. Each call still sends one code and marks the
// document changed, while the fixture's substitute record stays with nothing pending.
TEST_F(EditTest, DailyRecordsAndDutiesPassOverAMissingKey) {
    jgDaike absent;
    absent.qTeacher = "0003";
    jgFangjia holiday;
    holiday.banji = "00101";
    doc.DeleteDaike(absent, 1);
    doc.DeleteFangjia(holiday, 1);
    doc.DeleteKaochang_Teacher({"009", "K9", "009", "0001"}, 1);
    doc.DeleteTeacherResWeekKejieNum({"0001", {0, 9, 1}}, 1);
    EXPECT_EQ(host.HintCodes(), (H{0x86, 0x8a, 0xdb, 0x66}));
    EXPECT_EQ(doc.IsChanged(), 1);
    EXPECT_EQ(doc.D().Daike.working.GetCount(), 1);
    EXPECT_EQ(doc.D().Daike.deletes.GetCount(), 0);
}

// ---- school structure ----

TEST_F(EditTest, PeriodCountsDropOnlyTheLimitsBeyondThem) {
    // Per table this adds ten period limits, periods 1..5 in wubie 1 and 3, and two wubie limits,
    // in 1 and 3. SetMorNum(3) drops the wubie-1 limits at periods 4 and 5, leaving 8.
    // SetEveNum(0) then drops all five wubie-3 limits, leaving 3, and the wubie-3 count limit,
    // leaving the one for wubie 1.
    for (int p = 1; p <= 5; ++p) {
        doc.AddSubjectResWeekKejieNum({"001", "001", {0, p, 1}, 1}, 0);
        doc.AddTeacherResWeekKejieNum({"0001", {0, p, 1}, 1}, 0);
        doc.AddSubjectResWeekKejieNum({"001", "001", {0, p, 3}, 1}, 0);
        doc.AddTeacherResWeekKejieNum({"0001", {0, p, 3}, 1}, 0);
    }
    for (int w = 1; w <= 3; w += 2) {
        doc.AddSubjectResWeekWubieNum({"001", "001", w, 2}, 0);
        doc.AddTeacherResWeekWubieNum({"0001", w, 2}, 0);
    }
    doc.SetMorNum(3);
    EXPECT_EQ(doc.WorkingSchool().info.mornum, 3);
    EXPECT_EQ(doc.D().SubjectResWeekKejieNum.working.GetCount(), 8);
    EXPECT_EQ(doc.D().TeacherResWeekKejieNum.working.GetCount(), 8);
    EXPECT_EQ(doc.D().SubjectResWeekWubieNum.working.GetCount(), 2);
    doc.SetEveNum(0);
    EXPECT_EQ(doc.D().SubjectResWeekKejieNum.working.GetCount(), 3);
    EXPECT_EQ(doc.D().TeacherResWeekKejieNum.working.GetCount(), 3);
    EXPECT_EQ(doc.D().SubjectResWeekWubieNum.working.GetCount(), 1);
    EXPECT_EQ(doc.D().TeacherResWeekWubieNum.working.GetCount(), 1);
    EXPECT_EQ(doc.D().SubjectResWeekWubieNum.working.GetAt(0).Wubie, 1);
    doc.SetMorNum(12);
    // Asked for 12, the count is held at 9.
    EXPECT_EQ(doc.WorkingSchool().info.mornum, 9);
    // Slots and lessons stay.
    EXPECT_EQ(doc.D().TimesliceInfo.working.size(), 2u);
    EXPECT_EQ(doc.D().CourseAll.working.GetCount(), 8);
}

TEST_F(EditTest, WeekdaysAndSlots) {
    // Deleting day 3 drops the subject day limit for day 3 but keeps the one for day 2 and the
    // teacher's day-3 limit; adding the stored day back gives one pending update, not an insert.
    doc.DeleteXingqiInfo({3, 3, "", ""}, 0);
    EXPECT_EQ(doc.D().SubjectResDayNum.working.GetCount(), 1);  // day 2 stays
    EXPECT_EQ(doc.D().TeacherResDayNum.working.GetCount(), 1);  // teacher limits stay
    EXPECT_EQ(doc.GetSchoolInfo().xingqi.GetCount(), 4);
    doc.AddXingqiInfo({3, 3, "三", ""}, 0);
    EXPECT_EQ(Pending<kXingqiInfo>(doc.D()), (std::vector<int>{5, 0, 0, 1}));

    // Removing slot 312 takes both timetable restrictions and lesson 00007 with it; the slot table
    // has no updates block, so adding the slot back returns it to {2, 0, 0, -1}.
    doc.DeleteTimesliceInfo({3, 2, 1});
    EXPECT_EQ(doc.D().SubjectResKepai.working.GetCount(), 0);
    EXPECT_EQ(doc.D().TeacherResKepai.working.GetCount(), 0);
    EXPECT_EQ(doc.D().CourseAll.working.FindById("00007"), -1);
    EXPECT_EQ(doc.D().CourseAll.working.GetCount(), 7);
    EXPECT_EQ(doc.GetSchoolInfo().slots.size(), 1u);
    doc.AddTimesliceInfo({3, 2, 1});
    EXPECT_EQ(Pending<kTimesliceInfo>(doc.D()), (std::vector<int>{2, 0, 0, -1}));
    EXPECT_EQ(doc.GetSchoolInfo().slots.size(), 2u);
}

TEST_F(EditTest, SchoolNameGoesToTheMainDocument) {
    // The name set through another document changes only the main document's record and flag. The
    // host records a single invalidation across both calls.
    EditDoc other;
    other.SetSchoolName("青禾中学");
    EXPECT_EQ(doc.WorkingSchool().info.SchoolName, "青禾中学");
    EXPECT_EQ(doc.IsChanged(), 1);
    EXPECT_EQ(other.IsChanged(), 0);
    doc.SetCourseName("2026 秋");
    EXPECT_EQ(doc.WorkingSchool().info.CourseName, "2026 秋");
    EXPECT_EQ(doc.CourseName(), "2026 秋");
    EXPECT_EQ(host.invalidations, 1);
}

// ---- cascades ----

TEST_F(EditTest, CombinedLessonGoesWholeThroughOneClass) {
    // Deleting 00103 takes the whole H1 unit into pending deletes, one head and both class rows,
    // together with lessons 00002 and 00003, the latter in 00201: 8 to 6 lessons.
    doc.DeleteBanjiInfo({"00103"}, 0);
    const CourseDocData& d = doc.D();
    EXPECT_EQ(d.Hebanke.working.GetTCount(), 0);
    EXPECT_EQ(d.Hebanke.working.GetBCount(), 0);
    EXPECT_EQ(d.Hebanke.deletes.GetTCount(), 1);
    EXPECT_EQ(d.Hebanke.deletes.GetBCount(), 2);  // the unit with both classes
    EXPECT_EQ(d.CourseAll.working.FindById("00002"), -1);
    EXPECT_EQ(d.CourseAll.working.FindById("00003"), -1);  // its lesson in the other grade
    EXPECT_EQ(d.CourseAll.working.GetCount(), 6);
}

TEST_F(EditTest, GradeCourseTakesAssignmentsUnitsRestrictionsAndSelfStudy) {
    // Grade 001, subject 002: D1 goes (odd week 002), the pairs naming 002 go, the
    // assignment of 0004 in 00101 goes with its ordinary lesson.
    doc.DeleteGradeXuanke({"001", "002"}, 0);
    const CourseDocData& d = doc.D();
    EXPECT_EQ(d.Danshuangke.working.GetBCount(), 0);
    EXPECT_EQ(d.Danshuangke.working.GetTCount(), 0);
    EXPECT_EQ(d.CourseAll.working.FindById("00004"), -1);
    EXPECT_EQ(d.CourseAll.working.FindById("00005"), -1);
    EXPECT_EQ(d.CourseAll.working.FindById("00001"), -1);
    // Of the three assignments only 0004's, for subject 002, goes.
    EXPECT_EQ(d.TeacherXuanke.working.GetCount(), 2);
    // Of the pairs (001, 002), (002, 003) and (003, 001), the two naming 002 go.
    ASSERT_EQ(d.SubjectResDayHuchi.working.GetCount(), 1);
    EXPECT_EQ(d.SubjectResDayHuchi.working.GetAt(0).subject1, "003");
    EXPECT_EQ(d.SubjectResDayNum.working.GetCount(), 1);
    EXPECT_EQ(d.SubjectResKepai.working.GetCount(), 0);
    EXPECT_EQ(d.Hebanke.working.GetTCount(), 1);

    // The self-study course takes its lessons with it, with one more lesson hint.
    host.Clear();
    doc.DeleteGradeXuanke({"001", "005"}, 0);
    EXPECT_EQ(d.CourseAll.working.FindById("00006"), -1);
    EXPECT_EQ(host.HintCodes(), (H{0x7a, 0x52, 0x4e, 0x32, 0x3a, 0x3e, 0x42, 0x46, 0x56, 0x5a}));

    // Grade 002, subject 001: the combined lesson spanning grades goes too.
    doc.DeleteGradeXuanke({"002", "001"}, 0);
    EXPECT_EQ(d.Hebanke.working.GetTCount(), 0);
    EXPECT_EQ(d.CourseAll.working.FindById("00002"), -1);
    ExpectInvariants(doc.D());
}

// 0002's delete takes D1 whole into pending deletes, one head and two teacher rows, plus its
// timetable restriction and the pair (0001, 0002). 0001's delete then takes (0003, 0001), leaving
// (0003, 0004), along with its day limit, its head-teacher row and lesson 00000.
TEST_F(EditTest, TeacherDeleteTakesEverythingButSubstituteRecords) {
    doc.DeleteTeacherInfo({"0002"}, 0);  // teaches both halves of D1
    const CourseDocData& d = doc.D();
    EXPECT_EQ(d.Danshuangke.working.GetBCount(), 0);
    EXPECT_EQ(d.Danshuangke.deletes.GetBCount(), 1);
    EXPECT_EQ(d.Danshuangke.deletes.GetTCount(), 2);
    EXPECT_EQ(d.TeacherResKepai.working.GetCount(), 0);
    EXPECT_EQ(d.TeacherResKejieHuchi.working.GetCount(), 2);  // (0001, 0002) gone

    doc.DeleteTeacherInfo({"0001"}, 0);  // teacher1 of one pair, teacher2 of another, head teacher
    EXPECT_EQ(d.TeacherResKejieHuchi.working.GetCount(), 1);
    EXPECT_EQ(d.TeacherResKejieHuchi.working.GetAt(0).teacher2, "0004");
    EXPECT_EQ(d.TeacherResDayNum.working.GetCount(), 0);
    EXPECT_EQ(d.Banzhuren.working.GetCount(), 0);
    EXPECT_EQ(d.CourseAll.working.FindById("00000"), -1);
    EXPECT_EQ(d.Daike.working.GetCount(), 1);  // substitute records stay
    ExpectInvariants(doc.D());
}

TEST_F(EditTest, GroupDeleteTakesItsTeachers) {
    doc.DeleteJiaoyanzuInfo({"001"}, 1);
    // The expected sequence has one run per deleted teacher, in the order 0003, 0002, 0001: a
    // prefix of codes tied to that teacher's lessons, then this fixed run. Two codes for the group
    // close it, and 0004 of group 002 is the one teacher left.
    const H fixed{0x5e, 0x62, 0x66, 0x6e, 0x6a, 0x32, 0x4e, 0x52, 0xd5, 0xde, 0xdb, 0x36};
    H expected;
    // 0003 first (H1 and 00007's assignment-less lesson stay for 0003? H1 goes: 0x7a),
    // then 0002 (D1: 0x7a), then 0001 (two assignments: 0x7a each).
    for (H prefix : {H{0x7a}, H{0x7a}, H{0x7a, 0x7a}}) {
        expected.insert(expected.end(), prefix.begin(), prefix.end());
        expected.insert(expected.end(), fixed.begin(), fixed.end());
    }
    expected.push_back(0x14);
    expected.push_back(0x10);
    EXPECT_EQ(host.HintCodes(), expected);
    EXPECT_EQ(doc.D().TeacherInfo.working.GetCount(), 1);
}

TEST_F(EditTest, GradeAndRoomCountsAddAndRemoveByNumber) {
    const CourseDocData& d = doc.D();
    // Raising the count to 5 adds 00104 and 00105 named from the new names, while existing classes
    // keep theirs. Lowering it to 3 removes them again, and since they were never stored no
    // pending row is left.
    doc.UpdateGradeInfo({"001", "新高一", "新一", 5}, 0);
    EXPECT_EQ(d.BanjiInfo.working.GetById("00104").quancheng, "新高一(4)班");
    EXPECT_EQ(d.BanjiInfo.working.GetById("00105").jiancheng, "新一(5)");
    EXPECT_EQ(d.BanjiInfo.working.GetById("00101").quancheng, "高一(1)班");  // existing names stay
    doc.UpdateGradeInfo({"001", "新高一", "新一", 3}, 0);
    EXPECT_EQ(d.BanjiInfo.working.FindById("00104"), -1);
    EXPECT_EQ(d.BanjiInfo.working.FindById("00105"), -1);
    EXPECT_EQ(Pending<kBanjiInfo>(d), (std::vector<int>{5, 0, 0, 0}));

    // With 12 classes the numbers stay two digits, as in 00309 and 00310; at 100 the class id
    // becomes 003100, and lowering to 99 removes it while 00399 stays.
    doc.AddGradeInfo({"003", "高三", "高三", 12}, 0);
    EXPECT_EQ(d.BanjiInfo.working.GetById("00309").quancheng, "高三(9)班");
    EXPECT_EQ(d.BanjiInfo.working.GetById("00310").jiancheng, "高三(10)");
    EXPECT_EQ(d.BanjiInfo.working.GetById("00312").quancheng, "高三(12)班");
    doc.UpdateGradeInfo({"003", "高三", "高三", 100}, 0);
    EXPECT_EQ(d.BanjiInfo.working.GetById("003100").quancheng, "高三(100)班");
    doc.UpdateGradeInfo({"003", "高三", "高三", 99}, 0);
    EXPECT_EQ(d.BanjiInfo.working.FindById("003100"), -1);
    EXPECT_GE(d.BanjiInfo.working.FindById("00399"), 0);

    // Rooms 5 -> 2 -> 5: a room holding four lessons loses them; new rooms have no seats.
    for (int i = 0; i < 4; ++i) {
        jgCourseAll l = Lesson("0020" + std::to_string(i), "00202", "001", "0004", 5, 1, i + 1);
        l.JiaoshiBanji = "00104";
        doc.AddCourseAll(l, 0);
    }
    doc.UpdateJiaoshiBanjiInfo({"00104", "实验室(4)", "实验(4)", 50}, 0);
    host.Clear();
    doc.DeleteJiaoshiBanjiInfo({"00104"}, 1);
    EXPECT_EQ(host.HintCodes(), (H{0x7a, 0x7a, 0x7a, 0x7a, 0x82, 0x7a}));
    EXPECT_EQ(d.CourseAll.working.FindFirstJiaoshiBanji("00104"), -1);
    doc.AddJiaoshiBanjiInfo({"00104", "实验室(4)", "实验(4)", 50}, 0);
    doc.UpdateJiaoshiInfo({"001", "实验室", "实验", 2}, 0);
    EXPECT_EQ(d.JiaoshiBanjiInfo.working.GetCount(), 2);
    doc.UpdateJiaoshiInfo({"001", "实验室", "实验", 5}, 0);
    EXPECT_EQ(d.JiaoshiBanjiInfo.working.GetById("00104").num, 0);
    EXPECT_EQ(d.JiaoshiBanjiInfo.working.GetById("00105").quancheng, "实验室(5)");
    EXPECT_EQ(Pending<kJiaoshiBanjiInfo>(d), (std::vector<int>{5, 0, 0, 3}));
    ExpectInvariants(doc.D());
}

TEST_F(EditTest, ClassroomTypeTakesTheGradeCoursesThatNeedIt) {
    // Deleting the type removes its five rooms and grade course 001/002, which names it: 4 grade
    // courses become 3.
    doc.DeleteJiaoshiInfo({"001"}, 1);
    const CourseDocData& d = doc.D();
    EXPECT_EQ(d.JiaoshiBanjiInfo.working.GetCount(), 0);
    EXPECT_EQ(d.GradeXuanke.working.Find("001", "002"), -1);
    EXPECT_EQ(d.GradeXuanke.working.GetCount(), 3);
}

TEST_F(EditTest, StoredClassDeletedAndAddedBackIsOneUpdate) {
    // Same key deleted and added back: the pending delete becomes one pending update.
    doc.DeleteBanjiInfo({"00202"}, 0);
    EXPECT_EQ(Pending<kBanjiInfo>(doc.D()), (std::vector<int>{4, 0, 1, 0}));
    doc.AddBanjiInfo({"00202", "高二(2)班", "高二(2)", "", 48}, 0);
    EXPECT_EQ(Pending<kBanjiInfo>(doc.D()), (std::vector<int>{5, 0, 0, 1}));
}

TEST_F(EditTest, SubjectDeleteTakesLinksInBothDirectionsAndExamItems) {
    // Deleting 004 removes the link naming it in the second field. Deleting 003 removes the link
    // naming it in the first field and the exam item for subject 003.
    doc.AddZhengkeZaodu({"001", "004"}, 0);
    doc.AddZhengkeZaodu({"002", "003"}, 0);  // 003 as the linked subject
    doc.AddXiangmuInfo({"001", "英语考试", "001", {}, {}, "003"}, 0);
    doc.DeleteSubjectInfo({"004", "早读", "早读", 2}, 0);
    EXPECT_EQ(doc.D().ZhengkeZaodu.working.GetCount(), 1);
    doc.DeleteSubjectInfo({"003", "英语", "英语", 1}, 0);
    EXPECT_EQ(doc.D().ZhengkeZaodu.working.GetCount(), 0);
    EXPECT_EQ(doc.D().XiangmuInfo.working.GetCount(), 0);
}

// A record handed in from the working table itself cascades as a copy does: the table
// shifts under it at the delete, so its ID must be read before.
TEST_F(EditTest, RecordsFromTheWorkingTableCascadeByTheirOwnId) {
    doc.AddZhengkeZaodu({"002", "003"}, 0);
    doc.AddXiangmuInfo({"001", "英语考试", "001", {}, {}, "004"}, 0);
    const SubjectInfoIndex& subjects = doc.D().SubjectInfo.working;
    // A reference into working is passed. The expectations that 004 and its item stay show the
    // cascade used 003, the id read before the row was removed and 004 moved into its place.
    doc.DeleteSubjectInfo(subjects.GetAt(subjects.FindById("003")), 0);
    EXPECT_EQ(doc.D().ZhengkeZaodu.working.GetCount(), 0);
    EXPECT_EQ(doc.D().XiangmuInfo.working.GetCount(), 1);  // 004's item stays
    EXPECT_GE(subjects.FindById("004"), 0);
    ExpectInvariants(doc.D());
}

TEST_F(EditTest, RelinkedStoredLinkEndsAsOnePendingUpdate) {
    // The link keyed by 001 is stored, then deleted and added back pointing at 005: one pending
    // update carrying 005.
    doc.AddZhengkeZaodu({"001", "004"}, 0);
    doc.MarkStored();
    doc.DeleteZhengkeZaodu({"001", "004"}, 0);
    doc.AddZhengkeZaodu({"001", "005"}, 0);
    EXPECT_EQ(Pending<kZhengkeZaodu>(doc.D()), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(doc.D().ZhengkeZaodu.updates.GetAtByZhengke(0).zaodu, "005");
}

TEST_F(EditTest, SessionDeleteTakesItsItemsWithTheirRows) {
    // Session 001 with two items, each with a room row and a teacher row, plus one session duty,
    // all marked stored. Deleting the session with notify 1 leaves only pending deletes: two rows
    // each for items, item rooms and item teachers, and one duty.
    doc.AddChangciInfo({"001", "期中"}, 0);
    for (const char* item : {"001", "002"}) {
        doc.AddXiangmuInfo({item, "item", "001", {}, {}, "001"}, 0);
        doc.AddXiangmu_Kaochang({"001", item, item[2] == '1' ? "K1" : "K2", 1}, 0);
        doc.AddXiangmu_Teacher({item, "0001"}, 0);
    }
    doc.AddKaochang_Teacher({"001", "K1", "001", "0001"}, 0);
    doc.MarkStored();
    host.Clear();
    doc.DeleteChangciInfo({"001"}, 1);
    EXPECT_EQ(host.HintCodes(), (H{0xd2, 0xd5, 0xdb, 0xcc, 0xd2, 0xd5, 0xdb, 0xcc, 0xcc, 0xc9}));
    const CourseDocData& d = doc.D();
    EXPECT_EQ(Pending<kXiangmu_Kaochang>(d), (std::vector<int>{0, 0, 2, 0}));
    EXPECT_EQ(Pending<kXiangmu_Teacher>(d), (std::vector<int>{0, 0, 2, 0}));
    EXPECT_EQ(Pending<kKaochang_Teacher>(d), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(Pending<kXiangmuInfo>(d), (std::vector<int>{0, 0, 2, 0}));
    ExpectInvariants(doc.D());
}

// The cascades' pending rows, units included, reach the file as the working rows.
TEST_F(EditTest, CascadesReachTheFile) {
    TempDir dir;
    TempDir appDir;
    const auto savedAppDir = g_strAppDir;
    // The app directory global points at a temporary folder for the test and is put back at its
    // end.
    g_strAppDir = appDir.path();
    const std::filesystem::path file = dir / "t.qh";
    std::filesystem::copy_file(std::filesystem::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
    EditDoc fileDoc;
    fileDoc.SetHost(&host);
    g_pCourseDoc = &fileDoc;
    // A copy of the program's template file, opened as the main document so that operations acting
    // on the main document reach this one.
    ASSERT_EQ(fileDoc.OpenCourseFile(file.string()), 1);
    BuildSchool(fileDoc);
    ASSERT_EQ(fileDoc.SaveCourseFile(), 1);

    // Each edit below runs a different cascade before the single save writes them all.
    fileDoc.DeleteBanjiInfo({"00103"}, 1);  // H1 with its lessons in two grades
    fileDoc.AddHebanke({"H1", "0003", "002", 1, 2, "001"}, {{"H1", "00101"}, {"H1", "00102"}}, 1);  // back, changed
    fileDoc.DeleteTeacherInfo({"0002"}, 1);                                                          // D1
    fileDoc.DeleteGradeXuanke({"001", "005"}, 1);  // self-study lessons
    fileDoc.UpdateGradeInfo({"002", "高二", "高二", 4}, 1);
    fileDoc.UpdateJiaoshiInfo({"001", "实验室", "实验", 2}, 1);
    fileDoc.DeleteTimesliceInfo({3, 2, 1});
    fileDoc.SetEveNum(0);
    ASSERT_EQ(fileDoc.SaveCourseFile(), 1);

    CCourseDoc back;
    {
        ScriptedHost quiet;
        back.SetHost(&quiet);
        SignedFileConnection c(file, appDir.path(), quiet);
        // A second document loads the saved file; the connection is opened, loaded from, closed
        // and then signed, in the order the other tests use it.
        ASSERT_EQ(back.LoadAllTables(c.Connect()), 1);
        c.Disconnect();
        c.Sign();
        back.SetHost(nullptr);
    }
    // Each table's stored rows as read back must equal the editing document's working rows, both
    // sorted as text; the sequence covers all table indices but the last, and the school values
    // are checked through StoredSchool below.
    ForEachGroupTable(
        [&]<CourseTable T>() {
            SCOPED_TRACE(std::string(CourseTableDef(T).name));
            EXPECT_EQ(SortedTexts<T>(CourseGroup<T>(back.Data()).stored),
                      SortedTexts<T>(CourseGroup<T>(fileDoc.Data()).working));
        },
        std::make_index_sequence<kCourseTableCount - 1>{});
    EXPECT_EQ(back.Data().Hebanke.stored.GetBCount(), 2);
    EXPECT_EQ(back.Data().Danshuangke.stored.GetBCount(), 0);
    EXPECT_EQ(back.StoredSchool().info.evenum, 0);
    // Both globals changed at the start are put back.
    g_pCourseDoc = &doc;
    g_strAppDir = savedAppDir;
}

TEST_F(EditTest, ADutyReplacedInItsSessionIsOneUpdate) {
    // The duty is stored, deleted and added again at room K2: one pending update carrying K2, and
    // only the notify-1 add sends its code.
    doc.AddKaochang_Teacher({"001", "K1", "001", "0001"}, 0);
    doc.MarkStored();
    doc.DeleteKaochang_Teacher({"001", "K1", "001", "0001"}, 0);
    doc.AddKaochang_Teacher({"001", "K2", "002", "0001"}, 1);
    EXPECT_EQ(Pending<kKaochang_Teacher>(doc.D()), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(doc.D().Kaochang_Teacher.updates.GetAt(0).kaochang, "K2");
    EXPECT_EQ(host.HintCodes(), (H{0xda}));
}

TEST_F(EditTest, UnitsFollowTheRuleAsAWhole) {
    const CourseDocData& d = doc.D();
    // H1 deleted and added back with one class: its pending deletes become updates, one head and
    // one class row. New H2 added and deleted leaves nothing pending. Adding H1 with no class rows
    // throws.
    doc.DeleteHebanke("H1", 0);
    doc.AddHebanke({"H1", "0003", "001", 3, 1, ""}, {{"H1", "00103"}}, 1);
    EXPECT_EQ(d.Hebanke.deletes.GetTCount(), 0);
    EXPECT_EQ(d.Hebanke.updates.GetTCount(), 1);
    EXPECT_EQ(d.Hebanke.updates.GetBCount(), 1);
    doc.AddHebanke({"H2", "0004", "002", 1, 1, ""}, {{"H2", "00202"}}, 0);
    doc.DeleteHebanke("H2", 0);
    EXPECT_EQ(d.Hebanke.inserts.GetTCount(), 0);
    EXPECT_EQ(d.Hebanke.inserts.GetBCount(), 0);
    EXPECT_THROW(doc.AddHebanke({"H1", "0003", "001", 3, 1, ""}, {}, 0), InvalidArgException);

    // A stored unit taken back and changed, then deleted again, directly or by a cascade,
    // leaves the pending updates for the pending deletes.
    doc.DeleteDanshuangke("D1");
    doc.AddDanshuangke({"D1", "00102", 2}, {{"D1", "0002", "002", 1, ""}, {"D1", "0004", "003", 2, ""}}, 0);
    EXPECT_EQ(d.Danshuangke.updates.GetBCount(), 1);
    doc.DeleteHebanke("H1", 0);
    doc.DeleteTeacherInfo({"0004"}, 0);
    EXPECT_EQ(d.Hebanke.updates.GetTCount(), 0);
    EXPECT_EQ(d.Hebanke.updates.GetBCount(), 0);
    EXPECT_EQ(d.Hebanke.deletes.GetTCount(), 1);
    EXPECT_EQ(d.Danshuangke.updates.GetBCount(), 0);
    EXPECT_EQ(d.Danshuangke.updates.GetTCount(), 0);
    EXPECT_EQ(d.Danshuangke.deletes.GetBCount(), 1);
    ExpectInvariants(doc.D());
}

}  // namespace
