/*
 * Checks the sorted exam tables by inserting small hand-built records and reading back positions
 * in their sort orders. Sessions, items and rooms are found by ID and removed with a Delete that
 * answers 1 or 0; duty, room-banji and item-teacher rows are removed by finding the row in each
 * order and calling RemoveAt once per order. A position indexes the named order, and a failed
 * search answers -1. The last test replays random inserts and deletes against an InsertionModel
 * and compares every order of the duty table with what ExpectedOrder derives from a comparator and
 * a tie rule.
 */
#include "model/exam_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/table_check.h"

namespace {

const DateTime kDay1 = DateTime::FromFields(2024, 6, 7);
const DateTime kDay2 = DateTime::FromFields(2024, 6, 8);

DateTime At(const DateTime& day, int hour, int minute = 0) {
    return DateTime::FromFields(day.GetYear(), day.GetMonth(), day.GetDay(), hour, minute, 0);
}
// Moves a time by a possibly fractional or negative number of seconds, converted to a fraction of
// a day (86400 seconds) and added to the day count.
DateTime Plus(const DateTime& d, double seconds) { return DateTime::FromDays(d.GetDays() + seconds / 86400.0); }

jgChangciInfo Cc(const std::string& id, const std::string& name, const DateTime& riqi, const DateTime& sdt) {
    jgChangciInfo r;
    r.ID = id;
    r.name = name;
    r.riqi = riqi;
    r.sdt = sdt;
    r.edt = sdt;
    return r;
}

std::vector<std::string> DateOrderIds(const ChangciInfoIndex& t) {
    std::vector<std::string> ids;
    for (int i = 0; i < t.GetCount(); ++i) ids.push_back(t.GetAtByDate(i).ID);
    return ids;
}

TEST(ChangciInfoIndex, DateOrderByDateThenStart) {
    ChangciInfoIndex t;
    t.Insert(Cc("001", "语文", kDay2, At(kDay2, 8)));
    t.Insert(Cc("002", "数学", kDay1, At(kDay1, 14)));
    t.Insert(Cc("003", "英语", kDay1, At(kDay1, 8)));
    t.Insert(Cc("004", "物理", kDay1, At(kDay1, 8)));
    // Equal date and start: the later session stands first.
    EXPECT_EQ(DateOrderIds(t), (std::vector<std::string>{"004", "003", "002", "001"}));
    // kDay1 spans date positions 0 to 2 (004, 003, 002) and kDay2 begins at 3, so the first and
    // last match bound one date's range.
    EXPECT_EQ(t.FindFirstByDate(kDay1), 0);
    EXPECT_EQ(t.FindLastByDate(kDay1), 2);
    // Date search allows a small offset: 0.3 second either side of kDay1 still matches, while 0.6
    // second later does not.
    EXPECT_EQ(t.FindFirstByDate(Plus(kDay1, 0.3)), 0);
    EXPECT_EQ(t.FindLastByDate(Plus(kDay1, -0.3)), 2);
    EXPECT_EQ(t.FindFirstByDate(Plus(kDay1, 0.6)), -1);
    EXPECT_EQ(t.FindFirstByDate(kDay2), 3);
    EXPECT_EQ(t.FindLastByDate(kDay2.AddDays(1)), -1);
    // GetAt and FindById use the ID order, where 003 is at 2 and 004 at 3, unlike the date order.
    EXPECT_EQ(t.GetAt(2).ID, "003");
    EXPECT_EQ(t.FindById("004"), 3);
}

TEST(ChangciInfoIndex, DefaultRecordAndDeleteOfASharedName) {
    ChangciInfoIndex t;
    // The clock is pinned because the absent lookup fills the default record's date from the
    // current day; today is read from the same clock, which is reset at once so later tests get
    // the normal clock.
    DateTime::SetClockForTesting([] { return 1718000000LL; });
    const jgChangciInfo absent = t.GetById("001");
    const DateTime today = DateTime::Now().DatePart();
    DateTime::SetClockForTesting({});
    EXPECT_EQ(absent.ID, "");
    EXPECT_TRUE(absent.riqi == today);
    EXPECT_FALSE(absent.sdt.IsValid());
    EXPECT_FALSE(absent.edt.IsValid());
    EXPECT_EQ(t.Delete("001"), 0);

    t.Insert(Cc("002", "期中", kDay1, At(kDay1, 8)));
    t.Insert(Cc("001", "期中", kDay1, At(kDay1, 8)));
    t.Insert(Cc("003", "期末", kDay2, At(kDay2, 8)));
    EXPECT_EQ(t.FindFirstByName("期中"), 0);
    EXPECT_EQ(t.FindLastByName("期中"), 1);
    EXPECT_EQ(t.GetAtByName(0).ID, "002");  // equal names keep their insertion order
    EXPECT_EQ(t.GetById("003").name, "期末");
    // Delete answers 1 and drops the row from the name, date and ID orders, which the following
    // lines check one by one.
    EXPECT_EQ(t.Delete("001"), 1);
    EXPECT_EQ(t.GetCount(), 2);
    EXPECT_EQ(t.GetAtByName(0).ID, "002");
    EXPECT_EQ(t.GetAtByDate(0).ID, "002");
    EXPECT_EQ(t.FindById("001"), -1);
}

// Sessions as a file without dates or start times loads them: the date order is one
// order whatever the order of insertion (a session without a start before those with
// one), and a session without a date is deleted like any other.
TEST(ChangciInfoIndex, SessionsWithoutADateOrStartHaveOnePlaceAndAreDeleted) {
    const DateTime none = DateTime::MakeInvalid();
    const std::vector<jgChangciInfo> sessions = {Cc("001", "甲", none, none), Cc("002", "乙", none, none),
                                                 Cc("003", "丙", kDay1, At(kDay1, 8)), Cc("004", "丁", kDay1, none)};
    for (bool reversed : {false, true}) {
        ChangciInfoIndex t;
        for (std::size_t k = 0; k < sessions.size(); ++k) t.Insert(sessions[reversed ? sessions.size() - 1 - k : k]);
        SCOPED_TRACE(reversed ? "inserted last first" : "inserted first first");
        const std::vector<std::string> order = DateOrderIds(t);
        // In either insertion order the two undated sessions take positions 0 and 1, and on kDay1
        // the session without a start (004) stands before the one starting at 8 (003).
        EXPECT_EQ(order[2], "004");
        EXPECT_EQ(order[3], "003");
        EXPECT_EQ(t.FindFirstByDate(kDay1), 2);
        EXPECT_EQ(t.FindLastByDate(kDay1), 3);
        EXPECT_EQ(t.FindFirstByDate(none), -1);  // an invalid date equals nothing
    }
    // Each row lacking a date or a start is deleted from a fresh table, then the rest, showing
    // that every such row is still found for removal.
    for (const char* gone : {"001", "002", "004"}) {
        SCOPED_TRACE(gone);
        ChangciInfoIndex t;
        for (const jgChangciInfo& s : sessions) t.Insert(s);
        ASSERT_EQ(t.Delete(gone), 1);
        EXPECT_EQ(t.GetCount(), 3);
        EXPECT_EQ(t.FindById(gone), -1);
        for (int i = 0; i < t.GetCount(); ++i) {
            EXPECT_NE(t.GetAtByName(i).ID, gone);
            EXPECT_NE(t.GetAtByDate(i).ID, gone);
        }
        for (const jgChangciInfo& s : sessions)
            if (s.ID != gone) {
                EXPECT_EQ(t.Delete(s.ID), 1);
            }
        EXPECT_EQ(t.GetCount(), 0);
    }
}

jgKaochang_Teacher Kt(const std::string& changci, const std::string& kaochang, const std::string& xiangmu,
                      const std::string& teacher) {
    jgKaochang_Teacher r;
    r.changci = changci;
    r.kaochang = kaochang;
    r.xiangmu = xiangmu;
    r.teacher = teacher;
    return r;
}

TEST(Kaochang_TeacherIndex, CountsAndSessionQuestion) {
    Kaochang_TeacherIndex t;
    EXPECT_EQ(t.CountTeacher("1001"), 0);
    EXPECT_EQ(t.HasTeacherInChangci("1001", "001"), 0);
    t.Insert(Kt("001", "101", "201", "1001"));
    t.Insert(Kt("002", "102", "202", "1001"));
    t.Insert(Kt("003", "101", "203", "1001"));
    t.Insert(Kt("002", "101", "202", "1002"));
    // Teacher 1001 has duties in sessions 001, 002 and 003, so the count is 3; an unknown teacher
    // counts 0.
    EXPECT_EQ(t.CountTeacher("1001"), 3);
    EXPECT_EQ(t.CountTeacher("1002"), 1);
    EXPECT_EQ(t.CountTeacher("1003"), 0);
    // Session and teacher IDs differ in every digit, so swapped arguments would answer 0.
    EXPECT_EQ(t.HasTeacherInChangci("1002", "002"), 1);
    EXPECT_EQ(t.HasTeacherInChangci("002", "1002"), 0);
    EXPECT_EQ(t.HasTeacherInChangci("1002", "001"), 0);
    EXPECT_EQ(t.HasTeacherInChangci("1001", "003"), 1);
    // Find matches on session and teacher only: sorted by session then teacher the rows are
    // 001/1001, 002/1001, 002/1002, 003/1001, so 002/1002 is at 2 with room and item blank.
    EXPECT_EQ(t.Find(Kt("002", "", "", "1002")), 2);

    // The room order sorts by room then teacher: room 101's three rows fill 0 to 2 with the 1002
    // duty last, and room 102 sits at 3.
    EXPECT_EQ(t.FindFirstByKaochang("101"), 0);
    EXPECT_EQ(t.FindLastByKaochang("101"), 2);
    EXPECT_EQ(t.GetAtByKaochang(2).teacher, "1002");
    EXPECT_EQ(t.FindFirstByXiangmu("202"), 1);
    EXPECT_EQ(t.FindLastByXiangmu("202"), 2);
    EXPECT_EQ(t.GetAtByXiangmu(3).xiangmu, "203");
    EXPECT_EQ(t.FindFirstByTeacher("1001"), 0);
    EXPECT_EQ(t.GetAtByTeacher(1).changci, "002");

    // The document's delete: every index first, then one removal per order.
    const jgKaochang_Teacher gone = Kt("002", "102", "202", "1001");
    // Worked positions: a is 1 in the session order, b is 3 in the room order, c is 1 in the
    // teacher order (teacher then session) and d is 1 in the item order, where 202/1001 precedes
    // 202/1002.
    const int a = t.Find(gone);
    int b = -1;
    // Room alone does not single out a duty, so the room's range is scanned for the matching
    // teacher.
    for (int i = t.FindFirstByKaochang("102"); i >= 0 && i <= t.FindLastByKaochang("102"); ++i)
        if (t.GetAtByKaochang(i).teacher == "1001") b = i;
    const int c = t.FindFirstByTeacher("1001") + 1;
    const int d = t.FindFirstByXiangmu("202");
    ASSERT_EQ(t.GetAtByTeacher(c).changci, "002");
    ASSERT_EQ(t.GetAtByXiangmu(d).teacher, "1001");
    // RemoveAt changes only its own order, so positions found before the first call stay valid for
    // the later ones.
    t.RemoveAt(Kaochang_TeacherIndex::ByChangci, a);
    t.RemoveAt(Kaochang_TeacherIndex::ByKaochang, b);
    t.RemoveAt(Kaochang_TeacherIndex::ByTeacher, c);
    t.RemoveAt(Kaochang_TeacherIndex::ByXiangmu, d);
    // After removal teacher 1001 keeps two duties and room 102 is empty.
    EXPECT_EQ(t.CountTeacher("1001"), 2);
    EXPECT_EQ(t.HasTeacherInChangci("1001", "002"), 0);
    EXPECT_EQ(t.FindFirstByKaochang("102"), -1);
}

TEST(Kaochang_BanjiIndex, Orders) {
    Kaochang_BanjiIndex t;
    jgKaochang_Banji r;
    r.kaochang = "002";
    r.banji = "00101";
    r.renshu = 20;
    t.Insert(r);
    r.kaochang = "001";
    r.banji = "00102";
    t.Insert(r);
    r.banji = "00101";
    t.Insert(r);
    // Room order is 001/00101, 001/00102, 002/00101; banji order is 00101/001, 00101/002,
    // 00102/001.
    EXPECT_EQ(t.GetAt(0).banji, "00101");
    EXPECT_EQ(t.GetAt(2).kaochang, "002");
    EXPECT_EQ(t.GetAtByBanji(0).kaochang, "001");
    EXPECT_EQ(t.GetAtByBanji(1).kaochang, "002");
    // Both searches take room then banji, but FindByBanji answers a position in the banji order.
    EXPECT_EQ(t.Find("001", "00102"), 1);
    EXPECT_EQ(t.FindByBanji("002", "00101"), 1);
    EXPECT_EQ(t.FindFirstByKaochang("001"), 0);
    EXPECT_EQ(t.FindLastByKaochang("001"), 1);
    EXPECT_EQ(t.FindByKaochang("002"), 2);
    EXPECT_EQ(t.FindByKaochang("003"), -1);
    // FindByKaochang may land on either row of room 001, so only the range 0 to 1 is checked.
    const int any = t.FindByKaochang("001");
    EXPECT_TRUE(any == 0 || any == 1);
    // Removal from the room order leaves the banji order untouched, which is why FindByBanji still
    // finds the row at 1 on the next line.
    t.RemoveAt(Kaochang_BanjiIndex::ByKaochang, t.Find("002", "00101"));
    t.RemoveAt(Kaochang_BanjiIndex::ByBanji, t.FindByBanji("002", "00101"));
    EXPECT_EQ(t.GetCount(), 2);
    EXPECT_EQ(t.Find("002", "00101"), -1);
}

TEST(TeacherJiankaoCishuIndex, SecondRowGoesBehind) {
    TeacherJiankaoCishuIndex t;
    jgTeacherJiankaoCishu r;
    r.teacher = "1002";
    r.zuiduo_num = 5;
    t.Insert(r);
    r.zuiduo_num = 6;
    t.Insert(r);
    r.teacher = "1001";
    t.Insert(r);
    // Rows sort by teacher, and the second 1002 row (zuiduo_num 6) goes behind the first
    // (zuiduo_num 5), after 1001 at 0.
    EXPECT_EQ(t.GetAt(1).zuiduo_num, 5);
    EXPECT_EQ(t.GetAt(2).zuiduo_num, 6);
    const int i = t.Find("1002");
    EXPECT_TRUE(i == 1 || i == 2);
    EXPECT_EQ(t.Contains("1001"), 1);
    EXPECT_EQ(t.Contains(r), 1);
    t.Delete("1001");
    EXPECT_EQ(t.Contains("1001"), 0);
    t.RemoveAt(0);
    EXPECT_EQ(t.GetCount(), 1);
}

jgXiangmuInfo Xi(const std::string& id, const std::string& name, const std::string& changci) {
    jgXiangmuInfo r;
    r.ID = id;
    r.name = name;
    r.changci = changci;
    return r;
}

TEST(XiangmuInfoIndex, OrdersDeleteAndDefaults) {
    XiangmuInfoIndex t;
    EXPECT_EQ(t.Delete("001"), 0);
    EXPECT_EQ(t.GetById("001").ID, "");
    EXPECT_EQ(t.Insert(Xi("001", "语文", "01")), 1);
    t.Insert(Xi("002", "数学", "01"));
    t.Insert(Xi("003", "语文", "01"));
    t.Insert(Xi("004", "英语", "00"));
    // A session's items in reverse load order; IDs ascending.
    EXPECT_EQ(t.GetAtByChangci(0).ID, "004");
    EXPECT_EQ(t.GetAtByChangci(1).ID, "003");
    EXPECT_EQ(t.GetAtByChangci(2).ID, "002");
    EXPECT_EQ(t.GetAtByChangci(3).ID, "001");
    EXPECT_EQ(t.GetAt(0).ID, "001");
    // Session 00 holds position 0, so session 01's three items span positions 1 to 3.
    EXPECT_EQ(t.FindFirstChangci("01"), 1);
    EXPECT_EQ(t.FindLastChangci("01"), 3);
    // Equal names: the later item behind the earlier one.
    const int first = t.FindFirstName("语文");
    EXPECT_EQ(t.FindLastName("语文"), first + 1);
    EXPECT_EQ(t.GetAtByName(first).ID, "001");
    EXPECT_EQ(t.GetAtByName(first + 1).ID, "003");
    EXPECT_EQ(t.Delete("001"), 1);
    EXPECT_EQ(t.GetCount(), 3);
    EXPECT_EQ(t.GetAtByName(t.FindFirstName("语文")).ID, "003");
    EXPECT_EQ(t.GetById("002").name, "数学");
    EXPECT_EQ(t.RemoveAll(), 1);
    EXPECT_EQ(t.GetCount(), 0);
}

TEST(KaochangInfoIndex, UpdateAddsAnAbsentRoom) {
    KaochangInfoIndex t;
    jgKaochangInfo r;
    r.ID = "002";
    r.name = "10";
    EXPECT_EQ(t.Update(r), 1);
    EXPECT_EQ(t.GetCount(), 1);
    r.ID = "001";
    r.name = "9";
    t.Insert(r);
    // Names compare as text, not numbers: 10 sorts before 9 because the first characters 1 and 9
    // decide.
    EXPECT_EQ(t.GetAtByName(0).name, "10");
    r.name = "A";
    // Update replaces the row with the same ID instead of adding one and re-sorts it by name: A
    // comes after 10, so it lands at 1.
    t.Update(r);
    EXPECT_EQ(t.GetCount(), 2);
    EXPECT_EQ(t.GetAtByName(1).name, "A");
    EXPECT_EQ(t.GetById("001").name, "A");
    EXPECT_EQ(t.GetById("003").renshu, 0);
    // Name search is case-sensitive, so lowercase a does not find A.
    EXPECT_EQ(t.FindFirstName("a"), -1);
    EXPECT_EQ(t.Delete("002"), 1);
    EXPECT_EQ(t.Delete("002"), 0);
}

jgXiangmu_Kaochang Xk(const std::string& changci, const std::string& xiangmu, const std::string& kaochang, int n) {
    jgXiangmu_Kaochang r;
    r.changci = changci;
    r.xiangmu = xiangmu;
    r.kaochang = kaochang;
    r.teacher_num = n;
    return r;
}

TEST(Xiangmu_KaochangIndex, DeleteHandsBackTheStoredRow) {
    Xiangmu_KaochangIndex t;
    t.Insert(Xk("01", "002", "101", 2));
    t.Insert(Xk("01", "001", "102", 1));
    t.Insert(Xk("02", "003", "101", 3));
    // Find takes session then room; the session order runs 01/101, 01/102, 02/101, so 02/101 is at
    // 2.
    EXPECT_EQ(t.Find("02", "101"), 2);
    EXPECT_TRUE(t.Contains(Xk("01", "", "102", 0)));
    EXPECT_EQ(t.FindFirstKaochang("101"), 0);
    EXPECT_EQ(t.FindLastKaochang("101"), 1);
    EXPECT_EQ(t.FindFirstXiangmu("002"), 1);
    EXPECT_EQ(t.GetAtByChangci(0).kaochang, "101");

    jgXiangmu_Kaochang none = Xk("03", "x", "101", 9);
    t.Delete(none);
    EXPECT_EQ(none.xiangmu, "x");
    EXPECT_EQ(none.teacher_num, 9);
    EXPECT_EQ(t.GetCount(), 3);

    jgXiangmu_Kaochang rec = Xk("01", "", "101", 0);
    // Delete finds the row by session and room and copies the stored row into its argument, so the
    // blank item comes back as 002 and the count as 2; the record with no match above was left
    // unchanged.
    t.Delete(rec);
    EXPECT_EQ(rec.xiangmu, "002");
    EXPECT_EQ(rec.teacher_num, 2);
    EXPECT_EQ(t.GetCount(), 2);
    EXPECT_EQ(t.FindFirstXiangmu("002"), -1);
    EXPECT_EQ(t.GetAtByKaochang(t.FindFirstKaochang("101")).changci, "02");
}

TEST(Xiangmu_TeacherIndex, PairSearchesAndRemoval) {
    Xiangmu_TeacherIndex t;
    jgXiangmu_Teacher r;
    for (const auto& [x, teacher] : std::vector<std::pair<std::string, std::string>>{
             {"002", "1001"}, {"001", "1002"}, {"001", "1001"}}) {
        r.xiangmu = x;
        r.teacher = teacher;
        t.Insert(r);
    }
    EXPECT_EQ(t.Find("001", "1002"), 1);
    // FindByTeacher takes the same item-teacher pair as Find but answers in the teacher order
    // 1001/001, 1001/002, 1002/001, where Find uses 001/1001, 001/1002, 002/1001.
    EXPECT_EQ(t.FindByTeacher("002", "1001"), 1);
    EXPECT_EQ(t.Find("002", "1002"), -1);
    EXPECT_EQ(t.FindFirstTeacher("1001"), 0);
    EXPECT_EQ(t.FindLastTeacher("1001"), 1);
    EXPECT_EQ(t.FindFirstXiangmu("001"), 0);
    EXPECT_EQ(t.FindLastXiangmu("001"), 1);
    EXPECT_EQ(t.GetAtByTeacher(2).teacher, "1002");
    const int a = t.Find("001", "1001");
    const int b = t.FindByTeacher("001", "1001");
    t.RemoveAt(Xiangmu_TeacherIndex::ByXiangmu, a);
    t.RemoveAt(Xiangmu_TeacherIndex::ByTeacher, b);
    EXPECT_EQ(t.GetCount(), 2);
    EXPECT_EQ(t.FindByTeacher("001", "1001"), -1);
}

// Randomized: duties inserted and deleted as the document does it keep the four orders
// holding the same rows, each sorted with its tie rule.
TEST(Kaochang_TeacherIndex, RandomizedArraysStayInStep) {
    std::mt19937 rng(4112);
    // Returns a random integer from 0 to n-1 as a string, so the keys compare as text.
    auto rnd = [&](int n) { return std::to_string(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    Kaochang_TeacherIndex t;
    InsertionModel<jgKaochang_Teacher> model;
    using KT = jgKaochang_Teacher;
    auto sameRow = [](const KT& a, const KT& b) {
        return a.changci == b.changci && a.kaochang == b.kaochang && a.xiangmu == b.xiangmu &&
               a.teacher == b.teacher;
    };
    // One row per (session, teacher): the engine gives a teacher one duty per session.
    for (int step = 0; step < 500; ++step) {
        // Four sessions and five teachers give twenty session-teacher pairs, so over 500 steps
        // pairs repeat often and a repeat deletes the stored row instead of inserting.
        const KT k = Kt(rnd(4), rnd(4), rnd(4), "T" + rnd(5));
        const int a = t.Find(k);
        if (a < 0) {
            t.Insert(k);
            model.Insert(k);
            continue;
        }
        // The stored row is read back because its room and item may differ from the drawn key, and
        // FindRow needs the full row to locate it in the other orders.
        const KT stored = t.GetAt(a);
        const int b = t.FindRow(Kaochang_TeacherIndex::ByKaochang, stored);
        const int c = t.FindRow(Kaochang_TeacherIndex::ByTeacher, stored);
        const int d = t.FindRow(Kaochang_TeacherIndex::ByXiangmu, stored);
        ASSERT_EQ(t.FindRow(Kaochang_TeacherIndex::ByChangci, stored), a);
        ASSERT_TRUE(b >= 0 && c >= 0 && d >= 0);
        t.RemoveAt(Kaochang_TeacherIndex::ByChangci, a);
        t.RemoveAt(Kaochang_TeacherIndex::ByKaochang, b);
        t.RemoveAt(Kaochang_TeacherIndex::ByTeacher, c);
        t.RemoveAt(Kaochang_TeacherIndex::ByXiangmu, d);
        model.Remove([&](const KT& r) { return sameRow(r, stored); });
    }
    // Builds a comparator from two member pointers: the first field decides and the second breaks
    // ties.
    auto order = [](auto first, auto second) {
        return [=](const KT& a, const KT& b) {
            if (int c = CompareKey(a.*first, b.*first)) return c;
            return CompareKey(a.*second, b.*second);
        };
    };
    // Only the session-teacher pair is unique, so the room and item orders can hold rows with
    // equal keys; ExpectedOrder places such ties by TieRule::BeforeEqual.
    EXPECT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAt(i); },
                             ExpectedOrder(model.Rows(), order(&KT::changci, &KT::teacher), TieRule::BeforeEqual),
                             sameRow));
    EXPECT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAtByKaochang(i); },
                             ExpectedOrder(model.Rows(), order(&KT::kaochang, &KT::teacher), TieRule::BeforeEqual),
                             sameRow));
    EXPECT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAtByTeacher(i); },
                             ExpectedOrder(model.Rows(), order(&KT::teacher, &KT::changci), TieRule::BeforeEqual),
                             sameRow));
    EXPECT_TRUE(ArrayMatches(t.GetCount(), [&](int i) { return t.GetAtByXiangmu(i); },
                             ExpectedOrder(model.Rows(), order(&KT::xiangmu, &KT::teacher), TieRule::BeforeEqual),
                             sameRow));
}

}  // namespace
