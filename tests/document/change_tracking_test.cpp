/*
 * Tests of the change-tracking functions TrackAdd, TrackDelete, TrackUpdate and their bulk forms
 * over a table group's five blocks: stored, working, inserts, deletes and updates. The typed suite
 * runs nine record kinds, each described by a case struct giving its table, hint codes and whether
 * deleting a missing key raises. Each test seeds keys 1 and 2 into both stored and working, acts
 * through the fixture helpers, then compares text snapshots of every block, the document's changed
 * flag and the hint codes ScriptedHost records. Bulk forms are checked against a twin document
 * that gets the single form record by record, and BulkFailingTable throws bad_alloc inside chosen
 * bulk calls to show nothing is left half done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "document/change_tracking.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "document/course_rows.h"
#include "document/values.h"
#include "support/course_doc_rows.h"
#include "support/scripted_host.h"

// A table whose bulk operations fail on the call `failAt` (counted from 0), as a failed
// allocation would.
struct BulkFailingTable {
    std::vector<int> rows;
    // Counts bulk calls across every instance, since the static is shared. It must be reset before
    // each run.
    static inline int calls = 0;
    // -1 never matches a call number, so no bulk call fails.
    static inline int failAt = -1;
};

// Tracking rules for the int table: deleting or updating a missing key does not raise, and Replace
// does nothing because an int record is all key.
template <>
struct TrackTraits<BulkFailingTable> {
    using Rec = int;
    static constexpr bool kDeleteMissingRaises = false;
    static constexpr bool kUpdateMissingRaises = false;
    static bool Has(const BulkFailingTable& t, int r) { return std::count(t.rows.begin(), t.rows.end(), r) > 0; }
    static void Insert(BulkFailingTable& t, int r) { t.rows.push_back(r); }
    // Erases every row equal to r, not just the first.
    static void Remove(BulkFailingTable& t, int r) { std::erase(t.rows, r); }
    static void Replace(BulkFailingTable&, int) {}
    static void InsertMany(BulkFailingTable& t, const std::vector<int>& recs) {
        // The number is taken before any row changes, so the failing call leaves its own table
        // untouched and every earlier call's work is what must be undone.
        if (BulkFailingTable::calls++ == BulkFailingTable::failAt) throw std::bad_alloc();
        t.rows.insert(t.rows.end(), recs.begin(), recs.end());
    }
    static void DeleteMany(BulkFailingTable& t, const std::vector<int>& recs) {
        if (BulkFailingTable::calls++ == BulkFailingTable::failAt) throw std::bad_alloc();
        // Removes one occurrence per record, unlike Remove, which erases every occurrence.
        for (int r : recs)
            if (auto it = std::find(t.rows.begin(), t.rows.end(), r); it != t.rows.end()) t.rows.erase(it);
    }
    static bool KeyLess(int a, int b) { return a < b; }
};

namespace {

// The document with its blocks and tracking sink within reach of the tests.
class TrackedDoc : public CCourseDoc {
public:
    using CCourseDoc::Sink;
    // Exposes the data blocks so tests can seed and inspect them directly.
    CourseDocData& D() { return data_; }
    // Lets a test clear the flag after its setup, so a later check sees only the change under
    // test.
    void SetChanged(int c) { changed_ = c; }
};

// Every block of table T as text, in the order stored, working, inserts, deletes, updates.
template <CourseTable T>
std::vector<std::vector<std::string>> Snapshot(const CourseDocData& d) {
    const auto& g = CourseGroup<T>(d);
    std::vector<std::vector<std::string>> out;
    const auto add = [&out](const auto& block) { out.push_back(BlockTexts<T>(block)); };
    add(g.stored);
    add(g.working);
    add(g.inserts);
    add(g.deletes);
    // Only groups that have an updates block add it, so snapshots of different kinds differ in
    // length.
    if constexpr (requires { g.updates; }) add(g.updates);
    if constexpr (T == kDaike) {
        // The substitute order of the held and the pending rows as well.
        for (const DaikeIndex* t : {&g.working, &g.inserts}) {
            out.emplace_back();
            // Records the rows in the order GetAtByDTeacher gives, so a change that breaks the tie
            // order of the Daike rows shows up even when the row sets match.
            for (int i = 0; i < t->GetCount(); ++i) out.back().push_back(RowText(t->GetAtByDTeacher(i)));
        }
    }
    return out;
}

// Records of key k carrying value v, one maker per table under test.
struct SubjectCase {
    static constexpr CourseTable kTable = kSubjectInfo;
    static constexpr int kAdd = HINT_SUBJECTINFO_ADD, kDel = HINT_SUBJECTINFO_DELETE, kUpd = HINT_SUBJECTINFO_UPDATE;
    static constexpr bool kRaises = true;
    // The key comes from k and the content from v, so Make(1, 0) and Make(1, 7) are two records of
    // one key.
    static jgSubjectInfo Make(int k, int v) { return {"0" + std::to_string(k), "语文" + std::to_string(v), "语", v}; }
};
struct CourseAllCase {
    static constexpr CourseTable kTable = kCourseAll;
    static constexpr int kAdd = HINT_COURSEALL_ADD, kDel = HINT_COURSEALL_DELETE, kUpd = HINT_COURSEALL_UPDATE;
    static constexpr bool kRaises = true;
    static jgCourseAll Make(int k, int v) {
        jgCourseAll c;
        c.id = "0000" + std::to_string(k);
        c.banji = "01001";
        c.subject = "001";
        c.teacher = "T" + std::to_string(v);
        c.ts = Timeslice{1, k, 1};
        c.type = 1;
        return c;
    }
};
struct TimesliceCase {
    static constexpr CourseTable kTable = kTimesliceInfo;
    // A kUpd of 0 marks a table without updates; UpdatesOfStoredAndAddedKeys then checks nothing.
    static constexpr int kAdd = HINT_TIMESLICEINFO_ADD, kDel = HINT_TIMESLICEINFO_DELETE, kUpd = 0;
    static constexpr bool kRaises = true;
    static Timeslice Make(int k, int) { return Timeslice{k, 1, 1}; }
};
struct GudingCase {
    static constexpr CourseTable kTable = kBanzhuren_guding_timeslice;
    // One hint code serves both add and delete for this table.
    static constexpr int kAdd = HINT_BANZHUREN_GUDING_TIMESLICE, kDel = HINT_BANZHUREN_GUDING_TIMESLICE, kUpd = 0;
    static constexpr bool kRaises = true;
    static Timeslice Make(int k, int) { return Timeslice{k, 2, 1}; }
};
// Rows that tie in the substitute order (one substitute, date and slot); bulk inserts.
struct DaikeCase {
    static constexpr CourseTable kTable = kDaike;
    static constexpr int kAdd = HINT_DAIKE_ADD, kDel = HINT_DAIKE_DELETE, kUpd = 0;
    static constexpr bool kRaises = false;
    static jgDaike Make(int k, int v) {
        jgDaike d;
        d.qTeacher = "T" + std::to_string(k);
        d.DTeacher = "D";
        d.riqi = DateTime::FromFields(2010, 9, 1);
        d.ts = Timeslice{1, 1, 1};
        d.beizhu = std::to_string(v);
        return d;
    }
};
// Classes of several orders, each over a table of its own (bulk operations of their own).
struct TeacherXuankeCase {
    static constexpr CourseTable kTable = kTeacherXuanke;
    static constexpr int kAdd = HINT_TEACHERXUANKE_ADD, kDel = HINT_TEACHERXUANKE_DELETE, kUpd = 0;
    static constexpr bool kRaises = true;
    static jgTeacherXuanke Make(int k, int v) { return {"T" + std::to_string(k), "00101", "001", v}; }
};
// Orders of other fields: the class, then the teacher.
struct BanzhurenCase {
    static constexpr CourseTable kTable = kBanzhuren;
    static constexpr int kAdd = HINT_BANZHUREN_ADD, kDel = HINT_BANZHUREN_DELETE, kUpd = 0;
    static constexpr bool kRaises = true;
    static jgBanzhuren Make(int k, int v) { return {"0010" + std::to_string(k), "T" + std::to_string(v)}; }
};
// Four orders; passes over a missing duty.
struct KaochangTeacherCase {
    static constexpr CourseTable kTable = kKaochang_Teacher;
    static constexpr int kAdd = HINT_KAOCHANG_TEACHER_ADD, kDel = HINT_KAOCHANG_TEACHER_DELETE, kUpd = 0;
    static constexpr bool kRaises = false;
    static jgKaochang_Teacher Make(int k, int v) {
        return {"00" + std::to_string(k), "K" + std::to_string(v), "X" + std::to_string(v), "T"};
    }
};
// A class that passes over a missing key.
struct ZuoxiCase {
    static constexpr CourseTable kTable = kZuoxiShijian;
    static constexpr int kAdd = HINT_ZUOXISHIJIAN_ADD, kDel = HINT_ZUOXISHIJIAN_DELETE, kUpd = HINT_ZUOXISHIJIAN_UPDATE;
    static constexpr bool kRaises = false;
    static jgZuoxiShijian Make(int k, int v) {
        jgZuoxiShijian z;
        z.wubie = 1;
        z.xuhao = k;
        z.xiangmu = "第" + std::to_string(v) + "节";
        z.dt_start = DateTime::FromFields(2010, 1, 1, 8, 0, 0);
        z.dt_end = DateTime::FromFields(2010, 1, 1, 8, 45, 0);
        return z;
    }
};

template <class C>
class ChangeTrackingTest : public ::testing::Test {
protected:
    static constexpr CourseTable T = C::kTable;
    using Group = std::remove_reference_t<decltype(CourseGroup<T>(std::declval<CourseDocData&>()))>;
    using Table = decltype(Group::stored);
    // True when the group has an updates block; it gates the update checks.
    static constexpr bool kHasU = requires(Group g) { g.updates; };

    void SetUp() override { Seed(doc); }
    // Keys 1 and 2 stored and held.
    void Seed(TrackedDoc& d) {
        d.SetHost(&host);
        for (int k : {1, 2}) {
            // Inserted through the traits directly, so seeding sends no hint and leaves the
            // changed flag at 0.
            TrackTraits<Table>::Insert(CourseGroup<T>(d.D()).stored, C::Make(k, 0));
            TrackTraits<Table>::Insert(CourseGroup<T>(d.D()).working, C::Make(k, 0));
        }
    }
    Group& G() { return CourseGroup<T>(doc.D()); }
    auto Snap() { return Snapshot<T>(doc.D()); }
    std::vector<std::string> Texts(const Table& t) { return BlockTexts<T>(t); }
    static std::string Text(int k, int v) { return RowText(C::Make(k, v)); }

    // notify defaults to 1, so each change sends its hint unless a test passes 0.
    void Add(int k, int v, int notify = 1) { TrackAdd(G(), C::Make(k, v), doc.Sink(), notify, C::kAdd); }
    void Del(int k, int v, int notify = 1) { TrackDelete(G(), C::Make(k, v), doc.Sink(), notify, C::kDel); }
    void Upd(int k, int v, int notify = 1) {
        // Where no TrackUpdate overload takes this group, Upd does nothing.
        if constexpr (requires { TrackUpdate(G(), C::Make(k, v), doc.Sink(), notify, C::kUpd); })
            TrackUpdate(G(), C::Make(k, v), doc.Sink(), notify, C::kUpd);
    }

    ScriptedHost host;
    TrackedDoc doc;
};

using Cases = ::testing::Types<SubjectCase, CourseAllCase, TimesliceCase, GudingCase, ZuoxiCase, DaikeCase,
                               TeacherXuankeCase, BanzhurenCase, KaochangTeacherCase>;
TYPED_TEST_SUITE(ChangeTrackingTest, Cases);

TYPED_TEST(ChangeTrackingTest, AddThenDeleteOfANewKeyLeavesNoTrace) {
    const auto before = this->Snap();
    this->Add(5, 1);
    EXPECT_EQ(this->Texts(this->G().inserts), std::vector<std::string>{this->Text(5, 1)});
    this->Del(5, 1);
    EXPECT_EQ(this->Snap(), before);
    // The flag stays set even though the add and delete cancel out and the blocks match the seeded
    // state.
    EXPECT_EQ(this->doc.IsChanged(), 1);
    EXPECT_EQ(this->host.HintCodes(), (std::vector<int>{TypeParam::kAdd, TypeParam::kDel}));
    // Every view hears it, the caller's own included: no sender, no hint object.
    for (const auto& h : this->host.hints) {
        EXPECT_EQ(h.sender, nullptr);
        EXPECT_EQ(h.object, nullptr);
    }
}

TYPED_TEST(ChangeTrackingTest, DeleteThenAddOfAStoredKeyBecomesAnUpdate) {
    this->Del(1, 0);
    EXPECT_EQ(this->Texts(this->G().deletes), std::vector<std::string>{this->Text(1, 0)});
    // Re-adding the pending-deleted key drops the pending delete instead of adding an insert.
    // Where the group keeps updates, the new content lands there.
    this->Add(1, 7);
    EXPECT_TRUE(this->Texts(this->G().inserts).empty());
    EXPECT_TRUE(this->Texts(this->G().deletes).empty());
    if constexpr (TestFixture::kHasU) {
        EXPECT_EQ(this->Texts(this->G().updates), std::vector<std::string>{this->Text(1, 7)});
    }
    // Working holds keys 1 and 2 again.
    EXPECT_EQ(this->Texts(this->G().working).size(), 2u);
}

TYPED_TEST(ChangeTrackingTest, UpdatesOfStoredAndAddedKeys) {
    if constexpr (TypeParam::kUpd != 0) {
        const auto storedBefore = this->Texts(this->G().stored);
        this->Upd(1, 3);
        this->Upd(1, 4);
        // A second update of one stored key replaces the first, so only the latest content is
        // pending.
        EXPECT_EQ(this->Texts(this->G().updates), std::vector<std::string>{this->Text(1, 4)});
        this->Add(6, 1);
        this->Upd(6, 9);
        // Updating a key added since the last store rewrites its pending insert and adds nothing
        // to updates.
        EXPECT_EQ(this->Texts(this->G().inserts), std::vector<std::string>{this->Text(6, 9)});
        EXPECT_EQ(this->Texts(this->G().updates), std::vector<std::string>{this->Text(1, 4)});
        // Changes never reach the stored block; only the working block and the pending blocks
        // move.
        EXPECT_EQ(this->Texts(this->G().stored), storedBefore);
        EXPECT_EQ(this->host.HintCodes(), (std::vector<int>{TypeParam::kUpd, TypeParam::kUpd, TypeParam::kAdd,
                                                            TypeParam::kUpd}));
    }
}

TYPED_TEST(ChangeTrackingTest, NotifyZeroSendsNoHintButMarksTheChange) {
    this->Add(5, 1, 0);
    this->Del(2, 0, 0);
    this->Upd(1, 2, 0);
    EXPECT_TRUE(this->host.hints.empty());
    EXPECT_EQ(this->doc.IsChanged(), 1);
}

TYPED_TEST(ChangeTrackingTest, RefusedChangesLeaveEveryBlockAsItWas) {
    const auto before = this->Snap();
    // A stored key that is still held cannot be added again.
    EXPECT_THROW(this->Add(1, 5), InvalidArgException);
    EXPECT_EQ(this->Snap(), before);
    EXPECT_EQ(this->doc.IsChanged(), 0);
    if constexpr (TypeParam::kRaises) {
        EXPECT_THROW(this->Del(9, 0), InvalidArgException);
        EXPECT_EQ(this->Snap(), before);
        EXPECT_EQ(this->doc.IsChanged(), 0);
    } else {
        // The class passes over the missing key; the rule still marks the change.
        this->Del(9, 0);
        EXPECT_EQ(this->Snap(), before);
        EXPECT_EQ(this->doc.IsChanged(), 1);
    }
    // The raising kinds send no hint at all; the passing-over kinds still send the delete hint for
    // the missing key.
    EXPECT_EQ(this->host.HintCodes().size(), TypeParam::kRaises ? 0u : 1u);
}

TYPED_TEST(ChangeTrackingTest, AnAddOfAHeldNewKeyInsertsASecondRow) {
    this->Add(5, 1);
    this->Add(5, 2);
    // Key 5 now has two rows: working grows from 2 to 4 and inserts holds both.
    EXPECT_EQ(this->Texts(this->G().working).size(), 4u);
    EXPECT_EQ(this->Texts(this->G().inserts).size(), 2u);
}

// A batch goes in as TrackAdd puts each record in turn: new keys, a stored key deleted
// before (its pending delete becomes an update), a new key twice; then a batch whose stored
// and still held key raises, with the records before it added. No hint.
TYPED_TEST(ChangeTrackingTest, AddManyIsAddOfEachInTurn) {
    using C = TypeParam;
    TrackedDoc twin;
    this->Seed(twin);
    auto& twinGroup = CourseGroup<TestFixture::T>(twin.D());
    // Both documents get the same earlier delete without a hint; the flag is then cleared so the
    // bulk call must set it.
    this->Del(1, 0, 0);
    TrackDelete(twinGroup, C::Make(1, 0), twin.Sink(), 0, 0);
    this->doc.SetChanged(0);
    const std::vector<TrackedRec<typename TestFixture::Table>> batch = {C::Make(5, 1), C::Make(6, 1), C::Make(1, 7),
                                                                        C::Make(5, 2), C::Make(3, 1)};
    // In order the batch holds new keys 5 and 6, stored key 1 that was deleted, key 5 again, and
    // new key 3.
    TrackAddMany(this->G(), batch, this->doc.Sink());
    for (const auto& r : batch) TrackAdd(twinGroup, r, twin.Sink(), 0, 0);
    EXPECT_EQ(this->Snap(), Snapshot<TestFixture::T>(twin.D()));
    EXPECT_TRUE(this->Texts(this->G().deletes).empty());
    EXPECT_EQ(this->doc.IsChanged(), 1);
    EXPECT_TRUE(this->host.hints.empty());

    const std::vector<TrackedRec<typename TestFixture::Table>> refused = {C::Make(8, 1), C::Make(2, 3),
                                                                          C::Make(9, 1)};
    // Key 8 goes in, then stored and still held key 2 raises, so key 9 is never reached. The bulk
    // form must stop at the same record and keep key 8, as the single form does.
    EXPECT_THROW(TrackAddMany(this->G(), refused, this->doc.Sink()), InvalidArgException);
    EXPECT_THROW(for (const auto& r : refused) TrackAdd(twinGroup, r, twin.Sink(), 0, 0), InvalidArgException);
    EXPECT_EQ(this->Snap(), Snapshot<TestFixture::T>(twin.D()));
    // Pending inserts are 5, 6, 5 and 3 from the first batch plus 8, which makes 5; key 1 went to
    // updates, not inserts.
    EXPECT_EQ(this->Texts(this->G().inserts).size(), 5u);

    // A stored key deleted before comes back once; its second record is refused.
    this->Del(2, 0, 0);
    TrackDelete(twinGroup, C::Make(2, 0), twin.Sink(), 0, 0);
    // Key 2 was just deleted, so its first record comes back. Its second record finds it held
    // again and raises, and key 3 is never reached.
    const std::vector<TrackedRec<typename TestFixture::Table>> twice = {C::Make(7, 1), C::Make(2, 4), C::Make(4, 1),
                                                                        C::Make(2, 5), C::Make(3, 2)};
    EXPECT_THROW(TrackAddMany(this->G(), twice, this->doc.Sink()), InvalidArgException);
    EXPECT_THROW(for (const auto& r : twice) TrackAdd(twinGroup, r, twin.Sink(), 0, 0), InvalidArgException);
    EXPECT_EQ(this->Snap(), Snapshot<TestFixture::T>(twin.D()));
}

// A batch of deletes goes as TrackDelete takes each record in turn: a stored key, one with a
// pending update, new keys added before, a new key twice; where the class passes over a
// missing key, also a key no block has and a stored key twice. No hint.
TYPED_TEST(ChangeTrackingTest, DeleteManyIsDeleteOfEachInTurn) {
    using C = TypeParam;
    TrackedDoc twin;
    this->Seed(twin);
    auto& twinGroup = CourseGroup<TestFixture::T>(twin.D());
    // Pending inserts of key 5 twice and key 6, made the same way on both documents.
    std::vector<TrackedRec<typename TestFixture::Table>> setup = {C::Make(5, 1), C::Make(6, 1), C::Make(5, 2)};
    for (const auto& r : setup) {
        TrackAdd(this->G(), r, this->doc.Sink(), 0, 0);
        TrackAdd(twinGroup, r, twin.Sink(), 0, 0);
    }
    this->Upd(2, 3, 0);
    if constexpr (requires { TrackUpdate(twinGroup, C::Make(2, 3), twin.Sink(), 0, 0); })
        TrackUpdate(twinGroup, C::Make(2, 3), twin.Sink(), 0, 0);
    this->doc.SetChanged(0);
    std::vector<TrackedRec<typename TestFixture::Table>> batch = {C::Make(5, 1), C::Make(2, 3), C::Make(1, 0),
                                                                  C::Make(5, 2)};
    if (!C::kRaises) {
        // Only for kinds that pass over a missing key: absent key 9, key 1 already deleted, and
        // the new key 6.
        for (const auto& r : {C::Make(9, 0), C::Make(1, 0), C::Make(6, 1)}) batch.push_back(r);
    }
    TrackDeleteMany(this->G(), batch, this->doc.Sink());
    for (const auto& r : batch) TrackDelete(twinGroup, r, twin.Sink(), 0, 0);
    EXPECT_EQ(this->Snap(), Snapshot<TestFixture::T>(twin.D()));
    // Only stored keys 1 and 2 leave pending deletes; deleting a new key just cancels its insert.
    EXPECT_EQ(this->Texts(this->G().deletes).size(), 2u);
    EXPECT_EQ(this->doc.IsChanged(), 1);
    EXPECT_TRUE(this->host.hints.empty());
}

// Distinct keys that the blocks hold (the one-pass path of every table with bulk
// operations): as TrackDelete on each in turn. A batch with a key W lacks raises where
// TrackDelete on each in turn raises, the records before it gone.
TYPED_TEST(ChangeTrackingTest, DeleteManyOfHeldKeysIsDeleteOfEachInTurn) {
    using C = TypeParam;
    TrackedDoc twin;
    this->Seed(twin);
    auto& twinGroup = CourseGroup<TestFixture::T>(twin.D());
    for (const auto& r : {C::Make(5, 1), C::Make(6, 1), C::Make(7, 1)}) {
        TrackAdd(this->G(), r, this->doc.Sink(), 0, 0);
        TrackAdd(twinGroup, r, twin.Sink(), 0, 0);
    }
    // Three distinct keys, each held once: new 6, stored 2 and new 5.
    const std::vector<TrackedRec<typename TestFixture::Table>> batch = {C::Make(6, 1), C::Make(2, 0), C::Make(5, 1)};
    TrackDeleteMany(this->G(), batch, this->doc.Sink());
    for (const auto& r : batch) TrackDelete(twinGroup, r, twin.Sink(), 0, 0);
    EXPECT_EQ(this->Snap(), Snapshot<TestFixture::T>(twin.D()));
    if constexpr (C::kRaises) {
        // Key 7 is held and goes, key 9 is in no block and raises, and key 1 is never reached.
        const std::vector<TrackedRec<typename TestFixture::Table>> missing = {C::Make(7, 1), C::Make(9, 0),
                                                                              C::Make(1, 0)};
        EXPECT_THROW(TrackDeleteMany(this->G(), missing, this->doc.Sink()), InvalidArgException);
        EXPECT_THROW(for (const auto& r : missing) TrackDelete(twinGroup, r, twin.Sink(), 0, 0), InvalidArgException);
        EXPECT_EQ(this->Snap(), Snapshot<TestFixture::T>(twin.D()));
    }
}

// A bulk add or delete that fails in any of the blocks leaves every block as it was, and
// the document unchanged.
TEST(TrackManyFailure, LeavesEveryBlockAsItWas) {
    // Copies the rows of all five blocks so the whole group can be compared in one check.
    const auto blocks = [](const TableBlocks<BulkFailingTable>& g) {
        return std::vector<std::vector<int>>{g.stored.rows, g.working.rows, g.inserts.rows, g.deletes.rows,
                                             g.updates.rows};
    };
    for (bool adding : {true, false})
        for (int failAt : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << (adding ? "add" : "delete") << ", bulk call " << failAt);
            ScriptedHost host;
            int changed = 0;
            TableBlocks<BulkFailingTable> g;
            g.stored.rows = {1, 2, 3};
            // Stored keys 1, 2 and 3. Key 2 has a pending delete, key 3 a pending update, and key
            // 7 a pending insert.
            g.working.rows = {1, 3, 7};
            g.inserts.rows = {7};
            g.deletes.rows = {2};
            g.updates.rows = {3};
            const auto before = blocks(g);
            BulkFailingTable::calls = 0;
            BulkFailingTable::failAt = failAt;
            // The add batch mixes new keys 5 and 6 with the deleted stored key 2. The delete batch
            // takes new key 7, stored key 1 and the updated key 3.
            const std::vector<int> batch = adding ? std::vector<int>{5, 2, 6} : std::vector<int>{7, 1, 3};
            if (adding)
                EXPECT_THROW(TrackAddMany(g, batch, ChangeSink{changed, host}), std::bad_alloc);
            else
                EXPECT_THROW(TrackDeleteMany(g, batch, ChangeSink{changed, host}), std::bad_alloc);
            EXPECT_EQ(blocks(g), before);
            // The failed call must also leave the changed flag at 0.
            EXPECT_EQ(changed, 0);
        }
    // Restored so that no later user of the table fails.
    BulkFailingTable::failAt = -1;
}

TEST(DocumentWriters, SchoolFieldsMarkTheChangeAndSendTheirHints) {
    ScriptedHost host;
    TrackedDoc doc;
    doc.SetHost(&host);
    doc.SetSchoolJiancheng("一中");
    doc.SetKaixueRiqi(DateTime::FromFields(2011, 9, 1, 0, 0, 0));
    doc.SetWeekDayNum(6);
    EXPECT_EQ(doc.IsChanged(), 1);
    // Each setter sends its own hint, in the order the setters ran.
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x18, 0x1a, 0x1b}));
    const SchoolStructure copy = doc.GetSchoolInfo();
    EXPECT_EQ(copy.info.SchoolJiancheng, "一中");
    EXPECT_EQ(copy.info.WeekDayNum, 6);
    // The setters write the working school only; the stored school keeps its default of 0
    // weekdays.
    EXPECT_EQ(doc.StoredSchool().info.WeekDayNum, 0);
}

TEST(DocumentGetters, CopiesDoNotFollowLaterChanges) {
    TrackedDoc doc;
    TrackAdd(doc.D().SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, HINT_SUBJECTINFO_ADD);
    // A copy taken now must not follow the add that comes after it.
    SubjectInfoIndex copy = doc.GetSubjectInfoList();
    TrackAdd(doc.D().SubjectInfo, jgSubjectInfo{"002", "数学", "数", 1}, doc.Sink(), 0, HINT_SUBJECTINFO_ADD);
    EXPECT_EQ(copy.GetCount(), 1);
    copy.Delete("001");
    // Deleting from the copy leaves the document's working block at both rows.
    EXPECT_EQ(doc.Data().SubjectInfo.working.GetCount(), 2);
    // A fresh document has no stored grades.
    EXPECT_EQ(doc.GetStoredGradeInfoList().GetCount(), 0);
}

}  // namespace
