// Two colleagues, each with a copy of the program, with one timetable open on a shared folder:
// what one copy makes of the other's save, with changes of its own or none, and of commits
// that change no row.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "platform/db_commit.h"
#include "platform/format.h"
#include "platform/rollback_journal.h"
#include "support/document_on_disk.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

const std::string kSaveWholeQuestion(kWholeSaveQuestion);
const jgSubjectInfo kArt{"009", "美术", "美术", 1};

class SharedFileTest : public DocumentOnDiskTest<> {
protected:
    // The timetable open here in a shared folder, a subject saved into it.
    void OpenShared() {
        file = shared / "school.qh";
        fs::copy_file(TemplateFile(), file, fs::copy_options::overwrite_existing);
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        AddSubject("001", "语文");
        ASSERT_EQ(doc.SaveCourseFile(), 1);
    }
    // The colleague's copy saves a subject; within one tick of the file's clock (a FAT stick
    // keeps 2 s), the file's time stays the one this copy knew.
    void ColleagueSaves(bool sameTick) {
        const auto save = [&] { EXPECT_EQ(AnotherCopy(file, kArt), ""); };
        if (sameTick) ChangeKeepingTime(file, save);
        else save();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : host.messages) texts.push_back(m.text);
        return texts;
    }

    TempDir shared;
    fs::path file;
};

// One who changed nothing, after the colleague's save: the close and the offer before the
// program ends say nothing; 保存 writes nothing and says once that another copy saved the
// timetable, which reopening shows. Neither writes a byte, and the colleague's subject stays in
// the file once. The same where the colleague's save fell within the tick of the file's time.
TEST_F(SharedFileTest, AColleaguesSaveIsLeftInTheFileByOneWhoChangedNothing) {
    enum class Step { Close, ProgramEnds, Save };
    for (const bool sameTick : {false, true}) {
        for (const Step step : {Step::Close, Step::ProgramEnds, Step::Save}) {
            SCOPED_TRACE(::testing::Message() << (sameTick ? "within one tick, " : "") << static_cast<int>(step));
            OpenShared();
            ColleagueSaves(sameTick);
            const std::string lying = ReadFileBytes(file);
            host.Clear();
            switch (step) {
            case Step::Close: EXPECT_EQ(doc.CloseCourseFile(), 1); break;
            case Step::ProgramEnds: EXPECT_EQ(doc.OfferWholeSaveBeforeClose(), CloseOffer::FileAsLeft); break;
            case Step::Save:
                EXPECT_EQ(doc.SaveCourseFile(), 1);
                ASSERT_EQ(Texts(), std::vector<std::string>{std::string(kSavedElsewhereNothingToSaveText)});
                EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
                host.Clear();
                break;
            }
            if (step != Step::Save) {
                EXPECT_TRUE(host.messages.empty()) << Texts()[0];
            }
            if (doc.IsOpen()) {
                EXPECT_EQ(doc.CloseCourseFile(), 1);
                EXPECT_TRUE(host.messages.empty()) << Texts()[0];
            }
            EXPECT_TRUE(ReadFileBytes(file) == lying);
            EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "009"}));
        }
    }
}

// One with changes of its own, after the colleague's save: 保存 is refused, saying that another
// copy saved the timetable (not that another program changed the file), and offers the whole
// save. Its dialog answered with the open file's own name asks first, 否 the default, and 否
// brings the dialog again: nothing goes over the colleague's save. The close says the same. Only
// 是 to that question writes this copy's timetable over it. The same within one tick.
TEST_F(SharedFileTest, AColleaguesSaveIsToldToOneWithChangesAndNotWrittenOverUnasked) {
    for (const bool sameTick : {false, true}) {
        SCOPED_TRACE(sameTick ? "within one tick" : "");
        OpenShared();
        AddSubject("002", "数学");
        ColleagueSaves(sameTick);
        const std::string lying = ReadFileBytes(file);
        const std::string refused = std::string(kCourseFileSavedElsewhereText) + "\r\n";

        host.Clear();
        host.Answer(MsgResult::Yes);
        host.AnswerFile(file.string());
        host.Answer(MsgResult::No);
        host.AnswerFile("");
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_EQ(Texts(), (std::vector<std::string>{refused + kSaveWholeQuestion,
                                                     std::string(kWholeSaveOverOthersSaveText)}));
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[1].buttons, MsgButtons::YesNoDefaultNo);
        EXPECT_TRUE(doc.SaveDeclined());
        EXPECT_EQ(doc.IsChanged(), 1);
        EXPECT_TRUE(ReadFileBytes(file) == lying);

        host.Clear();
        host.Answer(MsgResult::Cancel);
        EXPECT_EQ(doc.CloseCourseFile(), 0);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text.rfind(refused, 0), 0u) << Texts()[0];
        EXPECT_TRUE(ReadFileBytes(file) == lying);

        host.Clear();
        host.Answer(MsgResult::Yes);
        host.AnswerFile(file.string());
        host.Answer(MsgResult::Yes);
        EXPECT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "002"}));
        EXPECT_EQ(doc.CloseCourseFile(), 1);
    }
}

// A save with nothing to write writes nothing: not a byte, not the file's time. Between an edit
// and 保存, commits of another copy that changed no row leave the file as left, and the save
// goes into it, each row once: an earlier release's save with nothing changed (the identity and
// the school row written again), and the identity given by a colleague's open where this copy's
// own open could not give it (its disk full then).
TEST_F(SharedFileTest, ACommitThatChangesNoRowLeavesTheFileAsLeft) {
    OpenShared();
    const auto unchangedBySave = [&] {
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const std::string bytes = ReadFileBytes(file);
        host.Clear();
        EXPECT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty());
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_TRUE(ReadFileBytes(file) == bytes);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    };
    unchangedBySave();
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    unchangedBySave();

    AddSubject("002", "数学");
    const std::uint32_t counter = TakeFileFingerprint(file)->changeCounter;
    EXPECT_EQ(RunInChild([&]() -> std::string {
                  SignedFileConnection c(file, appDir.path());
                  if (!c.HeaderRestored()) return "not restored";
                  Db& db = c.Connect();
                  db.Exec("BEGIN IMMEDIATE");
                  db.Exec("PRAGMA user_version = " + FormatInt(static_cast<std::int32_t>(FileIdentityOf(file))));
                  db.Exec("UPDATE SchoolInfo SET SchoolName=SchoolName,SchoolJiancheng=SchoolJiancheng,"
                          "CourseName=CourseName,KaixueRiqi=KaixueRiqi,WeekDayNum=WeekDayNum");
                  db.Exec("COMMIT");
                  c.Disconnect();
                  return c.Sign() ? "" : "not signed";
              }),
              "");
    ASSERT_GT(TakeFileFingerprint(file)->changeCounter, counter);
    host.Clear();
    EXPECT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty()) << Texts()[0];
    EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "002"}));
    ASSERT_EQ(doc.CloseCourseFile(), 1);

    // A timetable without an identity, opened here on a full disk.
    const fs::path old = shared / "old.qh";
    fs::copy_file(TemplateFile(), old);
    {
        const FullDisk full(shared.path());
        ASSERT_EQ(doc.OpenCourseFile(old.string()), 1);
    }
    ASSERT_EQ(FileIdentityOf(old), 0u);
    AddSubject("003", "英语");
    EXPECT_EQ(AnotherCopy(old), "");
    ASSERT_NE(FileIdentityOf(old), 0u);
    host.Clear();
    EXPECT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty()) << Texts()[0];
    EXPECT_EQ(SubjectIds(old), std::vector<std::string>{"003"});
}

// A colleague's timetable (another user's, mode 644) that this user may read but not write: the
// open says that this user may not write it, naming its owner, not that it is read-only; and so
// does 保存 where the file's mode changed so while it was open here. For root, who writes any
// file, the second account in a child.
TEST_F(SharedFileTest, AColleaguesFileThisUserMayNotWriteIsToldByItsPermissions) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's file is made as root";
    ASSERT_EQ(::chmod(shared.path().c_str(), 0777), 0);
    OpenShared();
    AddSubject("002", "数学");
    fs::permissions(file, fs::perms(0644));
    const std::string lying = ReadFileBytes(file);
    EXPECT_EQ(RunInChild(
                  [&]() -> std::string {
                      host.Clear();
                      host.Answer(MsgResult::No);
                      if (doc.SaveCourseFile() != 0) return "saved";
                      if (Texts() != std::vector<std::string>{NoWritePermissionText("root") + "\r\n" +
                                                              kSaveWholeQuestion})
                          return ::testing::PrintToString(Texts());
                      if (NoWritePermissionText("root") !=
                          "当前用户没有写入课程表文件的权限(文件属于用户root),不能保存到这个文件.")
                          return NoWritePermissionText("root");
                      host.Clear();
                      host.Answer(MsgResult::No);
                      if (doc.CloseCourseFile() != 1) return "not closed";
                      if (doc.OpenCourseFile(file.string()) != 0) return "opened";
                      if (doc.OpenProblem() != CourseFileProblem::NoWritePermission) return "another problem";
                      const std::string why = CourseFileProblemText(doc.OpenProblem(), file);
                      return why == "当前用户没有写入该文件的权限(文件属于用户root),不能打开.可以请用户root或管理员给当前用户"
                                    "写入这个文件的权限."
                                 ? ""
                                 : why;
                  },
                  kOtherUserId),
              "");
    EXPECT_TRUE(ReadFileBytes(file) == lying);
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.CloseCourseFile(), 1);
}

}  // namespace
