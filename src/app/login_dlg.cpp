/*
 * Asks for a user name and password and checks them against the users read from "User.dat" in the
 * program directory. Prepare must run first: it fills users_, and OnOK accepts at once while
 * users_ is empty. On a good log-in OnOK copies the user's name and type into result_, and the
 * typed password is wiped from its local copy.
 */
#include "app/login_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include <sodium.h>

#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "platform/globals.h"
#include "platform/qt/qt_text.h"

CUserDengluDlg::CUserDengluDlg(QWidget* parent) : CQorDialog(parent) {
    setWindowTitle(QStringLiteral("用户登陆--青禾智编"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new CQorStatic(QStringLiteral("用户名"), this), 0, 0);
    name_ = new QLineEdit(this);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(new CQorStatic(QStringLiteral("密 码"), this), 1, 0);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    grid->addWidget(password_, 1, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new CQorButton(QStringLiteral("登陆"), this);
    auto* cancel = new CQorButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(ok, &CQorButton::clicked, this, &CUserDengluDlg::accept);
    connect(cancel, &CQorButton::clicked, this, &CUserDengluDlg::reject);
}

CUserDengluDlg::Start CUserDengluDlg::Prepare() {
    const UsersFileResult r = LoadUsers(g_strAppDir / "User.dat", users_);
    if (!r.ok()) {
        // A file in use was said to be so: the next start may find it free.
        if (r.status == UsersFileStatus::Busy) return Start::Failed;
        HostMessage(kUsersFileFatalText, kUsersFileFatalCaption, MsgButtons::Ok, MsgIcon::Stop, MsgOwner::None);
        // Only a database failure that carries an error adds its details after the fatal message.
        if (r.status == UsersFileStatus::DbFailed && r.error) ShowDbError(*r.error);
        return Start::Failed;
    }
    return users_.empty() ? Start::NoUsers : Start::Ask;
}

void CUserDengluDlg::OnOK() {
    if (users_.empty()) {
        CQorDialog::OnOK();
        return;
    }
    const std::string name = ToStdString(name_->text());
    std::string password = ToStdString(password_->text());
    LoginCheck check;
    {
        // The wait cursor lasts only for the check, and this scope ends it before any message box
        // shows.
        const WaitCursorGuard wait;
        check = CheckLogin(users_, name, password);
    }
    // Overwrites the password's bytes before the string is freed; on a failure the field keeps its
    // text for another try.
    if (!password.empty()) sodium_memzero(password.data(), password.size());
    if (check != LoginCheck::Ok) {
        HostMessage(LoginCheckText(check));
        return;
    }
    password_->clear();
    // The name is looked up again to copy the stored name and type into the result.
    const jgUserInfo& user = users_[static_cast<std::size_t>(FindUserByName(users_, name))];
    result_.name = user.name;
    result_.type = user.type;
    CQorDialog::OnOK();
}
