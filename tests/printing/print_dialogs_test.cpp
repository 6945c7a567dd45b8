// The page-setup and table-settings dialogs driven through their controls and OnOK.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>

#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "printing/core/print_dialogs.h"
#include "printing/set_course_biao_daying_info.h"
#include "printing/set_course_biao_daying_yemian.h"
#include "support/scripted_host.h"

namespace {

TEST(PageSetupDialog, PaperListSizesAndChecks) {
    ScriptedHost host;
    // Installs the scripted host, whose messages list collects each message the dialogs raise; the
    // loop at the end clears and counts it per case.
    host.Install();
    COURSEBIAOYEMIAN y;
    y.paper = 13;
    {
        CSetCourseBiaoDayingYemian dialog(y);
        // The list holds exactly three papers in this order, and paper 13 selects the third entry,
        // 16k.
        ASSERT_EQ(dialog.PaperCombo()->count(), 3);
        EXPECT_EQ(dialog.PaperCombo()->itemText(0), QStringLiteral("A4"));
        EXPECT_EQ(dialog.PaperCombo()->itemText(2), QStringLiteral("16k"));
        EXPECT_EQ(dialog.PaperCombo()->currentText(), QStringLiteral("16k"));
        EXPECT_EQ(dialog.SizeEdit()->text(), QStringLiteral("19.5cm×270cm"));
        EXPECT_TRUE(dialog.SizeEdit()->isReadOnly());
        EXPECT_TRUE(dialog.HengxiangRadio()->isChecked());
        EXPECT_EQ(dialog.TopSpin()->maximum(), 999);
        // With HengxiangRadio checked, OnOK stores width 270 and height 195 for this paper.
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Yemian().width, 270);
        EXPECT_EQ(dialog.Yemian().height, 195);
    }
    {
        CSetCourseBiaoDayingYemian dialog(COURSEBIAOYEMIAN{});
        dialog.PaperCombo()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated in Qt, so the signal is raised by hand to run
        // the dialog's paper handler.
        Q_EMIT dialog.PaperCombo()->activated(1);
        dialog.TopSpin()->setValue(0);
        dialog.ZongxiangRadio()->click();
        dialog.OnOK();
        // Index 1 stores paper 8; after ZongxiangRadio the dialog stores direction 1 with 297 by
        // 420, and a top margin of 0 is accepted.
        EXPECT_EQ(dialog.Yemian().paper, 8);
        EXPECT_EQ(dialog.Yemian().direction, 1);
        EXPECT_EQ(dialog.Yemian().width, 297);
        EXPECT_EQ(dialog.Yemian().height, 420);
        EXPECT_EQ(dialog.Yemian().top, 0);
    }
    {
        // A changed paper shows the held margins again.
        CSetCourseBiaoDayingYemian dialog(COURSEBIAOYEMIAN{});
        // 55 is typed first, then the paper change reloads the held margin, 20, discarding the
        // edit.
        dialog.LeftSpin()->setValue(55);
        dialog.PaperCombo()->setCurrentIndex(1);
        Q_EMIT dialog.PaperCombo()->activated(1);
        EXPECT_EQ(dialog.LeftSpin()->value(), 20);
    }
    COURSEBIAOYEMIAN other;
    other.paper = 5;
    struct Case {
        COURSEBIAOYEMIAN y;
        int left;
        const char* message;
    };
    // Paper 5 is not in the list, and a left margin of 290 is refused for the default paper; both
    // messages use kNoPaperCaption.
    for (const Case& c : {Case{other, 20, kNoPaperText}, Case{COURSEBIAOYEMIAN{}, 290, kMarginsTooLargeText}}) {
        host.messages.clear();
        CSetCourseBiaoDayingYemian dialog(c.y);
        dialog.LeftSpin()->setValue(c.left);
        dialog.OnOK();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].caption, kNoPaperCaption);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // A refused OnOK leaves the dialog unaccepted and writes nothing back, so Yemian keeps the
        // input's left and width.
        EXPECT_EQ(dialog.Yemian().left, c.y.left);
        EXPECT_EQ(dialog.Yemian().width, c.y.width);
    }
}

TEST(TableSettingsDialog, FontsRatiosAndChecks) {
    ScriptedHost host;
    host.Install();
    COURSEBIAOFONT fonts;
    COURSEBIAOBILI bili;
    int asked = 0;
    // The chooser is static, so the test counts its calls and clears it at the end; it always
    // answers 16 pt at weight 700.
    CSetCourseBiaoDayingInfo::SetFontChooser([&](const LogFont&, QWidget*) -> std::optional<ChosenFont> {
        ++asked;
        ChosenFont c;
        c.family = "Noto Serif CJK SC";
        c.pointSize = 16;
        c.weight = 700;
        return c;
    });
    {
        CSetCourseBiaoDayingInfo dialog("第一学期", DateTime::FromFields(2026, 9, 1), fonts, bili, 96);
        EXPECT_EQ(dialog.TermEdit()->text(), QStringLiteral("第一学期"));
        EXPECT_EQ(dialog.DateEdit()->date(), QDate(2026, 9, 1));
        EXPECT_EQ(dialog.DateEdit()->displayFormat(), QStringLiteral("yyyy-MM-dd"));
        EXPECT_EQ(dialog.RatioSpin(0)->Buddy()->text(), QStringLiteral("1.20"));
        // Only the main font, zhulf, changes; the other entries keep the values passed in.
        dialog.FontButton(0)->click();
        EXPECT_EQ(asked, 1);
        // The last constructor argument, 96, is the dpi: 16 pt × 96 / 72 = 21.33, stored as 21 and
        // negated.
        EXPECT_EQ(dialog.Font().zhulf.lfHeight, -21);
        EXPECT_EQ(dialog.Font().zhulf.lfWeight, 700);
        EXPECT_EQ(dialog.Font().kejiezhu, fonts.kejiezhu);
        EXPECT_EQ(dialog.Font().kejiefu2, fonts.kejiefu2);

        // 课节高度 stepped up from 1.95 stops at 2.00.
        CQorSpinCtrl* kejie = dialog.RatioSpin(6);
        kejie->Buddy()->setText(QStringLiteral("1.95"));
        // Delta(-1) moves the value up; the second call shows 2.00 is held as the ceiling rather
        // than passed.
        kejie->Delta(-1);
        EXPECT_EQ(kejie->Buddy()->text(), QStringLiteral("2.00"));
        kejie->Delta(-1);
        EXPECT_EQ(kejie->Buddy()->text(), QStringLiteral("2.00"));

        dialog.DateEdit()->setDate(QDate(2027, 2, 3));
        dialog.TermEdit()->setText(QStringLiteral("第二学期"));
        // Zero counts as a valid ratio and is stored as 0.0.
        dialog.RatioSpin(1)->Buddy()->setText(QStringLiteral("0"));
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Bili().kejieHeight, 2.0);
        EXPECT_EQ(dialog.Bili().futitleHeight, 0.0);
        EXPECT_EQ(dialog.Term(), "第二学期");
        EXPECT_EQ(dialog.Date().GetMonth(), 2);
        EXPECT_TRUE(host.messages.empty());
    }
    struct Case {
        const char* text;
        const char* message;
    };
    // Text that does not parse gives kNotNumberText; negative, infinite and overflowing values
    // ("1e400" exceeds the double range) are refused with kBadRatioText.
    for (const Case& c : {Case{"abc", kNotNumberText}, Case{"-0.5", kBadRatioText}, Case{"inf", kBadRatioText},
                          Case{"1e400", kBadRatioText}}) {
        host.messages.clear();
        CSetCourseBiaoDayingInfo dialog("", DateTime::FromFields(2026, 9, 1), fonts, bili, 96);
        dialog.RatioSpin(3)->Buddy()->setText(QString::fromUtf8(c.text));
        dialog.OnOK();
        ASSERT_EQ(host.messages.size(), 1u) << c.text;
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // One refused field leaves Bili() at the values passed in.
        EXPECT_EQ(dialog.Bili().headWidth, bili.headWidth);
    }
    // Clears the static chooser so it does not outlive this test.
    CSetCourseBiaoDayingInfo::SetFontChooser(nullptr);
}

}  // namespace
