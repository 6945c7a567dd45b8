// A floating window and the window it serves: where it opens, whether it takes the focus,
// and how it follows that window out of sight and back.
#include <QDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>

#include "controls/floating_window.h"
#include "grid_test_support.h"

namespace {

// On the fixture's 1920 x 1080 screen.
class FloatingWindowTest : public GridTest {};

void SettleFloatingEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

QRect RectOnScreen(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

// A dialog with one large button at its left and a tool window of it, not yet shown, that
// would open over the button.
struct DialogAndTool {
    DialogAndTool() {
        dialog.setGeometry(300, 200, 600, 400);
        button->setGeometry(10, 10, 200, 380);
        dialog.show();
        SettleFloatingEvents();
        tool->setGeometry(dialog.geometry().left() + 50, dialog.geometry().top() + 50, 300, 200);
        qor::MakeFloating(*tool, dialog);
    }
    QDialog dialog;
    QPushButton* button = new QPushButton(QStringLiteral("确定"), &dialog);
    QWidget* tool = new QWidget(&dialog, Qt::Tool);
};

TEST_F(FloatingWindowTest, OpensClearOfTheControlsOfTheWindowItServesWithoutTheFocus) {
    DialogAndTool w;
    w.tool->show();
    SettleFloatingEvents();
    EXPECT_EQ(qor::ServedWindow(*w.tool), &w.dialog);
    EXPECT_EQ(qor::ServedWindow(w.dialog), nullptr);
    EXPECT_FALSE(w.tool->frameGeometry().intersects(RectOnScreen(*w.button)));
    EXPECT_TRUE(w.tool->testAttribute(Qt::WA_ShowWithoutActivating));

    // A modal one takes the focus as modal dialogs do.
    QDialog modal(&w.dialog);
    qor::MakeFloating(modal, w.dialog);
    modal.setModal(true);
    modal.show();
    EXPECT_FALSE(modal.testAttribute(Qt::WA_ShowWithoutActivating));
    modal.hide();
}

TEST_F(FloatingWindowTest, OverAWindowThatFillsTheScreenGoesWhereItHidesNoFilledCell) {
    // A table over the whole screen shows three rows of two columns; around them it shows
    // nothing.
    QDialog dialog;
    dialog.setGeometry(0, 0, 1920, 1080);
    auto* table = new QTableWidget(3, 2, &dialog);
    table->setGeometry(dialog.rect());
    table->setColumnWidth(0, 100);
    table->setColumnWidth(1, 100);
    table->horizontalHeader()->setStretchLastSection(false);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column) table->setItem(row, column, new QTableWidgetItem(QStringLiteral("张伟")));
    dialog.show();
    SettleFloatingEvents();
    auto* tool = new QWidget(&dialog, Qt::Tool);
    tool->setGeometry(100, 100, 400, 300);
    qor::MakeFloating(*tool, dialog);
    tool->show();
    SettleFloatingEvents();
    const QRect cells(table->viewport()->mapToGlobal(QPoint(0, 0)),
                      QSize(table->horizontalHeader()->length(), table->verticalHeader()->length()));
    const QRect header(table->horizontalHeader()->mapToGlobal(QPoint(0, 0)), table->horizontalHeader()->size());
    EXPECT_FALSE(tool->frameGeometry().intersects(cells));
    EXPECT_FALSE(tool->frameGeometry().intersects(header));
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(tool->frameGeometry()));
}

// Only a table's cells are its grid: right of them, over the table's scroll bar, a floating
// window finds room that leaves the table's rows and the list box beside it in sight.
TEST_F(FloatingWindowTest, BesideATableItMayStandOverTheTablesScrollBarRatherThanAListBox) {
    struct Unframed : TestCursor {
        QMargins FrameMargins(const QWidget&) const override { return {}; }
    };
    qor::SetScreenSource(std::make_shared<Unframed>());
    QDialog dialog;
    dialog.setGeometry(0, 0, 1920, 1080);
    auto* table = new QTableWidget(60, 8, &dialog);
    table->setGeometry(0, 0, 1000, 1080);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int row = 0; row < 60; ++row)
        for (int column = 0; column < 8; ++column) table->setItem(row, column, new QTableWidgetItem(QStringLiteral("张伟")));
    auto* list = new QListWidget(&dialog);
    list->addItems({QStringLiteral("语文组"), QStringLiteral("数学组")});
    dialog.show();
    SettleFloatingEvents();
    // The room between the table's cells and the list box, less the gap a floating window keeps.
    const QRect cells = RectOnScreen(*table->viewport());
    const int room = 400;
    list->setGeometry(cells.right() + 1 + 10 + room, 0, 1920 - (cells.right() + 11 + room), 1080);
    ASSERT_TRUE(table->verticalScrollBar()->isVisible());
    auto* tool = new QWidget(&dialog, Qt::Tool);
    tool->setGeometry(100, 100, room, 300);
    qor::MakeFloating(*tool, dialog);
    tool->show();
    SettleFloatingEvents();
    EXPECT_FALSE(tool->frameGeometry().intersects(cells));
    EXPECT_FALSE(tool->frameGeometry().intersects(RectOnScreen(*list)));
}

TEST_F(FloatingWindowTest, HidesWhileTheDialogItServesIsClosedAndComesBackWithIt) {
    DialogAndTool w;
    w.tool->show();
    SettleFloatingEvents();
    const QPoint placed = w.tool->pos();
    w.dialog.hide();
    SettleFloatingEvents();
    EXPECT_FALSE(w.tool->isVisible());
    w.dialog.show();
    SettleFloatingEvents();
    EXPECT_TRUE(w.tool->isVisible());
    EXPECT_EQ(w.tool->pos(), placed);

    // Shown while the dialog is closed, it waits for the dialog.
    w.dialog.hide();
    w.tool->hide();
    w.tool->show();
    SettleFloatingEvents();
    EXPECT_FALSE(w.tool->isVisible());
    w.dialog.show();
    SettleFloatingEvents();
    EXPECT_TRUE(w.tool->isVisible());

    // Closed by its owner, it stays closed when the dialog comes back.
    w.tool->hide();
    w.dialog.hide();
    w.dialog.show();
    SettleFloatingEvents();
    EXPECT_FALSE(w.tool->isVisible());

    // Made floating while the dialog is closed, it waits for the dialog too.
    w.dialog.hide();
    auto* late = new QWidget(&w.dialog, Qt::Tool);
    qor::MakeFloating(*late, w.dialog);
    late->show();
    SettleFloatingEvents();
    EXPECT_FALSE(late->isVisible());
    w.dialog.show();
    SettleFloatingEvents();
    EXPECT_TRUE(late->isVisible());
}

// Moved, the dialog leaves its tool window where it is; closed, moved and shown again, it
// finds its tool window placed anew, clear of its controls where they now stand.
TEST_F(FloatingWindowTest, ComesBackPlacedAnewAgainstTheDialogItServesShownAgainElsewhere) {
    DialogAndTool w;
    w.tool->show();
    SettleFloatingEvents();
    const QRect placed = w.tool->geometry();
    ASSERT_FALSE(placed.intersects(RectOnScreen(*w.button)));
    // The dialog's button moved under the tool window.
    const QPoint overTool = w.dialog.pos() + placed.topLeft() - RectOnScreen(*w.button).topLeft();
    w.dialog.move(overTool);
    SettleFloatingEvents();
    ASSERT_TRUE(placed.intersects(RectOnScreen(*w.button)));
    EXPECT_EQ(w.tool->geometry(), placed);

    w.dialog.hide();
    SettleFloatingEvents();
    w.dialog.move(overTool + QPoint(0, 40));
    w.dialog.show();
    SettleFloatingEvents();
    EXPECT_TRUE(w.tool->isVisible());
    EXPECT_FALSE(w.tool->geometry().intersects(RectOnScreen(*w.button)));
}

TEST_F(FloatingWindowTest, MinimisedItIsAStripUntilClickedOrShownAgainByItsOwner) {
    DialogAndTool w;
    w.tool->setWindowTitle(QStringLiteral("查看变动情况"));
    w.tool->show();
    SettleFloatingEvents();
    const QRect normal = w.tool->geometry();
    for (const bool closed : {false, true}) {
        w.tool->showMinimized();
        SettleFloatingEvents();
        ASSERT_NE(qor::TitleStripOf(*w.tool), nullptr);
        EXPECT_FALSE(w.tool->isMinimized());
        EXPECT_TRUE(w.tool->isVisible());
        EXPECT_EQ(w.tool->geometry().topLeft(), normal.topLeft());
        EXPECT_LT(w.tool->height(), normal.height());
        if (closed) {
            // Closed as a strip, it comes whole when its owner shows it again.
            w.tool->hide();
            w.tool->show();
        } else {
            QWidget* strip = qor::TitleStripOf(*w.tool);
            QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->rect().center());
        }
        SettleFloatingEvents();
        EXPECT_EQ(qor::TitleStripOf(*w.tool), nullptr) << closed;
        EXPECT_EQ(w.tool->geometry(), normal) << closed;
    }
}

// The window system shows a window that does not take the focus, and gives a minimised
// window back, where it likes in the stacking, under the window it serves at times: once the
// window system shows it, the first time and as a strip, it is raised over that window.
TEST_F(FloatingWindowTest, ShownByTheWindowSystemItIsRaisedOverTheWindowItServes) {
    struct RaisingScreen : TestCursor {
        void Raise(QWidget& w) const override {
            raised.emplace_back(&w, qor::TitleStripOf(w) != nullptr);
            w.raise();
        }
        mutable std::vector<std::pair<const QWidget*, bool>> raised;  // the window, a strip then
    };
    auto screen = std::make_shared<RaisingScreen>();
    qor::SetScreenSource(screen);
    DialogAndTool w;
    w.tool->setWindowTitle(QStringLiteral("未排课课程"));
    w.tool->show();
    SettleFloatingEvents();
    ASSERT_TRUE(w.tool->windowHandle() && w.tool->windowHandle()->isExposed());
    EXPECT_EQ(screen->raised, (std::vector<std::pair<const QWidget*, bool>>{{w.tool, false}}));

    screen->raised.clear();
    w.tool->showMinimized();
    SettleFloatingEvents();
    ASSERT_NE(qor::TitleStripOf(*w.tool), nullptr);
    ASSERT_FALSE(screen->raised.empty());
    EXPECT_EQ(screen->raised.back(), std::make_pair(static_cast<const QWidget*>(w.tool), true));
}

// X11 window managers minimise a window with the one it is transient for (openbox minimises
// that window and all its transients): a floating window that is not modal is transient for
// none (but a modal one it floats for), so that it is minimised alone, to its strip.
TEST_F(FloatingWindowTest, OnlyAModalOneIsTransientForTheWindowItServes) {
    DialogAndTool w;
    w.tool->show();
    SettleFloatingEvents();
    ASSERT_NE(w.tool->windowHandle(), nullptr);
    EXPECT_EQ(w.tool->windowHandle()->transientParent(), nullptr);

    QDialog modal(&w.dialog);
    qor::MakeFloating(modal, w.dialog);
    modal.setModal(true);
    modal.show();
    ASSERT_NE(modal.windowHandle(), nullptr);
    EXPECT_EQ(modal.windowHandle()->transientParent(), w.dialog.windowHandle());
    modal.hide();
}

// A modal window blocks every other window but those transient for it: one floating for a
// modal window (the pool of 查看课程表) takes the user's clicks, whole or as its strip.
TEST_F(FloatingWindowTest, OneFloatingForAModalWindowTakesClicks) {
    QDialog modal;
    modal.setGeometry(300, 200, 600, 400);
    modal.setModal(true);
    modal.show();
    SettleFloatingEvents();
    QWidget pool(&modal, Qt::Window);
    pool.setWindowTitle(QStringLiteral("未排课课程"));
    pool.setGeometry(300, 650, 600, 150);
    auto* button = new QPushButton(QStringLiteral("语文"), &pool);
    button->setGeometry(10, 10, 200, 80);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    qor::MakeFloating(pool, modal);
    pool.show();
    SettleFloatingEvents();
    ASSERT_NE(pool.windowHandle(), nullptr);

    // Through the window system's path, where a blocked window's clicks end.
    QTest::mouseClick(pool.windowHandle(), Qt::LeftButton, Qt::NoModifier, button->geometry().center());
    SettleFloatingEvents();
    EXPECT_EQ(clicks, 1);
    pool.showMinimized();
    SettleFloatingEvents();
    QWidget* strip = qor::TitleStripOf(pool);
    ASSERT_NE(strip, nullptr);
    QTest::mouseClick(pool.windowHandle(), Qt::LeftButton, Qt::NoModifier, strip->geometry().center());
    SettleFloatingEvents();
    EXPECT_EQ(qor::TitleStripOf(pool), nullptr);
    modal.hide();
}

// Minimised with the window it serves (the user minimised that window, or the window system
// minimised its floating windows with it), it goes with that window, whole or a strip, and
// comes back as it was: it is no strip of its own making.
TEST_F(FloatingWindowTest, MinimisedWithTheWindowItServesItGoesAndComesBackAsItWas) {
    DialogAndTool w;
    w.tool->setWindowTitle(QStringLiteral("调课参数"));
    w.tool->show();
    SettleFloatingEvents();
    const QRect normal = w.tool->geometry();
    for (const bool strip : {false, true}) {
        if (strip) {
            w.tool->showMinimized();
            SettleFloatingEvents();
            ASSERT_NE(qor::TitleStripOf(*w.tool), nullptr);
        }
        const QRect before = w.tool->geometry();
        w.dialog.showMinimized();
        w.tool->showMinimized();
        SettleFloatingEvents();
        EXPECT_FALSE(w.tool->isVisible()) << strip;
        EXPECT_EQ(qor::TitleStripOf(*w.tool) != nullptr, strip);

        w.dialog.showNormal();
        SettleFloatingEvents();
        EXPECT_TRUE(w.tool->isVisible()) << strip;
        EXPECT_FALSE(w.tool->isMinimized()) << strip;
        EXPECT_EQ(qor::TitleStripOf(*w.tool) != nullptr, strip);
        EXPECT_EQ(w.tool->geometry(), before) << strip;
    }
    QWidget* bar = qor::TitleStripOf(*w.tool);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->rect().center());
    SettleFloatingEvents();
    EXPECT_EQ(w.tool->geometry(), normal);
}

// The floating windows of one window are raised once each, in the order the user last
// touched them, when that window is activated: not once for each of them. Each is followed by
// the floating windows it serves in turn (增加代课's mini timetable), which stand above it.
TEST_F(FloatingWindowTest, ItsFloatingWindowsAreRestackedOnceWhenTheWindowItServesIsActivated) {
    struct CountingScreen : TestCursor {
        void Raise(QWidget& w) const override {
            raised.push_back(&w);
            w.raise();
        }
        mutable std::vector<const QWidget*> raised;
    };
    auto screen = std::make_shared<CountingScreen>();
    qor::SetScreenSource(screen);
    DialogAndTool w;
    QWidget* second = new QWidget(&w.dialog, Qt::Tool);
    QWidget* third = new QWidget(&w.dialog, Qt::Tool);
    for (QWidget* tool : {second, third}) {
        tool->resize(120, 80);
        qor::MakeFloating(*tool, w.dialog);
    }
    QWidget* ofSecond = new QWidget(second, Qt::Tool);
    ofSecond->resize(120, 80);
    qor::MakeFloating(*ofSecond, *second);
    for (QWidget* tool : {third, w.tool, ofSecond, second}) {
        tool->show();
        SettleFloatingEvents();
    }
    const std::vector<const QWidget*> touched = {third, w.tool, second, ofSecond};

    screen->raised.clear();
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(w.dialog.windowHandle(), &focusIn);
    SettleFloatingEvents();
    EXPECT_EQ(screen->raised, touched);
}

TEST_F(FloatingWindowTest, AModalOneStaysOpenWhileTheWindowItServesHidesAndComesBack) {
    DialogAndTool w;
    QDialog modal(&w.dialog);
    modal.resize(200, 150);
    qor::MakeFloating(modal, w.dialog);
    bool shownWhileAway = false, shownWhenBack = false;
    QTimer::singleShot(0, &modal, [&] {
        w.dialog.hide();
        SettleFloatingEvents();
        shownWhileAway = modal.isVisible();
        w.dialog.show();
        SettleFloatingEvents();
        shownWhenBack = modal.isVisible();
        if (shownWhenBack) modal.accept();
    });
    EXPECT_EQ(modal.exec(), QDialog::Accepted);
    EXPECT_TRUE(shownWhileAway);
    EXPECT_TRUE(shownWhenBack);
}

TEST_F(FloatingWindowTest, HidesWhileItsViewIsBehindAnotherAndGoesWithIt) {
    QMdiArea area;
    area.setViewMode(QMdiArea::TabbedView);
    area.resize(800, 600);
    area.show();
    auto* view = new QWidget;
    QPointer<QMdiSubWindow> own = area.addSubWindow(view);
    own->showMaximized();
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->showMaximized();
    area.setActiveSubWindow(own);
    SettleFloatingEvents();
    QPointer<QWidget> tool = new QWidget(view, Qt::Tool);
    tool->resize(200, 150);
    qor::MakeFloating(*tool, *view);
    tool->show();
    SettleFloatingEvents();
    EXPECT_TRUE(tool->isVisible());

    area.setActiveSubWindow(other);
    SettleFloatingEvents();
    EXPECT_FALSE(tool->isVisible());
    area.setActiveSubWindow(own);
    SettleFloatingEvents();
    EXPECT_TRUE(tool->isVisible());
    // Another view closed brings its own back in front.
    area.setActiveSubWindow(other);
    other->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SettleFloatingEvents();
    EXPECT_TRUE(tool->isVisible());

    own->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tool.isNull());
}

}  // namespace
