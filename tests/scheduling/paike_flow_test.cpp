// Automatic scheduling in the running program: 电脑自动排课 on a small timetable, a run,
// its report, the result viewer, saving the run's lessons, then save, reopen and a second
// run that keeps them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QPlainTextEdit>

#include <set>

#include "app/command_table.h"
#include "controls/display_course_ctrl.h"
#include "controls/modal.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "scheduling/core/paike_run_controller.h"
#include "scheduling/display_course_dlg.h"
#include "scheduling/paike_dlg.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"

namespace {

QAbstractButton* Button(CPaikeDlg& d, int id) { return qobject_cast<QAbstractButton*>(d.Control(id)); }

// Values one run reports. placed and total start at -1, so they stay -1 if the scheduling-dialog
// branch never ran.
struct RunResult {
    QString log;
    int placed = -1;
    int total = -1;
    int filledCells = 0;
};

// Opens 电脑自动排课, ticks every class, runs, reads the report, looks at the first class in
// the viewer and saves the result; then closes the dialog.
RunResult RunThroughTheShell(ProgramFixture& program) {
    RunResult r;
    // One runner serves both modal dialogs: the viewer, opened by 1063 from inside the scheduling
    // dialog, and the scheduling dialog itself, opened by IDM_PAIKE.
    SetModalRunner([&](QDialog& dlg) {
        if (auto* viewer = qobject_cast<CDisplayCourseDlg*>(&dlg)) {
            viewer->ClassList()->setCurrentRow(0);
            // A cell counts as filled when its lesson has an id.
            for (const CDisplayCourseButton* b : viewer->Grid()->buttons)
                if (!b->GetCourseAll().id.empty()) ++r.filledCells;
            return int(QDialog::Accepted);
        }
        // Any other dialog reaching this line throws std::bad_cast and fails the test.
        auto& d = dynamic_cast<CPaikeDlg&>(dlg);
        Button(d, 1064)->click();
        Button(d, 1096)->click();
        d.Controller().WaitForRunEnd();
        d.PollProgress();
        r.log = d.findChild<QPlainTextEdit*>(QStringLiteral("c1078"))->toPlainText();
        r.placed = d.Controller().Engine().m_Progress.placed.load();
        r.total = d.Controller().Engine().m_Progress.total.load();
        // 1063 opens the viewer, which re-enters this runner, before 1012 saves the run's lessons.
        Button(d, 1063)->click();
        Button(d, 1012)->click();
        d.close();
        return d.result();
    });
    program.Frame()->OnCommand(IDM_PAIKE);
    SetModalRunner(nullptr);
    return r;
}

// Each lesson becomes a string of id, class, subject, teacher and time-slot code. The set makes
// the comparison ignore order, so a reopened document must hold the same rows.
std::set<std::string> LessonRows(const CourseDocData& d) {
    std::set<std::string> rows;
    const CourseAllIndex& lessons = d.CourseAll.working;
    for (int i = 0; i < lessons.GetCount(); ++i) {
        const jgCourseAll& l = lessons.GetAtById(i);
        rows.insert(l.id + " " + l.banji + " " + l.subject + " " + l.teacher + " " + std::to_string(l.ts.GetCode()));
    }
    return rows;
}

TEST(PaikeFlow, RunViewSaveReopenAndKeep) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 4, 0).Grade("G01", 2, "高一").Grade("G02", 1, "高二");
    school.Class("G0101", 40, "一班").Class("G0102", 40, "二班").Class("G0201", 40, "一班");
    school.Subject("S01", 1, "语文").Subject("S02", 1, "数学").Teacher("T01", "张老师").Teacher("T02", "李老师");
    school.GradeCourse("G01", "S01", 3).GradeCourse("G02", "S01", 3).GradeCourse("G01", "S02", 2);
    school.Xuanke("T01", "G0101", "S01", 3).Xuanke("T01", "G0102", "S01", 3).Xuanke("T02", "G0201", "S01", 3);
    school.Xuanke("T02", "G0101", "S02", 2);
    ASSERT_TRUE(program.Start(school));
    ASSERT_EQ(g_pCourseDoc->Data().CourseAll.working.GetCount(), 0);

    const RunResult first = RunThroughTheShell(program);
    // 11 = 3 语文 for each of three classes plus 2 数学 for 高一's 一班, the only class with a 数学 Xuanke.
    EXPECT_EQ(first.total, 11);
    EXPECT_EQ(first.placed, 11);
    EXPECT_TRUE(first.log.startsWith(QStringLiteral("已完成排课/总节数:11 / 11\n\n排课完成!完成度:100%\n")))
        << first.log.toStdString();
    EXPECT_EQ(first.filledCells, 5);  // 一班: 3 语文 and 2 数学
    const CourseDocData& d = g_pCourseDoc->Data();
    EXPECT_EQ(d.CourseAll.working.GetCount(), 11);
    // Each saved lesson is also counted in inserts. After saving and reopening, inserts is back to
    // 0.
    EXPECT_EQ(d.CourseAll.inserts.GetCount(), 11);
    ASSERT_FALSE(program.host.HintCodes().empty());
    EXPECT_EQ(program.host.HintCodes().back(), HINT_COURSEALL_ADD);
    const std::set<std::string> saved = LessonRows(d);

    ASSERT_TRUE(program.SaveAndReopen());
    EXPECT_EQ(LessonRows(g_pCourseDoc->Data()), saved);
    EXPECT_EQ(g_pCourseDoc->Data().CourseAll.inserts.GetCount(), 0);

    // 保留原有的课程 is ticked by default: the second run keeps every lesson and has none
    // left to place.
    program.host.Clear();
    const RunResult second = RunThroughTheShell(program);
    EXPECT_EQ(second.total, 0);
    EXPECT_TRUE(second.log.startsWith(QStringLiteral("已完成排课/总节数:0 / 0\n\n排课完成!完成度:100%\n")));
    EXPECT_EQ(second.filledCells, 5);
    // The kept lessons come out unchanged, and no message was raised.
    EXPECT_EQ(LessonRows(g_pCourseDoc->Data()), saved);
    EXPECT_TRUE(program.host.messages.empty());
}

}  // namespace
