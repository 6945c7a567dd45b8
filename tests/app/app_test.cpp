/*
 * Tests the application layer inside the running CCourseApp: the main window title, how
 * ExceptionGuard reports exceptions from event handlers and slots, the startup check for the
 * pinyin table, and the QtHost message box, covering its shape, text cutting, width, Escape and
 * Enter keys, owner window, cursor and calls from other threads. Most tests install a ScriptedHost
 * that records messages, then compare the recorded text, caption, icon and buttons. Tests that
 * need a real box use QtHost with a QTimer or singleShot that finds the visible QMessageBox among
 * the top-level widgets and clicks a button, because MessageBox blocks until answered.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/course_app.h"
#include "controls/exception_guard.h"
#include "app/main_frame.h"
#include "platform/db.h"
#include "platform/exception.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "platform/qt/qt_host.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

// Throws from its event handler for every custom event and counts those it gets.
class ThrowingWidget : public QWidget {
public:
    // Counted before the throw, so the test can see the handler ran even though it never returns
    // normally.
    int received = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            ++received;
            throw InvalidArgException("bad index");
        }
        return QWidget::event(e);
    }
};

TEST(MainFrame, IsTitledWithTheProgramVersion) {
    CMainFrame frame;
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("青禾智编2.0.8"));
}

TEST(ExceptionGuard, EventHandlerExceptionReachesTheUserAndTheProgramGoesOn) {
    // The check needs the running instance to be a CCourseApp; the throws below must be caught
    // there for the three messages to appear.
    ASSERT_NE(qobject_cast<CCourseApp*>(QCoreApplication::instance()), nullptr);
    ScriptedHost host;
    host.Install();
    ThrowingWidget widget;

    // sendEvent delivers this one directly; the two posted events go through processEvents, so
    // three deliveries give three messages.
    QEvent direct(QEvent::User);
    QCoreApplication::sendEvent(&widget, &direct);
    // Through the event loop as well, twice: the loop survives the first one.
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    EXPECT_EQ(widget.received, 3);
    ASSERT_EQ(host.messages.size(), 3u);
    for (const auto& m : host.messages) {
        // An InvalidArgException is shown as an internal error under the program caption.
        EXPECT_EQ(m.text, "程序内部错误: bad index");
        EXPECT_EQ(m.caption, "青禾智编2.0");
        EXPECT_EQ(m.buttons, MsgButtons::Ok);
    }
}

TEST(ExceptionGuard, GuardedSlotReportsAndReturns) {
    ScriptedHost host;
    host.Install();
    QPushButton button;
    int calls = 0;
    // clicked carries the checked flag as a bool; GuardSlot wraps lambdas with and without
    // arguments alike.
    QObject::connect(&button, &QPushButton::clicked, GuardSlot([&](bool) {
                         ++calls;
                         throw std::runtime_error("课程不存在");
                     }));
    // click() emits pressed before clicked, so the message for throw 42 is first, and only its
    // being non-empty is checked here; the case table below gives its text.
    QObject::connect(&button, &QPushButton::pressed, GuardSlot([] { throw 42; }));
    button.click();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, "程序内部错误: 课程不存在");
    EXPECT_EQ(host.messages[1].caption, "青禾智编2.0");
    EXPECT_FALSE(host.messages[0].text.empty());
}

// Named faults keep their own text under 错误提示; a DbError with code 5 gets the file-in-use text
// before the driver message; other exceptions get the internal-error prefix, and a non-exception
// throw gets the unknown-error text, both under the program caption.
TEST(ExceptionGuard, NamedFaultsShowTheirOwnTextOthersAreInternalErrors) {
    const struct {
        std::function<void()> body;
        const char* text;
        const char* caption;
    } cases[] = {
        {[] { throw NamedFaultException("课程表数据有误: 课程 00009 的科目 S99 不存在."); },
         "课程表数据有误: 课程 00009 的科目 S99 不存在.", "错误提示"},
        {[] { throw InvalidArgException("index out of range"); }, "程序内部错误: index out of range", "青禾智编2.0"},
        {[] { throw DbError("SQLite", "database is locked", "database is locked", 5); },
         "文件正被其他程序使用,请稍后再试.\nADO访问出错:SQLite database is locked", "错误提示"},
        {[] { throw 42; }, "发生未知错误。", "青禾智编2.0"},
    };
    for (const auto& c : cases) {
        ScriptedHost host;
        host.Install();
        // A fresh ScriptedHost for each case, so each sees exactly one message.
        Guarded(c.body);
        ASSERT_EQ(host.messages.size(), 1u) << c.text;
        EXPECT_EQ(host.messages[0].text, c.text);
        EXPECT_EQ(host.messages[0].caption, c.caption) << c.text;
    }
}

TEST(StartUp, MissingPinyinTableIsReported) {
    ScriptedHost host;
    host.Install();
    // The app directory is swapped for an empty temp dir, so the table cannot be found and a Stop
    // box is recorded; then the program dir loads it without a message, the saved dir is put back
    // and g_HanziKu is emptied.
    const auto savedDir = g_strAppDir;
    TempDir dir;
    g_strAppDir = dir.path();
    EXPECT_FALSE(CCourseApp::LoadPinyinTable());
    ASSERT_EQ(host.messages.size(), 1u);
    const auto& m = host.messages[0];
    EXPECT_EQ(m.text, "初始化汉字库失败!");
    EXPECT_EQ(m.caption, "初始化失败");
    EXPECT_EQ(m.icon, MsgIcon::Stop);
    EXPECT_EQ(m.buttons, MsgButtons::Ok);

    host.Clear();
    g_strAppDir = QH_PROGRAM_DIR;
    EXPECT_TRUE(CCourseApp::LoadPinyinTable());
    EXPECT_TRUE(host.messages.empty());
    g_strAppDir = savedDir;
    g_HanziKu.clear();
}

TEST(QtHost, MessageBoxShape) {
    // CR LF becomes LF, "<b>" stays literal because the format is plain text, the empty caption
    // falls back to the program title, and Cancel reads 取消.
    HostMessageBox box("第一行\r\n第二行 <b>", "", MsgButtons::YesNoCancel, MsgIcon::Question, nullptr);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("青禾智编2.0"));
    EXPECT_EQ(box.text(), QStringLiteral("第一行\n第二行 <b>"));
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.icon(), QMessageBox::Question);
    EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));

    // A given caption replaces the program title, and the Stop icon is shown as Critical.
    HostMessageBox stop("x", "初始化失败", MsgButtons::Ok, MsgIcon::Stop, nullptr);
    EXPECT_EQ(stop.windowTitle(), QStringLiteral("初始化失败"));
    EXPECT_EQ(stop.icon(), QMessageBox::Critical);
}

// A text past its bound keeps its first characters and its last line, where the program's
// questions stand, with "…" for the middle: laying out a text of megabytes, whatever made it,
// would freeze the window for minutes. A cut falls between two characters as the user sees
// them: never between CR and LF, never before a combining mark.
TEST(QtHost, MessageBoxCutsTheMiddleOfATextPastItsBound) {
    const auto repeat = [](const char* s, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += s;
        return out;
    };
    const auto cuo = [](std::size_t n) { return QString(static_cast<qsizetype>(n), QChar(u'错')); };
    // In the cases below, the head and the last line may be cut while the question after the last
    // line break is kept.
    const std::size_t max = kMessageBoxMaxChars;
    const std::string question = "\r\n是否继续?";
    const struct {
        const char* name;
        std::string text;
        QString shown;
    } cases[] = {
        {"within the bound", repeat("错", max - 8) + question, cuo(max - 8) + QStringLiteral("\n是否继续?")},
        {"megabytes, then the question", repeat("错\r\n", (1 << 20) / 5) + question,
         QString(QStringLiteral("错\n")).repeated(static_cast<qsizetype>(max / 3)) + QStringLiteral("错…\n是否继续?")},
        {"a line break ends the head", repeat("错", max - 1) + "\r\n" + repeat("错", max) + question,
         cuo(max - 1) + QStringLiteral("…\n是否继续?")},
        {"combining marks end the head", repeat("错", max - 2) + "e\u0301\u0302" + repeat("错", max) + question,
         cuo(max - 2) + QStringLiteral("…\n是否继续?")},
        {"one line of megabytes", repeat("错", (1 << 20) / 3),
         cuo(max) + QStringLiteral("…") + cuo(kMessageBoxLastLineMaxChars)},
        {"combining marks at the start of the kept end",
         repeat("错", max * 2) + "e" + repeat("\u0301", 4) + repeat("错", kMessageBoxLastLineMaxChars - 2),
         cuo(max) + QStringLiteral("…") + cuo(kMessageBoxLastLineMaxChars - 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostMessageBox box(c.text, "", MsgButtons::YesNo, MsgIcon::Question, nullptr);
        EXPECT_EQ(box.text().toStdString(), c.shown.toStdString());
    }
}

// A short text still gives a box wide enough for its whole caption.
TEST(QtHost, MessageBoxIsAsWideAsItsCaption) {
    // The box is shown and events are processed so its laid-out width is measured; it must exceed
    // the caption's pixel advance by at least 64.
    HostMessageBox box("是", "用户登陆--青禾智编", MsgButtons::Ok, MsgIcon::None, nullptr);
    box.show();
    QCoreApplication::processEvents();
    EXPECT_GE(box.width(), box.fontMetrics().horizontalAdvance(box.windowTitle()) + 64);
    box.close();
}

// Presses Escape in a shown box and tells whether it closed and what it answered.
std::pair<bool, MsgResult> PressEscape(MsgButtons buttons) {
    HostMessageBox box("?", "", buttons, MsgIcon::None, nullptr);
    box.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &press);
    // isVisible is read after this close, so a box that ignores both Escape and closing reports
    // true.
    box.close();  // the title bar's close button
    return {box.isVisible(), box.Result()};
}

TEST(QtHost, EscapeAnswersCancelOnlyWhereThereIsOne) {
    // Ok alone answers Ok on Escape, and YesNoDefaultNo answers No.
    EXPECT_EQ(PressEscape(MsgButtons::OkCancel), std::make_pair(false, MsgResult::Cancel));
    EXPECT_EQ(PressEscape(MsgButtons::YesNoCancel), std::make_pair(false, MsgResult::Cancel));
    EXPECT_EQ(PressEscape(MsgButtons::Ok), std::make_pair(false, MsgResult::Ok));
    const auto yesNo = PressEscape(MsgButtons::YesNo);
    EXPECT_TRUE(yesNo.first) << "a Yes/No box stays open";
    EXPECT_EQ(PressEscape(MsgButtons::YesNoDefaultNo), std::make_pair(false, MsgResult::No));
}

// A question whose safe answer is 否 has 否 as its default: Enter answers it, as Escape does.
TEST(QtHost, EnterAnswersTheDefaultButton) {
    // Return presses the default button: No for YesNoDefaultNo, Yes for plain YesNo.
    const auto pressEnter = [](MsgButtons buttons) {
        HostMessageBox box("?", "", buttons, MsgIcon::Warning, nullptr);
        box.show();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &press);
        const bool open = box.isVisible();
        box.close();
        return std::make_pair(open, box.Result());
    };
    EXPECT_EQ(pressEnter(MsgButtons::YesNoDefaultNo), std::make_pair(false, MsgResult::No));
    EXPECT_EQ(pressEnter(MsgButtons::YesNo), std::make_pair(false, MsgResult::Yes));
    HostMessageBox box("?", "", MsgButtons::YesNoDefaultNo, MsgIcon::Warning, nullptr);
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
}

TEST(QtHost, ModalBoxAnswersTheButtonClicked) {
    QtHost host;
    CMainFrame frame;
    host.SetMainWindow(&frame);
    // Clicks "No" in the box as soon as it is shown.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) box->button(QMessageBox::No)->click();
        }
    });
    clicker.start(10);
    EXPECT_EQ(host.MessageBox("保存吗?", "", MsgButtons::YesNoCancel, MsgIcon::Question, MsgOwner::MainWindow),
              MsgResult::No);
}

// A box the main window owns belongs to the window the user works in (a window manager raises
// a box's owner with it); a dialog deleted while the box waits takes the box with it, and the
// box answers as Escape would.
TEST(QtHost, ABoxBelongsToTheWindowInUseAndGoesWithIt) {
    QtHost host;
    CMainFrame frame;
    host.SetMainWindow(&frame);
    auto* dialog = new QDialog(&frame);
    QWidget* const inUse = dialog;
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));

    // The single shot runs inside the modal loop: a box owned by anything but the dialog is
    // answered No, and then the dialog is deleted; either way MessageBox must return No.
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                owner = box->parentWidget();
                if (owner != inUse) box->button(QMessageBox::No)->click();
            }
        delete dialog;
    });
    EXPECT_EQ(host.MessageBox("请设置请假性质.", "", MsgButtons::YesNo, MsgIcon::Warning, MsgOwner::MainWindow),
              MsgResult::No);
    EXPECT_EQ(owner, inUse);

    // With the main window in use, the main window owns it.
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                owner = box->parentWidget();
                box->button(QMessageBox::Ok)->click();
            }
    });
    EXPECT_EQ(host.MessageBox("x", "", MsgButtons::Ok, MsgIcon::None, MsgOwner::MainWindow), MsgResult::Ok);
    EXPECT_EQ(owner, &frame);
}

// A box shown during a wait (a file found in use) shows the ordinary cursor; the wait
// cursor is back once it is answered.
TEST(QtHost, ABoxDuringAWaitShowsTheOrdinaryCursor) {
    QtHost host;
    // The guard puts up the wait cursor; while the box is open the override must be the arrow, and
    // once it is clicked the wait cursor must be back.
    WaitCursorGuard wait(host);
    std::optional<Qt::CursorShape> seen;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            if (QApplication::overrideCursor()) seen = QApplication::overrideCursor()->shape();
            box->button(QMessageBox::Ok)->click();
        }
    });
    clicker.start(10);
    host.MessageBox("文件正被其他程序使用,请稍后再试.", "错误提示", MsgButtons::Ok, MsgIcon::Exclamation, MsgOwner::None);
    EXPECT_EQ(seen, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST(QtHost, CallsFromAnotherThreadAreIgnored) {
    QtHost host;
    int hints = 0;
    host.SetUpdateAllViewsHandler([&](int, ViewHandle, void*) { ++hints; });
    MsgResult answer = MsgResult::Ok;
    // From a worker thread MessageBox returns No without showing a box, BeginWaitCursor sets no
    // cursor, and UpdateAllViews reaches no handler.
    std::thread worker([&] {
        answer = host.MessageBox("?", "", MsgButtons::YesNo, MsgIcon::Question, MsgOwner::MainWindow);
        host.BeginWaitCursor();
        host.UpdateAllViews(1, nullptr, nullptr);
    });
    worker.join();
    EXPECT_EQ(answer, MsgResult::No);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(hints, 0);
}

TEST(QtHost, WaitCursorInvalidateAndHints) {
    QtHost host;
    {
        // Nested guards share one wait cursor, and the override is gone only after both end.
        WaitCursorGuard outer(host);
        WaitCursorGuard inner(host);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    host.EndWaitCursor();  // unbalanced end does nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // With no handler set yet, this UpdateAllViews goes nowhere; after SetUpdateAllViewsHandler
    // the hint number and sender are passed through as given.
    host.InvalidateMainWindow();  // no main window: nothing happens
    host.UpdateAllViews(1, nullptr, nullptr);
    int got = 0;
    ViewHandle gotSender = nullptr;
    host.SetUpdateAllViewsHandler([&](int hint, ViewHandle sender, void*) {
        got = hint;
        gotSender = sender;
    });
    int view = 0;
    host.UpdateAllViews(121, &view, nullptr);
    EXPECT_EQ(got, 121);
    EXPECT_EQ(gotSender, &view);
}

}  // namespace
