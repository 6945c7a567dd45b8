// The scheduling dialog after a finished run, the result viewer with a class and its pool,
// and both colour dialogs, saved into the test artifact folder for a developer to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>

#include "app/set_sys_color_dlg.h"
#include "controls/display_no_course_ctrl.h"
#include "scheduling/core/paike_run_controller.h"
#include "scheduling/display_course_dlg.h"
#include "scheduling/paike_dlg.h"
#include "scheduling/set_course_btn_yangshi_dlg.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"

namespace {

// Grabs the widget into an image and saves it under QH_TEST_ARTIFACT_DIR, with the file suffix
// choosing the format. A failed save fails the test, but the run goes on.
void Save(QWidget& w, const char* name) {
    EXPECT_TRUE(w.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/") + QString::fromUtf8(name)));
}

TEST(SchedulingScreenshots, DialogViewerAndColourDialogs) {
    ScriptedHost host;
    host.Install();
    SchoolDoc doc;
    doc.Week(5, 0, 4, 4, 1).Grade("G01", 2, "高一").Grade("G02", 1, "高二");
    doc.Class("G0101", 40, "高一(1)班").Class("G0102", 40, "高一(2)班").Class("G0201", 40, "高二(1)班");
    doc.Subject("S01", 1, "语文").Subject("S02", 1, "数学").Subject("S03", 3, "晚自习");
    doc.Teacher("T01", "张老师").Teacher("T02", "李老师").Teacher("T03", "王老师");
    doc.GradeCourse("G01", "S01", 5).GradeCourse("G01", "S02", 5).GradeCourse("G02", "S01", 5);
    doc.Xuanke("T01", "G0101", "S01", 5).Xuanke("T02", "G0101", "S02", 5).Xuanke("T01", "G0102", "S01", 5);
    doc.Xuanke("T02", "G0102", "S02", 5).Xuanke("T03", "G0201", "S01", 5).Xuanke("T03", "G0101", "S03", 9);
    doc.SetHost(&host);

    // Ticking every class and running once gives the finished report shown in the first picture.
    CPaikeDlg paike(nullptr, &doc);
    paike.show();
    qobject_cast<QAbstractButton*>(paike.Control(1064))->click();
    qobject_cast<QAbstractButton*>(paike.Control(1096))->click();
    paike.Controller().WaitForRunEnd();
    paike.PollProgress();
    Save(paike, "paike_dlg.png");

    // The viewer reads the engine's work document, so it shows the run's lessons even though save
    // 1012 was never clicked.
    CDisplayCourseDlg viewer(paike.Controller().Engine().m_pWorkDoc, &paike);
    // Leaves any maximised state so the fixed 1000×640 size applies and the picture does not
    // depend on the screen.
    viewer.setWindowState(Qt::WindowNoState);
    viewer.resize(1000, 640);
    viewer.show();
    viewer.ClassList()->setCurrentRow(0);
    Save(viewer, "display_course_dlg.png");
    // The pool is grabbed on its own as well.
    Save(*viewer.Pool(), "display_course_pool.png");

    CSetSYSColorDlg sys;
    sys.show();
    Save(sys, "set_sys_color_dlg.png");
    set_course_btn_yangshi_dlg ctrl;
    ctrl.show();
    Save(ctrl, "set_course_ctrl_color_dlg.png");
    // None of the dialogs raised a message.
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
