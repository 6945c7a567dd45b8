/*
 * Runs one suite of typed tests over eight name tables, each keeping its rows in three orders at
 * once: by ID, by full name (quancheng) and by the pinyin of the full name. Every test loads a
 * four-character pinyin dictionary into the global g_HanziKu in SetUp and clears it in TearDown,
 * so pinyin keys are known and nothing carries from one test to the next. Expected orders are read
 * back through GetAt, GetAtByQuancheng and GetAtByPinyin and compared as ID lists, and a
 * randomized test checks all three orders against an insertion-order model. Further tests cover
 * lookups that only single tables have, and the pinyin order with no dictionary loaded.
 */
#include "model/name_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/format.h"
#include "platform/hanziku.h"
#include "platform/text.h"
#include "support/hanziku_fixture.h"
#include "support/table_check.h"
#include "support/temp_dir.h"

namespace {

// 张 and 章 share the pinyin "zhang": 张三 and 章三 are homophones.
void LoadSmallHanziKu() {
    // The dictionary file lives in a temporary directory, and LoadHanziKu reads it into the global
    // g_HanziKu that gives the tables their pinyin keys.
    TempDir dir;
    WriteBinaryFile(dir / "HanziKu.dat",
                    HanziKuBytes({{u'张', u"zhang"}, {u'李', u"li"}, {u'王', u"wang"}, {u'章', u"zhang"}}));
    ASSERT_TRUE(LoadHanziKu(dir / "HanziKu.dat"));
}

// Record is the value type that GetAt returns, so Make and the order helpers work for every table
// type in the list.
template <class Table>
class NameTableTest : public ::testing::Test {
protected:
    using Record = std::decay_t<decltype(std::declval<Table>().GetAt(0))>;

    void SetUp() override { LoadSmallHanziKu(); }
    // Clearing the global dictionary keeps one test's pinyin out of the next, including the test
    // that runs with none loaded.
    void TearDown() override { g_HanziKu.clear(); }

    // Sets only the ID, the full name and the short name, the three fields every table type's
    // record has.
    static Record Make(std::string id, std::string name, std::string shortName = "") {
        Record r;
        r.ID = std::move(id);
        r.quancheng = std::move(name);
        r.jiancheng = std::move(shortName);
        return r;
    }

    // IDs in the ID, full-name and pinyin orders; short names where IDs repeat.
    static std::vector<std::string> ById(const Table& t) {
        std::vector<std::string> v;
        for (int i = 0; i < t.GetCount(); ++i) v.push_back(t.GetAt(i).ID);
        return v;
    }
    static std::vector<std::string> ByName(const Table& t) {
        std::vector<std::string> v;
        for (int i = 0; i < t.GetCount(); ++i) v.push_back(t.GetAtByQuancheng(i).ID);
        return v;
    }
    static std::vector<std::string> ByPinyin(const Table& t) {
        std::vector<std::string> v;
        for (int i = 0; i < t.GetCount(); ++i) v.push_back(t.GetAtByPinyin(i).ID);
        return v;
    }
};

using NameTables = ::testing::Types<BanjiInfoIndex, SubjectInfoIndex, TeacherInfoIndex, GradeInfoIndex,
                                    JiaoshiInfoIndex, JiaoshiBanjiInfoIndex, JiaoyanInfoIndex, QingjiaXingzhiIndex>;
// Every TYPED_TEST below runs once for each of the eight table types.
TYPED_TEST_SUITE(NameTableTest, NameTables);

using Ids = std::vector<std::string>;

// An empty table returns -1 from every search but throws InvalidArgException from indexed access,
// by-ID access, Delete and Update, while RemoveAll is allowed.
TYPED_TEST(NameTableTest, EmptyTable) {
    TypeParam t;
    EXPECT_EQ(t.GetCount(), 0);
    EXPECT_EQ(t.FindById("001"), -1);
    EXPECT_EQ(t.FindFirstByQuancheng("张三"), -1);
    EXPECT_EQ(t.FindLastByQuancheng("张三"), -1);
    EXPECT_EQ(t.FindFirstByPinyin("张三"), -1);
    EXPECT_EQ(t.FindLastByPinyin("张三"), -1);
    EXPECT_THROW(t.GetAt(0), InvalidArgException);
    EXPECT_THROW(t.GetById("001"), InvalidArgException);
    EXPECT_THROW(t.Delete("001"), InvalidArgException);
    EXPECT_THROW(t.Update(this->Make("001", "a")), InvalidArgException);
    t.RemoveAll();
    EXPECT_EQ(t.GetCount(), 0);
}

TYPED_TEST(NameTableTest, OrdersAndTextComparison) {
    TypeParam t;
    for (const auto& r : {this->Make("003", "abc"), this->Make("001", "Zed"), this->Make("004", "ab"),
                          this->Make("002", "ab "), this->Make("005", "王"), this->Make("006", "李")})
        t.Insert(r);
    // The ID order does not depend on insertion order.
    EXPECT_EQ(this->ById(t), (Ids{"001", "002", "003", "004", "005", "006"}));
    // "Z" before "a", a name before its longer forms, a trailing blank makes another name;
    // Chinese names by code point here (李 U+674E before 王 U+738B) ...
    EXPECT_EQ(this->ByName(t), (Ids{"001", "004", "002", "003", "006", "005"}));
    // ... and by pinyin there ("li" before "wang")
    EXPECT_EQ(this->ByPinyin(t), (Ids{"001", "004", "002", "003", "006", "005"}));
    // GetById finds "004", whose name is exactly "ab" and not "ab ".
    EXPECT_EQ(t.GetById("004").quancheng, "ab");
    // Index 6 is one past the last row and -1 is below the first, and both throw in each order.
    EXPECT_THROW(t.GetAt(6), InvalidArgException);
    EXPECT_THROW(t.GetAtByPinyin(-1), InvalidArgException);
    EXPECT_THROW(t.GetAtByQuancheng(6), InvalidArgException);
}

TYPED_TEST(NameTableTest, EqualNamesAndHomophones) {
    TypeParam t;
    t.Insert(this->Make("002", "张三"));
    t.Insert(this->Make("005", "李四"));
    t.Insert(this->Make("001", "章三"));
    t.Insert(this->Make("004", "张三"));
    // equal full names side by side in insertion order
    EXPECT_EQ(t.GetAtByQuancheng(t.FindFirstByQuancheng("张三")).ID, "002");
    EXPECT_EQ(t.GetAtByQuancheng(t.FindLastByQuancheng("张三")).ID, "004");
    // homophones share one pinyin run in insertion order, found from either name
    EXPECT_EQ(this->ByPinyin(t), (Ids{"005", "002", "001", "004"}));
    // 章 and 张 share a pinyin, so both names start the same run at index 1, behind 李四.
    EXPECT_EQ(t.FindFirstByPinyin("章三"), 1);
    EXPECT_EQ(t.FindFirstByPinyin("张三"), 1);
    EXPECT_EQ(t.FindLastByPinyin("张三"), 3);
    // No stored name has the pinyin of 张四, so the search returns -1.
    EXPECT_EQ(t.FindFirstByPinyin("张四"), -1);
    // deleting one of them removes exactly its row from every order
    t.Delete("004");
    EXPECT_EQ(this->ById(t), (Ids{"001", "002", "005"}));
    // By name, 张 U+5F20 sorts before 李 U+674E, which sorts before 章 U+7AE0.
    EXPECT_EQ(this->ByName(t), (Ids{"002", "005", "001"}));
    EXPECT_EQ(this->ByPinyin(t), (Ids{"005", "002", "001"}));
    t.Delete("002");
    EXPECT_EQ(this->ByPinyin(t), (Ids{"005", "001"}));
}

// Many rows at once: the orders of Insert on each in turn (homophones and equal names
// included, onto a table with freed places), then of Delete on each ID in turn, an ID
// without a row passed over.
TYPED_TEST(NameTableTest, InsertManyAndDeleteManyMatchOneByOne) {
    // Both tables start with two rows and a freed place left by deleting "002".
    TypeParam one;
    TypeParam many;
    for (TypeParam* t : {&one, &many}) {
        for (const auto& r : {this->Make("001", "王"), this->Make("002", "李"), this->Make("003", "章三")}) t->Insert(r);
        t->Delete("002");
    }
    // The batch reuses the freed ID "002" and holds two 张三 rows plus a 章三 homophone, so every
    // order has ties that the one-by-one inserts settle.
    const std::vector<typename TestFixture::Record> batch{this->Make("007", "张三"), this->Make("004", "李"),
                                                          this->Make("002", "章三"), this->Make("005", "张三")};
    for (const auto& r : batch) one.Insert(r);
    many.InsertMany(batch);
    EXPECT_EQ(this->ById(many), this->ById(one));
    EXPECT_EQ(this->ByName(many), this->ByName(one));
    EXPECT_EQ(this->ByPinyin(many), this->ByPinyin(one));

    for (const char* id : {"003", "005", "001"}) one.Delete(id);
    // DeleteMany goes by ID only and returns how many rows it removed: "009" has no row, so the
    // result is 3.
    EXPECT_EQ(many.DeleteMany({this->Make("003", ""), this->Make("009", ""), this->Make("005", ""),
                               this->Make("001", "")}),
              3);
    EXPECT_EQ(this->ById(many), this->ById(one));
    EXPECT_EQ(this->ByName(many), this->ByName(one));
    EXPECT_EQ(this->ByPinyin(many), this->ByPinyin(one));
    many.Insert(this->Make("008", "王"));  // a freed place is taken again
    EXPECT_EQ(many.GetById("008").quancheng, "王");
}

TYPED_TEST(NameTableTest, UpdateMovesARenamedRow) {
    TypeParam t;
    for (const auto& r : {this->Make("001", "王"), this->Make("002", "李"), this->Make("003", "章三")}) t.Insert(r);
    t.Update(this->Make("002", "张三", "new"));
    EXPECT_EQ(this->ById(t), (Ids{"001", "002", "003"}));  // same place among different IDs
    // 张 U+5F20, 王 U+738B and 章 U+7AE0 give the name order 张三, 王, 章三.
    EXPECT_EQ(this->ByName(t), (Ids{"002", "001", "003"}));
    EXPECT_EQ(this->ByPinyin(t), (Ids{"001", "003", "002"}));  // behind its homophone
    EXPECT_EQ(t.GetById("002").jiancheng, "new");
    // updating a row with its own reference works; it moves behind its equal keys
    t.Update(t.GetAt(2));
    EXPECT_EQ(this->ByPinyin(t), (Ids{"001", "002", "003"}));
    EXPECT_EQ(this->ByName(t), (Ids{"002", "001", "003"}));
}

TYPED_TEST(NameTableTest, DuplicateIdAndAbsentId) {
    TypeParam t;
    t.Insert(this->Make("001", "a", "first"));
    t.Insert(this->Make("002", "b"));
    // A second "001" is accepted and placed after the first, as "second" at GetAt(1) shows.
    t.Insert(this->Make("001", "c", "second"));
    EXPECT_EQ(this->ById(t), (Ids{"001", "001", "002"}));
    EXPECT_EQ(t.GetAt(1).jiancheng, "second");
    // an absent ID raises and leaves every order as it was
    const TypeParam before = t;
    EXPECT_THROW(t.Delete("003"), InvalidArgException);
    EXPECT_THROW(t.Update(this->Make("003", "x")), InvalidArgException);
    EXPECT_EQ(this->ById(t), this->ById(before));
    EXPECT_EQ(this->ByName(t), this->ByName(before));
    EXPECT_EQ(this->ByPinyin(t), this->ByPinyin(before));
    // each delete removes one of the two, from every order
    t.Delete("001");
    ASSERT_EQ(t.GetCount(), 2);
    t.Delete("001");
    EXPECT_EQ(this->ById(t), (Ids{"002"}));
    EXPECT_EQ(this->ByName(t), (Ids{"002"}));
    EXPECT_EQ(this->ByPinyin(t), (Ids{"002"}));
}

TYPED_TEST(NameTableTest, CopiesAreIndependent) {
    TypeParam t;
    t.Insert(this->Make("001", "张三"));
    t.Insert(this->Make("002", "李四"));
    // Copy construction and copy assignment each give a table that later changes to t do not
    // reach, and the reverse also holds.
    TypeParam copy(t);
    TypeParam assigned;
    assigned.Insert(this->Make("009", "x"));
    assigned = t;
    t.Delete("001");
    t.Insert(this->Make("003", "章三"));
    EXPECT_EQ(this->ById(copy), (Ids{"001", "002"}));
    EXPECT_EQ(this->ByPinyin(assigned), (Ids{"002", "001"}));
    // Renaming in the copy leaves t's row 002 with its old name.
    copy.Update(this->Make("002", "王"));
    EXPECT_EQ(t.GetById("002").quancheng, "李四");
    // Self-assignment keeps both rows.
    assigned = assigned;
    EXPECT_EQ(assigned.GetCount(), 2);
    // a row of the table itself may be inserted again or deleted through its reference
    for (int k = 0; k < 20; ++k) assigned.Insert(assigned.GetAtByPinyin(k % assigned.GetCount()));
    assigned.Delete(assigned.GetAt(0).ID);
    EXPECT_EQ(assigned.GetCount(), 21);
}

TYPED_TEST(NameTableTest, RandomizedOrdersStayInStep) {
    using Record = typename TestFixture::Record;
    std::mt19937 rng(31337);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // The first piece is one of the first six, so no name starts with the blank; the optional
    // second piece may be any of the seven.
    const std::vector<std::string> pieces{"张", "章", "李", "王", "a", "Z", " "};
    auto randomName = [&] {
        std::string s = pieces[static_cast<std::size_t>(pick(6))];
        if (pick(2)) s += pieces[static_cast<std::size_t>(pick(7))];
        return s;
    };
    TypeParam t;
    InsertionModel<Record> model;
    // A pool of unused numbers from 0 to 299 keeps the IDs unique, and a deleted row's number goes
    // back into the pool.
    std::vector<int> freeIds(300);
    for (int i = 0; i < 300; ++i) freeIds[static_cast<std::size_t>(i)] = i;
    auto sameId = [](const Record& a, const Record& b) { return a.ID == b.ID; };
    auto byId = [](const Record& a, const Record& b) { return utf16_compare(a.ID, b.ID); };
    auto byName = [](const Record& a, const Record& b) { return utf16_compare(a.quancheng, b.quancheng); };
    auto byPinyin = [](const Record& a, const Record& b) {
        return utf16_compare(StringToYinjie(a.quancheng), StringToYinjie(b.quancheng));
    };
    for (int step = 0; step < 400; ++step) {
        // pick(10) gives 0 to 9: 0 to 4 insert, 5 to 7 rename and 8 to 9 delete. An empty model
        // always inserts.
        const int op = model.Size() == 0 ? 0 : pick(10);
        if (op < 5) {
            const int k = pick(static_cast<int>(freeIds.size()));
            const Record r = TestFixture::Make(FormatZeroPadded(freeIds[static_cast<std::size_t>(k)], 3), randomName());
            freeIds.erase(freeIds.begin() + k);
            t.Insert(r);
            model.Insert(r);
        } else {
            // The model drops the row and, on a rename, adds it again at the end, so a renamed row
            // counts as the newest and is expected behind its equal keys in every order.
            Record r = model.Rows()[static_cast<std::size_t>(pick(static_cast<int>(model.Size())))];
            model.Remove([&](const Record& x) { return x.ID == r.ID; });
            if (op < 8) {
                r.quancheng = randomName();
                t.Update(r);
                model.Insert(r);
            } else {
                t.Delete(r.ID);
                freeIds.push_back(std::stoi(r.ID));
            }
        }
        // The orders are checked every 40 steps, at steps 39, 79 and so on.
        if (step % 40 != 39) continue;
        const auto& rows = model.Rows();
        // AfterEqual keeps rows with equal keys in the model's insertion order, and rows are
        // matched by ID.
        ASSERT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAt(i); },
                                 ExpectedOrder(rows, byId, TieRule::AfterEqual), sameId));
        ASSERT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAtByQuancheng(i); },
                                 ExpectedOrder(rows, byName, TieRule::AfterEqual), sameId));
        ASSERT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAtByPinyin(i); },
                                 ExpectedOrder(rows, byPinyin, TieRule::AfterEqual), sameId));
        for (const Record& r : rows) {
            ASSERT_EQ(t.GetById(r.ID).quancheng, r.quancheng);
            // FindFirstByPinyin must land on the first row of the run, so the row before it, if
            // there is one, has a strictly smaller pinyin.
            const int first = t.FindFirstByPinyin(r.quancheng);
            ASSERT_GE(first, 0);
            ASSERT_TRUE(first == 0 || byPinyin(t.GetAtByPinyin(first - 1), r) < 0);
        }
    }
}

// ---- extras of single tables ----

class NameTableExtras : public ::testing::Test {
protected:
    void SetUp() override { LoadSmallHanziKu(); }
    void TearDown() override { g_HanziKu.clear(); }
};

TEST_F(NameTableExtras, FindAnyOfGradeReturnsTheFirstProbeThatMatches) {
    BanjiInfoIndex t;
    for (const char* id : {"00101", "00201", "00202"}) {
        jgBanjiInfo b;
        b.ID = id;
        b.quancheng = id;
        t.Insert(b);
    }
    // Grade 002's two rows sit at 1 and 2, and this search returns 1.
    EXPECT_EQ(t.FindAnyOfGrade("002"), 1);
    EXPECT_EQ(t.FindAnyOfGrade("001"), 0);
    EXPECT_EQ(t.FindAnyOfGrade("003"), -1);
    // GetAtByName reads the full-name order; because names equal IDs here, it matches the ID
    // order.
    EXPECT_EQ(t.GetAtByName(0).ID, "00101");
}

TEST_F(NameTableExtras, RoomsOfAClassroomType) {
    JiaoshiBanjiInfoIndex t;
    for (const char* id : {"00110", "001100", "00111", "00101", "00301", "00201", "00202", "00203"}) {
        jgJiaoshiBanjiInfo r;
        r.ID = id;
        t.Insert(r);
    }
    // "001100" sorts between "00110" and "00111"
    EXPECT_EQ(t.GetAt(1).ID, "00110");
    EXPECT_EQ(t.GetAt(2).ID, "001100");
    EXPECT_EQ(t.GetAt(3).ID, "00111");
    // Type 001's rooms are the IDs that start with it, at indices 0 to 3, and type 002 spans 4 to
    // 6.
    EXPECT_EQ(t.FindFirstOfJiaoshi("001"), 0);
    EXPECT_EQ(t.FindLastOfJiaoshi("001"), 3);
    EXPECT_EQ(t.FindFirstOfJiaoshi("002"), 4);
    EXPECT_EQ(t.FindLastOfJiaoshi("002"), 6);
    // FindAnyOfJiaoshi returns one index inside the run, here the middle one, 5.
    EXPECT_EQ(t.FindAnyOfJiaoshi("002"), 5);
    EXPECT_EQ(t.FindFirstOfJiaoshi("003"), 7);  // one room: first = last = its index
    EXPECT_EQ(t.FindLastOfJiaoshi("003"), 7);
    EXPECT_EQ(t.FindFirstOfJiaoshi("004"), -1);  // a type without rooms
    EXPECT_EQ(t.FindLastOfJiaoshi("004"), -1);
    // An empty table returns -1.
    EXPECT_EQ(JiaoshiBanjiInfoIndex().FindAnyOfJiaoshi("001"), -1);
}

TEST_F(NameTableExtras, SubjectNameLookups) {
    SubjectInfoIndex t;
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"001", "张三"}, {"002", "章三"}, {"003", "李"}}) {
        jgSubjectInfo s;
        s.ID = id;
        s.quancheng = name;
        t.Insert(s);
    }
    // ExistsQuancheng answers 1 or 0 for an exact full name, and a prefix such as 章 does not
    // count.
    EXPECT_EQ(t.ExistsQuancheng("章三"), 1);
    EXPECT_EQ(t.ExistsQuancheng("章"), 0);
    EXPECT_EQ(t.FindByPinyin("张三"), 2);  // the last of the homophone run
    // In pinyin order 李 comes first, then the homophones 张三 and 章三 in insertion order, so index 2
    // holds 002.
    EXPECT_EQ(t.GetAtByPinyin(2).ID, "002");
    // 王 is in the dictionary, but no stored name has its pinyin.
    EXPECT_EQ(t.FindByPinyin("王"), -1);
}

// With no dictionary loaded, the pinyin order follows the names' code units: Z (U+005A), then 李
// U+674E, then 王 U+738B.
TEST(NameTableWithoutPinyin, NamesSortByCodeUnits) {
    g_HanziKu.clear();
    TeacherInfoIndex t;
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"0001", "王"}, {"0002", "李"}, {"0003", "Z"}}) {
        jgTeacherInfo r;
        r.ID = id;
        r.quancheng = name;
        t.Insert(r);
    }
    EXPECT_EQ(t.GetAtByPinyin(0).ID, "0003");
    EXPECT_EQ(t.GetAtByPinyin(1).ID, "0002");
    EXPECT_EQ(t.GetAtByPinyin(2).ID, "0001");
}

}  // namespace
