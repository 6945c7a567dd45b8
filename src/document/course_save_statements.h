#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Db;
struct CourseDocData;
struct jgSchoolInfo;
struct StoredRowKeys;

// What the save into the open file and the whole save into a new file share.
namespace course_save {

// What a save writes into the file, by one rule for every table: each pending insert and
// delete, and each pending update whose values, as the table's UPDATE writes them, differ from
// a stored row of its key (a combined lesson: its head or member rows from the stored ones of
// its id), of a table whose updates are written. A pending update that leaves the file's rows
// as they are is no change. Taken once per save from the document's blocks, which it must not
// outlive unchanged.
class SaveRows {
public:
    explicit SaveRows(const CourseDocData& d);
    ~SaveRows();
    SaveRows(SaveRows&&) noexcept;
    SaveRows& operator=(SaveRows&&) noexcept;

    // Whether the save has anything to write: a row, or a school record whose values differ from
    // the stored one's as its UPDATE writes them (two dates read as no date are the same value).
    // A file without its school row is no change: it takes the row with the first save that
    // writes.
    bool Any() const { return any_; }

    struct Updates;

private:
    friend std::vector<std::string> SearchedTableFindings(Db&, const CourseDocData&, const SaveRows&);
    friend std::optional<std::int64_t> WriteChanges(Db&, const CourseDocData&, const SaveRows&, StoredRowKeys&);

    std::unique_ptr<Updates> updates_;
    bool any_ = false;
};

// SQLite's full check of each table whose rows the save finds by key, and of its indexes.
// SQLite trusts a key index: an entry that names another row, or one too many, has a DELETE
// or UPDATE change a row not meant, meeting as many rows as meant all the same.
std::vector<std::string> SearchedTableFindings(Db& db, const CourseDocData& d, const SaveRows& rows);
// Writes a new save mark (kSaveMarksTableSql) in the write transaction open on `db`, the table
// made where the file has none, and returns it; nothing where another program made something
// else under the table's name (SaveMarksTable::Foreign): the save goes in without a mark.
// DbError on failure.
std::optional<std::int64_t> RecordSaveMark(Db& db);
// The key indexes the file lacks, the school row, every table's passes over what `rows` picked,
// then the save's mark (RecordSaveMark), which it returns; in the write transaction open on `db`.
// `keys` receives the key values of the rows written where the file's key columns name them.
std::optional<std::int64_t> WriteChanges(Db& db, const CourseDocData& d, const SaveRows& rows, StoredRowKeys& keys);
// Sizes the page cache so that a whole save's transaction stays in memory.
void HoldWholeTransaction(Db& db);
// Rolls back an open transaction without a word: the first error is the one reported.
void RollbackQuietly(Db& db) noexcept;
// Every working row of `d` into the file, whose rows are deleted first; `keys` receives
// the key values of the rows written where the file's key columns name them. Returns the
// save's mark.
std::optional<std::int64_t> WriteWholeTimetable(Db& db, const CourseDocData& d, StoredRowKeys& keys);
// Writes the school row `info` into a file that holds none (a new timetable from the
// template); nothing into one that holds it.
void InsertMissingSchoolRow(Db& db, const jgSchoolInfo& info);
// The query plans in `db` of the statements that delete and update a substitute record and
// a holiday with a date, one text each (they must search the key index).
std::vector<std::string> DatedRowPlans(Db& db);

}  // namespace course_save

// Asked after why the open file cannot take the save.
inline constexpr std::string_view kWholeSaveQuestion = "是否把当前课程表完整保存为一个新的课程表文件?";
// Said before that question where 备份 offers the whole save in place of the backup.
inline constexpr std::string_view kWholeSaveInsteadOfBackupText =
    "完整保存后,这个窗口改为编辑新保存的课程表文件,以后的保存都写入新文件,原来的课程表文件保持不变.";

// What the open file holds that this copy of the program did not write, which a whole save
// onto its own name would lose: another copy's later save, or another program's change.
enum class OthersWork { None, Save, Change };

// How the open file lies for a write: judged once another connection to it (another copy of
// the program opening or saving it) is done.
struct OpenFileProblem {
    // That connection held the file past the wait: said already, for the user to try again
    // (nothing is offered).
    bool busy = false;
    // What the file holds that this copy did not write.
    OthersWork others = OthersWork::None;
    // Else why the file no longer lies as the document last left it, as the save says it;
    // empty while it does.
    std::string text{};

    // The file holds the same timetable at a later save of another copy of the program
    // (FileSince::SavedElsewhere); `text` is then kCourseFileSavedElsewhereText.
    bool SavedElsewhere() const { return others == OthersWork::Save; }
};

// What a close or the program's end does where the open file may no longer hold the timetable
// (CCourseDoc::OfferWholeSaveBeforeClose).
enum class CloseOffer {
    FileAsLeft,  // the file lies as the document left it: nothing said
    Close,       // saved whole into a new file, or let go unsaved
    KeepOpen,    // cancelled, or the whole save wrote nothing
};

// Why the open file cannot take the save (these, or kReadOnlyFileText); each is followed
// by the question whether to save the whole timetable as a new file.
inline constexpr std::string_view kCourseFileChangedText =
    "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.";
// Another copy of the program (another user) saved the timetable into the file since it was
// opened here: the changes here would write over that save.
inline constexpr std::string_view kCourseFileSavedElsewhereText =
    "这个课程表在这里打开之后,已由本程序的另一个副本(其他用户)保存过,这里的改动不能再保存到这个文件"
    "(会覆盖那次保存的内容).";
// 保存 with nothing to write, the file saved by another copy since: nothing is written.
inline constexpr std::string_view kSavedElsewhereNothingToSaveText =
    "这个课程表在这里打开之后,已由本程序的另一个副本(其他用户)保存过;这里没有要保存的改动,没有写入文件."
    "重新打开这个课程表可以看到那次保存的内容.";
// Asked where the whole save's dialog is answered with the open file, which holds another
// copy's later save (否 the default).
inline constexpr std::string_view kWholeSaveOverOthersSaveText =
    "选择的是当前打开的课程表文件,其中有本程序的另一个副本(其他用户)在这里打开之后保存的内容;"
    "保存到这个文件,那次保存的内容将会丢失.\r\n是否仍然保存到这个文件?";
// The same where another program changed or replaced the open file since.
inline constexpr std::string_view kWholeSaveOverChangedFileText =
    "选择的是当前打开的课程表文件,它在这里打开之后被其他程序修改或替换过;保存到这个文件,"
    "其中不是这里写入的内容将会丢失.\r\n是否仍然保存到这个文件?";
// A save cut short (a crash, a power cut, a stick pulled) left the file with SQLite's header
// and its journal beside it: the next open rolls the journal back.
inline constexpr std::string_view kCourseFileUnfinishedSaveText =
    "课程表文件上次的保存没有完成(程序中断、断电或U盘拔出),文件开头仍是SQLite数据库的标记,旁边留着那次保存的日志文件,"
    "不能再保存到这个文件.";
// This document's own save met the disk's failure at its commit and left the file so: the next
// open rolls the journal back.
inline constexpr std::string_view kCourseFileSaveFailedOnDiskText =
    "课程表文件上次的保存因磁盘出错(磁盘故障、U盘被拔出或网络中断)没有完成,文件开头仍是SQLite数据库的标记,"
    "旁边留着那次保存的日志文件,不能再保存到这个文件.磁盘恢复正常后重新打开这个课程表,会先用这个日志文件把它"
    "恢复为那次保存之前的内容.";
// The file can be written, but not its folder, where a save makes its journal first.
inline constexpr std::string_view kCourseFolderReadOnlyText =
    "课程表文件所在的文件夹不能写入(没有在其中新建文件的权限),而保存时要在这个文件夹中建立日志文件,"
    "不能保存到这个文件.";
// Nothing lies at the file's path any more.
inline constexpr std::string_view kCourseFileGoneText =
    "课程表文件已经不在原来的位置(被删除、移走,或U盘被拔出),不能再保存到这个文件.";
// The disk of the file is full: the save wrote nothing, and may go into the file once there
// is room.
inline constexpr std::string_view kCourseFileDiskFullText =
    "课程表文件所在的磁盘已满,这次保存没有写入这个文件(腾出磁盘空间后可以再保存到这个文件).";
// A delete or update of the save met fewer rows than the file held when it was read, in a
// table SQLite finds sound: the file holds their key otherwise than the document read it.
inline constexpr std::string_view kCourseFileRowsMissedText =
    "保存时在课程表文件中找不到要删除或修改的记录:文件中这些记录的关键字段与打开时读到的值写法不同"
    "(例如其他程序写入了文字或其他类型的值).这次保存没有写入这个文件,也不能再保存到这个文件.";
// SQLite found a page of the file damaged, or the file no database, while the save read or
// wrote it; or its bytes or size changed with no write that the file system saw.
inline constexpr std::string_view kCourseFileDamagedText = "课程表文件已损坏(例如磁盘或U盘出错),不能再保存到这个文件.";
// The disk failed to read or write the file: nothing of this save went into it, and a
// fault that passes lets the next save in.
inline constexpr std::string_view kCourseFileDiskErrorText =
    "读写课程表文件时出错(磁盘故障、U盘被拔出或网络中断),这次没有写入这个文件.";
// Ahead of SQLite's own words, on a line after either of the two.
inline constexpr std::string_view kSqliteSaidText = "SQLite的报告:";
// SQLite's check of the file, before the save commits, found fault: the save rolled back.
// SQLite's findings follow.
inline constexpr std::string_view kCourseFileCheckFaultText =
    "保存前的检查发现课程表文件已损坏(例如磁盘或U盘出错),这次保存没有写入这个文件,也不能再保存到这个文件.";
inline constexpr std::string_view kSqliteFoundText = "SQLite的检查结果:";
inline constexpr std::string_view kDaikeRowsNotNamedText =
    "课程表文件中的代课记录不能逐条区分(例如重复的记录),删除或修改的代课记录不能保存到这个文件.";
inline constexpr std::string_view kFangjiaRowsNotNamedText =
    "课程表文件中的放假记录不能逐条区分(例如重复的记录),删除或修改的放假记录不能保存到这个文件.";
