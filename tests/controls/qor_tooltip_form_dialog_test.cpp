/*
 * Tests the tooltip control relayed from a form view, the form view's fixed gradient, and a
 * dialog's key handling, painting and placement. TipTest installs FakeScreen so that cursor and
 * screen size come from the test, and clears it on teardown. Send delivers synthetic enter, leave
 * and press events synchronously. The tip is driven by calling its timer slots OnShowTimer and
 * OnWatchTimer directly instead of waiting, and its fields m_text, m_showX, m_showY and
 * m_ownerPositioned are read or set directly to build each case.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

#include "controls/control_geometry.h"
#include "controls/qor_dialog.h"
#include "controls/qor_form_view.h"
#include "controls/qor_tooltip_ctrl.h"
#include "controls/screen_source.h"
#include "controls_fixture.h"

namespace {

class FakeScreen : public qor::ScreenSource {
public:
    // The defaults keep the cursor clear of the screen's edges, so the first placement is not
    // clamped.
    QPoint cursor{100, 300};
    QSize screen{1024, 768};
    QPoint CursorPos() const override { return cursor; }
    QSize ScreenSize() const override { return screen; }
};

class TipTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The tooltip takes the cursor position and screen size from this source, so it is set
        // before any form is built; TearDown clears it so that it does not outlive the fixture.
        qor::SetScreenSource(fake);
        // The platform's own cursor away from the forms shown: the tip hears only of the
        // entries the test sends.
        QCursor::setPos(QPoint(799, 799));
    }
    void TearDown() override {
        qor::SetScreenSource(nullptr);
        ControlsTest::TearDown();
    }
    // Each event is built in the type its target expects: Enter needs a QEnterEvent, a press needs
    // a QMouseEvent with the left button, and anything else such as Leave goes as a bare QEvent.
    static void Send(QWidget* w, QEvent::Type type) {
        if (type == QEvent::Enter) {
            QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(w, &e);
        } else if (type == QEvent::MouseButtonPress) {
            QMouseEvent e(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        } else {
            QEvent e(type);
            QApplication::sendEvent(w, &e);
        }
    }
    std::shared_ptr<FakeScreen> fake = std::make_shared<FakeScreen>();
};

// A form view with two registered controls (one with an inner line edit) and one not.
struct Form {
    CQorFormView view;
    QPushButton* registered;
    QComboBox* combo;
    QLabel* plain;
    // Only the button and the combo are registered with the view's tooltip, the combo with a
    // three-line text whose middle line is blank; the label is left unregistered so that it can
    // stop a pending show.
    Form() {
        auto* layout = new QVBoxLayout(view.Content());
        registered = new QPushButton("增加");
        combo = new QComboBox;
        combo->setEditable(true);
        plain = new QLabel("全称");
        layout->addWidget(registered);
        layout->addWidget(combo);
        layout->addWidget(plain);
        view.m_tooltip->AddTool(registered, "增加一条记录");
        view.m_tooltip->AddTool(combo, "第一行\r\n\r\n第三行", 50);
        view.resize(300, 200);
        view.show();
        QApplication::processEvents();
    }
};

TEST_F(TipTest, RelayArmsOncePerEntryAndStopsOnUnregisteredWidgets) {
    Form f;
    CQorToolTipCtrl& tip = *f.view.m_tooltip;
    Send(f.registered, QEvent::Enter);
    EXPECT_TRUE(tip.ShowPending());
    EXPECT_EQ(tip.m_text, "增加一条记录");
    // Moving within the control does not restart it: the tip shows, then entering the
    // same control again (from its own child) does nothing.
    tip.OnShowTimer();
    EXPECT_TRUE(tip.isVisible());
    Send(f.registered, QEvent::Enter);
    EXPECT_FALSE(tip.ShowPending());
    // An unregistered widget stops a pending show.
    Send(f.combo->lineEdit(), QEvent::Enter);  // resolves to the combo box
    EXPECT_TRUE(tip.ShowPending());
    EXPECT_EQ(tip.m_text, "第一行\r\n\r\n第三行");
    Send(f.plain, QEvent::Enter);
    EXPECT_FALSE(tip.ShowPending());
    // Coming back arms it again; leaving the control disarms it.
    Send(f.combo, QEvent::Enter);
    EXPECT_TRUE(tip.ShowPending());
    Send(f.combo, QEvent::Leave);
    EXPECT_FALSE(tip.ShowPending());
    Send(f.combo, QEvent::Enter);
    EXPECT_TRUE(tip.ShowPending());
    // Any click relayed through the owner hides the tip.
    tip.OnShowTimer();
    ASSERT_TRUE(tip.isVisible());
    // The press lands on the unregistered label yet still hides the tip, so hiding does not depend
    // on which control was clicked.
    Send(f.plain, QEvent::MouseButtonPress);
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(TipTest, ShowsAboveTheCursorFittedToTheScreenAndWatchHides) {
    Form f;
    CQorToolTipCtrl& tip = *f.view.m_tooltip;
    tip.m_text = "第一行\r\n\r\n第三行";
    fake->cursor = QPoint(100, 300);
    // The tip is placed 10 right of the cursor and sits above it, its height the text box plus 25:
    // with the cursor at (100,300) the top is 300 - box height - 25.
    tip.OnShowTimer();
    const QSize box = tip.TextBoxSize();
    EXPECT_EQ(tip.geometry(), QRect(110, 300 - box.height() - 25, box.width(), box.height() + 25));
    EXPECT_TRUE(tip.Watching());
    // The three lines, the blank middle one included, lie inside the body.
    const QFontMetrics fm(qor::SongtiFont(12));
    // Each line takes the font height plus 5, with 5 more at the top, so three lines give
    // 3*(h+5)+5 and the blank line is counted.
    EXPECT_EQ(box.height(), 3 * (fm.height() + 5) + 5);
    // The mask covers the last pixel row of the third line, at 5 + 2*(h+5) + h - 1.
    EXPECT_TRUE(tip.mask().contains(QPoint(10, 5 + 2 * (fm.height() + 5) + fm.height() - 1)));

    // Near the right and bottom edges it ends at the edge.
    fake->cursor = QPoint(1020, 760);
    tip.OnShowTimer();
    // At (1020,760) the tip would run past 1024, so its right edge is pulled back to the screen's
    // edge while it stays above the cursor.
    EXPECT_EQ(tip.geometry().topLeft(), QPoint(1024 - box.width(), 760 - box.height() - 25));
    fake->cursor = QPoint(1020, 5);
    // With the cursor at y 5 the tip would start above the screen; its top comes out at 0 instead.
    tip.m_showY = 0;
    tip.OnShowTimer();
    EXPECT_EQ(tip.geometry().topLeft(), QPoint(1024 - box.width(), 0));
    // Once owner-positioned, the tip is placed at m_showX and m_showY rather than by the cursor;
    // with y 760 the top is pulled up to 768 minus the box height.
    tip.m_ownerPositioned = true;
    tip.m_showX = 500;
    tip.m_showY = 760;
    tip.OnShowTimer();
    EXPECT_EQ(tip.geometry().topLeft(), QPoint(500, 768 - box.height()));

    // The watch keeps the tip while the cursor stays put or is over the tip.
    tip.OnWatchTimer();
    EXPECT_TRUE(tip.isVisible());
    fake->cursor = tip.geometry().center();
    tip.OnWatchTimer();
    EXPECT_TRUE(tip.isVisible());
    fake->cursor = QPoint(5, 5);
    tip.OnWatchTimer();
    // Leaving both the old spot and the tip hides it and clears owner positioning and the watch
    // alike.
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.m_ownerPositioned);
    EXPECT_FALSE(tip.Watching());
}

TEST_F(TipTest, OwnerPositionedShowSuppressesRelayUntilHidden) {
    Form f;
    CQorToolTipCtrl& tip = *f.view.m_tooltip;
    tip.SetText("不能放在此处", false);
    // This sets the tip up the way an owner places it: coordinates clamped at 0, so 20 - 30
    // becomes 0, the flag set, then a show delay of 600.
    tip.m_showX = std::max(0, 400);
    tip.m_showY = std::max(0, 20 - 30);
    tip.m_ownerPositioned = true;
    tip.StartShowTimer(600);
    // While the tip is owner-positioned the relay leaves the text alone, so entering a registered
    // control does not replace it.
    Send(f.registered, QEvent::Enter);
    EXPECT_EQ(tip.m_text, "不能放在此处");
    tip.OnShowTimer();
    EXPECT_EQ(tip.geometry().topLeft(), QPoint(400, 0));
    EXPECT_TRUE(tip.m_ownerPositioned);
    // Clicks hide it even while owner-positioned.
    Send(f.plain, QEvent::MouseButtonPress);
    EXPECT_FALSE(tip.isVisible());
    // The tip is shown again, then hidden by the watch once the cursor is elsewhere, which clears
    // the flag; only after that does the relay arm again.
    tip.OnShowTimer();
    fake->cursor = QPoint(900, 700);
    tip.OnWatchTimer();
    EXPECT_FALSE(tip.m_ownerPositioned);
    Send(f.registered, QEvent::Enter);
    EXPECT_TRUE(tip.ShowPending());
}

TEST_F(TipTest, ATextEndingInABreakHasNoExtraLine) {
    CQorToolTipCtrl tip;
    const QFontMetrics fm(qor::SongtiFont(12));
    // A trailing CRLF adds no line: the height is one font height plus 5 above and below, and the
    // width is the text advance plus 20.
    tip.SetText("一行\r\n", false);
    EXPECT_EQ(tip.TextBoxSize().height(), fm.height() + 2 * 5);
    EXPECT_EQ(tip.TextBoxSize().width(), fm.horizontalAdvance("一行") + 20);
}

class FormViewTest : public ControlsTest {};

TEST_F(FormViewTest, GradientStaysFixedWhileTheFormScrolls) {
    CQorFormView view;
    view.SetVirtualSize(200, 1000);
    new QLabel("标签", view.Content());
    view.resize(300, 300);
    view.show();
    QApplication::processEvents();
    ASSERT_GT(view.verticalScrollBar()->maximum(), 0);
    const int h = view.viewport()->height();
    auto check = [&](const QImage& img) {
        // The gradient is sampled at x 250 near the viewport's top, a third of the way down, and
        // at its bottom; repeating the checks after scrolling 400 shows it is drawn in viewport
        // rather than canvas coordinates.
        EXPECT_TRUE(ColourNear(img, 250, 0, RGB(0, 220, 220)));
        EXPECT_TRUE(ColourNear(img, 250, h / 3, RGB(0, 138, 138)));
        EXPECT_TRUE(ColourNear(img, 250, h - 1, RGB(64, 64, 64)));
    };
    check(view.viewport()->grab().toImage());
    view.verticalScrollBar()->setValue(400);
    QApplication::processEvents();
    check(view.viewport()->grab().toImage());

    // A theme change shows at the next repaint.
    g_ZhutiInfo.FormBKColor2 = RGB(255, 0, 0);
    EXPECT_TRUE(ColourNear(view.viewport()->grab().toImage(), 250, h - 1, RGB(255, 0, 0)));
}

class RefusingDialog : public CQorDialog {
public:
    int oks = 0, cancels = 0;
    bool refuse = true;

protected:
    // Every call is counted, and the base is called only when not refusing, so a refused OK or
    // Cancel leaves the dialog open.
    void OnOK() override {
        ++oks;
        if (!refuse) CQorDialog::OnOK();
    }
    void OnCancel() override {
        ++cancels;
        if (!refuse) CQorDialog::OnCancel();
    }
};

void Key(QWidget* w, int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(FormViewTest, DialogMayRefuseEnterAndEscape) {
    RefusingDialog d;
    d.show();
    QApplication::processEvents();
    Key(&d, Qt::Key_Return);
    Key(&d, Qt::Key_Escape);
    // close() also reaches OnCancel, which brings cancels to 2 after Escape; both are refused, so
    // the dialog stays visible.
    d.close();
    EXPECT_EQ(d.oks, 1);
    EXPECT_EQ(d.cancels, 2);
    EXPECT_TRUE(d.isVisible());
    d.refuse = false;
    Key(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    d.show();
    Key(&d, Qt::Key_Enter);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // A default button takes Enter itself.
    auto* button = new QPushButton("增加", &d);
    // With a default button, Return clicks the button instead of calling OnOK, and the dialog
    // stays open.
    button->setDefault(true);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    d.show();
    QApplication::processEvents();
    const int oks = d.oks;
    Key(&d, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(d.oks, oks);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(FormViewTest, DialogGradientShowsBehindLabelsButNotEdits) {
    CQorDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* label = new QLabel("          ");
    auto* check = new QCheckBox("          ");
    auto* edit = new QLineEdit;
    layout->addWidget(label);
    layout->addWidget(check);
    layout->addWidget(edit);
    d.resize(300, 300);
    d.show();
    QApplication::processEvents();
    const QImage img = Grab(d);
    // The samples are taken 2 pixels inside each widget's right edge, past the space-only text:
    // green with no red means the gradient shows through the label and the check box, while the
    // edit paints white.
    const QColor under_label = img.pixelColor(label->geometry().right() - 2, label->geometry().center().y());
    const QColor under_check = img.pixelColor(check->geometry().right() - 2, check->geometry().center().y());
    const QColor in_edit = img.pixelColor(edit->geometry().center());
    EXPECT_GT(under_label.green(), 100);
    EXPECT_LT(under_label.red(), 10);
    EXPECT_GT(under_check.green(), 80);
    EXPECT_LT(under_check.red(), 10);
    EXPECT_EQ(in_edit, QColor(Qt::white));
    EXPECT_TRUE(ColourNear(img, 299, 0, RGB(0, 204, 204)));
    EXPECT_TRUE(ColourNear(img, 299, 100, RGB(0, 128, 128)));
    EXPECT_TRUE(ColourNear(img, 299, 299, RGB(0, 80, 53)));
}

}  // namespace

TEST(QorDialogTest, KeepsItsCaptionAndItsPlaceAndOpensBesideTheOthers) {
    QWidget home;
    home.setGeometry(0, 0, 700, 500);
    home.show();
    // A dialog placed in pixels keeps the size it first shows with, and its caption.
    CQorDialog placed(&home);
    placed.setWindowTitle(QStringLiteral("一个相当长的对话框标题"));
    placed.resize(120, 90);
    placed.show();
    QApplication::processEvents();
    const QFontMetrics fm(placed.font());
    // CaptionWidth turns the title's advance and the font height into the width the caption needs;
    // the dialog widens to it, and that width with the shown height of 90 becomes its minimum, so
    // resize(1,1) is clamped to it.
    const int caption = qor::CaptionWidth(fm.horizontalAdvance(placed.windowTitle()), fm.height());
    EXPECT_EQ(placed.minimumSize(), QSize(caption, 90));
    EXPECT_EQ(placed.width(), caption);
    placed.resize(1, 1);
    EXPECT_EQ(placed.size(), QSize(caption, 90));
    placed.hide();

    // Two floating dialogs opened at one place stand side by side.
    CQorDialog first(&home);
    CQorDialog second(&home);
    // Both ask for the same rect; the first keeps it, and the second is moved until the two frames
    // no longer overlap.
    for (CQorDialog* d : {&first, &second}) {
        d->setWindowTitle(QStringLiteral("浮动"));
        d->setGeometry(350, 100, 250, 200);
    }
    first.show();
    second.show();
    QApplication::processEvents();
    EXPECT_EQ(first.geometry().topLeft(), QPoint(350, 100));
    EXPECT_FALSE(second.frameGeometry().intersects(first.frameGeometry()));
    // A modal one opens where it is asked to.
    CQorDialog modal(&home);
    modal.setWindowTitle(QStringLiteral("模态"));
    modal.setGeometry(350, 100, 250, 200);
    modal.setModal(true);
    modal.show();
    EXPECT_EQ(modal.geometry().topLeft(), QPoint(350, 100));
    modal.hide();
}

// A modal dialog larger than a laptop's screen opens whole on it, frame included, cut to it:
// its buttons at the bottom stay in reach.
TEST(QorDialogTest, AModalOneLargerThanTheScreenOpensCutToIt) {
    // The screen is 1366x768 with 4/24/4/4 frame margins, and the dialog asks to be 790 high at y
    // 30, so with its frame it would need 818 pixels, more than the screen has.
    struct LaptopScreen : qor::ScreenSource {
        QPoint CursorPos() const override { return {}; }
        QSize ScreenSize() const override { return {1366, 768}; }
        QMargins FrameMargins(const QWidget&) const override { return {4, 24, 4, 4}; }
    };
    qor::SetScreenSource(std::make_shared<LaptopScreen>());
    QWidget home;
    home.setGeometry(0, 24, 1366, 744);
    home.show();
    CQorDialog modal(&home);
    modal.setWindowTitle(QStringLiteral("电脑自动排课"));
    modal.setGeometry(200, 30, 800, 790);
    modal.setModal(true);
    modal.show();
    QApplication::processEvents();
    // With the screen source's margins added back, the framed dialog must lie inside the screen;
    // only its height is cut, and its width stays 800.
    const QRect framed = modal.geometry().marginsAdded(QMargins(4, 24, 4, 4));
    EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(framed)) << framed.y() << " " << framed.height();
    EXPECT_EQ(modal.width(), 800);
    modal.hide();
    // This test installs its own source outside a fixture, so it clears it itself.
    qor::SetScreenSource(nullptr);
}
