// 人工调课 in the running program on a fixture timetable scheduled by the engine: a move is
// written, announced once, explained by the tip, saved and read back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>

#include "app/command_table.h"
#include "app/mdi_area.h"
#include "controls/display_course_button.h"
#include "controls/display_course_ctrl.h"
#include "controls/qor_tooltip_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "scheduling/core/paike_run_controller.h"
#include "scheduling/core/tiaoke_fixture.h"
#include "printing/print_course_view.h"
#include "scheduling/tiaoke_biandong_dlg.h"
#include "scheduling/tiaoke_view.h"
#include "support/qt/program_fixture.h"

namespace {

TEST(TiaokeFlow, AMoveThroughTheShellIsSavedAndReopened) {
    ProgramFixture program;
    SchoolDoc school;
    BuildTiaokeSchool(school);
    school.Xuanke("002", "00101", "002", 4).Xuanke("001", "00101", "001", 4).Xuanke("002", "00102", "002", 4);
    ASSERT_TRUE(program.Start(school));
    {
        PaikeRunController run(*g_pCourseDoc, [] { return std::vector<std::string>{"00101", "00102"}; });
        run.Engine().m_bKeepExisting = 1;
        run.Start();
        run.WaitForRunEnd();
        run.Poll();
        run.Save();
    }
    ASSERT_GT(g_pCourseDoc->Data().CourseAll.working.GetCount(), 0);
    ASSERT_EQ(g_pCourseDoc->SaveCourseFile(), 1);

    auto* view = program.OpenView<CTiaokeView>(IDM_TIAOKE);
    ASSERT_NE(view, nullptr);
    QComboBox* chooser = view->BanjiChooser();
    const int i = chooser->findData(QStringLiteral("00101"));
    ASSERT_GE(i, 0);
    chooser->setCurrentIndex(i);
    Q_EMIT chooser->activated(i);

    CDisplayCourseButton* picked = nullptr;
    for (CDisplayCourseButton* c : view->Grid()->buttons)
        if (c->lesson.type == 1 && c->lesson.lock == 0) {
            picked = c;
            break;
        }
    ASSERT_NE(picked, nullptr);
    const jgCourseAll lesson = picked->lesson;
    view->OnCourseLButtonDown(picked);
    CDisplayCourseButton* target = nullptr;
    for (CDisplayCourseButton* c : view->Grid()->buttons)
        if (c->drawState == 2 && c->lesson.type == 0) {
            target = c;
            break;
        }
    ASSERT_NE(target, nullptr);
    const Timeslice to = target->GetTimeslice();
    const std::size_t before = program.host.hints.size();
    view->OnCourseLButtonDown(target);
    ASSERT_EQ(program.host.hints.size(), before + 1);
    EXPECT_EQ(program.host.hints.back().hint, HINT_COURSEALL_UPDATE);
    EXPECT_EQ(program.host.hints.back().sender, nullptr);
    EXPECT_EQ(program.host.hints.back().object, view);
    const auto moved = LessonsAt(*g_pCourseDoc, "00101", to);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].id, lesson.id);

    // Picked again: a refused cell's tip names the validator's reason.
    CDisplayCourseButton* again = nullptr;
    for (CDisplayCourseButton* c : view->Grid()->buttons)
        if (c->lesson.id == lesson.id) again = c;
    ASSERT_NE(again, nullptr);
    view->OnCourseLButtonDown(again);
    CDisplayCourseButton* refused = nullptr;
    for (CDisplayCourseButton* c : view->Grid()->buttons)
        if (c->drawState == 3 && c != again) refused = c;
    ASSERT_NE(refused, nullptr);
    view->OnCourseMouseEnter(refused);
    view->ReasonTip()->OnShowTimer();
    EXPECT_EQ(view->ReasonTip()->m_text, QString::fromStdString(view->CheckCell(refused->lesson)));
    EXPECT_NE(view->ReasonText(), QStringLiteral("OK"));

    // The change log hands the changed timetables to the print window.
    view->OnShowBiandong();
    ASSERT_NE(view->BiandongDlg(), nullptr);
    QPushButton* print = view->BiandongDlg()->Button(1018);
    ASSERT_TRUE(print->isEnabled());
    print->click();
    QMdiSubWindow* active = program.Frame()->MdiArea()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->windowTitle(), QStringLiteral("打印变动课程表"));
    EXPECT_NE(qobject_cast<CPrintCourseView*>(active->widget()), nullptr);
    const std::size_t frames = program.Frame()->ChildFrames().size();
    print->click();  // brought forward, not opened twice
    EXPECT_EQ(program.Frame()->ChildFrames().size(), frames);
    view->BiandongDlg()->hide();

    ASSERT_TRUE(program.SaveAndReopen());
    const auto reopened = LessonsAt(*g_pCourseDoc, "00101", to);
    ASSERT_EQ(reopened.size(), 1u);
    EXPECT_EQ(reopened[0].id, lesson.id);
    EXPECT_EQ(reopened[0].subject, lesson.subject);
}

}  // namespace
