// The whole save: every working row into a fresh copy of the template at a new place,
// which becomes the open file.
#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "document/course_doc.h"
#include "document/course_save_statements.h"
#include "document/file_signature.h"
#include "platform/db_commit.h"
#include "platform/file_replace.h"
#include "platform/globals.h"

namespace {

constexpr std::string_view kTemplateRefusedText = "不能保存到程序的模板文件,请选择其他位置.";
constexpr std::string_view kTemplateUnreadableText = "不能读取程序的模板文件,请重新安装本程序.";

// A template that can be read but holds no timetable of ours.
std::string TemplateDamagedText(const std::filesystem::path& templ) {
    return "程序的模板文件已损坏:" + templ.string() + "\r\n请重新安装本程序.";
}

void ShowWholeSaveProblem(Host& h, std::string_view text) {
    h.MessageBox(text, "错误提示", MsgButtons::Ok, MsgIcon::Exclamation, MsgOwner::MainWindow);
}

// Places the user may choose in turn after each says why it cannot take the file.
constexpr int kMostPlaces = 20;

}  // namespace

int CCourseDoc::SaveWholeToNewFile(std::string_view reason, OthersWork others) {
    saveDeclined_ = false;
    Host& h = host();
    const std::string question = std::string(reason) + "\r\n" + std::string(kWholeSaveQuestion);
    if (h.MessageBox(question, "错误提示", MsgButtons::YesNo, MsgIcon::Exclamation, MsgOwner::MainWindow) !=
        MsgResult::Yes) {
        saveDeclined_ = true;
        return 0;
    }
    return SaveWholeToChosenFile(others);
}

int CCourseDoc::SaveWholeToChosenFile(OthersWork others) {
    Host& h = host();
    // A place that cannot take the file says so and asks for another: the dialog again.
    for (int place = 0; place < kMostPlaces; ++place) {
        const std::string path = h.ChooseNewCourseFile();
        if (path.empty()) {
            saveDeclined_ = true;
            return 0;
        }
        // The open file holds what this copy did not write, which the whole save would replace.
        std::error_code ec;
        if (others != OthersWork::None && std::filesystem::equivalent(path, filePath_, ec) &&
            h.MessageBox(others == OthersWork::Save ? kWholeSaveOverOthersSaveText : kWholeSaveOverChangedFileText,
                         "提示", MsgButtons::YesNoDefaultNo, MsgIcon::Warning, MsgOwner::MainWindow) != MsgResult::Yes)
            continue;
        const WholeWrite written = WriteWholeFile(path);
        if (written != WholeWrite::PlaceRefused) return written == WholeWrite::Written ? 1 : 0;
    }
    return 0;
}

CCourseDoc::WholeWrite CCourseDoc::WriteWholeFile(const std::string& path) {
    namespace fs = std::filesystem;
    Host& h = host();
    const WaitCursorGuard wait(h);
    // The place chosen cannot take the file: said why, for another choice.
    const auto refused = [&h](std::string_view why) {
        ShowWholeSaveProblem(h, why);
        return WholeWrite::PlaceRefused;
    };
    std::error_code ec;
    const fs::path target = fs::absolute(fs::path(path), ec);
    if (ec) return refused(ReplaceFailureText(ec.value()));
    const fs::path templ = g_strAppDir / "source" / "source.qh";
    if (fs::exists(target, ec) && fs::equivalent(target, templ, ec)) return refused(kTemplateRefusedText);
    // Whatever lies at the target stays as it was until the complete file replaces it; a
    // target this user may not write is refused here.
    FileReplacement part(target);
    if (part.Error()) return refused(ReplaceFailureText(part.Error()));
    part.ReplacesDatabase(h);
    if (const int err = CopyFileBytesTo(templ, part.PartFd())) {
        if (err != kReplaceUnreadableSource && err != kReplaceSourceReadError) return refused(ReplaceFailureText(err));
        ShowWholeSaveProblem(h, kTemplateUnreadableText);
        return WholeWrite::Failed;
    }
    // The new file, a copy of the template, is no timetable or is damaged to SQLite: the
    // template's fault where it is so itself, else the new file's disk gave back other bytes
    // than it was given.
    const auto copyDamaged = [&]() {
        if (CourseFileIsSound(templ)) return refused(ReplaceFailureText(EIO));
        ShowWholeSaveProblem(h, TemplateDamagedText(templ));
        return WholeWrite::Failed;
    };
    bool written = false;
    // The errno of the new file's disk where it failed a read or write of the file.
    int diskError = 0;
    bool damaged = false;
    StoredRowKeys writtenKeys;
    std::optional<KnownSaveMark> known;
    {
        SignedFileConnection c(part.PartPath(), h);
        if (const int err = c.HeaderWriteError()) return refused(ReplaceFailureText(err));
        if (!c.HeaderRestored()) return copyDamaged();
        try {
            Db* connected = nullptr;
            try {
                connected = &c.Connect();
            } catch (const DbError& e) {
                if (e.PrimaryCode() != SQLITE_NOTADB && e.PrimaryCode() != SQLITE_CORRUPT) throw;
            }
            if (!connected || !connected->HasTables(CourseTableNames())) return copyDamaged();
            Db& db = *connected;
            try {
                // No other connection writes the part.
                course_save::HoldWholeTransaction(db);
                const std::optional<std::uint32_t> counter = BeginFileWrite(db, FileIdentity::New);
                const std::optional<std::int64_t> mark = course_save::WriteWholeTimetable(db, data_, writtenKeys);
                CommitWrite(db, *counter);
                // Its place in the part is its place in the file the part becomes.
                if (mark) known = LocateSaveMark(db, *mark);
            } catch (const DbError&) {
                course_save::RollbackQuietly(db);
                throw;
            }
            c.Disconnect();
            // A journal left beside the part after its commit: its disk failed the write.
            diskError = c.SignSilently();
            if (diskError == kUnsignedBesideJournal) diskError = EIO;
            written = diskError == 0;
        } catch (const DbError& e) {
            // The template fitted, the rows did not; or the disk failed a read or write of
            // the copy it took whole, or gave back a page of it damaged.
            if (e.PrimaryCode() == SQLITE_FULL) diskError = ENOSPC;
            else if (FileDamageOf(e) == FileDamage::DiskError) diskError = EIO;
            else if (FileDamageOf(e) == FileDamage::Damaged) damaged = true;
            else ShowDbError(e, h);
            c.SignSilently();  // the part goes with its header as it lies
        }
    }
    if (damaged) return copyDamaged();
    if (diskError) return refused(ReplaceFailureText(diskError));
    if (!written) return WholeWrite::Failed;
    // A journal of the old file that cannot go leaves the new file in place all the same.
    const int err = part.Commit();
    if (err && err != kReplaceJournalLeft) return refused(ReplaceFailureText(err));
    CommitSavedChanges(std::move(writtenKeys));
    filePath_ = path;
    RememberFile();
    knownSaveMark_ = std::move(known);
    h.CourseFileMoved(path);
    if (err)
        h.MessageBox(path + "\r\n课程表已保存.\r\n" + ReplaceFailureText(err), "提示", MsgButtons::Ok,
                     MsgIcon::Information, MsgOwner::MainWindow);
    return WholeWrite::Written;
}

int NewCourseFile(const std::filesystem::path& target, const std::filesystem::path& templ, Host& host) {
    // Its first open reads the school record it shows.
    return NewFileFromTemplate(
        target, templ, [](Db& db) { course_save::InsertMissingSchoolRow(db, jgSchoolInfo{}); }, host);
}
