#include "document/users_file.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "document/file_signature.h"
#include "document/values.h"
#include "platform/format.h"
#include "platform/text.h"

namespace {

constexpr ColumnDef kUserColumns[] = {
    {"Name", ColumnKind::Text},
    {"Parword", ColumnKind::Text},
    {"Type", ColumnKind::Integer},
};
constexpr std::string_view kUserKey[] = {"Name"};
const TableDef kUserInfo{"UserInfo", kUserColumns, kUserKey};

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// First index whose name is <= `name` in the descending list.
std::size_t LowerBound(const UserList& list, std::string_view name) {
    return static_cast<std::size_t>(
        std::partition_point(list.begin(), list.end(),
                             [name](const jgUserInfo& u) { return utf16_compare(u.name, name) > 0; }) -
        list.begin());
}

// Runs `work` on an open connection to the users file, with the header restored before
// and the signature put back after, on every path.
template <class F>
UsersFileResult WithConnection(const std::filesystem::path& file, Host& host, F&& work) {
    UsersFileResult result;
    SignedFileConnection connection(file, host, {std::string(kUserInfo.name)});
    if (!connection.HeaderRestored()) return {UsersFileStatus::NotConnected, std::nullopt};
    Db* db = nullptr;
    try {
        Db& connected = connection.Connect();
        // A view or a missing table in its place is refused before any statement runs.
        if (!connected.HasTables({std::string(kUserInfo.name)})) throw DbError::NoSuchTable(kUserInfo.name);
        db = &connected;
    } catch (const DbError& e) {
        result = {UsersFileStatus::ConnectFailed, e};
    }
    if (db) {
        try {
            work(*db);
            connection.Disconnect();
        } catch (const DbError& e) {
            result = {UsersFileStatus::DbFailed, e};
        }
    }
    if (!connection.Sign() && result.ok()) result.status = UsersFileStatus::NotConnected;
    result.file = TakeFileFingerprint(file);
    return result;
}

}  // namespace

const TableDef& UserInfoTable() { return kUserInfo; }

std::span<const TableDef> UsersFileTables() { return {&kUserInfo, 1}; }

void AddUserSorted(UserList& list, jgUserInfo user) {
    const std::size_t at = LowerBound(list, user.name);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(user));
}

int FindUserByName(const UserList& list, std::string_view name) {
    const std::size_t at = LowerBound(list, name);
    return at < list.size() && list[at].name == name ? static_cast<int>(at) : -1;
}

bool UserListHasName(const UserList& list, std::string_view name) { return FindUserByName(list, name) >= 0; }

int RemoveUserByName(UserList& list, std::string_view name) {
    const int at = FindUserByName(list, name);
    if (at < 0) return 0;
    list.erase(list.begin() + at);
    return 1;
}

const std::vector<UserTypeName>& UserTypeNames() {
    static const std::vector<UserTypeName> names = {{0, "超级管理员"}, {1, "管理员"}, {3, "代课员"}, {2, "来宾"}};
    return names;
}

std::string UserTypeText(int type) {
    for (const UserTypeName& n : UserTypeNames())
        if (n.value == type) return std::string(n.text);
    return FormatInt(type);
}

std::optional<std::string> HashPassword(std::string& password) {
    std::optional<std::string> out;
    if (SodiumReady()) {
        std::array<char, crypto_pwhash_STRBYTES> hash{};
        if (crypto_pwhash_str(hash.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0)
            out = std::string(hash.data());
    }
    if (!password.empty()) sodium_memzero(password.data(), password.size());
    password.clear();
    return out;
}

bool VerifyPassword(const std::string& storedHash, std::string_view typed) {
    if (!SodiumReady()) return false;
    if (storedHash.size() >= crypto_pwhash_STRBYTES || storedHash.rfind("$argon2", 0) != 0) return false;
    return crypto_pwhash_str_verify(storedHash.c_str(), typed.data(), typed.size()) == 0;
}

LoginCheck CheckLogin(const UserList& users, std::string_view name, std::string_view password) {
    if (name.empty()) return LoginCheck::EmptyName;
    const int at = FindUserByName(users, name);
    if (at < 0) return LoginCheck::UnknownUser;
    if (!VerifyPassword(users[static_cast<std::size_t>(at)].Parword, password)) return LoginCheck::WrongPassword;
    return LoginCheck::Ok;
}

std::string_view LoginCheckText(LoginCheck check) {
    switch (check) {
    case LoginCheck::Ok: return {};
    case LoginCheck::EmptyName: return "请输入用户名!";
    case LoginCheck::UnknownUser: return "此用户不存在!";
    case LoginCheck::WrongPassword: return "密码不正确!";
    }
    return {};
}

UsersFileResult LoadUsers(const std::filesystem::path& file, UserList& users, Host& host) {
    UserList read;
    UsersFileResult result = WithConnection(file, host, [&](Db& db) {
        DbStatement s = db.Prepare("SELECT Name, Parword, Type FROM UserInfo");
        while (s.Step()) {
            jgUserInfo u;
            u.name = VariantToString(s.Column(0));
            u.Parword = VariantToString(s.Column(1));
            u.type = VariantToInt(s.Column(2));
            AddUserSorted(read, std::move(u));
        }
    });
    users = result.ok() ? std::move(read) : UserList{};
    return result;
}

void UserEditSession::Reset(UserList stored, std::optional<FileFingerprint> file) {
    file_ = std::move(file);
    stored_ = std::move(stored);
    working_ = stored_;
    inserts_.clear();
    updates_.clear();
    deletes_.clear();
}

void UserEditSession::Add(const jgUserInfo& user) {
    RemoveUserByName(working_, user.name);
    AddUserSorted(working_, user);
    if (UserListHasName(stored_, user.name)) {
        RemoveUserByName(updates_, user.name);
        AddUserSorted(updates_, user);
        RemoveUserByName(deletes_, user.name);
    } else {
        RemoveUserByName(inserts_, user.name);
        AddUserSorted(inserts_, user);
    }
}

void UserEditSession::Delete(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const int at = FindUserByName(working_, name);
        if (at < 0) continue;
        const jgUserInfo user = working_[static_cast<std::size_t>(at)];
        working_.erase(working_.begin() + at);
        if (!UserListHasName(stored_, name)) {
            RemoveUserByName(inserts_, name);
        } else {
            if (!UserListHasName(deletes_, name)) AddUserSorted(deletes_, user);
            RemoveUserByName(updates_, name);
        }
    }
}

UsersFileResult UserEditSession::Save(const std::filesystem::path& file, Host& host) {
    // Before the first byte is written, and once more under the write lock.
    if (!FileUnchangedSince(file, file_)) return {UsersFileStatus::ChangedOnDisk, std::nullopt};
    bool changed = false;
    UsersFileResult result = WithConnection(file, host, [&](Db& db) {
        db.Exec("BEGIN IMMEDIATE");
        if (!FileUnchangedSince(db, file_)) {
            changed = true;
            db.Exec("ROLLBACK");
            return;
        }
        try {
            DbStatement del = db.Prepare("DELETE FROM UserInfo WHERE Name=?1");
            for (const jgUserInfo& u : deletes_) {
                del.Bind(1, u.name).Run();
                del.Reset();
            }
            DbStatement ins = db.Prepare("INSERT INTO UserInfo(Name,Parword,Type) VALUES(?1,?2,?3)");
            for (const jgUserInfo& u : inserts_) {
                ins.Bind(1, u.name).Bind(2, u.Parword).Bind(3, u.type).Run();
                ins.Reset();
            }
            DbStatement upd = db.Prepare("UPDATE UserInfo SET Parword=?1, Type=?2 WHERE Name=?3");
            for (const jgUserInfo& u : updates_) {
                upd.Bind(1, u.Parword).Bind(2, u.type).Bind(3, u.name).Run();
                upd.Reset();
            }
        } catch (...) {
            try {
                db.Exec("ROLLBACK");
            } catch (...) {
                // The connection closes next; an open transaction rolls back with it.
            }
            throw;
        }
        db.Exec("COMMIT");
    });
    if (changed) return {UsersFileStatus::ChangedOnDisk, std::nullopt};
    // The header swaps at least were this session's own writes.
    if (result.file) file_ = result.file;
    if (result.ok()) {
        stored_.clear();
        for (const jgUserInfo& u : working_) AddUserSorted(stored_, u);
        inserts_.clear();
        updates_.clear();
        deletes_.clear();
    }
    return result;
}
