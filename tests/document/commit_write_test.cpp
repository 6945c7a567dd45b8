// Saves on a folder whose file system fails SQLite once the commit deleted its journal: the
// commit is in the file all the same, so the save is done, and done once.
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

using CommitWriteTest = DocumentOnDiskTest;

// 保存 twice on such a folder: each save is reported saved, and the file holds each subject once.
TEST_F(CommitWriteTest, ASaveInTheFileIsSavedAndTheNextWritesNothingTwice) {
    int round = 0;
    for (const Fault fault : kFaults) {
        SCOPED_TRACE(FaultName(fault));
        const fs::path folder = dir / ("盘" + std::to_string(++round));
        fs::create_directories(folder);
        const fs::path file = folder / "课表.qh";
        fs::copy_file(TemplateFile(), file);
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        {
            const FaultyFolder faulty(folder, fault);
            AddSubject("001", "语文");
            host.Clear();
            EXPECT_EQ(doc.SaveCourseFile(), 1);
            EXPECT_EQ(doc.IsChanged(), 0);
            AddSubject("002", "数学");
            EXPECT_EQ(doc.SaveCourseFile(), 1);
            EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
        }
        EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "002"}));
        ExpectSavedAndSigned(file);
        EXPECT_EQ(doc.Data().SubjectInfo.inserts.GetCount(), 0);
        host.Clear();
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty());
    }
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

// 另存为 onto such a folder: the whole save writes the new file, which becomes the open one, and
// the next 保存 into it writes nothing twice.
TEST_F(CommitWriteTest, AWholeSaveInTheFileIsWrittenAndTheNextSaveWritesNothingTwice) {
    const fs::path opened = dir / "原.qh";
    fs::copy_file(TemplateFile(), opened);
    int round = 0;
    for (const Fault fault : kFaults) {
        SCOPED_TRACE(FaultName(fault));
        const fs::path folder = dir / ("盘" + std::to_string(++round));
        fs::create_directories(folder);
        const fs::path file = folder / "新.qh";
        ASSERT_EQ(doc.OpenCourseFile(opened.string()), 1);
        AddSubject("001", "语文");
        {
            const FaultyFolder faulty(folder, fault);
            host.Clear();
            host.Answer(MsgResult::Yes);
            host.AnswerFile(file.string());
            EXPECT_EQ(doc.SaveWholeToNewFile("另存为"), 1);
            EXPECT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.PendingAnswers(), 0u);
            EXPECT_EQ(doc.FilePath(), file.string());
            EXPECT_EQ(doc.IsChanged(), 0);
            AddSubject("002", "数学");
            host.Clear();
            EXPECT_EQ(doc.SaveCourseFile(), 1);
            EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
        }
        EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "002"}));
        ExpectSavedAndSigned(file);
        EXPECT_EQ(SubjectIds(opened), std::vector<std::string>{});
        host.Clear();
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty());
    }
}

}  // namespace
