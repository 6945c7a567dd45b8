#pragma once
#include "controls/qor_dialog.h"
#include "document/user_info.h"
#include "document/users_file.h"

class QLineEdit;

// "用户登陆--青禾智编": the log-in against "User.dat" in the program directory.
class CUserDengluDlg : public CQorDialog {
    Q_OBJECT
public:
    explicit CUserDengluDlg(QWidget* parent = nullptr);

    enum class Start {
        Failed,   // the users file could not be read; the user was told, the program ends
        NoUsers,  // an empty users table: no log-in, an empty user
        Ask,      // run the dialog
    };
    // Reads the users. Call once before running the dialog.
    Start Prepare();

    // The user who logged in (name and type; the password is never kept).
    const jgUserInfo& Result() const { return result_; }

    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* PasswordEdit() const { return password_; }

protected:
    // "登陆": checks name and password; the dialog stays open on a failure.
    void OnOK() override;

private:
    UserList users_;
    jgUserInfo result_;
    QLineEdit* name_;
    QLineEdit* password_;
};
