#pragma once
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/course_schema.h"
#include "document/file_signature.h"
#include "document/user_info.h"
#include "platform/db.h"
#include "platform/host.h"

// The users file "User.dat": table UserInfo(Name, Parword, Type), signed at rest like a
// timetable file. Passwords are written only as Argon2id hashes; a row that still holds
// its password in the clear (a value that does not begin with "$<id>$" or
// "$<id>,<parameters>$", the id 1 to 32 letters, digits, '-', '.' and '_') is read as
// such, and the next save stores its hash.
// A password stored as a BLOB or a number is read as its text.

// Table UserInfo as the template generator creates it.
const TableDef& UserInfoTable();
// The tables of the users file (UserInfo alone).
std::span<const TableDef> UsersFileTables();

// A user list, kept in descending UTF-16 order of the name; names compare exactly.
using UserList = std::vector<jgUserInfo>;

// Inserts before the first user whose name is less than or equal to the new one.
void AddUserSorted(UserList& list, jgUserInfo user);
// Index of the user named `name`, or -1.
int FindUserByName(const UserList& list, std::string_view name);
bool UserListHasName(const UserList& list, std::string_view name);
// Removes the user named `name`: 1 when found, 0 otherwise.
int RemoveUserByName(UserList& list, std::string_view name);

// Type names of the type box, in its order, with their values.
struct UserTypeName {
    int value;
    std::string_view text;
};
const std::vector<UserTypeName>& UserTypeNames();
// "超级管理员", "管理员", "来宾", "代课员" for 0-3; the number itself otherwise.
std::string UserTypeText(int type);

// Hashes `password` (crypto_pwhash_str, Argon2id, interactive limits) and wipes it;
// nothing when hashing fails (out of memory).
std::optional<std::string> HashPassword(std::string& password);
// True when `typed` matches the stored password. A value that begins with "$<id>$" or
// "$<id>,<parameters>$" is a hash: one in the form HashPassword writes is checked when its
// settings cost no more than the program's own, any other is refused. Any other value
// ("$chool2024", "$", "$$") is the password itself, compared in constant time.
bool VerifyPassword(const std::string& stored, std::string_view typed);

// The log-in check of a typed name and password.
enum class LoginCheck { Ok, EmptyName, UnknownUser, WrongPassword };
LoginCheck CheckLogin(const UserList& users, std::string_view name, std::string_view password);
// The message for a failed check ("" for Ok).
std::string_view LoginCheckText(LoginCheck check);

// How a connection to the users file ended.
enum class UsersFileStatus {
    Ok,
    NotConnected,  // missing, not writable, foreign head, or the signature could not be put back
    Busy,          // another connection held it past the wait; said already
    ConnectFailed, // the database could not be opened
    DbFailed,      // a statement failed; `error` tells which
    ChangedOnDisk, // someone else changed or replaced the file since it was read: not written
};

struct UsersFileResult {
    UsersFileStatus status = UsersFileStatus::Ok;
    std::optional<DbError> error;
    // The file as the connection left it, when it was connected to or its header swap failed
    // part way (a write of the connection's own).
    std::optional<FileFingerprint> file = std::nullopt;
    bool ok() const { return status == UsersFileStatus::Ok; }
};

// Reads every user, in descending name order; on failure none, and no `file`.
UsersFileResult LoadUsers(const std::filesystem::path& file, UserList& users, Host& host = CurrentHost());

// The working copy of the user-management dialog: what is stored, what the list shows,
// and the pending inserts, updates and deletes between the two.
class UserEditSession {
public:
    // Takes the users as they are stored, and the file as it was read (LoadUsers' result);
    // without it the file counts as never read, and no save writes it.
    void Reset(UserList stored, std::optional<FileFingerprint> file = std::nullopt);

    // Adds a user (its password already hashed). A name added before replaces the earlier
    // working entry and any pending insert or update of it; a stored name becomes one update.
    void Add(const jgUserInfo& user);
    // Deletes the named users from the working list.
    void Delete(const std::vector<std::string>& names);

    // Runs the pending changes in one transaction, with the hashes of the stored passwords
    // still in the clear (a wait cursor while they are hashed). The lists change only when
    // it commits. A file changed on disk since it was read, or never read, is not written
    // (ChangedOnDisk); nor is one when nothing is pending.
    UsersFileResult Save(const std::filesystem::path& file, Host& host = CurrentHost());

    const UserList& Stored() const { return stored_; }
    const UserList& Working() const { return working_; }
    const UserList& PendingInserts() const { return inserts_; }
    const UserList& PendingUpdates() const { return updates_; }
    const UserList& PendingDeletes() const { return deletes_; }
    bool HasPendingChanges() const { return !inserts_.empty() || !updates_.empty() || !deletes_.empty(); }

private:
    UserList stored_, inserts_, updates_, deletes_, working_;
    std::optional<FileFingerprint> file_;
};

// Texts shown for the users file.
inline constexpr std::string_view kUsersFileFatalText = "出现致命错误,程序不能继续运行,\r\n可能文件丢失!";
inline constexpr std::string_view kUsersFileFatalCaption = "错误--青禾智编";
inline constexpr std::string_view kCannotConnectText = "不能连接数据库:";
inline constexpr std::string_view kUsersFileChangedText =
    "用户文件在打开后被其他程序修改或替换,不能再保存到这个文件.\r\n请关闭用户管理后重新打开.";
