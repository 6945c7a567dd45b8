// The six rule views in the running program on a fixture timetable: what a user enters is
// saved, read back from the file, and honoured by a scheduling run.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "app/command_table.h"
#include "controls/integer_edit.h"
#include "document/course_doc.h"
#include "engine/course_paike.h"
#include "support/generated_school.h"
#include "support/qt/program_fixture.h"
#include "support/qt/restriction_actions.h"
#include "support/school_builder.h"
#include "views/restrictions/banzhuren_guding_timeslice_view.h"
#include "views/restrictions/subject_day_huchi_view.h"
#include "views/restrictions/subject_liantang_view.h"
#include "views/restrictions/subject_quanxiao_view.h"
#include "views/restrictions/teacher_kejie_huchi_view.h"
#include "views/restrictions/zhengke_zaodu_view.h"

namespace {

// Searches every descendant push button and clicks the first whose text matches exactly. A missing
// button is a non-fatal failure, so the test carries on and later checks show what went unwritten.
void Press(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Grade 初一 with classes 00101 and 00102. Each class's head teacher (0000, 0001) teaches
// it 语文 and the linked morning reading 早读; 0002 teaches 数学, 0003 体育 and 0004 美术 in
// both. 语文 is fixed (一定排) at the first morning period of days 1 and 2.
void BuildFixture(SchoolDoc& s) {
    s.Week(5, 1, 4, 2, 0);
    s.Grade("001", 2, "初一").Class("00101", 40, "初一(1)").Class("00102", 40, "初一(2)");
    s.Subject("001", 1, "语文").Subject("002", 1, "数学").Subject("003", 1, "体育").Subject("004", 1, "美术");
    // Subject type 2 is listed with the suffix "(早读)", as the morning reading pick further down
    // shows.
    s.Subject("005", 2, "早读");
    s.GradeCourse("001", "001", 5).GradeCourse("001", "002", 5).GradeCourse("001", "003", 2);
    s.GradeCourse("001", "004", 1).GradeCourse("001", "005", 2);
    s.Teacher("0000", "甲").Teacher("0001", "乙").Teacher("0002", "丙").Teacher("0003", "丁").Teacher("0004", "戊");
    for (const auto& [banji, head] : {std::pair{"00101", "0000"}, std::pair{"00102", "0001"}}) {
        // Each head teacher teaches 语文 and the morning reading only in their own class and is
        // recorded as that class's head teacher.
        s.Xuanke(head, banji, "001", 5).Xuanke(head, banji, "005", 2).HeadTeacher(banji, head);
        s.Xuanke("0002", banji, "002", 5).Xuanke("0003", banji, "003", 2).Xuanke("0004", banji, "004", 1);
    }
    // Two 语文 rows for grade 001 are put straight into the stored table with tag 2, the 一定排
    // marking, for the first morning period of days 1 and 2. No view is involved.
    for (int day : {1, 2}) s.Mut().SubjectResKepai.stored.Insert({"001", "001", Ts(day, 1, 1), 2});
    // The working table is set equal to stored, so the program starts with both copies holding the
    // fixed rows.
    s.Mut().SubjectResKepai.working = s.Mut().SubjectResKepai.stored;
}

TEST(RestrictionViewsIIFlow, EnteredRulesAreSavedReopenedAndHonoured) {
    ProgramFixture program;
    SchoolDoc school;
    BuildFixture(school);
    ASSERT_TRUE(program.Start(school));

    auto* liantang = program.OpenView<CSubjectLiantangView>(IDM_SUBJECTLIANTANG);
    ASSERT_NE(liantang, nullptr);
    ASSERT_TRUE(PickRow(*liantang->GradeBox(), QStringLiteral("初一")));
    ASSERT_TRUE(PickRow(*liantang->SubjectBox(), QStringLiteral("数学 (正课)")));
    TypeInto(*liantang->NumEdit(), QStringLiteral("2"));
    TypeInto(*liantang->CishuEdit(), QStringLiteral("1"));
    // Adds a grade 001 math rule with num 2 and cishu 1. The saved check below joins these as
    // "001" + "002" + "2" + "1" = "00100221".
    Press(*liantang, QStringLiteral("增加"));

    auto* huchi = program.OpenView<CSubjectResDayHuchiView>(IDM_SUBJECTRESDAYHUCHI);
    ASSERT_NE(huchi, nullptr);
    ASSERT_TRUE(PickRow(*huchi->GradeBox(), QStringLiteral("初一")));
    ASSERT_TRUE(PickRow(*huchi->Subject1Box(), QStringLiteral("体育 (正课)")));
    ASSERT_TRUE(PickRow(*huchi->Subject2Box(), QStringLiteral("美术 (正课)")));
    Press(*huchi, QStringLiteral("增加"));

    auto* quanxiao = program.OpenView<CSubjectResQuanxiaoView>(IDM_SUBJECTRESQUANXIAO);
    ASSERT_NE(quanxiao, nullptr);
    ASSERT_TRUE(PickRow(*quanxiao->SubjectBox(), QStringLiteral("体育 (正课)")));
    TypeInto(*quanxiao->LimitEdit(), QStringLiteral("1"));
    Press(*quanxiao, QStringLiteral("增加"));

    auto* kejie = program.OpenView<CTeacherKejieHuchiView>(IDM_TEACHERRESKEJIEHUCHI);
    ASSERT_NE(kejie, nullptr);
    ASSERT_TRUE(PickRow(*kejie->Teacher1Box(), QStringLiteral("丙")));
    ASSERT_TRUE(PickRow(*kejie->Teacher2Box(), QStringLiteral("丁")));
    Press(*kejie, QStringLiteral("增加"));

    auto* guding = program.OpenView<CBanzhuren_guding_timeslice_View>(IDM_BANZHUREN_GUDING_TIMESLICE);
    ASSERT_NE(guding, nullptr);
    // These clicks write directly, with no 增加 press. They are the two slots checked against the
    // saved list and the run below.
    ASSERT_TRUE(ClickGridCell(*guding->Grid(), Ts(3, 3, 1)));
    ASSERT_TRUE(ClickGridCell(*guding->Grid(), Ts(5, 3, 1)));

    auto* zaodu = program.OpenView<CZhengkeZaoduView>(IDM_ZHENGKEZAODU);
    ASSERT_NE(zaodu, nullptr);
    ASSERT_TRUE(PickRow(*zaodu->ZhengkeBox(), QStringLiteral("语文 (正课)")));
    ASSERT_TRUE(PickRow(*zaodu->ZaoduBox(), QStringLiteral("早读 (早读)")));
    Press(*zaodu, QStringLiteral("增加"));
    EXPECT_TRUE(program.host.messages.empty()) << program.host.messages.front().text;

    ASSERT_TRUE(program.SaveAndReopen());
    CCourseDoc& doc = *g_pCourseDoc;
    const CourseDocData& d = doc.Data();
    // Unlike the first flow test, this one reads the stored tables after reopening.
    ASSERT_EQ(d.SubjectLiantang.stored.GetCount(), 1);
    const jgSubjectLiantang rule = d.SubjectLiantang.stored.GetAt(0);
    EXPECT_EQ(rule.grade + rule.subject + std::to_string(rule.num) + std::to_string(rule.cishu), "00100221");
    ASSERT_EQ(d.SubjectResDayHuchi.stored.GetCount(), 1);
    // Find returns the row index, so 0 means the single row is this pair.
    EXPECT_EQ(d.SubjectResDayHuchi.stored.Find("001", "003", "004"), 0);
    ASSERT_EQ(d.SubjectResQuanxiao.stored.GetCount(), 1);
    EXPECT_EQ(d.SubjectResQuanxiao.stored.GetAt(0).subject, "003");
    EXPECT_EQ(d.SubjectResQuanxiao.stored.GetAt(0).tongshinum, 1);
    ASSERT_EQ(d.TeacherResKejieHuchi.stored.GetCount(), 1);
    EXPECT_TRUE(d.TeacherResKejieHuchi.stored.Contains({"0002", "0003"}));
    EXPECT_EQ(d.Banzhuren_guding_timeslice.stored, (TimesliceList{Ts(3, 3, 1), Ts(5, 3, 1)}));
    ASSERT_EQ(d.ZhengkeZaodu.stored.GetCount(), 1);
    EXPECT_EQ(d.ZhengkeZaodu.stored.GetAtByZhengke(0).zhengke, "001");
    EXPECT_EQ(d.ZhengkeZaodu.stored.GetAtByZhengke(0).zaodu, "005");

    const std::unique_ptr<CoursePaike> run = RunWholeSchool(doc);
    std::string faults;
    // The faults are joined into one string, so a failure prints every one on its own line.
    for (const std::string& f : CheckRunInvariants(doc, *run)) faults += f + "\n";
    EXPECT_EQ(faults, "");

    // What holds on this fixture: runs of the rule, the head teachers at the marked slots,
    // and a linked morning reading right before a first-morning 语文 lesson.
    const CourseAllIndex& lessons = run->m_pWorkDoc->Data().CourseAll.working;
    for (const auto& [banji, head] : {std::pair{"00101", "0000"}, std::pair{"00102", "0001"}}) {
        int runLessons = 0;  // one run of two periods
        // Counts this class's entries among the run's linked lessons. A rule of num 2 and cishu 1
        // should give exactly two.
        for (int i = 0; i < run->m_LiantangCourse.GetCount(); ++i)
            runLessons += run->m_LiantangCourse.GetAtById(i).banji == banji ? 1 : 0;
        EXPECT_EQ(runLessons, 2) << banji;
        for (const Timeslice& ts : {Ts(3, 3, 1), Ts(5, 3, 1)}) {
            // At each slot marked in the head teacher view, the class must have a lesson taught by
            // its head teacher with a nonzero lock.
            const int at = lessons.FindFirstBanjiAt(banji, ts.day, ts.period, ts.wubie);
            ASSERT_GE(at, 0) << banji << " @" << ts.GetCode();
            const jgCourseAll l = lessons.GetAtByBanji(at);
            EXPECT_EQ(l.teacher, head);
            EXPECT_NE(l.lock, 0);
        }
        // Set when on any day the class has 语文 at morning period 1 and 早读 in the same period on
        // half-day 0. The fixed 语文 on days 1 and 2 gives the run such days to use.
        bool linked = false;
        for (int day = 1; day <= 5; ++day) {
            const int first = lessons.FindFirstBanjiAt(banji, day, 1, 1);
            const int reading = lessons.FindFirstBanjiAt(banji, day, 1, 0);
            if (first >= 0 && reading >= 0 && lessons.GetAtByBanji(first).subject == "001" &&
                lessons.GetAtByBanji(reading).subject == "005")
                linked = true;
        }
        EXPECT_TRUE(linked) << banji;
    }
}

}  // namespace
