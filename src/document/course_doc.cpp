#include "document/course_doc.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <tuple>
#include <utility>
#include <vector>

#include "document/course_loader.h"
#include "platform/rollback_journal.h"
#include "platform/exception.h"
#include "platform/globals.h"

CCourseDoc* g_pCourseDoc = nullptr;

void CourseDocData::Clear() {
    storedSchool = SchoolStructure{};
    workingSchool = SchoolStructure{};
    rowKeys = StoredRowKeys{};
    XingqiInfo.Clear();
    TimesliceInfo.Clear();
    SubjectInfo.Clear();
    GradeInfo.Clear();
    BanjiInfo.Clear();
    TeacherInfo.Clear();
    JiaoyanzuInfo.Clear();
    QingjiaXingzhi.Clear();
    JiaoshiInfo.Clear();
    JiaoshiBanjiInfo.Clear();
    GradeXuanke.Clear();
    TeacherXuanke.Clear();
    Hebanke.Clear();
    Danshuangke.Clear();
    Banzhuren.Clear();
    Fangjia.Clear();
    SubjectLiantang.Clear();
    ZhengkeZaodu.Clear();
    SubjectResDayHuchi.Clear();
    SubjectResDayNum.Clear();
    SubjectResKepai.Clear();
    SubjectResQuanxiao.Clear();
    SubjectResWeekKejieNum.Clear();
    SubjectResWeekWubieNum.Clear();
    TeacherResDayNum.Clear();
    TeacherResKejieHuchi.Clear();
    TeacherResKepai.Clear();
    TeacherResWeekKejieNum.Clear();
    TeacherResWeekWubieNum.Clear();
    Banzhuren_guding_timeslice.Clear();
    CourseAll.Clear();
    Daike.Clear();
    ZuoxiShijian.Clear();
    ChangciInfo.Clear();
    XiangmuInfo.Clear();
    KaochangInfo.Clear();
    Kaochang_Banji.Clear();
    Kaochang_Teacher.Clear();
    Xiangmu_Kaochang.Clear();
    Xiangmu_Teacher.Clear();
    Teacher_JiankaoCishu.Clear();
}

CCourseDoc::CCourseDoc() { ClearAllTables(); }

Host& CCourseDoc::host() const {
    static SilentHost silent;
    return host_ ? *host_ : silent;
}

void CCourseDoc::UpdateAllViews(int hint, ViewHandle sender, void* hintObject) {
    if (hintBatchDepth_ == 0) {
        host().UpdateAllViews(hint, sender, hintObject);
        return;
    }
    if (sender == nullptr && hintObject == nullptr) {
        if (std::find(heldHints_.begin(), heldHints_.end(), hint) == heldHints_.end()) heldHints_.push_back(hint);
        return;
    }
    // The views hear the held codes first, so that none acts on this hint before it heard
    // of the changes made before it.
    std::exception_ptr failure = DeliverHeldHints();
    KeepFirstFailure(failure, [&] { host().UpdateAllViews(hint, sender, hintObject); });
    if (failure) std::rethrow_exception(failure);
}

void CCourseDoc::InHintBatch(const std::function<void()>& step) {
    std::optional<WaitCursorGuard> wait;  // the outermost batch's, until the views have refilled
    if (hintBatchDepth_ == 0) wait.emplace(host());
    ++hintBatchDepth_;
    std::exception_ptr failure;
    KeepFirstFailure(failure, step);
    if (--hintBatchDepth_ == 0) {
        // After a failed step its own exception is the one reported, not a view's on what it left.
        const std::exception_ptr viewFailure = DeliverHeldHints();
        if (!failure) failure = viewFailure;
    }
    if (failure) std::rethrow_exception(failure);
}

std::exception_ptr CCourseDoc::DeliverHeldHints() noexcept {
    std::exception_ptr failure;
    const std::vector<int> held = std::exchange(heldHints_, {});
    for (int hint : held) KeepFirstFailure(failure, [&] { host().UpdateAllViews(hint, nullptr, nullptr); });
    return failure;
}

void CCourseDoc::ClearAllTables() {
    changed_ = 0;
    data_.Clear();
}

namespace {

// Tables whose rows are gathered while their table is read and stored in one go at its end
// (the same rows in the same places as inserting them one by one, without the shifting).
template <CourseTable T>
constexpr bool LoadsInBulk() {
    if constexpr (T == kSchoolInfo || T == kTimesliceInfo || T == kBanzhuren_guding_timeslice ||
                  T == kHebankeT || T == kDanshuangkeT || T == kHebankeB || T == kDanshuangkeB ||
                  T == kZuoxiShijian)
        return false;
    else
        return requires(CourseDocData& d, const std::vector<CourseRecord<T>>& rows) {
            CourseGroup<T>(d).stored.InsertMany(rows);
        };
}

template <std::size_t... I>
auto PendingRows(std::index_sequence<I...>) {
    return std::tuple<std::vector<CourseRecord<static_cast<CourseTable>(I)>>...>{};
}

}  // namespace

// Puts every row the reader hands over into its table's stored block and makes the
// working copies table by table.
struct CCourseDoc::Loader {
    CCourseDoc& doc;
    decltype(PendingRows(std::make_index_sequence<kCourseTableCount>{})) pending{};

    template <CourseTable T>
    void Add(const CourseRecord<T>& rec) {
        CourseDocData& d = doc.data_;
        if constexpr (T == kSchoolInfo) {
            d.storedSchool.info = rec;
        } else if constexpr (T == kTimesliceInfo || T == kBanzhuren_guding_timeslice)
            InsertTimesliceSorted(CourseGroup<T>(d).stored, rec);
        else if constexpr (T == kHebankeT || T == kDanshuangkeT) CourseGroup<T>(d).stored.InsertT(rec);
        else if constexpr (T == kHebankeB || T == kDanshuangkeB) CourseGroup<T>(d).stored.InsertB(rec);
        else if constexpr (T == kZuoxiShijian) d.ZuoxiShijian.stored.InsertSorted(rec);
        else if constexpr (LoadsInBulk<T>()) std::get<T>(pending).push_back(rec);
        else CourseGroup<T>(d).stored.Insert(rec);
    }

    void RowKey(CourseTable t, std::int64_t number, std::vector<CellValue> values) {
        doc.data_.rowKeys.Of(t).emplace(number, std::move(values));
    }

    template <std::size_t... I>
    void StorePending(CourseTable t, std::index_sequence<I...>) {
        (StorePendingIf<static_cast<CourseTable>(I)>(t), ...);
    }
    template <CourseTable T>
    void StorePendingIf(CourseTable t) {
        if constexpr (LoadsInBulk<T>()) {
            if (t == T) {
                auto& rows = std::get<T>(pending);
                CourseGroup<T>(doc.data_).stored.InsertMany(std::move(rows));
                rows = {};
            }
        }
    }

    void TableDone(CourseTable t) {
        CourseDocData& d = doc.data_;
        StorePending(t, std::make_index_sequence<kCourseTableCount>{});
        switch (t) {
        case kSchoolInfo: doc.courseName_ = d.storedSchool.info.CourseName; break;
        case kXingqiInfo:
            d.XingqiInfo.working = d.XingqiInfo.stored;
            d.storedSchool.xingqi = d.XingqiInfo.working;
            break;
        case kTimesliceInfo:
            d.TimesliceInfo.working = d.TimesliceInfo.stored;
            d.storedSchool.slots = d.TimesliceInfo.working;
            d.workingSchool.info = d.storedSchool.info;
            d.workingSchool.slots = d.storedSchool.slots;
            d.workingSchool.xingqi = d.storedSchool.xingqi;
            break;
        case kHebankeT:
        case kDanshuangkeT: break;  // copied with the second table of the pair
        default: CopyWorking(t, std::make_index_sequence<kCourseTableCount>{}); break;
        }
    }

    template <std::size_t... I>
    void CopyWorking(CourseTable t, std::index_sequence<I...>) {
        (CopyWorkingIf<static_cast<CourseTable>(I)>(t), ...);
    }
    template <CourseTable T>
    void CopyWorkingIf(CourseTable t) {
        if constexpr (T > kTimesliceInfo) {
            if (t == T) {
                auto& g = CourseGroup<T>(doc.data_);
                g.working = g.stored;
            }
        }
    }
};

int CCourseDoc::LoadAllTables(Db& db) {
    ClearAllTables();
    changed_ = 0;
    Loader loader{*this, {}};
    return ReadCourseTables(db, loader, host());
}

int CCourseDoc::OpenCourseFile(const std::string& path, DbOpenMode mode) {
    CCourseDoc& doc = g_pCourseDoc ? *g_pCourseDoc : *this;
    doc.openProblem_ = CourseFileProblem::None;
    if (doc.open_ == 1) return 0;
    Host& host = doc.host();
    const WaitCursorGuard wait(host);
    const auto fail = [&doc] {
        doc.ClearAllTables();
        doc.courseName_.clear();
        doc.filePath_.clear();
        doc.fileFingerprint_.reset();
        doc.knownSaveMark_.reset();
    };
    int ok = 0;
    bool rolledBack = false;
    try {
        ok = ReadCourseFileWith(
            std::filesystem::path(path), g_strAppDir, host, mode,
            [&doc](Db& db) {
                const int loaded = doc.LoadAllTables(db);
                if (!loaded) return loaded;
                // What a later commit must hold to follow what this document read.
                try {
                    doc.knownSaveMark_.reset();
                    if (const std::optional<std::int64_t> mark = NewestSaveMark(db))
                        doc.knownSaveMark_ = LocateSaveMark(db, *mark);
                } catch (const DbError&) {
                    doc.knownSaveMark_.reset();  // unread: judged as a file without marks
                }
                // A timetable made before identities gets one at its first open, so that the
                // journals of its saves tell it from every other.
                try {
                    GiveFileIdentity(db);
                } catch (const DbError&) {
                    // Its first save gives it one (BeginFileWrite).
                }
                return loaded;
            },
            &doc.openProblem_, &rolledBack);
    } catch (...) {
        // Rows the tables cannot hold (a slot code out of range, say): the file is damaged.
        // The connection has been closed on the way out, the file left as it was found.
        fail();
        host.MessageBox("课程表文件数据有误,无法打开.", "错误提示", MsgButtons::Ok, MsgIcon::Exclamation,
                        MsgOwner::None);
        return 0;
    }
    if (!ok) {
        fail();
        return 0;
    }
    doc.open_ = 1;
    doc.filePath_ = path;
    doc.changed_ = 0;
    doc.RememberFile();
    host.InvalidateMainWindow();
    if (rolledBack)
        host.MessageBox(std::string(kUnfinishedSaveRolledBackText), "提示", MsgButtons::Ok, MsgIcon::Information,
                        MsgOwner::None);
    return 1;
}

CourseFileProblem CCourseDoc::OpenProblem() const {
    return (g_pCourseDoc ? *g_pCourseDoc : *this).openProblem_;
}

void CCourseDoc::RememberFile(bool journalLeft) {
    fileFingerprint_ = TakeFileFingerprint(std::filesystem::path(filePath_));
    saveLeftJournal_ = journalLeft;
}
