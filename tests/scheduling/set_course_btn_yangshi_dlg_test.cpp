/*
 * Tests the control-colour dialog against the two global style records, g_CourseBtnYangshi and
 * g_CourseRBtnYangshi. Each colour or fill click writes into a global at once and asks the host to
 * repaint. Escape puts both records back as they were when the dialog opened. OK writes them to
 * CourseSys.ini under g_strAppDir. The fixture redirects that directory to a temporary one,
 * answers every colour request with a fixed colour, and restores all three globals afterwards.
 */
#include "scheduling/set_course_btn_yangshi_dlg.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "controls/color_chooser.h"
#include "platform/globals.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

class CtrlColorTest : public ::testing::Test {
protected:
    // Saves both records and the app directory before any test touches them, so TearDown can put
    // them back even after a test fails half way.
    void SetUp() override {
        host.Install();
        savedB = g_CourseBtnYangshi;
        savedR = g_CourseRBtnYangshi;
        savedDir = g_strAppDir;
        g_strAppDir = dir.path();
        // Every colour click gets RGB(1, 2, 3) without a real colour dialog, which gives the
        // checks a known value to compare against.
        SetColorChooser([](COLORREF) { return std::optional<COLORREF>(RGB(1, 2, 3)); });
    }
    void TearDown() override {
        g_CourseBtnYangshi = savedB;
        g_CourseRBtnYangshi = savedR;
        g_strAppDir = savedDir;
        SetColorChooser(nullptr);
    }
    // Precondition: the id must name a QAbstractButton, because the cast result is used without a
    // check.
    static void Click(set_course_btn_yangshi_dlg& d, int id) { qobject_cast<QAbstractButton*>(d.Control(id))->click(); }

    ScriptedHost host;
    TempDir dir;
    CourseBtnYangshi savedB;
    CourseRBtnYangshi savedR;
    std::filesystem::path savedDir;
};

TEST_F(CtrlColorTest, ChoicesApplyAtOnceAndCancelRestoresBothRecords) {
    const CourseBtnYangshi before = g_CourseBtnYangshi;
    const CourseRBtnYangshi rbefore = g_CourseRBtnYangshi;
    set_course_btn_yangshi_dlg d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("设置控件颜色"));
    EXPECT_FALSE(d.Control(1079)->isEnabled());  // the 被禁用 sample takes no click
    Click(d, 1019);                              // colour 1 of 被选中
    EXPECT_EQ(g_CourseBtnYangshi.xuanzhong.c1, RGB(1, 2, 3));
    Click(d, 1093);  // text colour of 不可排
    EXPECT_EQ(g_CourseRBtnYangshi.bukepai.text_color, RGB(1, 2, 3));
    Click(d, 1101);
    EXPECT_EQ(g_CourseRBtnYangshi.fangshi, 2);
    // One repaint request per choice: three clicks above, so at least three invalidations.
    EXPECT_GE(host.invalidations, 3);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &esc);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(g_CourseBtnYangshi.xuanzhong.c1, before.xuanzhong.c1);
    EXPECT_EQ(g_CourseRBtnYangshi.bukepai.text_color, rbefore.bukepai.text_color);
    EXPECT_EQ(g_CourseRBtnYangshi.fangshi, rbefore.fangshi);
    // Cancel writes nothing, so the ini file in the temporary directory must not exist.
    EXPECT_FALSE(std::filesystem::exists(dir / "CourseSys.ini"));
}

TEST_F(CtrlColorTest, OkSavesAndFillRadiosShowTheRecords) {
    g_CourseBtnYangshi.fangshi = 0;
    g_CourseRBtnYangshi.fangshi = 3;
    set_course_btn_yangshi_dlg d;
    // The fangshi values were set just above. Radio 1102 is expected checked, and none of 1097 to
    // 1101.
    for (int id : {1097, 1098, 1099, 1100, 1101})
        EXPECT_FALSE(qobject_cast<QRadioButton*>(d.Control(id))->isChecked()) << id;
    EXPECT_TRUE(qobject_cast<QRadioButton*>(d.Control(1102))->isChecked());
    SetColorChooser([](COLORREF) { return std::optional<COLORREF>(); });  // cancelled: nothing changes
    const COLORREF was = g_CourseBtnYangshi.jingtai.c2;
    Click(d, 1064);
    EXPECT_EQ(g_CourseBtnYangshi.jingtai.c2, was);
    SetColorChooser([](COLORREF) { return std::optional<COLORREF>(RGB(9, 8, 7)); });
    Click(d, 1064);
    Click(d, 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Clears the in-memory record, so the next check can pass only if the value came from the file
    // that OK wrote.
    g_CourseBtnYangshi = CourseBtnYangshi{};
    LoadCourseSysIni(dir / "CourseSys.ini");
    EXPECT_EQ(g_CourseBtnYangshi.jingtai.c2, RGB(9, 8, 7));
}

}  // namespace
