#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/change_tracking.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "document/course_rows.h"
#include "document/values.h"
#include "support/course_doc_rows.h"
#include "support/scripted_host.h"

namespace {

// The document with its blocks and tracking sink within reach of the tests.
class TrackedDoc : public CCourseDoc {
public:
    using CCourseDoc::Sink;
    CourseDocData& D() { return data_; }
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
    if constexpr (requires { g.updates; }) add(g.updates);
    return out;
}

// Records of key k carrying value v, one maker per table under test.
struct SubjectCase {
    static constexpr CourseTable kTable = kSubjectInfo;
    static constexpr int kAdd = HINT_SUBJECTINFO_ADD, kDel = HINT_SUBJECTINFO_DELETE, kUpd = HINT_SUBJECTINFO_UPDATE;
    static constexpr bool kRaises = true;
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
    static constexpr int kAdd = HINT_TIMESLICEINFO_ADD, kDel = HINT_TIMESLICEINFO_DELETE, kUpd = 0;
    static constexpr bool kRaises = true;
    static Timeslice Make(int k, int) { return Timeslice{k, 1, 1}; }
};
struct GudingCase {
    static constexpr CourseTable kTable = kBanzhuren_guding_timeslice;
    static constexpr int kAdd = HINT_BANZHUREN_GUDING_TIMESLICE, kDel = HINT_BANZHUREN_GUDING_TIMESLICE, kUpd = 0;
    static constexpr bool kRaises = true;
    static Timeslice Make(int k, int) { return Timeslice{k, 2, 1}; }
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
    static constexpr bool kHasU = requires(Group g) { g.updates; };

    void SetUp() override {
        doc.SetHost(&host);
        // Keys 1 and 2 stored and held.
        for (int k : {1, 2}) {
            TrackTraits<Table>::Insert(G().stored, C::Make(k, 0));
            TrackTraits<Table>::Insert(G().working, C::Make(k, 0));
        }
    }
    Group& G() { return CourseGroup<T>(doc.D()); }
    auto Snap() { return Snapshot<T>(doc.D()); }
    std::vector<std::string> Texts(const Table& t) { return BlockTexts<T>(t); }
    static std::string Text(int k, int v) { return RowText(C::Make(k, v)); }

    void Add(int k, int v, int notify = 1) { TrackAdd(G(), C::Make(k, v), doc.Sink(), notify, C::kAdd); }
    void Del(int k, int v, int notify = 1) { TrackDelete(G(), C::Make(k, v), doc.Sink(), notify, C::kDel); }
    void Upd(int k, int v, int notify = 1) {
        if constexpr (requires { TrackUpdate(G(), C::Make(k, v), doc.Sink(), notify, C::kUpd); })
            TrackUpdate(G(), C::Make(k, v), doc.Sink(), notify, C::kUpd);
    }

    ScriptedHost host;
    TrackedDoc doc;
};

using Cases = ::testing::Types<SubjectCase, CourseAllCase, TimesliceCase, GudingCase, ZuoxiCase>;
TYPED_TEST_SUITE(ChangeTrackingTest, Cases);

TYPED_TEST(ChangeTrackingTest, AddThenDeleteOfANewKeyLeavesNoTrace) {
    const auto before = this->Snap();
    this->Add(5, 1);
    EXPECT_EQ(this->Texts(this->G().inserts), std::vector<std::string>{this->Text(5, 1)});
    this->Del(5, 1);
    EXPECT_EQ(this->Snap(), before);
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
    this->Add(1, 7);
    EXPECT_TRUE(this->Texts(this->G().inserts).empty());
    EXPECT_TRUE(this->Texts(this->G().deletes).empty());
    if constexpr (TestFixture::kHasU) {
        EXPECT_EQ(this->Texts(this->G().updates), std::vector<std::string>{this->Text(1, 7)});
    }
    EXPECT_EQ(this->Texts(this->G().working).size(), 2u);
}

TYPED_TEST(ChangeTrackingTest, UpdatesOfStoredAndAddedKeys) {
    if constexpr (TypeParam::kUpd != 0) {
        const auto storedBefore = this->Texts(this->G().stored);
        this->Upd(1, 3);
        this->Upd(1, 4);
        EXPECT_EQ(this->Texts(this->G().updates), std::vector<std::string>{this->Text(1, 4)});
        this->Add(6, 1);
        this->Upd(6, 9);
        EXPECT_EQ(this->Texts(this->G().inserts), std::vector<std::string>{this->Text(6, 9)});
        EXPECT_EQ(this->Texts(this->G().updates), std::vector<std::string>{this->Text(1, 4)});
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
    EXPECT_EQ(this->host.HintCodes().size(), TypeParam::kRaises ? 0u : 1u);
}

TYPED_TEST(ChangeTrackingTest, AnAddOfAHeldNewKeyInsertsASecondRow) {
    this->Add(5, 1);
    this->Add(5, 2);
    EXPECT_EQ(this->Texts(this->G().working).size(), 4u);
    EXPECT_EQ(this->Texts(this->G().inserts).size(), 2u);
}

TEST(DocumentWriters, SchoolFieldsMarkTheChangeAndSendTheirHints) {
    ScriptedHost host;
    TrackedDoc doc;
    doc.SetHost(&host);
    doc.SetSchoolJiancheng("一中");
    doc.SetKaixueRiqi(DateTime::FromFields(2011, 9, 1, 0, 0, 0));
    doc.SetWeekDayNum(6);
    EXPECT_EQ(doc.IsChanged(), 1);
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x18, 0x1a, 0x1b}));
    const SchoolStructure copy = doc.GetSchoolInfo();
    EXPECT_EQ(copy.info.SchoolJiancheng, "一中");
    EXPECT_EQ(copy.info.WeekDayNum, 6);
    EXPECT_EQ(doc.StoredSchool().info.WeekDayNum, 0);
}

TEST(DocumentGetters, CopiesDoNotFollowLaterChanges) {
    TrackedDoc doc;
    TrackAdd(doc.D().SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, HINT_SUBJECTINFO_ADD);
    SubjectInfoIndex copy = doc.GetSubjectInfoList();
    TrackAdd(doc.D().SubjectInfo, jgSubjectInfo{"002", "数学", "数", 1}, doc.Sink(), 0, HINT_SUBJECTINFO_ADD);
    EXPECT_EQ(copy.GetCount(), 1);
    copy.Delete("001");
    EXPECT_EQ(doc.Data().SubjectInfo.working.GetCount(), 2);
    EXPECT_EQ(doc.GetStoredGradeInfoList().GetCount(), 0);
}

}  // namespace
