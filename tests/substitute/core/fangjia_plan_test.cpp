// Holiday rows: the add plan, the delete plan, the list rows and the two check trees.
#include <gtest/gtest.h>

#include <algorithm>

#include "substitute/core/check_tree_entries.h"
#include "substitute/core/fangjia_plan.h"
#include "support/school_builder.h"

namespace {

// Fixture school: a five-day cycle with four morning and four afternoon periods and no reading or
// evening periods, one grade, and the classes 00101 and 00102 named 高一(1) and 高一(2).
class FangjiaPlanTest : public ::testing::Test {
protected:
    FangjiaPlanTest() {
        doc.Week(5, 0, 4, 4, 0).Grade("001").Class("00101", 40, "高一(1)").Class("00102", 40, "高一(2)");
        // The term start fixes the cycle. With 2024-09-02 as day 1, 2024-09-04 is day 3, and the
        // cycle holding it runs from 09-02 to 09-06.
        doc.Mut().workingSchool.info.KaixueRiqi = DateTime::FromFields(2024, 9, 2);
    }
    // The working holiday index: each plan is checked against it, and the tests fill or trim it.
    FangjiaIndex& Working() { return doc.Mut().Fangjia.working; }
    SchoolDoc doc;
};

TEST_F(FangjiaPlanTest, SlotsMapOntoTheCycleOfThePickedDate) {
    const TimesliceList slots{Ts(1, 1, 1), Ts(3, 2, 1), Ts(5, 1, 2)};
    const std::vector<std::string> classes{"00101", "00102"};
    const DateTime picked = DateTime::FromFields(2024, 9, 4);  // day 3
    // Each slot's cycle day is placed in the picked date's cycle, so Ts(1, ...) falls on 09-02,
    // Ts(3, ...) on 09-04 and Ts(5, ...) on 09-06. The reason and remark pass through unchanged,
    // line break included.
    auto rows = PlanFangjiaAdd(doc.GetSchoolInfo(), picked, slots, classes, "运动会\r\n全天", "备注", Working());
    ASSERT_EQ(rows.size(), 6u);
    // Rows come slot by slot, one per class in the given order, so row i has slot i / 2 and class
    // i % 2. For i = 3 that is Ts(3, 2, 1) on 09-04 for 00102.
    const int days[] = {2, 2, 4, 4, 6, 6};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(rows[i].riqi == DateTime::FromFields(2024, 9, days[i])) << i;
        EXPECT_EQ(rows[i].banji, classes[i % 2]);
        EXPECT_EQ(rows[i].ts, slots[i / 2]);
        EXPECT_EQ(rows[i].yuanyin, "运动会\r\n全天");
        EXPECT_EQ(rows[i].beizhu, "备注");
    }
    for (const jgFangjia& r : rows) Working().Insert(r);
    // Once every planned row is stored the plan is empty, so the add skips keys that already exist
    // instead of duplicating them.
    EXPECT_TRUE(PlanFangjiaAdd(doc.GetSchoolInfo(), picked, slots, classes, "", "", Working()).empty());
    // Only the rows still missing come back.
    Working().RemoveAt(FangjiaIndex::ByDate, Working().Find(rows[3]));
    rows = PlanFangjiaAdd(doc.GetSchoolInfo(), picked, slots, classes, "", "", Working());
    ASSERT_EQ(rows.size(), 1u);
    // Row 3 was class 00102 in slot Ts(3, 2, 1), whose date in this cycle is 09-04.
    EXPECT_EQ(rows[0].banji, "00102");
    EXPECT_TRUE(rows[0].riqi == DateTime::FromFields(2024, 9, 4));
}

TEST_F(FangjiaPlanTest, ListRowsAndDeletePlan) {
    // Stores a March holiday with a fixed reason and remark, and returns the stored copy for later
    // use as a delete key.
    const auto add = [&](int day, const Timeslice& ts, const std::string& banji) {
        jgFangjia f;
        f.riqi = DateTime::FromFields(2024, 3, day);
        f.ts = ts;
        f.banji = banji;
        f.yuanyin = "原因";
        f.beizhu = "备注";
        Working().Insert(f);
        return f;
    };
    const jgFangjia late = add(8, Ts(3, 2, 1), "00102");
    add(8, Ts(3, 2, 1), "00199");  // a class the table lacks
    const jgFangjia early = add(7, Ts(2, 1, 2), "00101");
    const auto rows = FangjiaListRows(Working(), doc.GetBanjiInfoList(), doc.GetSchoolInfo());
    // List rows are ordered by date first, so the 03-07 row leads although it was inserted last.
    // Dates print without zero padding, and Ts(2, 1, 2) reads as 星期二下午第1节.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].date, "2024-3-7");
    EXPECT_EQ(rows[0].slot, "星期二下午第1节");
    EXPECT_EQ(rows[0].banji, "高一(1)");
    EXPECT_EQ(rows[0].yuanyin, "原因");
    EXPECT_EQ(rows[0].beizhu, "备注");
    EXPECT_EQ(rows[1].date, "2024-3-8");
    EXPECT_EQ(rows[1].banji, "高一(2)");
    // A class id with no entry in the class table is shown as the id itself.
    EXPECT_EQ(rows[2].banji, "00199");
    // Delete two rows and a key that is gone: last first in date order.
    jgFangjia missing = early;
    missing.banji = "00109";
    // The key with class 00109 matches no stored row and drops out of the plan.
    const auto plan = PlanFangjiaDelete({early, missing, late}, Working());
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].banji, "00102");
    EXPECT_EQ(plan[1].banji, "00101");
}

// Holidays of one key that another program wrote three times, told apart by their row
// numbers: the delete plan takes the rows chosen in the list, whichever they are.
TEST_F(FangjiaPlanTest, TheDeletePlanTakesTheRowsOfAKeyChosen) {
    // Three rows share date, slot and class, and differ only in reason and row number.
    for (int n = 1; n <= 3; ++n) {
        jgFangjia f;
        f.riqi = DateTime::FromFields(2024, 3, 8);
        f.ts = Ts(3, 2, 1);
        f.banji = "00101";
        f.yuanyin = "原因" + std::to_string(n);
        f.rowId = n;
        Working().Insert(f);
    }
    const auto listed = FangjiaListRows(Working(), doc.GetBanjiInfoList(), doc.GetSchoolInfo());
    ASSERT_EQ(listed.size(), 3u);
    // Sorting makes the comparisons ignore the order in which a plan returns its rows.
    const auto reasons = [](const std::vector<jgFangjia>& rows) {
        std::vector<std::string> out;
        for (const jgFangjia& r : rows) out.push_back(r.yuanyin);
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const FangjiaListRow& row : listed)
        EXPECT_EQ(reasons(PlanFangjiaDelete({row.key}, Working())), std::vector<std::string>{row.yuanyin});
    // A repeated key adds no second delete: listed[2], listed[0], listed[2] plan the same rows as
    // the two distinct keys.
    EXPECT_EQ(reasons(PlanFangjiaDelete({listed[2].key, listed[0].key, listed[2].key}, Working())),
              reasons({listed[0].key, listed[2].key}));
}

TEST_F(FangjiaPlanTest, ClassTreeListsClassesByShortName) {
    // Both tables are emptied so that the tree holds only the grades and classes inserted below.
    doc.Mut().GradeInfo.working.RemoveAll();
    doc.Mut().BanjiInfo.working.RemoveAll();
    doc.Mut().GradeInfo.working.Insert(jgGradeInfo{"002", "高二", "高二", 1});
    doc.Mut().GradeInfo.working.Insert(jgGradeInfo{"001", "高一", "高一", 12});
    for (int m = 1; m <= 12; ++m) {
        if (m == 7) continue;  // named by the count, missing from the class table
        const std::string id = FangjiaClassId("001", m);
        const std::string name = "高一(" + std::to_string(m) + ")";
        doc.Mut().BanjiInfo.working.Insert(jgBanjiInfo{id, "高一" + std::to_string(m) + "班", name, "", 40});
    }
    // The unknown id 00107 is dropped and the repeated 00112 is kept once, with the result in id
    // order.
    EXPECT_EQ(ResolveClassIds(doc.GetBanjiInfoList(), {"00112", "00107", "00102", "00112"}),
              (std::vector<std::string>{"00102", "00112"}));
    // A class id is the grade id followed by the two-digit class number.
    EXPECT_EQ(FangjiaClassId("001", 3), "00103");
    EXPECT_EQ(FangjiaClassId("001", 12), "00112");
    const auto roots = ClassTreeEntries(doc.GetGradeInfoList(), doc.GetBanjiInfoList());
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0].text, "高一");
    EXPECT_EQ(roots[0].id, "001");
    // 高二 has no class in the table, so its root has no children.
    EXPECT_TRUE(roots[1].children.empty());
    std::vector<std::string> ids;
    for (const auto& c : roots[0].children) ids.push_back(c.id);
    // Children follow their short names in plain string order, so 高一(10) to 高一(12) sit between
    // 高一(1) and 高一(2). Class 7 is absent because the class table lacks it.
    const std::vector<std::string> expected{"00101", "00110", "00111", "00112", "00102", "00103",
                                            "00104", "00105", "00106", "00108", "00109"};
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(roots[0].children[1].text, "高一(10)");
}

// Teacher tree: one root per teaching group, with 语文组 (001) before 数学组 (002). Its teachers sit
// beneath, Li (T01) before Wang (T03), and a teacher is checked when it is in the chosen index.
TEST(CheckTreeEntries, TeacherTree) {
    JiaoyanInfoIndex groups;
    groups.Insert(jgJiaoyanInfo{"002", "数学组", "数学"});
    groups.Insert(jgJiaoyanInfo{"001", "语文组", "语文"});
    TeacherInfoIndex teachers;
    teachers.Insert(jgTeacherInfo{"T03", "Wang", "Wang", "001", ""});
    teachers.Insert(jgTeacherInfo{"T01", "Li", "Li", "001", ""});
    teachers.Insert(jgTeacherInfo{"T02", "Zhao", "Zhao", "002", ""});
    // T04 names group 009, which does not exist, so that teacher appears under no root.
    teachers.Insert(jgTeacherInfo{"T04", "Nobody", "Nobody", "009", ""});
    TeacherInfoIndex chosen;
    chosen.Insert(teachers.GetById("T03"));
    const auto roots = TeacherTreeEntries(groups, teachers, chosen);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0].text, "语文组");
    ASSERT_EQ(roots[0].children.size(), 2u);
    EXPECT_EQ(roots[0].children[0].text, "Li");
    EXPECT_FALSE(roots[0].children[0].checked);
    EXPECT_EQ(roots[0].children[1].id, "T03");
    EXPECT_TRUE(roots[0].children[1].checked);
    ASSERT_EQ(roots[1].children.size(), 1u);
    EXPECT_EQ(roots[1].children[0].id, "T02");
}

}  // namespace
