// Closing a timetable whose file another program replaced since the document last wrote it:
// the close says so and offers the whole save, changes or not.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_replace.h"
#include "support/document_on_disk.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

const std::string kReplacedOffer =
    "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.\r\n"
    "现在关闭的话,当前课程表的内容可能不在任何文件中.\r\n"
    "是否把当前课程表完整保存为一个新的课程表文件?";

using CourseCloseTest = DocumentOnDiskTest<>;

// A colleague's 另存为 onto the file that is open here, saved: the new file takes its name (as
// the whole save's replacement does), with another time. Each row closes the timetable with
// the answers given.
TEST_F(CourseCloseTest, AFileReplacedBehindTheTimetableIsSaidAtTheCloseWithTheOfferOfTheWholeSave) {
    const fs::path other = dir / "同事的.qh";
    fs::copy_file(TemplateFile(), other);
    struct Row {
        const char* what;
        bool replaced;
        bool changed;
        std::optional<MsgResult> answer;  // to the offer
        std::optional<std::string> place;  // in the dialog after 是 ("" to cancel it)
        int result;
        bool written;  // the new file holds the work
    };
    const Row rows[] = {
        {"as left, unchanged: nothing said", false, false, std::nullopt, std::nullopt, 1, false},
        {"replaced, 是", true, false, MsgResult::Yes, "新.qh", 1, true},
        {"replaced, changed, 是: one question", true, true, MsgResult::Yes, "新.qh", 1, true},
        {"replaced, 否: let go", true, false, MsgResult::No, std::nullopt, 1, false},
        {"replaced, 取消: kept open", true, true, MsgResult::Cancel, std::nullopt, 0, false},
        {"replaced, 是, the dialog cancelled: kept open", true, false, MsgResult::Yes, "", 0, false},
    };
    int round = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TempDir shared;
        const fs::path file = shared / "school_A.qh";
        fs::copy_file(TemplateFile(), file);
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        AddSubject("001", "语文");
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        if (row.changed) AddSubject("002", "数学");
        if (row.replaced) {
            ASSERT_EQ(ReplaceFileWithCopy(file, other, host), 0);
            fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
        }
        const std::string lying = ReadFileBytes(file);
        const fs::path saved = shared / ("新" + std::to_string(++round) + ".qh");
        host.Clear();
        if (row.answer) host.Answer(*row.answer);
        if (row.place) host.AnswerFile(row.place->empty() ? "" : saved.string());

        EXPECT_EQ(doc.CloseCourseFile(), row.result);
        EXPECT_EQ(host.PendingAnswers(), 0u);
        ASSERT_EQ(host.messages.size(), row.answer ? 1u : 0u);
        if (row.answer) {
            EXPECT_EQ(host.messages[0].text, kReplacedOffer);
            EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(host.messages[0].owner, MsgOwner::MainWindow);
        }
        EXPECT_EQ(ReadFileBytes(file), lying);
        EXPECT_EQ(fs::exists(saved), row.written);
        if (row.written) {
            EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
            EXPECT_EQ(SubjectIds(saved), row.changed ? (std::vector<std::string>{"001", "002"})
                                                     : std::vector<std::string>{"001"});
        }
        // Kept open: the work and the views stay, and the next close asks again.
        EXPECT_EQ(doc.IsOpen(), row.result == 0 ? 1 : 0);
        EXPECT_EQ(host.closeViewCalls, row.result == 0 ? 0 : 1);
        if (row.result == 0) {
            EXPECT_EQ(doc.IsChanged(), row.changed ? 1 : 0);
            host.Clear();
            host.Answer(MsgResult::No);
            EXPECT_EQ(doc.CloseCourseFile(), 1);
            EXPECT_EQ(host.messages.size(), 1u);
        }
    }
}

}  // namespace
