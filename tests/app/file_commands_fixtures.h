#pragma once
// What the file commands' tests share: the checks of a timetable file and its backup, the
// program's own document in place of the fake, and the fixture that answers the file dialog.
#include <gtest/gtest.h>

#include <QFileDialog>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/course_shell_document.h"
#include "app/file_commands.h"
#include "app/shell_document.h"
#include "document/course_doc.h"
#include "document/file_signature.h"
#include "fake_document.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/qt/course_file_dlg.h"
#include "support/course_doc_rows.h"
#include "support/course_file_builder.h"
#include "support/file_bytes.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

// Named, so that its helpers stay apart from those of the other app tests in a batched build.
namespace file_commands_test {

namespace fs = std::filesystem;

inline std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

inline const std::string kSignature(kCourseFileSignature.begin(), kCourseFileSignature.end());

inline const std::string kSaveWholeQuestion = "是否把当前课程表完整保存为一个新的课程表文件?";
// Said before it where 备份 offers the whole save in its place.
inline const std::string kInsteadOfBackup =
    "完整保存后,这个窗口改为编辑新保存的课程表文件,以后的保存都写入新文件,原来的课程表文件保持不变.";

// Said at a close between why the file cannot take a save and kSaveWholeQuestion.
inline const std::string kClosingLosesWork = "现在关闭的话,当前课程表的内容可能不在任何文件中.";

// What is wrong with a timetable file: "" when it carries the signature and, with the
// SQLite header put back in a copy of it at `scratch`, passes SQLite's integrity check.
inline std::string FileProblem(const fs::path& file, const fs::path& scratch) {
    std::string bytes = ReadFileBytes(file);
    std::string problem = bytes.compare(0, kSignature.size(), kSignature) == 0 ? "" : "not signed; ";
    bytes.replace(0, kSignature.size(), std::string(kSqliteFileHeader.begin(), kSqliteFileHeader.end()));
    WriteFileBytes(scratch, bytes);
    try {
        Db db(scratch, DbOpenMode::Inspect);
        DbStatement check = db.Prepare("PRAGMA integrity_check");
        std::string said;
        while (check.Step()) said += check.Column(0).Get<std::string>() + " ";
        if (said != "ok ") problem += said;
    } catch (const DbError& e) {
        problem += e.what();
    }
    return problem;
}

// What is wrong with a backup: FileProblem, and whether it opens in the program.
inline std::string BackupProblem(const fs::path& backup, const fs::path& scratch) {
    {
        SilentHost silent;
        CCourseDoc opened;
        opened.SetHost(&silent);
        if (opened.OpenCourseFile(backup.string()) != 1) return "does not open; ";
    }
    return FileProblem(backup, scratch);
}

// Every table of the open timetable holds SampleRows' rows 0 to `rows` - 1, each once, and
// nothing else but in the table `grown`.
inline void ExpectSampleRows(const CCourseDoc& d, int rows, std::optional<CourseTable> grown = std::nullopt) {
    ForEachGroupTable([&]<CourseTable T>() {
        SCOPED_TRACE(std::string(CourseTableDef(T).name));
        const auto stored = BlockRows<T>(CourseGroup<T>(d.Data()).stored);
        if (grown != T) {
            EXPECT_EQ(stored.size(), static_cast<std::size_t>(rows));
        }
        for (int row = 0; row < rows; ++row) {
            const auto holds = [&](const auto& r) { return MatchesSample<T>(r, row); };
            EXPECT_EQ(std::count_if(stored.begin(), stored.end(), holds), 1) << "row " << row;
        }
    });
}

// The file a whole save wrote, opened again as at the next start: sound, with SampleRows'
// two rows in every table and the one subject added. Closed again.
inline void ExpectReopensWithTheSubjectAdded(CCourseDoc& doc, const fs::path& saved, const fs::path& scratch) {
    EXPECT_EQ(FileProblem(saved, scratch), "");
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(doc.OpenCourseFile(saved.string()), 1);
    ExpectSampleRows(doc, 2, kSubjectInfo);
    EXPECT_EQ(doc.Data().SubjectInfo.stored.GetCount(), 3);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
}

// Another program's timetable put in the place of `course` by a rename, as a file manager
// does, its time an hour before the open file's.
inline void ReplaceWithAnotherFile(const fs::path& other, const fs::path& course) {
    const fs::path incoming = course.parent_path() / "新来的.qh";
    fs::copy_file(other, incoming);
    fs::last_write_time(incoming, fs::last_write_time(course) - std::chrono::hours(1));
    fs::rename(incoming, course);
}

// The program's own document as the main document, for the scope, in place of the fake.
struct ProgramDocument {
    ProgramDocument(Host& host, ShellDocument& fake) : fake(fake) {
        doc.SetHost(&host);
        g_pCourseDoc = &doc;
        SetMainDocument(&shell);
    }
    ~ProgramDocument() {
        SetMainDocument(&fake);
        g_pCourseDoc = previous;
    }
    ProgramDocument(const ProgramDocument&) = delete;
    ProgramDocument& operator=(const ProgramDocument&) = delete;

    ShellDocument& fake;
    CCourseDoc* previous = g_pCourseDoc;
    CCourseDoc doc;
    CourseShellDocument shell{doc};
};

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        saved = g_strAppDir;
        g_strAppDir = dir.path();
        fs::create_directories(dir / "source");
        WriteFileBytes(dir / "source" / "source.qh", "QH template");
        CCourseFileDlg::SetSeam([this](QFileDialog& d) -> std::optional<std::string> {
            captions.push_back(d.windowTitle().toStdString());
            confirmsOverwrite.push_back(!d.testOption(QFileDialog::DontConfirmOverwrite));
            if (answers.empty()) return std::nullopt;
            std::optional<std::string> a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void TearDown() override {
        CCourseFileDlg::SetSeam(nullptr);
        g_strAppDir = saved;
    }
    std::string P(const char* name) const { return (dir / name).string(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    // 打开 of `file`: true when the main document opened it without a word.
    bool OpenedQuietly(const fs::path& file) {
        answers = {file.string()};
        commands.OnOpenCourse();
        return MainDocument()->IsOpen() && host.messages.empty();
    }
    // The program's own template in place of the stand-in, for a whole save.
    void UseProgramTemplate() {
        fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", CFileCommands::TemplatePath(),
                      fs::copy_options::overwrite_existing);
    }
    // 备份课程表 to `target`, chosen in the dialog: what the command said.
    std::vector<std::string> BackUp(const fs::path& target) {
        host.Clear();
        answers = {target.string()};
        commands.OnBackupCourse();
        return Texts();
    }

    TempDir dir;
    ScriptedHost host;
    FakeDocument doc;
    SettingsStore settings{dir / "settings.ini"};
    CFileCommands commands{settings};
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> captions;
    std::vector<bool> confirmsOverwrite;  // whether each dialog asks before it names an existing file
    fs::path saved;
};

}  // namespace file_commands_test
