// The bulk edits of a large school, each through the command's own core call, once with no
// view open and once with the views an office has open at that moment (shown offscreen,
// 人工调课 showing a class), at 150, 300 and 600 classes (3 teachers a class), so that a cost
// that grows faster than the rows shows at each doubling. The time runs from the command to
// the end of the events it left (the views' layout and paint).
//   build/benchmarks/gui_benchmarks --benchmark_filter=BulkEdit
// Arguments: classes, views (0 none, 1 open). Counter hints: the hints the views heard.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/document_view.h"
#include "document/course_doc.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/workbook/workbook_reader.h"
#include "scheduling/core/paike_run_controller.h"
#include "scheduling/tiaoke_view.h"
#include "support/large_timetable.h"
#include "support/qt/view_test_host.h"
#include "support/temp_dir.h"
#include "views/assignment/banzhuren_view.h"
#include "views/assignment/core/banzhuren_rules.h"
#include "views/assignment/core/grade_xuanke_rules.h"
#include "views/assignment/core/teacher_xuanke_rules.h"
#include "views/assignment/core/teacher_xuanke_workbook.h"
#include "views/assignment/grade_xuanke_view.h"
#include "views/assignment/teacher_xuanke_view.h"
#include "views/entry/banji_info_view.h"
#include "views/entry/core/counted_entry.h"
#include "views/entry/core/grade_entry.h"
#include "views/entry/core/jiaoshi_entry.h"
#include "views/entry/core/jiaoyan_entry.h"
#include "views/entry/core/subject_entry.h"
#include "views/entry/core/teacher_entry.h"
#include "views/entry/grade_info_view.h"
#include "views/entry/jiaoshi_banji_info_view.h"
#include "views/entry/jiaoshi_info_view.h"
#include "views/entry/jiaoyan_info_view.h"
#include "views/entry/subject_info_view.h"
#include "views/entry/teacher_info_view.h"

// A namespace of its own: the widget benchmarks are compiled in batches.
namespace bulk_edit_bench {

using Clock = std::chrono::steady_clock;

// The generated schools, written once per run: as generated, without teachers, and without
// teacher assignments (each saved by the program itself), and the workbooks to import.
class Files {
public:
    // The character table is loaded once, when TheFiles() is first called, before this object
    // writes or opens any school.
    Files() { LoadHanziKu(std::filesystem::path(QH_PROGRAM_DIR) / "HanziKu.dat"); }
    // Generated schools are cached by class count, so each size is written once per run and later
    // calls only look it up; 150 classes, for example, writes SchoolSize{6, 25, 450, 400}.
    const std::filesystem::path& School(int classes) {
        auto it = schools_.find(classes);
        if (it != schools_.end()) return it->second;
        const auto file = dir_ / ("school" + std::to_string(classes) + ".qh");
        WriteLargeTimetable(file, SchoolSize{6, classes / 6, classes * 3, 400});
        // The returned reference points into a std::map, whose elements stay in place when later
        // sizes are inserted, so callers may keep it.
        return schools_[classes] = file;
    }
    // The school with `strip` done to it and saved into a file of its own.
    const std::filesystem::path& Stripped(int classes, const std::string& what,
                                          const std::function<void(CCourseDoc&)>& strip);
    // 教师信息 workbook of `n` new teachers in the school's groups.
    const std::filesystem::path& TeacherBook(int n);
    // The school's own 教师选课 grid (with counts).
    const std::filesystem::path& XuankeBook(int classes);
    const std::filesystem::path& Dir() const { return dir_.path(); }

private:
    // The temporary directory holds every file written here; derived_ is keyed by strings such as
    // "noteachers150", "teachers450" or "xuanke300", and a failed write is cached as an empty
    // path, so it is not retried.
    TempDir dir_;
    std::map<int, std::filesystem::path> schools_;
    std::map<std::string, std::filesystem::path> derived_;
};

// A function-local static built on first use and kept for the whole run, so the files outlive
// every Session and benchmark that reads them.
Files& TheFiles() {
    static Files files;
    return files;
}

// A school open in a document behind a view host, as the program's document; views are
// opened on demand, shown at the program's size and told every hint.
class Session {
public:
    // The previous global document and app directory are saved for the destructor. The host is
    // installed and attached before OpenCourseFile, so it is in place during the open.
    // g_pCourseDoc is set even when the open fails, and callers must check Opened().
    explicit Session(const std::filesystem::path& file) : savedDoc_(g_pCourseDoc), savedDir_(g_strAppDir) {
        host_.Install();
        doc_.SetHost(&host_);
        g_strAppDir = dir_.path();
        opened_ = doc_.OpenCourseFile(file.string()) != 0;
        g_pCourseDoc = &doc_;
    }
    // Each view leaves the host before it is destroyed. Because views_ holds QWidgets, a
    // dynamic_cast recovers the DocumentView. The file-dialog seam a benchmark may have set is
    // cleared, and the globals are restored last.
    ~Session() {
        for (auto& v : views_) host_.RemoveView(dynamic_cast<DocumentView*>(v.get()));
        views_.clear();
        CCourseFileDlg::SetSeam(nullptr);
        g_pCourseDoc = savedDoc_;
        g_strAppDir = savedDir_;
    }
    template <class View>
    View& Open() {
        // Each view is sized and shown before OnInitialUpdate and joins the host only afterwards,
        // so it hears only the hints sent from then on; the Session owns it until destruction.
        auto view = std::make_unique<View>();
        View& v = *view;
        v.resize(1366, 640);
        v.show();
        v.OnInitialUpdate();
        host_.AddView(&v);
        views_.push_back(std::move(view));
        return v;
    }
    // 人工调课 showing the first class.
    void OpenTiaoke() {
        CTiaokeView& v = Open<CTiaokeView>();
        // Index 0 selects the first class in the chooser, so the adjustment view has a grid to
        // draw.
        v.BanjiChooser()->setCurrentIndex(0);
    }
    bool Opened() const { return opened_; }
    CCourseDoc& Doc() { return doc_; }
    ViewTestHost& Host() { return host_; }

private:
    // Declaration order fixes destruction order: doc_ goes before host_ and dir_, so the document
    // is torn down while its host and directory still exist.
    CCourseDoc* savedDoc_;
    std::filesystem::path savedDir_;
    TempDir dir_;
    ViewTestHost host_;
    CCourseDoc doc_;
    std::vector<std::unique_ptr<QWidget>> views_;
    bool opened_ = false;
};

// Collects the ID of each row in table order; an empty table gives an empty vector.
template <class Table>
std::vector<std::string> IdsOf(const Table& t) {
    std::vector<std::string> ids;
    for (int i = 0; i < t.GetCount(); ++i) ids.push_back(t.GetAt(i).ID);
    return ids;
}

// The key joins `what` and the class count, so each stripping of each size is made once.
const std::filesystem::path& Files::Stripped(int classes, const std::string& what,
                                             const std::function<void(CCourseDoc&)>& strip) {
    const std::string key = what + std::to_string(classes);
    auto it = derived_.find(key);
    if (it != derived_.end()) return it->second;
    const auto file = dir_ / (key + ".qh");
    // The copy starts from the generated school of the same size, overwriting any stale file.
    std::filesystem::copy_file(School(classes), file, std::filesystem::copy_options::overwrite_existing);
    Session s(file);
    // Yes is answered in advance, so the confirmations that `strip` raises go through.
    s.Host().Answer(MsgResult::Yes);
    strip(s.Doc());
    // A failed save caches an empty path, which RunCommand reports as "the school was not
    // written".
    if (!s.Doc().SaveCourseFile()) return derived_[key] = std::filesystem::path();
    return derived_[key] = file;
}

// Builds 12 groups and `n` new teachers, with teacher t placed in group t % 12 (teacher 13, for
// example, goes in group 1), then writes them as a workbook.
const std::filesystem::path& Files::TeacherBook(int n) {
    const std::string key = "teachers" + std::to_string(n);
    auto it = derived_.find(key);
    if (it != derived_.end()) return it->second;
    JiaoyanInfoIndex groups;
    for (int j = 0; j < 12; ++j)
        groups.Insert({FormatZeroPadded(j, 3), "教研组" + FormatInt(j), "组" + FormatInt(j)});
    TeacherInfoIndex teachers;
    for (int t = 0; t < n; ++t)
        teachers.Insert({FormatZeroPadded(t, 4), "新教师" + FormatInt(t), "新" + FormatInt(t), FormatZeroPadded(t % 12, 3),
                         "1390000" + FormatZeroPadded(t, 4)});
    const auto file = dir_ / (key + ".xlsx");
    // A true result from save is treated as failure, and an empty path is cached for it.
    if (BuildTeacherWorkbook(teachers, groups).save(file.string())) return derived_[key] = std::filesystem::path();
    return derived_[key] = file;
}

const std::filesystem::path& Files::XuankeBook(int classes) {
    const std::string key = "xuanke" + std::to_string(classes);
    auto it = derived_.find(key);
    if (it != derived_.end()) return it->second;
    // The grid is built from the full generated school, opened read-only in its own Session.
    Session s(School(classes));
    const auto file = dir_ / (key + ".xlsx");
    if (BuildTeacherXuankeGrid(s.Doc().Data(), XuankeGridMode::WithCounts).save(file.string()))
        return derived_[key] = std::filesystem::path();
    return derived_[key] = file;
}

// One bulk command: the school it runs on, the views it runs beside, and what it takes
// from the open school before it runs (untimed), giving the command itself.
struct Command {
    // school maps a class count to the file to open; openViews runs only when the views argument
    // is 1; prepare runs untimed and returns the timed call.
    std::function<std::filesystem::path(int classes)> school;
    std::function<void(Session&)> openViews;
    std::function<std::function<void()>(Session&)> prepare;
};

// range(0) is the class count and range(1) selects views. The school file is resolved before the
// loop, so writing it is never timed.
void RunCommand(benchmark::State& state, const Command& c) {
    const int classes = static_cast<int>(state.range(0));
    const bool views = state.range(1) != 0;
    const std::filesystem::path file = c.school(classes);
    if (file.empty()) {
        state.SkipWithError("the school was not written");
        return;
    }
    double hints = 0;
    for (auto _ : state) {
        // Each round opens the school afresh, so every command starts from the unedited data.
        Session s(file);
        if (!s.Opened()) {
            state.SkipWithError("the school did not open");
            return;
        }
        if (views) c.openViews(s);
        // Opening and painting the views is flushed before the host is cleared, so the hints
        // counter and the timer hold only what the command causes.
        QApplication::processEvents();
        s.Host().Clear();
        // Preparation, such as collecting IDs or reading the workbook path, stays outside the
        // timed span.
        const std::function<void()> run = c.prepare(s);
        const auto t0 = Clock::now();
        run();
        // The events the command queued (the views' layout and paint) are drained inside the timed
        // span.
        QApplication::processEvents();
        const auto t1 = Clock::now();
        // Only the last round's hint count is kept for the counter.
        hints = static_cast<double>(s.Host().hints.size());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["hints"] = hints;
}

// Three sizes times two view settings give six argument pairs; manual timing is used because setup
// shares each round with the timed span.
void Args(benchmark::internal::Benchmark* b) {
    for (int classes : {150, 300, 600})
        for (int views : {0, 1}) b->Args({classes, views});
    // The machine is shared: the median of three runs of three rounds each.
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
}

// Adapts the cached generated school to Command::school's signature.
std::filesystem::path Generated(int classes) { return TheFiles().School(classes); }

// Passes every teacher ID to DeleteEntries in one call, as the bulk delete does.
void DeleteAllTeachers(CCourseDoc& doc) { DeleteEntries(TeacherOps(doc), IdsOf(doc.GetTeacherInfoList())); }

// Answers the delete warning, then runs `command`.
std::function<void()> AfterYes(Session& s, std::function<void()> command) {
    // The Session is captured by reference, so the returned function must run within the round
    // that made it, as RunCommand does. Yes is answered first, inside the timed span, before the
    // command asks.
    return [&s, command] {
        s.Host().Answer(MsgResult::Yes);
        command();
    };
}

const std::map<std::string, Command>& Commands() {
    // The map is built on first use; its name order is the order in which the benchmarks are
    // registered.
    static const std::map<std::string, Command> commands{
        {"DeleteEveryTeacher",
         {Generated,
          [](Session& s) {
              s.Open<CTeacherInfoView>();
              s.Open<CTeacherXuankeView>();
              s.OpenTiaoke();
          },
          [](Session& s) { return AfterYes(s, [&s] { DeleteAllTeachers(s.Doc()); }); }}},
        {"DeleteEveryGroup",
         {Generated,
          [](Session& s) {
              s.Open<CJiaoyanInfoView>();
              s.Open<CTeacherInfoView>();
              s.Open<CTeacherXuankeView>();
              s.Open<CBanzhurenView>();
              s.OpenTiaoke();
          },
          [](Session& s) {
              // IDs are copied out before the timed call, because the deletion changes the list
              // they come from.
              const std::vector<std::string> ids = IdsOf(s.Doc().GetJiaoyanzuInfoList());
              return AfterYes(s, [&s, ids] { DeleteEntries(JiaoyanzuOps(s.Doc()), ids); });
          }}},
        {"DeleteEveryRoomType",
         {Generated,
          [](Session& s) {
              s.Open<CJiaoshiInfoView>();
              s.Open<CJiaoshiBanjiInfoView>();
              s.Open<CGradeXuankeView>();
              s.OpenTiaoke();
          },
          [](Session& s) {
              const std::vector<std::string> ids = IdsOf(s.Doc().GetJiaoshiInfoList());
              return AfterYes(s, [&s, ids] { DeleteEntries(JiaoshiOps(s.Doc()), ids); });
          }}},
        {"DeleteEveryTeacherXuanke",
         {Generated,
          [](Session& s) {
              s.Open<CTeacherXuankeView>();
              s.OpenTiaoke();
          },
          [](Session& s) { return AfterYes(s, [&s] { DeleteAllTeacherXuanke(s.Doc()); }); }}},
        // 删除 with every row of 教师选课 chosen.
        {"DeleteEveryTeacherXuankeRow",
         {Generated,
          [](Session& s) {
              s.Open<CTeacherXuankeView>();
              s.OpenTiaoke();
          },
          [](Session& s) {
              std::vector<jgTeacherXuanke> rows;
              // Rows are copied by value before the delete, since deleting changes the working
              // table that holds them.
              const TeacherXuankeIndex& tx = s.Doc().Data().TeacherXuanke.working;
              for (int i = 0; i < tx.GetCount(); ++i) rows.push_back(tx.GetAt(i));
              return AfterYes(s, [&s, rows] {
                  DeleteTeacherXuankeRecords(s.Doc(), rows, TeacherXuankeList::OfTeacher);
              });
          }}},
        {"DeleteThe13Subjects",
         {Generated,
          [](Session& s) {
              s.Open<CSubjectInfoView>();
              s.Open<CGradeXuankeView>();
              s.Open<CTeacherXuankeView>();
              s.OpenTiaoke();
          },
          [](Session& s) {
              std::vector<std::string> ids;
              // The thirteen IDs for k = 0 to 12, formatted by FormatZeroPadded as the generated
              // school numbers its subjects.
              for (int k = 0; k < 13; ++k) ids.push_back(FormatZeroPadded(k, 3));
              return AfterYes(s, [&s, ids] { DeleteEntries(SubjectOps(s.Doc()), ids); });
          }}},
        {"DeleteEveryGradeXuanke",
         {Generated,
          [](Session& s) {
              s.Open<CGradeXuankeView>();
              s.Open<CTeacherXuankeView>();
              s.OpenTiaoke();
          },
          [](Session& s) {
              std::vector<std::pair<std::string, std::string>> keys;
              const GradeXuankeIndex& gx = s.Doc().Data().GradeXuanke.working;
              // Grade-xuanke rows are keyed by the pair (grade, subject), collected before the
              // timed call.
              for (int i = 0; i < gx.GetCount(); ++i) keys.emplace_back(gx.GetAt(i).grade, gx.GetAt(i).subject);
              return AfterYes(s, [&s, keys] { DeleteGradeXuankeRows(s.Doc(), keys); });
          }}},
        {"DeleteEveryBanzhuren",
         {Generated,
          [](Session& s) {
              s.Open<CBanzhurenView>();
              s.Open<CBanjiInfoView>();
              s.OpenTiaoke();
          },
          [](Session& s) {
              std::vector<std::string> classes;
              const BanzhurenIndex& bz = s.Doc().Data().Banzhuren.working;
              for (int i = 0; i < bz.GetCount(); ++i) classes.push_back(bz.GetAt(i).banji);
              // No answer is queued for this command; the lambda is wrapped so it matches the
              // std::function that prepare returns.
              return std::function<void()>([&s, classes] { DeleteBanzhurenPairs(s.Doc(), classes); });
          }}},
        {"HalveAGradesClasses",
         {Generated,
          [](Session& s) {
              s.Open<CGradeInfoView>();
              s.Open<CBanjiInfoView>();
              s.OpenTiaoke();
          },
          [](Session& s) {
              // Grade "000" is read and halved before timing; integer division makes 25 classes
              // into 12.
              const jgGradeInfo g = s.Doc().GetGradeInfoList().GetById("000");
              const int half = g.banjinum / 2;
              return AfterYes(s, [&s, g, half] {
                  // The chooser always yields the precomputed half, in place of the count a user
                  // would enter.
                  ModifyCountedEntry(GradeOps(s.Doc()), {"000"}, g, &jgGradeInfo::banjinum,
                                     [half]() -> std::optional<int> { return half; });
              });
          }}},
        {"ImportTeacherXuanke",
         {[](int classes) {
              // The workbook is built from the full school before the stripped copy exists, so it
              // still holds every teacher-xuanke row to import.
              TheFiles().XuankeBook(classes);
              return TheFiles().Stripped(classes, "noxuanke", [](CCourseDoc& doc) { DeleteAllTeacherXuanke(doc); });
          },
          [](Session& s) {
              s.Open<CTeacherXuankeView>();
              s.OpenTiaoke();
          },
          [](Session& s) {
              // The book is looked up by the open school's class count, which finds the one cached
              // at setup when that count equals the class argument.
              const std::string book = TheFiles().XuankeBook(s.Doc().Data().BanjiInfo.working.GetCount()).string();
              return std::function<void()>(
                  [&s, book] { ImportTeacherXuankeFile(s.Doc(), book, XuankeGridMode::WithCounts); });
          }}},
        {"PaikeDeleteEveryClassesLessons",
         {Generated, [](Session& s) { s.OpenTiaoke(); },
          [](Session& s) {
              const std::vector<std::string> ids = IdsOf(s.Doc().GetBanjiInfoList());
              // The controller is shared so the timed function, which holds a copy of the pointer,
              // keeps it alive; its ID source returns the captured class list.
              auto controller = std::make_shared<PaikeRunController>(s.Doc(), [ids] { return ids; });
              return AfterYes(s, [controller] { controller->DeleteClasses(); });
          }}},
        // A school without teachers (stored so): a workbook of as many new teachers as the
        // school had, at most 1,000, imported.
        {"ImportTeachers",
         {[](int classes) { return TheFiles().Stripped(classes, "noteachers", DeleteAllTeachers); },
          [](Session& s) {
              s.Open<CTeacherInfoView>();
              s.Open<CTeacherXuankeView>();
              s.OpenTiaoke();
          },
          [](Session& s) {
              // Capped at 1,000: 150 classes give 450 teachers, 300 give 900, and 600 give 1,000.
              const int n = std::min(1000, s.Doc().Data().BanjiInfo.working.GetCount() * 3);
              const std::string book = TheFiles().TeacherBook(n).string();
              return std::function<void()>([&s, book] { ImportTeacherFile(s.Doc(), book); });
          }}},
    };
    return commands;
}

// Commands().at() throws for an unknown name, but the only names passed are the map's own keys.
void BM_BulkEdit(benchmark::State& state, const std::string& name) { RunCommand(state, Commands().at(name)); }

// Runs during static initialisation, before main, registering one benchmark per command, for
// example "BulkEdit/ImportTeachers", each with the six argument pairs.
const bool registered = [] {
    for (const auto& [name, command] : Commands())
        Args(benchmark::RegisterBenchmark(("BulkEdit/" + name).c_str(), BM_BulkEdit, name));
    return true;
}();

}  // namespace bulk_edit_bench
