// The commands that change many rows at once, each on a generated school of a few classes:
// the views hear each hint once, and the document ends as the single edits one after another
// leave it, pending changes included, and saves so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/core/changci_entry.h"
#include "exams/core/exam_pairs.h"
#include "exams/core/kaochang_banji_entry.h"
#include "exams/core/kaochang_entry.h"
#include "exams/core/xiangmu_entry.h"
#include "exams/core/xiangmu_teacher_entry.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "platform/workbook/workbook_reader.h"
#include "scheduling/core/paike_run_controller.h"
#include "substitute/core/qingjia_entry.h"
#include "support/course_doc_rows.h"
#include "support/large_timetable.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "views/assignment/core/banzhuren_rules.h"
#include "views/assignment/core/banzhuren_workbook.h"
#include "views/assignment/core/danshuangke_rules.h"
#include "views/assignment/core/grade_xuanke_rules.h"
#include "views/assignment/core/grade_xuanke_workbook.h"
#include "views/assignment/core/hebanke_rules.h"
#include "views/assignment/core/teacher_xuanke_rules.h"
#include "views/assignment/core/teacher_xuanke_workbook.h"
#include "views/entry/core/counted_entry.h"
#include "views/entry/core/grade_entry.h"
#include "views/entry/core/jiaoshi_entry.h"
#include "views/entry/core/jiaoyan_entry.h"
#include "views/entry/core/subject_entry.h"
#include "views/entry/core/teacher_entry.h"

namespace {

// Every block of every table group as texts.
std::map<std::string, std::vector<std::string>> Blocks(const CourseDocData& d) {
    // For each table, keys its working rows and its pending inserts and deletes as sorted texts,
    // so row order never matters. Updates are added as a fourth block for groups that have them.
    std::map<std::string, std::vector<std::string>> out;
    ForEachGroupTable([&]<CourseTable T>() {
        const auto& g = CourseGroup<T>(d);
        const std::string name(CourseTables()[T].name);
        out[name + " W"] = SortedTexts<T>(g.working);
        out[name + " I"] = SortedTexts<T>(g.inserts);
        out[name + " D"] = SortedTexts<T>(g.deletes);
        // The requires test is checked at compile time, so a group without an updates member
        // simply gets no U key.
        if constexpr (requires { g.updates; }) out[name + " U"] = SortedTexts<T>(g.updates);
    });
    return out;
}

// Only the working rows, keyed by table name. Check uses this after the file is read back.
std::map<std::string, std::vector<std::string>> WorkingRows(const CourseDocData& d) {
    std::map<std::string, std::vector<std::string>> out;
    ForEachGroupTable([&]<CourseTable T>() { out[std::string(CourseTables()[T].name)] = SortedTexts<T>(CourseGroup<T>(d).working); });
    return out;
}

// Each table block alike in both (named when it is not).
void ExpectSame(const std::map<std::string, std::vector<std::string>>& got,
                const std::map<std::string, std::vector<std::string>>& want) {
    // Walks only the blocks of want. A missing block or unequal rows fail with the block's name,
    // while blocks found only in got are not checked.
    for (const auto& [block, rows] : want) {
        const auto it = got.find(block);
        EXPECT_TRUE(it != got.end() && it->second == rows) << block;
    }
}

// The ID of each row, in table order.
template <class Table>
std::vector<std::string> IdsOf(const Table& t) {
    std::vector<std::string> ids;
    for (int i = 0; i < t.GetCount(); ++i) ids.push_back(t.GetAt(i).ID);
    return ids;
}

// Copies every row before any loop edits the document, so a loop that deletes rows walks this
// snapshot. decay_t drops const and reference from GetAt's result.
template <class Table>
auto RecordsOf(const Table& t) {
    std::vector<std::decay_t<decltype(t.GetAt(0))>> rows;
    for (int i = 0; i < t.GetCount(); ++i) rows.push_back(t.GetAt(i));
    return rows;
}

// One open copy of the school file, as the program's document.
class OpenSchool {
public:
    // saved_ keeps the global document pointer, which is null while the file opens and this
    // document's afterwards; the destructor puts the old pointer back. Nested copies therefore
    // restore in reverse order. A nonzero result from OpenCourseFile counts as opened.
    OpenSchool(const std::filesystem::path& file, ScriptedHost& host) : saved_(g_pCourseDoc) {
        doc_.SetHost(&host);
        g_pCourseDoc = nullptr;
        opened_ = doc_.OpenCourseFile(file.string()) != 0;
        g_pCourseDoc = &doc_;
    }
    ~OpenSchool() { g_pCourseDoc = saved_; }
    bool Opened() const { return opened_; }
    CCourseDoc& Doc() { return doc_; }

private:
    CCourseDoc* saved_;
    CCourseDoc doc_;
    bool opened_ = false;
};

// A bulk command, the single edits it must match, and an optional setup done alike to both copies.
struct BulkCase {
    const char* name;
    std::function<void(CCourseDoc&)> command;  // the command, its questions answered Yes
    std::function<void(CCourseDoc&)> oneByOne;  // the same rows, the single edits in turn
    std::function<void(CCourseDoc&)> before = {};  // done to both schools first, unheard
};

class BulkCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The character table from the program folder must load, or the case stops.
        ASSERT_TRUE(LoadHanziKu(std::filesystem::path(QH_PROGRAM_DIR) / "HanziKu.dat"));
        // g_strAppDir points into the temporary folder for the test and is restored in TearDown.
        savedDir_ = g_strAppDir;
        g_strAppDir = dir.path();
        WriteLargeTimetable(dir / "school.qh", SchoolSize{2, 4, 24, 40});
    }
    void TearDown() override { g_strAppDir = savedDir_; }

    // Runs the case on one copy of the school and its single edits on another; the first is
    // saved and read back.
    void Check(const BulkCase& c) {
        SCOPED_TRACE(c.name);
        // Each case gets a numbered copy, bulk1.qh, bulk2.qh and so on. The reference edits
        // school.qh in memory only and never saves it.
        const auto file = dir / (std::string("bulk") + std::to_string(++round_) + ".qh");
        std::filesystem::copy_file(dir / "school.qh", file);
        ScriptedHost host;
        host.Install();
        ScriptedHost refHost;
        OpenSchool ref(dir / "school.qh", refHost);
        ASSERT_TRUE(ref.Opened());
        // The reference runs its setup and single edits before the bulk copy is opened, while the
        // global pointer is still the reference's document.
        if (c.before) c.before(ref.Doc());
        c.oneByOne(ref.Doc());
        OpenSchool bulk(file, host);
        ASSERT_TRUE(bulk.Opened());
        if (c.before) c.before(bulk.Doc());
        // Clearing after the setup leaves only the command's hints and messages on the host.
        host.Clear();
        // Four Yes answers cover up to four questions from the command; any left over go unused.
        for (int i = 0; i < 4; ++i) host.Answer(MsgResult::Yes);
        c.command(bulk.Doc());

        // After sorting, adjacent_find finds any pair of equal neighbours, so a code sent twice
        // fails.
        std::vector<int> codes = host.HintCodes();
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end()) << "a hint went out more than once";
        // The reference must have sent hints, which shows that its single edits actually ran.
        EXPECT_FALSE(refHost.HintCodes().empty());
        // Every block is compared, pending inserts, deletes and updates included, not just the
        // working rows.
        ExpectSame(Blocks(bulk.Doc().Data()), Blocks(ref.Doc().Data()));
        EXPECT_EQ(bulk.Doc().IsChanged(), ref.Doc().IsChanged());

        // A save result of 1 counts as success. The bulk document's tables are then emptied before
        // a third document reads the file.
        ASSERT_EQ(bulk.Doc().SaveCourseFile(), 1);
        bulk.Doc().ClearAllTables();
        ScriptedHost readHost;
        OpenSchool read(file, readHost);
        ASSERT_TRUE(read.Opened());
        // The rows read from the file must equal the reference's working rows.
        ExpectSame(WorkingRows(read.Doc().Data()), WorkingRows(ref.Doc().Data()));
    }

    TempDir dir;

private:
    std::filesystem::path savedDir_;
    int round_ = 0;
};

TEST_F(BulkCommandsTest, ListDeletesAndTheirCascades) {
    const std::vector<BulkCase> cases{
        {"teachers",
         [](CCourseDoc& d) { DeleteEntries(TeacherOps(d), IdsOf(d.GetTeacherInfoList())); },
         [](CCourseDoc& d) {
             // Each teacher goes through its own single delete, walking the snapshot taken before
             // the first one.
             for (const auto& r : RecordsOf(d.GetTeacherInfoList())) d.DeleteTeacherInfo(r, 1);
         }},
        {"teaching groups",
         [](CCourseDoc& d) { DeleteEntries(JiaoyanzuOps(d), IdsOf(d.GetJiaoyanzuInfoList())); },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetJiaoyanzuInfoList())) d.DeleteJiaoyanzuInfo(r, 1);
         }},
        {"subjects",
         [](CCourseDoc& d) { DeleteEntries(SubjectOps(d), IdsOf(d.GetSubjectInfoList())); },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetSubjectInfoList())) d.DeleteSubjectInfo(r, 1);
         }},
        {"grades",
         [](CCourseDoc& d) { DeleteEntries(GradeOps(d), IdsOf(d.GetGradeInfoList())); },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetGradeInfoList())) d.DeleteGradeInfo(r, 1);
         }},
        {"classroom types",
         [](CCourseDoc& d) { DeleteEntries(JiaoshiOps(d), IdsOf(d.GetJiaoshiInfoList())); },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetJiaoshiInfoList())) d.DeleteJiaoshiInfo(r, 1);
         }},
        {"leave types",
         [](CCourseDoc& d) { DeleteEntries(QingjiaXingzhiOps(d), IdsOf(d.GetQingjiaXingzhiList())); },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetQingjiaXingzhiList())) d.DeleteQingjiaXingzhi(r, 1);
         }},
        {"teacher assignments", [](CCourseDoc& d) { DeleteAllTeacherXuanke(d); },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetTeacherXuankeList())) d.DeleteTeacherXuanke(r, 0);
         }},
        {"grade courses",
         [](CCourseDoc& d) {
             // Grade courses are keyed by their grade and subject pair.
             std::vector<std::pair<std::string, std::string>> keys;
             for (const auto& r : RecordsOf(d.GetGradeXuankeList())) keys.emplace_back(r.grade, r.subject);
             DeleteGradeXuankeRows(d, keys);
         },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetGradeXuankeList())) d.DeleteGradeXuanke(r, 0);
         }},
        {"head teachers",
         [](CCourseDoc& d) {
             std::vector<std::string> classes;
             // Head-teacher pairs are keyed by class alone.
             for (const auto& r : RecordsOf(d.GetBanzhurenList())) classes.push_back(r.banji);
             DeleteBanzhurenPairs(d, classes);
         },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetBanzhurenList())) d.DeleteBanzhuren(r, 1);
         }},
        {"combined-class lessons",
         [](CCourseDoc& d) {
             std::vector<std::string> ids;
             // The index copy is taken before any delete. The single edits remove the lessons from
             // the last index to the first.
             const HebankeIndex h = d.GetHebankeList();
             for (int i = 0; i < h.GetTCount(); ++i) ids.push_back(h.GetTAt(i).id);
             DeleteHebankeRows(d, ids);
         },
         [](CCourseDoc& d) {
             const HebankeIndex h = d.GetHebankeList();
             for (int i = h.GetTCount() - 1; i >= 0; --i) d.DeleteHebanke(h.GetTAt(i).id, 0);
         }},
        {"odd/even-week lessons",
         [](CCourseDoc& d) {
             std::vector<std::string> ids;
             const DanshuangkeIndex h = d.GetDanshuangkeList();
             for (int i = 0; i < h.GetBCount(); ++i) ids.push_back(h.GetBAt(i).id);
             DeleteDanshuangkeRows(d, ids);
         },
         [](CCourseDoc& d) {
             const DanshuangkeIndex h = d.GetDanshuangkeList();
             for (int i = h.GetBCount() - 1; i >= 0; --i) d.DeleteDanshuangke(h.GetBAt(i).id);
         }},
        {"exam sessions", [](CCourseDoc& d) { DeleteSessions(d, IdsOf(d.GetChangciInfoList())); },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetChangciInfoList())) d.DeleteChangciInfo(r, 0);
         }},
        {"exam items", [](CCourseDoc& d) { DeleteItems(d, IdsOf(d.GetXiangmuInfoList())); },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetXiangmuInfoList())) d.DeleteXiangmuInfo(r, 0);
         }},
        {"exam rooms", [](CCourseDoc& d) { DeleteKaochangs(d, IdsOf(d.GetKaochangInfoList())); },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetKaochangInfoList())) d.DeleteKaochangInfo(r, 0);
         }},
        {"classes of the exam rooms",
         [](CCourseDoc& d) {
             std::vector<std::string> keys;
             // Each room-class row is keyed by PairKey of room and class.
             for (const auto& r : RecordsOf(d.Data().Kaochang_Banji.working)) keys.push_back(PairKey(r.kaochang, r.banji));
             DeleteRoomClasses(d, keys);
         },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.Data().Kaochang_Banji.working)) d.DeleteKaochang_Banji(r, 0);
             // The reference sends the delete hint itself, once, after all the rows.
             d.UpdateAllViews(HINT_KAOCHANG_BANJI_DELETE);
         }},
        {"teachers of the exam items",
         [](CCourseDoc& d) {
             std::vector<std::string> keys;
             for (const auto& r : RecordsOf(d.Data().Xiangmu_Teacher.working)) keys.push_back(PairKey(r.xiangmu, r.teacher));
             DeleteItemTeachers(d, keys);
         },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.Data().Xiangmu_Teacher.working)) {
                 d.DeleteXiangmu_Teacher(r, 0);
                 // A fresh copy of the exam-room duties is taken after each pair's delete. Duties
                 // with the same item and teacher go too, walked from the end, so the bulk delete
                 // must take them as well.
                 const Kaochang_TeacherIndex duties = d.Data().Kaochang_Teacher.working;
                 for (int i = duties.GetCount() - 1; i >= 0; --i)
                     if (duties.GetAt(i).xiangmu == r.xiangmu && duties.GetAt(i).teacher == r.teacher)
                         d.DeleteKaochang_Teacher(duties.GetAt(i), 0);
             }
             d.UpdateAllViews(HINT_XIANGMU_TEACHER_DELETE);
             d.UpdateAllViews(HINT_KAOCHANG_TEACHER_DELETE);
         }},
    };
    for (const BulkCase& c : cases) Check(c);
}

TEST_F(BulkCommandsTest, LoweredCountsAndTheLessonsOfClasses) {
    const std::vector<BulkCase> cases{
        {"a grade's classes halved",
         [](CCourseDoc& d) {
             // Lowers grade 000's class count to 2, the value the callback returns.
             const jgGradeInfo g = d.GetGradeInfoList().GetById("000");
             ModifyCountedEntry(GradeOps(d), {"000"}, g, &jgGradeInfo::banjinum,
                                []() -> std::optional<int> { return 2; });
         },
         [](CCourseDoc& d) {
             // The reference drops class 00004 and then 00003 before updating the count, so
             // lowering the count must remove exactly those two classes.
             for (const std::string c : {"00004", "00003"}) d.DeleteBanjiInfo(d.GetBanjiInfoList().GetById(c), 0);
             jgGradeInfo g = d.GetGradeInfoList().GetById("000");
             g.banjinum = 2;
             d.UpdateGradeInfo(g, 1);
         }},
        {"a classroom type's rooms lowered",
         [](CCourseDoc& d) {
             const jgJiaoshiInfo t = d.GetJiaoshiInfoList().GetById("000");
             ModifyCountedEntry(JiaoshiOps(d), {"000"}, t, &jgJiaoshiInfo::num, []() -> std::optional<int> { return 1; });
         },
         [](CCourseDoc& d) {
             const JiaoshiBanjiInfoIndex rooms = d.GetJiaoshiBanjiInfoList();
             // Keeps room 00001 of type 000 and deletes every other room whose ID starts with 000,
             // such as 00002, then sets the type's count to 1.
             for (int i = rooms.GetCount() - 1; i >= 0; --i)
                 if (rooms.GetAt(i).ID.compare(0, 3, "000") == 0 && rooms.GetAt(i).ID != "00001")
                     d.DeleteJiaoshiBanjiInfo(rooms.GetAt(i), 0);
             jgJiaoshiInfo t = d.GetJiaoshiInfoList().GetById("000");
             t.num = 1;
             d.UpdateJiaoshiInfo(t, 1);
         }},
        {"every class's lessons deleted for a new run",
         [](CCourseDoc& d) {
             const std::vector<std::string> ids = IdsOf(d.GetBanjiInfoList());
             // The controller gets every class ID from its callback and deletes those classes'
             // lessons. The reference deletes them class by class and sends one hint.
             PaikeRunController run(d, [ids] { return ids; });
             run.DeleteClasses();
         },
         [](CCourseDoc& d) {
             for (const std::string& id : IdsOf(d.GetBanjiInfoList())) d.DeleteCourseAllByBanji(id);
             d.UpdateAllViews(HINT_COURSEALL_DELETE);
         }},
    };
    for (const BulkCase& c : cases) Check(c);
}

TEST_F(BulkCommandsTest, ImportsOfWorkbooks) {
    // The school's own assignments, written out, then read into the school without them.
    std::string grid;
    std::string teachers;
    std::string gradeCourses;
    std::string headTeachers;
    std::vector<jgBanzhuren> headTeacherRows;
    {
        ScriptedHost host;
        OpenSchool school(dir / "school.qh", host);
        ASSERT_TRUE(school.Opened());
        grid = (dir / "grid.xlsx").string();
        ASSERT_FALSE(BuildTeacherXuankeGrid(school.Doc().Data(), XuankeGridMode::WithCounts).save(grid));
        gradeCourses = (dir / "grade_courses.xlsx").string();
        ASSERT_FALSE(BuildGradeXuankeWorkbook(school.Doc().Data()).save(gradeCourses));
        headTeachers = (dir / "head_teachers.xlsx").string();
        ASSERT_FALSE(BuildBanzhurenWorkbook(school.Doc().Data()).save(headTeachers));
        headTeacherRows = RecordsOf(school.Doc().GetBanzhurenList());
        TeacherInfoIndex fresh;
        for (int t = 0; t < 30; ++t)
            fresh.Insert({FormatZeroPadded(t, 4), "新教师" + FormatZeroPadded(t, 2), "", FormatZeroPadded(t % 12, 3), ""});
        teachers = (dir / "teachers.xlsx").string();
        ASSERT_FALSE(BuildTeacherWorkbook(fresh, school.Doc().GetJiaoyanzuInfoList()).save(teachers));
    }
    const std::vector<BulkCase> cases{
        {"teacher assignments", [&](CCourseDoc& d) { ImportTeacherXuankeFile(d, grid, XuankeGridMode::WithCounts); },
         [&](CCourseDoc& d) {
             const std::optional<WorkbookSheet> sheet = ReadFirstSheet(grid, nullptr);
             ASSERT_TRUE(sheet);
             // The reference plans the import from the same first sheet, adds each planned row,
             // then sends one add hint.
             for (const auto& r : PlanTeacherXuankeImport(*sheet, d.Data(), XuankeGridMode::WithCounts).adds)
                 d.AddTeacherXuanke(r, 0);
             d.UpdateAllViews(HINT_TEACHERXUANKE_ADD);
         },
         [&](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetTeacherXuankeList())) d.DeleteTeacherXuanke(r, 0);
         }},
        {"grade courses",
         [&](CCourseDoc& d) { ImportGradeXuankeFile(d, gradeCourses); },
         [&](CCourseDoc& d) {
             const std::optional<WorkbookSheet> sheet = ReadFirstSheet(gradeCourses, nullptr);
             ASSERT_TRUE(sheet);
             const CourseDocData& data = d.Data();
             for (const auto& r : PlanGradeXuankeImport(*sheet, data.GradeInfo.working, data.SubjectInfo.working,
                                                        data.GradeXuanke.working)
                                      .adds)
                 d.AddGradeXuanke(r, 0);
             d.UpdateAllViews(HINT_GRADEXUANKE_ADD);
         },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetGradeXuankeList())) d.DeleteGradeXuanke(r, 0);
         }},
        {"head teachers",
         [&](CCourseDoc& d) { ImportBanzhurenFile(d, headTeachers); },
         [&](CCourseDoc& d) {
             // The reference adds back the head-teacher rows copied from the school before the
             // workbook was made.
             for (const auto& r : headTeacherRows) d.AddBanzhuren(r, 0);
             d.UpdateAllViews(HINT_BANZHUREN_ADD);
         },
         [](CCourseDoc& d) {
             for (const auto& r : RecordsOf(d.GetBanzhurenList())) d.DeleteBanzhuren(r, 0);
         }},
        {"teachers",
         [&](CCourseDoc& d) { ImportTeacherFile(d, teachers); },
         [](CCourseDoc& d) {
             // 24 teachers held: the first free IDs from 0024 on, in the sheet's (pinyin) order.
             for (int t = 0; t < 30; ++t)
                 d.AddTeacherInfo(
                     {FormatZeroPadded(24 + t, 4), "新教师" + FormatZeroPadded(t, 2), "", FormatZeroPadded(t % 12, 3), ""}, 0);
             d.UpdateAllViews(HINT_TEACHERINFO_ADD);
         }},
    };
    for (const BulkCase& c : cases) Check(c);
}

}  // namespace
