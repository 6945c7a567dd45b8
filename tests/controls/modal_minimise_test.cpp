// A modal dialog minimised by the window system, which minimises it with the windows it is
// transient for (openbox minimises from the top of the chain: the main window, then every
// window over it, and may give the dialog back before it says it minimised it): those
// windows come back at once, and the dialog shrinks to the strip of its title at its place
// where its hints offer a minimise box, or comes back whole where they do not. A click on
// the strip gives it back, maximised where it was; ended as a strip, it opens whole again.
// Its floating windows wait while it is a strip.
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>

#include "controls/floating_window.h"
#include "controls/screen_source.h"
#include "grid_test_support.h"
#include "support/qt/window_walker.h"

namespace {

class ModalMinimiseTest : public GridTest {};

void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST_F(ModalMinimiseTest, TheWindowsUnderItComeBackAndItIsAStripWhereItOffersAMinimiseBox) {
    struct Case {
        const char* name;
        bool offers;     // its hints give it a minimise box
        bool dialogToo;  // the window system says the dialog is minimised too, or only the main window
    };
    for (const Case& c : {Case{"with a minimise box", true, true}, Case{"without one", false, true},
                          Case{"the dialog given back before the window system says so", true, false}}) {
        SCOPED_TRACE(c.name);
        QMainWindow main;
        main.setGeometry(100, 100, 900, 700);
        main.show();
        QDialog dialog(&main);
        dialog.setWindowTitle(QStringLiteral("电脑自动排课"));
        dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowMaximizeButtonHint |
                              (c.offers ? Qt::WindowMinimizeButtonHint : Qt::WindowType(0)));
        new QPushButton(QStringLiteral("开始排课"), &dialog);
        dialog.setGeometry(300, 200, 500, 400);
        dialog.setModal(true);
        dialog.show();
        Settle();
        const QRect normal = dialog.geometry();

        if (c.dialogToo)
            MinimiseAsTheWindowSystem({&main, &dialog});
        else
            MinimiseAsTheWindowSystem({&main});
        EXPECT_FALSE(main.isMinimized());
        EXPECT_FALSE(dialog.isMinimized());
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(qor::TitleStripOf(dialog) != nullptr, c.offers);
        if (!c.offers) {
            EXPECT_EQ(dialog.geometry(), normal);
            dialog.hide();
            continue;
        }
        EXPECT_EQ(dialog.geometry().topLeft(), normal.topLeft());
        EXPECT_LT(dialog.height(), normal.height() / 4);
        ASSERT_TRUE(ClickTitleStrip(dialog));
        EXPECT_EQ(qor::TitleStripOf(dialog), nullptr);
        EXPECT_EQ(dialog.geometry(), normal);

        // Ended while a strip, it opens whole the next time.
        MinimiseAsTheWindowSystem({&main, &dialog});
        ASSERT_NE(qor::TitleStripOf(dialog), nullptr);
        dialog.hide();
        dialog.show();
        Settle();
        EXPECT_EQ(qor::TitleStripOf(dialog), nullptr);
        EXPECT_EQ(dialog.geometry(), normal);
        dialog.hide();
    }
}

// A dialog with a minimise box, modal over a main window.
struct ModalOverMain {
    ModalOverMain() {
        main.setGeometry(100, 100, 900, 700);
        main.show();
        dialog.setWindowTitle(QStringLiteral("查看课程表"));
        dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
        dialog.setGeometry(300, 200, 500, 400);
        dialog.setModal(true);
    }
    QMainWindow main;
    QDialog dialog{&main};
};

// Its floating windows wait while it is a strip and come back when the strip is given back.
TEST_F(ModalMinimiseTest, ItsFloatingWindowsWaitForItsStripToBeGivenBack) {
    ModalOverMain w;
    w.dialog.show();
    QWidget pool(&w.dialog, Qt::Tool);
    pool.setWindowTitle(QStringLiteral("未排课课程"));
    pool.resize(300, 120);
    qor::MakeFloating(pool, w.dialog);
    pool.show();
    Settle();
    ASSERT_TRUE(pool.isVisible());

    MinimiseAsTheWindowSystem({&w.main, &w.dialog});
    ASSERT_NE(qor::TitleStripOf(w.dialog), nullptr);
    EXPECT_FALSE(pool.isVisible());
    ASSERT_TRUE(ClickTitleStrip(w.dialog));
    EXPECT_TRUE(pool.isVisible());
    EXPECT_EQ(qor::TitleStripOf(pool), nullptr);
    w.dialog.hide();
}

// Maximised, it comes back maximised from its strip, though the window system's word on the
// strip, read before it took the strip, passed it for maximised still.
TEST_F(ModalMinimiseTest, MaximisedItsStripComesBackMaximisedWhateverTheWindowSystemSaidOfIt) {
    ModalOverMain w;
    w.dialog.showMaximized();
    Settle();
    const QRect maximised = w.dialog.geometry();
    ASSERT_TRUE(w.dialog.isMaximized());

    MinimiseAsTheWindowSystem({&w.main, &w.dialog});
    ASSERT_NE(qor::TitleStripOf(w.dialog), nullptr);
    EXPECT_LT(w.dialog.height(), maximised.height() / 4);
    // The window's state as the window system's late word leaves it; the widget's own was
    // dropped with the geometry.
    w.dialog.windowHandle()->setWindowStates(Qt::WindowMaximized);
    Settle();
    ASSERT_TRUE(ClickTitleStrip(w.dialog));
    EXPECT_TRUE(w.dialog.isMaximized());
    EXPECT_EQ(w.dialog.geometry(), maximised);
    w.dialog.hide();
}

// A window that the window system took off the screen may report a frame smaller than itself
// on a side: no frame drawn, so that its strip is not placed by it.
TEST(DrawnFrame, AFrameSmallerThanTheWindowOnASideIsNoneDrawn) {
    const QRect window(300, 200, 500, 400);
    struct Case {
        QRect frame;
        QMargins drawn;
    };
    for (const Case& c : {Case{window.adjusted(-4, -24, 4, 4), QMargins(4, 24, 4, 4)}, Case{window, QMargins()},
                          Case{window.adjusted(0, -24, 0, 0), QMargins(0, 24, 0, 0)},
                          Case{window.adjusted(-4, -24, -10, 4), QMargins()},
                          Case{QRect(window.topLeft() - QPoint(4, 24), QSize(101, 25)), QMargins()}}) {
        SCOPED_TRACE(testing::Message() << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x"
                                        << c.frame.height());
        EXPECT_EQ(qor::DrawnFrame(c.frame, window), c.drawn);
    }
}

}  // namespace
