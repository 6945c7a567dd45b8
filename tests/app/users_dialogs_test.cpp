/*
 * Tests for the log-in dialog, the user management dialog and the start-up log-in. They run
 * against a copy of the program's User.dat in a temporary directory, which g_strAppDir points at.
 * The fixture seeds rows through UserEditSession and LoadUsers. ScriptedHost records every message
 * box and wait-cursor event and gives the scripted answers to questions. The tests judge each
 * dialog by what the host recorded and by the file's bytes afterwards. SetUp must install the host
 * and redirect the directory before any dialog is built, because each dialog reads the users file
 * from g_strAppDir.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include "app/course_app.h"
#include "app/login_dlg.h"
#include "app/main_frame.h"
#include "controls/modal.h"
#include "app/user_info_dlg.h"
#include "controls/qor_list_ctrl.h"
#include "document/file_signature.h"
#include "document/users_file.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "support/file_bytes.h"
#include "support/held_connection.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A program directory with an empty users file.
class UsersDialogTest : public ::testing::Test {
protected:
    // The host is installed first so that messages from the dialogs and helpers reach it; the old
    // program directory is kept so that TearDown can put it back.
    void SetUp() override {
        host.Install();
        saved = g_strAppDir;
        g_strAppDir = dir.path();
        file = dir / "User.dat";
        fs::copy_file(fs::path(QH_PROGRAM_DIR) / "User.dat", file);
    }
    // Clearing the modal runner matters after StartUpLogsInOrEnds, whose scripted runner would
    // otherwise answer every later modal dialog.
    void TearDown() override {
        g_strAppDir = saved;
        SetModalRunner(nullptr);
    }
    // Stores one user with the given password.
    void StoreUser(const std::string& name, int type, std::string password) {
        // The dereferenced hash becomes the stored Parword; an empty password is hashed too, so
        // the user still has a stored password value.
        StoreRow(name, type, *HashPassword(password));
    }
    // Stores one row as it is given.
    void StoreRow(const std::string& name, int type, const std::string& parword) {
        // Each call reads the file, seeds the session with what it read and the file identity it
        // came from, adds one row and saves, so rows add up across calls. The ASSERT only leaves
        // this helper, not the calling test.
        UserEditSession s;
        UserList stored;
        const UsersFileResult read = LoadUsers(file, stored, host);
        s.Reset(stored, read.file);
        jgUserInfo u;
        u.name = name;
        u.type = type;
        u.Parword = parword;
        s.Add(u);
        ASSERT_TRUE(s.Save(file, host).ok());
    }
    // Needs at least 15 bytes before comparing the start of the file with the signature, so a
    // short or empty file counts as unsigned.
    bool Signed() const {
        const std::string bytes = ReadFileBytes(file);
        return bytes.size() >= 15 && std::equal(kCourseFileSignature.begin(), kCourseFileSignature.end(),
                                                reinterpret_cast<const unsigned char*>(bytes.data()));
    }
    // Texts of column c, top row first; every cell of the column must hold an item.
    std::vector<QString> Column(const QTableWidget* list, int c) const {
        std::vector<QString> out;
        for (int r = 0; r < list->rowCount(); ++r) out.push_back(list->item(r, c)->text());
        return out;
    }

    TempDir dir;
    ScriptedHost host;
    // saved holds the program directory from before SetUp; file is the users file inside dir.
    fs::path saved, file;
};

TEST_F(UsersDialogTest, LogInChecksNameAndPassword) {
    {
        CUserDengluDlg empty;
        // On the empty users file, Prepare reports that there are no users instead of asking.
        EXPECT_EQ(empty.Prepare(), CUserDengluDlg::Start::NoUsers);
    }
    StoreUser("Admin", 1, "pw1");
    CUserDengluDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("用户登陆--青禾智编"));
    ASSERT_EQ(dialog.Prepare(), CUserDengluDlg::Start::Ask);
    EXPECT_TRUE(Signed());
    struct Case {
        const char* name;
        const char* password;
        const char* message;
    };
    // Name matching is exact: a different case or a trailing space means no such user, and the
    // password check is case-sensitive. Each refusal shows one message with an empty caption and
    // leaves the dialog unaccepted.
    for (const Case& c : {Case{"", "pw1", "请输入用户名!"}, Case{"admin", "pw1", "此用户不存在!"},
                          Case{"Admin ", "pw1", "此用户不存在!"}, Case{"Admin", "PW1", "密码不正确!"}}) {
        host.Clear();
        dialog.NameEdit()->setText(QString::fromUtf8(c.name));
        dialog.PasswordEdit()->setText(QString::fromUtf8(c.password));
        dialog.accept();
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].caption, "");
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    host.Clear();
    dialog.NameEdit()->setText(QStringLiteral("Admin"));
    dialog.PasswordEdit()->setText(QStringLiteral("pw1"));
    dialog.accept();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The result carries the name and type but not the password value, and the password edit is
    // emptied after success.
    EXPECT_EQ(dialog.Result().name, "Admin");
    EXPECT_EQ(dialog.Result().type, 1);
    EXPECT_TRUE(dialog.Result().Parword.empty());
    EXPECT_TRUE(dialog.PasswordEdit()->text().isEmpty());
}

// A users file that keeps a password in the clear: the log-in takes it and leaves the file
// alone; the next save of the user management stores its hash.
TEST_F(UsersDialogTest, APasswordInTheClearLogsInAndManagementStoresItsHash) {
    using Event = ScriptedHost::Event;
    // The password is written as it is, unhashed, to model a file that keeps it in the clear.
    StoreRow("教务", 1, "Klartext-77");
    // Kept so the file can be checked as unchanged after the successful log-in.
    const std::string before = ReadFileBytes(file);
    auto logIn = [&](const char* password) {
        CUserDengluDlg dialog;
        EXPECT_EQ(dialog.Prepare(), CUserDengluDlg::Start::Ask);
        host.Clear();
        dialog.NameEdit()->setText(QStringLiteral("教务"));
        dialog.PasswordEdit()->setText(QString::fromUtf8(password));
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    // Differs only in the first letter's case, so it is refused.
    EXPECT_FALSE(logIn("klartext-77"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "密码不正确!");
    // The check runs under a wait cursor, and the message comes after it.
    EXPECT_EQ(host.events, (std::vector{Event::BeginWait, Event::EndWait, Event::Message}));
    EXPECT_TRUE(logIn("Klartext-77"));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.events, (std::vector{Event::BeginWait, Event::EndWait}));
    // Logging in with a clear-text password leaves the file byte for byte as it was.
    EXPECT_TRUE(FileHolds(file, before));

    {
        CUserInfoDlg dialog;
        host.Clear();
        // A save with no edits still rewrites the row, replacing the clear text with its hash.
        dialog.SaveUserList();
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(host.events, (std::vector{Event::BeginWait, Event::EndWait}));
    }
    EXPECT_EQ(ReadFileBytes(file).find("Klartext-77"), std::string::npos);
    UserList inFile;
    ASSERT_TRUE(LoadUsers(file, inFile, host).ok());
    ASSERT_EQ(inFile.size(), 1u);
    // rfind with position 0 tests whether the stored value starts with the argon2id prefix.
    EXPECT_EQ(inFile[0].Parword.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(logIn("Klartext-77"));
    // The stored hash typed as a password does not log in.
    EXPECT_FALSE(logIn(inFile[0].Parword.c_str()));
}

// A users file that another program holds past the wait: the log-in and the opening of the
// user management say that it is in use, once, and nothing else.
TEST_F(UsersDialogTest, AUsersFileInUseIsSaidToBeSoOnce) {
    StoreUser("教务", 1, "pw");
    // Both objects live to the end of the test, so the log-in and the management dialog each meet
    // the held file.
    const ShortConnectionWait shortWait;
    HeldConnection held(file);
    ASSERT_TRUE(held.ok());
    // Only the texts are compared, so exactly one in-use message must appear for each dialog.
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    };
    const std::vector<std::string> inUse{"文件正被其他程序使用,请稍后再试."};
    host.Clear();
    CUserDengluDlg login;
    EXPECT_EQ(login.Prepare(), CUserDengluDlg::Start::Failed);
    EXPECT_EQ(texts(), inUse);

    host.Clear();
    CUserInfoDlg management;
    // Unlike a missing file, a file in use marks the load as failed.
    EXPECT_TRUE(management.LoadFailed());
    EXPECT_EQ(texts(), inUse);
}

TEST_F(UsersDialogTest, LogInFailsOnAForeignFile) {
    WriteFileBytes(file, "not a users file, not at all");
    CUserDengluDlg dialog;
    EXPECT_EQ(dialog.Prepare(), CUserDengluDlg::Start::Failed);
    ASSERT_EQ(host.messages.size(), 1u);
    // A file without the users format gives the fatal message with no owner window, and Prepare
    // does not overwrite it.
    EXPECT_EQ(host.messages[0].text, "出现致命错误,程序不能继续运行,\r\n可能文件丢失!");
    EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
    EXPECT_EQ(ReadFileBytes(file), "not a users file, not at all");
}

TEST_F(UsersDialogTest, StartUpLogsInOrEnds) {
    // An empty password lets the scripted log-in below succeed by filling in the name alone.
    StoreUser("教务", 3, "");
    // Cancelled: the program ends without a main window.
    SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    // The runner stands in for showing the dialog, so LogIn follows the dialog's result without a
    // window; Rejected makes it return false.
    EXPECT_FALSE(CCourseApp::LogIn());
    // A correct log-in sets the current user (name and type).
    SetModalRunner([](QDialog& d) {
        auto& login = dynamic_cast<CUserDengluDlg&>(d);
        login.NameEdit()->setText(QStringLiteral("教务"));
        login.accept();
        return login.result();
    });
    // Cleared before and after so that neither an earlier nor a later test sees this user.
    g_CurrentUser = {};
    EXPECT_TRUE(CCourseApp::LogIn());
    EXPECT_EQ(g_CurrentUser.name, "教务");
    EXPECT_EQ(g_CurrentUser.type, 3);
    EXPECT_TRUE(Signed());
    g_CurrentUser = {};
}

TEST_F(UsersDialogTest, ManagementAddsDeletesAndSaves) {
    StoreUser("b老师", 2, "x");
    CUserInfoDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("用户管理"));
    EXPECT_FALSE(dialog.LoadFailed());
    EXPECT_EQ(dialog.TypeBox()->count(), 4);
    // Entry 3 carries type 2, which the list shows as 来宾.
    EXPECT_EQ(dialog.TypeBox()->itemData(3).toInt(), 2);
    EXPECT_EQ(Column(dialog.List(), 0), std::vector<QString>{"b老师"});
    EXPECT_EQ(Column(dialog.List(), 2), std::vector<QString>{"来宾"});

    // Refusals add nothing.
    dialog.AddUser();
    // The three refusals that follow are an empty name, two passwords that differ, and an empty
    // password whose confirming question is answered Cancel.
    dialog.NameEdit()->setText(QStringLiteral("a老师"));
    dialog.PasswordEdit()->setText(QStringLiteral("one"));
    dialog.ConfirmEdit()->setText(QStringLiteral("two"));
    dialog.AddUser();
    dialog.PasswordEdit()->clear();
    dialog.ConfirmEdit()->clear();
    // The scripted answer is taken by the next question the dialog asks.
    host.Answer(MsgResult::Cancel);
    dialog.AddUser();
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, "用户名不能为空!");
    EXPECT_EQ(host.messages[1].text, "您两次输入的密码不一致");
    EXPECT_EQ(host.messages[2].text, "确定密码为空吗?");
    EXPECT_EQ(host.messages[2].caption, "提示");
    EXPECT_EQ(dialog.Session().Working().size(), 1u);

    // Added with a password, as 代课员.
    host.Clear();
    dialog.PasswordEdit()->setText(QStringLiteral("Secret-77"));
    dialog.ConfirmEdit()->setText(QStringLiteral("Secret-77"));
    // Entry 2 is shown as 代课员 and stored as type 3.
    dialog.TypeBox()->setCurrentIndex(2);
    dialog.AddUser();
    EXPECT_TRUE(host.messages.empty());
    // The password is hashed under a wait cursor and then cleared from the edit.
    EXPECT_EQ(host.events, (std::vector{ScriptedHost::Event::BeginWait, ScriptedHost::Event::EndWait}));
    EXPECT_TRUE(dialog.PasswordEdit()->text().isEmpty());
    EXPECT_EQ(Column(dialog.List(), 0), (std::vector<QString>{"a老师", "b老师"}));
    // Every row masks its password with six stars, whatever is stored.
    EXPECT_EQ(Column(dialog.List(), 1), (std::vector<QString>{"******", "******"}));
    EXPECT_EQ(Column(dialog.List(), 2), (std::vector<QString>{"代课员", "来宾"}));

    // The stored user deleted; nothing in the file until saved (read from a copy, so that
    // the file stays as the dialog read it).
    dialog.List()->selectRow(1);
    // Removes the selected row 1, the stored b老师, from the working list only.
    dialog.DeleteUsers();
    EXPECT_EQ(Column(dialog.List(), 0), std::vector<QString>{"a老师"});
    fs::copy_file(file, dir / "copy.dat");
    UserList inFile;
    ASSERT_TRUE(LoadUsers(dir / "copy.dat", inFile, host).ok());
    ASSERT_EQ(inFile.size(), 1u);
    EXPECT_EQ(inFile[0].name, "b老师");

    // The save writes both the deletion and the insert in one go.
    dialog.SaveUserList();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(Signed());
    ASSERT_TRUE(LoadUsers(file, inFile, host).ok());
    ASSERT_EQ(inFile.size(), 1u);
    EXPECT_EQ(inFile[0].name, "a老师");
    EXPECT_EQ(inFile[0].type, 3);
    EXPECT_EQ(inFile[0].Parword.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(ReadFileBytes(file).find("Secret-77"), std::string::npos);
}

TEST_F(UsersDialogTest, ManagementReportsAFileThatIsGone) {
    CUserInfoDlg dialog;
    dialog.NameEdit()->setText(QStringLiteral("新用户"));
    // Answering Ok to the empty-password question lets the user be added.
    host.Answer(MsgResult::Ok);  // empty password, confirmed
    dialog.AddUser();
    ASSERT_EQ(dialog.Session().PendingInserts().size(), 1u);

    // Gone, or another file in its place: refused as a file the dialog did not read.
    const std::string changed = "用户文件在打开后被其他程序修改或替换,不能再保存到这个文件.\r\n请关闭用户管理后重新打开.";
    fs::remove(file);
    // The first pass leaves the file missing; the second writes foreign bytes in its place. Each
    // save is refused with the same exclamation message, keeps the pending insert and leaves the
    // file as it is.
    for (const char* bytes : {"", "foreign header bytes"}) {
        SCOPED_TRACE(bytes);
        // The empty string is false here, so no file is written for it.
        if (*bytes) WriteFileBytes(file, bytes);
        host.Clear();
        dialog.SaveUserList();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, changed);
        EXPECT_EQ(host.messages[0].caption, "错误提示");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(dialog.Session().PendingInserts().size(), 1u);
        if (*bytes) EXPECT_TRUE(FileHolds(file, bytes));
        else EXPECT_FALSE(fs::exists(file));
    }

    // Opening on a missing file tells so and shows an empty list.
    fs::remove(file);
    host.Clear();
    // Opening on a missing file shows one message and an empty list but does not count as a failed
    // load.
    CUserInfoDlg empty;
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "不能连接数据库:");
    EXPECT_EQ(empty.List()->rowCount(), 0);
    EXPECT_FALSE(empty.LoadFailed());
}

TEST_F(UsersDialogTest, EnterClosesWithoutSaving) {
    CUserInfoDlg dialog;
    // Shown so that the key press is handled as it would be in a visible dialog.
    dialog.show();
    dialog.NameEdit()->setText(QStringLiteral("x"));
    host.Answer(MsgResult::Ok);
    dialog.AddUser();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &enter);
    // Return hides the dialog while the file still holds no user, so the added user was never
    // saved.
    EXPECT_FALSE(dialog.isVisible());
    UserList inFile;
    ASSERT_TRUE(LoadUsers(file, inFile, host).ok());
    EXPECT_TRUE(inFile.empty());
}

}  // namespace
