/*
 * Smoke tests for the Qt control layer: the font substitution table for Windows font names, the
 * nearest-size font pick, the tooltip's painted border, and one dialog that holds one of each
 * control and is grabbed and saved as an image to be checked by eye. Each test runs on the
 * ControlsTest fixture and only checks that widgets build, paint and give the sizes and colours
 * they should.
 */
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>

#include "controls/qor_button.h"
#include "controls/qor_dialog.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "controls/qor_tooltip_ctrl.h"
#include "controls_fixture.h"

namespace {

class SmokeTest : public ControlsTest {};

TEST_F(SmokeTest, FontTableMapsTheWindowsNames) {
    // Each Windows font name must have a substitute registered, or text in the controls would fall
    // back to whatever font the platform picks.
    EXPECT_TRUE(QFont::substitutes("宋体").contains("Noto Serif CJK SC", Qt::CaseInsensitive));
    EXPECT_TRUE(QFont::substitutes("黑体").contains("Noto Sans CJK SC", Qt::CaseInsensitive));
    EXPECT_TRUE(QFont::substitutes("仿宋").contains("Noto Serif CJK SC", Qt::CaseInsensitive));
    EXPECT_TRUE(QFont::substitutes("Microsoft Sans Serif").contains("Noto Sans CJK SC", Qt::CaseInsensitive));
    EXPECT_TRUE(QFont::substitutes("TrueType").contains("Noto Sans CJK SC", Qt::CaseInsensitive));
    // The default Songti font is 12 points.
    EXPECT_EQ(qor::SongtiFont().pointSize(), 12);
    // A GDI cell height picks the nearest pixel size.
    const QFont f = qor::FontForCellHeight("TrueType", 14, true);
    // Font sizes come in whole pixels, so the line height may miss the 14 px cell height by up to
    // 2 px.
    EXPECT_LE(std::abs(QFontMetrics(f).height() - 14), 2);
    EXPECT_TRUE(f.bold());
}

TEST_F(SmokeTest, TooltipFace) {
    QWidget owner;
    CQorToolTipCtrl tip;
    tip.Create(&owner);
    tip.SetText("提示", false);
    tip.m_ownerPositioned = true;
    // The show timer's handler is called directly instead of waiting for the timer to fire.
    tip.OnShowTimer();
    const QImage img = tip.grab().toImage();
    // The top-centre pixel must be the light border and the bottom-right pixel the dark one, each
    // within 3 of the expected colour.
    EXPECT_TRUE(ColourNear(img, tip.width() / 2, 0, RGB(160, 160, 160), 3));
    EXPECT_TRUE(ColourNear(img, tip.width() - 1, tip.height() - 1, RGB(20, 20, 20), 3));
    tip.hide();
}

// One dialog with every control, saved for a look by eye.
TEST_F(SmokeTest, DialogWithEveryControl) {
    CQorDialog d;
    d.setWindowTitle("控件一览");
    // The layout is parented to the dialog, which therefore owns every widget added below.
    auto* grid = new QGridLayout(&d);
    grid->addWidget(new CQorStatic("用户名"), 0, 0);
    grid->addWidget(new QLineEdit("管理员"), 0, 1);
    auto* check = new CQorCheckBox("记住密码");
    check->setChecked(true);
    grid->addWidget(check, 1, 0);
    auto* radio1 = new CQorRadio("按班级");
    auto* radio2 = new CQorRadio("按教师");
    radio1->setChecked(true);
    grid->addWidget(radio1, 2, 0);
    grid->addWidget(radio2, 2, 1);
    auto* spin = new CQorSpinCtrl;
    spin->SetValue(0.35);
    grid->addWidget(spin, 3, 0);
    auto* swatch = new CQorColorStatic;
    swatch->m_colour1 = g_ZhutiInfo.FormBKColor1;
    swatch->m_colour2 = g_ZhutiInfo.FormBKColor2;
    swatch->setMinimumHeight(24);
    grid->addWidget(swatch, 3, 1);
    auto* list = new CQorListCtrl;
    list->AddColumn("用户名", 120, Qt::AlignCenter);
    list->AddColumn("权限", 120, Qt::AlignCenter);
    list->InsertItem(0, "管理员", 1);
    list->SetItemText(0, 1, "全部权限");
    list->InsertItem(1, "教务处", 2);
    list->SetItemText(1, 1, "排课、调课");
    list->InsertItem(2, "年级组", 3);
    list->SetItemText(2, 1, "只读");
    list->SelectRow(1);
    grid->addWidget(list, 4, 0, 1, 2);
    auto* ok = new CQorButton("确定");
    auto* cancel = new CQorButton("取消");
    cancel->setEnabled(false);
    grid->addWidget(ok, 5, 0);
    grid->addWidget(cancel, 5, 1);
    auto* link = new CQorLinkCtrl;
    // An empty rectangle is given because the grid layout sets the geometry.
    link->Create("https://example.org", QRect());
    link->setMinimumHeight(24);
    grid->addWidget(link, 6, 0);
    grid->addWidget(new CQorShellButton("联系我们", "mailto:office@example.org"), 6, 1);
    d.resize(420, 460);
    d.show();
    QApplication::processEvents();
    const QImage img = Grab(d);
    ASSERT_FALSE(img.isNull());
    // The folder is created if missing; a failed save fails the test.
    const QString dir = QStringLiteral(QH_PROGRAM_DIR "/../test-artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(img.save(dir + "/controls_dialog.png"));
}

}  // namespace
