// The parameters dialog of the actual-lesson statistic, offscreen.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "substitute/kejie_tongji_canshu_dlg.h"
#include "support/scripted_host.h"

namespace {

// Each test installs a fresh ScriptedHost in SetUp, so any message box the dialog raises is
// recorded in host.messages instead of shown; the tests expect that list to be empty or to hold
// exactly one entry.
class CanshuDlgTest : public ::testing::Test {
protected:
    void SetUp() override { host.Install(); }
    // Sends only a key press, with no release; sendEvent delivers it before returning, so the
    // dialog's reaction can be checked on the next line.
    static void Key(QWidget& w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &press);
    }
    ScriptedHost host;
};

TEST_F(CanshuDlgTest, ShowsTheHeldParameters) {
    KeshiTongjiCanshu c;
    c.fangjia = 0;
    c.daike = 1;
    c.heban_xishu = 2.5;
    c.heban_fangshi = kHebanPlusOne;
    CKejieTongji_Canshu_Dlg d(c);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("设置课时统计参数"));
    EXPECT_FALSE(d.m_fangjiaCheck->isChecked());
    EXPECT_TRUE(d.m_daikeCheck->isChecked());
    // The coefficient is shown with two decimals in the spin box's buddy line edit, so a held 2.5
    // reads "2.50".
    EXPECT_EQ(d.m_xishuSpin->Buddy()->text(), QStringLiteral("2.50"));
    // As these checks show, kHebanPlusOne ticks the second of the three formula radios.
    EXPECT_FALSE(d.m_formulaRadios[0]->isChecked());
    EXPECT_TRUE(d.m_formulaRadios[1]->isChecked());
    EXPECT_FALSE(d.m_formulaRadios[2]->isChecked());
    d.show();
    d.adjustSize();
    EXPECT_TRUE(d.grab().toImage().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/kejie_tongji_canshu_dlg.png")));
    // A held 2.5 survives 确定 although the arrows stop at 2.
    d.m_okButton->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(d.Canshu().heban_xishu, 2.5);
    EXPECT_EQ(d.Canshu().fangjia, 0);
    EXPECT_EQ(d.Canshu().heban_fangshi, kHebanPlusOne);
    EXPECT_TRUE(host.messages.empty());

    // 2099 matches no formula, so the dialog opens with none of the three radios ticked.
    c.heban_fangshi = 2099;
    CKejieTongji_Canshu_Dlg other(c);
    for (CQorRadio* r : other.m_formulaRadios) EXPECT_FALSE(r->isChecked());
    other.m_formulaRadios[2]->click();
    EXPECT_EQ(other.Canshu().heban_fangshi, kHebanPlain);  // at once, before 确定
}

TEST_F(CanshuDlgTest, ArrowsStayInsideTheirRange) {
    KeshiTongjiCanshu c;
    c.heban_xishu = 1.95;
    CKejieTongji_Canshu_Dlg d(c);
    d.m_xishuSpin->stepBy(1);
    EXPECT_EQ(d.m_xishuSpin->Buddy()->text(), QStringLiteral("2.00"));
    d.m_xishuSpin->stepBy(1);
    EXPECT_EQ(d.m_xishuSpin->Buddy()->text(), QStringLiteral("2.00"));
    // A step starts from whatever text is in the buddy, not from the last value the arrows
    // produced.
    d.m_xishuSpin->Buddy()->setText(QStringLiteral("0.05"));
    d.m_xishuSpin->stepBy(-1);
    EXPECT_EQ(d.m_xishuSpin->Buddy()->text(), QStringLiteral("0.00"));
}

TEST_F(CanshuDlgTest, EscAndTheCloseBoxDoNothing) {
    CKejieTongji_Canshu_Dlg d{KeshiTongjiCanshu{}};
    d.show();
    // Esc leaves the dialog open, and close() returns false because the close is refused.
    Key(d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.close());
    EXPECT_TRUE(d.isVisible());
    // Enter is 确定.
    d.m_fangjiaCheck->setChecked(false);
    // Return accepts the dialog like 确定, and the unticked fangjia box is stored as 0.
    Key(d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Canshu().fangjia, 0);
}

TEST_F(CanshuDlgTest, CoefficientTexts) {
    // Letters, a comma decimal, an empty text, infinity, a value that overflows a double, and 1e12
    // are each refused: one Ok-only message, the dialog stays open, and heban_xishu keeps its
    // default of 0.0.
    for (const char* refused : {"abc", "0,5", "", "inf", "1e400", "1e12"}) {
        CKejieTongji_Canshu_Dlg d{KeshiTongjiCanshu{}};
        d.show();
        d.m_xishuSpin->Buddy()->setText(QString::fromUtf8(refused));
        d.m_okButton->click();
        EXPECT_TRUE(d.isVisible()) << refused;
        ASSERT_EQ(host.messages.size(), 1u) << refused;
        EXPECT_EQ(host.messages[0].text, "请输入一个数字。");
        EXPECT_EQ(host.messages[0].buttons, MsgButtons::Ok);
        EXPECT_DOUBLE_EQ(d.Canshu().heban_xishu, 0.0);
        // Clears the recorded messages so that each refused text is checked for exactly one
        // message of its own.
        host.Clear();
    }
    // Accepted texts include a negative value and one with surrounding spaces, which are trimmed;
    // typed values are not held to the arrows' range.
    const std::pair<const char*, double> taken[] = {{"-0.5", -0.5}, {"2.5", 2.5}, {" 0.57 ", 0.57}, {"2", 2.0}};
    for (const auto& [text, value] : taken) {
        CKejieTongji_Canshu_Dlg d{KeshiTongjiCanshu{}};
        d.show();
        d.m_xishuSpin->Buddy()->setText(QString::fromUtf8(text));
        d.m_okButton->click();
        EXPECT_FALSE(d.isVisible()) << text;
        EXPECT_DOUBLE_EQ(d.Canshu().heban_xishu, value);
    }
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
