/*
 * Drives QorScrollWnd through canvas sizing, bar visibility, page and line steps, wheel handling,
 * painting, scale-to-fit and centring. Each test builds a window, sets its canvas with
 * SetScrollSizes or SetScaleToFitSize, shows it and lets processEvents lay it out before checking
 * the bars, the canvas widget's geometry or grabbed pixels. The Wheel helper reports whether the
 * event was accepted, which is how a scroll the window keeps is told apart from one left to its
 * parent.
 */
#include <QApplication>
#include <QPainter>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "controls/qor_scroll_wnd.h"
#include "controls_fixture.h"

namespace {

class ScrollWndTest : public ControlsTest {};

// Whether the window accepted the wheel.
bool Wheel(QorScrollWnd& w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Only the y delta is set, so negative values scroll down and positive ones up. The event goes
    // straight to the viewport at a fixed point inside it.
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.viewport(), &e);
    return e.isAccepted();
}

TEST_F(ScrollWndTest, SizesBeforeShowingAndBars) {
    QorScrollWnd w;
    EXPECT_EQ(w.Mode(), QorScrollWnd::kText);
    EXPECT_EQ(w.TotalSize(), QSize(0, 0));
    EXPECT_EQ(w.focusPolicy(), Qt::StrongFocus);
    w.SetScrollSizes(700, 450);
    // Page and line derive from the canvas as a tenth and a hundredth with integer division, so
    // 700x450 gives a 70x45 page and 450/100 = 4 for the line.
    EXPECT_EQ(w.PageSize(), QSize(70, 45));
    EXPECT_EQ(w.LineSize(), QSize(7, 4));
    w.resize(300, 200);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.Canvas()->size(), QSize(700, 450));
    EXPECT_TRUE(w.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(w.verticalScrollBar()->isVisible());
    // The handle follows the visible size, the single step is the line.
    EXPECT_EQ(w.verticalScrollBar()->pageStep(), w.viewport()->height());
    EXPECT_EQ(w.verticalScrollBar()->singleStep(), 4);
    EXPECT_EQ(w.horizontalScrollBar()->singleStep(), 7);

    // A canvas narrower than the viewport gives no horizontal bar.
    w.SetScrollSizes(250, 450);
    QApplication::processEvents();
    EXPECT_EQ(w.horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(w.verticalScrollBar()->isVisible());
    // ... unless the vertical bar takes the room it needs.
    w.SetScrollSizes(w.viewport()->width() + w.verticalScrollBar()->width() - 2, 450);
    QApplication::processEvents();
    EXPECT_GT(w.horizontalScrollBar()->maximum(), 0);
    // Everything fits: no bars.
    w.SetScrollSizes(100, 100);
    QApplication::processEvents();
    EXPECT_FALSE(w.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(w.verticalScrollBar()->isVisible());
}

TEST_F(ScrollWndTest, PageActionsMoveATenthOfTheCanvas) {
    QorScrollWnd w;
    w.SetScrollSizes(700, 4500);
    w.resize(300, 200);
    w.show();
    QApplication::processEvents();
    QScrollBar* v = w.verticalScrollBar();
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(v->value(), 450);
    EXPECT_EQ(w.Canvas()->y(), -450);
    v->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(v->value(), 0);
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v->value(), 45);
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&w, &pageDown);
    EXPECT_EQ(v->value(), 495);
    // Thumb tracking moves the canvas at once.
    v->setSliderDown(true);
    v->setSliderPosition(1000);
    EXPECT_EQ(w.Canvas()->y(), -1000);
    v->setSliderDown(false);
    EXPECT_EQ(v->value(), 1000);
}

TEST_F(ScrollWndTest, WheelScrollsTenLinesCappedAtAPageDownwards) {
    QorScrollWnd w;
    w.SetScrollSizes(700, 450);  // line 4, page 45
    w.resize(300, 200);
    w.show();
    QApplication::processEvents();
    QScrollBar* v = w.verticalScrollBar();
    Wheel(w, -120);
    EXPECT_EQ(v->value(), 40);
    Wheel(w, -240);
    EXPECT_EQ(v->value(), 85);
    Wheel(w, 120);
    EXPECT_EQ(v->value(), 45);
    Wheel(w, 12);  // rounds to one line up, which scrolls a page
    EXPECT_EQ(v->value(), 0);
    // Neither modified wheel changes the position, which stays at 0.
    Wheel(w, -120, Qt::ControlModifier);
    Wheel(w, -120, Qt::ShiftModifier);
    EXPECT_EQ(v->value(), 0);
}

TEST_F(ScrollWndTest, WheelScrollsHorizontallyWithOnlyAHorizontalBar) {
    QorScrollWnd w;
    w.SetScrollSizes(3000, 50);  // line 30, page 300
    w.resize(300, 200);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.verticalScrollBar()->maximum(), 0);
    // Only the horizontal bar has range, so the vertical wheel moves it by ten 30-pixel lines,
    // 300, which is also the page.
    Wheel(w, -120);
    EXPECT_EQ(w.horizontalScrollBar()->value(), 300);
    EXPECT_EQ(w.Canvas()->x(), -300);
}

// With nothing to scroll the wheel is left unaccepted, so that Qt hands it on to the widget
// around, a view that scrolls; with a bar the window keeps it.
TEST_F(ScrollWndTest, WheelWithNothingToScrollIsLeftToTheWindowAround) {
    QorScrollWnd w;
    w.SetScrollSizes(100, 100);
    w.resize(250, 150);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(Wheel(w, -120));
    w.SetScrollSizes(100, 400);
    QApplication::processEvents();
    EXPECT_TRUE(Wheel(w, -120));
    EXPECT_GT(w.verticalScrollBar()->value(), 0);
}

class DrawingWnd : public QorScrollWnd {
public:
    int resized = 0;

protected:
    void OnDraw(QPainter& p) override { p.fillRect(10, 10, 20, 20, Qt::red); }
    void OnSize(QSize viewport) override {
        ++resized;
        // The canvas is set from inside the resize hook, at least 150x120, so its width follows
        // the viewport whenever the viewport is wider than 150.
        SetScrollSizes(std::max(viewport.width(), 150), std::max(viewport.height(), 120));
    }
};

TEST_F(ScrollWndTest, PaintsWhiteThenTheDrawingAndResizeHookSetsCanvas) {
    DrawingWnd w;
    w.resize(200, 100);
    w.show();
    QApplication::processEvents();
    EXPECT_GT(w.resized, 0);
    EXPECT_EQ(w.Canvas()->width(), w.viewport()->width());
    EXPECT_GE(w.Canvas()->height(), 120);
    const QImage img = w.Canvas()->grab().toImage();
    EXPECT_TRUE(ColourNear(img, 2, 2, RGB(255, 255, 255)));
    EXPECT_TRUE(ColourNear(img, 15, 15, RGB(255, 0, 0)));

}

TEST_F(ScrollWndTest, ScaleToFitDrawsIntoTheViewportWithoutBars) {
    QorScrollWnd w;
    w.SetScrollSizes(1000, 1000);
    w.resize(200, 100);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.verticalScrollBar()->isVisible());
    w.SetScaleToFitSize(50, 50);
    QApplication::processEvents();
    EXPECT_EQ(w.Mode(), QorScrollWnd::kScaleToFit);
    EXPECT_FALSE(w.verticalScrollBar()->isVisible());
    EXPECT_EQ(w.Canvas()->size(), w.viewport()->size());
    w.resize(260, 180);
    QApplication::processEvents();
    EXPECT_EQ(w.Canvas()->size(), w.viewport()->size());
}

TEST_F(ScrollWndTest, CentreFlagAndPopup) {
    QWidget owner;
    QorScrollWnd w;
    w.SetScrollSizes(100, 60);
    w.SetCenter(true);
    // CreatePopup makes the window top-level with the given title, owner and rect, and a maximize
    // button.
    ASSERT_TRUE(w.CreatePopup("未排课程", &owner, QRect(10, 10, 300, 200)));
    EXPECT_TRUE(w.isWindow());
    EXPECT_EQ(w.windowTitle(), "未排课程");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    w.show();
    QApplication::processEvents();
    const QSize client = w.viewport()->size();
    // Centred, with a canvas smaller than the client area, the scroll position is minus half the
    // spare room: a 280-wide client and a 100-wide canvas give -90, and the canvas sits at the
    // opposite point.
    EXPECT_EQ(w.GetDeviceScrollPosition(),
              QPoint(-((client.width() - 100) / 2), -((client.height() - 60) / 2)));
    EXPECT_EQ(w.Canvas()->pos(), -w.GetDeviceScrollPosition());
}

}  // namespace
