#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTreeView>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <filesystem>

#include "app/course_app.h"
#include "app/login_dlg.h"
#include "controls/modal.h"
#include "document/course_doc.h"
#include "app/main_frame.h"
#include "app/single_instance.h"
#include "document/users_file.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/settings.h"
#include "support/course_file_builder.h"
#include "support/file_bytes.h"
#include "support/held_connection.h"
#include "support/qt/file_list_rows.h"
#include "support/read_only_file.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

SingleInstance::Key KeyIn(const TempDir& dir, const char* name) {
    return {QString::fromStdString((dir / (std::string(name) + ".lock")).string()),
            QString::fromStdString((dir / (std::string(name) + ".sock")).string())};
}

TEST(SingleInstance, SecondCopyAsksTheFirstToComeForwardAndHearsItsAnswer) {
    TempDir dir;
    const SingleInstance::Key key = KeyIn(dir, "a");
    SingleInstance first(key);
    ASSERT_TRUE(first.Claim());
    // Without a handler the first copy has no window to show.
    EXPECT_EQ(SingleInstance::SendActivate(key.serverName), SingleInstance::Answer::NoWindow);
    int activations = 0;
    bool hasWindow = true;
    first.SetActivateHandler([&] {
        ++activations;
        return hasWindow;
    });

    SingleInstance second(key);
    EXPECT_FALSE(second.Claim());
    EXPECT_EQ(SingleInstance::SendActivate(key.serverName), SingleInstance::Answer::Shown);
    EXPECT_EQ(activations, 1);
    hasWindow = false;
    EXPECT_EQ(SingleInstance::SendActivate(key.serverName), SingleInstance::Answer::NoWindow);
    EXPECT_EQ(activations, 2);

    // Anything but "activate" is ignored.
    {
        QLocalSocket socket;
        socket.connectToServer(key.serverName);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write("quit\n");
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(activations, 2);

    // Another key is another copy; nobody listens there.
    SingleInstance other(KeyIn(dir, "b"));
    EXPECT_TRUE(other.Claim());
    EXPECT_EQ(SingleInstance::SendActivate(KeyIn(dir, "c").serverName), SingleInstance::Answer::NoAnswer);
}

// The next whole line from `socket`, running the event loop for it (bounded); empty when
// none comes.
QByteArray ReadAnswerLine(QLocalSocket& socket) {
    for (int i = 0; i < 1000 && !socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState; ++i)
        QTest::qWait(10);
    return socket.canReadLine() ? socket.readLine().trimmed() : QByteArray();
}

// Runs the event loop until `done` holds (bounded); false when it never does.
bool ProcessEventsUntilDone(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) QTest::qWait(10);
    return done();
}

// A later start waits for the running copy's answer up to its bound: an answer that comes
// late within the bound is heard; a copy that holds the socket but never answers (stopped,
// or hanging) is reported once the bound is over, with no window of its own to own the box.
TEST(SingleInstance, AnAnswerWithinTheBoundIsHeardAndSilenceIsReported) {
    TempDir dir;
    ScriptedHost recorder;
    recorder.Install();

    QLocalServer late;
    ASSERT_TRUE(late.listen(KeyIn(dir, "late").serverName));
    QObject::connect(&late, &QLocalServer::newConnection, [&late] {
        QLocalSocket* socket = late.nextPendingConnection();
        QTimer::singleShot(300, socket, [socket] { socket->write("shown\n"); });
    });
    EXPECT_EQ(SingleInstance::CallRunningCopy(late.fullServerName(), 10000), SingleInstance::Answer::Shown);
    EXPECT_TRUE(recorder.messages.empty());

    QLocalServer silent;
    ASSERT_TRUE(silent.listen(KeyIn(dir, "silent").serverName));
    EXPECT_EQ(SingleInstance::CallRunningCopy(silent.fullServerName(), 100), SingleInstance::Answer::NoAnswer);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "青禾智编已经在运行,但没有响应。请关闭已经运行的青禾智编后再启动。");
    EXPECT_EQ(recorder.messages[0].caption, "");  // the program's title
    EXPECT_EQ(recorder.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(recorder.messages[0].owner, MsgOwner::None);
}

// A copy with no window yet because it is still starting says so, and the later start
// waits for its window within the bound; past the bound it ends without a word.
TEST(SingleInstance, ACopyThatIsStartingAnswersOnceItsWindowIsUp) {
    TempDir dir;
    const SingleInstance::Key key = KeyIn(dir, "a");
    ScriptedHost recorder;
    recorder.Install();
    SingleInstance first(key);
    ASSERT_TRUE(first.Claim());
    bool windowUp = false;
    int activations = 0;
    first.SetActivateHandler([&] {
        ++activations;
        return windowUp;
    });

    first.SetStarting(true);
    QTimer::singleShot(200, &first, [&] {
        windowUp = true;
        first.SetStarting(false);
    });
    EXPECT_EQ(SingleInstance::CallRunningCopy(key.serverName, 10000), SingleInstance::Answer::Shown);
    EXPECT_EQ(activations, 2);  // asked, then shown once the start was over
    EXPECT_TRUE(recorder.messages.empty());

    windowUp = false;
    first.SetStarting(true);
    EXPECT_EQ(SingleInstance::CallRunningCopy(key.serverName, 100), SingleInstance::Answer::Starting);
    EXPECT_TRUE(recorder.messages.empty());
    // A start that ends without a window answers the requests it kept so.
    QLocalSocket kept;
    kept.connectToServer(key.serverName);
    ASSERT_TRUE(kept.waitForConnected(2000));
    kept.write("activate\n");
    EXPECT_EQ(ReadAnswerLine(kept), "starting");
    first.SetStarting(false);
    EXPECT_EQ(ReadAnswerLine(kept), "nowindow");
}

// Clients that connect and say nothing are closed after the bound, and never so many stay
// open that a real request is kept out.
TEST(SingleInstance, SilentClientsAreClosedAndCannotCrowdOutARequest) {
    TempDir dir;
    const SingleInstance::Key key = KeyIn(dir, "a");
    SingleInstance first(key);
    ASSERT_TRUE(first.Claim());
    first.SetRequestTimeoutMs(100);
    first.SetActivateHandler([] { return true; });

    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 3 * SingleInstance::kMaxConnections; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(key.serverName);
        ASSERT_TRUE(silent.back()->waitForConnected(2000));
        if (i % 2) silent.back()->write("activ");  // half a line
    }
    EXPECT_EQ(SingleInstance::SendActivate(key.serverName, 10000), SingleInstance::Answer::Shown);
    EXPECT_TRUE(ProcessEventsUntilDone([&] {
        return std::all_of(silent.begin(), silent.end(),
                           [](const auto& s) { return s->state() == QLocalSocket::UnconnectedState; });
    }));
    EXPECT_EQ(SingleInstance::SendActivate(key.serverName, 10000), SingleInstance::Answer::Shown);
}

// Past the cap the oldest connection is closed at once, long before its request's bound,
// and the newer ones stay.
TEST(SingleInstance, AConnectionPastTheCapClosesTheOldest) {
    TempDir dir;
    const SingleInstance::Key key = KeyIn(dir, "a");
    SingleInstance first(key);
    ASSERT_TRUE(first.Claim());
    first.SetRequestTimeoutMs(60 * 60 * 1000);
    first.SetActivateHandler([] { return true; });

    std::vector<std::unique_ptr<QLocalSocket>> silent;
    const auto connectOne = [&] {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(key.serverName);
        return silent.back()->waitForConnected(2000);
    };
    const auto closed = [&](std::size_t i) { return silent[i]->state() == QLocalSocket::UnconnectedState; };
    for (int i = 0; i <= SingleInstance::kMaxConnections; ++i) ASSERT_TRUE(connectOne());
    EXPECT_TRUE(ProcessEventsUntilDone([&] { return closed(0); }));
    for (std::size_t i = 1; i < silent.size(); ++i) EXPECT_FALSE(closed(i)) << i;
    EXPECT_EQ(SingleInstance::SendActivate(key.serverName, 10000), SingleInstance::Answer::Shown);
    EXPECT_TRUE(ProcessEventsUntilDone([&] { return closed(1); }));  // the request pushed out the next oldest
}

TEST(SingleInstance, LockIsFreedWithItsOwner) {
    TempDir dir;
    const SingleInstance::Key key = KeyIn(dir, "a");
    {
        SingleInstance first(key);
        ASSERT_TRUE(first.Claim());
    }
    SingleInstance next(key);
    EXPECT_TRUE(next.Claim());
}

// Sets (or, for nullptr, removes) an environment variable for the scope.
class ScopedInstanceEnv {
public:
    ScopedInstanceEnv(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        old_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedInstanceEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Starts of one user from a desktop session and from a terminal differ in their temp and
// runtime folders: they must still meet at one lock and one socket, in a folder of the
// user's own that nobody else may enter.
TEST(SingleInstance, EveryEnvironmentOfOneUserFindsTheSameLockAndSocket) {
    TempDir a, b;
    const auto key = SingleInstance::DefaultKey();
    ASSERT_TRUE(key);
    const QFileInfo lock(key->lockPath), socket(key->serverName);
    EXPECT_TRUE(socket.isAbsolute());
    EXPECT_EQ(lock.absolutePath(), socket.absolutePath());
    struct stat folder {};
    ASSERT_EQ(::lstat(QFile::encodeName(lock.absolutePath()).constData(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_uid, ::getuid());
    EXPECT_EQ(folder.st_mode & 077, 0u);

    struct Case {
        const char* tmp;
        const char* runtime;
    };
    const std::string at = a.path().string(), bt = b.path().string();
    for (const Case& c : {Case{at.c_str(), at.c_str()}, Case{bt.c_str(), at.c_str()}, Case{at.c_str(), bt.c_str()},
                          Case{nullptr, nullptr}}) {
        SCOPED_TRACE(std::string(c.tmp ? c.tmp : "-") + " " + (c.runtime ? c.runtime : "-"));
        const ScopedInstanceEnv tmp("TMPDIR", c.tmp), runtime("XDG_RUNTIME_DIR", c.runtime);
        const auto here = SingleInstance::DefaultKey();
        ASSERT_TRUE(here);
        EXPECT_EQ(here->lockPath, key->lockPath);
        EXPECT_EQ(here->serverName, key->serverName);
    }
}

// Start-up in a program directory of the test's own, as the current directory.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd = std::filesystem::current_path();
        savedAppDir = g_strAppDir;
        std::filesystem::current_path(dir.path());
        app = qobject_cast<CCourseApp*>(QCoreApplication::instance());
        ASSERT_NE(app, nullptr);
        app->SetInstanceKey(KeyIn(dir, "app"));
    }
    void TearDown() override {
        app->RestoreHost();
        app->SetStartHost(nullptr);
        SettingsStore().SetCourseFilePath("");
        std::filesystem::current_path(savedCwd);
        g_strAppDir = savedAppDir;
        g_HanziKu.clear();
    }
    TempDir dir;
    ScriptedHost recorder;
    std::filesystem::path savedCwd, savedAppDir;
    CCourseApp* app = nullptr;
};

TEST_F(StartUpTest, OrderOfStartAndTheRunningCopy) {
    app->SetStartHost(&recorder);
    // Without the users file the log-in reports a fatal error and the program ends.
    EXPECT_FALSE(app->InitInstance());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "出现致命错误,程序不能继续运行,\r\n可能文件丢失!");
    EXPECT_EQ(recorder.messages[0].caption, "错误--青禾智编");
    EXPECT_EQ(recorder.messages[0].icon, MsgIcon::Stop);
    EXPECT_EQ(app->MainFrame(), nullptr);

    // An empty users table: no log-in.
    std::filesystem::copy_file(std::filesystem::path(QH_PROGRAM_DIR) / "User.dat", dir / "User.dat");
    recorder.Clear();
    // Without the pinyin table the program ends after telling so, with no window shown.
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(g_strAppDir, dir.path());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "初始化汉字库失败!");
    EXPECT_EQ(app->MainFrame(), nullptr);
    // A copy without a window answers so; the second start tells the user.
    recorder.Clear();
    EXPECT_EQ(SingleInstance::CallRunningCopy(KeyIn(dir, "app").serverName), SingleInstance::Answer::NoWindow);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "青禾智编已经在运行,但没有响应。请关闭已经运行的青禾智编后再启动。");

    std::filesystem::copy_file(std::filesystem::path(QH_PROGRAM_DIR) / "HanziKu.dat", dir / "HanziKu.dat");
    recorder.Clear();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_NE(app->MainFrame(), nullptr);
    EXPECT_TRUE(app->MainFrame()->isVisible());
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(app->AppHost().MainWindow(), app->MainFrame());

    // A second copy finds the lock, asks this one to come forward, hears that it did,
    // and ends without a word.
    app->MainFrame()->showMinimized();
    SingleInstance second(KeyIn(dir, "app"));
    EXPECT_FALSE(second.Claim());
    EXPECT_EQ(SingleInstance::CallRunningCopy(KeyIn(dir, "app").serverName), SingleInstance::Answer::Shown);
    EXPECT_FALSE(app->MainFrame()->isMinimized());
    EXPECT_TRUE(app->MainFrame()->isVisible());
    EXPECT_TRUE(recorder.messages.empty());
    app->MainFrame()->close();
}

TEST_F(StartUpTest, WithUsersTheLogInComesFirst) {
    app->SetStartHost(&recorder);
    std::filesystem::copy_file(std::filesystem::path(QH_PROGRAM_DIR) / "HanziKu.dat", dir / "HanziKu.dat");
    std::filesystem::copy_file(std::filesystem::path(QH_PROGRAM_DIR) / "User.dat", dir / "User.dat");
    {
        UserEditSession users;
        UserList stored;
        const UsersFileResult read = LoadUsers(dir / "User.dat", stored, recorder);
        users.Reset(stored, read.file);
        std::string password = "pw";
        users.Add({"管理员甲", 1, *HashPassword(password)});
        ASSERT_TRUE(users.Save(dir / "User.dat", recorder).ok());
    }
    // Cancelled: no main window.
    SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(app->MainFrame(), nullptr);

    // Logged in: the main window, with the user's name and type kept. A second start
    // meanwhile hears that this one is starting, and that its window is shown once it is.
    bool mainFrameDuringLogIn = true;
    QLocalSocket early;
    SetModalRunner([&](QDialog& d) {
        mainFrameDuringLogIn = app->MainFrame() != nullptr;
        early.connectToServer(KeyIn(dir, "app").serverName);
        early.write("activate\n");
        EXPECT_EQ(ReadAnswerLine(early), "starting");
        auto& login = dynamic_cast<CUserDengluDlg&>(d);
        login.NameEdit()->setText(QStringLiteral("管理员甲"));
        login.PasswordEdit()->setText(QStringLiteral("pw"));
        login.accept();
        return login.result();
    });
    ASSERT_TRUE(app->InitInstance());
    SetModalRunner(nullptr);
    EXPECT_FALSE(mainFrameDuringLogIn);
    EXPECT_TRUE(app->MainFrame()->isVisible());
    EXPECT_EQ(ReadAnswerLine(early), "shown");
    EXPECT_EQ(g_CurrentUser.name, "管理员甲");
    EXPECT_EQ(g_CurrentUser.type, 1);
    EXPECT_TRUE(recorder.messages.empty());
    app->MainFrame()->close();
    g_CurrentUser = {};
}

// Notes for every message whether the main window was up.
class WindowWatchingHost : public ScriptedHost {
public:
    explicit WindowWatchingHost(const CCourseApp& app) : app_(app) {}
    MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon,
                         MsgOwner owner) override {
        windowUp.push_back(app_.MainFrame() && app_.MainFrame()->isVisible());
        return ScriptedHost::MessageBox(text, caption, buttons, icon, owner);
    }
    std::vector<bool> windowUp;

private:
    const CCourseApp& app_;
};

// A remembered timetable that cannot be opened: the start names it and says why, once and
// with the main window up. One that another program holds past the wait is said to be in
// use, and nothing more. A read-only one or one in use is remembered for the next start; a
// file that is not a timetable, or is gone, is forgotten, and the next start says nothing.
TEST_F(StartUpTest, ARememberedTimetableThatCannotBeOpenedIsExplained) {
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "User.dat", dir / "User.dat");
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "HanziKu.dat", dir / "HanziKu.dat");
    WindowWatchingHost host(*app);
    app->SetStartHost(&host);
    const ShortConnectionWait shortWait;
    const fs::path timetable = dir / "课程表.qh";
    CourseFileBuilder(timetable).Finish();
    const fs::path notes = dir / "笔记.qh";
    WriteFileBytes(notes, "just some text");

    const ReadOnlyCopy readOnly(timetable, dir / "ro", "只读.qh");
    struct Case {
        const char* name;
        fs::path file;
        std::string text;
        std::string caption;
        bool kept;
        bool held = false;  // by another program's connection
    };
    const fs::path gone = dir / "搬走了.qh";
    const Case cases[] = {
        {"gone", gone, "上次打开的课程表文件不存在:\r\n" + gone.string(), "", false},
        {"not a timetable", notes, "打开课程表没有成功!\r\n" + notes.string() + "\r\n该文件不是课程表文件.", "错误", false},
        {"in use", timetable, "文件正被其他程序使用,请稍后再试.", "错误提示", true, true},
        {"read-only", readOnly.path(),
         "打开课程表没有成功!\r\n" + readOnly.path().string() + "\r\n该文件是只读的(只读文件或只读磁盘),不能打开.",
         "错误", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file.empty()) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";
        std::optional<HeldConnection> holder;
        if (c.held) {
            holder.emplace(c.file);
            ASSERT_TRUE(holder->ok());
        }
        const std::string bytes = fs::exists(c.file) ? ReadFileBytes(c.file) : "";
        SettingsStore().SetCourseFilePath(c.file.string());
        host.Clear();
        host.windowUp.clear();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.text);
        EXPECT_EQ(host.messages[0].caption, c.caption);
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(host.windowUp, std::vector<bool>{true});
        EXPECT_FALSE(app->Document()->IsOpen());
        EXPECT_EQ(SettingsStore().CourseFilePath(), c.kept ? c.file.string() : "");
        if (fs::exists(c.file)) {
            EXPECT_TRUE(FileHolds(c.file, bytes));
        }
        app->MainFrame()->close();
        if (c.kept) continue;
        // The next start has nothing to try and says nothing.
        host.Clear();
        ASSERT_TRUE(app->InitInstance());
        EXPECT_TRUE(host.messages.empty());
        app->MainFrame()->close();
    }
}

// The window system places the main window a moment after it is shown, as a window
// manager does: a message of the start is centred on the window where it then stands.
TEST_F(StartUpTest, AStartUpMessageIsCentredOnTheMainWindow) {
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "User.dat", dir / "User.dat");
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "HanziKu.dat", dir / "HanziKu.dat");
    SettingsStore().SetCourseFilePath((dir / "搬走了.qh").string());

    // The "window manager": places the main window, away from where Qt put it, before
    // the window is shown on the screen.
    struct Placer : QObject {
        CCourseApp* app;
        QRect placed;
        explicit Placer(CCourseApp* a) : app(a) { app->installEventFilter(this); }
        ~Placer() override { app->removeEventFilter(this); }
        bool eventFilter(QObject* object, QEvent* event) override {
            CMainFrame* frame = app->MainFrame();
            if (event->type() == QEvent::Expose && placed.isNull() && frame && object == frame->windowHandle()) {
                const QRect screen = frame->screen()->availableGeometry();
                // Low on the screen, where Qt would never have put it.
                placed = QRect(0, 0, frame->width(), screen.height() / 3);
                placed.moveCenter(QPoint(screen.center().x(), screen.top() + screen.height() * 2 / 3));
                frame->setGeometry(placed);
            }
            return false;
        }
    } placer(app);

    QPoint boxCentre, frameCentre;
    QString boxText;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || placer.placed.isNull()) continue;
            boxText = box->text();
            boxCentre = box->frameGeometry().center();
            frameCentre = app->MainFrame()->frameGeometry().center();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);
    ASSERT_TRUE(app->InitInstance());
    EXPECT_FALSE(placer.placed.isNull());
    EXPECT_TRUE(boxText.startsWith(QStringLiteral("上次打开的课程表文件不存在:"))) << boxText.toStdString();
    // Within the room Qt leaves for a title bar it cannot see.
    EXPECT_LE((boxCentre - frameCentre).manhattanLength(), 60)
        << "box at " << boxCentre.x() << "," << boxCentre.y() << ", window at " << frameCentre.x() << ","
        << frameCentre.y();
    app->MainFrame()->close();
}

// ---- File dialog ----

class FileDialogTest : public ::testing::Test {
protected:
    void TearDown() override { CCourseFileDlg::SetSeam(nullptr); }
};

TEST_F(FileDialogTest, DefaultTextsAndChangesBeforeRunning) {
    struct Seen {
        QString title, accept, lookIn;
        QStringList filters;
        QString suffix;
        bool confirmsOverwrite;
        bool native;
        QFileDialog::AcceptMode mode;
        QFileDialog::FileMode fileMode;
    };
    Seen seen{};
    CCourseFileDlg::SetSeam([&](QFileDialog& d) -> std::optional<std::string> {
        seen = {d.windowTitle(),
                d.labelText(QFileDialog::Accept),
                d.labelText(QFileDialog::LookIn),
                d.nameFilters(),
                d.defaultSuffix(),
                !d.testOption(QFileDialog::DontConfirmOverwrite),
                !d.testOption(QFileDialog::DontUseNativeDialog),
                d.acceptMode(),
                d.fileMode()};
        return std::nullopt;
    });
    CCourseFileDlg open(true, "*.qh", "", "课程文件(*.qh)|*.qh|");
    EXPECT_EQ(open.DoModal(), CCourseFileDlg::Cancel);
    EXPECT_EQ(seen.title, QStringLiteral("打开"));
    EXPECT_EQ(seen.accept, QStringLiteral("打开"));
    EXPECT_EQ(seen.lookIn, QStringLiteral("查找位置  "));
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("课程文件(*.qh)")});
    EXPECT_EQ(seen.suffix, QStringLiteral("qh"));
    EXPECT_FALSE(seen.native);
    EXPECT_EQ(seen.mode, QFileDialog::AcceptOpen);
    // A name that does not exist is accepted, so that the program's own message answers it.
    EXPECT_EQ(seen.fileMode, QFileDialog::AnyFile);

    CCourseFileDlg save(false, "*.qh", "", "课程文件(*.qh)|*.qh|");
    save.DoModal();
    EXPECT_EQ(seen.title, QStringLiteral("另存为"));
    EXPECT_EQ(seen.accept, QStringLiteral("保存"));
    EXPECT_EQ(seen.lookIn, QStringLiteral("保存位置  "));
    EXPECT_TRUE(seen.confirmsOverwrite);
    EXPECT_EQ(seen.mode, QFileDialog::AcceptSave);

    CCourseFileDlg renamed(false, "*.qh", "", "课程文件(*.qh)|*.qh|");
    renamed.m_strCaption = "新建课程--请给新课程选择一个位置及名字";
    renamed.m_strOkButton = "新建";
    renamed.m_strLookIn = "新建位置   ";
    renamed.DoModal();
    EXPECT_EQ(seen.title, QStringLiteral("新建课程--请给新课程选择一个位置及名字"));
    EXPECT_EQ(seen.accept, QStringLiteral("新建"));
    EXPECT_EQ(seen.lookIn, QStringLiteral("新建位置   "));
}

// With Qt's translations installed, the dialog's own texts are Chinese too.
TEST_F(FileDialogTest, QtsOwnTextsAreChinese) {
    const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
    if (!QFileInfo::exists(qm)) GTEST_SKIP() << "Qt's translations are not installed";
    QFileDialog dialog;
    CCourseFileDlg(true, "*.qh", "", "课程文件(*.qh)|*.qh|").Configure(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    dialog.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/file_dialog.png"));
    dialog.hide();
}

// The file list names the program's files in Chinese, with sizes and dates in fixed forms,
// and opens wide enough that every column shows its texts whole.
TEST_F(FileDialogTest, TheFileListShowsTypesSizesAndDatesWholeInChinese) {
    namespace fs = std::filesystem;
    TempDir dir;
    WriteFileBytes(dir / "2025学年第一学期课程表.qh", std::string(20 * 1024 + 500, 'x'));
    WriteFileBytes(dir / "教师信息.xlsx", std::string(3 * 1024 * 1024, 'x'));
    WriteFileBytes(dir / "说明.txt", "plain");
    fs::create_directory(dir / "资料");
    const QDateTime modified(QDate(2025, 12, 13), QTime(14, 5));
    for (const char* name : {"2025学年第一学期课程表.qh", "教师信息.xlsx", "说明.txt"}) {
        QFile file(QString::fromStdString((dir / name).string()));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    struct Row {
        QString name, size, type, date;
    };
    const Row rows[] = {
        {QStringLiteral("2025学年第一学期课程表.qh"), QStringLiteral("21 KB"), QStringLiteral("课程表文件"),
         QStringLiteral("2025-12-13 14:05")},
        {QStringLiteral("教师信息.xlsx"), QStringLiteral("3.0 MB"), QStringLiteral("Excel 工作簿"),
         QStringLiteral("2025-12-13 14:05")},
        {QStringLiteral("说明.txt"), QStringLiteral("5 字节"), QStringLiteral("纯文本文档"),
         QStringLiteral("2025-12-13 14:05")},
        {QStringLiteral("资料"), QString(), QStringLiteral("文件夹"), {}},
    };

    QFileDialog dialog;
    CCourseFileDlg open(true, "*.qh", "", "所有文件(*.*)|*.*|");
    open.m_strInitialDir = dir.path().string();
    open.Configure(dialog);
    dialog.show();
    const std::vector<FileListRow> shown = ShownFileList(dialog, 4);
    ASSERT_EQ(shown.size(), 4u);
    for (const Row& want : rows) {
        SCOPED_TRACE(want.name.toStdString());
        const auto r = std::find_if(shown.begin(), shown.end(), [&](const FileListRow& row) { return row.name == want.name; });
        ASSERT_NE(r, shown.end());
        EXPECT_EQ(r->size, want.size);
        EXPECT_EQ(r->type, want.type);
        if (!want.date.isEmpty()) {
            EXPECT_EQ(r->date, want.date);
        }
        EXPECT_TRUE(r->whole);
    }
    EXPECT_TRUE(FileListColumnsShowWhole(dialog));
    dialog.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/file_dialog_list.png"));
    dialog.hide();
}

TEST_F(FileDialogTest, AnswerAndFilterForms) {
    CCourseFileDlg::SetSeam([](QFileDialog&) -> std::optional<std::string> { return "/tmp/课表.qh"; });
    CCourseFileDlg dlg(true, "*.xls", "教师信息.xls", "Excel文件(*.xls)|*.xls|所有文件(*.*)|*.*");
    EXPECT_EQ(dlg.DoModal(), CCourseFileDlg::OK);
    EXPECT_EQ(dlg.GetPathName(), "/tmp/课表.qh");

    EXPECT_EQ(ConvertFileFilter("Excel文件(*.xls)|*.xls|所有文件(*.*)|*.*"),
              (QStringList{QStringLiteral("Excel文件(*.xls)"), QStringLiteral("所有文件(*.*)")}));
    EXPECT_EQ(ConvertFileFilter("Excel文件|*.xls|"), QStringList{QStringLiteral("Excel文件 (*.xls)")});
    EXPECT_EQ(ConvertFileFilter("表格|*.xlsx;*.xls||"), QStringList{QStringLiteral("表格 (*.xlsx *.xls)")});
    EXPECT_EQ(DefaultSuffix("*.qh"), QStringLiteral("qh"));
    EXPECT_EQ(DefaultSuffix("qh"), QStringLiteral("qh"));
    EXPECT_EQ(DefaultSuffix(".bmp"), QStringLiteral("bmp"));
    EXPECT_EQ(DefaultSuffix("*.*"), QString());
    EXPECT_EQ(DefaultSuffix(""), QString());
}

}  // namespace
