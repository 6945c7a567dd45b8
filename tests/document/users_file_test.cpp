#include <gtest/gtest.h>

#include "document/file_signature.h"
#include "document/users_file.h"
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
    // A value stored in the clear never verifies, not even against itself.
    EXPECT_FALSE(VerifyPassword("secret", "secret"));
    EXPECT_FALSE(VerifyPassword("", ""));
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
    EXPECT_EQ(ReadFileBytes(file), foreign);
    EXPECT_EQ(s.PendingInserts().size(), 1u) << "a failed save keeps the lists";
}

TEST_F(UsersFileTest, AddDeleteAndSave) {
    Seed({User("王老师", 1, "$argon2id$h1"), User("李老师", 2, "$argon2id$h2")});
    EXPECT_TRUE(Signed());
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
    EXPECT_EQ(ReadFileBytes(file), before);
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
    EXPECT_EQ(ReadFileBytes(file), replacement);
    EXPECT_EQ(s.PendingDeletes().size(), 1u);
    EXPECT_EQ(s.Stored().size(), 3u);
    EXPECT_TRUE(host.messages.empty());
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
    EXPECT_EQ(ReadFileBytes(file), before);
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
