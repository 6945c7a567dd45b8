/*
 * Shows the users of "User.dat" in a list and edits them through a UserEditSession. The
 * constructor loads the file into the session and fills the list; adding and deleting change only
 * the session and refill the list from it, and "保 存" writes the session back. Passwords are hashed
 * before they enter the session.
 */
#include "app/user_info_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include <sodium.h>

#include <set>

#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "platform/globals.h"
#include "platform/qt/qt_text.h"

namespace {
// Zeroes the string's bytes with libsodium before clearing it, so that clear() does not leave the
// password text behind in the buffer.
void Wipe(std::string& s) {
    if (!s.empty()) sodium_memzero(s.data(), s.size());
    s.clear();
}

// No button becomes the default, so Enter is not taken by a focused button but reaches
// keyPressEvent.
CQorButton* Button(const QString& text, QWidget* parent) {
    auto* b = new CQorButton(text, parent);
    b->setAutoDefault(false);
    return b;
}
}  // namespace

CUserInfoDlg::CUserInfoDlg(QWidget* parent) : CQorDialog(parent) {
    setWindowTitle(QStringLiteral("用户管理"));
    auto* grid = new QGridLayout(this);
    list_ = new CQorListCtrl(this);
    for (const char* title : {"用户名", "密码", "类型"}) list_->AddColumn(QString::fromUtf8(title), 120, Qt::AlignCenter);
    // Wide enough for the three 120-pixel columns with no scroll bar: with a frame width of 1 this
    // is 360 + 2 + 2 = 364.
    list_->setMinimumWidth(3 * 120 + 2 * list_->frameWidth() + 2);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->SetSingleSelection(false);
    grid->addWidget(list_, 0, 0, 6, 1);

    grid->addWidget(new CQorStatic(QStringLiteral("用户名"), this), 0, 1);
    name_ = new QLineEdit(this);
    grid->addWidget(name_, 0, 2);
    grid->addWidget(new CQorStatic(QStringLiteral("密码"), this), 1, 1);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    grid->addWidget(password_, 1, 2);
    grid->addWidget(new CQorStatic(QStringLiteral("确认密码"), this), 2, 1);
    confirm_ = new QLineEdit(this);
    confirm_->setEchoMode(QLineEdit::Password);
    grid->addWidget(confirm_, 2, 2);
    grid->addWidget(new CQorStatic(QStringLiteral("用户类型"), this), 3, 1);
    type_ = new QComboBox(this);
    // Each entry carries its type value as data; AddUser stores that value, not the entry's index.
    for (const UserTypeName& t : UserTypeNames()) type_->addItem(ToQString(t.text), t.value);
    type_->setCurrentIndex(0);
    grid->addWidget(type_, 3, 2);

    auto* add = Button(QStringLiteral("增加用户"), this);
    auto* del = Button(QStringLiteral("删除用户"), this);
    auto* save = Button(QStringLiteral("保 存"), this);
    grid->addWidget(add, 4, 1);
    grid->addWidget(del, 4, 2);
    grid->addWidget(save, 5, 2);
    connect(add, &CQorButton::clicked, this, &CUserInfoDlg::AddUser);
    connect(del, &QPushButton::clicked, this, &CUserInfoDlg::DeleteUsers);
    connect(save, &QPushButton::clicked, this, &CUserInfoDlg::SaveUserList);

    LoadUserList();
    FillUserList();
}

// A load that failed with a database error or a busy file never shows the dialog; other load
// failures still open it over what LoadUsers gave.
int CUserInfoDlg::exec() { return loadFailed_ ? QDialog::Rejected : CQorDialog::exec(); }

void CUserInfoDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();  // closes without saving
        return;
    }
    CQorDialog::keyPressEvent(event);
}

void CUserInfoDlg::ShowConnectFailure(const UsersFileResult& r) {
    if (r.status == UsersFileStatus::Busy) return;  // said already
    // A database failure without error details falls through to the cannot-connect message, as
    // does every other status but ChangedOnDisk.
    if (r.status == UsersFileStatus::DbFailed && r.error)
        ShowDbError(*r.error);
    else if (r.status == UsersFileStatus::ChangedOnDisk)
        HostMessage(kUsersFileChangedText, "错误提示", MsgButtons::Ok, MsgIcon::Exclamation);
    else
        HostMessage(kCannotConnectText, "错误", MsgButtons::Ok, MsgIcon::Exclamation);
}

void CUserInfoDlg::LoadUserList() {
    UserList users;
    const UsersFileResult r = LoadUsers(g_strAppDir / "User.dat", users);
    if (!r.ok()) {
        ShowConnectFailure(r);
        loadFailed_ = r.status == UsersFileStatus::DbFailed || r.status == UsersFileStatus::Busy;
    }
    // The session is reset even after a failed load, with whatever users and file the load
    // returned.
    session_.Reset(std::move(users), r.file);
}

void CUserInfoDlg::FillUserList() {
    list_->DeleteAllItems();
    // Rows go in at the top, so the descending list shows in ascending order.
    for (const jgUserInfo& u : session_.Working()) {
        const QString name = ToQString(u.name);
        // The name is both the row's text and its item data; DeleteUsers reads the data back. The
        // password column only ever shows asterisks.
        list_->InsertItem(0, name, name);
        list_->SetItemText(0, 1, QStringLiteral("******"));
        list_->SetItemText(0, 2, ToQString(UserTypeText(u.type)));
        for (int c = 0; c < 3; ++c) list_->item(0, c)->setTextAlignment(Qt::AlignCenter);
    }
}

void CUserInfoDlg::AddUser() {
    const std::string name = ToStdString(name_->text());
    std::string password = ToStdString(password_->text());
    std::string confirm = ToStdString(confirm_->text());
    auto wipeAll = [&] {
        Wipe(password);
        Wipe(confirm);
    };
    // The checks run in this order, each wiping both password strings before stopping: empty name,
    // no type, mismatched passwords, then an empty password the user does not confirm.
    if (name.empty()) {
        wipeAll();
        HostMessage("用户名不能为空!");
        return;
    }
    if (type_->currentIndex() < 0) {
        wipeAll();
        HostMessage("请选择用户类型!");
        return;
    }
    const int type = type_->currentData().toInt();
    if (password != confirm) {
        wipeAll();
        HostMessage("您两次输入的密码不一致");
        return;
    }
    if (password.empty() && HostMessage("确定密码为空吗?", "提示", MsgButtons::OkCancel) != MsgResult::Ok) {
        wipeAll();
        return;
    }
    Wipe(confirm);
    std::optional<std::string> hash;
    {
        const WaitCursorGuard wait;
        hash = HashPassword(password);
    }
    if (!hash) {
        HostMessage("密码加密失败,用户没有增加!", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    jgUserInfo user;
    user.name = name;
    user.type = type;
    user.Parword = *hash;
    // The user enters the session only; nothing reaches the file until SaveUserList. The name and
    // type fields keep their values.
    session_.Add(user);
    password_->clear();
    confirm_->clear();
    FillUserList();
}

void CUserInfoDlg::DeleteUsers() {
    std::set<std::string> names;
    // The set drops repeated names; an empty selection changes nothing.
    for (int row : list_->SelectedRows()) names.insert(ToStdString(list_->GetItemData(row).toString()));
    if (names.empty()) return;
    session_.Delete({names.begin(), names.end()});
    FillUserList();
}

void CUserInfoDlg::SaveUserList() {
    // Success shows no message.
    const UsersFileResult r = session_.Save(g_strAppDir / "User.dat");
    if (!r.ok()) ShowConnectFailure(r);
}
