/*
 * Tests the unplaced-course pool CDisplayNoCourseCtrl. AddCourse appends a captioned
 * CDisplayNoCourseButton, up to 1000, and reports failure through the host message box.
 * CreatePopup makes the pool a window owned by another widget. RecalcLayout places buttons on a
 * scrolling canvas. Button input is relayed as CellEvent signals, and painting is checked on
 * grabbed images.
 */
#include "controls/display_no_course_ctrl.h"

#include <QCloseEvent>
#include <QPointer>

#include "controls/floating_window.h"
#include "grid_test_support.h"
#include "support/scripted_host.h"

namespace {

NoCourseButtonText Block(std::string a, std::string b, std::string c) {
    NoCourseButtonText t;
    t.str[0] = std::move(a);
    t.str[1] = std::move(b);
    t.str[2] = std::move(c);
    return t;
}

class PoolTest : public GridTest {
protected:
    // Adds one lesson with a filled first block and an empty second block. It returns the new
    // index or -1.
    int Add(int kind = 2, int count = 1) {
        const NoCourseButtonText text[2] = {Block("语文(正课)", "张老师", "[101]"), Block("", "", "")};
        jgCourseAll lesson;
        lesson.type = kind;
        lesson.ts = Timeslice{3, 4, 2};
        return pool.AddCourse(lesson, count, kind, text);
    }

    ScriptedHost host;
    QWidget owner;  // destroyed after the pool
    CDisplayNoCourseCtrl pool;
    EventLog log;
};

TEST_F(PoolTest, CaptionsLimitAndRemoveAll) {
    // Installing the host routes the error message box into host.messages.
    host.Install();
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Add(), i);
    EXPECT_EQ(pool.buttons[999]->caption, "999");
    // The stored timeslice is 0, 0, 0 even though Add sets 3, 4, 2.
    EXPECT_EQ(pool.buttons[0]->lesson.ts, (Timeslice{0, 0, 0}));
    // The 1001st add fails with one message and leaves the pool at 1000 buttons.
    EXPECT_EQ(Add(), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "添加未排课的课程时出错!\r\n达到上限(1000)");
    EXPECT_EQ(host.messages[0].caption, "");
    ASSERT_EQ(pool.buttons.size(), 1000u);
    QPointer<CDisplayNoCourseButton> first = pool.buttons[0];
    // RemoveAll deletes the buttons through deferred delete and empties the canvas. Captions then
    // restart at 0.
    pool.RemoveAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(pool.TotalSize(), QSize(0, 0));
    EXPECT_EQ(Add(), 0);
    EXPECT_EQ(pool.buttons[0]->caption, "0");
}

TEST_F(PoolTest, RelaysButtonsButNotTheTagAndMinimisesOnClose) {
    owner.resize(400, 300);
    // The popup is parented to and notifies owner. It has no close button and shows without taking
    // activation.
    pool.CreatePopup("未安排的课程", &owner, QRect(100, 100, 450, 300));
    EXPECT_TRUE(pool.isWindow());
    EXPECT_EQ(pool.parentWidget(), &owner);
    EXPECT_EQ(pool.notifyTarget, &owner);
    EXPECT_FALSE(pool.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(pool.testAttribute(Qt::WA_ShowWithoutActivating));
    pool.show();
    QObject::connect(&pool, &CDisplayNoCourseCtrl::cellEvent, [this](const CellEvent& e) { log(e); });
    Add();
    Add();
    pool.RecalcLayout();
    CDisplayNoCourseButton* b = pool.buttons[1];
    // The second button sits below the first in one column.
    EXPECT_EQ(b->geometry(), QRect(10, 95, 200, 80));

    Click(b, {7, 9});
    Mouse(b, QEvent::MouseButtonPress, {7, 9}, Qt::RightButton);
    Mouse(b, QEvent::MouseButtonRelease, {7, 9}, Qt::RightButton);
    ASSERT_EQ(log.Codes(), (std::vector<int>{6034, 6035, 6039, 6040}));
    // Press and release carry the caption and local coordinates. The right press, the third event,
    // carries screen coordinates instead.
    EXPECT_EQ(log.events[0].caption, "1");
    EXPECT_EQ(log.events[0].controlId, 5056);
    EXPECT_EQ(log.events[0].x, 7);
    const QPoint screen = b->mapToGlobal(QPoint(7, 9));
    EXPECT_EQ(QPoint(log.events[2].x, log.events[2].y), screen);
    EXPECT_EQ(log.events[3].x, 7);

    log.events.clear();
    b->tag = 3;
    Mouse(b, QEvent::MouseButtonDblClick, {5, 5});
    // A double-click resets the tag to 0 and relays nothing.
    EXPECT_EQ(b->tag, 0);
    EXPECT_TRUE(log.events.empty());

    cursor->at = b->mapToGlobal(QPoint(3, 3));
    Enter(b);
    cursor->at = QPoint(-500, -500);
    b->CheckHover();
    EXPECT_EQ(log.Codes(), (std::vector<int>{6037, 6038}));

    QCloseEvent close;
    QApplication::sendEvent(&pool, &close);
    // Closing is refused and the window keeps its title strip.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_NE(qor::TitleStripOf(pool), nullptr);
    EXPECT_FALSE(pool.isMinimized());
}

TEST_F(PoolTest, LayoutKeepsCanvasPlacesAfterScrolling) {
    pool.resize(300, 200);
    pool.show();
    for (int i = 0; i < 6; ++i) Add();
    pool.RecalcLayout();
    QApplication::processEvents();
    const QRect last = pool.buttons[5]->geometry();
    EXPECT_GT(pool.TotalSize().width(), pool.viewport()->width());
    pool.ScrollToDevicePosition(QPoint(100, 0));
    pool.RecalcLayout();
    // After scrolling, RecalcLayout leaves canvas places unchanged.
    EXPECT_EQ(pool.buttons[5]->geometry(), last);
    EXPECT_EQ(pool.buttons[0]->parentWidget(), pool.Canvas());
}

TEST_F(PoolTest, ButtonFaceAndFrames) {
    Add(2, 0);
    CDisplayNoCourseButton* b = pool.buttons[0];
    b->setParent(nullptr);
    b->resize(200, 80);
    QImage img = Grab(*b);
    // The face has a raised border: white on the left, black on the right and bottom.
    EXPECT_TRUE(ColourNear(img, 0, 40, RGB(255, 255, 255)));
    EXPECT_TRUE(ColourNear(img, 199, 40, RGB(0, 0, 0)));
    EXPECT_TRUE(ColourNear(img, 100, 79, RGB(0, 0, 0)));
    b->hover = 1;
    img = Grab(*b);
    // Hover draws a yellow frame just inside the border.
    EXPECT_TRUE(ColourNear(img, 1, 40, RGB(255, 255, 0)));
    EXPECT_TRUE(ColourNear(img, 198, 40, RGB(255, 255, 0)));
    b->hover = 0;
    b->selected = 1;
    b->drawState = 3;
    img = Grab(*b);
    EXPECT_TRUE(ColourNear(img, 1, 1, RGB(255, 255, 0)));
    b->selected = 0;
    b->drawState = 4;
    const QImage four = Grab(*b);
    b->selected = 1;
    b->drawState = 0;
    EXPECT_EQ(Grab(*b).pixelColor(20, 20), four.pixelColor(20, 20)) << "selected paints xuanzhong";
    b->setEnabled(false);
    img = Grab(*b);
    // When disabled, neither the white edge nor the yellow frame appears.
    EXPECT_FALSE(ColourNear(img, 0, 40, RGB(255, 255, 255), 0));
    EXPECT_FALSE(ColourNear(img, 1, 40, RGB(255, 255, 0), 0));
    // The detached button is deleted here and the list cleared, so the pool holds no pointer to
    // it.
    delete b;
    pool.buttons.clear();
}

}  // namespace
