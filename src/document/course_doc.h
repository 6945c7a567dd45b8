#pragma once
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "document/course_save_statements.h"
#include "document/course_schema.h"
#include "document/file_signature.h"
#include "model/course_all_index.h"
#include "model/daike_tables.h"
#include "model/exam_tables.h"
#include "model/hebanke_tables.h"
#include "model/name_tables.h"
#include "model/school_structure.h"
#include "model/subject_restriction_tables.h"
#include "model/teacher_restriction_tables.h"
#include "model/timeslice.h"
#include "model/xuanke_tables.h"
#include "model/zhengke_zaodu_index.h"
#include "model/zuoxi_shijian_index.h"
#include "platform/db.h"
#include "platform/host.h"

// Empties one block, whatever kind of table it is.
template <class Table>
void ClearTableBlock(Table& t) {
    if constexpr (requires { t.RemoveAll(); }) t.RemoveAll();
    else t.clear();
}

// The five blocks of one table: the rows as loaded or last saved (`stored`), as edited
// (`working`, what the rest of the program reads), and the changes still to be saved:
// rows added whose key is not stored (`inserts`), stored rows deleted (`deletes`) and
// stored rows replaced (`updates`). All five are the same table class, so the pending
// lists can be searched by key like any table.
template <class Table, bool HasUpdates = true>
struct TableBlocks {
    Table stored;
    Table working;
    Table inserts;
    Table deletes;
    Table updates;

    void Clear() {
        ClearTableBlock(stored);
        ClearTableBlock(working);
        ClearTableBlock(inserts);
        ClearTableBlock(deletes);
        ClearTableBlock(updates);
    }
};

// The slot list of the teaching cycle has no pending updates: a slot is only added or deleted.
template <class Table>
struct TableBlocks<Table, false> {
    Table stored;
    Table working;
    Table inserts;
    Table deletes;

    void Clear() {
        ClearTableBlock(stored);
        ClearTableBlock(working);
        ClearTableBlock(inserts);
        ClearTableBlock(deletes);
    }
};

// Where the key columns of the open file's Daike or Fangjia name its rows rather than a
// rowid (RowNaming::By::Key): the key values of each stored row of that table, by the row's
// number; empty for a table that names its rows otherwise.
struct StoredRowKeys {
    RowKeyValues daike;
    RowKeyValues fangjia;

    RowKeyValues& Of(CourseTable t) { return t == kDaike ? daike : fangjia; }
};

// Everything a timetable holds: the school structure as stored and as edited, and one
// group of blocks per table, named after its database table. The SchoolInfo row lives in
// the school structures; HebankeT/HebankeB and DanshuangkeT/DanshuangkeB each share one
// group. The working school structure's weekdays and slots always equal the working rows
// of XingqiInfo and TimesliceInfo.
struct CourseDocData {
    SchoolStructure storedSchool;
    SchoolStructure workingSchool;

    TableBlocks<XingqiInfoIndex> XingqiInfo;
    TableBlocks<TimesliceList, false> TimesliceInfo;
    TableBlocks<SubjectInfoIndex> SubjectInfo;
    TableBlocks<GradeInfoIndex> GradeInfo;
    TableBlocks<BanjiInfoIndex> BanjiInfo;
    TableBlocks<TeacherInfoIndex> TeacherInfo;
    TableBlocks<JiaoyanInfoIndex> JiaoyanzuInfo;
    TableBlocks<QingjiaXingzhiIndex> QingjiaXingzhi;
    TableBlocks<JiaoshiInfoIndex> JiaoshiInfo;
    TableBlocks<JiaoshiBanjiInfoIndex> JiaoshiBanjiInfo;
    TableBlocks<GradeXuankeIndex> GradeXuanke;
    TableBlocks<TeacherXuankeIndex> TeacherXuanke;
    TableBlocks<HebankeIndex> Hebanke;
    TableBlocks<DanshuangkeIndex> Danshuangke;
    TableBlocks<BanzhurenIndex> Banzhuren;
    TableBlocks<FangjiaIndex> Fangjia;
    TableBlocks<SubjectLiantangIndex> SubjectLiantang;
    TableBlocks<ZhengkeZaoduIndex> ZhengkeZaodu;
    TableBlocks<SubjectResDayHuchiIndex> SubjectResDayHuchi;
    TableBlocks<SubjectResDayNumIndex> SubjectResDayNum;
    TableBlocks<SubjectResKepaiIndex> SubjectResKepai;
    TableBlocks<SubjectResQuanxiaoIndex> SubjectResQuanxiao;
    TableBlocks<SubjectResWeekKejieNumIndex> SubjectResWeekKejieNum;
    TableBlocks<SubjectResWeekWubieNumIndex> SubjectResWeekWubieNum;
    TableBlocks<TeacherResDayNumIndex> TeacherResDayNum;
    TableBlocks<TeacherResKejieHuchiIndex> TeacherResKejieHuchi;
    TableBlocks<TeacherResKepaiIndex> TeacherResKepai;
    TableBlocks<TeacherResWeekKejieNumIndex> TeacherResWeekKejieNum;
    TableBlocks<TeacherResWeekWubieNumIndex> TeacherResWeekWubieNum;
    TableBlocks<TimesliceList> Banzhuren_guding_timeslice;
    TableBlocks<CourseAllIndex> CourseAll;
    TableBlocks<DaikeIndex> Daike;
    TableBlocks<ZuoxiShijianIndex> ZuoxiShijian;
    TableBlocks<ChangciInfoIndex> ChangciInfo;
    TableBlocks<XiangmuInfoIndex> XiangmuInfo;
    TableBlocks<KaochangInfoIndex> KaochangInfo;
    TableBlocks<Kaochang_BanjiIndex> Kaochang_Banji;
    TableBlocks<Kaochang_TeacherIndex> Kaochang_Teacher;
    TableBlocks<Xiangmu_KaochangIndex> Xiangmu_Kaochang;
    TableBlocks<Xiangmu_TeacherIndex> Xiangmu_Teacher;
    TableBlocks<TeacherJiankaoCishuIndex> Teacher_JiankaoCishu;
    // Where the file's key columns name the rows of Daike or Fangjia.
    StoredRowKeys rowKeys;

    // Empties every block of every group and resets both school structures to the
    // school record's defaults without weekdays or slots.
    void Clear();
};

// The group that holds database table T (the pair tables share theirs). SchoolInfo has none.
template <CourseTable T, class Data>
    requires std::is_same_v<std::remove_const_t<Data>, CourseDocData>
auto& CourseGroup(Data& d) {
    static_assert(T != kSchoolInfo, "SchoolInfo lives in the school structures");
    if constexpr (T == kXingqiInfo) return d.XingqiInfo;
    else if constexpr (T == kTimesliceInfo) return d.TimesliceInfo;
    else if constexpr (T == kSubjectInfo) return d.SubjectInfo;
    else if constexpr (T == kGradeInfo) return d.GradeInfo;
    else if constexpr (T == kBanjiInfo) return d.BanjiInfo;
    else if constexpr (T == kJiaoshiInfo) return d.JiaoshiInfo;
    else if constexpr (T == kJiaoshiBanjiInfo) return d.JiaoshiBanjiInfo;
    else if constexpr (T == kTeacherInfo) return d.TeacherInfo;
    else if constexpr (T == kJiaoyanzuInfo) return d.JiaoyanzuInfo;
    else if constexpr (T == kQingjiaXingzhi) return d.QingjiaXingzhi;
    else if constexpr (T == kGradeXuanke) return d.GradeXuanke;
    else if constexpr (T == kTeacherXuanke) return d.TeacherXuanke;
    else if constexpr (T == kHebankeT || T == kHebankeB) return d.Hebanke;
    else if constexpr (T == kDanshuangkeT || T == kDanshuangkeB) return d.Danshuangke;
    else if constexpr (T == kBanzhuren) return d.Banzhuren;
    else if constexpr (T == kSubjectResKepai) return d.SubjectResKepai;
    else if constexpr (T == kSubjectResDayNum) return d.SubjectResDayNum;
    else if constexpr (T == kSubjectResWeekKejieNum) return d.SubjectResWeekKejieNum;
    else if constexpr (T == kSubjectResWeekWubieNum) return d.SubjectResWeekWubieNum;
    else if constexpr (T == kSubjectResQuanxiao) return d.SubjectResQuanxiao;
    else if constexpr (T == kSubjectLiantang) return d.SubjectLiantang;
    else if constexpr (T == kSubjectResDayHuchi) return d.SubjectResDayHuchi;
    else if constexpr (T == kZhengkeZaodu) return d.ZhengkeZaodu;
    else if constexpr (T == kTeacherResKepai) return d.TeacherResKepai;
    else if constexpr (T == kTeacherResDayNum) return d.TeacherResDayNum;
    else if constexpr (T == kTeacherResWeekKejieNum) return d.TeacherResWeekKejieNum;
    else if constexpr (T == kTeacherResWeekWubieNum) return d.TeacherResWeekWubieNum;
    else if constexpr (T == kTeacherResKejieHuchi) return d.TeacherResKejieHuchi;
    else if constexpr (T == kBanzhuren_guding_timeslice) return d.Banzhuren_guding_timeslice;
    else if constexpr (T == kCourseAll) return d.CourseAll;
    else if constexpr (T == kDaike) return d.Daike;
    else if constexpr (T == kFangjia) return d.Fangjia;
    else if constexpr (T == kZuoxiShijian) return d.ZuoxiShijian;
    else if constexpr (T == kChangciInfo) return d.ChangciInfo;
    else if constexpr (T == kXiangmuInfo) return d.XiangmuInfo;
    else if constexpr (T == kKaochangInfo) return d.KaochangInfo;
    else if constexpr (T == kXiangmu_Kaochang) return d.Xiangmu_Kaochang;
    else if constexpr (T == kXiangmu_Teacher) return d.Xiangmu_Teacher;
    else if constexpr (T == kKaochang_Banji) return d.Kaochang_Banji;
    else if constexpr (T == kKaochang_Teacher) return d.Kaochang_Teacher;
    else {
        static_assert(T == kTeacher_JiankaoCishu);
        return d.Teacher_JiankaoCishu;
    }
}

// Where a change is recorded and announced: the document's changed flag and the way to its
// views (a host, or the document, which holds hints back while a batch is open).
// Hint sends the code to every view when `notify` is non-zero (0 suppresses the
// operation's own hint only; cascade hints go out through Send regardless).
struct ChangeSink {
    int& changed;
    std::function<void(int hint)> send;

    ChangeSink(int& changedFlag, Host& host)
        : changed(changedFlag), send([&host](int hint) { host.UpdateAllViews(hint, nullptr, nullptr); }) {}
    ChangeSink(int& changedFlag, std::function<void(int hint)> sendHint)
        : changed(changedFlag), send(std::move(sendHint)) {}

    void Send(int hint) const { send(hint); }
    void Hint(int notify, int hint) const {
        if (notify != 0) Send(hint);
    }
};

// The one in-memory copy of a timetable file. The program's main document is reached
// through g_pCourseDoc; the scheduling engine keeps a private copy without a host.
//
// Other parts of the program read the working blocks and school structures in place
// through Data(); every change goes through the document's operations, which keep the
// pending blocks and the changed flag. A database connection exists only inside the
// operations that open and save a file, and is closed before they return.
class CCourseDoc {
public:
    CCourseDoc();
    virtual ~CCourseDoc() = default;
    CCourseDoc(const CCourseDoc&) = delete;
    CCourseDoc& operator=(const CCourseDoc&) = delete;

    // ---- host ----
    // The host through which this document reaches the user and its views; nullptr (the
    // default) makes the document silent.
    void SetHost(Host* host) { host_ = host; }
    bool HasHost() const { return host_ != nullptr; }
    Host& host() const;
    // Delivers a hint to every view of the document but `sender`; in a batch of hints
    // (InHintBatch), a hint without sender or object waits for the batch's end.
    void UpdateAllViews(int hint, ViewHandle sender = nullptr, void* hintObject = nullptr);

    // Runs `step` as a batch of hints: the hints it sends are held back, each code once in
    // the order first sent, and delivered when the outermost batch ends, also when the step
    // fails (for the changes made so far). Every held hint reaches every view; then the
    // step's exception, or else the first failure of a view, goes on to the command's guard.
    // A hint with a sender or a hint object goes at once, after the codes held so far, since
    // its object lives only for that call. A command that changes many rows runs as one
    // batch, so that each open view refills once; the outermost batch shows the wait cursor
    // until the views have refilled.
    void InHintBatch(const std::function<void()>& step);

    // ---- state ----
    int IsOpen() const { return open_; }
    int IsChanged() const { return changed_; }
    const std::string& CourseName() const { return courseName_; }
    const std::string& FilePath() const { return filePath_; }  // UTF-8, as passed to the open
    const CourseDocData& Data() const { return data_; }
    // The working lessons keep slot bit sets for fast busy tests (the scheduling run).
    void KeepLessonSlotBits() { data_.CourseAll.working.KeepSlotBits(); }
    // Room for `more` lessons to be added to the working and pending-insert lessons.
    void ReserveLessons(int more) {
        for (CourseAllIndex* t : {&data_.CourseAll.working, &data_.CourseAll.inserts}) t->Reserve(t->GetCount() + more);
    }
    const SchoolStructure& StoredSchool() const { return data_.storedSchool; }
    const SchoolStructure& WorkingSchool() const { return data_.workingSchool; }

    // Returns the data to that of a new document: changed flag 0, every block empty,
    // both school structures at their defaults. The open flag, file path and course name
    // are left alone.
    void ClearAllTables();

    // Opens and loads a timetable file into the main document (g_pCourseDoc, or this one
    // when there is none), with the wait cursor. Returns 1 when the file is open and loaded;
    // 0 when a timetable is open already (nothing changed), or after any failure, which
    // leaves the document empty and not open and the file closed and signed. The changed
    // flag is 0 afterwards. Any other exception from the load (damaged rows) is shown as
    // "课程表文件数据有误,无法打开." after the same cleanup, and gives 0. A file whose last save
    // was cut short is first brought back as it was before that save (SignedFileConnection);
    // once open, kUnfinishedSaveRolledBackText says so (caption "提示", information, no owner).
    // `mode` is for tests: ReadOnly stands for a file sqlite3 can open only read-only.
    int OpenCourseFile(const std::string& path, DbOpenMode mode = DbOpenMode::ReadWrite);
    // Why the main document's last OpenCourseFile refused its file (Busy: said already);
    // None after an open that succeeded or said why itself.
    CourseFileProblem OpenProblem() const;

    // Empties the document, then reads all tables of the open connection into the stored
    // blocks, each table's working block made a copy of its stored block right after it.
    // A database error is shown once and gives 0, leaving the tables read so far (the
    // failing table in stored only); other exceptions pass. 1 when all tables were read.
    int LoadAllTables(Db& db);

    // ---- copies of the tables (each a full copy: later changes do not reach it) ----
    SubjectInfoIndex GetSubjectInfoList() const { return data_.SubjectInfo.working; }
    GradeInfoIndex GetGradeInfoList() const { return data_.GradeInfo.working; }
    BanjiInfoIndex GetBanjiInfoList() const { return data_.BanjiInfo.working; }
    TeacherInfoIndex GetTeacherInfoList() const { return data_.TeacherInfo.working; }
    JiaoyanInfoIndex GetJiaoyanzuInfoList() const { return data_.JiaoyanzuInfo.working; }
    QingjiaXingzhiIndex GetQingjiaXingzhiList() const { return data_.QingjiaXingzhi.working; }
    JiaoshiInfoIndex GetJiaoshiInfoList() const { return data_.JiaoshiInfo.working; }
    JiaoshiBanjiInfoIndex GetJiaoshiBanjiInfoList() const { return data_.JiaoshiBanjiInfo.working; }
    GradeXuankeIndex GetGradeXuankeList() const { return data_.GradeXuanke.working; }
    TeacherXuankeIndex GetTeacherXuankeList() const { return data_.TeacherXuanke.working; }
    HebankeIndex GetHebankeList() const { return data_.Hebanke.working; }
    DanshuangkeIndex GetDanshuangkeList() const { return data_.Danshuangke.working; }
    BanzhurenIndex GetBanzhurenList() const { return data_.Banzhuren.working; }
    ChangciInfoIndex GetChangciInfoList() const { return data_.ChangciInfo.working; }
    XiangmuInfoIndex GetXiangmuInfoList() const { return data_.XiangmuInfo.working; }
    KaochangInfoIndex GetKaochangInfoList() const { return data_.KaochangInfo.working; }

    GradeInfoIndex GetStoredGradeInfoList() const { return data_.GradeInfo.stored; }
    BanjiInfoIndex GetStoredBanjiInfoList() const { return data_.BanjiInfo.stored; }
    TeacherInfoIndex GetStoredTeacherInfoList() const { return data_.TeacherInfo.stored; }
    JiaoyanInfoIndex GetStoredJiaoyanzuInfoList() const { return data_.JiaoyanzuInfo.stored; }
    QingjiaXingzhiIndex GetStoredQingjiaXingzhiList() const { return data_.QingjiaXingzhi.stored; }
    JiaoshiInfoIndex GetStoredJiaoshiInfoList() const { return data_.JiaoshiInfo.stored; }
    HebankeIndex GetStoredHebankeList() const { return data_.Hebanke.stored; }
    DanshuangkeIndex GetStoredDanshuangkeList() const { return data_.Danshuangke.stored; }
    KaochangInfoIndex GetStoredKaochangInfoList() const { return data_.KaochangInfo.stored; }

    // A copy of the working school structure.
    SchoolStructure GetSchoolInfo() const { return data_.workingSchool; }

    // ---- fields of the working school record written by the school information view:
    // each sets the changed flag and sends the field's hint ----
    void SetSchoolJiancheng(const std::string& text);
    void SetKaixueRiqi(const DateTime& date);
    void SetWeekDayNum(int days);

    // ---- saving, closing, copying ----
    // Writes every pending change of the main document's open file in one transaction,
    // then makes the working rows the stored rows and clears the changed flag. Returns 1
    // on success; 0 with nothing open, when the file cannot be written, or after a
    // database error (shown once), which leaves the file and the document as they were.
    // A file another copy of the program holds past the wait is said to be in use (0). A file
    // that is gone, that someone else changed or replaced since this document last
    // wrote it, that can no longer be written, that SQLite finds damaged or no database, that
    // the disk fails to read or write or that fills its disk, or in which a substitute record
    // or holiday deleted or changed cannot be told from the others (a file that names its rows
    // by nothing and holds its key twice) is never written: SaveWholeToNewFile asks instead.
    // So is a file in which SQLite's quick check, run before the save commits, finds fault
    // (but pages never used, which lose nothing), or a row that a delete or update of the
    // save misses: the save is rolled back. With nothing to write (HasChangesToWrite), the
    // save writes nothing, not even the header swap, and is done (1) where the file lies as
    // left; where another copy of the program saved the file since (FileSince::SavedElsewhere),
    // it says so and that reopening shows that save (1), and with changes it never writes into
    // it either: the whole save is offered, warning before it goes onto that file (as onto a
    // file another program changed).
    int SaveCourseFile();
    // Whether a save has anything to write into the file (course_save::SaveRows): a pending row
    // that differs from the file's, or the school record changed. Edits that leave every row as
    // stored, and a file without its school row, are nothing to write.
    bool HasChangesToWrite() const;
    // Why the open file no longer lies as this document last left it (gone, unreadable,
    // garbled by the disk, changed or replaced by another program, saved by another copy of
    // the program, or left by a save cut short with SQLite's header and its journal), as the
    // save says it; judged under the file's connection lock, so that another copy's open or
    // save under way is waited for as a connection waits (busy, said, where it holds the file
    // past the wait) and not taken for a save cut short. A file as left but for commits that
    // changed no row is known so from then on (its fingerprint taken again).
    OpenFileProblem JudgeOpenFile();
    // Says `reason` and asks whether to save the whole timetable as a new file. Yes and a
    // path chosen: every working row goes into a fresh copy of the template there, which
    // becomes the open file (1 when that succeeded; a failure says why, and where the place
    // chosen cannot take the file the dialog comes again). No or Cancel: 0, with every
    // pending change and the changed flag kept, and SaveDeclined() true. `others`: what the open
    // file holds that this copy did not write (another copy's later save, another program's
    // change); choosing its name then asks first (否 the default; 否 brings the dialog again).
    int SaveWholeToNewFile(std::string_view reason, OthersWork others = OthersWork::None);
    // The last save wrote nothing and there is nothing more to tell: the user declined the
    // new file, or the file was in use (said).
    bool SaveDeclined() const { return saveDeclined_; }
    // Tests only: runs between the save's first look at the open file and its write lock,
    // where another program's write can still slip in.
    static void SetBeforeSaveLockForTesting(std::function<void()> hook);
    // Before the main document's timetable is let go (closed, or the program ends): where its
    // file no longer lies as this document last left it (JudgeOpenFile), says why, that the
    // timetable may then be in no file, and asks whether to save it whole as a new file, with
    // unsaved changes or without (but for a file another copy of the program saved since, which
    // holds the timetable: FileAsLeft where there is nothing to write): Yes and a place chosen
    // saves it (SaveWholeToNewFile's dialog, which asks before it goes onto what this copy did
    // not write) and
    // gives Close; No gives Close with nothing written; Cancel (SaveDeclined() true),
    // the dialog cancelled or a whole save that wrote nothing (said why) give KeepOpen, and so
    // does a file another copy of the program held past the wait (said; SaveDeclined() true).
    // FileAsLeft without a word while the file lies as left, or nothing is open.
    CloseOffer OfferWholeSaveBeforeClose();
    // Offers the whole save where the main document's file no longer lies as it left it
    // (OfferWholeSaveBeforeClose); else, when it has changes to write (HasChangesToWrite), asks
    // whether to save them. Then
    // closes its views and empties it. Returns 1 when the timetable is closed and the
    // document empty; 0 when nothing is open, on Cancel, or when the save fails (the
    // timetable stays open with its changes and its views).
    int CloseCourseFile();
    // Makes this document a full private copy of `source`'s tables and school structures
    // (pending lists included). The open and changed flags, the course name, the file
    // path and the host stay this document's own.
    void CopyFrom(const CCourseDoc& source);
    // Closing a window on the document never asks: only CloseCourseFile does.
    bool CanCloseFrame() const { return true; }

    // ==== edit operations ====
    // Every add, delete and update records its rows in the table's pending blocks, sets
    // the changed flag and, when notify is non-zero, sends its own hint; the hints of the
    // tables a cascade touched are sent whatever notify is. A delete or update of a key
    // that the working rows lack raises InvalidArgException before anything changes,
    // except for the tables whose class passes over a missing key. Not thread-safe: the
    // main document is edited on the GUI thread only.

    // -- school structure --
    void SetSchoolName(const std::string& name);  // on the main document
    void SetCourseName(const std::string& name);
    // Period counts of a half-day, capped at 9. Removes the weekly limits that lie beyond n.
    void SetZaoduNum(int n);
    void SetMorNum(int n);
    void SetAftNum(int n);
    void SetEveNum(int n);
    void AddXingqiInfo(const jgXingqiInfo& day, int notify);
    void DeleteXingqiInfo(const jgXingqiInfo& day, int notify);
    void UpdateXingqiInfo(const jgXingqiInfo& day, int notify);
    // Refuses a slot whose period or half-day lies outside 0..9.
    void AddTimesliceInfo(const Timeslice& slot);
    void DeleteTimesliceInfo(const Timeslice& slot);

    // -- subjects, grades, classes --
    void AddSubjectInfo(const jgSubjectInfo& subject, int notify);
    void DeleteSubjectInfo(const jgSubjectInfo& subject, int notify);
    void UpdateSubjectInfo(const jgSubjectInfo& subject, int notify);
    void AddGradeInfo(const jgGradeInfo& grade, int notify);
    void DeleteGradeInfo(const jgGradeInfo& grade, int notify);
    void UpdateGradeInfo(const jgGradeInfo& grade, int notify);
    void AddBanjiInfo(const jgBanjiInfo& banji, int notify);
    void DeleteBanjiInfo(const jgBanjiInfo& banji, int notify);
    void UpdateBanjiInfo(const jgBanjiInfo& banji, int notify);

    // -- teachers, teaching-research groups, leave types --
    void AddTeacherInfo(const jgTeacherInfo& teacher, int notify);
    void DeleteTeacherInfo(const jgTeacherInfo& teacher, int notify);
    void UpdateTeacherInfo(const jgTeacherInfo& teacher, int notify);
    void AddJiaoyanzuInfo(const jgJiaoyanInfo& group, int notify);
    void DeleteJiaoyanzuInfo(const jgJiaoyanInfo& group, int notify);
    void UpdateJiaoyanzuInfo(const jgJiaoyanInfo& group, int notify);
    void AddQingjiaXingzhi(const jgQingjiaXingzhi& type, int notify);
    void DeleteQingjiaXingzhi(const jgQingjiaXingzhi& type, int notify);
    void UpdateQingjiaXingzhi(const jgQingjiaXingzhi& type, int notify);

    // -- classroom types and classrooms --
    void AddJiaoshiInfo(const jgJiaoshiInfo& type, int notify);
    void DeleteJiaoshiInfo(const jgJiaoshiInfo& type, int notify);
    void UpdateJiaoshiInfo(const jgJiaoshiInfo& type, int notify);
    void AddJiaoshiBanjiInfo(const jgJiaoshiBanjiInfo& room, int notify);
    void DeleteJiaoshiBanjiInfo(const jgJiaoshiBanjiInfo& room, int notify);
    void UpdateJiaoshiBanjiInfo(const jgJiaoshiBanjiInfo& room, int notify);

    // -- course assignment --
    void AddGradeXuanke(const jgGradeXuanke& row, int notify);
    void DeleteGradeXuanke(const jgGradeXuanke& row, int notify);
    void UpdateGradeXuanke(const jgGradeXuanke& row, int notify);
    void AddTeacherXuanke(const jgTeacherXuanke& row, int notify);
    void DeleteTeacherXuanke(const jgTeacherXuanke& row, int notify);
    // A combined-class or odd/even-week lesson is one unit: its head row and every row
    // with its id enter and leave each block together.
    void AddHebanke(const jgHebankeT& head, const std::vector<jgHebankeB>& classes, int notify);
    void DeleteHebanke(const std::string& id, int notify);
    void AddDanshuangke(const jgDanshuangKeB& head, const std::vector<jgDanshuangKeT>& weekRows, int notify);
    void DeleteDanshuangke(const std::string& id);  // sends only the lesson hint
    void AddBanzhuren(const jgBanzhuren& row, int notify);
    void DeleteBanzhuren(const jgBanzhuren& row, int notify);

    // -- restrictions --
    void AddSubjectResKepai(const jgSubjectResKepai& row, int notify);
    void DeleteSubjectResKepai(const jgSubjectResKepai& row, int notify);
    void UpdateSubjectResKepai(const jgSubjectResKepai& row, int notify);
    void AddSubjectResDayNum(const jgSubjectResDayNum& row, int notify);
    void DeleteSubjectResDayNum(const jgSubjectResDayNum& row, int notify);
    void UpdateSubjectResDayNum(const jgSubjectResDayNum& row, int notify);
    void AddSubjectResWeekKejieNum(const jgSubjectResWeekKejieNum& row, int notify);
    void DeleteSubjectResWeekKejieNum(const jgSubjectResWeekKejieNum& row, int notify);
    void UpdateSubjectResWeekKejieNum(const jgSubjectResWeekKejieNum& row, int notify);
    void AddSubjectResWeekWubieNum(const jgSubjectResWeekWubieNum& row, int notify);
    void DeleteSubjectResWeekWubieNum(const jgSubjectResWeekWubieNum& row, int notify);
    void UpdateSubjectResWeekWubieNum(const jgSubjectResWeekWubieNum& row, int notify);
    void AddSubjectResQuanxiao(const jgSubjectResQuanxiao& row, int notify);
    void DeleteSubjectResQuanxiao(const jgSubjectResQuanxiao& row, int notify);
    void UpdateSubjectResQuanxiao(const jgSubjectResQuanxiao& row, int notify);
    void AddSubjectLiantang(const jgSubjectLiantang& row, int notify);
    void DeleteSubjectLiantang(const jgSubjectLiantang& row, int notify);
    void AddSubjectResDayHuchi(const jgSubjectResDayHuchi& row, int notify);
    void DeleteSubjectResDayHuchi(const jgSubjectResDayHuchi& row, int notify);
    void AddTeacherResKepai(const jgTeacherResKepai& row, int notify);
    void DeleteTeacherResKepai(const jgTeacherResKepai& row, int notify);
    void UpdateTeacherResKepai(const jgTeacherResKepai& row, int notify);
    void AddTeacherResDayNum(const jgTeacherResDayNum& row, int notify);
    void DeleteTeacherResDayNum(const jgTeacherResDayNum& row, int notify);
    void UpdateTeacherResDayNum(const jgTeacherResDayNum& row, int notify);
    void AddTeacherResWeekKejieNum(const jgTeacherResWeekKejieNum& row, int notify);
    void DeleteTeacherResWeekKejieNum(const jgTeacherResWeekKejieNum& row, int notify);  // passes over a missing key
    void UpdateTeacherResWeekKejieNum(const jgTeacherResWeekKejieNum& row, int notify);
    void AddTeacherResWeekWubieNum(const jgTeacherResWeekWubieNum& row, int notify);
    void DeleteTeacherResWeekWubieNum(const jgTeacherResWeekWubieNum& row, int notify);
    void UpdateTeacherResWeekWubieNum(const jgTeacherResWeekWubieNum& row, int notify);
    void AddTeacherResKejieHuchi(const jgTeacherResKejieHuchi& row, int notify);
    void DeleteTeacherResKejieHuchi(const jgTeacherResKejieHuchi& row, int notify);
    // A link is keyed by its regular subject; relinking ends as one pending update.
    void AddZhengkeZaodu(const jgZhengkeZaodu& row, int notify);
    void DeleteZhengkeZaodu(const jgZhengkeZaodu& row, int notify);
    // Head-teacher fixed periods: no hint (the view sends its own). The add refuses a
    // slot whose period or half-day lies outside 0..9.
    void AddBanzhuren_guding_timeslice(const Timeslice& slot);
    void DeleteBanzhuren_guding_timeslice(const Timeslice& slot);

    // -- lessons --
    void AddCourseAll(const jgCourseAll& lesson, int notify);
    void DeleteCourseAll(const jgCourseAll& lesson, int notify);  // by id
    void UpdateCourseAll(const jgCourseAll& lesson, int notify);  // by id
    // Type 1 and 4: the lesson alone. Type 2: every lesson of its teacher at its slot;
    // type 3: every lesson of its class at its slot (one hint). Other types: nothing.
    void DeleteCourseAllLinked(const jgCourseAll& lesson, int notify);
    // A five-digit id that no working or stored lesson holds, searched upwards from the
    // greatest working id; "" when all are taken (the document's host says so). Leaves
    // the changed flag alone.
    std::string NewCourseAllId();
    // Every lesson of the class in the main document, without a hint.
    void DeleteCourseAllByBanji(const std::string& banji);
    // Keeps a copy of the five lesson blocks and the changed flag; unless Commit() is
    // called, the destructor puts them back, so a sequence of lesson edits happens all or
    // nothing. Sends no hint either way.
    class CourseAllGuard {
    public:
        explicit CourseAllGuard(CCourseDoc& doc);
        ~CourseAllGuard();
        CourseAllGuard(const CourseAllGuard&) = delete;
        CourseAllGuard& operator=(const CourseAllGuard&) = delete;
        void Commit() { committed_ = true; }

    private:
        CCourseDoc& doc_;
        TableBlocks<CourseAllIndex> blocks_;
        int changed_;
        bool committed_ = false;
    };

    // -- substitutes, holidays, bell schedule, exams --
    // With notify, the hint carries the row as a DaikeChange (document/daike_change.h).
    // Returns the row as the document holds it, numbered (RowId).
    jgDaike AddDaike(const jgDaike& row, int notify);
    void DeleteDaike(const jgDaike& row, int notify);
    // As AddDaike / DeleteDaike on each row in turn, without a hint (imports, 删除 of many).
    void AddDaikeMany(const std::vector<jgDaike>& rows);
    void DeleteDaikeMany(const std::vector<jgDaike>& rows);
    void AddFangjia(const jgFangjia& row, int notify);
    void DeleteFangjia(const jgFangjia& row, int notify);
    void AddZuoxiShijian(const jgZuoxiShijian& row, int notify);
    void DeleteZuoxiShijian(const jgZuoxiShijian& row, int notify);
    void UpdateZuoxiShijian(const jgZuoxiShijian& row, int notify);
    void AddChangciInfo(const jgChangciInfo& row, int notify);
    void DeleteChangciInfo(const jgChangciInfo& row, int notify);
    void AddXiangmuInfo(const jgXiangmuInfo& row, int notify);
    void DeleteXiangmuInfo(const jgXiangmuInfo& row, int notify);
    void AddKaochangInfo(const jgKaochangInfo& row, int notify);
    void DeleteKaochangInfo(const jgKaochangInfo& row, int notify);
    void UpdateKaochangInfo(const jgKaochangInfo& row, int notify);
    void AddXiangmu_Kaochang(const jgXiangmu_Kaochang& row, int notify);
    void DeleteXiangmu_Kaochang(const jgXiangmu_Kaochang& row, int notify);
    void AddXiangmu_Teacher(const jgXiangmu_Teacher& row, int notify);
    void DeleteXiangmu_Teacher(const jgXiangmu_Teacher& row, int notify);
    void AddKaochang_Banji(const jgKaochang_Banji& row, int notify);
    void DeleteKaochang_Banji(const jgKaochang_Banji& row, int notify);
    void AddKaochang_Teacher(const jgKaochang_Teacher& row, int notify);
    void DeleteKaochang_Teacher(const jgKaochang_Teacher& row, int notify);
    void AddTeacher_JiankaoCishu(const jgTeacherJiankaoCishu& row, int notify);
    void DeleteTeacher_JiankaoCishu(const jgTeacherJiankaoCishu& row, int notify);

    // -- many rows at once --
    // Each delete below is the delete of each record in turn (with notify as given), its
    // cascade included, but each table changes in one pass and each hint goes out once,
    // after all the changes: the time grows with the rows touched, not with their product.
    // A record whose row the working rows lack, or one given twice, raises before
    // anything changes (but for the exam tables, which pass over a missing key).
    void DeleteSubjectInfoMany(const std::vector<jgSubjectInfo>& subjects, int notify);
    void DeleteGradeInfoMany(const std::vector<jgGradeInfo>& grades, int notify);
    void DeleteTeacherInfoMany(const std::vector<jgTeacherInfo>& teachers, int notify);
    void DeleteJiaoyanzuInfoMany(const std::vector<jgJiaoyanInfo>& groups, int notify);
    void DeleteQingjiaXingzhiMany(const std::vector<jgQingjiaXingzhi>& types, int notify);
    void DeleteJiaoshiInfoMany(const std::vector<jgJiaoshiInfo>& types, int notify);
    void DeleteGradeXuankeMany(const std::vector<jgGradeXuanke>& rows, int notify);
    void DeleteTeacherXuankeMany(const std::vector<jgTeacherXuanke>& rows, int notify);
    void DeleteHebankeMany(const std::vector<std::string>& ids, int notify);
    void DeleteDanshuangkeMany(const std::vector<std::string>& ids);
    void DeleteChangciInfoMany(const std::vector<jgChangciInfo>& rows, int notify);
    void DeleteXiangmuInfoMany(const std::vector<jgXiangmuInfo>& rows, int notify);
    void DeleteKaochangInfoMany(const std::vector<jgKaochangInfo>& rows, int notify);
    // Rows of tables whose add or delete takes nothing else with it: the operation with
    // notify 0 on each row in turn, each block changed in one pass; no hint (the caller
    // sends one). A delete of a row the working rows lack raises where the single one does.
    void AddMany(const std::vector<jgTeacherInfo>& rows);
    void AddMany(const std::vector<jgGradeXuanke>& rows);
    void AddMany(const std::vector<jgTeacherXuanke>& rows);
    void AddMany(const std::vector<jgBanzhuren>& rows);
    void DeleteMany(const std::vector<jgBanzhuren>& rows);
    void AddMany(const std::vector<jgCourseAll>& lessons);
    void DeleteMany(const std::vector<jgCourseAll>& lessons);
    void AddMany(const std::vector<jgKaochang_Banji>& rows);
    void DeleteMany(const std::vector<jgKaochang_Banji>& rows);
    void AddMany(const std::vector<jgKaochang_Teacher>& rows);
    void DeleteMany(const std::vector<jgKaochang_Teacher>& rows);
    void AddMany(const std::vector<jgXiangmu_Kaochang>& rows);
    void DeleteMany(const std::vector<jgXiangmu_Kaochang>& rows);
    void AddMany(const std::vector<jgXiangmu_Teacher>& rows);
    void DeleteMany(const std::vector<jgXiangmu_Teacher>& rows);
    void AddMany(const std::vector<jgTeacherJiankaoCishu>& rows);
    void DeleteMany(const std::vector<jgTeacherJiankaoCishu>& rows);
    // ==== end of edit operations ====

protected:
    // The document's changed flag and hints, for the change-tracking rule.
    ChangeSink Sink() {
        return ChangeSink(changed_, [this](int hint) { UpdateAllViews(hint); });
    }
    // Makes every stored block and the stored school structure equal to the working ones
    // and empties the pending lists (but the pending updates of the head-teacher slots);
    // `keys` are the stored rows' key values as the file now holds them.
    void CommitSavedChanges(StoredRowKeys keys = {});
    // The same after a save that had nothing to write (its pending rows leave the file's rows as
    // they are).
    void CommitNothingToWrite();

    int open_ = 0;
    int changed_ = 0;
    std::string courseName_;
    std::string filePath_;
    CourseDocData data_;

private:
    struct Loader;

    // ---- helpers of the save ----
    enum class SaveOutcome {
        Saved,
        SavedUnsigned,  // saved, but the signature could not be written back (its errno in `said`)
        Failed,
        FileChanged,
        ReadOnly,
        NoWritePermission,  // another user's file this user may not write (its owner in `said`)
        Damaged,     // a page damaged or no database, as SQLite says (in `said`)
        DiskError,   // the disk failed to read or write the file, as SQLite says (in `said`)
        CheckFault,  // SQLite's check before the commit found fault (its findings in `said`)
        DiskFull,    // the file's disk is full, as SQLite says (in `said`)
        FolderReadOnly,  // the file can be written but not its folder, where SQLite makes the journal
        RowsMissed,  // a delete or update met fewer rows than the stored copy holds, in a
                     // table SQLite's check found sound: the file holds the key otherwise
        DaikeRowsNotNamed,
        FangjiaRowsNotNamed
    };
    // The incremental save into the open file, unless the file changed on disk, can no
    // longer be written or is found damaged, or a record's row of that table cannot be
    // told from others. The tables whose rows the save finds by key are checked with their
    // indexes before its first write, the file before the save commits.
    SaveOutcome SavePendingChanges(const course_save::SaveRows& rows, std::string& said);
    // Every working row into a fresh copy of the template at `path`, which becomes the
    // open file. On failure, after saying why, the file at `path` is untouched; PlaceRefused
    // where another place may take the file (a folder that cannot be written, a full disk).
    enum class WholeWrite { Written, PlaceRefused, Failed };
    WholeWrite WriteWholeFile(const std::string& path);
    // SaveWholeToNewFile once the user said yes: the dialog, and the whole save at the place
    // chosen (1), the dialog again where it cannot take the file, or where it is the open file
    // holding what this copy did not write (`others`) and the user answers 否 to its warning;
    // 0 when cancelled (SaveDeclined() true) or failed.
    int SaveWholeToChosenFile(OthersWork others);
    // Notes the open file's state after a write of this document's own; `journalLeft`, that
    // its save met the disk's failure and left the file with SQLite's header and its journal.
    void RememberFile(bool journalLeft = false);

    // ---- helpers of the edit operations ----
    void Hint(int code) { UpdateAllViews(code); }
    // The cascading deletes gather into a CascadeSet what they remove, then apply it
    // (document/course_doc_cascade.h). Each Gather takes a row that the working rows hold
    // and the set has not gathered yet.
    class CascadeSet;
    void GatherSubjectInfo(CascadeSet& s, const jgSubjectInfo& subject, int notify);
    void GatherGradeInfo(CascadeSet& s, const jgGradeInfo& grade, int notify);
    void GatherBanjiInfo(CascadeSet& s, const jgBanjiInfo& banji, int notify);
    void GatherTeacherInfo(CascadeSet& s, const jgTeacherInfo& teacher, int notify);
    void GatherJiaoyanzuInfo(CascadeSet& s, const jgJiaoyanInfo& group, int notify);
    void GatherQingjiaXingzhi(CascadeSet& s, const jgQingjiaXingzhi& type, int notify);
    void GatherJiaoshiInfo(CascadeSet& s, const jgJiaoshiInfo& type, int notify);
    void GatherJiaoshiBanjiInfo(CascadeSet& s, const jgJiaoshiBanjiInfo& room, int notify);
    void GatherGradeXuanke(CascadeSet& s, const jgGradeXuanke& row, int notify);
    void GatherTeacherXuanke(CascadeSet& s, const jgTeacherXuanke& row, int notify);
    void GatherHebanke(CascadeSet& s, const std::string& id, int notify);
    void GatherDanshuangke(CascadeSet& s, const std::string& id);
    void GatherChangciInfo(CascadeSet& s, const jgChangciInfo& row, int notify);
    void GatherXiangmuInfo(CascadeSet& s, const jgXiangmuInfo& row, int notify);
    void GatherKaochangInfo(CascadeSet& s, const jgKaochangInfo& row, int notify);
    // Removes what `s` gathered and sends its hints: in their order, or with `once` each
    // code once (a batch of hints).
    void ApplyCascade(const CascadeSet& s, bool once);
    // The delete of records of T with what hangs on them, of one (`many` false) or of many,
    // through the table's Gather (given `notify` where it takes one); T is kHebankeT and
    // kDanshuangkeB for the lessons by id. InvalidArgException, before anything changes,
    // for a record that the working rows lack or one given twice.
    template <CourseTable T, class Rec, class... Notify>
    void DeleteGathered(std::type_identity_t<std::span<const Rec>> recs,
                        void (CCourseDoc::*gather)(CascadeSet&, const Rec&, Notify...), int notify, bool many);
    void SetKejieNum(int wubie, int n);
    // The change-tracking rule on one table group, without a hint.
    template <class Group, class Rec>
    Rec RecordAdd(Group& g, const Rec& row);
    template <class Group, class Rec>
    void RecordDelete(Group& g, const Rec& row);
    template <class Group, class Rec>
    void RecordUpdate(Group& g, const Rec& row);

    Host* host_ = nullptr;
    // Sends the held codes, each to every view; the first failure of a view, if one failed.
    std::exception_ptr DeliverHeldHints() noexcept;

    // Open batches of hints, and the codes they hold back in the order first sent.
    int hintBatchDepth_ = 0;
    std::vector<int> heldHints_;
    // The open file as this document last left it; nothing while no file is open.
    std::optional<FileFingerprint> fileFingerprint_;
    // The newest save mark the open file held when this document read it (NewestSaveMark) or
    // last wrote into it (course_save::RecordSaveMark), with the place of its row; nothing where
    // it held none.
    std::optional<KnownSaveMark> knownSaveMark_;
    // The file lies as this document's own failed save left it, beside that save's journal.
    bool saveLeftJournal_ = false;
    bool saveDeclined_ = false;
    CourseFileProblem openProblem_ = CourseFileProblem::None;
};

// Replaces `target` with a new timetable: a copy of the template `templ` with an identity of
// its own and the school record's defaults, whole from the start (NewFileFromTemplate).
int NewCourseFile(const std::filesystem::path& target, const std::filesystem::path& templ, Host& host = CurrentHost());

// The program's main document; set once at start-up (tests set it too). May be null.
extern CCourseDoc* g_pCourseDoc;
