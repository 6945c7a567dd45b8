// Saving into the open file and copying a timetable document.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/course_doc.h"
#include "document/course_row_sql.h"
#include "document/course_save_row_check.h"
#include "document/course_save_statements.h"
#include "document/file_signature.h"
#include "platform/db_commit.h"
#include "platform/file_replace.h"
#include "platform/format.h"

namespace {

// The stored blocks and school structure made equal to the working ones, with empty
// pending lists; the pending updates of the head-teacher slots are carried over.
template <CourseTable T>
void CopySaved(CourseDocData& next, const CourseDocData& d) {
    if constexpr (T != kHebankeB && T != kDanshuangkeT) {
        auto& n = CourseGroup<T>(next);
        const auto& g = CourseGroup<T>(d);
        n.stored = g.working;
        n.working = g.working;
        if constexpr (T == kBanzhuren_guding_timeslice) n.updates = g.updates;
    }
}

template <std::size_t... I>
void CopyAllSaved(CourseDocData& next, const CourseDocData& d, std::index_sequence<I...>) {
    (CopySaved<static_cast<CourseTable>(I + 1)>(next, d), ...);
}

// Tests only: runs between the save's first look at the file and its write lock.
std::function<void()>& BeforeSaveLockHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void CCourseDoc::SetBeforeSaveLockForTesting(std::function<void()> hook) { BeforeSaveLockHook() = std::move(hook); }

void CCourseDoc::CommitSavedChanges(StoredRowKeys keys) {
    CourseDocData next;
    next.rowKeys = std::move(keys);
    next.storedSchool = data_.workingSchool;
    next.workingSchool = data_.workingSchool;
    CopyAllSaved(next, data_, std::make_index_sequence<kCourseTableCount - 1>{});
    std::swap(data_, next);
    changed_ = 0;
}

void CCourseDoc::CommitNothingToWrite() {
    // Unchanged since the open or the last save: every stored block is the working one already.
    if (changed_ != 0) CommitSavedChanges(data_.rowKeys);
}

bool CCourseDoc::HasChangesToWrite() const { return course_save::SaveRows(data_).Any(); }

int CCourseDoc::SaveCourseFile() {
    CCourseDoc& doc = g_pCourseDoc ? *g_pCourseDoc : *this;
    doc.saveDeclined_ = false;
    if (doc.filePath_.empty()) return 0;
    SaveOutcome outcome = SaveOutcome::Failed;
    std::string said;
    OpenFileProblem problem;
    const course_save::SaveRows rows(doc.data_);
    const bool toWrite = rows.Any();
    {
        // Not over the questions of the whole save below.
        const WaitCursorGuard wait(doc.host());
        // Before the first byte is written, the header swap included.
        problem = doc.JudgeOpenFile();
        if (toWrite && !problem.busy && problem.text.empty()) outcome = doc.SavePendingChanges(rows, said);
    }
    // Said already: the user tries again.
    if (problem.busy) {
        doc.saveDeclined_ = true;
        return 0;
    }
    if (problem.SavedElsewhere()) {
        if (toWrite) return doc.SaveWholeToNewFile(problem.text, problem.others);
        // The file holds the timetable as the other copy saved it; nothing here is lost.
        doc.host().MessageBox(kSavedElsewhereNothingToSaveText, "提示", MsgButtons::Ok, MsgIcon::Information,
                              MsgOwner::MainWindow);
        doc.CommitNothingToWrite();
        return 1;
    }
    if (!problem.text.empty()) return doc.SaveWholeToNewFile(problem.text, problem.others);
    // Nothing to write: the file stays byte for byte, and the document is saved.
    if (!toWrite) {
        doc.CommitNothingToWrite();
        return 1;
    }
    const auto withSqlite = [&said](std::string_view why, std::string_view what) {
        // A failed header swap has no words of SQLite's.
        return said.empty() ? std::string(why) : std::string(why) + "\r\n" + std::string(what) + said;
    };
    switch (outcome) {
    case SaveOutcome::Saved: return 1;
    case SaveOutcome::SavedUnsigned:
        doc.host().MessageBox("课程表已保存.\r\n但没能把本程序的标记写回文件开头(错误代码:" + said +
                                  "),文件开头可能仍是SQLite数据库的标记;本程序照常打开这个文件,下次保存时再写回标记.",
                              "提示", MsgButtons::Ok, MsgIcon::Information, MsgOwner::MainWindow);
        return 1;
    case SaveOutcome::Failed: return 0;
    // Changed between the look above and the write lock: what lies there now is not this copy's.
    case SaveOutcome::FileChanged: return doc.SaveWholeToNewFile(kCourseFileChangedText, OthersWork::Change);
    case SaveOutcome::ReadOnly: return doc.SaveWholeToNewFile(kReadOnlyFileText);
    case SaveOutcome::NoWritePermission: return doc.SaveWholeToNewFile(NoWritePermissionText(said));
    case SaveOutcome::FolderReadOnly: return doc.SaveWholeToNewFile(kCourseFolderReadOnlyText);
    case SaveOutcome::Damaged: return doc.SaveWholeToNewFile(withSqlite(kCourseFileDamagedText, kSqliteSaidText));
    case SaveOutcome::DiskError: return doc.SaveWholeToNewFile(withSqlite(kCourseFileDiskErrorText, kSqliteSaidText));
    case SaveOutcome::CheckFault:
        return doc.SaveWholeToNewFile(withSqlite(kCourseFileCheckFaultText, kSqliteFoundText));
    case SaveOutcome::DiskFull: return doc.SaveWholeToNewFile(withSqlite(kCourseFileDiskFullText, kSqliteSaidText));
    case SaveOutcome::RowsMissed: return doc.SaveWholeToNewFile(kCourseFileRowsMissedText);
    case SaveOutcome::DaikeRowsNotNamed: return doc.SaveWholeToNewFile(kDaikeRowsNotNamedText);
    case SaveOutcome::FangjiaRowsNotNamed: return doc.SaveWholeToNewFile(kFangjiaRowsNotNamedText);
    }
    return 0;
}

OpenFileProblem CCourseDoc::JudgeOpenFile() {
    const std::filesystem::path file(filePath_);
    // Held while the file is judged, let go before the save's own connection takes it.
    bool busy = false;
    const UniqueFd lock = LockForConnection(file, host(), busy);
    if (busy) return {.busy = true};
    const auto problem = [](std::string_view text, OthersWork others = OthersWork::None) {
        return OpenFileProblem{.others = others, .text = std::string(text)};
    };
    if (HoldsUnfinishedSave(file)) {
        // Left so by this document's own save, which the disk failed: no save cut short.
        const bool ownSave = saveLeftJournal_ && JudgeFileSince(file, fileFingerprint_) == FileSince::Unchanged;
        return ownSave ? problem(kCourseFileSaveFailedOnDiskText)
                       : problem(kCourseFileUnfinishedSaveText, OthersWork::Change);
    }
    std::optional<FileFingerprint> asLeft;
    switch (JudgeFileSince(file, fileFingerprint_, &asLeft, knownSaveMark_)) {
    case FileSince::Unchanged:
        // Commits since that changed no row (an empty save of an earlier release, a colleague's
        // open that gave the identity): the next write expects the file's counter now.
        if (asLeft) fileFingerprint_ = asLeft;
        return {};
    case FileSince::Gone: return problem(kCourseFileGoneText);
    case FileSince::Unreadable: return problem(kCourseFileDiskErrorText);
    case FileSince::Garbled: return problem(kCourseFileDamagedText);
    case FileSince::SavedElsewhere: return problem(kCourseFileSavedElsewhereText, OthersWork::Save);
    case FileSince::Changed: break;
    }
    return problem(kCourseFileChangedText, OthersWork::Change);
}

CCourseDoc::SaveOutcome CCourseDoc::SavePendingChanges(const course_save::SaveRows& rows, std::string& said) {
    const std::filesystem::path file(filePath_);
    // A failure that tells the file went bad since this document read it whole.
    const auto wentBad = [&said](const DbError& e) -> std::optional<SaveOutcome> {
        const FileDamage damage = FileDamageOf(e);
        if (damage == FileDamage::None) return std::nullopt;
        said = e.description;
        return damage == FileDamage::Damaged ? SaveOutcome::Damaged : SaveOutcome::DiskError;
    };
    Host& h = host();
    SignedFileConnection c(file, h);
    if (!c.HeaderRestored()) {
        if (c.Problem() == CourseFileProblem::ReadOnly) return SaveOutcome::ReadOnly;
        if (c.Problem() == CourseFileProblem::NoWritePermission) {
            said = OwnerWhoseFileThisUserMayNotWrite(file).value_or("");
            return SaveOutcome::NoWritePermission;
        }
        // The plain SQLite header a connection cut short left, on a file SQLite can no longer
        // read: not another program's database.
        if (c.ForeignError())
            if (const std::optional<SaveOutcome> bad = wentBad(*c.ForeignError())) return *bad;
        if (const int err = c.HeaderWriteError()) {
            // This document's own write, whether or not it reached the disk.
            RememberFile();
            if (err == ENOSPC || err == EDQUOT) return SaveOutcome::DiskFull;
            if (err == EROFS || err == EACCES || err == EPERM) return SaveOutcome::ReadOnly;
            return SaveOutcome::DiskError;
        }
        return SaveOutcome::Failed;
    }
    bool committed = false;
    bool replaced = false;
    bool readOnly = false;
    bool missed = false;
    std::optional<SaveOutcome> bad;
    std::vector<std::string> findings;
    std::optional<CourseTable> unnamed;
    StoredRowKeys keys = data_.rowKeys;
    std::optional<std::int64_t> mark;
    std::optional<KnownSaveMark> known;
    try {
        Db& db = c.Connect();
        readOnly = db.IsReadOnly();
        if (!readOnly) {
            try {
                sqlite3_busy_timeout(db.Handle(), 2000);
                course_save::HoldWholeTransaction(db);
                if (BeforeSaveLockHook()) BeforeSaveLockHook()();
                // Once more under the write lock: a file put in place since the check above.
                const std::optional<std::uint32_t> counter =
                    fileFingerprint_ ? BeginFileWrite(db, FileIdentity::Keep, fileFingerprint_->changeCounter)
                                     : std::nullopt;
                if (!counter) {
                    replaced = true;
                } else {
                    // Before the first write: every index the statements search names the
                    // rows of its table, each once.
                    findings = course_save::SearchedTableFindings(db, data_, rows);
                    if (findings.empty()) {
                        try {
                            mark = course_save::WriteChanges(db, data_, rows, keys);
                            // The whole file as it would be committed, the pages the save does
                            // not write included: a page gone bad since the open must not be
                            // sealed into the file with the user's work reported saved.
                            findings = FindingsThatLoseRecords(CheckFindings(db, DbCheck::Quick));
                        } catch (const course_save::RowsMissed&) {
                            missed = true;
                        }
                    }
                    if (findings.empty() && !missed) {
                        CommitWrite(db, *counter);
                        committed = true;
                        if (mark) known = LocateSaveMark(db, *mark);
                    } else {
                        course_save::RollbackQuietly(db);
                    }
                }
            } catch (...) {
                course_save::RollbackQuietly(db);
                throw;
            }
        }
    } catch (const DbError& e) {
        // A damaged page of the file or a failing disk, met at the connection or by a
        // statement: the document still holds every row, for a whole save elsewhere.
        bad = wentBad(e);
        if (!bad && e.PrimaryCode() == SQLITE_FULL) {
            said = e.description;
            bad = SaveOutcome::DiskFull;
        }
        // SQLite could not make the save's journal beside a file this user may write.
        if (!bad && (e.PrimaryCode() == SQLITE_READONLY || e.PrimaryCode() == SQLITE_CANTOPEN) &&
            ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 && JournalFolderReadOnly(file))
            bad = SaveOutcome::FolderReadOnly;
        if (!bad) ShowDbError(e, h);
    } catch (const course_save::RowsNotNamed& e) {
        unnamed = e.table;
    }
    bool closed = true;
    if (committed) {
        // The rows are in the file: the document follows whatever the close does.
        CommitSavedChanges(std::move(keys));
        knownSaveMark_ = std::move(known);
        try {
            c.Disconnect();
        } catch (const DbError& e) {
            ShowDbError(e, h);
            closed = false;
        }
    }
    // Once the rows are in the file, a signature that cannot be written back loses nothing:
    // the file opens with SQLite's header too. A save that wrote nothing says why itself.
    const int signError = c.SignSilently();
    const int unsignedSave = committed && closed && signError > 0 ? signError : 0;
    const bool signedOk = signError == 0 || unsignedSave != 0;
    if (replaced) return SaveOutcome::FileChanged;
    // The header swaps at least were this document's own writes.
    RememberFile(signError == kUnsignedBesideJournal);
    if (readOnly) return SaveOutcome::ReadOnly;
    if (unnamed) return *unnamed == kDaike ? SaveOutcome::DaikeRowsNotNamed : SaveOutcome::FangjiaRowsNotNamed;
    if (bad) return *bad;
    if (!findings.empty()) {
        said = FindingsText(findings);
        return SaveOutcome::CheckFault;
    }
    if (missed) return SaveOutcome::RowsMissed;
    if (!committed || !closed || !signedOk) return SaveOutcome::Failed;
    // A whole save into this file may have been killed before; its part files go now.
    RemoveStalePartFiles(file);
    if (unsignedSave) {
        said = FormatInt(unsignedSave);
        return SaveOutcome::SavedUnsigned;
    }
    return SaveOutcome::Saved;
}

void CCourseDoc::CopyFrom(const CCourseDoc& source) {
    if (&source == this) return;
    const int changed = changed_;
    ClearAllTables();
    data_ = source.data_;
    changed_ = changed;
}
