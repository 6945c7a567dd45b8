// The substitute view (代课管理) on a 72-class school, offscreen: opening it, reading an
// exchange sheet of 5,000 to 40,000 new records through 导入, adding one record through
// the add dialog's path with 40,000 records listed, 删除 of 500 to all 40,000 listed
// records next to its baseline, the same deletes followed by one filter pass, and 删除 of
// every record of a school of 8,000 and of 40,000 (the growth with the school).
//   build/benchmarks/gui_benchmarks --benchmark_filter=DaikeView
// Counter peak_MB: the process's resident peak (VmHWM) over the measured step, reset just
// before it once the heap has handed its free pages back (so that memory the rounds before
// left behind does not count); per_record_us: the import's time per record.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDateEdit>
#include <QItemSelectionModel>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "controls/qor_virtual_list_ctrl.h"
#include "document/course_doc.h"
#include "platform/globals.h"
#include "platform/qt/course_file_dlg.h"
#include "substitute/core/daike_add.h"
#include "substitute/core/daike_reports.h"
#include "substitute/daike_view.h"
#include "support/large_timetable.h"
#include "support/process_memory.h"
#include "support/qt/view_test_host.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

void StartPeak() {
    malloc_trim(0);
    ResetPeakMemory();
}

DateTime TermStart() { return DateTime::FromFields(2010, 9, 1); }

// The school files (by number of substitute records held) and the exchange sheets (by
// number of records), written once per run.
struct Files {
    TempDir dir;
    std::map<int, std::filesystem::path> schools;
    std::map<int, std::filesystem::path> sheets;

    const std::filesystem::path& School(int substitutions) {
        auto it = schools.find(substitutions);
        if (it != schools.end()) return it->second;
        const auto file = dir / ("school" + std::to_string(substitutions) + ".qh");
        WriteLargeTimetable(file, SchoolSize{6, 12, 160, substitutions});
        return schools[substitutions] = file;
    }
    // `n` records of the school's 160 teachers by name, five a day each from the term start,
    // none held by the school yet; leave types as the school names them.
    const std::filesystem::path& Sheet(int n) {
        auto it = sheets.find(n);
        if (it != sheets.end()) return it->second;
        QingjiaXingzhiIndex types;
        for (int q = 0; q < 4; ++q) types.Insert(jgQingjiaXingzhi{"00" + std::to_string(q), "请假" + std::to_string(q), ""});
        DaikeIndex records;
        std::vector<jgDaike> all;
        for (int i = 0; i < n; ++i) {
            const int k = i / 160;
            jgDaike r;
            r.qTeacher = "教师" + std::to_string(i % 160);
            r.DTeacher = "教师" + std::to_string((i * 7 + 3) % 160);
            r.riqi = TermStart().AddDays(k / 5);
            r.ts = Timeslice{1 + k % 5, 1 + i % 4, 1};
            r.banji = i % 10 == 0 ? "高1(1)班,高1(2)班"
                                  : "高" + std::to_string(i % 6 + 1) + "(" + std::to_string(i % 12 + 1) + ")班";
            r.banjiNum = i % 10 == 0 ? 2 : 1;
            r.subject = "语文";
            r.yuanyin = "病假";
            r.beizhu = i % 3 == 0 ? "上午" : "";
            r.xingzhi = "00" + std::to_string(i % 4);
            r.zhouci = 1 + k / 25;
            all.push_back(r);
        }
        records.InsertMany(all);
        const auto file = dir / ("sheet" + std::to_string(n) + ".xlsx");
        if (BuildDaikeExchangeSheet(records, types).save(file.string())) return sheets[n] = std::filesystem::path();
        return sheets[n] = file;
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

// The school open in a document behind a test host, with the view open on it and its end
// date far enough out to list every record of the school.
class OpenSchool {
public:
    explicit OpenSchool(const std::filesystem::path& file) : savedDoc_(g_pCourseDoc), savedDir_(g_strAppDir) {
        host_.Install();
        doc_.SetHost(&host_);
        g_strAppDir = dir_.path();
        opened_ = doc_.OpenCourseFile(file.string()) != 0;
        g_pCourseDoc = &doc_;
        view_ = std::make_unique<CDaikeView>();
        view_->OnInitialUpdate();
        host_.AddView(view_.get());
        view_->EndEdit()->setDate(QDate(2040, 1, 1));
    }
    ~OpenSchool() {
        host_.RemoveView(view_.get());
        view_.reset();
        CCourseFileDlg::SetSeam(nullptr);
        g_pCourseDoc = savedDoc_;
        g_strAppDir = savedDir_;
    }
    bool Opened() const { return opened_; }
    CCourseDoc& Doc() { return doc_; }
    CDaikeView& View() { return *view_; }
    ViewTestHost& Host() { return host_; }

private:
    CCourseDoc* savedDoc_;
    std::filesystem::path savedDir_;
    TempDir dir_;
    ViewTestHost host_;
    CCourseDoc doc_;
    std::unique_ptr<CDaikeView> view_;
    bool opened_ = false;
};

void BM_DaikeViewOpen(benchmark::State& state) {
    const std::filesystem::path& school = TheFiles().School(400);
    double peak = 0;
    int rows = 0;
    for (auto _ : state) {
        StartPeak();
        const auto t0 = Clock::now();
        OpenSchool open(school);
        const auto t1 = Clock::now();
        peak = std::max(peak, PeakMemoryMb());
        if (!open.Opened()) state.SkipWithError("the school did not open");
        rows = open.View().List()->GetItemCount();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["peak_MB"] = peak;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_DaikeViewOpen)->Name("DaikeView/OpenOn72Classes")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DaikeViewImport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::filesystem::path sheet = TheFiles().Sheet(n);
    const std::filesystem::path& school = TheFiles().School(400);
    if (sheet.empty()) {
        state.SkipWithError("exchange sheet not written");
        return;
    }
    double peak = 0;
    double seconds = 0;
    int rows = 0;
    for (auto _ : state) {
        OpenSchool open(school);
        CCourseFileDlg::SetSeam([&](QFileDialog&) -> std::optional<std::string> { return sheet.string(); });
        StartPeak();
        const auto t0 = Clock::now();
        open.View().OnBnClickedDaoru();
        const auto t1 = Clock::now();
        peak = std::max(peak, PeakMemoryMb());
        if (open.Doc().Data().Daike.working.GetCount() != 400 + n) state.SkipWithError("records missing after the import");
        rows = open.View().List()->GetItemCount();
        seconds += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["peak_MB"] = peak;
    state.counters["rows"] = rows;
    state.counters["per_record_us"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * n);
}
BENCHMARK(BM_DaikeViewImport)
    ->Name("DaikeView/Import")
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One record added as 增加代课 adds it (AddDaikeRecords, then the hint to the view), with
// 40,000 records held and listed; each round deletes its record again, untimed. The school
// names its teachers by their IDs: 0080 and 0081 stand amid both orders.
void BM_DaikeViewAddOne(benchmark::State& state) {
    OpenSchool open(TheFiles().School(40000));
    if (!open.Opened()) {
        state.SkipWithError("the school did not open");
        return;
    }
    jgDaike r;
    r.qTeacher = "0080";
    r.riqi = TermStart().AddDays(3);
    r.ts = Timeslice{1, 1, 1};
    r.banji = "高1(1)班";
    r.banjiNum = 1;
    r.subject = "语文";
    r.zhouci = 1;
    DaikeIndex one;
    one.Insert(r);
    double peak = 0;
    malloc_trim(0);
    for (auto _ : state) {
        ResetPeakMemory();
        const auto t0 = Clock::now();
        AddDaikeRecords(open.Doc(), one, "000", "病假", "", "0081", open.View().AddDialog());
        const auto t1 = Clock::now();
        peak = std::max(peak, PeakMemoryMb());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        open.Doc().DeleteDaike(r, 1);
    }
    state.counters["peak_MB"] = peak;
    state.counters["rows"] = open.View().List()->GetItemCount();
}
BENCHMARK(BM_DaikeViewAddOne)->Name("DaikeView/AddOneTo40000")->UseManualTime()->Unit(benchmark::kMillisecond);

// Selects `n` rows as one shift-click does: a run from a quarter of the way down, or all.
void SelectRun(CQorVirtualListCtrl& list, int n) {
    const int count = list.GetItemCount();
    const int first = n >= count ? 0 : std::min(count / 4, count - n);
    const int last = std::min(count, first + n) - 1;
    const QItemSelection run(list.model()->index(first, 0), list.model()->index(last, list.ColumnCount() - 1));
    list.selectionModel()->select(run, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Times `remove` with `n` of the `held` listed rows selected, each round on the school
// opened afresh; the list must be left with the other rows.
template <class Remove>
void TimeDeleteOfSelected(benchmark::State& state, int held, int n, Remove remove) {
    const std::filesystem::path& school = TheFiles().School(held);
    int rows = 0;
    for (auto _ : state) {
        OpenSchool open(school);
        if (!open.Opened()) {
            state.SkipWithError("the school did not open");
            return;
        }
        SelectRun(*open.View().List(), n);
        const auto t0 = Clock::now();
        remove(open);
        const auto t1 = Clock::now();
        rows = open.View().List()->GetItemCount();
        if (rows != held - n) state.SkipWithError("rows left after the delete");
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["rows"] = rows;
}

// 删除: the deletes through the document and the list brought up to date by the hint.
void BM_DaikeViewDeleteMany(benchmark::State& state) {
    TimeDeleteOfSelected(state, 40000, static_cast<int>(state.range(0)),
                         [](OpenSchool& open) { open.View().OnBnClickedShanchu(); });
}
BENCHMARK(BM_DaikeViewDeleteMany)
    ->Name("DaikeView/DeleteMany")
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(40000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The baseline of DeleteMany: the same records collected and deleted through the document
// without a hint, then one filter pass.
void BM_DaikeViewDeletesThenRefilter(benchmark::State& state) {
    TimeDeleteOfSelected(state, 40000, static_cast<int>(state.range(0)), [](OpenSchool& open) {
        const DaikeIndex victims = open.View().GetSelectedDaike();
        for (int i = 0; i < victims.GetCount(); ++i) open.Doc().DeleteDaike(victims.GetAt(i), 0);
        open.View().FilterDaike();
    });
}
BENCHMARK(BM_DaikeViewDeletesThenRefilter)
    ->Name("DaikeView/DeletesThenRefilter")
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(40000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 删除 of every record of a school of 8,000 and of 40,000: five times the records should
// take about five times as long.
void BM_DaikeViewDeleteAll(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TimeDeleteOfSelected(state, n, n, [](OpenSchool& open) { open.View().OnBnClickedShanchu(); });
}
BENCHMARK(BM_DaikeViewDeleteAll)
    ->Name("DaikeView/DeleteAll")
    ->Arg(8000)
    ->Arg(40000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
