// The key indexes the save searches, and the rows it finds by key in every table: indexes a
// file lacks or holds otherwise, entries that mislead the save, keys held otherwise than they
// read, and the checks under the write lock before a commit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "document/change_tracking.h"
#include "document/course_doc.h"
#include "document/course_rows.h"
#include "document/course_save_fixtures.h"
#include "document/course_save_statements.h"
#include "document/file_signature.h"
#include "document/values.h"
#include "platform/db.h"
#include "support/course_doc_rows.h"
#include "support/course_file_builder.h"
#include "support/file_bytes.h"
#include "support/large_timetable.h"
#include "support/school_file.h"
#include "support/scripted_host.h"

namespace course_save_test {
namespace {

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

// ---- every table the save finds rows of by key ----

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
        EXPECT_TRUE(FileHolds(file, before));

        const fs::path saved = dir / (deleted ? "删-新.qh" : "改-新.qh");
        ASSERT_EQ(SaveWholeTo(saved), 1);
        EXPECT_TRUE(FileHolds(file, before));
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
            EXPECT_TRUE(FileHolds(file, before));

            const fs::path saved = dir / ("教师" + std::to_string(round++) + "-新.qh");
            ASSERT_EQ(SaveWholeTo(saved), 1);
            EXPECT_TRUE(FileHolds(file, before));
            file = saved;
            ExpectFileHoldsWorkingRows();
            EXPECT_EQ(QueryTexts(file, "SELECT ID || ' ' || phone FROM TeacherInfo ORDER BY ID", appDir.path()),
                      (deleted ? std::vector<std::string>{"0004 电话0004", "0006 电话0006"}
                               : std::vector<std::string>{"0004 电话0004", "0005 新电话", "0006 电话0006"}));
            ASSERT_EQ(doc.CloseCourseFile(), 1);
        }
    }
}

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
                EXPECT_TRUE(FileHolds(file, before));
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
    EXPECT_TRUE(FileHolds(file, before));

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
    const BeforeSaveLock hook([&] {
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
        EXPECT_TRUE(FileHolds(file, before));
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
        EXPECT_TRUE(FileHolds(file, before));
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
    EXPECT_TRUE(FileHolds(file, before));

    const fs::path saved = dir / "新.qh";
    ASSERT_EQ(SaveWholeTo(saved), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{said});
    EXPECT_TRUE(FileHolds(file, before));
    file = saved;
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(Count("CourseAll"), lessons);
    EXPECT_EQ(Count("TeacherInfo WHERE ID='T999'"), 1);
    EXPECT_EQ(QueryTexts(file, "PRAGMA integrity_check", appDir.path()), std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace course_save_test
