/*
 * Tests the system-colour dialog. Each colour button asks a chooser, seeded with the current theme
 * colour, for a new colour. It writes the answer into the global theme at once, updates a preview
 * and requests one repaint. Only the OK button writes CourseSys.ini. The fixture installs a
 * scripted host, saves the global theme and program directory, points the program directory at a
 * temporary folder, and restores all of these afterwards along with the colour-chooser and
 * file-dialog seams.
 */
#include "app/set_sys_color_dlg.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>

#include "controls/color_chooser.h"
#include "controls/qor_dialog.h"
#include "controls/qor_small_controls.h"
#include "platform/globals.h"
#include "platform/qt/course_file_dlg.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class SysColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        savedTheme = g_ZhutiInfo;
        savedDir = g_strAppDir;
        // Sends CourseSys.ini into the test's own folder, so the existence checks see only what
        // this test wrote.
        g_strAppDir = dir.path();
    }
    void TearDown() override {
        g_ZhutiInfo = savedTheme;
        g_strAppDir = savedDir;
        // Clears the seams, because the test lambdas capture test locals by reference and must not
        // outlive the test.
        SetColorChooser(nullptr);
        CCourseFileDlg::SetSeam(nullptr);
    }
    // The id must name a push button, because the cast result is used without a check.
    static void Click(CSetSYSColorDlg& d, int id) { qobject_cast<QPushButton*>(d.Control(id))->click(); }
    static CQorColorStatic* Preview(CSetSYSColorDlg& d, int id) { return qobject_cast<CQorColorStatic*>(d.Control(id)); }

    ScriptedHost host;
    TempDir dir;
    ZhutiInfo savedTheme;
    fs::path savedDir;
};

TEST_F(SysColorTest, EachChoiceTakesEffectAtOnceAndOnlyOkSaves) {
    CSetSYSColorDlg d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("设置系统颜色"));
    EXPECT_EQ(Preview(d, 1014)->m_colour1, g_ZhutiInfo.text_color);

    struct Case {
        int button;
        // A pointer to member lets one loop read and compare whichever theme field a button sets.
        COLORREF ZhutiInfo::*field;
        int preview;
    };
    const Case cases[] = {
        {1015, &ZhutiInfo::FormBKColor1, 1004}, {1064, &ZhutiInfo::FormBKColor2, 1004},
        {1011, &ZhutiInfo::DlgBKColor1, 1001},  {1010, &ZhutiInfo::DlgBKColor2, 1001},
        {1063, &ZhutiInfo::BtnBKColor1, 1013},  {1016, &ZhutiInfo::BtnBKColor2, 1013},
        {1065, &ZhutiInfo::text_color, 1014},
    };
    // Each case adds 0x010101, so every button gets a distinct colour: RGB(1,2,3) is 0x030201, and
    // the next is 0x040302, which is RGB(2,3,4).
    COLORREF next = RGB(1, 2, 3);
    for (const Case& c : cases) {
        std::vector<COLORREF> asked;
        SetColorChooser([&](COLORREF initial) -> std::optional<COLORREF> {
            asked.push_back(initial);
            return next;
        });
        const COLORREF before = g_ZhutiInfo.*c.field;
        // Reset per case, so exactly one repaint per click is counted.
        host.invalidations = 0;
        Click(d, c.button);
        // The chooser is asked once, seeded with the field's value from before the click.
        EXPECT_EQ(asked, std::vector<COLORREF>{before}) << c.button;
        EXPECT_EQ(g_ZhutiInfo.*c.field, next) << c.button;
        CQorColorStatic* p = Preview(d, c.preview);
        // Buttons in a pair share one preview, so the new colour may sit in either of its two
        // slots.
        EXPECT_TRUE(p->m_colour1 == next || p->m_colour2 == next) << c.button;
        EXPECT_EQ(host.invalidations, 1) << c.button;
        next += 0x010101;
    }
    // Cancelling the chooser changes nothing.
    const ZhutiInfo chosen = g_ZhutiInfo;
    // An empty optional stands for a cancelled chooser.
    SetColorChooser([](COLORREF) { return std::optional<COLORREF>(); });
    Click(d, 1015);
    EXPECT_EQ(g_ZhutiInfo.FormBKColor1, chosen.FormBKColor1);
    // Choices are applied at once but not yet saved.
    EXPECT_FALSE(fs::exists(dir / "CourseSys.ini"));

    qobject_cast<QLineEdit*>(d.Control(1078))->setText(QStringLiteral("/typed/by/hand.bmp"));
    Click(d, 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_TRUE(fs::exists(dir / "CourseSys.ini"));
    // The theme is cleared before loading, so the checked values can only have come from the file.
    g_ZhutiInfo = ZhutiInfo{};
    LoadCourseSysIni(dir / "CourseSys.ini");
    EXPECT_EQ(g_ZhutiInfo.main_bk_bmp, "/typed/by/hand.bmp");
    EXPECT_EQ(g_ZhutiInfo.FormBKColor1, chosen.FormBKColor1);
    EXPECT_EQ(g_ZhutiInfo.text_color, chosen.text_color);
}

// The labels, check boxes and radios of a window already open take a new text colour at once.
TEST_F(SysColorTest, ANewTextColourReachesTheLabelsOfOpenWindows) {
    // The widgets exist before the dialog, so the new colour has to reach widgets that are already
    // open.
    CQorDialog open;
    auto* plain = new QLabel(QStringLiteral("代课日期"), &open);
    auto* own = new CQorStatic(QStringLiteral("班级"), &open);
    auto* box = new CQorCheckBox(QStringLiteral("同班级"), &open);
    auto* radio = new CQorRadio(QStringLiteral("横向"), &open);
    CSetSYSColorDlg d;
    SetColorChooser([](COLORREF) { return std::optional<COLORREF>(RGB(250, 240, 10)); });
    Click(d, 1065);
    for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(own), static_cast<QWidget*>(box),
                       static_cast<QWidget*>(radio)})
        EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(250, 240, 10)) << w->metaObject()->className();
}

TEST_F(SysColorTest, PictureMustExistAndEscapeKeepsTheDialogOpen) {
    // Seeds a picture, so a refused choice can be seen to leave it in place.
    g_ZhutiInfo.main_bk_bmp = "old.bmp";
    CSetSYSColorDlg d;
    d.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &esc);
    EXPECT_TRUE(d.isVisible());

    // This path in the temporary folder is never created.
    const std::string gone = (dir / "gone.bmp").string();
    std::string title;
    CCourseFileDlg::SetSeam([&](QFileDialog& f) -> std::optional<std::string> {
        title = f.windowTitle().toStdString();
        return gone;
    });
    Click(d, 1017);
    EXPECT_EQ(title, "选择背景图片");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, gone + " 不存在!");
    EXPECT_EQ(g_ZhutiInfo.main_bk_bmp, "old.bmp");

    const fs::path real = dir / "bk.bmp";
    // Two bytes are enough to make the file exist.
    std::ofstream(real) << "BM";
    CCourseFileDlg::SetSeam([&](QFileDialog&) -> std::optional<std::string> { return real.string(); });
    host.invalidations = 0;
    Click(d, 1017);
    EXPECT_EQ(g_ZhutiInfo.main_bk_bmp, real.string());
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.Control(1078))->text().toStdString(), real.string());
    EXPECT_EQ(host.invalidations, 1);

    d.close();  // the close box: nothing saved, the choice stays in use
    EXPECT_FALSE(fs::exists(dir / "CourseSys.ini"));
    EXPECT_EQ(g_ZhutiInfo.main_bk_bmp, real.string());
}

}  // namespace
