// 人工调课 in the running program on a fixture timetable scheduled by the engine: a move is
// written, announced once, explained by the tip, saved and read back; leaving ends the
// program and takes the view's floating windows along.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "app/command_table.h"
#include "app/mdi_area.h"
#include "controls/display_course_button.h"
#include "controls/display_course_ctrl.h"
#include "controls/display_min_biao_ctrl.h"
#include "controls/display_no_course_ctrl.h"
#include "controls/floating_window.h"
#include "controls/menu_exec.h"
#include "controls/qor_button.h"
#include "controls/qor_tooltip_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "scheduling/core/paike_run_controller.h"
#include "scheduling/core/tiaoke_fixture.h"
#include "scheduling/core/tiaoke_pick.h"
#include "printing/print_course_view.h"
#include "scheduling/tiaoke_biandong_dlg.h"
#include "scheduling/tiaoke_canshu_dlg.h"
#include "scheduling/tiaoke_view.h"
#include "support/qt/program_fixture.h"

namespace {

// The program on a timetable that the engine scheduled and that is saved.
void StartScheduled(ProgramFixture& program) {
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
}

void ChooseBanji(CTiaokeView& view, const char* id) {
    QComboBox* chooser = view.BanjiChooser();
    const int i = chooser->findData(QString::fromUtf8(id));
    ASSERT_GE(i, 0);
    chooser->setCurrentIndex(i);
    Q_EMIT chooser->activated(i);
}

// The first cell whose lesson or draw state `take` accepts.
template <class F>
CDisplayCourseButton* FindCell(const CTiaokeView& view, F take) {
    for (CDisplayCourseButton* c : view.Grid()->buttons)
        if (take(*c)) return c;
    return nullptr;
}

TEST(TiaokeFlow, AMoveThroughTheShellIsSavedAndReopened) {
    ProgramFixture program;
    ASSERT_NO_FATAL_FAILURE(StartScheduled(program));

    auto* view = program.OpenView<CTiaokeView>(IDM_TIAOKE);
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChooseBanji(*view, "00101"));

    CDisplayCourseButton* picked =
        FindCell(*view, [](const CDisplayCourseButton& c) { return c.lesson.type == 1 && c.lesson.lock == 0; });
    ASSERT_NE(picked, nullptr);
    const jgCourseAll lesson = picked->lesson;
    view->OnCourseLButtonDown(picked);
    CDisplayCourseButton* target =
        FindCell(*view, [](const CDisplayCourseButton& c) { return c.drawState == 2 && c.lesson.type == 0; });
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

// Leaving with manual adjustment in use ends the program: the event loop returns, and every
// window the view floated (the pool, the reason tip, a mini timetable, 调课参数, 查看变动)
// went with the view. The same when the view was closed before leaving.
TEST(TiaokeFlow, LeavingEndsTheProgramWhateverTheViewFloated) {
    for (const bool closeViewFirst : {false, true}) {
        SCOPED_TRACE(closeViewFirst ? "view closed first" : "view open");
        ProgramFixture program;
        ASSERT_NO_FATAL_FAILURE(StartScheduled(program));
        const QWidgetList before = QApplication::topLevelWidgets();
        auto* view = program.OpenView<CTiaokeView>(IDM_TIAOKE);
        ASSERT_NE(view, nullptr);
        ASSERT_NO_FATAL_FAILURE(ChooseBanji(*view, "00101"));

        // A lesson picked, a refusal explained, the lesson moved.
        CDisplayCourseButton* picked =
            FindCell(*view, [](const CDisplayCourseButton& c) { return c.lesson.type == 1 && c.lesson.lock == 0; });
        ASSERT_NE(picked, nullptr);
        view->OnCourseLButtonDown(picked);
        CDisplayCourseButton* refused =
            FindCell(*view, [&](const CDisplayCourseButton& c) { return c.drawState == 3 && &c != picked; });
        ASSERT_NE(refused, nullptr);
        view->OnCourseMouseEnter(refused);
        view->ReasonTip()->OnShowTimer();
        EXPECT_TRUE(view->ReasonTip()->isVisible());
        CDisplayCourseButton* target =
            FindCell(*view, [](const CDisplayCourseButton& c) { return c.drawState == 2 && c.lesson.type == 0; });
        ASSERT_NE(target, nullptr);
        view->OnCourseLButtonDown(target);

        // A teacher's mini timetable from the cell menu, the pool restored, both dialogs.
        CDisplayCourseButton* lesson = FindCell(*view, [](const CDisplayCourseButton& c) { return c.lesson.type == 1; });
        ASSERT_NE(lesson, nullptr);
        qor::SetCellMenuHook([](QMenu&, QPoint) { return int(tiaoke::kCmdViewTeacher); });
        view->OnCourseRButtonDown(lesson);
        qor::SetCellMenuHook(nullptr);
        ASSERT_EQ(view->Xiaokebiao().teachers.size(), 1u);
        qor::ShowOnTop(*view->Pool());
        view->Button(1067)->click();
        view->Button(1016)->click();
        ASSERT_NE(view->BiandongDlg(), nullptr);

        const std::vector<QPointer<QWidget>> floated = {view,
                                                        view->Pool(),
                                                        view->ReasonTip(),
                                                        view->Xiaokebiao().teachers[0].window.data(),
                                                        view->CanshuDlg(),
                                                        view->BiandongDlg()};
        for (const QPointer<QWidget>& w : floated) ASSERT_TRUE(w);
        EXPECT_TRUE(view->Pool()->isVisible());
        EXPECT_TRUE(view->CanshuDlg()->isVisible());
        EXPECT_TRUE(view->BiandongDlg()->isVisible());

        // 文件 › 退出 from the running event loop, which a bound ends if leaving does not.
        program.host.Answer(MsgResult::Ok);  // 是否真的要关闭本软件?
        program.host.Answer(MsgResult::No);  // 课程表数据有变动,是否保存?
        QTimer::singleShot(0, program.Frame(), [&] {
            if (closeViewFirst) program.Frame()->FindChildFrame(QStringLiteral("人工调课"))->close();
            QTimer::singleShot(0, program.Frame(), [&] { program.Frame()->OnCommand(ID_APP_EXIT); });
        });
        bool bounded = false;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [&] {
            bounded = true;
            QCoreApplication::exit(1);
        });
        bound.start(10000);
        const int code = QCoreApplication::exec();
        EXPECT_FALSE(bounded);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(program.host.PendingAnswers(), 0u);
        EXPECT_FALSE(program.Frame()->isVisible());

        for (std::size_t i = 0; i < floated.size(); ++i) EXPECT_TRUE(floated[i].isNull()) << i;
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_TRUE(before.contains(w)) << w->metaObject()->className() << " " << w->windowTitle().toStdString();
    }
}

}  // namespace
