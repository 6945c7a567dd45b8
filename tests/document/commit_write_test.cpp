// Saves on a folder whose file system fails SQLite: a commit that is in the file all the same
// is a save done, and done once; one that reached nothing of the file keeps its changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/file_signature.h"
#include "platform/db.h"
#include "support/document_on_disk.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

using Fault = FaultyFolder::Fault;
constexpr Fault kFaults[] = {Fault::NoFolderSync, Fault::DeleteReportedFailed};

const char* FaultName(Fault fault) {
    return fault == Fault::NoFolderSync ? "a folder that cannot be synced" : "a delete reported failed";
}

// The file as the program leaves it after a save: signed, its journal gone.
void ExpectSavedAndSigned(const fs::path& file) {
    EXPECT_TRUE(ReadFileBytes(file).starts_with(std::string(kCourseFileSignature.begin(), kCourseFileSignature.end())));
    EXPECT_FALSE(fs::exists(RollbackJournalPath(file)));
}

using CommitWriteTest = DocumentOnDiskTest<>;

// 保存, or 另存为 (the whole save into a new file), onto such a folder, then 保存 once more: each
// save is reported saved, and the file holds each subject once.
TEST_F(CommitWriteTest, ASaveInTheFileIsSavedAndTheNextWritesNothingTwice) {
    const fs::path opened = dir / "原.qh";
    fs::copy_file(TemplateFile(), opened);
    int round = 0;
    for (const bool whole : {false, true}) {
        for (const Fault fault : kFaults) {
            SCOPED_TRACE(std::string(whole ? "另存为, " : "保存, ") + FaultName(fault));
            const fs::path folder = dir / ("盘" + std::to_string(++round));
            fs::create_directories(folder);
            const fs::path file = folder / "课表.qh";
            if (!whole) fs::copy_file(TemplateFile(), file);
            ASSERT_EQ(doc.OpenCourseFile((whole ? opened : file).string()), 1);
            AddSubject("001", "语文");
            {
                const FaultyFolder faulty(folder, fault);
                host.Clear();
                if (whole) {
                    host.Answer(MsgResult::Yes);
                    host.AnswerFile(file.string());
                    EXPECT_EQ(doc.SaveWholeToNewFile("另存为"), 1);
                    EXPECT_EQ(host.messages.size(), 1u);  // the question
                    EXPECT_EQ(doc.FilePath(), file.string());
                    host.Clear();
                } else {
                    EXPECT_EQ(doc.SaveCourseFile(), 1);
                }
                EXPECT_EQ(host.PendingAnswers(), 0u);
                EXPECT_EQ(doc.IsChanged(), 0);
                AddSubject("002", "数学");
                EXPECT_EQ(doc.SaveCourseFile(), 1);
                EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
            }
            EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "002"}));
            ExpectSavedAndSigned(file);
            host.Clear();
            ASSERT_EQ(doc.CloseCourseFile(), 1);
            EXPECT_TRUE(host.messages.empty());
        }
    }
    EXPECT_EQ(SubjectIds(opened), std::vector<std::string>{});
}

// A commit whose journal cannot be synced writes nothing into the file: the save says so, as a
// disk's error, and keeps the change, which the next save writes once.
TEST_F(CommitWriteTest, ACommitThatReachesNothingOfTheFileKeepsTheChangeForTheNextSave) {
    const fs::path file = dir / "课表.qh";
    fs::copy_file(TemplateFile(), file);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    AddSubject("001", "语文");
    {
        const FaultyFolder faulty(dir.path(), Fault::JournalSyncFails);
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_TRUE(host.messages[0].text.starts_with(
            "读写课程表文件时出错(磁盘故障、U盘被拔出或网络中断),这次没有写入这个文件."))
            << host.messages[0].text;
    }
    EXPECT_EQ(SubjectIds(file), std::vector<std::string>{});
    EXPECT_EQ(doc.Data().SubjectInfo.inserts.GetCount(), 1);
    host.Clear();
    EXPECT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
    EXPECT_EQ(SubjectIds(file), std::vector<std::string>{"001"});
    ExpectSavedAndSigned(file);
}

// A disk that fails every flush once the commit's journal is on it: the commit and SQLite's
// rollback after it fail, and the journal stays beside the file, which keeps SQLite's header.
// The save says that the disk failed, and so do the next save and the close, with the offer of
// the whole save: not that a save was cut short by a crash.
TEST_F(CommitWriteTest, ADiskThatFailsEveryFlushIsToldAsTheDisksFaultNotAsASaveCutShort) {
    const fs::path file = dir / "课表.qh";
    fs::copy_file(TemplateFile(), file);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    AddSubject("001", "语文");
    const std::string failedOnDisk =
        "课程表文件上次的保存因磁盘出错(磁盘故障、U盘被拔出或网络中断)没有完成,文件开头仍是SQLite数据库的标记,"
        "旁边留着那次保存的日志文件,不能再保存到这个文件.磁盘恢复正常后重新打开这个课程表,会先用这个日志文件把它"
        "恢复为那次保存之前的内容.";
    const std::string question = "是否把当前课程表完整保存为一个新的课程表文件?";
    const FaultyFolder faulty(dir.path(), Fault::FileSyncFails);
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.starts_with(
        "读写课程表文件时出错(磁盘故障、U盘被拔出或网络中断),这次没有写入这个文件."))
        << host.messages[0].text;
    EXPECT_TRUE(HasHotJournal(file));
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, failedOnDisk + "\r\n" + question);
    EXPECT_EQ(doc.Data().SubjectInfo.inserts.GetCount(), 1);
    host.Clear();
    host.Answer(MsgResult::No);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              failedOnDisk + "\r\n现在关闭的话,当前课程表的内容可能不在任何文件中.\r\n" + question);
    EXPECT_EQ(SubjectIds(file), std::vector<std::string>{});
}

}  // namespace
