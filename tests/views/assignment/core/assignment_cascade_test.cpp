// The document's delete cascades send dependent hints before the hint that refills the
// deleted records' list. Whatever a view refreshes on each of them must resolve its
// selection by identifier and never throw.
#include <gtest/gtest.h>

#include <functional>

#include "document/course_doc_hint.h"
#include "support/scripted_host.h"
#include "views/assignment/core/all_kecheng_grid.h"
#include "views/assignment/core/assignment_boxes.h"
#include "views/assignment/core/assignment_fixture.h"
#include "views/assignment/core/banzhuren_rules.h"
#include "views/assignment/core/course_assignment_rules.h"
#include "views/assignment/core/teacher_xuanke_rules.h"
#include "views/assignment/core/workload_rows.h"

namespace {

// Runs a refresh on every hint, as an open view would.
class RefreshingHost : public ScriptedHost {
public:
    // The base host handles the hint first; the refresh runs only when a test has set one.
    void UpdateAllViews(int hint, ViewHandle sender, void* object) override {
        ScriptedHost::UpdateAllViews(hint, sender, object);
        if (refresh) refresh(hint);
    }
    std::function<void(int)> refresh;
};

// Everything the two views read for a selected teacher and class.
void RefreshAll(const CourseDocData& d, const std::string& teacher, const std::string& banji) {
    // The results are dropped. These calls stand for what the views would redraw, and the tests
    // check only that none of them throws while the selected teacher or class may already be gone.
    TeacherXuankeRowsOfTeacher(d, teacher);
    TeacherXuankeRowsOfBanji(d, banji);
    TeacherXuankeTeacherLabel(d, teacher);
    TeacherXuankeBanjiLabel(d, banji);
    TeacherXuankeSubjectEntries(d, banji);
    RemainingLessonCount(d, banji, "000");
    XuankeTotalsText(d, teacher, banji);
    TeacherBoxEntries(d, std::nullopt);
    ClassBoxEntries(d, "001");
    BanzhurenRows(d);
    WorkloadRows(d.TeacherInfo.working, d.TeacherXuanke.working, d.SubjectInfo.working);
    AllKechengGrid(d.SubjectInfo.working, d.BanjiInfo.working, d.TeacherXuanke.working, d.TeacherInfo.working);
}

class Cascades : public ::testing::Test {
protected:
    // The host is installed and attached before any data is added, so the document's hints go
    // through it.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Grade("001", 3, "初一");
        doc.Class("00101").Class("00102").Class("00103");
        doc.Subject("000", 1, "Math").Subject("001", 4, "Self");
        doc.GradeCourse("001", "000", 4).GradeCourse("001", "001", 1);
        for (int i = 0; i < 5; ++i) doc.Teacher("000" + std::to_string(i), "T" + std::to_string(i));
        AddGroup(doc, "000", "G");
        // T3 and T4 are the group's only teachers, so deleting the group removes both and leaves 3
        // of the 5 teachers.
        SetTeacherGroup(doc, "0003", "000");
        SetTeacherGroup(doc, "0004", "000");
        // T4 teaches Math in 00103 and is its head teacher, so deleting T4 must clear both rows;
        // T0, the head teacher of 00101, stays.
        doc.Xuanke("0004", "00103", "000", 2).Xuanke("0001", "00103", "000", 1).Xuanke("0003", "00101", "000", 1);
        doc.HeadTeacher("00103", "0004").HeadTeacher("00101", "0000");
    }
    RefreshingHost host;
    SchoolDoc doc;
};

TEST_F(Cascades, GroupDeleteWithTheLastTeacherSelected) {
    int refreshes = 0;
    host.refresh = [&](int) {
        EXPECT_NO_THROW(RefreshAll(doc.Data(), "0004", "00103"));
        ++refreshes;
    };
    // The delete cascades from the group to its teachers, their assignments and their head-teacher
    // rows, while each refresh still asks for T4 and class 00103.
    doc.DeleteJiaoyanzuInfo(jgJiaoyanInfo(doc.Data().JiaoyanzuInfo.working.GetById("000")), 1);
    // More than three refreshes means the views also refreshed on the dependent hints, not only on
    // the last one.
    EXPECT_GT(refreshes, 3);
    const CourseDocData& d = doc.Data();
    EXPECT_EQ(d.TeacherInfo.working.GetCount(), 3);
    EXPECT_EQ(d.Banzhuren.working.FindByTeacher("0004"), -1);  // no orphan head-teacher row
    EXPECT_EQ(d.Banzhuren.working.GetCount(), 1);
    EXPECT_TRUE(TeacherXuankeRowsOfTeacher(d, "0004").empty());
    // With the teacher gone, the label falls back to its bare caption.
    EXPECT_EQ(TeacherXuankeTeacherLabel(d, "0004"), "教师:");
    const auto rows = TeacherXuankeRowsOfBanji(d, "00103");
    ASSERT_EQ(rows.size(), 2u);  // T1's Math and the self-study row
    EXPECT_EQ(rows[0].texts[1], "T1");
}

TEST_F(Cascades, LoweredClassCountWithTheLastClassSelected) {
    int refreshes = 0;
    host.refresh = [&](int) {
        EXPECT_NO_THROW(RefreshAll(doc.Data(), "0004", "00103"));
        ++refreshes;
    };
    // Cutting the grade from 3 classes to 1 removes 00102 and 00103, and 00103 is the selected
    // class.
    doc.UpdateGradeInfo(jgGradeInfo{"001", "初一", "初一", 1}, 1);
    EXPECT_GT(refreshes, 3);
    const CourseDocData& d = doc.Data();
    EXPECT_EQ(d.BanjiInfo.working.GetCount(), 1);
    EXPECT_EQ(d.Banzhuren.working.FindByBanji("00103"), -1);
    EXPECT_TRUE(TeacherXuankeRowsOfBanji(d, "00103").empty());
    EXPECT_TRUE(TeacherXuankeSubjectEntries(d, "00103").empty());
    // A removed class has no lessons left to assign.
    EXPECT_EQ(RemainingLessonCount(d, "00103", "000").maximum, 0);
    EXPECT_EQ(TeacherXuankeBanjiLabel(d, "00103"), "班级:");
}

}  // namespace
