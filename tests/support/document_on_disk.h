#pragma once
// The program's main document on files of a test's own (header only: the test executables
// know the program folder, QH_PROGRAM_DIR).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "document/file_signature.h"
#include "document/values.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/child_process.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

// The program's template of a new timetable.
inline std::filesystem::path TemplateFile() { return std::filesystem::path(QH_PROGRAM_DIR) / "source" / "source.qh"; }

// The IDs of the subject rows `file` holds, in order, read from a copy of it.
inline std::vector<std::string> SubjectIds(const std::filesystem::path& file) {
    const TempDir scratch;
    const std::filesystem::path copy = scratch / "copy.qh";
    std::filesystem::copy_file(file, copy);
    // Read as it lies, with SQLite's header in place of the signature.
    EXPECT_EQ(WriteJetHeader(copy), 1);
    Db db(copy, DbOpenMode::Inspect);
    DbStatement s = db.Prepare("SELECT ID FROM SubjectInfo ORDER BY ID");
    std::vector<std::string> ids;
    while (s.Step()) ids.push_back(VariantToString(s.Column(0)));
    return ids;
}

// Another copy of the program (a colleague's) on `file`: in a child, a main document of its own
// opens the file, makes the edits `edit` makes and saves where it is given, and closes it. "" or
// what went wrong.
inline std::string AnotherCopyEdits(const std::filesystem::path& file, const std::function<void(CCourseDoc&)>& edit) {
    return RunInChild([&]() -> std::string {
        ScriptedHost quiet;
        CCourseDoc other;
        other.SetHost(&quiet);
        g_pCourseDoc = &other;
        if (other.OpenCourseFile(file.string()) != 1) return "not opened";
        if (edit) {
            edit(other);
            if (other.SaveCourseFile() != 1) return "not saved";
        }
        return other.CloseCourseFile() == 1 ? "" : "not closed";
    });
}

// The same, adding `subject` where one is given.
inline std::string AnotherCopy(const std::filesystem::path& file, std::optional<jgSubjectInfo> subject = {}) {
    if (!subject) return AnotherCopyEdits(file, nullptr);
    return AnotherCopyEdits(file, [&subject](CCourseDoc& other) { other.AddSubjectInfo(*subject, 0); });
}

// Runs `step` in every save between its first look at the file and its write lock, where a write
// of a program that takes no lock can still slip in, while it lives.
class BeforeSaveLock {
public:
    explicit BeforeSaveLock(std::function<void()> step) { CCourseDoc::SetBeforeSaveLockForTesting(std::move(step)); }
    ~BeforeSaveLock() { CCourseDoc::SetBeforeSaveLockForTesting(nullptr); }
    BeforeSaveLock(const BeforeSaveLock&) = delete;
    BeforeSaveLock& operator=(const BeforeSaveLock&) = delete;
};

// `doc` (a CCourseDoc, or a class of the test's own derived from it) is the main document
// (g_pCourseDoc), its questions go to `host`, and the program folder (g_strAppDir) is
// `appDir`, which holds the template; both restored after.
template <class Doc = CCourseDoc>
class DocumentOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedAppDir_ = g_strAppDir;
        savedDoc_ = g_pCourseDoc;
        g_strAppDir = appDir.path();
        g_pCourseDoc = &doc;
        doc.SetHost(&host);
        std::filesystem::create_directories(appDir / "source");
        std::filesystem::copy_file(TemplateFile(), Template());
    }
    void TearDown() override {
        g_strAppDir = savedAppDir_;
        g_pCourseDoc = savedDoc_;
    }
    // The template in the program folder.
    std::filesystem::path Template() const { return appDir / "source" / "source.qh"; }
    void AddSubject(const char* id, const char* name) { doc.AddSubjectInfo(jgSubjectInfo{id, name, name, 1}, 0); }

    TempDir dir;
    TempDir appDir;
    ScriptedHost host;
    Doc doc;

private:
    std::filesystem::path savedAppDir_;
    CCourseDoc* savedDoc_ = nullptr;
};
