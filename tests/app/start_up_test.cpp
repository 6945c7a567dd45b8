#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTreeView>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>

#include <filesystem>

#include "app/course_app.h"
#include "controls/course_file_dlg.h"
#include "app/login_dlg.h"
#include "controls/modal.h"
#include "document/course_doc.h"
#include "app/main_frame.h"
#include "app/single_instance.h"
#include "document/users_file.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "platform/settings.h"
#include "support/course_file_builder.h"
#include "support/file_bytes.h"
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

// A copy that holds the socket but never answers (stopped, or hanging): the later start
// waits out its bound and then tells the user, with no window of its own to own the box.
TEST(SingleInstance, ACopyThatNeverAnswersIsReportedAfterTheBound) {
    TempDir dir;
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(KeyIn(dir, "a").serverName));
    ScriptedHost recorder;
    recorder.Install();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(SingleInstance::CallRunningCopy(silent.fullServerName()), SingleInstance::Answer::NoAnswer);
    EXPECT_GE(clock.elapsed(), SingleInstance::kAnswerTimeoutMs);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, "青禾智编已经在运行,但没有响应。请关闭已经运行的青禾智编后再启动。");
    EXPECT_EQ(recorder.messages[0].caption, "");  // the program's title
    EXPECT_EQ(recorder.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(recorder.messages[0].owner, MsgOwner::None);
}

TEST(SingleInstance, LockIsFreedWithItsOwnerAndDefaultKeyIsPerUser) {
    TempDir dir;
    const SingleInstance::Key key = KeyIn(dir, "a");
    {
        SingleInstance first(key);
        ASSERT_TRUE(first.Claim());
    }
    SingleInstance next(key);
    EXPECT_TRUE(next.Claim());

    const SingleInstance::Key a = SingleInstance::DefaultKey();
    EXPECT_EQ(a.serverName, SingleInstance::DefaultKey().serverName);
    EXPECT_TRUE(a.lockPath.endsWith(a.serverName + QStringLiteral(".lock")));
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

    // Logged in: the main window, with the user's name and type kept.
    bool mainFrameDuringLogIn = true;
    SetModalRunner([&](QDialog& d) {
        mainFrameDuringLogIn = app->MainFrame() != nullptr;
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

// A remembered timetable that is there but cannot be opened: the start says why, once and
// with the main window up, as the Open command does. A read-only one is remembered for the
// next start; a file that is not a timetable is forgotten.
TEST_F(StartUpTest, ARememberedTimetableThatCannotBeOpenedIsExplained) {
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "User.dat", dir / "User.dat");
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "HanziKu.dat", dir / "HanziKu.dat");
    WindowWatchingHost host(*app);
    app->SetStartHost(&host);
    const fs::path timetable = dir / "课程表.qh";
    CourseFileBuilder(timetable).Finish();
    const fs::path notes = dir / "笔记.qh";
    WriteFileBytes(notes, "just some text");

    const ReadOnlyCopy readOnly(timetable, dir / "ro", "只读.qh");
    struct Case {
        const char* name;
        fs::path file;
        std::string text;
        bool kept;
    };
    const Case cases[] = {
        {"not a timetable", notes, "打开课程表没有成功!\r\n该文件不是课程表文件.", false},
        {"read-only", readOnly.path(), "打开课程表没有成功!\r\n该文件是只读的(只读文件或只读磁盘),不能打开.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!readOnly.ok() && c.kept) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";
        const std::string bytes = ReadFileBytes(c.file);
        SettingsStore().SetCourseFilePath(c.file.string());
        host.Clear();
        host.windowUp.clear();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.text);
        EXPECT_EQ(host.messages[0].caption, "错误");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(host.windowUp, std::vector<bool>{true});
        EXPECT_FALSE(app->Document()->IsOpen());
        EXPECT_EQ(SettingsStore().CourseFilePath(), c.kept ? c.file.string() : "");
        EXPECT_EQ(ReadFileBytes(c.file), bytes);
        app->MainFrame()->close();
    }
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
