/*
 * Tests for the program's buttons and small controls, driven by synthetic Qt events sent straight
 * to the widgets and checked on pixels read from grabs. CQorButton moves through its states on
 * enter, press, release and leave, and its face is sampled at three rows. The target opener and
 * the screen source are global hooks that tests replace with recording doubles; the fixture puts
 * both back before the base teardown. The remaining tests cover the spin control, which clamps the
 * text of its buddy, a static that must erase a longer text, exclusive radios, a check box and a
 * two-colour swatch.
 */
#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <memory>

#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "controls/screen_source.h"
#include "controls/target_opener.h"
#include "controls_fixture.h"

namespace {

// Teardown hands null to both hooks because the opener lambda in
// ShellButtonAndLinkOpenTheirTargets captures a local vector by reference, which is gone once that
// test returns.
class ButtonTest : public ControlsTest {
protected:
    void TearDown() override {
        qor::SetTargetOpener(nullptr);
        qor::SetScreenSource(nullptr);
        ControlsTest::TearDown();
    }
};

void Enter(QWidget* w) {
    // sendEvent delivers at once, so the state can be read on the next line without the real
    // cursor moving or the event loop running.
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w, &e);
}

void Leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

void Mouse(QWidget* w, QEvent::Type type, QPoint at = {10, 10}) {
    // A press holds the left button; a release reports NoButton as still held, since the button
    // that changed is already up.
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Face colours at the top row, the split row and the bottom row, at a column away from
// the caption and the rounded corners.
void ExpectFace(CQorButton& b, COLORREF top, COLORREF mid, COLORREF bottom) {
    const QImage img = b.grab().toImage();
    const int x = 8;
    const int h = b.height();
    EXPECT_TRUE(ColourNear(img, x, 0, top));
    // The split row for the 30 px test button is 30 * 2 / 5 = 12.
    EXPECT_TRUE(ColourNear(img, x, h * 2 / 5, mid));
    EXPECT_TRUE(ColourNear(img, x, h - 1, bottom));
}

TEST_F(ButtonTest, FaceFollowsStateAndTheme) {
    QWidget host;
    host.resize(120, 50);
    auto* button = new CQorButton("确定", &host);
    CQorButton& b = *button;
    b.setGeometry(5, 5, 100, 30);
    host.show();
    QApplication::processEvents();
    Leave(&b);  // the offscreen cursor may sit on the button
    EXPECT_EQ(b.State(), CQorButton::kNormal);
    // The normal face: light top, mid band, dark bottom.
    ExpectFace(b, RGB(228, 228, 255), RGB(163, 163, 209), RGB(0, 0, 120));

    Enter(&b);
    EXPECT_EQ(b.State(), CQorButton::kHover);
    // M = lighten((163,163,209), 0.4) = (228,228,255); D = lighten((0,0,120), 0.8) = (0,0,216).
    ExpectFace(b, RGB(255, 255, 255), RGB(228, 228, 255), RGB(0, 0, 216));
    Mouse(&b, QEvent::MouseButtonPress);
    EXPECT_EQ(b.State(), CQorButton::kPressed);
    // Pressed draws the same face as hover; only the state differs.
    ExpectFace(b, RGB(255, 255, 255), RGB(228, 228, 255), RGB(0, 0, 216));
    Mouse(&b, QEvent::MouseButtonRelease);
    EXPECT_EQ(b.State(), CQorButton::kHover);
    Leave(&b);
    EXPECT_EQ(b.State(), CQorButton::kNormal);

    // The disabled look is flat with a white top.
    b.setEnabled(false);
    ExpectFace(b, RGB(255, 255, 255), RGB(243, 243, 243), RGB(243, 243, 243));
    EXPECT_EQ(b.State(), CQorButton::kDisabled);
    b.setEnabled(true);
    // grab() repaints, so the face reads the theme global at paint time; only the bottom band
    // follows BtnBKColor2.
    g_ZhutiInfo.BtnBKColor2 = RGB(120, 0, 0);
    ExpectFace(b, RGB(228, 228, 255), RGB(163, 163, 209), RGB(120, 0, 0));
    EXPECT_EQ(b.State(), CQorButton::kNormal);

    // Rounded corners: the corner pixel is outside the mask.
    EXPECT_FALSE(b.mask().contains(QPoint(0, 0)));
    // The centre of the 100x30 button is inside the mask.
    EXPECT_TRUE(b.mask().contains(QPoint(50, 15)));
}

TEST_F(ButtonTest, ShellButtonAndLinkOpenTheirTargets) {
    std::vector<QString> opened;
    // The opener records each target instead of opening it, in the order the controls ask.
    qor::SetTargetOpener([&](const QString& t) { opened.push_back(t); });
    QWidget host;
    auto* shell = new CQorShellButton("联系我们", "mailto:office@example.org", &host);
    shell->setGeometry(0, 0, 100, 30);
    auto* link = new CQorLinkCtrl(&host);
    link->Create("https://example.org", QRect(0, 40, 160, 24));
    host.resize(200, 100);
    host.show();
    QApplication::processEvents();
    shell->click();
    // The link opens only on a full press and release pair sent to it.
    Mouse(link, QEvent::MouseButtonPress);
    Mouse(link, QEvent::MouseButtonRelease);
    EXPECT_EQ(opened, (std::vector<QString>{"mailto:office@example.org", "https://example.org"}));

    // Hover colours: the face lightens and the watch turns it off once the cursor left.
    struct Cursor : qor::ScreenSource {
        QPoint at;
        QPoint CursorPos() const override { return at; }
        QSize ScreenSize() const override { return {1024, 768}; }
    };
    // Shared so that the test can still move the cursor after handing the source over.
    auto cursor = std::make_shared<Cursor>();
    qor::SetScreenSource(cursor);
    // Sample one pixel at (2, 12) before any hover.
    EXPECT_TRUE(ColourNear(link->grab().toImage(), 2, 12, RGB(50, 60, 20)));
    Enter(link);
    EXPECT_TRUE(link->Hovering());
    EXPECT_TRUE(ColourNear(link->grab().toImage(), 2, 12, RGB(70, 80, 20)));
    cursor->at = link->mapToGlobal(QPoint(5, 5));
    // CheckHover polls the screen source's cursor, not events: a point inside keeps the hover, and
    // (5, 50) lies below the 24 px high link, so the hover ends and the face returns to its normal
    // colour.
    link->CheckHover();
    EXPECT_TRUE(link->Hovering());
    cursor->at = link->mapToGlobal(QPoint(5, 50));
    link->CheckHover();
    EXPECT_FALSE(link->Hovering());
    EXPECT_TRUE(ColourNear(link->grab().toImage(), 2, 12, RGB(50, 60, 20)));
}

TEST_F(ButtonTest, SpinStepsItsBuddy) {
    CQorSpinCtrl spin;
    spin.Buddy()->setText("0.95");
    // With the default range, 0.95 steps up to 1.00 and stays there on the next step; 0.05 steps
    // down to 0.00; two decimals are always shown.
    spin.stepBy(1);  // up arrow
    EXPECT_EQ(spin.Buddy()->text(), "1.00");
    spin.stepBy(1);
    EXPECT_EQ(spin.Buddy()->text(), "1.00");
    spin.Buddy()->setText("0.05");
    spin.stepBy(-1);
    EXPECT_EQ(spin.Buddy()->text(), "0.00");
    // Text that is no number gives 0.00 after a step up.
    spin.Buddy()->setText("a1");
    spin.stepBy(1);
    EXPECT_EQ(spin.Buddy()->text(), "0.00");
    spin.m_minimum = 0.5;
    spin.m_maximum = 3.0;
    spin.m_step = 0.25;
    // SetValue clamps 9 to the maximum 3.00; one step down of 0.25 then gives 2.75.
    spin.SetValue(9);
    EXPECT_EQ(spin.Buddy()->text(), "3.00");
    EXPECT_DOUBLE_EQ(spin.Value(), 3.0);
    spin.stepBy(-1);
    EXPECT_EQ(spin.Buddy()->text(), "2.75");
}

TEST_F(ButtonTest, StaticLeavesNoTraceOfALongerText) {
    QWidget parent;
    parent.resize(300, 40);
    parent.setAutoFillBackground(true);
    QPalette pal;
    pal.setColor(QPalette::Window, QColor(0, 128, 128));
    parent.setPalette(pal);
    auto* label = new CQorStatic("很长很长很长很长的一行提示文字", &parent);
    label->setGeometry(0, 0, 300, 40);
    parent.show();
    QApplication::processEvents();
    const QImage before = Grab(parent);
    // Counts pixels whose green is below 60 in the right half; the teal background has green 128,
    // so only glyphs of the long text count.
    int dark = 0;
    for (int x = 150; x < 300; ++x)
        for (int y = 0; y < 40; ++y) dark += before.pixelColor(x, y).green() < 60;
    ASSERT_GT(dark, 0);
    label->SetText("短");
    QApplication::processEvents();
    const QImage after = Grab(parent);
    // From x = 60 on, every pixel must be background again: the short text leaves nothing of the
    // long one behind.
    for (int x = 60; x < 300; ++x)
        for (int y = 0; y < 40; ++y) ASSERT_TRUE(ColourNear(after, x, y, RGB(0, 128, 128)));
}

TEST_F(ButtonTest, RadiosAreExclusiveAndDrawTheirDot) {
    QWidget parent;
    auto* a = new CQorRadio("按班级", &parent);
    auto* b = new CQorRadio("按教师", &parent);
    a->setGeometry(0, 0, 120, 30);
    b->setGeometry(0, 30, 120, 30);
    parent.resize(150, 60);
    parent.show();
    // Both radios share a parent, so clicking b unchecks a.
    a->setChecked(true);
    b->click();
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    const QImage img = b->grab().toImage();
    // Pixels sampled at (7, 14) for the dot and at (2, 14) for the ring, with a tolerance of 10.
    EXPECT_TRUE(ColourNear(img, 7, 14, RGB(50, 150, 50), 10));  // dot centre
    EXPECT_TRUE(ColourNear(img, 2, 14, RGB(255, 255, 255), 10));  // white ring
    const QImage unchecked = a->grab().toImage();
    EXPECT_TRUE(ColourNear(unchecked, 7, 14, RGB(255, 255, 255), 10));

    CQorCheckBox check("显示教师");
    check.resize(120, 20);
    check.click();
    EXPECT_TRUE(check.isChecked());
}

TEST_F(ButtonTest, ColourSwatchRunsLeftToRight) {
    CQorColorStatic swatch;
    swatch.m_colour1 = RGB(255, 0, 0);
    swatch.m_colour2 = RGB(0, 0, 255);
    swatch.resize(100, 20);
    const QImage img = swatch.grab().toImage();
    // The first and last columns of the 100 px swatch hold m_colour1 and m_colour2.
    EXPECT_TRUE(ColourNear(img, 0, 10, RGB(255, 0, 0)));
    EXPECT_TRUE(ColourNear(img, 99, 10, RGB(0, 0, 255)));
}

}  // namespace
