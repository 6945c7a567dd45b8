#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "document/file_signature.h"
#include "document/users_file.h"
#include "platform/rollback_journal.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const UserList& list) {
    std::vector<std::string> out;
    for (const auto& u : list) out.push_back(u.name);
    return out;
}

jgUserInfo User(std::string name, int type = 0, std::string hash = "$argon2id$test") {
    jgUserInfo u;
    u.name = std::move(name);
    u.type = type;
    u.Parword = std::move(hash);
    return u;
}

TEST(UserList, DescendingOrderAndExactSearch) {
    UserList list;
    for (const char* n : {"b", "张三", "Admin", "admin", "a"}) AddUserSorted(list, User(n));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"张三", "b", "admin", "a", "Admin"}));
    // An equal name goes before the one already there.
    AddUserSorted(list, User("b", 2));
    EXPECT_EQ(list[1].type, 2);
    EXPECT_EQ(list[2].type, 0);

    EXPECT_EQ(FindUserByName(list, "admin"), 3);
    EXPECT_EQ(FindUserByName(list, "Admin"), 5);
    EXPECT_EQ(FindUserByName(list, "admin "), -1);
    EXPECT_EQ(FindUserByName(list, "c"), -1);
    EXPECT_FALSE(UserListHasName({}, "a"));
    EXPECT_EQ(RemoveUserByName(list, "张三"), 1);
    EXPECT_EQ(RemoveUserByName(list, "张三"), 0);
    EXPECT_EQ(list.size(), 5u);
}

TEST(UserList, TypeTexts) {
    EXPECT_EQ(UserTypeText(0), "超级管理员");
    EXPECT_EQ(UserTypeText(1), "管理员");
    EXPECT_EQ(UserTypeText(2), "来宾");
    EXPECT_EQ(UserTypeText(3), "代课员");
    EXPECT_EQ(UserTypeText(7), "7");
    EXPECT_EQ(UserTypeNames()[2].value, 3);
}

TEST(Passwords, HashVerifyAndWipe) {
    std::string typed = "秘密 pass";
    const std::optional<std::string> hash = HashPassword(typed);
    ASSERT_TRUE(hash);
    EXPECT_TRUE(typed.empty());
    EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(VerifyPassword(*hash, "秘密 pass"));
    EXPECT_FALSE(VerifyPassword(*hash, "秘密 Pass"));
    EXPECT_FALSE(VerifyPassword(*hash, ""));
    // A hash is never taken for the password itself.
    EXPECT_FALSE(VerifyPassword(*hash, *hash));
}

// A hash made with the given settings.
std::string HashWith(std::string_view password, unsigned long long passes, std::size_t memory) {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    EXPECT_EQ(crypto_pwhash_str(out.data(), password.data(), password.size(), passes, memory), 0);
    return out.data();
}

// `hash` with its settings replaced.
std::string WithSettings(const std::string& hash, std::string_view settings) {
    const std::size_t m = hash.find("m=");
    return hash.substr(0, m) + std::string(settings) + hash.substr(hash.find('$', m));
}

// A value without the head of a hash ('$', an identifier of letters, digits, '-', '.' and
// '_', perhaps ",parameters", '$') is the password itself, a leading '$' or not.
TEST(Passwords, AValueWithoutTheFormOfAHashIsAPasswordInTheClear) {
    struct Case {
        std::string stored, typed;
        bool matches;
    };
    const Case cases[] = {
        {"secret", "secret", true},
        {"secret", "Secret", false},
        {"secret", "secret ", false},
        {"secret", "secre", false},
        {"", "", true},
        {"", "x", false},
        {"", "$", false},
        {"密码", "密码", true},
        {"pass$word", "pass$word", true},
        {std::string(4000, 'x'), std::string(4000, 'x'), true},
        {"$chool2024", "$chool2024", true},
        {"$chool2024", "chool2024", false},
        {"$chool2024", "$Chool2024", false},
        {"$", "$", true},
        {"$", "", false},
        {"$$", "$$", true},
        {"$$", "$", false},
        {"$$$", "$$$", true},
        {"$1", "$1", true},
        {"$ab", "$ab", true},
        {"$argon2id", "$argon2id", true},
        // Not an identifier: empty, a blank, a sign, Chinese, 33 characters.
        {"$$2024$x", "$$2024$x", true},
        {"$ab c$d", "$ab c$d", true},
        {"$a+b$c", "$a+b$c", true},
        {"$密码$1", "$密码$1", true},
        {"$" + std::string(33, 'a') + "$x", "$" + std::string(33, 'a') + "$x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerifyPassword(c.stored, c.typed), c.matches) << c.stored << " / " << c.typed;
}

// An argon2i hash of `password`, which libsodium checks as readily as its argon2id ones.
std::string Argon2iHash(std::string_view password) {
    std::array<char, crypto_pwhash_argon2i_STRBYTES> out{};
    EXPECT_EQ(crypto_pwhash_argon2i_str(out.data(), password.data(), password.size(),
                                        crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE,
                                        crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE),
              0);
    return out.data();
}

// Hashes of "pw" in forms the program does not take: neither "pw" nor the stored text
// itself (which anyone who can read the users file sees) logs in.
TEST(Passwords, AHashOfAnotherFormMatchesNothing) {
    std::string typed = "pw";
    const std::string hash = *HashPassword(typed);
    const std::string salt = hash.substr(hash.rfind('$', hash.rfind('$') - 1) + 1, 22);
    const std::string cases[] = {
        Argon2iHash("pw"),
        hash + "\n",
        hash + " ",
        hash + "=",
        hash.substr(0, hash.size() - 1),
        WithSettings(hash, "m=065536,t=2,p=1"),
        "$argon2id$v=16" + hash.substr(hash.find("$m=")),
        // A salt of 15 bytes.
        hash.substr(0, hash.find(salt)) + salt.substr(0, 20) + hash.substr(hash.find(salt) + 22),
        "$argon2id$",
        "$argon2id$test",
        // Other modular-crypt and PHC heads, and the edges of the identifier.
        "$1$saltsalt$hash",
        "$2b$10$" + std::string(53, 'a'),
        "$3$$8846f7eaee8fb117ad06bdd830b7586c",
        "$y$j9T$salt$hash",
        "$pbkdf2-sha256$29000$salt$hash",
        "$chool$2024",
        "$-$",
        "$" + std::string(32, 'a') + "$x",
    };
    for (const std::string& stored : cases) {
        EXPECT_FALSE(VerifyPassword(stored, stored)) << stored;
        EXPECT_FALSE(VerifyPassword(stored, "pw")) << stored;
    }
    // The program's own hash logs in.
    EXPECT_TRUE(VerifyPassword(hash, "pw"));
}

TEST(Passwords, HashesAskingMoreThanTheProgramsCostAreRefusedUnchecked) {
    // Right hashes of "pw", one step above the program's passes or memory.
    EXPECT_FALSE(VerifyPassword(HashWith("pw", crypto_pwhash_OPSLIMIT_INTERACTIVE + 1, crypto_pwhash_MEMLIMIT_INTERACTIVE), "pw"));
    EXPECT_FALSE(VerifyPassword(HashWith("pw", crypto_pwhash_OPSLIMIT_INTERACTIVE, 2 * crypto_pwhash_MEMLIMIT_INTERACTIVE), "pw"));
    // Checked as they stand, these would run for hours or ask for terabytes.
    const std::string own = HashWith("pw", crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    for (const char* settings : {"m=65536,t=4294967295,p=1", "m=4294967295,t=2,p=1", "m=65536,t=99999999999999999999999,p=1",
                                 "m=65536,t=2,p=4"})
        EXPECT_FALSE(VerifyPassword(WithSettings(own, settings), "pw")) << settings;
    // At or below the program's own cost, a hash is checked.
    EXPECT_TRUE(VerifyPassword(own, "pw"));
    EXPECT_TRUE(VerifyPassword(HashWith("pw", crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), "pw"));
}

TEST(Passwords, AHashWithMoreThanOneLaneIsRefused) {
    // Right hashes of "pw" made by the argon2 command-line tool:
    // echo -n pw | argon2 qinghesalt16byte -id -t 2 -m 12 -p 4 -e   (and -p 1)
    const std::string fourLanes =
        "$argon2id$v=19$m=4096,t=2,p=4$cWluZ2hlc2FsdDE2Ynl0ZQ$WvlZ+x9eGBnSdra7OAhOPmGo3lY6d+lP43H96jjAOx8";
    const std::string oneLane =
        "$argon2id$v=19$m=4096,t=2,p=1$cWluZ2hlc2FsdDE2Ynl0ZQ$9Wyll28rteMsuGEl+y4HZ0sxCqTg35BUJY5FjNIqP/w";
    EXPECT_FALSE(VerifyPassword(fourLanes, "pw"));
    EXPECT_TRUE(VerifyPassword(oneLane, "pw"));
}

// A signed users file with the given rows.
class UsersFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        file = dir / "User.dat";
        CreateDatabaseFile(file, UsersFileTables());
        ASSERT_EQ(SignFileInPlace(file), 0);
    }
    // Starts `s` on the file as it is read now.
    void ReadInto(UserEditSession& s) {
        UserList stored;
        const UsersFileResult read = LoadUsers(file, stored, host);
        ASSERT_TRUE(read.ok());
        s.Reset(stored, read.file);
    }
    void Seed(const UserList& users) {
        UserEditSession s;
        ReadInto(s);
        for (const auto& u : users) s.Add(u);
        ASSERT_TRUE(s.Save(file, host).ok());
    }
    // Runs `sql` on the file as another program would.
    void ExecRaw(const std::string& sql) {
        ASSERT_EQ(WriteJetHeader(file), 1);
        {
            Db db(file);
            db.Exec(sql);
            db.Close();
        }
        ASSERT_EQ(SignFileInPlace(file), 0);
    }
    UserList Load() {
        UserList users;
        EXPECT_TRUE(LoadUsers(file, users, host).ok());
        return users;
    }
    bool Signed() const {
        const std::string bytes = ReadFileBytes(file);
        return bytes.size() >= 15 && std::equal(kCourseFileSignature.begin(), kCourseFileSignature.end(),
                                                reinterpret_cast<const unsigned char*>(bytes.data()));
    }
    TempDir dir;
    ScriptedHost host;
    fs::path file;
};

TEST_F(UsersFileTest, EmptyFileLoadsAndStaysSigned) {
    EXPECT_TRUE(Load().empty());
    EXPECT_TRUE(Signed());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(UsersFileTest, GeneratedUsersFileIsEmptyAndSigned) {
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "User.dat", file, fs::copy_options::overwrite_existing);
    EXPECT_TRUE(Signed());
    EXPECT_TRUE(Load().empty());
    EXPECT_TRUE(Signed());
}

TEST_F(UsersFileTest, UnreachableFilesAreRefusedAndNeverWritten) {
    UserList users = {User("x")};
    fs::remove(file);
    EXPECT_EQ(LoadUsers(file, users, host).status, UsersFileStatus::NotConnected);
    EXPECT_TRUE(users.empty());
    EXPECT_FALSE(fs::exists(file)) << "a missing file is never created";

    const std::string foreign = "PK\x03\x04 not a users file at all";
    WriteFileBytes(file, foreign);
    EXPECT_EQ(LoadUsers(file, users, host).status, UsersFileStatus::NotConnected);
    UserEditSession s;
    s.Reset(users);
    s.Add(User("a"));
    EXPECT_EQ(s.Save(file, host).status, UsersFileStatus::ChangedOnDisk) << "never read, never written";
    EXPECT_TRUE(FileHolds(file, foreign));
    EXPECT_EQ(s.PendingInserts().size(), 1u) << "a failed save keeps the lists";
}

TEST_F(UsersFileTest, AddDeleteAndSave) {
    ASSERT_EQ(FileIdentityOf(file), 0u);
    Seed({User("王老师", 1, "$argon2id$h1"), User("李老师", 2, "$argon2id$h2")});
    EXPECT_TRUE(Signed());
    // Its first save gave the file an identity of its own, which the later saves keep.
    const std::uint32_t identity = FileIdentityOf(file);
    EXPECT_NE(identity, 0u);
    UserEditSession s;
    ReadInto(s);
    ASSERT_EQ(Names(s.Stored()), (std::vector<std::string>{"王老师", "李老师"}));

    // A stored name added again is one update and stays one row.
    s.Add(User("王老师", 3, "$argon2id$new"));
    EXPECT_EQ(s.PendingUpdates().size(), 1u);
    EXPECT_TRUE(s.PendingInserts().empty());
    // A new name added twice is one entry (the later one).
    s.Add(User("赵老师", 0, "$argon2id$a"));
    s.Add(User("赵老师", 1, "$argon2id$b"));
    EXPECT_EQ(s.Working().size(), 3u);
    ASSERT_EQ(s.PendingInserts().size(), 1u);
    EXPECT_EQ(s.PendingInserts()[0].Parword, "$argon2id$b");
    // Added then deleted before saving: nothing pending for it.
    s.Add(User("临时"));
    s.Delete({"临时"});
    EXPECT_FALSE(UserListHasName(s.PendingInserts(), "临时"));
    // A stored user deleted.
    s.Delete({"李老师"});
    EXPECT_EQ(s.PendingDeletes().size(), 1u);

    ASSERT_TRUE(s.Save(file, host).ok());
    EXPECT_TRUE(Signed());
    EXPECT_FALSE(s.HasPendingChanges());
    EXPECT_EQ(FileIdentityOf(file), identity);
    const UserList after = Load();
    EXPECT_EQ(Names(after), (std::vector<std::string>{"赵老师", "王老师"}));
    EXPECT_EQ(after[1].type, 3);
    EXPECT_EQ(after[1].Parword, "$argon2id$new");
    EXPECT_EQ(after[0].type, 1);
    EXPECT_EQ(Names(s.Stored()), Names(after));

    // Deleted, then added back before saving: an update, no delete.
    s.Delete({"王老师"});
    s.Add(User("王老师", 1));
    EXPECT_TRUE(s.PendingDeletes().empty());
    EXPECT_EQ(s.PendingUpdates().size(), 1u);
}

// On a folder whose file system fails SQLite once the commit deleted its journal (one that
// cannot be synced, or whose answer to the delete was lost) the commit is in the file: the save
// is done, and the next one writes no user twice.
TEST_F(UsersFileTest, ASaveInTheFileIsDoneAndTheNextWritesNoUserTwice) {
    for (const auto fault : {FaultyFolder::Fault::NoFolderSync, FaultyFolder::Fault::DeleteReportedFailed}) {
        const std::string tag = fault == FaultyFolder::Fault::NoFolderSync ? "甲" : "乙";
        SCOPED_TRACE(tag);
        UserEditSession s;
        ReadInto(s);
        const std::vector<std::string> before = Names(s.Stored());
        {
            const FaultyFolder faulty(dir.path(), fault);
            s.Add(User(tag + "1"));
            EXPECT_TRUE(s.Save(file, host).ok());
            EXPECT_FALSE(s.HasPendingChanges());
            s.Add(User(tag + "2"));
            EXPECT_TRUE(s.Save(file, host).ok());
        }
        std::vector<std::string> expected = before;
        expected.insert(expected.end(), {tag + "1", tag + "2"});
        std::vector<std::string> after = Names(Load());
        std::sort(expected.begin(), expected.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, expected);
        EXPECT_TRUE(Signed());
    }
}

// One flush of the users file fails in a save: the flush of the header swap before its
// connection, the commit's (its journal left beside the file), or that of the signature put back
// after the commit. The session keeps the rows the file does not hold and knows the file as its
// own writes left it: the next save, the disk well again, writes each user once. A load whose
// flush failed counts as no read.
TEST_F(UsersFileTest, ASaveWhoseFlushFailedLeavesTheNextSaveEachUserOnce) {
    Seed({User("甲")});
    using Swap = FailingHeadWrites::Swap;
    struct Case {
        const char* what;
        std::optional<Swap> headFlush;  // nothing: the commit's flush fails
    };
    const Case cases[] = {{"header swap", Swap::Restore}, {"commit", {}}, {"signature", Swap::Sign}};
    std::vector<std::string> expected = {"甲"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserEditSession s;
        ReadInto(s);
        s.Add(User(c.what));
        {
            std::optional<FailingHeadWrites> head;
            std::optional<FaultyFolder> disk;
            if (c.headFlush) head.emplace(dir.path(), EIO, FailingHeadWrites::Step::Flush, *c.headFlush);
            else disk.emplace(dir.path(), FaultyFolder::Fault::FileSyncFails);
            EXPECT_FALSE(s.Save(file, host).ok());
        }
        s.Add(User(std::string(c.what) + "2"));
        host.Clear();
        EXPECT_TRUE(s.Save(file, host).ok());
        EXPECT_TRUE(host.messages.empty());
        EXPECT_FALSE(s.HasPendingChanges());
        expected.insert(expected.end(), {c.what, std::string(c.what) + "2"});
        std::vector<std::string> names = Names(Load());
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        EXPECT_TRUE(Signed());
    }
    // A load whose header swap failed read no user: no save writes the file on its word.
    const FailingHeadWrites failing(dir.path(), EIO, FailingHeadWrites::Step::Flush, FailingHeadWrites::Swap::Restore);
    UserList users;
    const UsersFileResult read = LoadUsers(file, users, host);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(users.empty());
    EXPECT_FALSE(read.file);
}

TEST_F(UsersFileTest, QuotesInNamesTouchNoOtherRow) {
    Seed({User("name"), User("a\"b"), User("other")});
    UserEditSession s;
    ReadInto(s);
    s.Delete({"name"});
    s.Add(User("a\"b", 2, "$argon2id$\"x"));
    ASSERT_TRUE(s.Save(file, host).ok());
    const UserList after = Load();
    EXPECT_EQ(Names(after), (std::vector<std::string>{"other", "a\"b"}));
    EXPECT_EQ(after[1].Parword, "$argon2id$\"x");
    EXPECT_EQ(after[0].type, 0);
}

TEST_F(UsersFileTest, FailedSaveLeavesFileAndListsUnchanged) {
    // Triggers stored in a file run only while a test asks for them.
    struct TriggersOn {
        TriggersOn() { Db::SetTriggersForTesting(true); }
        ~TriggersOn() { Db::SetTriggersForTesting(false); }
    } const triggers;
    Seed({User("甲")});
    // A trigger that refuses one insert, half-way through the save.
    ASSERT_EQ(WriteJetHeader(file), 1);
    {
        Db db(file);
        db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON UserInfo WHEN NEW.Name = 'bad' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        db.Close();
    }
    ASSERT_EQ(SignFileInPlace(file), 0);
    const std::string before = ReadFileBytes(file);

    UserEditSession s;
    ReadInto(s);
    s.Delete({"甲"});
    s.Add(User("好"));
    s.Add(User("bad"));
    const UsersFileResult r = s.Save(file, host);
    EXPECT_EQ(r.status, UsersFileStatus::DbFailed);
    ASSERT_TRUE(r.error);
    EXPECT_NE(r.error->description.find("refused"), std::string::npos);
    EXPECT_TRUE(FileHolds(file, before));
    EXPECT_EQ(Names(Load()), std::vector<std::string>{"甲"});
    EXPECT_EQ(s.PendingInserts().size(), 2u);
    EXPECT_EQ(s.PendingDeletes().size(), 1u);
    EXPECT_EQ(Names(s.Stored()), std::vector<std::string>{"甲"});
}

// Another users file copied over the one the session read is never written; an unchanged
// file is, save after save.
TEST_F(UsersFileTest, AFileReplacedSinceItWasReadIsNotWritten) {
    Seed({User("甲")});
    const fs::path other = dir / "other.dat";
    fs::copy_file(file, other);
    {
        UserEditSession more;
        UserList stored;
        const UsersFileResult read = LoadUsers(other, stored, host);
        more.Reset(stored, read.file);
        more.Add(User("乙"));
        ASSERT_TRUE(more.Save(other, host).ok());
    }
    UserEditSession s;
    UserList users;
    const UsersFileResult read = LoadUsers(file, users, host);
    ASSERT_TRUE(read.ok());
    s.Reset(users, read.file);
    s.Add(User("丙"));
    ASSERT_TRUE(s.Save(file, host).ok());
    s.Add(User("丁"));
    ASSERT_TRUE(s.Save(file, host).ok());
    EXPECT_EQ(Names(Load()), (std::vector<std::string>{"甲", "丙", "丁"}));

    s.Reset(Load(), TakeFileFingerprint(file));
    s.Delete({"甲"});
    fs::copy_file(other, file, fs::copy_options::overwrite_existing);
    const std::string replacement = ReadFileBytes(file);
    EXPECT_EQ(s.Save(file, host).status, UsersFileStatus::ChangedOnDisk);
    EXPECT_TRUE(FileHolds(file, replacement));
    EXPECT_EQ(s.PendingDeletes().size(), 1u);
    EXPECT_EQ(s.Stored().size(), 3u);
    EXPECT_TRUE(host.messages.empty());
}

// Another program's commit that changes no row between the read and the save (the file's own
// identity and rows written again, as an empty save does) leaves the users file as the session
// left it: the save goes into it, each user once.
TEST_F(UsersFileTest, ACommitThatChangesNoRowLeavesTheFileAsLeft) {
    Seed({User("甲")});
    UserEditSession s;
    ReadInto(s);
    s.Add(User("乙"));
    const std::uint32_t counter = TakeFileFingerprint(file)->changeCounter;
    ExecRaw("BEGIN IMMEDIATE;PRAGMA user_version = " +
            std::to_string(static_cast<std::int32_t>(FileIdentityOf(file))) + ";UPDATE UserInfo SET Name=Name;COMMIT;");
    ASSERT_GT(TakeFileFingerprint(file)->changeCounter, counter);
    ASSERT_TRUE(s.Save(file, host).ok());
    EXPECT_EQ(Names(Load()), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_TRUE(host.messages.empty());
}

// A users file that keeps its passwords in the clear.
TEST_F(UsersFileTest, PasswordsInTheClearLogInAndTheNextSaveStoresTheirHashes) {
    std::string typed = "hashed-丙";
    const std::string hashed = *HashPassword(typed);
    typed = "new-丁";
    const std::string newHash = *HashPassword(typed);
    Seed({User("甲", 1, "Klartext-甲1"), User("丙", 0, hashed), User("丁", 3, "Klartext-丁4"),
          User("戊", 0, "Klartext-戊5")});
    ExecRaw("INSERT INTO UserInfo(Name, Parword, Type) VALUES('乙', NULL, 2)");
    UserList users;
    const UsersFileResult read = LoadUsers(file, users, host);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(CheckLogin(users, "甲", "Klartext-甲1"), LoginCheck::Ok);
    EXPECT_EQ(CheckLogin(users, "甲", "klartext-甲1"), LoginCheck::WrongPassword);
    EXPECT_EQ(CheckLogin(users, "乙", ""), LoginCheck::Ok);
    EXPECT_EQ(CheckLogin(users, "乙", " "), LoginCheck::WrongPassword);
    EXPECT_EQ(CheckLogin(users, "丙", "hashed-丙"), LoginCheck::Ok);

    // One user given a new password and one deleted in the session: those are stored as
    // the session has them; the others keep their passwords, hashed.
    UserEditSession s;
    s.Reset(users, read.file);
    s.Add(User("丁", 3, newHash));
    s.Delete({"戊"});
    host.Clear();
    ASSERT_TRUE(s.Save(file, host).ok());
    EXPECT_EQ(host.events, (std::vector{ScriptedHost::Event::BeginWait, ScriptedHost::Event::EndWait}));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ReadFileBytes(file).find("Klartext"), std::string::npos);
    // The session holds the hashes: a second save has nothing to hash and changes no row.
    const std::string saved = ReadFileBytes(file);
    host.Clear();
    ASSERT_TRUE(s.Save(file, host).ok());
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(FileHolds(file, saved));

    const UserList after = Load();
    ASSERT_EQ(Names(after), (std::vector<std::string>{"甲", "乙", "丙", "丁"}));
    for (const jgUserInfo& u : {after[0], after[1]}) EXPECT_EQ(u.Parword.rfind("$argon2id$v=19$", 0), 0u) << u.name;
    EXPECT_EQ(after[2].Parword, hashed);
    EXPECT_EQ(after[3].Parword, newHash);
    EXPECT_EQ(CheckLogin(after, "甲", "Klartext-甲1"), LoginCheck::Ok);
    EXPECT_EQ(CheckLogin(after, "甲", after[0].Parword), LoginCheck::WrongPassword);
    EXPECT_EQ(CheckLogin(after, "乙", ""), LoginCheck::Ok);
    EXPECT_EQ(after[0].type, 1);
    EXPECT_EQ(s.Stored()[0].Parword, after[0].Parword);
}

// Passwords that another program stored as a BLOB or a number log in with their text, and
// the next save stores their hashes.
TEST_F(UsersFileTest, PasswordsStoredAsBlobsOrNumbersAreReadAsText) {
    // A column without a declared type keeps what is put in it.
    ExecRaw("DROP TABLE UserInfo; CREATE TABLE UserInfo(Name TEXT, Parword, Type INTEGER);"
            "INSERT INTO UserInfo VALUES('甲', CAST('blob-甲' AS BLOB), 1), ('乙', 12345678901, 2),"
            "('丙', 2.5, 3)");
    const std::pair<std::string, std::string> logins[] = {{"甲", "blob-甲"}, {"乙", "12345678901"}, {"丙", "2.5"}};
    UserList users;
    const UsersFileResult read = LoadUsers(file, users, host);
    ASSERT_TRUE(read.ok());
    for (const auto& [name, password] : logins) EXPECT_EQ(CheckLogin(users, name, password), LoginCheck::Ok) << name;
    EXPECT_EQ(CheckLogin(users, "甲", "[BLOB]"), LoginCheck::WrongPassword);

    UserEditSession s;
    s.Reset(users, read.file);
    ASSERT_TRUE(s.Save(file, host).ok());
    const UserList after = Load();
    ASSERT_EQ(after.size(), 3u);
    for (const jgUserInfo& u : after) EXPECT_EQ(u.Parword.rfind("$argon2id$v=19$", 0), 0u) << u.name;
    for (const auto& [name, password] : logins) EXPECT_EQ(CheckLogin(after, name, password), LoginCheck::Ok) << name;
}

// Older plain passwords that begin with '$' log in with their own text, the only
// 超级管理员's among them, and the next save stores their hashes; a value with the head
// of a hash stays refused and is kept as it is.
TEST_F(UsersFileTest, PlainPasswordsBeginningWithADollarLogInAndTheNextSaveHashesThem) {
    const std::pair<std::string, std::string> plain[] = {{"校长", "$chool2024"}, {"甲", "$"}, {"乙", "$$"}};
    ExecRaw("INSERT INTO UserInfo(Name, Parword, Type) VALUES('校长', '$chool2024', 0), ('甲', '$', 1),"
            "('乙', '$$', 3), ('丙', '$chool$2024', 2)");
    UserList users;
    const UsersFileResult read = LoadUsers(file, users, host);
    ASSERT_TRUE(read.ok());
    for (const auto& [name, password] : plain) {
        EXPECT_EQ(CheckLogin(users, name, password), LoginCheck::Ok) << name;
        EXPECT_EQ(CheckLogin(users, name, password + "x"), LoginCheck::WrongPassword) << name;
    }
    EXPECT_EQ(CheckLogin(users, "丙", "$chool$2024"), LoginCheck::WrongPassword);

    UserEditSession s;
    s.Reset(users, read.file);
    ASSERT_TRUE(s.Save(file, host).ok());
    const UserList after = Load();
    ASSERT_EQ(Names(after), (std::vector<std::string>{"甲", "校长", "乙", "丙"}));
    for (const auto& [name, password] : plain) {
        const jgUserInfo& u = after[static_cast<std::size_t>(FindUserByName(after, name))];
        EXPECT_EQ(u.Parword.rfind("$argon2id$v=19$", 0), 0u) << name;
        EXPECT_EQ(CheckLogin(after, name, password), LoginCheck::Ok) << name;
    }
    EXPECT_EQ(after[1].type, 0);
    EXPECT_EQ(after[3].Parword, "$chool$2024");
    EXPECT_EQ(CheckLogin(after, "丙", "$chool$2024"), LoginCheck::WrongPassword);
}

// What each form of a stored password does: a value with the head of a hash ('$', an
// identifier of letters, digits, '-', '.' and '_', perhaps ",parameters", and '$') that is
// not the program's own hash lets no one in, its own text included, and the next save keeps
// it byte for byte; any other value is an older plain password, which its own text opens
// and the next save hashes.
TEST_F(UsersFileTest, EachStoredFormLogsInAsItsFormSaysAndForeignHashesAreKept) {
    enum class Form { Plain, Own, Foreign };
    std::string typed = "pw";
    const std::string own = *HashPassword(typed);
    const struct Case {
        std::string stored;
        Form form;
    } cases[] = {
        {"$P$B12345678abcdefghijklmnopqrstu/", Form::Foreign},                           // phpass
        {"$H$9abcdefghijklmnopqrstuvwxyz0123", Form::Foreign},                           // phpBB
        {"$S$D12345678abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQR", Form::Foreign},  // Drupal
        {"$md5,rounds=5000$GUBv0xjJ$$mSwgIswdjlTY0YxV7HBVm0", Form::Foreign},            // Solaris MD5
        {"$2y$10$" + std::string(53, 'a'), Form::Foreign},                               // bcrypt
        {"$sha1$40000$jtNX3nZ2$hBNaIXkt4wBI2o5rsi8KejSjNqIq", Form::Foreign},
        {"$Chool$2024", Form::Foreign},
        {"$a.b_c-D$x", Form::Foreign},
        {"$argon2id$", Form::Foreign},
        {own, Form::Own},
        {"secret", Form::Plain},
        {"$chool2024", Form::Plain},
        {"$", Form::Plain},
        {"$$", Form::Plain},
        {"$md5,rounds=5000", Form::Plain},
        {"$md5,rounds=5000 $x", Form::Plain},  // a blank among the parameters
        {"$ab c$d", Form::Plain},
        {"$密码$1", Form::Plain},
        {"$" + std::string(33, 'a') + "$x", Form::Plain},
    };
    const auto name = [](std::size_t k) { return "用户" + std::to_string(k); };
    UserList seeded;
    for (std::size_t k = 0; k < std::size(cases); ++k) seeded.push_back(User(name(k), 1, cases[k].stored));
    Seed(seeded);

    const UserList users = Load();
    UserEditSession s;
    ReadInto(s);
    ASSERT_TRUE(s.Save(file, host).ok());
    const UserList after = Load();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.stored);
        const LoginCheck ownText = c.form == Form::Plain ? LoginCheck::Ok : LoginCheck::WrongPassword;
        EXPECT_EQ(CheckLogin(users, name(k), c.stored), ownText);
        EXPECT_EQ(CheckLogin(users, name(k), "pw"), c.form == Form::Own ? LoginCheck::Ok : LoginCheck::WrongPassword);
        const int i = FindUserByName(after, name(k));
        ASSERT_GE(i, 0);
        const std::string& saved = after[static_cast<std::size_t>(i)].Parword;
        if (c.form == Form::Plain)
            EXPECT_EQ(saved.rfind("$argon2id$v=19$", 0), 0u);
        else
            EXPECT_EQ(saved, c.stored);
        EXPECT_EQ(CheckLogin(after, name(k), c.stored), ownText);
    }
}

// A hash of another form is refused at the log-in; a save keeps it as it is, never hashed
// as if it were the password.
TEST_F(UsersFileTest, AHashOfAnotherFormIsKeptAsItIs) {
    std::string typed = "pw";
    const std::string other = *HashPassword(typed) + "\n";
    Seed({User("甲", 0, other), User("乙", 1, "plain-乙")});
    UserEditSession s;
    ReadInto(s);
    EXPECT_EQ(CheckLogin(s.Stored(), "甲", other), LoginCheck::WrongPassword);
    ASSERT_TRUE(s.Save(file, host).ok());
    const UserList after = Load();
    ASSERT_EQ(Names(after), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(after[0].Parword, other);
    EXPECT_EQ(after[0].type, 0);
    EXPECT_EQ(CheckLogin(after, "甲", other), LoginCheck::WrongPassword);
    EXPECT_EQ(CheckLogin(after, "乙", "plain-乙"), LoginCheck::Ok);
    EXPECT_NE(after[1].Parword, "plain-乙");
}

// One rule with the timetable: a file is written only as the session read it. Without
// the read, or with the file gone since, nothing is written.
TEST_F(UsersFileTest, AFileNeverReadOrGoneSinceIsNotWritten) {
    Seed({User("甲")});
    const std::string before = ReadFileBytes(file);
    UserEditSession s;
    s.Reset(Load());
    s.Add(User("乙"));
    EXPECT_EQ(s.Save(file, host).status, UsersFileStatus::ChangedOnDisk);
    EXPECT_TRUE(FileHolds(file, before));
    EXPECT_EQ(s.PendingInserts().size(), 1u);

    UserList users;
    const UsersFileResult read = LoadUsers(file, users, host);
    s.Reset(users, read.file);
    s.Add(User("乙"));
    fs::rename(file, dir / "moved.dat");
    EXPECT_EQ(s.Save(file, host).status, UsersFileStatus::ChangedOnDisk);
    EXPECT_FALSE(fs::exists(file));
    fs::rename(dir / "moved.dat", file);
    ASSERT_TRUE(s.Save(file, host).ok());
    EXPECT_EQ(Names(Load()), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(UsersFileTest, TypedPasswordNeverReachesTheFile) {
    std::string typed = "Plain-Text-9";
    const std::optional<std::string> hash = HashPassword(typed);
    ASSERT_TRUE(hash);
    Seed({User("校长", 0, *hash)});
    EXPECT_EQ(ReadFileBytes(file).find("Plain-Text-9"), std::string::npos);
    const UserList users = Load();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].Parword.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(VerifyPassword(users[0].Parword, "Plain-Text-9"));
}

}  // namespace
