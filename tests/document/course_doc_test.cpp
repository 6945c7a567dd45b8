#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "document/course_doc.h"
#include "document/file_signature.h"
#include "document/values.h"
#include "platform/exception.h"
#include "platform/globals.h"
#include "platform/profile.h"
#include "support/course_doc_rows.h"
#include "support/course_file_builder.h"
#include "support/document_on_disk.h"
#include "support/file_bytes.h"
#include "support/held_connection.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kSignature(kCourseFileSignature.begin(), kCourseFileSignature.end());

// The pending updates of the slot list do not exist at all.
template <class G>
concept HasUpdates = requires(G g) { g.updates; };
static_assert(!HasUpdates<decltype(CourseDocData::TimesliceInfo)>);
static_assert(HasUpdates<decltype(CourseDocData::Banzhuren_guding_timeslice)>);
// A whole document's data copies by assignment (the scheduling engine's private copy).
static_assert(std::is_copy_assignable_v<CourseDocData>);

// Rows of table T in each block: stored, working, inserts, deletes, updates (-1: no block).
template <CourseTable T>
std::vector<int> BlockCounts(const CourseDocData& d) {
    const auto& g = CourseGroup<T>(d);
    std::vector<int> n{BlockRowCount<T>(g.stored), BlockRowCount<T>(g.working), BlockRowCount<T>(g.inserts),
                       BlockRowCount<T>(g.deletes), -1};
    if constexpr (requires { g.updates; }) n[4] = BlockRowCount<T>(g.updates);
    return n;
}

// Every block of every table empty, both school structures at their defaults.
::testing::AssertionResult IsEmptyDocument(const CCourseDoc& doc) {
    std::string bad;
    ForEachGroupTable([&]<CourseTable T>() {
        for (int n : BlockCounts<T>(doc.Data()))
            if (n > 0) bad += std::string(CourseTableDef(T).name) + " ";
    });
    for (const SchoolStructure* s : {&doc.StoredSchool(), &doc.WorkingSchool()}) {
        if (RowText(s->info) != RowText(jgSchoolInfo{})) bad += "school record ";
        if (s->xingqi.GetCount() != 0 || !s->slots.empty()) bad += "school days/slots ";
    }
    if (!bad.empty()) return ::testing::AssertionFailure() << "not empty: " << bad;
    return ::testing::AssertionSuccess();
}

class CourseDocTest : public DocumentOnDiskTest<> {
protected:
    fs::path TemplateCopy(const std::string& name = "new.qh") {
        const auto file = dir / name;
        fs::copy_file(TemplateFile(), file);
        return file;
    }
    // Loads the file through a connection of its own (the file stays as it is).
    int Load(const fs::path& file) {
        SignedFileConnection c(file, appDir.path(), host);
        const int r = doc.LoadAllTables(c.Connect());
        c.Disconnect();
        c.Sign();
        return r;
    }
};

TEST_F(CourseDocTest, NewDocumentIsEmptyAndClosed) {
    EXPECT_EQ(doc.IsOpen(), 0);
    EXPECT_EQ(doc.IsChanged(), 0);
    EXPECT_EQ(doc.FilePath(), "");
    EXPECT_EQ(doc.CourseName(), "");
    EXPECT_TRUE(IsEmptyDocument(doc));
    EXPECT_EQ(doc.StoredSchool().info.SchoolName, "测试学校");
    EXPECT_EQ(doc.WorkingSchool().info.KaixueRiqi, DateTime::FromFields(2010, 3, 28, 13, 28, 0));
}

TEST_F(CourseDocTest, OpeningTheTemplate) {
    const fs::path file = TemplateCopy();
    WriteFileBytes(appDir / "CourseData.dat", "stale");
    const std::string path = (dir / "." / "new.qh").string();  // kept as passed, not normalised
    EXPECT_EQ(doc.OpenCourseFile(path), 1);
    EXPECT_EQ(doc.IsOpen(), 1);
    EXPECT_EQ(doc.IsChanged(), 0);
    EXPECT_EQ(doc.FilePath(), path);
    EXPECT_EQ(doc.CourseName(), "");
    EXPECT_TRUE(IsEmptyDocument(doc));
    EXPECT_EQ(host.invalidations, 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
    EXPECT_FALSE(fs::exists(appDir / "CourseData.dat"));

    // A second open changes nothing, whichever file it names.
    const fs::path other = dir / "other.qh";
    CourseFileBuilder(other).SampleRows(1).Finish();
    const std::string otherBytes = ReadFileBytes(other);
    EXPECT_EQ(doc.OpenCourseFile(other.string()), 0);
    EXPECT_EQ(doc.FilePath(), path);
    EXPECT_EQ(doc.IsOpen(), 1);
    EXPECT_TRUE(IsEmptyDocument(doc));
    EXPECT_TRUE(FileHolds(other, otherBytes));
    EXPECT_EQ(host.invalidations, 1);
}

TEST_F(CourseDocTest, OpenActsOnTheMainDocument) {
    TemplateCopy();
    CCourseDoc copy;  // e.g. the scheduling engine's, without a host
    EXPECT_EQ(copy.OpenCourseFile((dir / "new.qh").string()), 1);
    EXPECT_EQ(doc.IsOpen(), 1);
    EXPECT_EQ(copy.IsOpen(), 0);
    EXPECT_EQ(host.invalidations, 1);
}

TEST_F(CourseDocTest, FilesThatAreNoTimetableFailSilentlyAndStayUntouched) {
    const std::pair<const char*, std::string> cases[] = {
        {"text", "第一节,语文\r\n"},
        {"image", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0')},
        {"short", kSignature.substr(0, 14)},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        const auto file = dir / (std::string(what) + ".qh");
        WriteFileBytes(file, content);
        EXPECT_EQ(doc.OpenCourseFile(file.string()), 0);
        EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::NotACourseFile);
        EXPECT_TRUE(FileHolds(file, content));
    }
    EXPECT_EQ(doc.OpenCourseFile((dir / "missing.qh").string()), 0);
    EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::None);
    EXPECT_FALSE(fs::exists(dir / "missing.qh"));

    const fs::path locked = TemplateCopy("locked.qh");
    const std::string lockedBytes = ReadFileBytes(locked);
    fs::permissions(locked, fs::perms::owner_read);
    if (::access(locked.c_str(), W_OK) != 0) {
        EXPECT_EQ(doc.OpenCourseFile(locked.string()), 0);
        EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::ReadOnly);
        EXPECT_TRUE(FileHolds(locked, lockedBytes));
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.IsOpen(), 0);
    EXPECT_EQ(host.invalidations, 0);
}

// Two processes (two users on a shared folder) open one timetable at the same moment,
// round after round: each open either succeeds or says that the file is in use, and the
// file ends as it was, signed.
TEST_F(CourseDocTest, TwoProcessesOpeningOneFileAtOnceEachOpenOrSayWhy) {
    const fs::path file = TemplateCopy("shared.qh");
    // Its first open gives it its identity; the opens after it change nothing.
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    const std::string before = ReadFileBytes(file);
    ASSERT_EQ(before.substr(0, 15), kSignature);
    constexpr int kRounds = 50;
    struct Tally {
        int opened = 0;
        int inUse = 0;
        int other = 0;
        char firstOther[512] = {};  // the first other outcome's messages, "" when silent
    };
    struct Shared {
        pthread_barrier_t round;
        Tally tally[2];
    };
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Shared{};
    pthread_barrierattr_t attr;
    pthread_barrierattr_init(&attr);
    pthread_barrierattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    ASSERT_EQ(pthread_barrier_init(&shared->round, &attr, 2), 0);

    pid_t children[2] = {};
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        if (children[c] < 0) {
            if (c == 1) ::kill(children[0], SIGKILL);  // it would wait for its partner for ever
            FAIL() << "fork: " << std::strerror(errno);
        }
        if (children[c] != 0) continue;
        Tally& t = shared->tally[c];
        for (int round = 0; round < kRounds; ++round) {
            pthread_barrier_wait(&shared->round);
            host.Clear();
            const int opened = doc.OpenCourseFile(file.string());
            if (opened && host.messages.empty()) {
                ++t.opened;
            } else if (!opened && host.messages.size() == 1 &&
                       host.messages[0].text == "文件正被其他程序使用,请稍后再试.") {
                ++t.inUse;
            } else if (t.other++ == 0) {
                std::string seen = "opened " + std::to_string(opened) + ":";
                for (const auto& m : host.messages) seen += " [" + m.text + "]";
                std::strncpy(t.firstOther, seen.c_str(), sizeof t.firstOther - 1);
            }
            doc.CloseCourseFile();
        }
        ::_exit(0);
    }
    // A child that dies leaves its partner waiting at the barrier: the partner is ended too.
    for (int running = 2; running > 0; --running) {
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, 0);
        ASSERT_TRUE(done == children[0] || done == children[1]);
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        EXPECT_TRUE(clean) << "child " << done << " status " << status;
        if (!clean && running == 2) ::kill(done == children[0] ? children[1] : children[0], SIGKILL);
    }
    for (const Tally& t : shared->tally) {
        EXPECT_EQ(t.opened + t.inUse + t.other, kRounds);
        EXPECT_EQ(t.other, 0) << "first: " << t.firstOther;
    }
    EXPECT_TRUE(FileHolds(file, before));
    pthread_barrier_destroy(&shared->round);
    ::munmap(memory, sizeof(Shared));
}

// While another connection holds the file past the wait, the open says that the file is in
// use and changes nothing.
TEST_F(CourseDocTest, AFileAnotherConnectionHoldsIsSaidToBeInUse) {
    const ShortConnectionWait shortWait;
    const fs::path file = TemplateCopy();
    const std::string before = ReadFileBytes(file);
    {
        SignedFileConnection holder(file, appDir.path(), host);
        ASSERT_TRUE(holder.HeaderRestored());
        holder.Connect();
        EXPECT_EQ(doc.OpenCourseFile(file.string()), 0);
        EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::Busy);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "文件正被其他程序使用,请稍后再试.");
        EXPECT_EQ(host.messages[0].caption, "错误提示");
        EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
        EXPECT_EQ(doc.IsOpen(), 0);
    }
    EXPECT_TRUE(FileHolds(file, before));
    host.Clear();
    EXPECT_EQ(doc.OpenCourseFile(file.string()), 1);
    EXPECT_EQ(doc.OpenProblem(), CourseFileProblem::None);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CourseDocTest, SignedFileWithAForeignBodyFailsAtConnect) {
    const auto file = dir / "fake.qh";
    const std::string bytes = kSignature + std::string(4096, 'x');
    WriteFileBytes(file, bytes);
    EXPECT_EQ(doc.OpenCourseFile(file.string()), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind("该文件不是本程序的数据文件,或已严重损坏.\nADO访问出错:SQLite ", 0), 0u)
        << host.messages[0].text;
    EXPECT_EQ(host.messages[0].caption, "错误提示");
    EXPECT_TRUE(FileHolds(file, bytes));
    EXPECT_EQ(doc.IsOpen(), 0);
}

TEST_F(CourseDocTest, ReadOnlyConnectionIsRefused) {
    const fs::path file = TemplateCopy();
    WriteFileBytes(appDir / "Ado.ini", "[ADO]\r\nPath=C:\\old.qh\r\n");
    EXPECT_EQ(doc.OpenCourseFile(file.string(), DbOpenMode::ReadOnly), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "不能连接数据库:");
    EXPECT_EQ(host.messages[0].caption, "错误");
    EXPECT_EQ(GetProfileString(appDir / "Ado.ini", "ADO", "Path", "unset"), "");
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
    EXPECT_EQ(doc.IsOpen(), 0);
}

TEST_F(CourseDocTest, DocumentWithoutAHostIsSilent) {
    ScriptedHost current;
    current.Install();
    CCourseDoc silent;
    g_pCourseDoc = &silent;
    const auto file = dir / "fake.qh";
    WriteFileBytes(file, kSignature + std::string(4096, 'x'));
    EXPECT_EQ(silent.OpenCourseFile(file.string()), 0);
    TemplateCopy();
    EXPECT_EQ(silent.OpenCourseFile((dir / "new.qh").string()), 1);
    silent.UpdateAllViews(0x79);
    EXPECT_TRUE(current.events.empty());
    EXPECT_TRUE(host.events.empty());
}

TEST_F(CourseDocTest, UpdateAllViewsGoesThroughTheHost) {
    int view = 0;
    doc.UpdateAllViews(0x79);
    doc.UpdateAllViews(0x7a, &view, &view);
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x79, 0x7a}));
    EXPECT_EQ(host.hints[0].sender, nullptr);
    EXPECT_EQ(host.hints[1].sender, &view);
}

// ---- loading ----

TEST_F(CourseDocTest, EveryTableLoadsFieldByFieldWithWorkingEqualToStored) {
    const fs::path file = dir / "sample.qh";
    CourseFileBuilder(file).SampleRows(2).Finish();
    EXPECT_EQ(doc.OpenCourseFile(file.string()), 1);
    EXPECT_TRUE(host.messages.empty());
    const CourseDocData& d = doc.Data();

    // SchoolInfo: the first row only, in both school records and as the course name.
    std::string why;
    EXPECT_TRUE(MatchesSample<kSchoolInfo>(d.storedSchool.info, 0, &why)) << why;
    EXPECT_EQ(RowText(d.workingSchool.info), RowText(d.storedSchool.info));
    EXPECT_EQ(doc.CourseName(), SampleValue(kSchoolInfo, 2, 0).Get<std::string>());

    ForEachGroupTable([&]<CourseTable T>() {
        SCOPED_TRACE(std::string(CourseTableDef(T).name));
        const auto& g = CourseGroup<T>(d);
        const auto rows = BlockRows<T>(g.stored);
        ASSERT_EQ(rows.size(), 2u);
        std::set<int> seen;
        for (const auto& r : rows)
            for (int row : {0, 1})
                if (MatchesSample<T>(r, row)) seen.insert(row);
        EXPECT_EQ(seen, (std::set<int>{0, 1}));
        EXPECT_EQ(BlockTexts<T>(g.working), BlockTexts<T>(g.stored));
        const std::vector<int> counts = BlockCounts<T>(d);
        EXPECT_EQ(counts[2] + counts[3] + std::max(counts[4], 0), 0);
    });

    // Weekdays and slots of both school structures equal the working rows.
    for (const SchoolStructure* s : {&d.storedSchool, &d.workingSchool}) {
        EXPECT_EQ(BlockTexts<kXingqiInfo>(s->xingqi), BlockTexts<kXingqiInfo>(d.XingqiInfo.working));
        EXPECT_EQ(BlockTexts<kTimesliceInfo>(s->slots), BlockTexts<kTimesliceInfo>(d.TimesliceInfo.working));
    }
    EXPECT_EQ(doc.IsChanged(), 0);
}

TEST_F(CourseDocTest, FirstSchoolRowSlotCodesAndEqualKeys) {
    const fs::path file = dir / "f.qh";
    CourseFileBuilder b(file);
    b.RowByName(kSchoolInfo, {{"CourseName", "2024秋"}, {"Mornum", 4}})
        .RowByName(kSchoolInfo, {{"CourseName", "second"}})
        .Row(kTimesliceInfo, {213})
        .Row(kTimesliceInfo, {213})
        .Row(kTimesliceInfo, {112})
        .RowByName(kCourseAll, {{"id", "00001"}, {"Timeslice", 213}})
        .RowByName(kTeacherResWeekKejieNum, {{"teacher", "0001"}, {"Timeslice", 12}, {"num", 1}});
    b.Finish();
    EXPECT_EQ(doc.OpenCourseFile(file.string()), 1);
    EXPECT_EQ(doc.CourseName(), "2024秋");
    EXPECT_EQ(doc.WorkingSchool().info.CourseName, "2024秋");
    EXPECT_EQ(doc.StoredSchool().info.mornum, 4);
    EXPECT_EQ(doc.StoredSchool().info.SchoolName, "");  // NULL column over the default
    const std::vector<int> codes = [&] {
        std::vector<int> c;
        for (const Timeslice& t : doc.WorkingSchool().slots) c.push_back(t.GetCode());
        return c;
    }();
    EXPECT_EQ(codes, (std::vector<int>{112, 213, 213}));
    const jgCourseAll& lesson = doc.Data().CourseAll.working.GetAtById(0);
    EXPECT_EQ((std::vector<int>{lesson.ts.day, lesson.ts.wubie, lesson.ts.period}), (std::vector<int>{2, 1, 3}));
    const jgTeacherResWeekKejieNum limit = doc.Data().TeacherResWeekKejieNum.working.GetAt(0);
    EXPECT_EQ((std::vector<int>{limit.ts.day, limit.ts.wubie, limit.ts.period}), (std::vector<int>{0, 1, 2}));
}

TEST_F(CourseDocTest, NullsLeadingZerosDatesAndColumnCase) {
    const fs::path file = dir / "f.qh";
    CourseFileBuilder b(file);
    b.RenameColumn(kCourseAll, "hebanid", "HebanID").RenameColumn(kDaike, "zhouci", "ZHOUCI");
    b.Row(kDaike, {});  // every column NULL
    b.RowByName(kCourseAll, {{"id", "001"}, {"HebanID", "007"}});
    b.RowByName(kSubjectInfo, {{"id", "001"}, {"quancheng", "语文"}});
    b.RowByName(kZuoxiShijian, {{"wubie", 1}, {"dt_start", 0.333333}, {"dt_end", 40422}, {"xuhao", 1}});
    b.RowByName(kChangciInfo, {{"id", "001"}, {"riqi", 40422.0}});  // sdt and edt NULL
    b.Finish();
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    const CourseDocData& d = doc.Data();

    const jgDaike daike = d.Daike.working.GetAt(0);
    EXPECT_EQ(daike.qTeacher, "");
    EXPECT_EQ(daike.banjiNum, 0);
    EXPECT_EQ(daike.zhouci, 0);
    EXPECT_FALSE(daike.riqi.IsValid());
    EXPECT_EQ(daike.ts.GetCode(), 0);

    EXPECT_EQ(d.CourseAll.working.GetAtById(0).id, "001");
    EXPECT_EQ(d.CourseAll.working.GetAtById(0).hebanid, "007");
    EXPECT_EQ(d.SubjectInfo.working.GetAt(0).ID, "001");

    const jgZuoxiShijian bell = d.ZuoxiShijian.working.GetAt(0);
    EXPECT_EQ(bell.dt_start.Format("%H:%M"), "08:00");
    EXPECT_EQ(bell.dt_end.Format("%Y-%m-%d %H:%M:%S"), "2010-09-01 00:00:00");  // INTEGER in a date column

    const jgChangciInfo session = d.ChangciInfo.working.GetAt(0);
    EXPECT_EQ(session.riqi.Format("%Y-%m-%d %H:%M:%S"), "2010-09-01 00:00:00");
    EXPECT_FALSE(session.sdt.IsValid());
    EXPECT_FALSE(session.edt.IsValid());
}

TEST_F(CourseDocTest, MissingTableStopsTheLoadAndTheOpenFails) {
    const fs::path file = dir / "nofangjia.qh";
    CourseFileBuilder(file).SampleRows(1).DropTable(kFangjia).Finish();

    EXPECT_EQ(Load(file), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "读写数据文件时出错.\nADO访问出错:SQLite no such table: Fangjia\nSQL logic error");
    // The tables are checked before any row is read: nothing is loaded.
    ForEachGroupTable([&]<CourseTable T>() {
        const std::vector<int> n = BlockCounts<T>(doc.Data());
        EXPECT_EQ(n[0], 0) << CourseTableDef(T).name;
        EXPECT_EQ(n[1], 0) << CourseTableDef(T).name;
    });
    EXPECT_EQ(doc.IsChanged(), 0);

    host.Clear();
    EXPECT_EQ(doc.OpenCourseFile(file.string()), 0);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(doc.IsOpen(), 0);
    EXPECT_EQ(doc.CourseName(), "");
    EXPECT_EQ(doc.FilePath(), "");
    EXPECT_TRUE(IsEmptyDocument(doc));
    EXPECT_EQ(host.invalidations, 0);
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
}

TEST_F(CourseDocTest, MissingColumnFailsOnTheFirstRowOfItsTable) {
    const fs::path file = dir / "nozhouci.qh";
    CourseFileBuilder(file).SampleRows(1).DropColumn(kDaike, "zhouci").Finish();
    EXPECT_EQ(Load(file), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "读写数据文件时出错.\nADO访问出错:SQLite no such column: zhouci\nSQL logic error");
    EXPECT_EQ(BlockCounts<kDaike>(doc.Data())[0], 0);
    EXPECT_EQ(BlockCounts<kDaike>(doc.Data())[1], 0);
    EXPECT_EQ(BlockCounts<kCourseAll>(doc.Data())[1], 1);
}

TEST_F(CourseDocTest, PairTablesAreCopiedAfterTheirSecondTable) {
    const fs::path file = dir / "nohebankeb.qh";
    // The read stops at the first row of the second table of the pair.
    CourseFileBuilder(file).SampleRows(1).DropColumn(kHebankeB, "banji").Finish();
    EXPECT_EQ(Load(file), 0);
    EXPECT_EQ(doc.Data().Hebanke.stored.GetTCount(), 1);
    EXPECT_EQ(doc.Data().Hebanke.working.GetTCount(), 0);
}

TEST_F(CourseDocTest, EmptyTableWithoutAColumnLoads) {
    const fs::path file = dir / "nozaodu.qh";
    CourseFileBuilder(file).DropColumn(kZhengkeZaodu, "zaodu").Finish();
    EXPECT_EQ(doc.OpenCourseFile(file.string()), 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CourseDocTest, ReloadingLeavesNothingOfTheEarlierTimetable) {
    const fs::path full = dir / "full.qh";
    CourseFileBuilder(full).SampleRows(2).Finish();
    const fs::path empty = TemplateCopy();
    ASSERT_EQ(Load(full), 1);
    EXPECT_EQ(doc.CourseName(), SampleValue(kSchoolInfo, 2, 0).Get<std::string>());
    ASSERT_EQ(Load(empty), 1);
    EXPECT_TRUE(IsEmptyDocument(doc));
    EXPECT_EQ(doc.CourseName(), "");
}

// A slot code whose day, half-day or period lies outside 0..9 is damage: the document
// says so once, stays empty and closed, and the file is as it was.
TEST_F(CourseDocTest, ASlotCodeOutOfRangeIsRefusedWithOneMessage) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"timeslice", "INSERT INTO TimesliceInfo (ts) VALUES (-32)"},
        {"guding", "INSERT INTO Banzhuren_guding_timeslice (ts) VALUES (-5)"},
        {"courseall", "UPDATE CourseAll SET Timeslice = 1234"},
        {"kepai", "UPDATE TeacherResKepai SET Timeslice = 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.name) + ".qh");
        CourseFileBuilder(file).SampleRows(1).Exec(c.sql).Finish();
        const std::string before = ReadFileBytes(file);
        host.messages.clear();
        EXPECT_EQ(doc.OpenCourseFile(file.string()), 0);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "课程表文件数据有误,无法打开.");
        EXPECT_EQ(host.messages[0].caption, "错误提示");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
        EXPECT_EQ(doc.IsOpen(), 0);
        EXPECT_EQ(doc.CourseName(), "");
        EXPECT_TRUE(IsEmptyDocument(doc));
        EXPECT_TRUE(FileHolds(file, before));
    }
}

TEST_F(CourseDocTest, ClearAllTablesKeepsOpenFlagPathAndName) {
    const fs::path file = dir / "sample.qh";
    CourseFileBuilder(file).SampleRows(1).Finish();
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    doc.ClearAllTables();
    EXPECT_TRUE(IsEmptyDocument(doc));
    EXPECT_EQ(doc.IsOpen(), 1);
    EXPECT_EQ(doc.FilePath(), file.string());
    EXPECT_EQ(doc.CourseName(), SampleValue(kSchoolInfo, 2, 0).Get<std::string>());
}

}  // namespace
