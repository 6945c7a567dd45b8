#include "document/users_file.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "document/file_signature.h"
#include "document/values.h"
#include "platform/db_commit.h"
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

// What crypto_pwhash_str writes: "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>",
// salt and hash in unpadded base64 of these lengths.
constexpr std::size_t kHashSaltChars = 22;  // 16 bytes
constexpr std::size_t kHashValueChars = 43; // 32 bytes

struct StoredHashCost {
    std::uint64_t memoryKiB = 0, passes = 0, lanes = 0;
};

bool TakeText(std::string_view& s, std::string_view text) {
    if (s.substr(0, text.size()) != text) return false;
    s.remove_prefix(text.size());
    return true;
}

// A decimal number without leading zeros; a huge one saturates.
bool TakeNumber(std::string_view& s, std::uint64_t& value) {
    std::size_t n = 0;
    value = 0;
    for (; n < s.size() && s[n] >= '0' && s[n] <= '9'; ++n) {
        const auto digit = static_cast<std::uint64_t>(s[n] - '0');
        value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
    }
    if (n == 0 || (s[0] == '0' && n > 1)) return false;
    s.remove_prefix(n);
    return true;
}

bool TakeBase64(std::string_view& s, std::size_t length) {
    if (s.size() < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = s[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'))
            return false;
    }
    s.remove_prefix(length);
    return true;
}

// A stored value is a hash when it has the head of a modular-crypt or PHC hash string:
// '$', an identifier of 1 to 32 letters (either case), digits, '-', '.' and '_', perhaps
// ',' and parameters (those characters, '=' and ','), and a second '$'; what follows is not
// looked at. So are "$P$…", "$2y$…" and "$md5,rounds=5000$…". Any other value, "$chool2024",
// "$", "$$" and "$ab c$d" among them, is a password kept in the clear (empty too), as older
// files hold them.
bool IsClearPassword(std::string_view stored) {
    constexpr std::size_t kMaxIdChars = 32;
    const auto idChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_';
    };
    if (stored.empty() || stored.front() != '$') return true;
    const std::size_t end = stored.find('$', 1);
    if (end == std::string_view::npos) return true;
    const std::string_view head = stored.substr(1, end - 1);
    const std::size_t comma = std::min(head.find(','), head.size());
    if (comma == 0 || comma > kMaxIdChars) return true;
    if (!std::all_of(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(comma), idChar)) return true;
    return !std::all_of(head.begin() + static_cast<std::ptrdiff_t>(comma), head.end(),
                        [&](char c) { return idChar(c) || c == '=' || c == ','; });
}

// The settings of a stored password hash of this program's kind; nothing for any other
// value, a hash of another form included.
std::optional<StoredHashCost> ParsePasswordHash(std::string_view s) {
    StoredHashCost cost;
    if (TakeText(s, "$argon2id$v=19$m=") && TakeNumber(s, cost.memoryKiB) && TakeText(s, ",t=") &&
        TakeNumber(s, cost.passes) && TakeText(s, ",p=") && TakeNumber(s, cost.lanes) && TakeText(s, "$") &&
        TakeBase64(s, kHashSaltChars) && TakeText(s, "$") && TakeBase64(s, kHashValueChars) && s.empty())
        return cost;
    return std::nullopt;
}

// Checking a hash costs what its own settings ask: more than the program hashes with is
// never run.
bool WithinOwnHashCost(const StoredHashCost& cost) {
    return cost.passes <= crypto_pwhash_OPSLIMIT_INTERACTIVE &&
           cost.memoryKiB <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 && cost.lanes == 1;
}

// Equality of two secrets in a time that does not tell where they differ.
bool SameSecret(std::string_view a, std::string_view b) {
    std::array<unsigned char, crypto_generichash_BYTES> da{}, db{};
    crypto_generichash(da.data(), da.size(), reinterpret_cast<const unsigned char*>(a.data()), a.size(), nullptr, 0);
    crypto_generichash(db.data(), db.size(), reinterpret_cast<const unsigned char*>(b.data()), b.size(), nullptr, 0);
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

// A stored row whose password was kept in the clear, and the hash that replaces it.
struct ClearPasswordHash {
    std::size_t row;  // in the working list
    std::string name, clear, hash;
};

// Hashes the clear passwords of the `working` rows that a save leaves as they are stored.
std::vector<ClearPasswordHash> HashClearPasswords(const UserList& working, const UserList& inserts,
                                                  const UserList& updates, Host& host) {
    std::vector<ClearPasswordHash> out;
    std::optional<WaitCursorGuard> wait;
    for (std::size_t row = 0; row < working.size(); ++row) {
        const jgUserInfo& u = working[row];
        if (!IsClearPassword(u.Parword) || UserListHasName(inserts, u.name) || UserListHasName(updates, u.name))
            continue;
        if (!wait) wait.emplace(host);
        std::string clear = u.Parword;
        // Out of memory: the row stays as it is until a later save.
        if (std::optional<std::string> hash = HashPassword(clear)) out.push_back({row, u.name, u.Parword, std::move(*hash)});
    }
    return out;
}

// First index whose name is <= `name` in the descending list.
std::size_t LowerBound(const UserList& list, std::string_view name) {
    return static_cast<std::size_t>(
        std::partition_point(list.begin(), list.end(),
                             [name](const jgUserInfo& u) { return utf16_compare(u.name, name) > 0; }) -
        list.begin());
}

// Runs `work` on an open connection to the users file, with the header restored before and
// the signature put back after; a connection or work that fails leaves the file as it was found.
template <class F>
UsersFileResult WithConnection(const std::filesystem::path& file, Host& host, F&& work) {
    UsersFileResult result;
    SignedFileConnection connection(file, host, {std::string(kUserInfo.name)});
    if (!connection.HeaderRestored()) {
        result.status =
            connection.Problem() == CourseFileProblem::Busy ? UsersFileStatus::Busy : UsersFileStatus::NotConnected;
        // A header swap whose write or flush failed was this connection's own write all the same.
        if (connection.HeaderWriteError()) result.file = TakeFileFingerprint(file);
        return result;
    }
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
    if (!result.ok()) connection.LeaveAsFound();
    else if (!connection.Sign()) result.status = UsersFileStatus::NotConnected;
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

bool VerifyPassword(const std::string& stored, std::string_view typed) {
    if (!SodiumReady()) return false;
    if (IsClearPassword(stored)) return SameSecret(stored, typed);
    // A hash of another form matches nothing, its own text least of all.
    const std::optional<StoredHashCost> cost = ParsePasswordHash(stored);
    return cost && WithinOwnHashCost(*cost) &&
           crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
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
        // A password stored as a BLOB or a number is read as its text.
        DbStatement s = db.Prepare("SELECT Name, CAST(Parword AS TEXT), Type FROM UserInfo");
        while (s.Step()) {
            jgUserInfo u;
            u.name = VariantToString(s.Column(0));
            u.Parword = VariantToString(s.Column(1));
            u.type = VariantToInt(s.Column(2));
            AddUserSorted(read, std::move(u));
        }
    });
    users = result.ok() ? std::move(read) : UserList{};
    // A load that failed read no user: the file counts as never read.
    if (!result.ok()) result.file.reset();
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
    std::optional<FileFingerprint> asLeft;
    if (!FileUnchangedSince(file, file_, &asLeft)) return {UsersFileStatus::ChangedOnDisk, std::nullopt};
    // Commits since that changed no row: the counter the write expects is the file's now.
    if (asLeft) file_ = asLeft;
    bool changed = false;
    bool committed = false;
    const std::vector<ClearPasswordHash> hashed = HashClearPasswords(working_, inserts_, updates_, host);
    // Nothing to write: the file stays as it is (a write transaction writes its header).
    if (!HasPendingChanges() && hashed.empty()) return {};
    UsersFileResult result = WithConnection(file, host, [&](Db& db) {
        // Once more under the write lock.
        const std::optional<std::uint32_t> counter = BeginFileWrite(db, FileIdentity::Keep, file_->changeCounter);
        if (!counter) {
            changed = true;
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
            // Only the row that holds the password hashed (a name may stand in two rows; an
            // empty password may be read from NULL), compared as LoadUsers read it.
            DbStatement rehash = db.Prepare(
                "UPDATE UserInfo SET Parword=?1 WHERE Name=?2 AND IFNULL(CAST(Parword AS TEXT),'')=?3");
            for (const ClearPasswordHash& h : hashed) {
                rehash.Bind(1, h.hash).Bind(2, h.name).Bind(3, h.clear).Run();
                rehash.Reset();
            }
        } catch (...) {
            try {
                db.Exec("ROLLBACK");
            } catch (...) {
                // The connection closes next; an open transaction rolls back with it.
            }
            throw;
        }
        CommitWrite(db, *counter);
        committed = true;
    });
    if (changed) return {UsersFileStatus::ChangedOnDisk, std::nullopt};
    // The header swaps at least were this session's own writes.
    if (result.file) file_ = result.file;
    // Rows in the file are never written again, though the signature could not be put back.
    if (result.ok() || committed) {
        for (const ClearPasswordHash& h : hashed) working_[h.row].Parword = h.hash;
        stored_.clear();
        for (const jgUserInfo& u : working_) AddUserSorted(stored_, u);
        inserts_.clear();
        updates_.clear();
        deletes_.clear();
    }
    return result;
}
