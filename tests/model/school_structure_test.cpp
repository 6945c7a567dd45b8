/*
 * Tests XingqiInfoIndex and SchoolStructure. XingqiInfoIndex keeps the same rows in four orders:
 * by tian, by xuhao, by quancheng, and by the pinyin of quancheng. The index tests load a small
 * pinyin table into the global g_HanziKu before each test and clear it afterwards, because the
 * pinyin order and the pinyin lookups read it. A fixed walk-through checks each order, the
 * lookups, failed calls and copies. A seeded random run then checks every order against a model
 * that sorts the insertion history, with each equal key placed after the earlier ones. The
 * calendar tests count weeks and cycle days from the default term start by calendar date, not by
 * elapsed time.
 */
#include "model/school_structure.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/table_common.h"
#include "platform/exception.h"
#include "platform/hanziku.h"
#include "platform/text.h"
#include "support/hanziku_fixture.h"
#include "support/table_check.h"
#include "support/temp_dir.h"

namespace {

// Sets only the three fields the index orders by; every other field of the row keeps its default.
jgXingqiInfo Day(int tian, int xuhao, std::string name) {
    jgXingqiInfo d;
    d.tian = tian;
    d.xuhao = xuhao;
    d.quancheng = std::move(name);
    return d;
}

// getAt is a pointer to a const member of XingqiInfoIndex and is called through t.*getAt, so one
// helper reads the tian of every row in any of the four orders.
std::vector<int> Tians(const XingqiInfoIndex& t, const jgXingqiInfo& (XingqiInfoIndex::*getAt)(int) const) {
    std::vector<int> v;
    for (int i = 0; i < t.GetCount(); ++i) v.push_back((t.*getAt)(i).tian);
    return v;
}

class XingqiInfoIndexTest : public ::testing::Test {
protected:
    // The pinyin table holds only the characters these tests use. It includes 曰, paired with the
    // same pinyin as 日, and 然, whose pinyin no day uses. ASSERT_TRUE stops the test if the load
    // fails, because the pinyin order and lookups depend on the loaded table.
    void SetUp() override {
        TempDir dir;
        WriteBinaryFile(dir / "HanziKu.dat",
                        HanziKuBytes({{u'一', u"yi"}, {u'三', u"san"}, {u'二', u"er"}, {u'日', u"ri"}, {u'星', u"xing"},
                                      {u'曰', u"ri"}, {u'期', u"qi"}, {u'然', u"ran"}}));
        ASSERT_TRUE(LoadHanziKu(dir / "HanziKu.dat"));
    }
    // g_HanziKu is global, so clearing it keeps this fixture's table out of other tests.
    void TearDown() override { g_HanziKu.clear(); }
};

TEST_F(XingqiInfoIndexTest, FourOrders) {
    XingqiInfoIndex t;
    t.Insert(Day(3, 2, "星期三"));
    t.Insert(Day(1, 1, "星期一"));
    t.Insert(Day(7, 2, "星期日"));  // equal xuhao: behind day 3
    t.Insert(Day(2, 0, "星期二"));
    EXPECT_EQ(Tians(t, &XingqiInfoIndex::GetAt), (std::vector<int>{1, 2, 3, 7}));
    // Day 2 (xuhao 0) leads and day 1 (xuhao 1) follows. Days 3 and 7 both have xuhao 2, so they
    // stay in insertion order.
    EXPECT_EQ(Tians(t, &XingqiInfoIndex::GetAtByXuhao), (std::vector<int>{2, 1, 3, 7}));
    // code points: 一 4E00, 三 4E09, 二 4E8C, 日 65E5; pinyin: er, ri, san, yi
    EXPECT_EQ(Tians(t, &XingqiInfoIndex::GetAtByQuancheng), (std::vector<int>{1, 3, 2, 7}));
    EXPECT_EQ(Tians(t, &XingqiInfoIndex::GetAtByPinyin), (std::vector<int>{2, 7, 3, 1}));
    // Each lookup returns an index into its own order. Day 7 is at index 3 by tian, at index 1 by
    // pinyin (xingqiri), and 星期二 is at index 2 in the quancheng order 1, 3, 2, 7.
    EXPECT_EQ(t.FindByTian(7), 3);
    EXPECT_EQ(t.FindByTian(4), -1);
    EXPECT_EQ(t.FindFirstByPinyin("星期曰"), 1);  // 曰 sounds like 日
    EXPECT_EQ(t.FindLastByPinyin("星期然"), -1);  // "xingqiran" is no day's pinyin
    EXPECT_EQ(t.FindFirstByQuancheng("星期二"), 2);
    // The count is 4, so index 4 is one past the end and -1 is below the start; both raise.
    EXPECT_THROW(t.GetAt(4), InvalidArgException);
    EXPECT_THROW(t.GetAtByXuhao(-1), InvalidArgException);

    // Update keeps tian 3 and changes its xuhao to 0, equal to day 2's. The row is placed behind
    // day 2, just as a fresh insert would be.
    t.Update(Day(3, 0, "星期三"));  // moves in the xuhao order behind day 2
    EXPECT_EQ(Tians(t, &XingqiInfoIndex::GetAtByXuhao), (std::vector<int>{2, 3, 1, 7}));
    // The copy lets later checks show two things: that failing calls changed nothing, and that
    // deletes from t do not reach the copy.
    const XingqiInfoIndex copy = t;
    EXPECT_THROW(t.Update(Day(5, 0, "星期五")), InvalidArgException);
    EXPECT_THROW(t.Delete(5), InvalidArgException);
    // The failed Update and Delete for the absent tian 5 left the pinyin array exactly as it is in
    // the copy.
    EXPECT_EQ(Tians(t, &XingqiInfoIndex::GetAtByPinyin), Tians(copy, &XingqiInfoIndex::GetAtByPinyin));
    t.Delete(3);
    EXPECT_EQ(Tians(t, &XingqiInfoIndex::GetAtByXuhao), (std::vector<int>{2, 1, 7}));
    EXPECT_EQ(Tians(t, &XingqiInfoIndex::GetAtByQuancheng), (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(copy.GetCount(), 4);
    t.RemoveAll();
    EXPECT_EQ(t.FindByTian(1), -1);
}

// Each of 300 steps picks a tian from 0 to 19. An absent tian is inserted; a held one is updated
// or deleted with even odds, and the model mirrors the step. Update is mirrored as a remove plus
// an insert, so an updated row must land behind its equals in every order. After each step all
// four arrays are compared with the model's rows sorted under the after-equal rule, matching rows
// by tian.
TEST_F(XingqiInfoIndexTest, RandomizedOrdersStayInStep) {
    std::mt19937 rng(99);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Two names share a pinyin and two Latin spellings differ only in case, so the name and pinyin
    // orders meet ties often.
    const std::vector<std::string> names{"星期一", "星期二", "星期日", "星期曰", "星期然", "Sun", "sun"};
    XingqiInfoIndex t;
    InsertionModel<jgXingqiInfo> model;
    auto sameTian = [](const jgXingqiInfo& a, const jgXingqiInfo& b) { return a.tian == b.tian; };
    auto byTian = [](const jgXingqiInfo& a, const jgXingqiInfo& b) { return CompareInt(a.tian, b.tian); };
    auto byXuhao = [](const jgXingqiInfo& a, const jgXingqiInfo& b) { return CompareInt(a.xuhao, b.xuhao); };
    auto byName = [](const jgXingqiInfo& a, const jgXingqiInfo& b) { return utf16_compare(a.quancheng, b.quancheng); };
    auto byPinyin = [](const jgXingqiInfo& a, const jgXingqiInfo& b) {
        return utf16_compare(StringToYinjie(a.quancheng), StringToYinjie(b.quancheng));
    };
    for (int step = 0; step < 300; ++step) {
        const int tian = pick(20);
        const bool held = t.FindByTian(tian) >= 0;
        const jgXingqiInfo d = Day(tian, pick(4), names[static_cast<std::size_t>(pick(7))]);
        if (!held) {
            t.Insert(d);
            model.Insert(d);
        } else if (pick(2)) {
            t.Update(d);
            model.Remove([&](const jgXingqiInfo& x) { return x.tian == tian; });
            model.Insert(d);
        } else {
            t.Delete(tian);
            model.Remove([&](const jgXingqiInfo& x) { return x.tian == tian; });
        }
        const auto& rows = model.Rows();
        const int n = t.GetCount();
        ASSERT_TRUE(ArrayMatches(n, [&](int i) { return t.GetAt(i); }, ExpectedOrder(rows, byTian, TieRule::AfterEqual), sameTian));
        ASSERT_TRUE(ArrayMatches(n, [&](int i) { return t.GetAtByXuhao(i); }, ExpectedOrder(rows, byXuhao, TieRule::AfterEqual), sameTian));
        ASSERT_TRUE(ArrayMatches(n, [&](int i) { return t.GetAtByQuancheng(i); }, ExpectedOrder(rows, byName, TieRule::AfterEqual), sameTian));
        ASSERT_TRUE(ArrayMatches(n, [&](int i) { return t.GetAtByPinyin(i); }, ExpectedOrder(rows, byPinyin, TieRule::AfterEqual), sameTian));
    }
}

// Builds a DateTime with seconds set to zero; hour and minute default to midnight.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0) { return DateTime::FromFields(y, mo, d, h, mi, 0); }

// WeekDayNum is the cycle length, and days are counted by calendar date from the term start's
// date. With cycle 5, 2010-04-09 is 12 days after 2010-03-28, giving week 12/5+1 = 3 and day
// 12%5+1 = 3. A date before the start, a cycle of zero or below, or an invalid or null date gives
// 0 for both.
TEST(TermCalendar, WeekAndDayOfTheCycle) {
    struct Case {
        int cycle;
        DateTime date;
        int week;
        int day;
    };
    const Case cases[] = {
        {7, At(2010, 3, 28), 1, 1},
        {7, At(2010, 3, 28, 23, 59), 1, 1},
        {7, At(2010, 4, 3, 9, 0), 1, 7},  // 6 days after the start's date, not 5
        {7, At(2010, 4, 4), 2, 1},
        {7, At(2010, 3, 27, 23, 59), 0, 0},
        {5, At(2010, 4, 9), 3, 3},
        {0, At(2010, 4, 9), 0, 0},
        {-3, At(2010, 4, 9), 0, 0},
        {7, DateTime::MakeInvalid(), 0, 0},
        {7, DateTime::MakeNull(), 0, 0},
    };
    SchoolStructure school;  // term start 2010-03-28 13:28:00
    for (const Case& c : cases) {
        school.info.WeekDayNum = c.cycle;
        // One loop runs every case, so each failure message names the date and the cycle.
        EXPECT_EQ(school.GetZhouci(c.date), c.week) << c.date.Format("%Y-%m-%d %H:%M") << " cycle " << c.cycle;
        EXPECT_EQ(school.GetDayOfCycle(c.date), c.day) << c.date.Format("%Y-%m-%d %H:%M") << " cycle " << c.cycle;
    }
    school.info.WeekDayNum = 7;
    // An invalid term start also gives 0 for both the week and the cycle day.
    school.info.KaixueRiqi = DateTime::MakeInvalid();
    EXPECT_EQ(school.GetZhouci(At(2010, 4, 9)), 0);
    EXPECT_EQ(school.GetDayOfCycle(At(2010, 4, 9)), 0);
}

// MoveToDayOfCycle sets the date to the given cycle day within the same cycle, moving forward or
// back, and returns it. 2010-03-29 is day 2, so target 5 moves three days ahead to 2010-04-01 at
// midnight. When the date is already on the target day, it is left as it is, time included.
TEST(TermCalendar, MoveToDayOfCycle) {
    SchoolStructure school;
    school.info.WeekDayNum = 7;
    DateTime date = At(2010, 3, 29, 15, 30);  // cycle day 2
    EXPECT_EQ(school.MoveToDayOfCycle(5, date), At(2010, 4, 1));
    EXPECT_EQ(date, At(2010, 4, 1));
    DateTime same = At(2010, 3, 29, 15, 30);
    EXPECT_EQ(school.MoveToDayOfCycle(2, same), At(2010, 3, 29, 15, 30));
    EXPECT_EQ(same, At(2010, 3, 29, 15, 30));
    DateTime back = At(2010, 4, 3, 8, 0);  // cycle day 7
    // Moving from day 7 back to day 1 goes six days earlier, to the term start's date at midnight.
    EXPECT_EQ(school.MoveToDayOfCycle(1, back), At(2010, 3, 28));
    // before the term the cycle day is 0: the date part moves forward by the target day
    DateTime before = At(2010, 3, 20, 10, 0);
    EXPECT_EQ(school.MoveToDayOfCycle(3, before), At(2010, 3, 23));
    DateTime invalid = DateTime::MakeInvalid();
    EXPECT_FALSE(school.MoveToDayOfCycle(3, invalid).IsValid());
    // The argument is updated in place, so an invalid input stays invalid in the caller's variable
    // too.
    EXPECT_FALSE(invalid.IsValid());
}

// GetKejieNum maps 0 to 3 onto zaodunum, mornum, aftnum and evenum, and gives 0 for any other
// index. The copy is checked after the source's day rows, slots and name change, so the copy must
// hold its own.
TEST(SchoolStructureTest, PeriodsCopiesAndSchoolInfo) {
    SchoolStructure school;
    school.info.zaodunum = 1;
    school.info.mornum = 4;
    school.info.aftnum = 3;
    school.info.evenum = 2;
    EXPECT_EQ(school.GetKejieNum(0), 1);
    EXPECT_EQ(school.GetKejieNum(1), 4);
    EXPECT_EQ(school.GetKejieNum(2), 3);
    EXPECT_EQ(school.GetKejieNum(3), 2);
    EXPECT_EQ(school.GetKejieNum(4), 0);
    EXPECT_EQ(school.GetKejieNum(-1), 0);
    school.xingqi.Insert(Day(1, 1, "星期一"));
    InsertTimesliceSorted(school.slots, 1, 1, 1);
    SchoolStructure copy = school;
    school.xingqi.Delete(1);
    school.slots.clear();
    school.info.SchoolName = "x";
    EXPECT_EQ(copy.xingqi.GetCount(), 1);
    EXPECT_EQ(copy.slots.size(), 1u);
    // The copy keeps the school name set at construction, not the "x" given to the source
    // afterwards.
    EXPECT_EQ(copy.GetSchoolInfo().SchoolName, "测试学校");
}

}  // namespace
