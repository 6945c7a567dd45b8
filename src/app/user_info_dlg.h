#pragma once
#include "controls/qor_dialog.h"
#include "document/users_file.h"

class CQorListCtrl;
class QComboBox;
class QLineEdit;

// "用户管理": adds, deletes and saves the users of "User.dat". Changes reach the file
// only through "保 存"; Enter and Escape close the dialog and drop them.
class CUserInfoDlg : public CQorDialog {
    Q_OBJECT
public:
    explicit CUserInfoDlg(QWidget* parent = nullptr);

    // Reading the file failed with a database error, or the file was in use: the dialog
    // closes at once.
    bool LoadFailed() const { return loadFailed_; }
    int exec() override;

    void AddUser();
    void DeleteUsers();
    void SaveUserList();

    const UserEditSession& Session() const { return session_; }
    CQorListCtrl* List() const { return list_; }
    QComboBox* TypeBox() const { return type_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* PasswordEdit() const { return password_; }
    QLineEdit* ConfirmEdit() const { return confirm_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadUserList();
    void FillUserList();
    void ShowConnectFailure(const UsersFileResult& r);

    UserEditSession session_;
    bool loadFailed_ = false;
    CQorListCtrl* list_;
    QComboBox* type_;
    QLineEdit* name_;
    QLineEdit* password_;
    QLineEdit* confirm_;
};
