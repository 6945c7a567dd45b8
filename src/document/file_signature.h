#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/course_schema.h"
#include "document/file_fingerprint.h"
#include "platform/connection_lock.h"
#include "platform/db.h"
#include "platform/file_head.h"
#include "platform/host.h"
#include "platform/rollback_journal.h"

// A timetable or users file carries the program's signature in its first 15 bytes at
// rest and the SQLite header only while a connection is open. Byte 15 onwards is never
// touched, and a file that carries neither is never written. A file found with the plain
// SQLite header (one of ours whose connection was cut short, or another program's
// database) is first read untouched and connected to only when it holds our tables.

// 0x80 "QingheZhiBan" "2."
inline constexpr FileHead kCourseFileSignature = {0x80, 'Q', 'i', 'n', 'g', 'h', 'e', 'Z',
                                                  'h',  'i', 'B', 'a', 'n', '2', '.'};

// The names of the 44 tables of a timetable file.
std::vector<std::string> CourseTableNames();

// True when the file starts with the plain SQLite header and, read without a byte
// changed (in WAL mode too), holds every table of `tables`. `error`, when given, receives
// SQLite's error where it could not read the file (nothing where it read it).
bool PlainFileHoldsTables(const std::filesystem::path& file, const std::vector<std::string>& tables,
                          std::optional<DbError>* error = nullptr);

// True when the timetable file `file` (signed or with SQLite's header) holds every table of a
// timetable and SQLite's quick check finds it sound, read whole into memory: not a byte of
// the file is written, and nothing beside it.
bool CourseFileIsSound(const std::filesystem::path& file);
// The bytes of the timetable or users file `file`, read whole, with SQLite's header in place of
// the signature, for SQLite to read in memory (Db::FromImage); nothing where the read fails.
std::optional<std::string> SqliteImageOf(const std::filesystem::path& file);

// What a failure met on a timetable file that was read whole says of the file. SQLite finds
// a page damaged, or the file no database at all (what a disk or USB fault leaves); or the
// disk failed to read or write it. A file in use, a full disk, a read-only file and every
// other failure say nothing of the kind.
enum class FileDamage { None, Damaged, DiskError };
FileDamage FileDamageOf(const DbError& e);

// SQLite's two checks of a database: its pages and every index's entries against their
// table, or its pages alone (quick, for the save).
enum class DbCheck { Integrity, Quick };
// What SQLite's check `check` finds in `db`, a finding (a line of its report) to an
// element, at most 100, without the line that names the database: empty when it finds the
// file sound. With `table`, the check of that table and its indexes alone. Where the check
// stops at a page it cannot read, what it found before stands; DbError where it found
// nothing before.
std::vector<std::string> CheckFindings(Db& db, DbCheck check, std::string_view table = {});
// The first of the findings of each kind (their numbers aside), at most five, a line each.
std::string FindingsText(const std::vector<std::string>& findings);
// The findings but those that name a page never used (a page that lies in no table, index
// or free-page list, as a write cut short leaves it): such a page holds nothing of the
// file's, and a save into the file loses nothing by it.
std::vector<std::string> FindingsThatLoseRecords(const std::vector<std::string>& findings);

// Why a connection to a timetable or users file was refused, as far as the file tells
// while the connection's lock is held.
enum class CourseFileProblem {
    None,            // nothing to add: a file that opened, or one whose open said why itself
    Busy,            // another connection held it past the wait; said already
    ReadOnly,        // cannot be opened for writing (EACCES, EPERM, EROFS)
    // Cannot be opened for writing by this user though its mode lets another write it (another
    // user's file, mode 644): OwnerWhoseFileThisUserMayNotWrite.
    NoWritePermission,
    NotACourseFile,  // not a regular file, or carries neither our signature nor, with our tables, the SQLite header
    // A write cut short (a save killed, a power cut) left its journal beside the file, and
    // the journal cannot be rolled back: file and journal are left as they are.
    UnfinishedSaveReadOnly,    // the file or its journal cannot be written (read-only file, folder or disk)
    UnfinishedSaveDamaged,     // the journal is damaged or cannot be read
    UnfinishedSaveNotOwnJournal,  // the journal is not shown to be the file's own
    // The file's first bytes carry neither form, and a journal SQLite would roll back lies
    // beside it that is damaged or not shown to be its own: both left as they are.
    UnfinishedSaveTornFile,
    // A folder, FIFO, socket, device or link lies where the file's journal would: the file
    // is left untouched.
    JournalNotAFile,
    // A journal beside a signed file, which is never its own, cannot be renamed aside (a
    // folder or disk that cannot be written): the file is left untouched.
    JournalNotMovedAside,
    // The journal is another user's in a folder with the sticky bit, where only its owner (or
    // the folder's) may rename or remove it: a signed file's journal cannot be set aside, a
    // save's cut short cannot be played (SQLite deletes it once played). The file is left
    // untouched.
    JournalOfOtherUser,
    UnfinishedSaveOtherUsersJournal,
    // The write or the flush of the file's first bytes, the header swap before the connection or
    // the signature put back after the read, failed (a failing disk, a stick pulled): the
    // timetable the file holds is untouched.
    HeaderNotWritten,
};

// Why the open of `file` was refused for `problem`: the reason after the file's path, a line
// or two; empty for None and Busy.
std::string CourseFileProblemText(CourseFileProblem problem, const std::filesystem::path& file);

// The owner of `file` (by name where the system knows one) where this user may not write it
// though its mode lets someone (another user's file, mode 644); nothing where it may, or where
// the file is read-only to all, on a read-only disk or not there.
std::optional<std::string> OwnerWhoseFileThisUserMayNotWrite(const std::filesystem::path& file);
// Why a save cannot go into a file that OwnerWhoseFileThisUserMayNotWrite names `owner`'s
// (empty: an owner not known).
std::string NoWritePermissionText(std::string_view owner);

// Said once a timetable whose last save was cut short has been brought back and opened.
inline constexpr std::string_view kUnfinishedSaveRolledBackText =
    "该课程表上次的保存没有完成(程序中断、断电或U盘拔出),已恢复为那次保存之前的内容.";
// The name a journal beside a signed file is given when it is set aside: its own and this.
inline constexpr std::string_view kJournalSetAsideSuffix = ".未用";
// Said once a journal beside a signed file has been set aside, renamed to `aside`. That the
// file's last save was done is said only where the journal is not shown to be another file's
// (`anotherFiles`, JournalIsAnotherFiles), such as the one a replacement cut short left.
std::string JournalSetAsideText(const std::filesystem::path& file, const std::filesystem::path& aside,
                                bool anotherFiles = false);
// The journal beside `file` (RollbackJournalPath) as the texts name it: its name where it
// lies in the folder the path names, its whole path where links lead elsewhere. `journal`,
// when given, in place of the journal's own path (one beside it).
std::string JournalShownName(const std::filesystem::path& file, const std::filesystem::path& journal = {});

// Puts the SQLite header back before a connection. Returns 0 without a message when
// the file cannot be opened for writing (missing, read-only, not a regular file) or carries
// neither the signature nor the SQLite header (a short file included); 1 otherwise.
int WriteJetHeader(const std::filesystem::path& file);

// True when this user may not make a file in the folder where the journal of `file` lies
// (RollbackJournalPath): no permission there, or a read-only disk. A write into the file makes
// its journal there first.
bool JournalFolderReadOnly(const std::filesystem::path& file);

// True when `file` carries SQLite's header and a journal SQLite would roll back lies beside
// it: a save cut short left it so (SignedFileConnection::SignSilently).
bool HoldsUnfinishedSave(const std::filesystem::path& file);

// Returned by SignedFileConnection::SignSilently for a file left unsigned because a journal
// SQLite would roll back still lies beside it.
inline constexpr int kUnsignedBesideJournal = -1;

// Writes the signature over the SQLite header in place (pwrite + fsync). Returns 0 on
// success (also when the file is signed already) or the errno of the failure; a file
// that carries neither form is left alone with EINVAL.
int SignFileInPlace(const std::filesystem::path& file);

// Puts the signature back after a connection has been closed, and deletes a stale
// "CourseData.dat" left in `appDir` by earlier versions. On failure shows
// "出现致命错误\r\n错误代码:" + errno (caption "Error! ", OK, no icon, no owner) and
// returns 0; 1 on success.
int WriteCourseFileSignature(const std::filesystem::path& file, const std::filesystem::path& appDir,
                             Host& host = CurrentHost());
// The same with the program directory g_strAppDir.
int WriteCourseFileSignature(const std::filesystem::path& file, Host& host = CurrentHost());

// The lock every connection to the file `file` names takes first (see SignedFileConnection
// for the wait and the message when the file stays in use, then `busy`). An invalid
// descriptor without `busy` when the file cannot be opened for writing or has no locks.
UniqueFd LockForConnection(const std::filesystem::path& file, Host& host, bool& busy);

// The order of every connection to a signed file: lock, restore the header, open, work,
// close, sign, unlock, on every path. No other descriptor on the file is opened or closed
// while the connection is open, since that would drop sqlite3's locks.
//
// The lock (an open-file-description lock, which sqlite3's closing of its descriptor
// keeps) makes connections to one file, from this and other processes, follow one another:
// without it a second open finds the header the first one restored, and meets the
// signature again half-way through its own look at the file.
//
//   SignedFileConnection c(path);
//   if (!c.HeaderRestored()) return 0;
//   Db& db = c.Connect();          // DbError when the file is no database
//   ... statements, destroyed before Disconnect ...
//   c.Disconnect();                // DbError when the close fails
//   if (!c.Sign()) return 0;
class SignedFileConnection {
public:
    // Takes the lock of the file the path names (a file renamed over the path meanwhile is
    // locked anew), waiting up to the connection wait, with the wait cursor, while another
    // connection holds it; past that says that the file is in use ("文件正被其他程序使用,请稍后再试.",
    // caption "错误提示", exclamation, no owner) and leaves it untouched. Then, under the lock and
    // before SQLite sees the file, its journal: a folder, FIFO, socket, device or link in the
    // journal's place is refused (JournalNotAFile). A signed file's journal is never its own,
    // since the signature goes on only once a write's journal is gone: one SQLite would roll
    // back is renamed aside (RenameAside with kJournalSetAsideSuffix), which JournalSetAsideText
    // says (caption "提示", information, no owner), or, where it cannot be, the file refused
    // (JournalNotMovedAside; JournalOfOtherUser for another user's in a folder with the sticky
    // bit); one gone meanwhile is nothing to set aside. Beside a file with the plain SQLite
    // header, or with neither form
    // (its first bytes torn), a journal a write cut short left (whose pages are then part new,
    // part old) is rolled back by SQLite, which brings the file back as it was before that
    // write, where JudgeRollbackJournal finds it whole and the file's own; one that cannot be is
    // refused as UnfinishedSaveReadOnly, UnfinishedSaveOtherUsersJournal, UnfinishedSaveDamaged,
    // UnfinishedSaveNotOwnJournal or UnfinishedSaveTornFile, or, for another failure of SQLite,
    // shown (ShowDbError) and
    // refused with None. Then WriteJetHeader, but for a file with the plain SQLite header only
    // after it was found to hold every table of `tables` (by default the timetable's);
    // otherwise the header is not restored and the file never written. Signing clears a stale
    // copy from `appDir`, by default g_strAppDir.
    explicit SignedFileConnection(std::filesystem::path file, Host& host = CurrentHost(),
                                  std::vector<std::string> tables = CourseTableNames());
    SignedFileConnection(std::filesystem::path file, std::filesystem::path appDir, Host& host = CurrentHost(),
                         std::vector<std::string> tables = CourseTableNames());
    // Closes a connection still open and leaves the file as found (LeaveAsFound), when not
    // signed yet.
    ~SignedFileConnection();
    SignedFileConnection(const SignedFileConnection&) = delete;
    SignedFileConnection& operator=(const SignedFileConnection&) = delete;

    bool HeaderRestored() const { return restored_; }
    // The file carried the plain SQLite header but not our tables: refused, untouched.
    bool Foreign() const { return foreign_; }
    // For a Foreign file, SQLite's error where it could not read the file at all.
    const std::optional<DbError>& ForeignError() const { return foreignError_; }
    // Why the header was not restored; None when it was, and where its write failed.
    CourseFileProblem Problem() const { return problem_; }
    // A journal beside the file was rolled back before the connection and restored pages of
    // it: the last write into the file did not finish, and the file is as it was before it.
    // Not for the journal of an identity's commit (an open cut short): no save was taken back.
    bool RolledBackUnfinishedWrite() const { return rolledBack_; }
    // The errno where the write or the flush of the header failed (a failing, full or
    // read-only disk); the file is not connected to. 0 otherwise.
    int HeaderWriteError() const { return headerWriteError_; }
    // Opens the connection; throws DbError. Only after the header was restored.
    Db& Connect(DbOpenMode mode = DbOpenMode::ReadWrite);
    Db& db() { return db_; }
    // Closes the connection; a failed close throws DbError, the connection is released anyway.
    void Disconnect();
    // Closes the connection if still open (quietly) and puts the file's first bytes back as
    // the connection found them, for a connection whose work failed: the signature on a file
    // that carried it (as SignSilently), SQLite's header left on one that carried that (a
    // file a save cut short left, whose journal may yet bring it back), so that the file is
    // byte for byte as it was. 0 or the errno of the signature's write.
    int LeaveAsFound();
    // Closes the connection if still open (quietly) and writes the signature, once;
    // returns WriteCourseFileSignature's result (later calls repeat it, without its
    // message), and lets the next connection go on. 0 when the header was never restored.
    int Sign();
    // The same without a word: 0, or the errno of the failure (EINVAL when the header was
    // never restored). A later Sign says nothing of a failure met here. A file beside which a
    // journal SQLite would roll back still lies (a commit cut short whose rollback failed too)
    // is not signed (kUnsignedBesideJournal, of which Sign says nothing either): it keeps
    // SQLite's header, so that its next connection judges the journal and rolls it back.
    int SignSilently();

private:
    // Deals with the journal beside the file before its header is restored; false, with the
    // problem, when the file is refused.
    bool SettleJournal();
    // Renames aside a journal beside a signed file that SQLite would roll back.
    bool SetJournalAside();
    // Rolls back the journal beside a file with the plain SQLite header (`plain`) or neither.
    bool RollBackUnfinishedWrite(bool plain);

    std::filesystem::path file_;
    std::filesystem::path appDir_;
    Host& host_;
    UniqueFd lock_;  // outlives db_
    Db db_;
    bool restored_ = false;
    bool foreign_ = false;
    std::optional<DbError> foreignError_;
    CourseFileProblem problem_ = CourseFileProblem::None;
    bool rolledBack_ = false;
    bool foundSigned_ = false;  // the file carried the signature when the header was restored
    int headerWriteError_ = 0;
    bool signed_ = false;
    int signError_ = 0;
};

// Returned by CopyCourseFile for a file that another connection held past the wait: said
// already, nothing written.
inline constexpr int kCopySourceInUse = -100;
// Returned by CopyCourseFile for a file that is no timetable (empty, a text file, another
// program's database): nothing written.
inline constexpr int kCopyNotCourseFile = -101;
// Returned by CopyCourseFile for a timetable some of whose records SQLite cannot read (a
// page of a table damaged, the file cut short, its header garbled): nothing written.
inline constexpr int kCopyDamagedCourseFile = -102;

// Replaces `target` with a copy of the timetable file `source` taken under the file's
// connection lock (the wait and the message as for a connection), so that no save is
// half-way through it. The copy is the file as it is or nothing is written: a file that a
// program without the lock wrote while it was read gives kReplaceSourceChanged, one whose
// read failed kReplaceSourceReadError. The copy, in its part file, must hold every table of a
// timetable (else kCopyNotCourseFile); one that SQLite's integrity check finds fault with is
// compared with the file, under the lock again. Unless the file holds it byte for byte, such
// a write tore it (kReplaceSourceChanged). Otherwise the fault is the file's own (an
// interrupted tool or a disk error leaves one): a file every record of whose tables reads,
// read from the tables' own pages (the fault lies in an index, in the free-page list, in a
// value against its column's NOT NULL or CHECK, or a record was lost whole), is copied as it
// is, with what the check reports in `damage`; one with a record that cannot be read, or
// that SQLite takes for no database at all, is refused (kCopyDamagedCourseFile). The copy
// carries the signature: a file left with the plain SQLite header by a connection cut short
// is signed in the copy, the file itself untouched. It carries an identity of its own
// (GiveCopyNewIdentity), so that a journal of the copy is never taken for the file's, nor the
// file's for the copy's. A target it refuses is refused before any
// wait. 0, a ReplaceFileWithCopy error, kCopySourceInUse, kCopyNotCourseFile or
// kCopyDamagedCourseFile; `damage` stays empty for a sound file and when nothing was written.
int CopyCourseFile(const std::filesystem::path& target, const std::filesystem::path& source,
                   Host& host = CurrentHost(), std::vector<std::string>* damage = nullptr);
// Replaces `target` with a new file: a copy of the template `templ` given an identity of its own
// (BeginFileWrite) and the rows `firstRows` writes in that transaction, signed (the wait cursor
// through `host`); a new file gets the mode the umask gives, whatever the template's. 0, a
// ReplaceFileWithCopy error, kReplaceUnreadableSource also for a template SQLite cannot write
// into, or the errno of the new file's disk.
int NewFileFromTemplate(const std::filesystem::path& target, const std::filesystem::path& templ,
                        const std::function<void(Db&)>& firstRows, Host& host = CurrentHost());
// Why CopyCourseFile made no copy: for kCopyNotCourseFile and kCopyDamagedCourseFile, or as
// ReplaceFailureText.
std::string CourseCopyFailureText(int err);
// CopyCourseFile made no copy because the file went bad (a page damaged, its read failing):
// an open timetable that was read whole before can still be saved whole elsewhere.
bool CourseCopyFoundFileDamaged(int err);
// What the user is told of a copy that holds the file's damage as it is, from the
// `damage` CopyCourseFile gave: only what the check tells (records may be missing where an
// index and its table disagree), and the first of each kind of its findings.
std::string CourseCopyDamageText(const std::vector<std::string>& damage);
// After "课程表已备份." where the file held another copy's later save.
inline constexpr std::string_view kBackupOfSaveElsewhereText =
    "备份中是课程表文件最后一次保存的内容:这个课程表在这里打开之后,已由本程序的另一个副本(其他用户)保存过,"
    "这个窗口显示的不是那次保存的内容.";
// What 备份 says once CopyCourseFile put its copy in place (0, or kReplaceJournalLeft, said
// after "课程表已备份."): the `damage` the copy holds as it is, and that it holds the file as
// another copy of the program last saved it (`savedElsewhere`), not what the window shows;
// empty where there is nothing to say.
std::string CourseBackupDoneText(int err, const std::vector<std::string>& damage, bool savedElsewhere);
// Tests only: runs in CopyCourseFile once the file was read, before the copy is judged
// whole, where a program that does not take the lock could still write the file.
void SetCourseFileCopyReadForTesting(std::function<void()> hook);
