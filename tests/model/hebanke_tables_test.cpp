/*
 * Checks two grouped indexes: HebankeIndex, with a head row per id carrying teacher, subject and
 * count plus one member row per banji, and DanshuangkeIndex, with a head row per id carrying banji
 * and count plus week rows carrying teacher, subject and ds. Rows go in through InsertT, InsertB
 * or InsertMany, and groups leave through Delete, DeleteMany or DecreaseNum, which lowers the head
 * count and removes the group when it would reach zero. Each row kind has two orders, and the
 * randomized test mirrors every step in InsertionModel objects to compare all eight arrays.
 */
#include "model/hebanke_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/table_check.h"

namespace {

jgHebankeT Ht(const std::string& id, const std::string& teacher, const std::string& subject, int num) {
    jgHebankeT r;
    r.id = id;
    r.teacher = teacher;
    r.subject = subject;
    r.num = num;
    return r;
}

jgHebankeB Hb(const std::string& id, const std::string& banji) {
    jgHebankeB r;
    r.id = id;
    r.banji = banji;
    return r;
}

jgDanshuangKeB Db(const std::string& id, const std::string& banji, int num) {
    jgDanshuangKeB r;
    r.id = id;
    r.banji = banji;
    r.num = num;
    return r;
}

jgDanshuangKeT Dt(const std::string& id, const std::string& teacher, const std::string& subject, int ds) {
    jgDanshuangKeT r;
    r.id = id;
    r.teacher = teacher;
    r.subject = subject;
    r.ds = ds;
    return r;
}

// Adds a lesson as a head row followed by one member row per banji; an empty list gives a head
// without members.
void AddHebanke(HebankeIndex& h, const std::string& id, const std::string& teacher, const std::string& subject,
                int num, const std::vector<std::string>& classes) {
    h.InsertT(Ht(id, teacher, subject, num));
    for (const auto& c : classes) h.InsertB(Hb(id, c));
}

// Joins id and banji of each member row, read in id order or in banji order, so a whole order
// compares in one assertion.
std::vector<std::string> MemberKeys(const HebankeIndex& h, bool byBanji) {
    std::vector<std::string> out;
    for (int i = 0; i < h.GetBCount(); ++i) {
        const jgHebankeB b = byBanji ? h.GetBAtByBanji(i) : h.GetBAt(i);
        out.push_back(b.id + "/" + b.banji);
    }
    return out;
}

TEST(HebankeIndex, DeleteRemovesTheWholeLessonAndKeepsTheOthersOrder) {
    HebankeIndex h;
    AddHebanke(h, "00001", "T1", "001", 2, {"00101", "00102", "00103"});
    AddHebanke(h, "00002", "T2", "001", 1, {"00101", "00104"});
    AddHebanke(h, "00003", "T1", "002", 3, {"00102", "00105"});
    EXPECT_EQ(h.Delete("00001"), 1);
    EXPECT_EQ(h.GetTCount(), 2);
    EXPECT_EQ(h.FindTById("00001"), -1);
    EXPECT_EQ(h.FindTByTeacher("T1", "001", "00001"), -1);
    EXPECT_EQ(h.FindFirstBById("00001"), -1);
    // Id order sorts by id then banji, so lesson 00002's rows precede 00003's.
    EXPECT_EQ(MemberKeys(h, false), (std::vector<std::string>{"00002/00101", "00002/00104", "00003/00102", "00003/00105"}));
    // Banji order sorts by banji then id, interleaving the two lessons as 00101, 00102, 00104,
    // 00105.
    EXPECT_EQ(MemberKeys(h, true), (std::vector<std::string>{"00002/00101", "00003/00102", "00002/00104", "00003/00105"}));
}

// Whole lessons many at once: in, and out by id (an id without rows passed over).
TEST(HebankeIndex, InsertManyAndDeleteManyTakeWholeLessons) {
    HebankeIndex h;
    AddHebanke(h, "00002", "T2", "001", 1, {"00101", "00104"});
    h.InsertMany({Ht("00001", "T1", "001", 2), Ht("00003", "T1", "002", 3)},
                 {Hb("00001", "00101"), Hb("00001", "00102"), Hb("00003", "00102"), Hb("00003", "00105")});
    EXPECT_EQ(h.GetTCount(), 3);
    // Teacher order sorts by teacher, subject and id: T1/001/00001 then T1/002/00003, so 00003 is
    // T1's last row.
    EXPECT_EQ(h.FindTByTeacher("T1", "002", "00003"), h.FindLastTByTeacher("T1"));
    // DeleteMany counts only ids it removed: 00009 has no rows, so three ids give 2.
    EXPECT_EQ(h.DeleteMany({"00001", "00009", "00003"}), 2);
    EXPECT_EQ(h.GetTCount(), 1);
    EXPECT_EQ(MemberKeys(h, false), (std::vector<std::string>{"00002/00101", "00002/00104"}));
    EXPECT_EQ(MemberKeys(h, true), (std::vector<std::string>{"00002/00101", "00002/00104"}));

    DanshuangkeIndex d;
    d.InsertMany({Db("00001", "00101", 1), Db("00002", "00102", 1)},
                 {Dt("00001", "T1", "001", 1), Dt("00001", "T2", "002", 2), Dt("00002", "T1", "003", 1)});
    // Deleting 00001 drops its head and both its week rows, leaving one of each, and teacher T2
    // taught only there.
    EXPECT_EQ(d.DeleteMany({"00001"}), 1);
    EXPECT_EQ(d.GetBCount(), 1);
    EXPECT_EQ(d.GetTCount(), 1);
    EXPECT_EQ(d.FindFirstTByTeacher("T2"), -1);
}

TEST(HebankeIndex, DecreaseNumPartialAndWhole) {
    HebankeIndex h;
    AddHebanke(h, "00001", "T1", "001", 3, {"00101", "00102"});
    // DecreaseNum answers the count left, 3 - 1 = 2, and the lowered count shows in both head
    // orders.
    EXPECT_EQ(h.DecreaseNum("00001", 1), 2);
    EXPECT_EQ(h.GetTById("00001").num, 2);
    EXPECT_EQ(h.GetTAtByTeacher(h.FindTByTeacher("T1", "001", "00001")).num, 2);
    // Lowering by more than is left (5 against 2) answers 0 and removes the head and every member
    // row.
    EXPECT_EQ(h.DecreaseNum("00001", 5), 0);
    EXPECT_EQ(h.GetTCount(), 0);
    EXPECT_EQ(h.GetBCount(), 0);
}

TEST(HebankeIndex, HeadRowWithoutMembers) {
    HebankeIndex h;
    AddHebanke(h, "00001", "T1", "001", 2, {});
    AddHebanke(h, "00002", "T1", "001", 2, {"00101"});
    // A head without members is deleted normally and leaves the other lesson's single member row.
    EXPECT_EQ(h.Delete("00001"), 1);
    EXPECT_EQ(h.GetTCount(), 1);
    EXPECT_EQ(h.GetBCount(), 1);
    AddHebanke(h, "00003", "T2", "002", 1, {});
    // Lowering a member-less head to zero removes it too, answering 0.
    EXPECT_EQ(h.DecreaseNum("00003", 1), 0);
    EXPECT_EQ(h.FindTById("00003"), -1);
    EXPECT_EQ(h.GetBCount(), 1);
}

TEST(HebankeIndex, CountBanjiSubjectNum) {
    HebankeIndex h;
    EXPECT_EQ(h.CountBanjiSubjectNum("00101", "001"), 0);
    AddHebanke(h, "00001", "T1", "001", 2, {"00101", "00102"});
    AddHebanke(h, "00002", "T2", "001", 1, {"00101", "00103"});
    AddHebanke(h, "00003", "T3", "002", 4, {"00101", "00103"});
    // The count sums lessons of that subject that include the banji: 00101 is in 00001 (2) and
    // 00002 (1), giving 3, while 00003 has another subject.
    EXPECT_EQ(h.CountBanjiSubjectNum("00101", "001"), 3);
    EXPECT_EQ(h.CountBanjiSubjectNum("00102", "001"), 2);
    EXPECT_EQ(h.CountBanjiSubjectNum("00104", "001"), 0);
}

TEST(HebankeIndex, RangesAndSearches) {
    HebankeIndex h;
    AddHebanke(h, "00002", "T1", "002", 1, {"00102", "00101"});
    AddHebanke(h, "00001", "T1", "001", 1, {"00103"});
    EXPECT_EQ(h.FindFirstTByTeacher("T1"), 0);
    EXPECT_EQ(h.FindLastTByTeacher("T1"), 1);
    EXPECT_EQ(h.GetTAtByTeacher(0).id, "00001");
    EXPECT_EQ(h.GetTAt(0).id, "00001");
    // Member rows of 00002 were inserted as 00102 then 00101 but sort by banji within the id, so
    // they occupy 1 (00101) and 2 (00102) after 00001's row at 0.
    EXPECT_EQ(h.FindFirstBById("00002"), 1);
    EXPECT_EQ(h.FindLastBById("00002"), 2);
    EXPECT_EQ(h.GetBAt(1).banji, "00101");
    // FindBByBanji takes id then banji and answers a banji-order position: 00101, 00102, 00103
    // puts 00002/00102 at 1.
    EXPECT_EQ(h.FindBByBanji("00002", "00102"), 1);
    EXPECT_EQ(h.FindFirstBByBanji("00102"), 1);
    EXPECT_EQ(h.FindLastBByBanji("00109"), -1);
}

// Adds a head row for one banji plus an odd-week row (ds 1) and an even-week row (ds 2), each
// teacher named T followed by its subject.
void AddDanshuang(DanshuangkeIndex& d, const std::string& id, const std::string& banji, int num,
                  const std::string& oddSubject, const std::string& evenSubject) {
    d.InsertB(Db(id, banji, num));
    d.InsertT(Dt(id, "T" + oddSubject, oddSubject, 1));
    d.InsertT(Dt(id, "T" + evenSubject, evenSubject, 2));
}

TEST(DanshuangkeIndex, CountTakesTheLargerWeekHalf) {
    DanshuangkeIndex d;
    EXPECT_EQ(d.CountBanjiSubjectNum("00101", "001"), 0);
    AddDanshuang(d, "00001", "00101", 2, "001", "002");
    AddDanshuang(d, "00002", "00101", 1, "003", "001");
    // Subject 001 is in the odd half of 00001 (count 2) and the even half of 00002 (count 1); the
    // odd sum 2 is larger, so the answer is 2, not 3.
    EXPECT_EQ(d.CountBanjiSubjectNum("00101", "001"), 2);
    // Both halves with the subject count num once.
    AddDanshuang(d, "00003", "00102", 3, "004", "004");
    // Here each half sums to 3, so the larger is 3.
    EXPECT_EQ(d.CountBanjiSubjectNum("00102", "004"), 3);
    // ds 0 and 3 count as the even week.
    d.InsertB(Db("00004", "00103", 2));
    d.InsertT(Dt("00004", "TA", "005", 0));
    d.InsertB(Db("00005", "00103", 2));
    d.InsertT(Dt("00005", "TB", "005", 3));
    d.InsertB(Db("00006", "00103", 3));
    d.InsertT(Dt("00006", "TC", "005", 1));
    // Even half: 00004 (ds 0) and 00005 (ds 3) give 2 + 2 = 4; odd half: 00006 gives 3; the larger
    // is 4.
    EXPECT_EQ(d.CountBanjiSubjectNum("00103", "005"), 4);
}

TEST(DanshuangkeIndex, DeleteAndDecreaseNum) {
    DanshuangkeIndex d;
    AddDanshuang(d, "00001", "00101", 3, "001", "002");
    AddDanshuang(d, "00002", "00101", 2, "003", "004");
    EXPECT_EQ(d.DecreaseNum("00001", 1), 2);
    EXPECT_EQ(d.GetBById("00001").num, 2);
    EXPECT_EQ(d.GetBAtByBanji(d.FindBByBanji("00001", "00101")).num, 2);
    // Lowering the remaining 2 by 2 reaches zero, so the head and both week rows of 00001 go.
    EXPECT_EQ(d.DecreaseNum("00001", 2), 0);
    EXPECT_EQ(d.FindBById("00001"), -1);
    EXPECT_EQ(d.FindBByBanji("00001", "00101"), -1);
    EXPECT_EQ(d.FindFirstTById("00001"), -1);
    EXPECT_EQ(d.FindTByTeacher("T001", "001", "00001"), -1);
    EXPECT_EQ(d.GetBCount(), 1);
    EXPECT_EQ(d.GetTCount(), 2);
    EXPECT_EQ(d.Delete("00002"), 1);
    EXPECT_EQ(d.GetBCount(), 0);
    EXPECT_EQ(d.GetTCount(), 0);
    EXPECT_EQ(d.Delete("00002"), 0);
    // On an absent id DecreaseNum answers -1 where Delete answers 0.
    EXPECT_EQ(d.DecreaseNum("00002", 1), -1);
}

// A head row whose week rows are missing cannot be removed: DecreaseNum reaching zero
// must not report it as removed.
TEST(DanshuangkeIndex, HeadRowWithoutWeekRowsIsNotReportedRemoved) {
    DanshuangkeIndex d;
    d.InsertB(Db("00001", "00101", 2));
    AddDanshuang(d, "00002", "00101", 1, "001", "002");
    // The failed removal answers -1, and the count is not lowered either, staying 2 in both head
    // orders as the next lines show.
    EXPECT_EQ(d.DecreaseNum("00001", 2), -1);
    EXPECT_EQ(d.Delete("00001"), 0);
    EXPECT_EQ(d.GetBCount(), 2);
    EXPECT_EQ(d.GetBById("00001").num, 2);
    EXPECT_EQ(d.GetBAtByBanji(d.FindBByBanji("00001", "00101")).num, 2);
    EXPECT_EQ(d.GetTCount(), 2);
    // A complete group still lowers to zero and is removed with its week rows.
    EXPECT_EQ(d.DecreaseNum("00002", 1), 0);
    EXPECT_EQ(d.FindBById("00002"), -1);
    EXPECT_EQ(d.FindFirstTById("00002"), -1);
}

TEST(DanshuangkeIndex, RangesAndSearches) {
    DanshuangkeIndex d;
    AddDanshuang(d, "00002", "00101", 1, "002", "001");
    AddDanshuang(d, "00001", "00102", 1, "001", "003");
    EXPECT_EQ(d.GetBAt(0).id, "00001");
    EXPECT_EQ(d.GetBAtByBanji(0).id, "00002");
    // Week rows sort by id, subject and teacher: 00001/001, 00001/003, 00002/001, 00002/002, so
    // 00002 spans 2 to 3 and position 2 has subject 001.
    EXPECT_EQ(d.FindFirstTById("00002"), 2);
    EXPECT_EQ(d.FindLastTById("00002"), 3);
    EXPECT_EQ(d.GetTAt(2).subject, "001");
    EXPECT_EQ(d.FindFirstTByTeacher("T001"), 0);
    EXPECT_EQ(d.FindLastTByTeacher("T001"), 1);
    EXPECT_EQ(d.GetTAtByTeacher(0).id, "00001");
    // Teacher order sorts by teacher, subject and id; T001 teaches subject 001 in both lessons,
    // 00001 at 0 and 00002 at 1.
    EXPECT_EQ(d.FindTByTeacher("T001", "001", "00002"), 1);
    EXPECT_EQ(d.FindFirstBByBanji("00102"), 1);
    EXPECT_EQ(d.FindLastBByBanji("00103"), -1);
}

// Randomized: lessons added, deleted and lowered as the document and the engine do it
// keep every array holding the same rows in its order.
TEST(HebankeIndex, RandomizedArraysStayInStep) {
    std::mt19937 rng(4110);
    HebankeIndex h;
    DanshuangkeIndex d;
    InsertionModel<jgHebankeT> hHeads;
    InsertionModel<jgHebankeB> hMembers;
    InsertionModel<jgDanshuangKeB> dHeads;
    InsertionModel<jgDanshuangKeT> dWeeks;
    auto rnd = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int step = 0; step < 400; ++step) {
        // Ids run from 00010 to 00039, thirty in all, so the same id recurs and reaches both the
        // insert and the change paths.
        const std::string id = "000" + std::to_string(10 + rnd(30));
        const int op = rnd(3);
        if (h.FindTById(id) < 0) {
            const jgHebankeT t = Ht(id, "T" + std::to_string(rnd(4)), std::to_string(rnd(3)), 1 + rnd(4));
            h.InsertT(t);
            hHeads.Insert(t);
            const int classes = 1 + rnd(3);
            for (int c = 0; c < classes; ++c) {
                // c * 3 + rnd(3) keeps each member in its own band (0-2, 3-5, 6-8), so a lesson
                // never lists the same banji twice.
                const jgHebankeB b = Hb(id, "001" + std::to_string(c * 3 + rnd(3)));
                h.InsertB(b);
                hMembers.Insert(b);
            }
        } else {
            // A count of 100 always exceeds a head's count of at most 4, so op 0 removes the
            // lesson whole.
            const int n = op == 0 ? 100 : 1;
            const int left = h.DecreaseNum(id, n);
            for (auto r : hHeads.Rows()) {
                if (r.id != id) continue;
                hHeads.Remove([&](const jgHebankeT& x) { return x.id == id; });
                if (r.num - n > 0) {
                    r.num -= n;
                    EXPECT_EQ(left, r.num);
                    hHeads.Insert(r);  // the count is no key: only the value changes
                } else {
                    EXPECT_EQ(left, 0);
                    // Remove is called until it reports no match, clearing all of the lesson's
                    // member rows from the model.
                    while (hMembers.Remove([&](const jgHebankeB& x) { return x.id == id; })) {
                    }
                }
                break;
            }
        }
        if (d.FindBById(id) < 0) {
            const jgDanshuangKeB b = Db(id, "001" + std::to_string(rnd(4)), 1 + rnd(4));
            d.InsertB(b);
            dHeads.Insert(b);
            for (int ds = 1; ds <= 2; ++ds) {
                const jgDanshuangKeT t = Dt(id, "T" + std::to_string(rnd(4)), std::to_string(rnd(3)), ds);
                d.InsertT(t);
                dWeeks.Insert(t);
            }
        } else if (op == 2) {
            EXPECT_EQ(d.Delete(id), 1);
            dHeads.Remove([&](const jgDanshuangKeB& x) { return x.id == id; });
            while (dWeeks.Remove([&](const jgDanshuangKeT& x) { return x.id == id; })) {
            }
        } else {
            const int left = d.DecreaseNum(id, 1);
            jgDanshuangKeB head;
            for (const auto& r : dHeads.Rows())
                if (r.id == id) head = r;
            dHeads.Remove([&](const jgDanshuangKeB& x) { return x.id == id; });
            // A count of 1 lowered by 1 reaches zero, where DecreaseNum answers 0 and the model
            // drops the week rows too.
            if (head.num > 1) {
                head.num -= 1;
                EXPECT_EQ(left, head.num);
                dHeads.Insert(head);
            } else {
                EXPECT_EQ(left, 0);
                while (dWeeks.Remove([&](const jgDanshuangKeT& x) { return x.id == id; })) {
                }
            }
        }
    }
    // Lowering a count reinserts the head row in the model; with unique ids the order of
    // equal keys does not arise in the head arrays, so only the order by key is checked.
    auto sameT = [](const jgHebankeT& a, const jgHebankeT& b) {
        return a.id == b.id && a.teacher == b.teacher && a.subject == b.subject && a.num == b.num;
    };
    auto sameB = [](const jgHebankeB& a, const jgHebankeB& b) { return a.id == b.id && a.banji == b.banji; };
    auto tByTeacher = [](const jgHebankeT& a, const jgHebankeT& b) {
        if (int c = CompareKey(a.teacher, b.teacher)) return c;
        if (int c = CompareKey(a.subject, b.subject)) return c;
        return CompareKey(a.id, b.id);
    };
    auto tById = [](const jgHebankeT& a, const jgHebankeT& b) { return CompareKey(a.id, b.id); };
    auto bByBanji = [](const jgHebankeB& a, const jgHebankeB& b) {
        if (int c = CompareKey(a.banji, b.banji)) return c;
        return CompareKey(a.id, b.id);
    };
    auto bById = [](const jgHebankeB& a, const jgHebankeB& b) {
        if (int c = CompareKey(a.id, b.id)) return c;
        return CompareKey(a.banji, b.banji);
    };
    // Each array is compared with the model rows sorted by its comparator, so the two head arrays
    // and the two member arrays must each hold the same rows.
    EXPECT_TRUE(ArrayMatches(h.GetTCount(), [&](int i) { return h.GetTAtByTeacher(i); },
                             ExpectedOrder(hHeads.Rows(), tByTeacher, TieRule::BeforeEqual), sameT));
    EXPECT_TRUE(ArrayMatches(h.GetTCount(), [&](int i) { return h.GetTAt(i); },
                             ExpectedOrder(hHeads.Rows(), tById, TieRule::BeforeEqual), sameT));
    EXPECT_TRUE(ArrayMatches(h.GetBCount(), [&](int i) { return h.GetBAtByBanji(i); },
                             ExpectedOrder(hMembers.Rows(), bByBanji, TieRule::BeforeEqual), sameB));
    EXPECT_TRUE(ArrayMatches(h.GetBCount(), [&](int i) { return h.GetBAt(i); },
                             ExpectedOrder(hMembers.Rows(), bById, TieRule::BeforeEqual), sameB));

    auto sameDB = [](const jgDanshuangKeB& a, const jgDanshuangKeB& b) {
        return a.id == b.id && a.banji == b.banji && a.num == b.num;
    };
    auto sameDT = [](const jgDanshuangKeT& a, const jgDanshuangKeT& b) {
        return a.id == b.id && a.teacher == b.teacher && a.subject == b.subject && a.ds == b.ds;
    };
    auto dbById = [](const jgDanshuangKeB& a, const jgDanshuangKeB& b) {
        if (int c = CompareKey(a.id, b.id)) return c;
        return CompareKey(a.banji, b.banji);
    };
    auto dbByBanji = [](const jgDanshuangKeB& a, const jgDanshuangKeB& b) {
        if (int c = CompareKey(a.banji, b.banji)) return c;
        return CompareKey(a.id, b.id);
    };
    // Ties on id and subject are broken by teacher, which matters when both halves of a lesson
    // draw the same subject.
    auto dtById = [](const jgDanshuangKeT& a, const jgDanshuangKeT& b) {
        if (int c = CompareKey(a.id, b.id)) return c;
        if (int c = CompareKey(a.subject, b.subject)) return c;
        return CompareKey(a.teacher, b.teacher);
    };
    auto dtByTeacher = [](const jgDanshuangKeT& a, const jgDanshuangKeT& b) {
        if (int c = CompareKey(a.teacher, b.teacher)) return c;
        if (int c = CompareKey(a.subject, b.subject)) return c;
        return CompareKey(a.id, b.id);
    };
    EXPECT_TRUE(ArrayMatches(d.GetBCount(), [&](int i) { return d.GetBAt(i); },
                             ExpectedOrder(dHeads.Rows(), dbById, TieRule::BeforeEqual), sameDB));
    EXPECT_TRUE(ArrayMatches(d.GetBCount(), [&](int i) { return d.GetBAtByBanji(i); },
                             ExpectedOrder(dHeads.Rows(), dbByBanji, TieRule::BeforeEqual), sameDB));
    EXPECT_TRUE(ArrayMatches(d.GetTCount(), [&](int i) { return d.GetTAt(i); },
                             ExpectedOrder(dWeeks.Rows(), dtById, TieRule::BeforeEqual), sameDT));
    EXPECT_TRUE(ArrayMatches(d.GetTCount(), [&](int i) { return d.GetTAtByTeacher(i); },
                             ExpectedOrder(dWeeks.Rows(), dtByTeacher, TieRule::BeforeEqual), sameDT));
}

}  // namespace
