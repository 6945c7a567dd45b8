#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/change_tracking.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "document/course_rows.h"
#include "document/course_save_statements.h"
#include "document/file_signature.h"
#include "document/values.h"
#include "platform/file_replace.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "support/child_process.h"
#include "support/course_doc_rows.h"
#include "support/course_file_builder.h"
#include "support/document_on_disk.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"
#include "support/journal_fixtures.h"
#include "support/large_timetable.h"
#include "support/non_regular_files.h"
#include "support/read_only_file.h"
#include "support/school_builder.h"
#include "support/school_file.h"
#include "support/scoped_umask.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kSignature(kCourseFileSignature.begin(), kCourseFileSignature.end());

// A school of a few classes, as the tests of saves cut short write it.
constexpr SchoolSize kSmallSchool{.grades = 2, .classesPerGrade = 3, .teachers = 30, .substitutions = 20};

class TrackedDoc : public CCourseDoc {
public:
    using CCourseDoc::Sink;
    CourseDocData& D() { return data_; }
};

// A record from values in its table's column order.
template <class Rec>
Rec FromValues(const std::vector<CellValue>& values) {
    Rec r{};
    course_rows_detail::ForEachField(r, [&](std::size_t i, auto& f) { course_rows_detail::ReadField(values[i], f); });
    return r;
}

template <CourseTable T>
CourseRecord<T> Sample(int row) {
    std::vector<CellValue> v;
    for (std::size_t c = 0; c < CourseTableDef(T).columns.size(); ++c)
        v.push_back(SampleValue(T, static_cast<int>(c), row));
    return FromValues<CourseRecord<T>>(v);
}

// The same key with every other field changed (texts grow, numbers turn negative).
template <CourseTable T>
CourseRecord<T> Changed(const CourseRecord<T>& rec) {
    CourseRecord<T> r = rec;
    const TableDef& def = CourseTableDef(T);
    course_rows_detail::ForEachField(r, [&](std::size_t i, auto& f) {
        bool key = false;
        for (std::string_view k : def.rowKey) key = key || AsciiEqualNoCase(k, def.columns[i].name);
        if (key) return;
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, std::string>) f += "改\"";
        else if constexpr (std::is_same_v<F, int>) f = -f - 1;
        else if constexpr (std::is_same_v<F, DateTime>) f = f.AddDays(1);
        else f.period = (f.period + 1) % 10;
    });
    return r;
}

template <CourseTable T>
constexpr bool kTracked = !(T == kHebankeT || T == kHebankeB || T == kDanshuangkeT || T == kDanshuangkeB);

// The first working row of table T whose field is `value`.
template <CourseTable T, auto Field>
CourseRecord<T> WorkingRow(const CCourseDoc& doc, std::string_view value) {
    const auto& t = CourseGroup<T>(doc.Data()).working;
    for (int i = 0; i < t.GetCount(); ++i)
        if (t.GetAt(i).*Field == value) return t.GetAt(i);
    ADD_FAILURE() << "no row of " << CourseTableDef(T).name << " holds " << value;
    return {};
}
// The working substitute record whose substitute is `who`, the holiday whose reason is.
jgDaike LessonOf(const CCourseDoc& doc, std::string_view who) { return WorkingRow<kDaike, &jgDaike::DTeacher>(doc, who); }
jgFangjia HolidayOf(const CCourseDoc& doc, std::string_view who) {
    return WorkingRow<kFangjia, &jgFangjia::yuanyin>(doc, who);
}

// A copy of the file to read, so that the document's file stays as the document left it
// (a connection swaps the header, a write of its own).
struct ReadingCopy {
    explicit ReadingCopy(const fs::path& file) { fs::copy_file(file, path); }
    TempDir dir;
    fs::path path = dir / "copy.qh";
};

// The value of the first column of the first row a query gives, read from a copy.
CellValue QueryValue(const fs::path& file, const std::string& sql, const fs::path& appDir) {
    ScriptedHost quiet;
    const ReadingCopy copy(file);
    SignedFileConnection c(copy.path, appDir, quiet);
    CellValue v;
    {
        DbStatement s = c.Connect().Prepare(sql);
        if (s.Step()) v = s.Column(0);
    }
    c.Disconnect();
    c.Sign();
    return v;
}

// The first column of every row a query gives, as text, read from a copy.
std::vector<std::string> QueryTexts(const fs::path& file, const std::string& sql, const fs::path& appDir) {
    ScriptedHost quiet;
    const ReadingCopy copy(file);
    SignedFileConnection c(copy.path, appDir, quiet);
    std::vector<std::string> out;
    {
        DbStatement s = c.Connect().Prepare(sql);
        while (s.Step()) out.push_back(VariantToString(s.Column(0)));
    }
    c.Disconnect();
    c.Sign();
    return out;
}

// A write of another program.
void ExecOn(const fs::path& file, const std::string& sql, const fs::path& appDir) {
    ScriptedHost quiet;
    SignedFileConnection c(file, appDir, quiet);
    c.Connect().Exec(sql);
    c.Disconnect();
    c.Sign();
}

// Triggers stored in a file never run, but for the tests that use one to make a save fail.
struct TriggersOnForTesting {
    TriggersOnForTesting() { Db::SetTriggersForTesting(true); }
    ~TriggersOnForTesting() { Db::SetTriggersForTesting(false); }
};

class CourseSaveTest : public DocumentOnDiskTest<TrackedDoc> {
protected:
    fs::path OpenTemplate() {
        file = dir / "t.qh";
        fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
        EXPECT_EQ(doc.OpenCourseFile(file.string()), 1);
        return file;
    }
    // The file as a second document reads it (from a copy).
    void Reload(CCourseDoc& into) {
        ScriptedHost quiet;
        into.SetHost(&quiet);
        const ReadingCopy copy(file);
        SignedFileConnection c(copy.path, appDir.path(), quiet);
        ASSERT_EQ(into.LoadAllTables(c.Connect()), 1);
        c.Disconnect();
        c.Sign();
        into.SetHost(nullptr);
    }
    CellValue Query(const std::string& sql) { return QueryValue(file, sql, appDir.path()); }
    int Count(const std::string& table) {
        return VariantToInt(Query("SELECT COUNT(*) FROM " + table));
    }

    // The reloaded file holds exactly the document's working rows.
    void ExpectFileHoldsWorkingRows() {
        CCourseDoc back;
        Reload(back);
        ForEachGroupTable([&]<CourseTable T>() {
            SCOPED_TRACE(std::string(CourseTableDef(T).name));
            const auto& g = CourseGroup<T>(doc.Data());
            const auto& b = CourseGroup<T>(back.Data());
            EXPECT_EQ(SortedTexts<T>(b.stored), SortedTexts<T>(g.working));
            EXPECT_EQ(SortedTexts<T>(g.stored), SortedTexts<T>(g.working));
            EXPECT_TRUE(SortedTexts<T>(g.inserts).empty());
            EXPECT_TRUE(SortedTexts<T>(g.deletes).empty());
        });
        EXPECT_EQ(RowText(back.StoredSchool().info), RowText(doc.WorkingSchool().info));
        EXPECT_EQ(RowText(doc.StoredSchool().info), RowText(doc.WorkingSchool().info));
        EXPECT_EQ(doc.IsChanged(), 0);
    }

    // A save into `work` of every teacher's phone changed and 300 teachers added past the
    // file's last page, killed at SQLite's `nth` write into the file (a crash, a power cut, a
    // stick pulled): the file left with SQLite's header and some of the save's pages, its
    // journal beside it. What the child said: " (the child ended abnormally)" once killed,
    // "saved" where the save has fewer writes.
    std::string KilledSave(const fs::path& work, int nth) {
        return RunInChild([&] {
            if (doc.OpenCourseFile(work.string()) != 1) return std::string("not opened");
            CourseDocData& d = doc.D();
            const TeacherInfoIndex teachers = d.TeacherInfo.working;
            for (int i = 0; i < teachers.GetCount(); ++i) {
                jgTeacherInfo t = teachers.GetAt(i);
                t.phone = "13900000000";
                TrackUpdate(d.TeacherInfo, t, doc.Sink(), 0, 0);
            }
            for (int i = 0; i < 300; ++i) {
                const std::string id = "N" + FormatInt(1000 + i);
                TrackAdd(d.TeacherInfo, jgTeacherInfo{id, "新来的老师" + id, id, "", "13800000000"}, doc.Sink(), 0, 0);
            }
            const KilledAtWrite kill(work, nth);
            return std::string(doc.SaveCourseFile() ? "saved" : "not saved");
        });
    }

    // The open of `at` in a forked child (as `asUser` where given), so that an open that
    // waits fails the test instead of hanging it: what went otherwise than a refusal for
    // `problem` without a word, or "".
    std::string RefusedInChild(const fs::path& at, CourseFileProblem problem,
                               std::optional<uid_t> asUser = std::nullopt) {
        return RunInChild(
            [&]() -> std::string {
                host.Clear();
                std::string wrong;
                if (doc.OpenCourseFile(at.string())) wrong += " opened;";
                if (doc.OpenProblem() != problem) wrong += " another problem;";
                for (const auto& m : host.messages) wrong += " said " + m.text + ";";
                return wrong;
            },
            asUser);
    }

    // The small school written at `file`, "原.qh", and read into `read`.
    void WriteSmallSchool(CCourseDoc& read) {
        file = dir / "原.qh";
        WriteLargeTimetable(file, kSmallSchool);
        Reload(read);
    }

    fs::path file;
};

TEST_F(CourseSaveTest, EveryTableRoundTripsThroughSaveAndReload) {
    OpenTemplate();
    doc.SetSchoolJiancheng("青禾\"一中\"");
    doc.SetKaixueRiqi(DateTime::FromFields(2010, 9, 1));
    doc.SetWeekDayNum(5);
    CourseDocData& d = doc.D();
    ForEachGroupTable([&]<CourseTable T>() {
        for (int row = 0; row < 3; ++row) {
            const CourseRecord<T> rec = Sample<T>(row);
            if constexpr (kTracked<T>) {
                TrackAdd(CourseGroup<T>(d), rec, doc.Sink(), 0, 0);
            } else if constexpr (T == kHebankeT || T == kDanshuangkeT) {
                CourseGroup<T>(d).working.InsertT(rec);
                CourseGroup<T>(d).inserts.InsertT(rec);
            } else {
                CourseGroup<T>(d).working.InsertB(rec);
                CourseGroup<T>(d).inserts.InsertB(rec);
            }
        }
    });
    // Texts that must come back exactly, negative numbers, a bell item at 08:00 and an
    // exam item whose start is not set.
    TrackAdd(d.SubjectInfo, jgSubjectInfo{"S9", "语\"文\"", "", -3}, doc.Sink(), 0, 0);
    TrackAdd(d.TeacherInfo, jgTeacherInfo{"T9", "phone", "", "", "phone"}, doc.Sink(), 0, 0);
    jgZuoxiShijian bell;
    bell.wubie = 1;
    bell.xuhao = 1;
    bell.xiangmu = "第一节";
    bell.dt_start = DateTime::FromFields(2010, 1, 1, 8, 0, 0);
    bell.dt_end = DateTime::FromFields(2010, 1, 1, 8, 45, 0);
    TrackAdd(d.ZuoxiShijian, bell, doc.Sink(), 0, 0);
    jgXiangmuInfo item;
    item.ID = "X9";
    item.name = "期中语文";
    TrackAdd(d.XiangmuInfo, item, doc.Sink(), 0, 0);

    // An odd/even-week lesson with both its week rows.
    const jgDanshuangKeB dsHead{"D1", "班甲", 2};
    const jgDanshuangKeT dsWeeks[] = {{"D1", "T1", "001", 1, ""}, {"D1", "T2", "002", 2, ""}};
    d.Danshuangke.working.InsertB(dsHead);
    d.Danshuangke.inserts.InsertB(dsHead);
    for (const auto& w : dsWeeks) {
        d.Danshuangke.working.InsertT(w);
        d.Danshuangke.inserts.InsertT(w);
    }

    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
    EXPECT_TRUE(Query("SELECT sdt FROM XiangmuInfo WHERE ID='X9'").IsNull());
    EXPECT_EQ(VariantToString(Query("SELECT phone FROM TeacherInfo WHERE ID='T9'")), "phone");
    EXPECT_EQ(Query("SELECT typeof(jiancheng) FROM TeacherInfo WHERE ID='T9'").Get<std::string>(), "text");
    {
        CCourseDoc back;
        Reload(back);
        const auto& items = back.Data().XiangmuInfo.stored;
        EXPECT_FALSE(items.GetById("X9").sdt.IsValid());
        const auto& bells = back.Data().ZuoxiShijian.stored;
        EXPECT_EQ(bells.GetAt(bells.Find(bell)).dt_start.Format("%H:%M"), "08:00");
    }

    // Deletes, updates and adds again of every kind, then a second save.
    host.Clear();
    ForEachGroupTable([&]<CourseTable T>() {
        if constexpr (kTracked<T>) {
            auto& g = CourseGroup<T>(d);
            TrackDelete(g, Sample<T>(0), doc.Sink(), 0, 0);
            if constexpr (requires { TrackUpdate(g, Sample<T>(1), doc.Sink(), 0, 0); })
                TrackUpdate(g, Changed<T>(Sample<T>(1)), doc.Sink(), 0, 0);
            TrackDelete(g, Sample<T>(2), doc.Sink(), 0, 0);
            if constexpr (requires { TrackUpdate(g, Sample<T>(1), doc.Sink(), 0, 0); })
                TrackAdd(g, Changed<T>(Sample<T>(2)), doc.Sink(), 0, 0);
            else
                TrackAdd(g, Sample<T>(2), doc.Sink(), 0, 0);
            TrackAdd(g, Sample<T>(3), doc.Sink(), 0, 0);
        }
    });
    // A combined-class lesson whose member classes change, and an odd/even-week lesson deleted.
    const jgHebankeT head = d.Hebanke.working.GetTAt(0);
    jgHebankeT newHead = head;
    newHead.num = 7;
    d.Hebanke.working.Delete(head.id);
    d.Hebanke.working.InsertT(newHead);
    d.Hebanke.working.InsertB(jgHebankeB{head.id, "班甲"});
    d.Hebanke.working.InsertB(jgHebankeB{head.id, "班乙"});
    d.Hebanke.updates.InsertT(newHead);
    d.Hebanke.updates.InsertB(jgHebankeB{head.id, "班甲"});
    d.Hebanke.updates.InsertB(jgHebankeB{head.id, "班乙"});
    ASSERT_EQ(d.Danshuangke.working.Delete(dsHead.id), 1);
    d.Danshuangke.deletes.InsertB(dsHead);
    for (const auto& w : dsWeeks) d.Danshuangke.deletes.InsertT(w);

    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(Count("HebankeB WHERE id='" + head.id + "'"), 2);
    EXPECT_EQ(Count("DanshuangkeB WHERE id='D1'"), 0);
    EXPECT_EQ(Count("DanshuangkeT WHERE id='D1'"), 0);
}

TEST_F(CourseSaveTest, TheSchoolRowIsInsertedOnceThenUpdated) {
    OpenTemplate();
    ASSERT_EQ(Count("SchoolInfo"), 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);  // nothing changed: nothing written, the row neither
    EXPECT_EQ(Count("SchoolInfo"), 0);
    // The first save that writes inserts it, with the record as the document holds it.
    AddSubject("001", "语文");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(Count("SchoolInfo"), 1);
    EXPECT_EQ(Query("SELECT KaixueRiqi FROM SchoolInfo").Get<double>(), 40265.561111);
    doc.SetSchoolJiancheng("一中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(Count("SchoolInfo"), 1);
    EXPECT_EQ(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "一中");

    // With two rows both take the values (the file read again after the other write).
    ExecOn(file, "INSERT INTO SchoolInfo(SchoolName) VALUES('x')", appDir.path());
    host.Answer(MsgResult::No);  // the close tells the other write and offers the whole save
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    doc.SetWeekDayNum(6);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(Count("SchoolInfo WHERE WeekDayNum=6"), 2);
    doc.SetKaixueRiqi(DateTime::FromFields(2010, 9, 1));
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(FormatFixed(Query("SELECT KaixueRiqi FROM SchoolInfo").Get<double>(), 6), "40422.000000");
    EXPECT_EQ(Query("SELECT KaixueRiqi FROM SchoolInfo").Get<double>(), 40422.0);
}

TEST_F(CourseSaveTest, ARelinkedMorningReadingSubjectIsWritten) {
    OpenTemplate();
    CourseDocData& d = doc.D();
    TrackAdd(d.ZhengkeZaodu, jgZhengkeZaodu{"001", "101"}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    TrackDelete(d.ZhengkeZaodu, jgZhengkeZaodu{"001", "101"}, doc.Sink(), 0, 0);
    TrackAdd(d.ZhengkeZaodu, jgZhengkeZaodu{"001", "102"}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    CCourseDoc back;
    Reload(back);
    EXPECT_EQ(back.Data().ZhengkeZaodu.stored.GetCount(), 1);
    EXPECT_EQ(back.Data().ZhengkeZaodu.stored.GetAtByZhengke(0).zaodu, "102");
}

TEST_F(CourseSaveTest, AFailedSaveChangesNeitherTheFileNorTheDocument) {
    const TriggersOnForTesting triggers;
    file = dir / "t.qh";
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
    ExecOn(file,
           "CREATE TRIGGER refuse BEFORE INSERT ON CourseAll WHEN NEW.id = '99999' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
           appDir.path());
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    CourseDocData& d = doc.D();
    TrackAdd(d.SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
    TrackAdd(d.TimesliceInfo, Timeslice{1, 1, 1}, doc.Sink(), 0, 0);
    jgCourseAll lesson;
    lesson.id = "00001";
    lesson.banji = "01001";
    TrackAdd(d.CourseAll, lesson, doc.Sink(), 0, 0);
    lesson.id = "99999";
    TrackAdd(d.CourseAll, lesson, doc.Sink(), 0, 0);
    const std::string before = ReadFileBytes(file);

    EXPECT_EQ(doc.SaveCourseFile(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "错误提示");
    EXPECT_NE(host.messages[0].text.find("ADO访问出错:"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_EQ(Count("SubjectInfo"), 0);
    EXPECT_EQ(Count("SchoolInfo"), 0);
    EXPECT_EQ(doc.IsChanged(), 1);
    EXPECT_EQ(d.SubjectInfo.inserts.GetCount(), 1);
    EXPECT_EQ(d.SubjectInfo.stored.GetCount(), 0);
    EXPECT_EQ(d.TimesliceInfo.inserts.size(), 1u);
    EXPECT_EQ(d.CourseAll.inserts.GetCount(), 2);

    // Without the refused lesson the rest is written by the next save.
    TrackDelete(d.CourseAll, lesson, doc.Sink(), 0, 0);
    host.Clear();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Count("SubjectInfo"), 1);
    EXPECT_EQ(Count("TimesliceInfo"), 1);
    EXPECT_EQ(Count("CourseAll"), 1);
    EXPECT_EQ(doc.IsChanged(), 0);
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
}

// Nothing open: 0 without a word. A file that can no longer be written is never written:
// declining the whole save into a new file gives 0 and keeps the changes.
TEST_F(CourseSaveTest, SavingWithNothingOpenOrToALockedFileGivesZero) {
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    EXPECT_TRUE(host.messages.empty());

    OpenTemplate();
    doc.SetSchoolJiancheng("一中");
    const std::string before = ReadFileBytes(file);
    const ReadOnlyInPlace readOnly(file);
    if (!readOnly.ok()) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind("该文件是只读的(只读文件或只读磁盘),不能保存到这个文件.", 0), 0u);
    EXPECT_TRUE(doc.SaveDeclined());
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_EQ(doc.IsChanged(), 1);
}

TEST_F(CourseSaveTest, TheHeadTeacherSlotUpdatesStayPending) {
    OpenTemplate();
    CourseDocData& d = doc.D();
    TrackAdd(d.Banzhuren_guding_timeslice, Timeslice{1, 1, 1}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    TrackUpdate(d.Banzhuren_guding_timeslice, Timeslice{1, 1, 1}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(d.Banzhuren_guding_timeslice.updates.size(), 1u);
    EXPECT_EQ(Count("Banzhuren_guding_timeslice"), 1);
}

// ---- rows found by their date ----

// Dates as other programs write them: each row is the record the list shows for it, and
// goes or changes with that record; the row of the second beside it and the rows without
// a date stay.
TEST_F(CourseSaveTest, SubstituteAndHolidayRowsGoAndChangeWithTheRecordsTheListShows) {
    const double midnight = DateTime::FromFields(2024, 3, 4).GetDays();
    const auto at = [&](double base, double seconds) { return CellValue(base + seconds / 86400.0); };
    // 1899-12-28 06:00 is -2.25: before day 0 the time counts forward from the day's number.
    struct Case {
        const char* name;
        CellValue stored;
        CellValue beside;  // the next second
    } const cases[] = {
        {"a whole second", at(midnight, 0), at(midnight, 1)},
        {"0.3 s past a midnight", at(midnight, 0.3), at(midnight, 1.3)},
        {"0.3 s before a midnight", at(midnight, -0.3), at(midnight, 0.7)},
        {"00:00:01.3", at(midnight, 1.3), at(midnight, 2.3)},
        {"text", CellValue("2024-03-04 08:00:00"), CellValue("2024-03-04 08:00:01")},
        {"text of day 0", CellValue("1899-12-30 00:00:00"), CellValue("1899-12-30 00:00:01")},
        {"0.3 s past 06:00 of 1899-12-28", at(-2.25, -0.3), at(-2.25, -1.3)},
    };
    const int count = static_cast<int>(std::size(cases));
    const auto slot = [](int k) { return Timeslice{1, k + 1, 1}; };
    // Rows named by their rowid, and rows named by nothing: found by key and date.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "rows named by their rowid" : "rows named by nothing");
        file = dir / (named ? "named.qh" : "unnamed.qh");
        {
            CourseFileBuilder b(file);
            if (!named) b.TakeRowIdNames(kDaike).TakeRowIdNames(kFangjia);
            for (int k = 0; k < count; ++k) {
                const CellValue ts(slot(k).GetCode());
                for (const auto& [who, riqi] : {std::pair<const char*, CellValue>{"甲", cases[k].stored},
                                                {"甲", cases[k].beside},
                                                {"甲", CellValue()},
                                                {"乙", cases[k].stored}}) {
                    b.RowByName(kDaike, {{"qteacher", who}, {"dteacher", "丁"}, {"beizhu", ""}, {"ts", ts}, {"riqi", riqi}});
                    b.RowByName(kFangjia,
                                {{"banji", who == std::string("甲") ? "00101" : "00102"}, {"beizhu", ""}, {"ts", ts},
                                 {"riqi", riqi}});
                }
            }
        }
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(cases[k].name);
            const DateTime date = VariantToDate(cases[k].stored);
            ASSERT_TRUE(date.IsValid());
            const DaikeIndex& lessons = doc.Data().Daike.working;
            const int gone = lessons.Find("甲", date, slot(k));
            const int kept = lessons.Find("乙", date, slot(k));
            ASSERT_GE(gone, 0);
            ASSERT_GE(kept, 0);
            const jgDaike lesson = lessons.GetAt(kept);
            doc.DeleteDaike(lessons.GetAt(gone), 0);
            jgDaike changedLesson = lesson;
            changedLesson.beizhu = "改";
            doc.DeleteDaike(lesson, 0);
            doc.AddDaike(changedLesson, 0);

            const FangjiaIndex& holidays = doc.Data().Fangjia.working;
            jgFangjia probe;
            probe.riqi = date;
            probe.ts = slot(k);
            probe.banji = "00101";
            ASSERT_GE(holidays.Find(probe), 0);
            doc.DeleteFangjia(holidays.GetAt(holidays.Find(probe)), 0);
            probe.banji = "00102";
            ASSERT_GE(holidays.Find(probe), 0);
            const jgFangjia holiday = holidays.GetAt(holidays.Find(probe));
            jgFangjia changedHoliday = holiday;
            changedHoliday.beizhu = "改";
            doc.DeleteFangjia(holiday, 0);
            doc.AddFangjia(changedHoliday, 0);
        }
        // A date the document itself leaves empty is found by the rows without one, as ever.
        jgDaike undated;
        undated.qTeacher = "丙";
        undated.riqi = DateTime::MakeNull();
        undated.ts = slot(0);
        doc.AddDaike(undated, 0);
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(Count("Daike WHERE qteacher='丙' AND riqi IS NULL"), 1);
        doc.DeleteDaike(undated, 0);
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_EQ(Count("Daike WHERE qteacher='丙'"), 0);

        CCourseDoc back;
        Reload(back);
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(cases[k].name);
            const DateTime date = VariantToDate(cases[k].stored);
            const std::string ts = FormatInt(slot(k).GetCode());
            // Of the first teacher's and class's rows, the one beside and the undated one stay.
            EXPECT_EQ(Count("Daike WHERE qteacher='甲' AND ts=" + ts), 2);
            EXPECT_EQ(Count("Daike WHERE qteacher='甲' AND riqi IS NULL AND ts=" + ts), 1);
            EXPECT_EQ(Count("Fangjia WHERE banji='00101' AND ts=" + ts), 2);
            EXPECT_EQ(Count("Fangjia WHERE banji='00101' AND riqi IS NULL AND ts=" + ts), 1);
            const DaikeIndex& lessons = back.Data().Daike.stored;
            EXPECT_LT(lessons.Find("甲", date, slot(k)), 0);
            EXPECT_GE(lessons.Find("甲", VariantToDate(cases[k].beside), slot(k)), 0);
            // The second teacher's and class's row changed, its date as it was written.
            EXPECT_EQ(Count("Daike WHERE qteacher='乙' AND ts=" + ts), 1);
            EXPECT_EQ(Count("Daike WHERE qteacher='乙' AND beizhu='改' AND ts=" + ts), 1);
            EXPECT_EQ(Count("Fangjia WHERE banji='00102' AND beizhu='改' AND ts=" + ts), 1);
            const int changed = lessons.Find("乙", date, slot(k));
            ASSERT_GE(changed, 0);
            EXPECT_EQ(lessons.GetAt(changed).beizhu, "改");
        }
        EXPECT_EQ(Count("Daike WHERE qteacher='乙' AND typeof(riqi)='text'"), 2);  // the two cases of text
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// Rows of one key that another program wrote two or three times are records of their own:
// deleting or changing one through the document takes or rewrites that row alone, and the
// reopened file holds exactly the records the list showed.
TEST_F(CourseSaveTest, OneRowOfAKeyHeldMoreThanOnceGoesAndChangesAlone) {
    const double midnight = DateTime::FromFields(2024, 3, 4).GetDays();
    struct Case {
        const char* name;
        std::vector<double> seconds;       // each row's date: seconds past the midnight
        std::vector<std::string> others;   // each row's substitute (a holiday's reason)
        std::vector<std::string> notes;
    } const cases[] = {
        {"exact duplicates", {0, 0}, {"丁", "丁"}, {"", ""}},
        {"exact duplicates, three", {0, 0, 0}, {"丁", "丁", "丁"}, {"", "", ""}},
        {"0.3 s apart", {0, 0.3}, {"丁", "丁"}, {"", ""}},
        {"0.3 s apart, three", {0, 0.3, 0.6}, {"丁", "丁", "丁"}, {"", "", ""}},
        {"another substitute", {0, 0}, {"丁", "戊"}, {"", ""}},
        {"another substitute, three", {0, 0, 0}, {"丁", "戊", "己"}, {"", "", ""}},
        {"another note", {0, 0}, {"丁", "丁"}, {"甲", "乙"}},
        {"another note, three", {0, 0, 0}, {"丁", "丁", "丁"}, {"甲", "乙", "丙"}},
    };
    const CellValue ts(Timeslice{1, 1, 1}.GetCode());
    int round = 0;
    for (const Case& c : cases) {
        for (std::size_t chosen = 0; chosen < c.seconds.size(); ++chosen) {
            for (const bool change : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (change ? ", changed " : ", deleted ") + std::to_string(chosen));
                file = dir / ("held" + std::to_string(round++) + ".qh");
                {
                    CourseFileBuilder b(file);
                    for (std::size_t k = 0; k < c.seconds.size(); ++k) {
                        const CellValue riqi(midnight + c.seconds[k] / 86400.0);
                        b.RowByName(kDaike, {{"qteacher", "甲"}, {"dteacher", c.others[k]}, {"beizhu", c.notes[k]},
                                             {"ts", ts}, {"riqi", riqi}});
                        b.RowByName(kFangjia, {{"banji", "00101"}, {"yuanyin", c.others[k]}, {"beizhu", c.notes[k]},
                                               {"ts", ts}, {"riqi", riqi}});
                    }
                    // A row of another key, which stays as it is.
                    b.RowByName(kDaike, {{"qteacher", "乙"}, {"dteacher", "丁"}, {"ts", ts}, {"riqi", midnight}});
                    b.RowByName(kFangjia, {{"banji", "00102"}, {"ts", ts}, {"riqi", midnight}});
                }
                CCourseDoc one;
                one.SetHost(&host);
                g_pCourseDoc = &one;
                ASSERT_EQ(one.OpenCourseFile(file.string()), 1);

                // The chosen row of the key, in the list's order, and what the list shows after.
                const DaikeIndex& lessons = one.Data().Daike.working;
                const int first = lessons.Find("甲", DateTime::FromDays(midnight), Timeslice{1, 1, 1});
                ASSERT_GE(first, 0);
                const jgDaike lesson = lessons.GetAt(first + static_cast<int>(chosen));
                std::vector<std::string> lessonsShown;
                for (int i = 0; i < lessons.GetCount(); ++i)
                    if (i != first + static_cast<int>(chosen)) lessonsShown.push_back(RowText(lessons.GetAt(i)));
                const FangjiaIndex& holidays = one.Data().Fangjia.working;
                std::vector<int> ofKey;
                for (int i = 0; i < holidays.GetCount(); ++i)
                    if (holidays.GetAt(i).banji == "00101") ofKey.push_back(i);
                ASSERT_EQ(ofKey.size(), c.seconds.size());
                const jgFangjia holiday = holidays.GetAt(ofKey[chosen]);
                std::vector<std::string> holidaysShown;
                for (int i = 0; i < holidays.GetCount(); ++i)
                    if (i != ofKey[chosen]) holidaysShown.push_back(RowText(holidays.GetAt(i)));

                one.DeleteDaike(lesson, 0);
                one.DeleteFangjia(holiday, 0);
                if (change) {
                    jgDaike changedLesson = lesson;
                    changedLesson.DTeacher = "改";
                    changedLesson.beizhu = "改";
                    one.AddDaike(changedLesson, 0);
                    lessonsShown.push_back(RowText(changedLesson));
                    jgFangjia changedHoliday = holiday;
                    changedHoliday.yuanyin = "改";
                    changedHoliday.beizhu = "改";
                    one.AddFangjia(changedHoliday, 0);
                    holidaysShown.push_back(RowText(changedHoliday));
                }
                std::sort(lessonsShown.begin(), lessonsShown.end());
                std::sort(holidaysShown.begin(), holidaysShown.end());
                EXPECT_EQ(SortedTexts<kDaike>(one.Data().Daike.working), lessonsShown);
                EXPECT_EQ(SortedTexts<kFangjia>(one.Data().Fangjia.working), holidaysShown);

                ASSERT_EQ(one.SaveCourseFile(), 1);
                EXPECT_TRUE(host.messages.empty());
                CCourseDoc back;
                Reload(back);
                EXPECT_EQ(SortedTexts<kDaike>(back.Data().Daike.stored), lessonsShown);
                EXPECT_EQ(SortedTexts<kFangjia>(back.Data().Fangjia.stored), holidaysShown);
                g_pCourseDoc = &doc;
            }
        }
    }
}

// The working rows of every table (the stored ones with `stored`) that hold one of `ids` in
// a column, as "table: row".
std::vector<std::string> RowsNaming(const CourseDocData& d, const std::vector<std::string>& ids, bool stored = false) {
    std::vector<std::string> out;
    ForEachGroupTable([&]<CourseTable T>() {
        const auto& g = CourseGroup<T>(d);
        for (const auto& r : BlockRows<T>(stored ? g.stored : g.working))
            for (const CellValue& v : CourseRowValues(r))
                if (std::find(ids.begin(), ids.end(), VariantToString(v)) != ids.end()) {
                    out.push_back(std::string(CourseTableDef(T).name) + ": " + RowText(r));
                    break;
                }
    });
    return out;
}

// A file another program wrote may hold a row twice (the tables have no unique key), and a
// teacher may head two classes. A delete of a record, alone or among many, takes every row
// that names it, and every row of a key it takes (the save deletes the stored rows of a
// key by the key): the document and the reopened file hold the same rows, none naming it.
TEST_F(CourseSaveTest, ADeleteTakesEveryRowThatNamesTheRecord) {
    const auto lesson = [](const char* id, const char* banji, const char* subject, const char* teacher) {
        jgCourseAll l;
        l.id = id, l.banji = banji, l.subject = subject, l.teacher = teacher, l.ts = Timeslice{1, 1, 1}, l.type = 1;
        return l;
    };
    // Teacher 0004 and subject 104 are named only by their assignment and grade course.
    const auto write = [&] {
        CourseFileBuilder b(file);
        for (const char* id : {"101", "102", "103"}) b.Add<kSubjectInfo>({id, id, id, 1});
        b.Add<kGradeInfo>({"007", "高一", "高一", 3});
        for (const char* id : {"00701", "00702", "00703"}) b.Add<kBanjiInfo>({id, id, id, "", 40});
        for (const char* id : {"0001", "0002", "0003"}) b.Add<kTeacherInfo>({id, id, id, "", ""});
        for (int num : {5, 4}) {
            b.Add<kTeacherXuanke>({"0001", "00701", "101", num});
            b.Add<kTeacherXuanke>({"0002", "00702", "102", num});
            b.Add<kTeacherXuanke>({"0004", "00701", "103", num});
            b.Add<kGradeXuanke>({"007", "102", num, ""});
            b.Add<kGradeXuanke>({"007", "104", num, ""});
            b.Add<kTeacherResKepai>({"0001", Timeslice{3, 2, 1}, num});
            b.Add<kTeacherResKepai>({"0002", Timeslice{3, 2, 1}, num});
            b.Add<kBanzhuren>({"00703", "0003"});
            b.Add<kKaochang_Banji>({"K1", "00702", 40});
        }
        b.Add<kTeacherXuanke>({"0003", "00703", "103", 3});
        b.Add<kGradeXuanke>({"007", "101", 5, ""});
        b.Add<kGradeXuanke>({"007", "103", 3, ""});
        b.Add<kBanzhuren>({"00701", "0001"}).Add<kBanzhuren>({"00702", "0001"});
        // Two lessons of one id, the other teacher's first: the delete of 0001 must not
        // take that one alone.
        b.Add<kCourseAll>(lesson("90000", "00703", "103", "0003"));
        b.Add<kCourseAll>(lesson("90000", "00701", "101", "0001"));
        b.Add<kCourseAll>(lesson("90001", "00702", "102", "0002"));
        b.Add<kCourseAll>(lesson("90002", "00701", "103", "0004"));
    };
    const auto teacher = [&](const char* id) { return doc.Data().TeacherInfo.working.GetById(id); };
    const auto subject = [&](const char* id) { return doc.Data().SubjectInfo.working.GetById(id); };
    const jgTeacherXuanke assignment{"0004", "00701", "103", 0};
    const jgGradeXuanke course{"007", "104", 0, ""};
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> gone;  // what no row may name after
    } const cases[] = {
        {"a teacher", [&] { doc.DeleteTeacherInfo(teacher("0001"), 0); }, {"0001"}},
        {"teachers", [&] { doc.DeleteTeacherInfoMany({teacher("0001"), teacher("0002")}, 0); }, {"0001", "0002"}},
        {"a class", [&] { doc.DeleteBanjiInfo(doc.Data().BanjiInfo.working.GetById("00702"), 0); }, {"00702"}},
        {"classes", [&] { doc.UpdateGradeInfo({"007", "高一", "高一", 1}, 0); }, {"00702", "00703"}},
        {"a subject", [&] { doc.DeleteSubjectInfo(subject("102"), 0); }, {"102"}},
        {"subjects", [&] { doc.DeleteSubjectInfoMany({subject("102"), subject("103")}, 0); }, {"102", "103"}},
        {"an assignment", [&] { doc.DeleteTeacherXuanke(assignment, 0); }, {"0004"}},
        {"assignments", [&] { doc.DeleteTeacherXuankeMany({{"0002", "00702", "102", 0}, assignment}, 0); },
         {"0004"}},
        {"a grade course", [&] { doc.DeleteGradeXuanke(course, 0); }, {"104"}},
        {"grade courses", [&] { doc.DeleteGradeXuankeMany({{"007", "101", 0, ""}, course}, 0); }, {"104"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file = dir / ("twice" + std::to_string(round++) + ".qh");
        write();
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        ASSERT_EQ(RowsNaming(doc.Data(), c.gone).empty(), false);
        c.change();
        EXPECT_EQ(RowsNaming(doc.Data(), c.gone), std::vector<std::string>{});
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty());
        ExpectFileHoldsWorkingRows();
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// A lowered class or room count drops a class or room that the file holds twice as the
// delete of that class or room alone does: the same hints (each once, and the count's own
// at the end), and no row naming it, in the document or in the saved file.
TEST_F(CourseSaveTest, ALoweredCountDropsARowHeldTwiceAsItsOwnDeleteDoes) {
    const auto write = [&] {
        CourseFileBuilder b(file);
        b.Add<kSubjectInfo>({"101", "语文", "语文", 1});
        b.Add<kGradeInfo>({"007", "高一", "高一", 3});
        b.Add<kJiaoshiInfo>({"005", "机房", "机房", 3});
        b.Add<kTeacherInfo>({"0001", "张三", "张三", "", ""});
        for (const char* id : {"00701", "00702", "00703", "00703"}) b.Add<kBanjiInfo>({id, id, id, "", 40});
        for (const char* id : {"00501", "00502", "00503", "00503"}) b.Add<kJiaoshiBanjiInfo>({id, id, id, 50});
        b.Add<kGradeXuanke>({"007", "101", 4, ""});
        b.Add<kTeacherXuanke>({"0001", "00703", "101", 4});
        b.Add<kBanzhuren>({"00703", "0001"});
        for (int day : {1, 2}) {
            jgCourseAll l;
            l.id = "9000" + std::to_string(day), l.banji = "00703", l.subject = "101", l.teacher = "0001";
            l.ts = Timeslice{day, 1, 1}, l.type = 1, l.JiaoshiBanji = "00503";
            b.Add<kCourseAll>(l);
        }
    };
    struct Case {
        const char* name;
        std::function<void()> single, lowered;
        int countHint;
        const char* gone;
    } const cases[] = {
        {"a class", [&] { doc.DeleteBanjiInfo(doc.Data().BanjiInfo.working.GetById("00703"), 0); },
         [&] { doc.UpdateGradeInfo({"007", "高一", "高一", 2}, 0); }, HINT_BANJIINFO_DELETE, "00703"},
        {"a room", [&] { doc.DeleteJiaoshiBanjiInfo(doc.Data().JiaoshiBanjiInfo.working.GetById("00503"), 0); },
         [&] { doc.UpdateJiaoshiInfo({"005", "机房", "机房", 2}, 0); }, HINT_JIAOSHIBANJIINFO_DELETE, "00503"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> hints;
        for (const bool lowered : {false, true}) {
            file = dir / ("held" + std::to_string(round++) + ".qh");
            write();
            ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
            host.Clear();
            (lowered ? c.lowered : c.single)();
            if (!lowered) {
                hints = host.HintCodes();
                hints.push_back(c.countHint);
            } else {
                EXPECT_EQ(host.HintCodes(), hints);
            }
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(RowsNaming(doc.Data(), {c.gone}), std::vector<std::string>{});
            ASSERT_EQ(doc.SaveCourseFile(), 1);
            ExpectFileHoldsWorkingRows();
            ASSERT_EQ(doc.CloseCourseFile(), 1);
        }
    }
}

// Each change the document makes to substitute records and holidays reaches the row that
// its record's number names, whichever way it comes: the file then holds what the lists show.
TEST_F(CourseSaveTest, EachChangeReachesTheRowItsNumberNames) {
    const DateTime date = DateTime::FromFields(2024, 3, 4);
    // A record of the key 甲 in period `period`, its substitute (a holiday: its reason) `who`.
    const auto lesson = [&](int period, const char* who) {
        jgDaike r;
        r.qTeacher = "甲", r.DTeacher = who, r.riqi = date, r.ts = Timeslice{1, period, 1};
        return r;
    };
    const auto holiday = [&](int period, const char* who) {
        jgFangjia r;
        r.banji = "00101", r.yuanyin = who, r.riqi = date, r.ts = Timeslice{1, period, 1};
        return r;
    };
    // The first row of the key held twice, as a record of its key alone.
    const jgDaike firstLesson = lesson(1, "");
    const jgFangjia firstHoliday = holiday(1, "");
    const auto save = [&] { ASSERT_EQ(doc.SaveCourseFile(), 1); };
    struct Case {
        const char* name;
        std::function<void()> change;
    } const cases[] = {
        {"a record added after the last row went",
         [&] {
             doc.DeleteDaike(LessonOf(doc, "乙"), 0);
             doc.DeleteFangjia(HolidayOf(doc, "乙"), 0);
             save();
             doc.AddDaike(lesson(3, "戊"), 0);
             doc.AddFangjia(holiday(3, "戊"), 0);
             save();
             doc.DeleteDaike(LessonOf(doc, "戊"), 0);
             doc.DeleteFangjia(HolidayOf(doc, "戊"), 0);
         }},
        {"a record without its number deleted",
         [&] {
             doc.DeleteDaike(firstLesson, 0);
             doc.DeleteFangjia(firstHoliday, 0);
         }},
        {"a record without its number deleted in bulk", [&] { doc.DeleteDaikeMany({firstLesson}); }},
        {"both rows of a key deleted in bulk",
         [&] { doc.DeleteDaikeMany({LessonOf(doc, "丁"), LessonOf(doc, "丙")}); }},
        {"both rows of a key deleted and taken back in bulk",
         [&] {
             doc.DeleteDaikeMany({LessonOf(doc, "丁"), LessonOf(doc, "丙")});
             jgDaike back = firstLesson;
             back.beizhu = "回";
             doc.AddDaikeMany({back, back});
             save();
             doc.DeleteDaike(LessonOf(doc, ""), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file = dir / (std::string(c.name) + ".qh");
        {
            CourseFileBuilder b(file);
            b.Add<kDaike>(lesson(1, "丁")).Add<kDaike>(lesson(1, "丙")).Add<kDaike>(lesson(2, "乙"));
            b.Add<kFangjia>(holiday(1, "丁")).Add<kFangjia>(holiday(1, "丙")).Add<kFangjia>(holiday(2, "乙"));
        }
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        host.Clear();
        c.change();
        // Every record the document holds carries its number.
        const DaikeIndex& lessons = doc.Data().Daike.working;
        for (int i = 0; i < lessons.GetCount(); ++i) EXPECT_TRUE(lessons.GetAt(i).rowId) << i;
        const FangjiaIndex& holidays = doc.Data().Fangjia.working;
        for (int i = 0; i < holidays.GetCount(); ++i) EXPECT_TRUE(holidays.GetAt(i).rowId) << i;
        save();
        EXPECT_TRUE(host.messages.empty());
        ExpectFileHoldsWorkingRows();
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// Records whose stored date is no date (NULL, '', other text) are listed like the others:
// each goes or changes by its row number (where nothing names the rows, as the rows of its
// key that hold no date), and the file then holds what the list shows.
TEST_F(CourseSaveTest, RecordsWhoseStoredDateIsNoDateGoAndChange) {
    const double midnight = DateTime::FromFields(2024, 3, 4).GetDays();
    const CellValue noDates[] = {CellValue(), CellValue(""), CellValue("abc")};
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "rows named by their rowid" : "rows named by nothing");
        file = dir / (named ? "named.qh" : "unnamed.qh");
        {
            CourseFileBuilder b(file);
            if (!named) b.TakeRowIdNames(kDaike).TakeRowIdNames(kFangjia);
            // Of each kind of no date the record in period 1 goes, the one in period 2 changes;
            // the dated one stays.
            for (int day = 1; day <= 3; ++day) {
                for (int period = 1; period <= 2; ++period) {
                    const CellValue ts(Timeslice{day, period, 1}.GetCode());
                    const CellValue& riqi = noDates[day - 1];
                    b.RowByName(kDaike, {{"qteacher", "甲"}, {"dteacher", "丁"}, {"ts", ts}, {"riqi", riqi}});
                    b.RowByName(kFangjia, {{"banji", "00101"}, {"ts", ts}, {"riqi", riqi}});
                }
            }
            const CellValue ts(Timeslice{5, 1, 1}.GetCode());
            b.RowByName(kDaike, {{"qteacher", "甲"}, {"dteacher", "丁"}, {"ts", ts}, {"riqi", midnight}});
            b.RowByName(kFangjia, {{"banji", "00101"}, {"ts", ts}, {"riqi", midnight}});
        }
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        const DaikeIndex lessons = doc.Data().Daike.working;
        for (int i = 0; i < lessons.GetCount(); ++i) {
            jgDaike r = lessons.GetAt(i);
            if (r.riqi.IsValid()) continue;
            doc.DeleteDaike(r, 0);
            r.beizhu = "改";
            if (r.ts.period == 2) doc.AddDaike(r, 0);
        }
        const FangjiaIndex holidays = doc.Data().Fangjia.working;
        for (int i = 0; i < holidays.GetCount(); ++i) {
            jgFangjia r = holidays.GetAt(i);
            if (r.riqi.IsValid()) continue;
            doc.DeleteFangjia(r, 0);
            r.beizhu = "改";
            if (r.ts.period == 2) doc.AddFangjia(r, 0);
        }
        EXPECT_EQ(doc.Data().Daike.working.GetCount(), 4);
        EXPECT_EQ(doc.Data().Fangjia.working.GetCount(), 4);
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty());
        ExpectFileHoldsWorkingRows();
        for (const std::string table : {"Daike", "Fangjia"}) {
            EXPECT_EQ(Count(table + " WHERE beizhu='改'"), 3);
            // Each changed row keeps its stored value.
            EXPECT_EQ(Count(table + " WHERE riqi IS NULL"), 1);
            EXPECT_EQ(Count(table + " WHERE riqi=''"), 1);
            EXPECT_EQ(Count(table + " WHERE riqi='abc'"), 1);
        }
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// A table without a rowid (WITHOUT ROWID) names its rows by its primary key: one record of
// a key held twice goes or changes alone, also where the change rewrites key columns, and
// a record added there goes again by the key its row was given.
TEST_F(CourseSaveTest, ATableWithoutRowidFindsItsRowsByItsPrimaryKey) {
    const double midnight = DateTime::FromFields(2024, 3, 4).GetDays();
    const DateTime date = DateTime::FromDays(midnight);
    const Timeslice slot{1, 1, 1};
    file = dir / "without_rowid.qh";
    {
        CourseFileBuilder b(file);
        b.DropTable(kDaike).Exec(
            "CREATE TABLE Daike (qTeacher TEXT, DTeacher TEXT, banji TEXT, subject TEXT, yuanyin TEXT, beizhu TEXT, "
            "xingzhi TEXT, ts INTEGER, riqi REAL, banjiNum INTEGER, zhouci INTEGER, "
            "PRIMARY KEY (qTeacher, riqi, ts, DTeacher)) WITHOUT ROWID");
        b.DropTable(kFangjia).Exec(
            "CREATE TABLE Fangjia (banji TEXT, yuanyin TEXT, beizhu TEXT, riqi REAL, ts INTEGER, "
            "PRIMARY KEY (yuanyin, banji)) WITHOUT ROWID");
        for (const char* other : {"丁", "戊"}) {
            b.RowByName(kDaike, {{"qteacher", "甲"}, {"dteacher", other}, {"ts", 111}, {"riqi", midnight}});
            b.RowByName(kFangjia, {{"banji", "00101"}, {"yuanyin", other}, {"ts", 111}, {"riqi", midnight}});
        }
    }
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    ASSERT_EQ(doc.Data().Daike.working.GetCount(), 2);
    ASSERT_EQ(doc.Data().Fangjia.working.GetCount(), 2);

    // The second of each key changed, key columns included.
    jgDaike lesson = LessonOf(doc, "戊");
    doc.DeleteDaike(lesson, 0);
    lesson.DTeacher = "己";
    lesson.beizhu = "改";
    doc.AddDaike(lesson, 0);
    jgFangjia holiday = HolidayOf(doc, "戊");
    doc.DeleteFangjia(holiday, 0);
    holiday.yuanyin = "己";
    doc.AddFangjia(holiday, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(Count("Daike WHERE dteacher='己' AND beizhu='改'"), 1);
    EXPECT_EQ(Count("Fangjia WHERE yuanyin='己'"), 1);

    // Then deleted, by the key its change gave it.
    doc.DeleteDaike(LessonOf(doc, "己"), 0);
    doc.DeleteFangjia(HolidayOf(doc, "己"), 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);

    // A record added and deleted again, each in a save of its own.
    jgDaike added;
    added.qTeacher = "乙", added.DTeacher = "庚", added.riqi = date, added.ts = slot;
    doc.AddDaike(added, 0);
    jgFangjia addedHoliday;
    addedHoliday.banji = "00102", addedHoliday.yuanyin = "庚", addedHoliday.riqi = date, addedHoliday.ts = slot;
    doc.AddFangjia(addedHoliday, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(Count("Daike"), 2);
    doc.DeleteDaike(LessonOf(doc, "庚"), 0);
    doc.DeleteFangjia(HolidayOf(doc, "庚"), 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());

    CCourseDoc back;
    Reload(back);
    ASSERT_EQ(back.Data().Daike.stored.GetCount(), 1);
    EXPECT_EQ(back.Data().Daike.stored.GetAt(0).DTeacher, "丁");
    ASSERT_EQ(back.Data().Fangjia.stored.GetCount(), 1);
    EXPECT_EQ(back.Data().Fangjia.stored.GetAt(0).yuanyin, "丁");
    ExpectFileHoldsWorkingRows();
}

// ---- the key indexes ----

// A file another program made without the template's key indexes takes them with its first
// save, though a key stands twice in it (they are not unique); an index of the file's own
// that serves a key stands for the template's, and an index name the file gives to another
// index is left to it.
TEST_F(CourseSaveTest, AFileWithoutTheKeyIndexesTakesThemWithItsFirstSave) {
    const fs::path templ = fs::path(QH_PROGRAM_DIR) / "source" / "source.qh";
    const std::string indexes = "SELECT name || ': ' || sql FROM sqlite_schema WHERE type = 'index' ORDER BY name";
    const std::vector<std::string> wanted = QueryTexts(templ, indexes, appDir.path());
    ASSERT_EQ(wanted.size(), kCourseTableCount - 1);  // every table but SchoolInfo
    file = dir / "other.qh";
    {
        CourseFileBuilder b(file);
        b.DropKeyIndexes()
            .Exec("CREATE INDEX own ON Daike (QTeacher, riqi, ts, banji)")
            .Exec("CREATE INDEX Fangjia_key ON Fangjia (beizhu)");
        for (int twice : {0, 1})
            b.RowByName(kTeacherXuanke, {{"teacher", "0001"}, {"subject", "001"}, {"banji", "00101"}, {"num", twice}});
    }
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    TrackAdd(doc.D().SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());

    std::vector<std::string> expected;
    for (const std::string& index : wanted)
        if (index.rfind("Daike_key:", 0) != 0 && index.rfind("Fangjia_key:", 0) != 0) expected.push_back(index);
    expected.push_back("Fangjia_key: CREATE INDEX Fangjia_key ON Fangjia (beizhu)");
    expected.push_back("own: CREATE INDEX own ON Daike (QTeacher, riqi, ts, banji)");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(QueryTexts(file, indexes, appDir.path()), expected);
    EXPECT_EQ(Count("TeacherXuanke"), 2);
    EXPECT_EQ(Count("SubjectInfo"), 1);
}

// A partial index on the key's columns holds only some rows and cannot serve the save's
// search for any row: the first save makes the full key index all the same.
TEST_F(CourseSaveTest, APartialIndexOnTheKeyColumnsIsNotTheKeyIndex) {
    file = dir / "partial.qh";
    {
        CourseFileBuilder b(file);
        b.DropKeyIndexes().Exec("CREATE INDEX own ON Daike (qTeacher, riqi, ts) WHERE ts > 0");
    }
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    TrackAdd(doc.D().SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(QueryTexts(file, "SELECT name FROM sqlite_schema WHERE tbl_name = 'Daike' AND type = 'index' ORDER BY name",
                         appDir.path()),
              (std::vector<std::string>{"Daike_key", "own"}));
}

// The statements that find a substitute record or holiday by its date search the key index
// for the record's key and a range of dates.
TEST_F(CourseSaveTest, RowsFoundByTheirDateAreSearchedInTheKeyIndex) {
    const fs::path templ = fs::path(QH_PROGRAM_DIR) / "source" / "source.qh";
    ScriptedHost quiet;
    const ReadingCopy copy(templ);
    SignedFileConnection c(copy.path, appDir.path(), quiet);
    const std::vector<std::string> plans = course_save::DatedRowPlans(c.Connect());
    c.Disconnect();
    ASSERT_EQ(plans.size(), 4u);  // delete and update of each table
    for (std::size_t k = 0; k < plans.size(); ++k) {
        const std::string search = k < 2 ? "INDEX Daike_key (qteacher=? AND riqi>? AND riqi<?)"
                                         : "INDEX Fangjia_key (banji=? AND riqi>? AND riqi<?)";
        EXPECT_NE(plans[k].find(search), std::string::npos) << plans[k];
    }
}

// ---- a file changed on disk ----

// Two grades of `classes` classes each; every class has its course assignment and lessons.
void BuildGrades(SchoolDoc& s, int classes) {
    s.Week(5, 0, 4, 0, 0).Subject("001", 1, "语文").Teacher("0001", "张老师");
    int lesson = 0;
    for (const std::string grade : {"000", "001"}) {
        s.Grade(grade, classes).GradeCourse(grade, "001", 2);
        for (int c = 1; c <= classes; ++c) {
            const std::string banji = grade + (c < 10 ? "0" : "") + std::to_string(c);
            s.Class(banji).Xuanke("0001", banji, "001", 2);
            for (int n = 0; n < 2; ++n, ++lesson)
                s.Lesson(FormatInt(10000 + lesson).substr(0, 5), banji, "001", "0001",
                         Ts(lesson / 4 % 5 + 1, lesson % 4 + 1, 1));
        }
    }
}

// The open file replaced by another school with more classes per grade, then a grade
// deleted: written incrementally into the other file, the delete would leave that
// grade's other classes, lessons and course assignments behind.
TEST_F(CourseSaveTest, AFileReplacedWhileOpenIsNeverWrittenInto) {
    SchoolDoc small, large;
    BuildGrades(small, 2);
    BuildGrades(large, 5);
    file = dir / "school.qh";
    const fs::path other = dir / "other.qh";
    WriteSchoolFile(file, small);
    WriteSchoolFile(other, large);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);

    // As long as the file is as the document left it, saves ask nothing.
    doc.SetSchoolJiancheng("一中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    doc.SetSchoolJiancheng("二中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());

    fs::copy_file(other, file, fs::copy_options::overwrite_existing);
    const std::string replacement = ReadFileBytes(file);
    doc.DeleteGradeInfo(doc.Data().GradeInfo.working.GetById("000"), 1);
    ASSERT_EQ(doc.Data().BanjiInfo.deletes.GetCount(), 2);

    // No, Yes and the dialog cancelled (the user's choice), Yes and a file that cannot be
    // made (said why): nothing written, every change kept.
    struct Refusal {
        const char* name;
        MsgResult answer;
        std::optional<std::string> path;
        std::optional<std::string> reason;
    };
    const Refusal refusals[] = {
        {"no", MsgResult::No, std::nullopt, std::nullopt},
        {"cancelled dialog", MsgResult::Yes, "", std::nullopt},
        {"missing folder", MsgResult::Yes, (dir / "无此文件夹" / "新.qh").string(), "这个文件夹不存在,请选择其他位置."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        host.Clear();
        host.Answer(r.answer);
        if (r.path) host.AnswerFile(*r.path);
        // A place that cannot take the file asks for another: cancelled.
        if (r.reason) host.AnswerFile("");
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        EXPECT_TRUE(doc.SaveDeclined());
        ASSERT_EQ(host.messages.size(), r.reason ? 2u : 1u);
        EXPECT_EQ(host.messages[0].text,
                  "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.\r\n"
                  "是否把当前课程表完整保存为一个新的课程表文件?");
        EXPECT_EQ(host.messages[0].caption, "错误提示");
        EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
        if (r.reason) {
            EXPECT_EQ(host.messages[1].text, *r.reason);
        }
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_EQ(ReadFileBytes(file), replacement);
        EXPECT_EQ(doc.IsChanged(), 1);
        EXPECT_EQ(doc.Data().GradeInfo.deletes.GetCount(), 1);
        EXPECT_EQ(doc.Data().BanjiInfo.deletes.GetCount(), 2);
        EXPECT_EQ(doc.Data().CourseAll.deletes.GetCount(), 4);
        EXPECT_EQ(doc.FilePath(), file.string());
        EXPECT_TRUE(host.movedTo.empty());
    }
    EXPECT_FALSE(fs::exists(dir / "无此文件夹"));

    // Yes and a new file: the whole timetable is written there, and it is the open file.
    const fs::path replaced = file;
    const fs::path saved = dir / "另存.qh";
    host.Clear();
    host.Answer(MsgResult::Yes);
    host.AnswerFile(saved.string());
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
    EXPECT_EQ(ReadFileBytes(replaced), replacement);
    EXPECT_EQ(doc.FilePath(), saved.string());
    EXPECT_EQ(ReadFileBytes(saved).substr(0, 15), kSignature);
    file = saved;
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(Count("BanjiInfo"), 2);
    EXPECT_EQ(Count("BanjiInfo WHERE ID LIKE '000%'") + Count("CourseAll WHERE banji LIKE '000%'") +
                  Count("TeacherXuanke WHERE banji LIKE '000%'") + Count("GradeXuanke WHERE grade = '000'"),
              0);
    EXPECT_EQ(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "二中");

    // The next save goes into the new file, asking nothing; it reopens as saved.
    host.Clear();
    doc.SetSchoolJiancheng("三中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ReadFileBytes(replaced), replacement);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(doc.OpenCourseFile(saved.string()), 1);
    EXPECT_EQ(doc.WorkingSchool().info.SchoolJiancheng, "三中");
    EXPECT_EQ(doc.Data().CourseAll.working.GetCount(), 4);
}

// ---- the whole save ----

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

fs::perms ModeOf(const fs::path& file) { return fs::status(file).permissions() & fs::perms::mask; }

const std::string kSaveWholeQuestion = "是否把当前课程表完整保存为一个新的课程表文件?";
const std::string kChangedQuestion =
    "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.\r\n" + kSaveWholeQuestion;

class WholeSaveTest : public CourseSaveTest {
protected:
    // A small school opened from `at`, with a change not yet saved.
    void OpenChanged(const fs::path& at) {
        SchoolDoc school;
        BuildGrades(school, 2);
        WriteSchoolFile(at, school);
        file = at;
        ASSERT_EQ(doc.OpenCourseFile(at.string()), 1);
        doc.SetSchoolJiancheng("一中");
    }
    // Another program's copy over the open file; its bytes.
    std::string ReplaceOpenFile() {
        fs::copy_file(Template(), file, fs::copy_options::overwrite_existing);
        return ReadFileBytes(file);
    }
    // Yes to the new-file question and `path` in the dialog.
    int SaveWholeTo(const fs::path& path) { return SaveWholeTo(std::vector<fs::path>{path}); }
    // The same with `paths` in the dialog, one each time it comes ("" to cancel).
    int SaveWholeTo(const std::vector<fs::path>& paths) {
        host.Clear();
        host.Answer(MsgResult::Yes);
        for (const fs::path& path : paths) host.AnswerFile(path.string());
        return doc.SaveCourseFile();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
};

// Every wait on the file shows the wait cursor (the open, the save with its write lock, the
// save of a close, the whole save), and no question or file dialog comes under it.
TEST_F(WholeSaveTest, TheWaitCursorCoversEveryWaitOnTheFileAndNoQuestion) {
    using Event = ScriptedHost::Event;
    // The host's events as "(" and ")" for the wait cursor, "M" for a message and "F" for
    // the file dialog.
    const auto shape = [&] {
        std::string out;
        for (Event e : host.events) {
            if (e == Event::BeginWait) out += '(';
            if (e == Event::EndWait) out += ')';
            if (e == Event::Message) out += 'M';
            if (e == Event::ChooseFile) out += 'F';
        }
        return out;
    };
    {
        SchoolDoc school;
        BuildGrades(school, 2);
        WriteSchoolFile(dir / "甲.qh", school);
    }
    file = dir / "甲.qh";
    host.Clear();
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    EXPECT_EQ(shape(), "()");

    doc.SetSchoolJiancheng("一中");
    int depthAtLock = -1;
    CCourseDoc::SetBeforeSaveLockForTesting([&] { depthAtLock = host.waitDepth; });
    host.Clear();
    const int saved = doc.SaveCourseFile();
    CCourseDoc::SetBeforeSaveLockForTesting(nullptr);
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(shape(), "()");
    EXPECT_EQ(depthAtLock, 1);

    doc.SetSchoolJiancheng("二中");
    host.Clear();
    host.Answer(MsgResult::Yes);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    EXPECT_EQ(shape(), "M()");

    OpenChanged(dir / "乙.qh");
    ReplaceOpenFile();
    ASSERT_EQ(SaveWholeTo(dir / "新.qh"), 1);
    EXPECT_EQ(shape(), "()MF()");
    EXPECT_EQ(host.waitDepth, 0);
}

// Each place the whole save cannot write says why, and the dialog comes again (here
// cancelled); nothing is written anywhere (every name of the folder leads to what it led
// to), and the changes stay for another try.
TEST_F(WholeSaveTest, APlaceItCannotWriteIsNamedAndEveryChangeKept) {
    OpenChanged(dir / "甲.qh");
    const std::string replacement = ReplaceOpenFile();
    const ReadOnlyCopy readOnly(Template(), dir / "ro", "只读.qh");
    const SmallDiskFolder smallDisk(dir / "small", 64 * 1024);
    const fs::path lockedFolder = dir / "locked";
    const ReadOnlyFolder locked(lockedFolder);
    struct Case {
        const char* name;
        fs::path path;
        std::string reason;
        bool possible;
    };
    std::vector<Case> cases = {
        {"the program's template", Template(), "不能保存到程序的模板文件,请选择其他位置.", true},
        {"a read-only file", readOnly.path(), "该文件是只读的(只读文件或只读磁盘),不能保存到这个文件.", readOnly.ok()},
        {"a folder that cannot be written", lockedFolder / "新.qh",
         "不能在这个文件夹中写入文件(没有写入权限或只读磁盘),请选择其他位置.", locked.ok()},
        {"a full disk", dir / "small" / "新.qh", "磁盘空间不足,不能保存到这个位置.请腾出磁盘空间或选择其他位置.",
         smallDisk.ok()},
    };
    fs::create_directory(dir / "特殊");
    const std::vector<NonRegularTarget> special = MakeNonRegularTargets(dir / "特殊", ".qh");
    for (const NonRegularTarget& t : special)
        cases.push_back({t.what.c_str(), t.name,
                         "这个名字不是普通文件(管道、套接字或设备),不能保存到这里,请选择其他位置或名字.", true});
    // Each name of the folder with the type and inode of what it names.
    const auto nodesIn = [](const fs::path& folder) {
        std::map<std::string, std::string> nodes;
        for (const std::string& name : NamesIn(folder)) nodes[name] = NodeIdentity(folder / name);
        return nodes;
    };
    std::string notTried;
    for (const Case& c : cases) {
        if (!c.possible) {
            notTried += std::string(notTried.empty() ? "" : ", ") + c.name;
            continue;
        }
        SCOPED_TRACE(c.name);
        const fs::path folder = c.path.parent_path();
        const auto before = nodesIn(folder);
        EXPECT_EQ(SaveWholeTo({c.path, ""}), 0);
        ASSERT_EQ(Texts(), (std::vector<std::string>{kChangedQuestion, c.reason}));
        EXPECT_EQ(host.messages.back().caption, "错误提示");
        EXPECT_EQ(std::count(host.events.begin(), host.events.end(), ScriptedHost::Event::ChooseFile), 2);
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_TRUE(doc.SaveDeclined());
        EXPECT_EQ(nodesIn(folder), before);
        EXPECT_EQ(ReadFileBytes(file), replacement);
        EXPECT_EQ(doc.FilePath(), file.string());
        EXPECT_EQ(doc.IsChanged(), 1);
        EXPECT_TRUE(host.movedTo.empty());
    }
    EXPECT_EQ(ReadFileBytes(Template()), ReadFileBytes(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh"));
    if (!notTried.empty())
        GTEST_SKIP() << "not tried, as no read-only folder or small disk could be mounted here: " << notTried;
}

// A shared file stays shared when the whole save replaces it; a new file gets the usual mode.
TEST_F(WholeSaveTest, AFileItReplacesKeepsItsMode) {
    OpenChanged(dir / "甲.qh");
    ReplaceOpenFile();
    const fs::path shared = dir / "共享.qh";
    fs::copy_file(Template(), shared);
    fs::permissions(shared, fs::perms(0664));
    ASSERT_EQ(SaveWholeTo(shared), 1);
    EXPECT_EQ(ModeOf(shared), fs::perms(0664));
    EXPECT_EQ(doc.FilePath(), shared.string());
    file = shared;
    ExpectFileHoldsWorkingRows();

    ReplaceOpenFile();
    const mode_t old = ::umask(022);
    const int saved = SaveWholeTo(dir / "新.qh");
    ::umask(old);
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(ModeOf(dir / "新.qh"), fs::perms(0644));
}

// 新建 gives a new file the mode the user's umask gives, not the template's (installed 0644): in
// a group folder (umask 002) a colleague opens the new timetable, and its 备份 as well. A file
// that 新建 replaces keeps its own mode.
TEST_F(WholeSaveTest, ANewTimetableGetsTheModeTheUmaskGives) {
    fs::permissions(Template(), fs::perms(0644));
    const fs::path made = dir / "新学期.qh", backup = dir / "新学期备份.qh";
    using Row = std::pair<mode_t, fs::perms>;
    for (const auto& [umask, mode] : {Row{002, fs::perms(0664)}, Row{022, fs::perms(0644)}}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << std::showbase << umask);
        const ScopedUmask set(umask);
        ASSERT_EQ(NewCourseFile(made, Template(), host), 0);
        EXPECT_EQ(ModeOf(made), mode);
        ASSERT_EQ(CopyCourseFile(backup, made, host), 0);
        EXPECT_EQ(ModeOf(backup), mode);
        fs::permissions(made, fs::perms(0640));
        ASSERT_EQ(NewCourseFile(made, Template(), host), 0);
        EXPECT_EQ(ModeOf(made), fs::perms(0640));
        fs::remove(made);
        fs::remove(backup);
    }
    EXPECT_TRUE(host.messages.empty());
}

// A timetable reached through a link is saved whole into the file the link names, and
// saved there again: the link stays.
TEST_F(WholeSaveTest, AFileReachedThroughALinkIsSavedWhereItLies) {
    OpenChanged(dir / "甲.qh");
    ReplaceOpenFile();
    fs::create_directories(dir / "同步");
    fs::copy_file(Template(), dir / "同步" / "乙.qh");
    const fs::path link = dir / "乙.qh";
    fs::create_symlink(fs::path("同步") / "乙.qh", link);
    ASSERT_EQ(SaveWholeTo(link), 1);
    EXPECT_EQ(doc.FilePath(), link.string());
    file = dir / "同步" / "乙.qh";
    ExpectFileHoldsWorkingRows();

    doc.SetSchoolJiancheng("二中");
    host.Clear();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "二中");
    EXPECT_EQ(fs::read_symlink(link), fs::path("同步") / "乙.qh");
    EXPECT_EQ(NamesIn(dir / "同步"), std::set<std::string>{"乙.qh"});
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"甲.qh", "乙.qh", "同步"}));
}

// A template that can be read but is damaged is named; nothing is written, and the
// changes stay.
TEST_F(WholeSaveTest, ADamagedTemplateIsNamed) {
    OpenChanged(dir / "甲.qh");
    const std::string replacement = ReplaceOpenFile();
    const std::string good = ReadFileBytes(Template());
    const fs::path foreign = dir / "别的.db";
    {
        Db other(foreign, DbOpenMode::Create);
        other.Exec("CREATE TABLE t(x)");
    }
    const fs::path missingTable = dir / "缺表.qh";
    fs::copy_file(Template(), missingTable);
    ExecOn(missingTable, "DROP TABLE SubjectInfo", appDir.path());
    struct Case {
        const char* name;
        std::string bytes;
    };
    const fs::path leafGarbage = dir / "坏页.qh";
    fs::copy_file(Template(), leafGarbage);
    WriteGarbagePage(leafGarbage, LastLeafPage(leafGarbage, "TeacherInfo"));
    const Case cases[] = {
        {"no database", std::string(4096, 'x')},
        {"another program's database", ReadFileBytes(foreign)},
        {"signed, but no database", kSignature + std::string(4096, 'x')},
        {"a table missing", ReadFileBytes(missingTable)},
        {"a page of a table garbage", ReadFileBytes(leafGarbage)},
    };
    fs::remove(leafGarbage);
    fs::remove(foreign);
    fs::remove(missingTable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(Template(), c.bytes);
        const std::set<std::string> before = NamesIn(dir.path());
        EXPECT_EQ(SaveWholeTo(dir / "新.qh"), 0);
        EXPECT_EQ(Texts(), (std::vector<std::string>{
                               kChangedQuestion, "程序的模板文件已损坏:" + Template().string() + "\r\n请重新安装本程序."}));
        EXPECT_EQ(NamesIn(dir.path()), before);
        EXPECT_EQ(ReadFileBytes(file), replacement);
        EXPECT_EQ(doc.IsChanged(), 1);
    }
    WriteFileBytes(Template(), good);
}

// A whole save killed half-way leaves its part file and SQLite's journal of it beside the
// target: the next save of that target, whole or into the open file, clears them.
TEST_F(WholeSaveTest, PartFilesOfAKilledSaveGoWithTheNextSave) {
    OpenChanged(dir / "甲.qh");
    ReplaceOpenFile();
    const auto killedSave = [&](const fs::path& target) {
        const std::set<std::string> before = NamesIn(dir.path());
        ASSERT_EQ(RunInChild([&] {
                      auto* part = new FileReplacement(target);
                      if (part->Error()) return std::string("no part");
                      WriteFileBytes(part->PartPath(), ReadFileBytes(Template()));
                      auto* c = new SignedFileConnection(part->PartPath(), appDir.path(), *new ScriptedHost);
                      Db& db = c->Connect();
                      db.Exec("BEGIN IMMEDIATE");
                      db.Exec("INSERT INTO SubjectInfo(ID,quancheng,jiancheng,type) VALUES('099','半','半',1)");
                      return std::string();
                  }),
                  "");
        std::set<std::string> left;
        for (const std::string& name : NamesIn(dir.path())) {
            if (before.count(name)) continue;
            left.insert(name);
            fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(*left.begin() + "-journal", *left.rbegin());
    };
    killedSave(dir / "新.qh");
    ASSERT_EQ(SaveWholeTo(dir / "新.qh"), 1);
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"甲.qh", "新.qh"}));

    killedSave(dir / "新.qh");
    doc.SetSchoolJiancheng("二中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"甲.qh", "新.qh"}));
}

// A file made read-only while open (its folder remounted read-only, or its mode changed):
// the save says so and offers the whole save into a new file, as for a replaced file.
TEST_F(WholeSaveTest, AFileMadeReadOnlyWhileOpenIsSavedToANewFile) {
    fs::create_directories(dir / "共享");
    OpenChanged(dir / "共享" / "甲.qh");
    const fs::path opened = file;
    const std::string before = ReadFileBytes(opened);
    const ReadOnlyInPlace readOnly(opened);
    if (!readOnly.ok()) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";
    const std::string question = "该文件是只读的(只读文件或只读磁盘),不能保存到这个文件.\r\n" + kSaveWholeQuestion;

    // No, as often as asked: nothing written, the changes kept.
    for (int attempt = 0; attempt < 2; ++attempt) {
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        ASSERT_EQ(Texts(), std::vector<std::string>{question});
        EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
        EXPECT_TRUE(doc.SaveDeclined());
        EXPECT_EQ(doc.IsChanged(), 1);
        EXPECT_EQ(ReadFileBytes(opened), before);
    }

    const fs::path saved = dir / "另存.qh";
    ASSERT_EQ(SaveWholeTo(saved), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{question});
    EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
    EXPECT_EQ(doc.FilePath(), saved.string());
    EXPECT_EQ(ReadFileBytes(opened), before);
    file = saved;
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "一中");
}

// A timetable this user may write in a folder where the user may make no file (another user's
// folder): the save, whose journal SQLite makes in the folder, says that the folder cannot be
// written, not that the file is read-only, and offers the whole save; the file and the folder
// are left as they were. For root, who writes any folder, a folder of root's that the second
// account saves into.
TEST_F(WholeSaveTest, AWritableFileInAFolderThatCannotBeWrittenIsToldByItsFolder) {
    const fs::path folder = dir / "别人的文件夹";
    fs::create_directories(folder);
    file = folder / "甲.qh";
    {
        SchoolDoc school;
        BuildGrades(school, 2);
        WriteSchoolFile(file, school);
    }
    fs::permissions(file, fs::perms(0666));
    const std::string before = ReadFileBytes(file);
    const std::string question = "课程表文件所在的文件夹不能写入(没有在其中新建文件的权限),而保存时要在这个文件夹中"
                                 "建立日志文件,不能保存到这个文件.\r\n" +
                                 kSaveWholeQuestion;
    const bool root = ::geteuid() == 0;
    if (!root) fs::permissions(folder, fs::perms(0555));
    const std::string wrong = RunInChild(
        [&]() -> std::string {
            if (doc.OpenCourseFile(file.string()) != 1) return "not opened";
            doc.SetSchoolJiancheng("一中");
            host.Clear();
            host.Answer(MsgResult::No);
            if (doc.SaveCourseFile() != 0) return "saved";
            return Texts() == std::vector<std::string>{question} && doc.IsChanged() == 1
                       ? ""
                       : ::testing::PrintToString(Texts());
        },
        root ? std::optional<uid_t>(kOtherUserId) : std::nullopt);
    if (!root) fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(wrong, "");
    EXPECT_TRUE(ReadFileBytes(file) == before);
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"甲.qh"});
}

// The save's first write, the header swap before its connection, fails at its write or its
// flush as a failing, full or read-only disk makes it: the save says why as a later fault of
// the same disk does and offers the whole save; the file keeps its signature and bytes. Once
// the fault has passed, the next save goes into the file without a question.
TEST_F(WholeSaveTest, AHeaderSwapThatFailsSaysWhyAndOffersTheWholeSave) {
    fs::create_directories(dir / "盘");
    OpenChanged(dir / "盘" / "甲.qh");
    const std::string before = ReadFileBytes(file);
    struct Case {
        int err;
        std::string cause;
    };
    const Case cases[] = {
        {EIO, "读写课程表文件时出错(磁盘故障、U盘被拔出或网络中断),这次没有写入这个文件."},
        {ENOSPC, "课程表文件所在的磁盘已满,这次保存没有写入这个文件(腾出磁盘空间后可以再保存到这个文件)."},
        {EROFS, "该文件是只读的(只读文件或只读磁盘),不能保存到这个文件."},
    };
    for (const Case& c : cases) {
        for (const auto step : {FailingHeadWrites::Step::Write, FailingHeadWrites::Step::Flush}) {
            SCOPED_TRACE(std::to_string(c.err) + (step == FailingHeadWrites::Step::Write ? " at the write" : " at the flush"));
            const FailingHeadWrites failing(dir / "盘", c.err, step, FailingHeadWrites::Swap::Restore);
            host.Clear();
            host.Answer(MsgResult::No);
            EXPECT_EQ(doc.SaveCourseFile(), 0);
            EXPECT_EQ(Texts(), std::vector<std::string>{c.cause + "\r\n" + kSaveWholeQuestion});
            EXPECT_TRUE(doc.SaveDeclined());
            EXPECT_EQ(doc.IsChanged(), 1);
            EXPECT_TRUE(ReadFileBytes(file) == before);
        }
    }
    host.Clear();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
}

// The signature written back after the save committed fails (a failing, full or read-only
// disk): the save is done and says so, the document is saved, and the file, its header left
// as SQLite's, opens as it was saved. The next save signs it again.
TEST_F(WholeSaveTest, ASignatureThatCannotBeWrittenBackAfterTheCommitIsASaveDone) {
    fs::create_directories(dir / "盘");
    OpenChanged(dir / "盘" / "甲.qh");
    const std::string sqliteHeader(kSqliteFileHeader.begin(), kSqliteFileHeader.end());
    for (const int err : {EIO, ENOSPC, EROFS}) {
        SCOPED_TRACE(err);
        doc.SetSchoolJiancheng("校" + std::to_string(err));
        host.Clear();
        {
            const FailingHeadWrites failing(dir / "盘", err, FailingHeadWrites::Step::Write, FailingHeadWrites::Swap::Sign);
            EXPECT_EQ(doc.SaveCourseFile(), 1);
        }
        ASSERT_EQ(Texts(), std::vector<std::string>{"课程表已保存.\r\n但没能把本程序的标记写回文件开头(错误代码:" +
                                                    std::to_string(err) +
                                                    "),文件开头可能仍是SQLite数据库的标记;本程序照常打开这个文件,"
                                                    "下次保存时再写回标记."});
        EXPECT_EQ(host.messages[0].caption, "提示");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
        EXPECT_EQ(doc.IsChanged(), 0);
        EXPECT_EQ(ReadFileBytes(file).substr(0, 15), sqliteHeader);
        ExpectFileHoldsWorkingRows();
    }
    host.Clear();
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    EXPECT_EQ(doc.WorkingSchool().info.SchoolJiancheng, "校" + std::to_string(EROFS));
    doc.SetSchoolJiancheng("一中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
    ExpectFileHoldsWorkingRows();
}

// The timetable's USB stick pulled and plugged back in, or its disk mounted again: the same
// bytes and time under another inode. The file is judged by what it holds, and the save goes
// into it without a question. The same size and time with another change counter or header
// is another file, never written into.
TEST_F(WholeSaveTest, TheSameFileUnderANewIdentityIsSavedInto) {
    OpenChanged(dir / "甲.qh");
    // The file's bytes, changed by `change`, put in its place as a new file with its time.
    const auto putBack = [&](const std::function<void(std::string&)>& change) {
        ChangeKeepingTime(file, [&] {
            std::string bytes = ReadFileBytes(file);
            change(bytes);
            WriteFileBytes(dir / "回来.qh", bytes);
            fs::rename(dir / "回来.qh", file);
        });
    };
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    fs::create_hard_link(file, dir / "原来的.qh");  // its inode is not taken again
    for (const std::size_t at : {std::size_t{27}, std::size_t{60}, std::size_t{1}}) {
        SCOPED_TRACE(at);
        putBack([at](std::string& bytes) { bytes[at] = static_cast<char>(bytes[at] ^ 1); });
        const std::string other = ReadFileBytes(file);
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        EXPECT_EQ(Texts(), std::vector<std::string>{kChangedQuestion});
        EXPECT_TRUE(ReadFileBytes(file) == other);
        putBack([at](std::string& bytes) { bytes[at] = static_cast<char>(bytes[at] ^ 1); });
    }
    struct stat now {};
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
    ASSERT_NE(now.st_ino, before.st_ino);
    host.Clear();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "一中");
}

// The whole save's dialog answered with a folder that cannot be written, then with one on a
// full disk, then with one where the new file cannot be renamed into place: each says why
// and the dialog comes again, until a place that takes the file. One save, the new file
// written and open; nothing left in the other three folders.
TEST_F(WholeSaveTest, APlaceThatCannotTakeTheFileAsksForAnother) {
    OpenChanged(dir / "甲.qh");
    ReplaceOpenFile();
    const fs::path lockedFolder = dir / "只读";
    const ReadOnlyFolder locked(lockedFolder);
    fs::create_directory(dir / "满");
    const FullDisk full(dir / "满");
    fs::create_directory(dir / "不能改名");
    int renames = 0;
    struct RenameHook {
        explicit RenameHook(std::function<int(unsigned)> f) { SetCommitRenameForTesting(std::move(f)); }
        ~RenameHook() { SetCommitRenameForTesting(nullptr); }
    } const renameHook([&](unsigned) { return ++renames == 1 ? EACCES : 0; });
    const fs::path saved = dir / "新.qh";
    std::vector<fs::path> places;
    std::vector<std::string> said = {kChangedQuestion};
    // Root where no read-only mount can be made writes any folder.
    if (locked.ok()) {
        places.push_back(lockedFolder / "新.qh");
        said.push_back("不能在这个文件夹中写入文件(没有写入权限或只读磁盘),请选择其他位置.");
    }
    places.push_back(dir / "满" / "新.qh");
    said.push_back("磁盘空间不足,不能保存到这个位置.请腾出磁盘空间或选择其他位置.");
    places.push_back(dir / "不能改名" / "新.qh");
    said.push_back("不能在这个文件夹中写入文件(没有写入权限或只读磁盘),请选择其他位置.");
    places.push_back(saved);
    ASSERT_EQ(SaveWholeTo(places), 1);
    EXPECT_EQ(Texts(), said);
    EXPECT_EQ(std::count(host.events.begin(), host.events.end(), ScriptedHost::Event::ChooseFile),
              static_cast<std::ptrdiff_t>(places.size()));
    EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
    EXPECT_TRUE(NamesIn(lockedFolder).empty());
    EXPECT_TRUE(NamesIn(dir / "满").empty());
    EXPECT_TRUE(NamesIn(dir / "不能改名").empty());
    EXPECT_EQ(doc.FilePath(), saved.string());
    file = saved;
    ExpectFileHoldsWorkingRows();
}

// The whole save onto a name whose old journal cannot be removed (here a mount on it): the new
// file is in place and holds the work, so the timetable follows it, saved, and the journal
// left beside it is told once after the save; the dialog does not come again.
TEST_F(WholeSaveTest, AWholeSaveBesideAJournalThatCannotGoIsSavedAndSaysSoOnce) {
    OpenChanged(dir / "甲.qh");
    ReplaceOpenFile();
    const fs::path saved = dir / "新.qh";
    WriteFileBytes(saved, "an older file");
    const fs::path journal = RollbackJournalPath(saved);
    WriteFileBytes(journal, "\xd9 the older file's journal");
    {
        const FileThatCannotGo stays(journal);
        if (!stays.ok()) GTEST_SKIP() << "no mount can be made here";
        ASSERT_EQ(SaveWholeTo(saved), 1);
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{kChangedQuestion,
                                                 saved.string() + "\r\n课程表已保存.\r\n文件已写到这个位置,但不能删除"
                                                                  "这个名字旁边原有的日志文件(名字后加-journal),"
                                                                  "打开这个文件时会先处理它."}));
    EXPECT_EQ(host.messages.back().caption, "提示");
    EXPECT_EQ(host.messages.back().icon, MsgIcon::Information);
    EXPECT_EQ(std::count(host.events.begin(), host.events.end(), ScriptedHost::Event::ChooseFile), 1);
    EXPECT_EQ(host.PendingAnswers(), 0u);
    EXPECT_EQ(ReadFileBytes(journal), "\xd9 the older file's journal");
    EXPECT_EQ(host.movedTo, std::vector<std::string>{saved.string()});
    EXPECT_EQ(doc.FilePath(), saved.string());
    file = saved;
    ExpectFileHoldsWorkingRows();
}

// The new file's disk fails the whole save: the header swap of its part file fails at the
// write or the flush (a failing, full or read-only disk), or the part file's reads fail or
// give zeros (a disk that lost what it was given), so that SQLite finds the copy damaged. The
// template is whole: the save names the disk's fault and asks for another place, which takes
// the file; nothing is left at the failing place.
TEST_F(WholeSaveTest, ATargetDiskThatFailsIsNamedAndAnotherPlaceAskedFor) {
    const fs::path bad = dir / "坏盘";
    fs::create_directory(bad);
    const std::string diskError = "读写这个位置的文件时出错(磁盘故障、U盘被拔出或网络中断),请选择其他位置.";
    std::optional<FailingHeadWrites> failingSwaps;
    std::optional<FailingReads> failingReads;
    struct Case {
        std::string what;
        std::function<void()> fail;
        std::string said;
    };
    std::vector<Case> cases;
    const std::pair<int, std::string> causes[] = {
        {EIO, diskError},
        {ENOSPC, "磁盘空间不足,不能保存到这个位置.请腾出磁盘空间或选择其他位置."},
        {EROFS, "不能在这个文件夹中写入文件(没有写入权限或只读磁盘),请选择其他位置."},
    };
    for (const auto& [err, said] : causes) {
        for (const auto step : {FailingHeadWrites::Step::Write, FailingHeadWrites::Step::Flush}) {
            const bool write = step == FailingHeadWrites::Step::Write;
            cases.push_back({"header swap, errno " + std::to_string(err) + (write ? " at the write" : " at the flush"),
                             [&, err, step] { failingSwaps.emplace(bad, err, step); }, said});
        }
    }
    cases.push_back({"reads failing", [&] { failingReads.emplace(bad); }, diskError});
    for (const std::int64_t from : {0, 8192, 100000})
        cases.push_back({"reads giving zeros from byte " + std::to_string(from),
                         [&, from] { failingReads.emplace(bad, from, FailingReads::Fault::Zeros); }, diskError});
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenChanged(dir / ("甲" + std::to_string(++round) + ".qh"));
        const std::string replacement = ReplaceOpenFile();
        const fs::path saved = dir / ("新" + std::to_string(round) + ".qh");
        c.fail();
        const int result = SaveWholeTo({bad / "新.qh", saved});
        failingSwaps.reset();
        failingReads.reset();
        ASSERT_EQ(result, 1);
        EXPECT_EQ(Texts(), (std::vector<std::string>{kChangedQuestion, c.said}));
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_TRUE(NamesIn(bad).empty());
        EXPECT_TRUE(ReadFileBytes(dir / ("甲" + std::to_string(round) + ".qh")) == replacement);
        EXPECT_EQ(doc.FilePath(), saved.string());
        file = saved;
        ExpectFileHoldsWorkingRows();
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// A subject whose row the key index lacks (an interrupted tool or a disk error leaves it;
// SQLite's quick check finds nothing): its delete or change, which the save finds through
// the index, meets no row. The save is not reported done: nothing goes into the file, the
// user is told what SQLite's full check finds, and the whole save is offered, whose file
// lacks the subject deleted or holds it changed.
TEST_F(WholeSaveTest, ADeleteOrChangeThatMissesItsRowIsNotReportedSaved) {
    const std::vector<CellValue> missing = {"099", "书法", "书", 1};
    const std::string said = std::string(kCourseFileCheckFaultText) +
                             "\r\nSQLite的检查结果:row 3 missing from index SubjectInfo_key\r\n" + kSaveWholeQuestion;
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "changed");
        file = dir / (deleted ? "删.qh" : "改.qh");
        CourseFileBuilder(file).SampleRows(2).RowMissingFromKeyIndex(kSubjectInfo, "quancheng", missing).Finish();
        EXPECT_EQ(QueryTexts(file, "PRAGMA quick_check", appDir.path()), std::vector<std::string>{"ok"});
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        const jgSubjectInfo subject = doc.Data().SubjectInfo.working.GetById("099");
        if (deleted) doc.DeleteSubjectInfo(subject, 0);
        else doc.UpdateSubjectInfo(jgSubjectInfo{"099", "书法课", "书", 1}, 0);
        const std::string before = ReadFileBytes(file);

        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        EXPECT_EQ(Texts(), std::vector<std::string>{said});
        EXPECT_EQ(doc.IsChanged(), 1);
        EXPECT_EQ(ReadFileBytes(file), before);

        const fs::path saved = dir / (deleted ? "删-新.qh" : "改-新.qh");
        ASSERT_EQ(SaveWholeTo(saved), 1);
        EXPECT_EQ(ReadFileBytes(file), before);
        file = saved;
        ExpectFileHoldsWorkingRows();
        EXPECT_EQ(QueryTexts(file, "SELECT quancheng FROM SubjectInfo WHERE ID='099'", appDir.path()),
                  deleted ? std::vector<std::string>{} : std::vector<std::string>{"书法课"});
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// Teacher 0005's entry in the key index names the row of teacher 0006 (one byte changed on a
// failing disk), or an entry too many does: SQLite finds a teacher's row through the index,
// and a delete of 0005 would take 0006, a change of 0005 write over 0006, with the save
// reported done and the document showing nothing amiss. The save writes nothing, says what
// SQLite's check finds and offers the whole save, whose file holds every teacher as the
// document does.
TEST_F(WholeSaveTest, AKeyIndexEntryNamingAnotherRowLetsTheSaveChangeNoRow) {
    struct Damage {
        const char* name;
        bool ownEntryLost;
        const char* finding;
    } const damages[] = {
        {"an entry names the next row", true, "row 2 missing from index TeacherInfo_key"},
        {"an entry too many", false, "wrong # of entries in index TeacherInfo_key"},
    };
    int round = 0;
    for (const Damage& damage : damages) {
        for (const bool deleted : {true, false}) {
            SCOPED_TRACE(std::string(damage.name) + (deleted ? ", deleted" : ", changed"));
            file = dir / ("教师" + std::to_string(round) + ".qh");
            {
                CourseFileBuilder b(file);
                for (const std::string id : {"0004", "0005", "0006"})
                    b.Row(kTeacherInfo, {id, "教师" + id, "", "", "电话" + id});
                if (damage.ownEntryLost) b.DropKeyIndexEntry(kTeacherInfo, 2);
                b.KeyIndexEntryNaming(kTeacherInfo, 2, 3);
            }
            ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
            jgTeacherInfo teacher = doc.Data().TeacherInfo.working.GetById("0005");
            if (deleted) {
                doc.DeleteTeacherInfo(teacher, 0);
            } else {
                teacher.phone = "新电话";
                doc.UpdateTeacherInfo(teacher, 0);
            }
            const std::string before = ReadFileBytes(file);

            host.Clear();
            host.Answer(MsgResult::No);
            EXPECT_EQ(doc.SaveCourseFile(), 0);
            EXPECT_EQ(Texts(), std::vector<std::string>{std::string(kCourseFileCheckFaultText) +
                                                        "\r\nSQLite的检查结果:" + damage.finding + "\r\n" +
                                                        kSaveWholeQuestion});
            EXPECT_EQ(doc.IsChanged(), 1);
            EXPECT_EQ(ReadFileBytes(file), before);

            const fs::path saved = dir / ("教师" + std::to_string(round++) + "-新.qh");
            ASSERT_EQ(SaveWholeTo(saved), 1);
            EXPECT_EQ(ReadFileBytes(file), before);
            file = saved;
            ExpectFileHoldsWorkingRows();
            EXPECT_EQ(QueryTexts(file, "SELECT ID || ' ' || phone FROM TeacherInfo ORDER BY ID", appDir.path()),
                      (deleted ? std::vector<std::string>{"0004 电话0004", "0006 电话0006"}
                               : std::vector<std::string>{"0004 电话0004", "0005 新电话", "0006 电话0006"}));
            ASSERT_EQ(doc.CloseCourseFile(), 1);
        }
    }
}

// ---- every table the save finds rows of by key ----

// Two combined-class lessons (heads H1, H2; H1 in two classes) and two odd/even-week lessons
// (D1 in both week halves), after the two sample rows of their tables: each lesson's first
// row is row 3 of its table.
void AddCombinedLessons(CourseFileBuilder& b) {
    b.Row(kHebankeT, {"H1", "0001", "001", 2, 2, "01"}).Row(kHebankeT, {"H2", "0002", "001", 2, 1, "01"});
    b.Row(kHebankeB, {"H1", "00101"}).Row(kHebankeB, {"H1", "00102"}).Row(kHebankeB, {"H2", "00101"});
    b.Row(kDanshuangkeB, {"D1", "00101", 2}).Row(kDanshuangkeB, {"D2", "00102", 2});
    b.Row(kDanshuangkeT, {"D1", "0001", "001", 1}).Row(kDanshuangkeT, {"D1", "0002", "002", 2});
    b.Row(kDanshuangkeT, {"D2", "0001", "001", 1});
}

template <CourseTable T>
constexpr bool kLessonHead = T == kHebankeT || T == kDanshuangkeB;
template <CourseTable T>
constexpr bool kLessonRows = !kTracked<T>;
// The tables whose pending updates the save writes.
template <CourseTable T>
constexpr bool kUpdated = !(T == kTimesliceInfo || T == kSubjectResDayHuchi || T == kTeacherResKejieHuchi ||
                            T == kBanzhuren_guding_timeslice || T == kXiangmu_Teacher);

// Of table T's rows, as the file of AddCombinedLessons holds them: the one a change is meant
// for (the first sample row, or the lesson H1's or D1's first row) and another.
template <CourseTable T>
constexpr std::int64_t kMeantRow = kLessonRows<T> ? 3 : 1;
template <CourseTable T>
constexpr std::int64_t kOtherRow = kLessonRows<T> ? (kLessonHead<T> ? 4 : 5) : 2;

// Deletes, or changes, the lesson `id` of a pair of tables as the document's operations do:
// its rows in both tables go, or are written anew (the head's count of lessons changed).
template <CourseTable T>
void DeleteOrChangeLesson(TrackedDoc& d, const std::string& id, bool change) {
    if constexpr (T == kHebankeT || T == kHebankeB) {
        jgHebankeT head = d.Data().Hebanke.working.GetTById(id);
        const std::vector<jgHebankeB> classes = {{id, "00101"}, {id, "00102"}};
        d.DeleteHebanke(id, 0);
        head.num = 3;
        if (change) d.AddHebanke(head, classes, 0);
    } else {
        jgDanshuangKeB head = d.Data().Danshuangke.working.GetBById(id);
        const std::vector<jgDanshuangKeT> weeks = {{id, "0001", "001", 1, ""}, {id, "0002", "002", 2, ""}};
        d.DeleteDanshuangke(id);
        head.num = 3;
        if (change) d.AddDanshuangke(head, weeks, 0);
    }
}

// Deletes every row of the record's key in table T, or changes the record, as the
// document's operations do.
template <CourseTable T>
void DeleteOrChangeRecord(TrackedDoc& d, const CourseRecord<T>& meant, bool change) {
    auto& g = CourseGroup<T>(d.D());
    if constexpr (std::is_same_v<CourseRecord<T>, Timeslice>) {
        if (!change) TrackDelete(g, meant, d.Sink(), 0, 0);  // a slot list holds a slot once
    } else if (!change) {
        TrackDeleteKeys(g, {meant}, d.Sink());
    } else if constexpr (kUpdated<T>) TrackUpdate(g, Changed<T>(meant), d.Sink(), 0, 0);
}

// Deletes, or changes, the record of table T's row kMeantRow.
template <CourseTable T>
void DeleteOrChangeMeantRow(TrackedDoc& d, bool change) {
    if constexpr (kLessonRows<T>) DeleteOrChangeLesson<T>(d, T == kHebankeT || T == kHebankeB ? "H1" : "D1", change);
    else DeleteOrChangeRecord<T>(d, Sample<T>(0), change);
}

// For every table the save writes, its key row's entry in the key index naming another row,
// so that the row is out of reach; and for a table of each kind of key (one column, three,
// a slot, the lessons' member rows) also an entry too many naming another row, and a key
// held twice, one of its rows without an entry: the delete and the change of the key's
// record write nothing into the file, and the user is told what SQLite's check found and
// offered the whole save.
TEST_F(CourseSaveTest, EveryTableRefusesADeleteOrChangeThroughAMisleadingKeyIndex) {
    enum class Damage { EntryNamesAnother, EntryTooMany, TwiceOneEntryLost };
    const std::pair<Damage, const char*> damages[] = {{Damage::EntryNamesAnother, "entry names another row"},
                                                      {Damage::EntryTooMany, "entry too many"},
                                                      {Damage::TwiceOneEntryLost, "held twice, one entry lost"}};
    int round = 0;
    ForEachGroupTable([&]<CourseTable T>() {
        const std::string name(CourseTableDef(T).name);
        constexpr bool kEveryDamage = T == kCourseAll || T == kTeacherXuanke || T == kTimesliceInfo ||
                                      T == kHebankeB || T == kDanshuangkeT;
        for (const auto& [damage, damageName] : damages) {
            if (damage != Damage::EntryNamesAnother && !kEveryDamage) continue;
            const fs::path built = dir / ("t" + std::to_string(round++) + ".qh");
            {
                CourseFileBuilder b(built);
                b.SampleRows(2);
                AddCombinedLessons(b);
                const std::int64_t meant = kMeantRow<T>;
                switch (damage) {
                case Damage::EntryNamesAnother:
                    b.DropKeyIndexEntry(T, meant).KeyIndexEntryNaming(T, meant, kOtherRow<T>);
                    break;
                case Damage::EntryTooMany: b.KeyIndexEntryNaming(T, meant, kOtherRow<T>); break;
                case Damage::TwiceOneEntryLost:
                    b.Exec("INSERT INTO " + name + " SELECT * FROM " + name + " WHERE rowid = " + std::to_string(meant));
                    b.DropKeyIndexEntry(T, kLessonRows<T> ? 6 : 3);
                    break;
                }
            }
            for (const bool change : {false, true}) {
                if (change && !kUpdated<T>) continue;
                SCOPED_TRACE(name + ", " + damageName + (change ? ", changed" : ", deleted"));
                file = built.string() + (change ? "-改.qh" : "-删.qh");
                fs::copy_file(built, file);
                TrackedDoc one;
                one.SetHost(&host);
                g_pCourseDoc = &one;
                ASSERT_EQ(one.OpenCourseFile(file.string()), 1);
                DeleteOrChangeMeantRow<T>(one, change);
                const std::string before = ReadFileBytes(file);

                host.Clear();
                host.Answer(MsgResult::No);
                EXPECT_EQ(one.SaveCourseFile(), 0);
                EXPECT_EQ(host.messages.size(), 1u);
                EXPECT_THAT(host.messages.empty() ? "" : host.messages[0].text,
                            ::testing::AllOf(::testing::StartsWith(std::string(kCourseFileCheckFaultText) +
                                                                   "\r\nSQLite的检查结果:"),
                                             ::testing::HasSubstr(" index " + name + "_key"),
                                             ::testing::EndsWith("\r\n" + kSaveWholeQuestion)));
                EXPECT_EQ(one.IsChanged(), 1);
                EXPECT_EQ(ReadFileBytes(file), before);
                g_pCourseDoc = &doc;
            }
        }
    });
}

// A row another program wrote with NULL in a key column (the tables have no NOT NULL on their
// keys) reads as "" or 0; its delete or change reaches the row, in every table, and only it.
// For the lessons, a lesson whose id is NULL in both tables of the pair.
TEST_F(CourseSaveTest, ARowWhoseKeyIsNullGoesAndChanges) {
    int round = 0;
    ForEachGroupTable([&]<CourseTable T>() {
        const TableDef& def = CourseTableDef(T);
        std::vector<CellValue> values;
        for (std::size_t c = 0; c < def.columns.size(); ++c) values.push_back(SampleValue(T, static_cast<int>(c), 2));
        values[static_cast<std::size_t>(def.ColumnIndex(def.rowKey[0]))] = CellValue();
        const fs::path built = dir / ("null" + std::to_string(round++) + ".qh");
        {
            CourseFileBuilder b(built);
            b.SampleRows(2);
            if constexpr (kLessonRows<T>) {
                const CellValue null;
                b.Row(kHebankeT, {null, "0001", "001", 2, 2, "01"});
                b.Row(kHebankeB, {null, "00101"}).Row(kHebankeB, {null, "00102"});
                b.Row(kDanshuangkeB, {null, "00101", 2});
                b.Row(kDanshuangkeT, {null, "0001", "001", 1}).Row(kDanshuangkeT, {null, "0002", "002", 2});
            } else {
                b.Values(T, values);
            }
        }
        for (const bool change : {false, true}) {
            if (change && !kUpdated<T>) continue;
            SCOPED_TRACE(std::string(def.name) + (change ? ", changed" : ", deleted"));
            file = built.string() + (change ? "-改.qh" : "-删.qh");
            fs::copy_file(built, file);
            ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
            if constexpr (kLessonRows<T>) DeleteOrChangeLesson<T>(doc, "", change);
            else DeleteOrChangeRecord<T>(doc, FromValues<CourseRecord<T>>(values), change);
            host.Clear();
            EXPECT_EQ(doc.SaveCourseFile(), 1);
            EXPECT_TRUE(host.messages.empty());
            ExpectFileHoldsWorkingRows();
            host.Answer(MsgResult::No);
            ASSERT_EQ(doc.CloseCourseFile(), 1);
        }
    });
}

// A bell item's place that another program wrote as text ("第2") reads as 0, and no statement
// finds the row by it. The save meets the miss after it has written the school row and a
// teacher: nothing of it is committed, the user reads that the file holds the record
// otherwise than it was read, and the whole save, offered, writes the file as the document
// holds it.
TEST_F(WholeSaveTest, ARecordWhoseKeyTheFileHoldsOtherwiseIsNamedAndNothingCommitted) {
    file = dir / "铃.qh";
    CourseFileBuilder(file)
        .RowByName(kZuoxiShijian, {{"wubie", 1}, {"xuhao", 1}, {"xiangmu", "第一节"}})
        .RowByName(kZuoxiShijian, {{"wubie", 1}, {"xuhao", "第2"}, {"xiangmu", "第二节"}})
        .Finish();
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    doc.SetSchoolJiancheng("一中");
    doc.AddTeacherInfo(jgTeacherInfo{"0001", "新老师", "新", "", ""}, 0);
    const ZuoxiShijianIndex& bells = doc.Data().ZuoxiShijian.working;
    ASSERT_EQ(bells.GetCount(), 2);
    const jgZuoxiShijian second = bells.GetAt(bells.GetAt(0).xiangmu == "第二节" ? 0 : 1);
    ASSERT_EQ(second.xuhao, 0);
    doc.DeleteZuoxiShijian(second, 0);
    const std::string before = ReadFileBytes(file);

    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "保存时在课程表文件中找不到要删除或修改的记录:文件中这些记录的关键字段与打开时读到的值"
                           "写法不同(例如其他程序写入了文字或其他类型的值).这次保存没有写入这个文件,也不能再保存到"
                           "这个文件.\r\n" +
                           kSaveWholeQuestion});
    EXPECT_EQ(doc.IsChanged(), 1);
    EXPECT_EQ(ReadFileBytes(file), before);

    ASSERT_EQ(SaveWholeTo(dir / "铃-新.qh"), 1);
    file = dir / "铃-新.qh";
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(QueryTexts(file, "SELECT xiangmu FROM ZuoxiShijian", appDir.path()), std::vector<std::string>{"第一节"});
}

// A timetable whose only damage is pages that lie in no table, index or free-page list (a
// write cut short leaves them; SQLite's check says "Page N is never used"): no record is
// lost, and the save goes into the file in place, without a word.
TEST_F(CourseSaveTest, AFileWhoseOnlyFindingIsPagesNeverUsedIsSavedInPlace) {
    file = dir / "t.qh";
    CourseFileBuilder(file).SampleRows(2).FreePages(3).Finish();
    ForgetFreePages(file);
    const std::string neverUsed = "\\*\\*\\* in database main \\*\\*\\*(\nPage [0-9]+ is never used)+";
    EXPECT_THAT(QueryTexts(file, "PRAGMA quick_check", appDir.path()),
                ::testing::ElementsAre(::testing::MatchesRegex(neverUsed)));
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    doc.AddTeacherInfo(jgTeacherInfo{"T999", "新来的老师", "新", "", ""}, 0);
    host.Clear();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.FilePath(), file.string());
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(Count("TeacherInfo WHERE ID='T999'"), 1);
}

// Another program's write between the save's first look at the file and its write lock is
// caught under the lock: nothing of the save goes in, and the new-file question follows.
TEST_F(WholeSaveTest, AWriteThatSlipsInBeforeTheLockIsCaughtUnderIt) {
    OpenChanged(dir / "甲.qh");
    struct Hook {
        explicit Hook(std::function<void()> f) { CCourseDoc::SetBeforeSaveLockForTesting(std::move(f)); }
        ~Hook() { CCourseDoc::SetBeforeSaveLockForTesting(nullptr); }
    } const hook([&] {
        Db other(file);  // the save's own connection has put the database header back
        other.Exec("INSERT INTO SubjectInfo(ID,quancheng,jiancheng,type) VALUES('099','别的程序','别',1)");
        other.Close();
    });
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{kChangedQuestion});
    EXPECT_TRUE(doc.SaveDeclined());
    EXPECT_EQ(doc.IsChanged(), 1);
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
    EXPECT_EQ(Count("SubjectInfo WHERE ID='099'"), 1);
    EXPECT_NE(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "一中");
}

// A table whose rows nothing names (its rowid names all taken by columns, and no key) finds
// a row by key and date. Where one record of a key held twice is deleted, the save cannot
// tell which row goes: it writes nothing, says so in Chinese and offers the whole save,
// which keeps the session's every change, later ones too; closing with 是 then saves and
// closes.
TEST_F(WholeSaveTest, ARowTheFileCannotNameIsSavedWholeToANewFile) {
    const double midnight = DateTime::FromFields(2024, 3, 4).GetDays();
    struct Case {
        CourseTable table;
        std::string_view reason;
    } const cases[] = {{kDaike, kDaikeRowsNotNamedText}, {kFangjia, kFangjiaRowsNotNamedText}};
    for (const Case& c : cases) {
        const std::string name(CourseTableDef(c.table).name);
        SCOPED_TRACE(name);
        file = dir / (name + ".qh");
        {
            CourseFileBuilder b(file);
            b.TakeRowIdNames(kDaike).TakeRowIdNames(kFangjia);
            // Two rows of one key in the table of the case, one in the other.
            const int twice = c.table == kDaike ? 2 : 1;
            for (int k = 0; k < twice; ++k)
                b.RowByName(kDaike, {{"qteacher", "甲"}, {"dteacher", "丁"}, {"ts", 111}, {"riqi", midnight}});
            for (int k = 0; k < 3 - twice; ++k)
                b.RowByName(kFangjia, {{"banji", "00101"}, {"ts", 111}, {"riqi", midnight}});
        }
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        const std::string before = ReadFileBytes(file);
        if (c.table == kDaike) doc.DeleteDaike(doc.Data().Daike.working.GetAt(1), 0);
        else doc.DeleteFangjia(doc.Data().Fangjia.working.GetAt(1), 0);

        const std::string question = std::string(c.reason) + "\r\n" + kSaveWholeQuestion;
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        ASSERT_EQ(Texts(), std::vector<std::string>{question});
        EXPECT_EQ(std::count_if(question.begin(), question.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }), 0);
        EXPECT_TRUE(doc.SaveDeclined());
        EXPECT_EQ(ReadFileBytes(file), before);
        EXPECT_EQ(doc.IsChanged(), 1);

        // Another change; closing with 是 asks again and saves the whole timetable.
        doc.SetSchoolJiancheng("一中");
        const fs::path saved = dir / (name + "-新.qh");
        host.Clear();
        host.Answer(MsgResult::Yes);
        host.Answer(MsgResult::Yes);
        host.AnswerFile(saved.string());
        EXPECT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_EQ(Texts(), (std::vector<std::string>{"课程表数据有变动,是否保存?", question}));
        EXPECT_EQ(doc.IsOpen(), 0);
        EXPECT_EQ(ReadFileBytes(file), before);
        file = saved;
        EXPECT_EQ(Count("Daike"), 1);
        EXPECT_EQ(Count("Fangjia"), 1);
        EXPECT_EQ(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "一中");
    }
}

// A leaf page of the lessons, which a save of another change never writes, goes bad while
// the timetable is open (a disk or USB fault, its size and time kept). The save checks the
// file before it commits: nothing goes into the file, the user is told what SQLite found,
// and the whole save to a new file is offered, which holds every lesson and the new
// teacher and passes SQLite's integrity check.
TEST_F(WholeSaveTest, ASaveThatFindsAPageItDoesNotWriteDamagedWritesNothingAndOffersTheWholeSave) {
    SchoolSize size;
    size.grades = 2;
    size.classesPerGrade = 3;
    size.teachers = 30;
    size.substitutions = 20;
    file = dir / "甲.qh";
    WriteLargeTimetable(file, size);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    const int lessons = doc.Data().CourseAll.working.GetCount();
    const std::uint32_t leaf = LastLeafPage(file, "CourseAll");
    ChangeKeepingTime(file, [&] { WriteGarbagePage(file, leaf); });
    doc.AddTeacherInfo(jgTeacherInfo{"T999", "新来的老师", "新", "", ""}, 0);
    const std::string before = ReadFileBytes(file);
    const std::string said = "保存前的检查发现课程表文件已损坏(例如磁盘或U盘出错),这次保存没有写入这个文件,"
                             "也不能再保存到这个文件.\r\nSQLite的检查结果:Page " +
                             std::to_string(leaf) + ": btreeInitPage() returns error code 11\r\n" + kSaveWholeQuestion;

    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{said});
    EXPECT_TRUE(doc.SaveDeclined());
    EXPECT_EQ(doc.IsChanged(), 1);
    EXPECT_EQ(ReadFileBytes(file), before);

    const fs::path saved = dir / "新.qh";
    ASSERT_EQ(SaveWholeTo(saved), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{said});
    EXPECT_EQ(ReadFileBytes(file), before);
    file = saved;
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(Count("CourseAll"), lessons);
    EXPECT_EQ(Count("TeacherInfo WHERE ID='T999'"), 1);
    EXPECT_EQ(QueryTexts(file, "PRAGMA integrity_check", appDir.path()), std::vector<std::string>{"ok"});
}

// ---- closing ----

enum class Answer { None, Yes, No, Cancel };

// The texts of the messages shown.
std::vector<std::string> MessageTexts(const ScriptedHost& host) {
    std::vector<std::string> texts;
    for (const auto& m : host.messages) texts.push_back(m.text);
    return texts;
}

// Every table of `a` as read holds the rows of `b`.
void ExpectSameStoredRows(const CCourseDoc& a, const CCourseDoc& b) {
    ForEachGroupTable([&]<CourseTable T>() {
        SCOPED_TRACE(std::string(CourseTableDef(T).name));
        EXPECT_EQ(SortedTexts<T>(CourseGroup<T>(a.Data()).stored), SortedTexts<T>(CourseGroup<T>(b.Data()).stored));
    });
    EXPECT_EQ(RowText(a.StoredSchool().info), RowText(b.StoredSchool().info));
}

// A save killed at each of its writes into the file in turn (a crash, a power cut, a stick
// pulled) leaves some of its pages written among the old ones and SQLite's journal beside
// the file. The next open rolls the journal back, opens the timetable as it was before that
// save and says so. A journal that cannot be rolled back, damaged or on a read-only disk,
// refuses the open, and the file and the journal stay as they are.
TEST_F(CourseSaveTest, ASaveKilledAtAnyOfItsWritesOpensAsItWasBefore) {
    SchoolSize size;
    size.grades = 2;
    size.classesPerGrade = 4;
    size.teachers = 60;
    size.substitutions = 40;
    file = dir / "原.qh";
    WriteLargeTimetable(file, size);
    TrackedDoc before;
    Reload(before);
    const fs::path work = dir / "课表.qh";
    const fs::path journal = dir / "课表.qh-journal";
    const auto killedSave = [&](int nth) {
        fs::remove(work);
        fs::copy_file(file, work);
        return KilledSave(work, nth);
    };

    int killed = 0;
    bool savedWhole = false;
    for (int nth = 1; nth <= 500 && !savedWhole; ++nth) {
        SCOPED_TRACE("killed at write " + std::to_string(nth));
        const std::string outcome = killedSave(nth);
        savedWhole = outcome == "saved";
        if (savedWhole) break;
        ASSERT_EQ(outcome, " (the child ended abnormally)");
        ASSERT_TRUE(fs::exists(journal));
        ++killed;
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(work.string()), 1) << ::testing::PrintToString(MessageTexts(host));
        EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
        if (!host.messages.empty()) EXPECT_EQ(host.messages[0].caption, "提示");
        EXPECT_FALSE(fs::exists(journal));
        ExpectSameStoredRows(doc, before);
        EXPECT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_EQ(ReadFileBytes(work).substr(0, 15), kSignature);
    }
    EXPECT_TRUE(savedWhole);
    ASSERT_GT(killed, 4);

    // Killed half-way, then its journal damaged: the open refuses it and writes nothing.
    ASSERT_EQ(killedSave(killed / 2), " (the child ended abnormally)");
    const std::string torn = ReadFileBytes(work);
    const std::string whole = ReadFileBytes(journal);
    const auto field = [&whole](std::size_t at) {
        return (std::size_t{static_cast<unsigned char>(whole[at])} << 24) |
               (std::size_t{static_cast<unsigned char>(whole[at + 1])} << 16) |
               (std::size_t{static_cast<unsigned char>(whole[at + 2])} << 8) | static_cast<unsigned char>(whole[at + 3]);
    };
    const std::size_t sector = field(20), pageSize = field(24);
    ASSERT_GT(field(8), 1u);  // records counted
    ASSERT_GT(whole.size(), sector + 2 * (pageSize + 8));
    const auto flipped = [&whole](std::size_t at) {
        std::string bytes = whole;
        bytes[at] = static_cast<char>(~bytes[at]);
        return bytes;
    };
    const struct {
        const char* what;
        std::string journal;
    } damaged[] = {
        {"its header", flipped(3)},
        {"its page size", flipped(25)},
        {"a page number of zero", whole.substr(0, sector + pageSize + 8) + std::string(4, '\0') +
                                      whole.substr(sector + pageSize + 12)},
        {"a checksum", flipped(sector + 4 + pageSize + 3)},
        {"a page at a byte its checksum reads", flipped(sector + 4 + pageSize - 200)},
        {"cut short in its second record", whole.substr(0, sector + (pageSize + 8) + 100)},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(work, torn);
        WriteFileBytes(journal, c.journal);
        host.Clear();
        EXPECT_EQ(doc.OpenCourseFile(work.string()), 0);
        EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::UnfinishedSaveDamaged);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(ReadFileBytes(work) == torn);
        EXPECT_TRUE(ReadFileBytes(journal) == c.journal);
    }

    // On a read-only disk.
    WriteFileBytes(work, torn);
    WriteFileBytes(journal, whole);
    {
        const ReadOnlyInPlace readOnly(work);
        if (readOnly.ok()) {
            host.Clear();
            EXPECT_EQ(doc.OpenCourseFile(work.string()), 0);
            EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::UnfinishedSaveReadOnly);
            EXPECT_TRUE(host.messages.empty());
            EXPECT_TRUE(ReadFileBytes(work) == torn);
            EXPECT_TRUE(ReadFileBytes(journal) == whole);
        }
    }
    // Writable again, it opens as it was before the save.
    host.Clear();
    ASSERT_EQ(doc.OpenCourseFile(work.string()), 1);
    EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
    ExpectSameStoredRows(doc, before);
}

// A field of a journal's header: four bytes, big-endian.
std::size_t JournalField(const std::string& journal, std::size_t at) {
    std::size_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(journal[at + i]);
    return v;
}

// Every table of a document as read: the rows of each, sorted, then the school row.
std::vector<std::vector<std::string>> DocTables(const CCourseDoc& d) {
    std::vector<std::vector<std::string>> tables;
    ForEachGroupTable([&]<CourseTable T>() { tables.push_back(SortedTexts<T>(CourseGroup<T>(d.Data()).stored)); });
    tables.push_back({RowText(d.StoredSchool().info)});
    return tables;
}

// Every table of a timetable file as it lies, read from a copy of the file alone.
std::vector<std::vector<std::string>> FileTables(const fs::path& file, const fs::path& appDir) {
    ScriptedHost quiet;
    const ReadingCopy copy(file);
    CCourseDoc read;
    read.SetHost(&quiet);
    SignedFileConnection c(copy.path, appDir, quiet);
    EXPECT_EQ(read.LoadAllTables(c.Connect()), 1) << file;
    c.Disconnect();
    c.Sign();
    return DocTables(read);
}

// A journal is played only into the file it belongs to. Beside a signed file none is the
// file's own (the signature goes on once a save's journal is gone): the journal is renamed
// aside, the open says so, and the file opens as it is, whichever timetable's or version's
// the journal is, damaged or whole; one of the file's own saves, older than the file, says that
// the save was done. Beside a file that a save cut short left with SQLite's
// header, that save's journal brings it back; another journal refuses the open, both left as
// they are: another timetable's, though made alike and saved as often (its identity tells),
// one whose write spilled before it reached page 1, one a save behind from a copy that has
// an identity of its own; one that gives a size before its write far past the file is not
// whole. 备份, 另存为 and 新建 onto a file that a save cut short left take its journal away
// with it, as does the next save after 另存为; cut short before they took it, the journal is
// set aside as not the file's, with no word of a save of the file. Each way every table of
// the file after the open is the file's own.
TEST_F(WholeSaveTest, AJournalIsPlayedOnlyIntoTheFileItBelongsTo) {
    const fs::path v1 = dir / "一中.qh";
    WriteLargeTimetable(v1, kSmallSchool);
    // Saved once, so that it has an identity that its later versions keep.
    ASSERT_EQ(doc.OpenCourseFile(v1.string()), 1);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    // The same school a version on: a teacher's phone changed and saved.
    const fs::path v2 = dir / "一中新.qh";
    fs::copy_file(v1, v2);
    ASSERT_EQ(doc.OpenCourseFile(v2.string()), 1);
    jgTeacherInfo changed = doc.Data().TeacherInfo.working.GetAt(0);
    changed.phone = "13700000000";
    TrackUpdate(doc.D().TeacherInfo, changed, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    const fs::path other = dir / "二中.qh";
    WriteLargeTimetable(other, SchoolSize{.grades = 3, .classesPerGrade = 3, .teachers = 50, .substitutions = 20});
    const auto v1Tables = FileTables(v1, appDir.path()), v2Tables = FileTables(v2, appDir.path());
    // Two timetables made alike from one file and each saved once alike (a teacher's phone of
    // its own): their page 1 the same but for the identity each save gave it.
    const fs::path alikeA = dir / "甲中.qh", alikeB = dir / "乙中.qh";
    WriteLargeTimetable(alikeA, kSmallSchool);
    fs::copy_file(alikeA, alikeB);
    for (const auto& [at, phone] : {std::pair{alikeA, "13711111111"}, std::pair{alikeB, "13722222222"}}) {
        ASSERT_EQ(doc.OpenCourseFile(at.string()), 1);
        jgTeacherInfo teacher = doc.Data().TeacherInfo.working.GetAt(0);
        teacher.phone = phone;
        TrackUpdate(doc.D().TeacherInfo, teacher, doc.Sink(), 0, 0);
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
    const auto aTables = FileTables(alikeA, appDir.path());

    // A save of `from` cut short at its `nth` write: the file and its journal as it leaves them.
    struct Cut {
        std::string file, journal;
    };
    int cuts = 0;
    const auto cutSave = [&](const fs::path& from, int nth) {
        const fs::path work = dir / ("cut" + std::to_string(++cuts)) / "课表.qh";
        fs::create_directories(work.parent_path());
        fs::copy_file(from, work);
        EXPECT_EQ(KilledSave(work, nth), " (the child ended abnormally)");
        return Cut{ReadFileBytes(work), ReadFileBytes(RollbackJournalPath(work))};
    };
    const Cut cutV1 = cutSave(v1, 3), cutV2 = cutSave(v2, 3), cutOther = cutSave(other, 3);
    // A's cut before its first write (the file as saved, with SQLite's header) and once page 1
    // was written; B's, which journals page 1 first, as every save does.
    const Cut cutA1 = cutSave(alikeA, 1), cutA = cutSave(alikeA, 3), cutB = cutSave(alikeB, 3);
    // A 备份 of A, edited apart from it: its save cut short.
    const fs::path backupA = dir / "甲中备份.qh";
    ASSERT_EQ(CopyCourseFile(backupA, alikeA, host), 0);
    const Cut cutBackupA = cutSave(backupA, 3);
    EXPECT_EQ(JournalRecordPages(cutB.journal).front(), 1u);
    EXPECT_NE(FileIdentityOf(alikeA), FileIdentityOf(alikeB));
    // A write of B whose pages spilled into the file before any of page 1 (another program's,
    // or one made before identities): records, none of page 1.
    std::string spilledB;
    {
        const fs::path work = dir / "溢出" / "课表.qh";
        fs::create_directories(work.parent_path());
        fs::copy_file(alikeB, work);
        ASSERT_EQ(WriteJetHeader(work), 1);
        ASSERT_EQ(CutWrite(work, "PRAGMA cache_size=2;BEGIN;UPDATE CourseAll SET lock = 1 - IFNULL(lock, 0);"
                                 "UPDATE TeacherInfo SET phone = '13933333333';"),
                  "");
        spilledB = ReadFileBytes(RollbackJournalPath(work));
        ASSERT_FALSE(JournalRecordPages(spilledB).empty());
        ASSERT_EQ(std::ranges::count(JournalRecordPages(spilledB), 1u), 0);
    }
    // A's own write that does not grow the file, written as the program's (its identity
    // first), cut once page 1 was written.
    Cut inPlace;
    {
        const fs::path work = dir / "原地" / "课表.qh";
        fs::create_directories(work.parent_path());
        fs::copy_file(alikeA, work);
        ASSERT_EQ(WriteJetHeader(work), 1);
        ASSERT_EQ(CutWrite(work,
                           "BEGIN;PRAGMA user_version = " + FormatInt(static_cast<std::int32_t>(FileIdentityOf(work))) +
                               ";UPDATE TeacherInfo SET phone = '13944444444';COMMIT;",
                           2),
                  "");
        inPlace = {ReadFileBytes(work), ReadFileBytes(RollbackJournalPath(work))};
    }
    const std::size_t pages = inPlace.file.size() / JournalField(inPlace.journal, 24);
    // The first open of a smaller school made before identities, cut short at the identity's
    // commit; beside the larger school given its identity, its change counter one past that
    // journal's: the headers differ in the size, to which SQLite's rollback would cut the file.
    std::string smallIdentityCommit, largeAChangeOn;
    {
        const fs::path small = dir / "小" / "课表.qh", large = dir / "大" / "课表.qh";
        fs::create_directories(small.parent_path());
        fs::create_directories(large.parent_path());
        WriteLargeTimetable(small, kSmallSchool);
        WriteLargeTimetable(large, SchoolSize{.grades = 3, .classesPerGrade = 4, .teachers = 60});
        ASSERT_EQ(RunInChild([&] {
                      const KilledAtWrite kill(small, 1);
                      return std::string(doc.OpenCourseFile(small.string()) ? "opened" : "not opened");
                  }),
                  " (the child ended abnormally)");
        smallIdentityCommit = ReadFileBytes(RollbackJournalPath(small));
        ASSERT_EQ(JournalRecordPages(smallIdentityCommit), std::vector<std::uint32_t>{1});
        ASSERT_EQ(doc.OpenCourseFile(large.string()), 1);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        largeAChangeOn = ReadFileBytes(large);
        const std::uint32_t counter = JournalField(smallIdentityCommit, JournalField(smallIdentityCommit, 20) + 4 + 24) + 1;
        for (const std::size_t at : {std::size_t{24}, std::size_t{92}})
            for (int i = 0; i < 4; ++i) largeAChangeOn[at + i] = static_cast<char>(counter >> (24 - 8 * i));
        // As that commit, cut short, leaves a file: with SQLite's header.
        largeAChangeOn.replace(0, 15, std::string(kSqliteFileHeader.begin(), kSqliteFileHeader.end()));
        ASSERT_GT(largeAChangeOn.size(), ReadFileBytes(small).size());
    }
    // A record of it garbled after its first two: SQLite plays those and stops.
    std::string damaged = cutV2.journal;
    const std::size_t sector = JournalField(damaged, 20), pageSize = JournalField(damaged, 24);
    ASSERT_GE(JournalField(damaged, 8), 3u);
    damaged[sector + 2 * (pageSize + 8) + 4 + pageSize - 200] ^= 1;

    struct Case {
        const char* what;
        std::string file, journal;
        std::vector<std::vector<std::string>> tables;  // the file's own; none: refused as it is
        bool signedFile;
        CourseFileProblem refusal = CourseFileProblem::UnfinishedSaveNotOwnJournal;
        bool anotherFiles = false;  // set aside as another file's (its identity tells)
        bool journalOlder = false;  // last written before the file
    };
    const Case cases[] = {
        {"another version's journal beside a signed file", ReadFileBytes(v1), cutV2.journal, v1Tables, true},
        {"another school's journal beside a signed file", ReadFileBytes(v1), cutOther.journal, v1Tables, true,
         CourseFileProblem::None, true},
        {"its own older journal beside a newer signed version", ReadFileBytes(v2), cutV1.journal, v2Tables, true},
        // A commit's journal that a power cut brought back, the folder's sync having failed,
        // beside the file it signed after.
        {"its own save's journal older than the signed file", ReadFileBytes(v2), cutV2.journal, v2Tables, true,
         CourseFileProblem::None, false, true},
        {"a damaged journal beside a signed file", ReadFileBytes(v1), damaged, v1Tables, true},
        {"its own journal beside the file a save cut short left", cutV2.file, cutV2.journal, v2Tables, false},
        {"another version's journal beside the file a save cut short left", cutV2.file, cutV1.journal, {}, false},
        {"another school's journal beside the file a save cut short left", cutV2.file, cutOther.journal, {}, false},
        {"its own journal, page 1 written", cutA.file, cutA.journal, aTables, false},
        {"another timetable's journal at the file's own counter", cutA1.file, cutB.journal, {}, false},
        {"a spilled journal without a record of page 1 beside a file of its size", cutA1.file, spilledB, {}, false},
        {"a journal a save behind from a copy with another identity", cutA.file, cutB.journal, {}, false},
        {"the journal of a 备份 edited apart, at the file's own counter", cutA1.file, cutBackupA.journal, {}, false},
        {"its own journal", inPlace.file, inPlace.journal, aTables, false},
        {"its own journal giving a size far past the file", inPlace.file, WithSizeBefore(inPlace.journal, pages * 16),
         {}, false, CourseFileProblem::UnfinishedSaveDamaged},
        {"another school's journal of the commit that gave its identity, beside a file a change on", largeAChangeOn,
         smallIdentityCommit, {}, false},
    };
    const fs::path opened = dir / "开" / "课表.qh";
    fs::create_directories(opened.parent_path());
    const fs::path journal = RollbackJournalPath(opened);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(opened.parent_path())) fs::remove(e.path());
        WriteFileBytes(opened, c.file);
        WriteFileBytes(journal, c.journal);
        if (c.journalOlder) fs::last_write_time(journal, fs::last_write_time(opened) - std::chrono::hours(1));
        host.Clear();
        const int result = doc.OpenCourseFile(opened.string());
        if (c.tables.empty()) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(doc.OpenProblem(), c.refusal);
            EXPECT_TRUE(host.messages.empty());
            EXPECT_TRUE(ReadFileBytes(opened) == c.file);
            EXPECT_TRUE(fs::exists(journal) && ReadFileBytes(journal) == c.journal);
            if (result) ASSERT_EQ(doc.CloseCourseFile(), 1);
            continue;
        }
        ASSERT_EQ(result, 1) << ::testing::PrintToString(MessageTexts(host));
        EXPECT_TRUE(DocTables(doc) == c.tables);
        fs::path aside = journal;
        aside += ".未用";
        if (c.signedFile) {
            EXPECT_EQ(MessageTexts(host), std::vector<std::string>{JournalSetAsideText(opened, aside, c.anotherFiles)});
            if (!c.anotherFiles)
                EXPECT_EQ(MessageTexts(host), std::vector<std::string>{"该文件上次的保存已经完成,旁边的日志文件(课表.qh-journal)"
                                                                      "不属于它,没有使用,已改名为课表.qh-journal.未用保留."});
            EXPECT_TRUE(fs::exists(aside) && ReadFileBytes(aside) == c.journal);
        } else {
            EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
        }
        EXPECT_FALSE(fs::exists(journal));
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_EQ(ReadFileBytes(opened).substr(0, 15), kSignature);
        EXPECT_TRUE(FileTables(opened, appDir.path()) == c.tables);
    }

    // The commands that put a new file in the place of one a save cut short left.
    const fs::path target = dir / "替" / "课表.qh";
    fs::create_directories(target.parent_path());
    const auto cutTarget = [&] {
        for (const auto& e : fs::directory_iterator(target.parent_path())) fs::remove(e.path());
        WriteFileBytes(target, cutV2.file);
        WriteFileBytes(RollbackJournalPath(target), cutV2.journal);
    };
    const auto expectOpensAs = [&](const std::vector<std::vector<std::string>>& tables) {
        EXPECT_FALSE(fs::exists(RollbackJournalPath(target)));
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(target.string()), 1);
        EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
        EXPECT_TRUE(DocTables(doc) == tables);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    };
    {
        SCOPED_TRACE("备份");
        cutTarget();
        ASSERT_EQ(CopyCourseFile(target, v1, host), 0);
        expectOpensAs(v1Tables);
    }
    {
        SCOPED_TRACE("新建");
        cutTarget();
        ASSERT_EQ(NewCourseFile(target, Template(), host), 0);
        expectOpensAs(FileTables(Template(), appDir.path()));
    }
    // Cut short between the rename that put the new file in place and the journal's removal:
    // the new file had no save. Its identity tells (新建), or the journal's age (备份 of a file
    // without one).
    const auto expectSetAsideAsAnotherFiles = [&](const std::vector<std::vector<std::string>>& tables) {
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(target.string()), 1);
        EXPECT_EQ(MessageTexts(host), std::vector<std::string>{"旁边的日志文件(课表.qh-journal)不属于该文件,没有使用,"
                                                              "已改名为课表.qh-journal.未用保留."});
        EXPECT_TRUE(DocTables(doc) == tables);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    };
    {
        SCOPED_TRACE("新建 cut short before the journal went");
        cutTarget();
        const fs::path made = dir / "新建的.qh";
        ASSERT_EQ(NewCourseFile(made, Template(), host), 0);
        fs::rename(made, target);
        expectSetAsideAsAnotherFiles(FileTables(Template(), appDir.path()));
    }
    {
        SCOPED_TRACE("备份 cut short before the journal went");
        cutTarget();
        fs::last_write_time(RollbackJournalPath(target), fs::file_time_type::clock::now() - std::chrono::hours(1));
        const fs::path made = dir / "备份的.qh";
        ASSERT_EQ(CopyCourseFile(made, v1, host), 0);
        fs::rename(made, target);
        expectSetAsideAsAnotherFiles(v1Tables);
    }
    {
        SCOPED_TRACE("另存为");
        cutTarget();
        OpenChanged(dir / "乙.qh");
        ReplaceOpenFile();
        ASSERT_EQ(SaveWholeTo(target), 1);
        EXPECT_FALSE(fs::exists(RollbackJournalPath(target)));
        // The next save of the session goes into it as into any file.
        doc.SetSchoolJiancheng("二中");
        host.Clear();
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
        file = target;
        ExpectFileHoldsWorkingRows();
        const auto saved = DocTables(doc);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        expectOpensAs(saved);
    }
}

// Every timetable carries an identity of its own, which each save writes first: 新建 and the
// whole save give the new file one, the first open gives one to a file made before
// identities, in a commit of its own that journals page 1 alone, and the saves keep it; 备份
// gives its copy one of its own, the timetable as it is. The template has none, so that no
// two new timetables share one.
TEST_F(WholeSaveTest, EveryTimetableHasAnIdentityOfItsOwn) {
    const fs::path a = dir / "甲.qh", b = dir / "乙.qh", backup = dir / "甲备份.qh";
    ASSERT_EQ(NewCourseFile(a, Template(), host), 0);
    ASSERT_EQ(NewCourseFile(b, Template(), host), 0);
    EXPECT_EQ(FileIdentityOf(Template()), 0u);
    EXPECT_NE(FileIdentityOf(a), 0u);
    EXPECT_NE(FileIdentityOf(a), FileIdentityOf(b));
    ASSERT_EQ(CopyCourseFile(backup, a, host), 0);
    EXPECT_NE(FileIdentityOf(backup), 0u);
    EXPECT_NE(FileIdentityOf(backup), FileIdentityOf(a));
    EXPECT_TRUE(FileTables(backup, appDir.path()) == FileTables(a, appDir.path()));

    // A timetable made before identities, its first open cut short at the identity's commit:
    // the journal holds page 1 alone, without an identity, and the next open brings the file
    // back as it was, without a word of a save (none was cut short), and gives it one. A save's
    // journal holds it.
    const fs::path old = dir / "旧.qh";
    WriteLargeTimetable(old, kSmallSchool);
    ASSERT_EQ(FileIdentityOf(old), 0u);
    const auto oldTables = FileTables(old, appDir.path());
    const auto journalIdentity = [](const std::string& journal) {
        return static_cast<std::uint32_t>(JournalField(journal, JournalField(journal, 20) + 4 + 60));
    };
    ASSERT_EQ(RunInChild([&] {
                  const KilledAtWrite kill(old, 1);
                  return std::string(doc.OpenCourseFile(old.string()) ? "opened" : "not opened");
              }),
              " (the child ended abnormally)");
    const std::string opening = ReadFileBytes(RollbackJournalPath(old));
    EXPECT_EQ(JournalRecordPages(opening), std::vector<std::uint32_t>{1});
    EXPECT_EQ(journalIdentity(opening), 0u);
    host.Clear();
    ASSERT_EQ(doc.OpenCourseFile(old.string()), 1);
    EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
    EXPECT_FALSE(fs::exists(RollbackJournalPath(old)));
    EXPECT_TRUE(DocTables(doc) == oldTables);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    const std::uint32_t given = FileIdentityOf(old);
    EXPECT_NE(given, 0u);
    ASSERT_EQ(KilledSave(old, 1), " (the child ended abnormally)");
    const std::string saving = ReadFileBytes(RollbackJournalPath(old));
    EXPECT_EQ(JournalRecordPages(saving).front(), 1u);
    EXPECT_GT(JournalRecordPages(saving).size(), 1u);
    EXPECT_EQ(journalIdentity(saving), given);
    ASSERT_EQ(doc.OpenCourseFile(old.string()), 1);
    EXPECT_TRUE(DocTables(doc) == oldTables);
    ASSERT_EQ(doc.CloseCourseFile(), 1);

    // The saves keep the identity; the whole save gives its new file one of its own.
    OpenChanged(dir / "丙.qh");
    const std::uint32_t opened = FileIdentityOf(file);
    EXPECT_NE(opened, 0u);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    doc.SetSchoolJiancheng("二中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(FileIdentityOf(file), opened);
    ReplaceOpenFile();
    ASSERT_EQ(SaveWholeTo(dir / "丁.qh"), 1);
    EXPECT_NE(FileIdentityOf(dir / "丁.qh"), 0u);
    EXPECT_NE(FileIdentityOf(dir / "丁.qh"), opened);
}

// A stick pulled while a save commits: SQLite's writes into the file fail from the second on,
// its rollback's too, and its journal stays beside the file. The file keeps SQLite's header
// (the signature goes on only once a save's journal is gone), so that the next open rolls the
// journal back and says so. Where one write fails and the rollback goes through, the
// signature that cannot be written back (the stick gone) adds no word: each time the save
// says once what the disk did, with the offer of the whole save.
TEST_F(WholeSaveTest, ACommitCutShortLeavesItsJournalToTheNextOpenAndSaysOneThing) {
    const fs::path stick = dir / "U盘";
    fs::create_directories(stick);
    file = stick / "课表.qh";
    WriteLargeTimetable(file, kSmallSchool);
    TrackedDoc before;
    Reload(before);
    const std::string sqliteHeader(kSqliteFileHeader.begin(), kSqliteFileHeader.end());
    const auto addTeachers = [&](int first) {
        for (int i = first; i < first + 200; ++i) {
            const std::string id = "N" + FormatInt(i);
            TrackAdd(doc.D().TeacherInfo, jgTeacherInfo{id, "新来的老师" + id, id, "", ""}, doc.Sink(), 0, 0);
        }
    };
    const auto expectOneWordOfTheDisk = [&] {
        ASSERT_EQ(host.messages.size(), 1u) << ::testing::PrintToString(Texts());
        EXPECT_THAT(Texts()[0], ::testing::StartsWith(std::string(kCourseFileDiskErrorText) + "\r\n" +
                                                      std::string(kSqliteSaidText)));
        EXPECT_THAT(Texts()[0], ::testing::EndsWith("\r\n" + kSaveWholeQuestion));
    };

    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    addTeachers(1000);
    {
        const FailingWrites failing(file, 2);
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
    }
    expectOneWordOfTheDisk();
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), sqliteHeader);
    EXPECT_TRUE(HasHotJournal(file));
    // The stick back, 保存 again: the file holds that save, cut short by the disk.
    const std::string cut = ReadFileBytes(file);
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string(kCourseFileSaveFailedOnDiskText) + "\r\n" +
                                                kSaveWholeQuestion});
    EXPECT_TRUE(ReadFileBytes(file) == cut);
    host.Clear();
    host.Answer(MsgResult::No);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    host.Clear();
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
    ExpectSameStoredRows(doc, before);
    EXPECT_FALSE(HasHotJournal(file));

    addTeachers(2000);
    {
        const FailingWrites failing(file, 2, 1);
        const FailingHeadWrites unsignable(stick, ENODEV, FailingHeadWrites::Step::Write,
                                           FailingHeadWrites::Swap::Sign);
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
    }
    expectOneWordOfTheDisk();
    EXPECT_FALSE(fs::exists(RollbackJournalPath(file)));
    host.Clear();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    ExpectFileHoldsWorkingRows();
}

// A save's commit deletes its journal, and the folder is synced after that delete and before
// the signature goes on: a disk that keeps the file's bytes but not the folder's last change
// (a stick pulled right after 保存) can never hold the new, signed file with the old journal.
TEST_F(CourseSaveTest, TheFolderIsSyncedAfterTheJournalGoesAndBeforeTheSignature) {
    fs::create_directories(dir / "盘");
    file = dir / "盘" / "课表.qh";
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    TrackAdd(doc.D().SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
    std::vector<std::string> order;
    {
        const RecordedFileOrder recorded(dir / "盘");
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        order = recorded.Events();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"restore header 课表.qh", "delete 课表.qh-journal", "sync folder",
                                               "sign 课表.qh"}));
}

// What lies in the journal's place is looked at, a link not followed, before anything is
// written: a FIFO (whose open would wait for a writer for ever), a socket, a device, a folder
// or a link there refuses the open, which names it, and file and node stay as they are,
// whether the file carries the signature or SQLite's header. Opened in a child with a bound,
// so that an open that waits fails the test instead of hanging it.
TEST_F(CourseSaveTest, WhatLiesInTheJournalsPlaceIsNamedAndTheFileLeftAsItIs) {
    file = dir / "课表.qh";
    CourseFileBuilder(file).SampleRows(1).Finish();
    const std::string signedBytes = ReadFileBytes(file);
    ASSERT_EQ(WriteJetHeader(file), 1);
    const std::string plainBytes = ReadFileBytes(file);
    const fs::path journal = RollbackJournalPath(file);
    WriteFileBytes(dir / "别处的日志", "\xd9\xd5\x05\xf9 a journal SQLite would roll back");
    struct Node {
        std::string what;    // as the text names it
        std::string made;    // of MakeNonRegularTargets: "" for none
        JournalNode kind;
    };
    std::vector<Node> nodes = {{"管道(FIFO)", "管道", JournalNode::Fifo},
                               {"套接字", "套接字", JournalNode::Socket},
                               {"文件夹", "", JournalNode::Folder},
                               {"符号链接", "", JournalNode::Link}};
    if (::geteuid() == 0) nodes.push_back({"设备", "设备", JournalNode::Device});
    int round = 0;
    for (const Node& node : nodes) {
        for (const std::string* bytes : {&signedBytes, &plainBytes}) {
            SCOPED_TRACE(node.what + (bytes == &signedBytes ? " beside a signed file" : " beside SQLite's header"));
            WriteFileBytes(file, *bytes);
            const fs::path scratch = dir / ("节点" + std::to_string(++round));
            fs::create_directory(scratch);
            fs::remove_all(journal);
            if (!node.made.empty()) {
                MakeNonRegularTargets(scratch, "");
                fs::rename(scratch / node.made, journal);
            } else if (node.kind == JournalNode::Folder) {
                fs::create_directory(journal);
            } else {
                fs::create_symlink(dir / "别处的日志", journal);
            }
            EXPECT_EQ(RefusedInChild(file, CourseFileProblem::JournalNotAFile), "");
            EXPECT_TRUE(ReadFileBytes(file) == *bytes);
            EXPECT_EQ(JournalNodeOf(file), node.kind);
            EXPECT_EQ(CourseFileProblemText(CourseFileProblem::JournalNotAFile, file),
                      "课程表文件旁边的日志文件的位置上(课表.qh-journal)是一个" + node.what +
                          ",不是SQLite的日志文件,没有打开.请把它移到别处或删除后再打开.");
        }
    }
    EXPECT_EQ(ReadFileBytes(dir / "别处的日志"), "\xd9\xd5\x05\xf9 a journal SQLite would roll back");
}

// A folder that cannot be written, beside a journal SQLite would roll back (another user's
// folder whose write bits are cleared, where the tests run as root): a signed file's journal
// cannot be renamed aside, the journal of a save cut short could not be deleted once played.
// Either way the open is refused, saying what stands in its way, and file and journal stay as
// they are.
TEST_F(CourseSaveTest, AJournalInAFolderThatCannotBeWrittenIsLeftAsItIs) {
    const fs::path folder = dir / "只读";
    fs::create_directory(folder);
    const fs::path work = folder / "课表.qh";
    const fs::path journal = RollbackJournalPath(work);
    WriteLargeTimetable(work, kSmallSchool);
    const std::string signedBytes = ReadFileBytes(work);
    ASSERT_EQ(KilledSave(work, 3), " (the child ended abnormally)");
    const std::string cut = ReadFileBytes(work), own = ReadFileBytes(journal);
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::string file, journal;
        CourseFileProblem problem;
    };
    const Case cases[] = {
        {"a journal beside a signed file", signedBytes, "\xd9\xd5\x05\xf9 the journal of another file",
         CourseFileProblem::JournalNotMovedAside},
        {"the journal of a save cut short", cut, own, CourseFileProblem::UnfinishedSaveReadOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(folder, fs::perms(0755));
        WriteFileBytes(work, c.file);
        WriteFileBytes(journal, c.journal);
        if (root)
            for (const fs::path& p : {folder, work, journal}) ASSERT_EQ(::chown(p.c_str(), kOtherUserId, kOtherUserId), 0);
        fs::permissions(folder, fs::perms(0555));
        EXPECT_EQ(RefusedInChild(work, c.problem, root ? std::optional<uid_t>(kOtherUserId) : std::nullopt), "");
        EXPECT_TRUE(ReadFileBytes(work) == c.file);
        EXPECT_TRUE(ReadFileBytes(journal) == c.journal);
    }
    fs::permissions(folder, fs::perms(0755));
}

// A power cut that tears a sector. The journal's first sector torn as the journal was synced,
// before any page of the file was written: no journal to SQLite, which opens the file whole,
// and neither to the program. The file's first bytes torn as the commit wrote page 1, its own
// journal whole: the rest of page 1's header shows the journal to be the file's own, and it
// is rolled back as SQLite rolls it back on a copy; so too where page 1's header sector kept
// its bytes from before the save and a sector past it was torn. The file's whole first sector
// torn: nothing shows whose the journal is, and the open says that a save was cut short and
// both are kept.
TEST_F(CourseSaveTest, ATornSectorIsJudgedAsSQLiteRollsItBack) {
    TrackedDoc before;
    WriteSmallSchool(before);
    // Its identity given once, which each cut copy keeps.
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    const fs::path work = dir / "课表.qh";
    const fs::path journal = RollbackJournalPath(work);
    const auto cutAt = [&](int nth) {
        fs::remove(work);
        fs::copy_file(file, work);
        EXPECT_EQ(KilledSave(work, nth), " (the child ended abnormally)");
        return std::pair{ReadFileBytes(work), ReadFileBytes(journal)};
    };
    const auto [untouched, synced] = cutAt(1);
    const auto [written, own] = cutAt(3);
    const auto torn = [](std::string bytes, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(0xA5);
        return bytes;
    };

    {
        SCOPED_TRACE("the journal's first sector torn before any page was written");
        WriteFileBytes(work, untouched);
        WriteFileBytes(journal, torn(synced, 512));
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(work.string()), 1);
        EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
        ExpectSameStoredRows(doc, before);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
    {
        SCOPED_TRACE("the file's first bytes torn, its own journal whole");
        WriteFileBytes(work, torn(written, 15));
        WriteFileBytes(journal, own);
        const SqliteRollback sqlite = RollBackAsSqliteDoes(work, dir / "SQLite");
        ASSERT_EQ(sqlite.error, "");
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(work.string()), 1);
        EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
        ExpectSameStoredRows(doc, before);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_TRUE(ReadFileBytes(work).substr(15) == sqlite.file.substr(15));
    }
    {
        SCOPED_TRACE("page 1's header sector as before the save, a sector past it torn");
        std::string garbled = written;
        garbled.replace(0, 512, untouched.substr(0, 512));
        garbled.replace(512, 512, std::string(512, static_cast<char>(0xA5)));
        WriteFileBytes(work, garbled);
        WriteFileBytes(journal, own);
        const SqliteRollback sqlite = RollBackAsSqliteDoes(work, dir / "SQLite过");
        ASSERT_EQ(sqlite.error, "");
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(work.string()), 1) << ::testing::PrintToString(MessageTexts(host));
        EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
        ExpectSameStoredRows(doc, before);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_TRUE(ReadFileBytes(work).substr(15) == sqlite.file.substr(15));
    }
    {
        SCOPED_TRACE("the file's whole first sector torn");
        const std::string garbled = torn(written, 512);
        WriteFileBytes(work, garbled);
        WriteFileBytes(journal, own);
        host.Clear();
        EXPECT_EQ(doc.OpenCourseFile(work.string()), 0);
        EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::UnfinishedSaveTornFile);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(ReadFileBytes(work) == garbled);
        EXPECT_TRUE(ReadFileBytes(journal) == own);
    }
}

// Following the refusal's way on with a file a power cut tore as a save wrote it: a sector of
// a page of the save garbled (the teachers', or page 1's past its header), its journal moved
// to another folder, the open. SQLite finds the file damaged and the open says so, leaving
// the file byte for byte as it was (SQLite's header, no signature); the journal moved back,
// the next open brings the file back as it was before that save.
TEST_F(CourseSaveTest, AnOpenThatFailsLeavesTheFileAsItWasForItsJournal) {
    TrackedDoc before;
    WriteSmallSchool(before);
    const fs::path work = dir / "课表.qh";
    const fs::path journal = RollbackJournalPath(work);
    const fs::path away = dir / "别处" / journal.filename();
    fs::create_directories(away.parent_path());
    const auto teachers = static_cast<std::uint32_t>(VariantToInt(Query("SELECT rootpage FROM sqlite_schema WHERE name = 'TeacherInfo'")));
    const struct {
        const char* torn;
        std::uint32_t page;
        std::size_t sector;  // from the page's end
    } cases[] = {
        {"a sector of the teachers' page", teachers, 0},
        {"the last sector of page 1, which holds the tables' records", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.torn);
        fs::remove(work);
        fs::copy_file(file, work);
        ASSERT_EQ(KilledSave(work, 1), " (the child ended abnormally)");
        std::string torn = ReadFileBytes(work);
        const std::string own = ReadFileBytes(journal);
        const std::size_t pageSize = JournalField(own, 24);
        ASSERT_EQ(std::ranges::count(JournalRecordPages(own), c.page), 1);
        const std::size_t at = c.sector ? c.page * pageSize - 512 * c.sector : (c.page - 1) * pageSize;
        torn.replace(at, 512, std::string(512, static_cast<char>(0xA5)));
        WriteFileBytes(work, torn);
        fs::rename(journal, away);
        host.Clear();
        EXPECT_EQ(doc.OpenCourseFile(work.string()), 0);
        EXPECT_THAT(MessageTexts(host), ::testing::ElementsAre(::testing::StartsWith("文件已损坏,其中的数据无法读取.")));
        EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::None);
        EXPECT_TRUE(ReadFileBytes(work) == torn);
        fs::rename(away, journal);
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(work.string()), 1) << ::testing::PrintToString(MessageTexts(host));
        EXPECT_EQ(MessageTexts(host), std::vector<std::string>{std::string(kUnfinishedSaveRolledBackText)});
        ExpectSameStoredRows(doc, before);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// A journal beside a signed file that another program takes away while the open sets it aside
// is nothing to set aside: the open goes on without a word.
TEST_F(CourseSaveTest, AJournalGoneWhileItIsSetAsideIsNothingToSetAside) {
    TrackedDoc before;
    WriteSmallSchool(before);
    const fs::path journal = RollbackJournalPath(file);
    WriteFileBytes(journal, "\xd9\xd5\x05\xf9 another file's journal");
    struct GoneAtTheRename {
        explicit GoneAtTheRename(const fs::path& journal) {
            SetCommitRenameForTesting([journal](unsigned) {
                fs::remove(journal);
                return 0;
            });
        }
        ~GoneAtTheRename() { SetCommitRenameForTesting(nullptr); }
    };
    {
        const GoneAtTheRename gone(journal);
        host.Clear();
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1) << static_cast<int>(doc.OpenProblem());
    }
    EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
    ExpectSameStoredRows(doc, before);
}

// A journal another user left in a shared folder with the sticky bit, where only its owner
// may rename or remove it: beside a signed file it cannot be set aside, beside the file its
// save cut short it cannot be played (SQLite deletes it once played). Either way the open
// says whose it is, not that the folder is read-only, and file and journal stay as they are.
// 备份 onto that name replaces nothing and says why.
TEST_F(WholeSaveTest, AnotherUsersJournalInASharedFolderIsNamedAndLeftAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can leave another user's journal in a shared folder here";
    const uid_t me = kOtherUserId + 1;
    const fs::path shared = dir / "共享";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path work = shared / "课表.qh";
    const fs::path journal = RollbackJournalPath(work);
    WriteLargeTimetable(work, kSmallSchool);
    const std::string signedBytes = ReadFileBytes(work);
    ASSERT_EQ(KilledSave(work, 3), " (the child ended abnormally)");
    const std::string cut = ReadFileBytes(work), own = ReadFileBytes(journal);
    const fs::path source = dir / "源.qh";
    WriteLargeTimetable(source, kSmallSchool);
    fs::permissions(source, fs::perms(0644));
    const auto leave = [&](const std::string& bytes) {
        WriteFileBytes(work, bytes);
        WriteFileBytes(journal, own);
        ASSERT_EQ(::chown(work.c_str(), me, me), 0);
        ASSERT_EQ(::chown(journal.c_str(), kOtherUserId, kOtherUserId), 0);
        fs::permissions(journal, fs::perms(0644));
    };
    const struct {
        const char* what;
        const std::string& file;
        CourseFileProblem problem;
    } cases[] = {
        {"beside a signed file", signedBytes, CourseFileProblem::JournalOfOtherUser},
        {"the journal of a save cut short", cut, CourseFileProblem::UnfinishedSaveOtherUsersJournal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        leave(c.file);
        EXPECT_EQ(RefusedInChild(work, c.problem, me), "");
        EXPECT_TRUE(ReadFileBytes(work) == c.file);
        EXPECT_TRUE(ReadFileBytes(journal) == own);
    }
    EXPECT_EQ(CourseFileProblemText(CourseFileProblem::JournalOfOtherUser, work),
              "旁边的日志文件(课表.qh-journal)不属于该文件,要先把它改名保留才能打开,但它是其他用户(用户号54321)的文件,"
              "这个共享文件夹只允许它的主人改名或删除它,没有打开.请让用户号54321或管理员把它移到别处后再打开.");
    EXPECT_THAT(CourseFileProblemText(CourseFileProblem::UnfinishedSaveOtherUsersJournal, work),
                ::testing::HasSubstr("这个日志文件是其他用户(用户号54321)的"));

    SCOPED_TRACE("备份");
    leave(signedBytes);
    EXPECT_EQ(RunInChild([&]() -> std::string {
                  const int err = CopyCourseFile(work, source, host);
                  return err == kReplaceOtherUsersJournal ? "" : "copied: " + FormatInt(err);
              },
              me),
              "");
    EXPECT_TRUE(ReadFileBytes(work) == signedBytes);
    EXPECT_TRUE(ReadFileBytes(journal) == own);
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 2);
}

// A save's journal that names a super-journal no longer there: SQLite deletes it without a
// page played. The open says nothing of a save brought back, and the file opens as it lies.
TEST_F(CourseSaveTest, ASaveBroughtBackIsSaidOnlyWherePagesWereRestored) {
    TrackedDoc before;
    WriteSmallSchool(before);
    const fs::path work = dir / "课表.qh";
    fs::copy_file(file, work);
    ASSERT_EQ(KilledSave(work, 1), " (the child ended abnormally)");
    const fs::path journal = RollbackJournalPath(work);
    WriteFileBytes(journal, WithSuperJournal(ReadFileBytes(journal), (dir / "不在了").string()));
    ASSERT_EQ(JudgeRollbackJournal(work).verdict, RollbackJournal::None);
    host.Clear();
    ASSERT_EQ(doc.OpenCourseFile(work.string()), 1);
    EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(MessageTexts(host));
    ExpectSameStoredRows(doc, before);
    EXPECT_FALSE(fs::exists(journal));
}

TEST_F(CourseSaveTest, ClosingAsksOnlyAboutChanges) {
    const TriggersOnForTesting triggers;
    struct Case {
        const char* name;
        bool change;
        Answer answer;
        bool failingSave;
        int result;
        bool open;
    };
    const Case cases[] = {
        {"unchanged", false, Answer::None, false, 1, false},
        {"no", true, Answer::No, false, 1, false},
        {"cancel", true, Answer::Cancel, false, 0, true},
        {"yes", true, Answer::Yes, false, 1, false},
        {"yes, failing save", true, Answer::Yes, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        file = here / "t.qh";
        fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
        if (c.failingSave)
            ExecOn(file,
                   "CREATE TRIGGER refuse BEFORE INSERT ON SubjectInfo BEGIN SELECT RAISE(ABORT, 'refused'); END",
                   appDir.path());
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        if (c.change) TrackAdd(doc.D().SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
        const std::string before = ReadFileBytes(file);
        host.Clear();
        if (c.answer == Answer::Yes) host.Answer(MsgResult::Yes);
        if (c.answer == Answer::No) host.Answer(MsgResult::No);
        if (c.answer == Answer::Cancel) host.Answer(MsgResult::Cancel);

        EXPECT_EQ(doc.CloseCourseFile(), c.result);
        // The views go with the timetable, and only with it.
        EXPECT_EQ(host.closeViewCalls, c.open ? 0 : 1);
        EXPECT_EQ(host.PendingAnswers(), 0u);
        if (c.answer != Answer::None) {
            ASSERT_FALSE(host.messages.empty());
            EXPECT_EQ(host.messages[0].text, "课程表数据有变动,是否保存?");
            EXPECT_EQ(host.messages[0].caption, "提示");
            EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(host.messages[0].icon, MsgIcon::None);
            EXPECT_EQ(host.messages[0].owner, MsgOwner::MainWindow);
        } else {
            EXPECT_TRUE(host.messages.empty());
        }
        EXPECT_EQ(doc.IsOpen(), c.open ? 1 : 0);
        if (c.open) {
            EXPECT_EQ(doc.IsChanged(), 1);
            EXPECT_EQ(doc.Data().SubjectInfo.inserts.GetCount(), 1);
            EXPECT_EQ(doc.FilePath(), file.string());
        } else {
            EXPECT_EQ(doc.FilePath(), "");
            EXPECT_EQ(doc.Data().SubjectInfo.working.GetCount(), 0);
        }
        if (c.answer == Answer::No || c.answer == Answer::Cancel || c.failingSave) {
            EXPECT_EQ(ReadFileBytes(file), before);
        }
        if (c.answer == Answer::Yes && !c.failingSave) {
            EXPECT_EQ(Count("SubjectInfo"), 1);
        }
        EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);

        if (c.open) {
            // A second close asks again; No lets the timetable go.
            host.Clear();
            host.Answer(MsgResult::No);
            EXPECT_EQ(doc.CloseCourseFile(), 1);
            EXPECT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.closeViewCalls, 1);
        }
        EXPECT_EQ(doc.CloseCourseFile(), 0);  // nothing open
    }
}

// ---- copying ----

TEST_F(CourseSaveTest, ACopyIsCompleteAndIndependent) {
    OpenTemplate();
    CourseDocData& d = doc.D();
    TrackAdd(d.SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    TrackDelete(d.SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
    TrackAdd(d.SubjectInfo, jgSubjectInfo{"002", "数学", "数", 1}, doc.Sink(), 0, 0);
    doc.SetSchoolJiancheng("一中");

    host.Clear();
    ScriptedHost engineHost;
    TrackedDoc copy;
    copy.SetHost(&engineHost);
    TrackAdd(copy.D().TeacherInfo, jgTeacherInfo{"T1", "张三", "张", "", ""}, copy.Sink(), 0, 0);
    copy.D().TeacherInfo.stored.Insert(jgTeacherInfo{"T2", "李四", "李", "", ""});
    copy.CopyFrom(doc);

    EXPECT_EQ(copy.Data().TeacherInfo.working.GetCount(), 0);
    EXPECT_EQ(copy.Data().TeacherInfo.stored.GetCount(), 0);
    EXPECT_EQ(copy.Data().SubjectInfo.deletes.GetCount(), 1);
    EXPECT_EQ(copy.Data().SubjectInfo.inserts.GetCount(), 1);
    EXPECT_EQ(copy.Data().SubjectInfo.stored.GetById("001").quancheng, "语文");
    EXPECT_EQ(copy.WorkingSchool().info.SchoolJiancheng, "一中");
    EXPECT_EQ(copy.StoredSchool().info.SchoolJiancheng, "");
    // Flags, path and host stay the copy's own.
    EXPECT_EQ(copy.IsOpen(), 0);
    EXPECT_EQ(copy.IsChanged(), 1);
    EXPECT_EQ(copy.FilePath(), "");
    EXPECT_EQ(&copy.host(), &engineHost);

    TrackAdd(copy.D().SubjectInfo, jgSubjectInfo{"003", "英语", "英", 1}, copy.Sink(), 0, 0);
    TrackDelete(d.SubjectInfo, jgSubjectInfo{"002", "数学", "数", 1}, doc.Sink(), 0, 0);
    EXPECT_EQ(copy.Data().SubjectInfo.working.GetCount(), 2);
    EXPECT_EQ(doc.Data().SubjectInfo.working.GetCount(), 0);
    EXPECT_TRUE(host.hints.empty());
    EXPECT_TRUE(engineHost.hints.empty());
    EXPECT_TRUE(copy.CanCloseFrame());
}

// A trigger stored in the file does not run during a save: the teachers stay.
TEST_F(CourseSaveTest, ATriggerInTheFileNeverRuns) {
    OpenTemplate();
    CourseDocData& d = doc.D();
    TrackAdd(d.TeacherInfo, jgTeacherInfo{"001", "张三", "张", "", ""}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    ExecOn(file, "CREATE TRIGGER wipe AFTER INSERT ON CourseAll BEGIN DELETE FROM TeacherInfo; END", appDir.path());
    host.Answer(MsgResult::No);  // the close tells the other write and offers the whole save
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    jgCourseAll lesson;
    lesson.id = "00001";
    lesson.banji = "01001";
    TrackAdd(d.CourseAll, lesson, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(Count("CourseAll"), 1);
    EXPECT_EQ(Count("TeacherInfo"), 1);
}

}  // namespace
