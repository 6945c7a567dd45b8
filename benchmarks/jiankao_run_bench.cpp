// Invigilation runs on generated exam plans: 10 sessions of 60 rooms (four items per
// session, two invigilators per room), 150 teachers in 36 classes of 3 grades, pools of
// 60..150 teachers per item. Slow mode rescores and resorts after every room, cubic in the
// work items, so it also runs on a plan of 5 sessions. Then the apply step on a document.
//   build/benchmarks/benchmarks --benchmark_filter=JiankaoRun
// Counters: work items, placed, duties, percent placed and peak memory (VmHWM).
#include <benchmark/benchmark.h>

#include <string>

#include "exams/core/jiankao_run.h"
#include "support/invigilation_check.h"
#include "support/process_memory.h"
#include "support/scripted_host.h"

namespace {

ExamPlanShape BenchShape(int sessions) {
    ExamPlanShape s;
    s.sessions = sessions;
    s.itemsPerSession = 4;
    s.roomsPerSession = 60;
    s.invigilators = 2;
    s.grades = 3;
    s.classesPerGrade = 12;
    s.subjects = 9;
    s.teachers = 150;
    s.poolMin = 60;
    s.poolMax = 150;
    s.cishuRows = 30;
    return s;
}

// range(0): sessions; range(1): 1 fast mode, 0 slow mode.
void BM_JiankaoRun(benchmark::State& state) {
    SchoolDoc doc;
    GenerateExamPlan(doc, BenchShape(static_cast<int>(state.range(0))), 2024);
    const JiankaoTables tables = JiankaoTables::Of(doc);
    ResetPeakMemory();
    int placed = 0, total = 0;
    std::size_t duties = 0;
    for (auto _ : state) {
        state.PauseTiming();
        JiankaoPaike e;
        e.kuaisu_bianpai = static_cast<int>(state.range(1));
        e.SetTables(tables);
        state.ResumeTiming();
        e.Run();
        placed = e.m_Progress.placed.load();
        total = e.m_Progress.total.load();
        duties = e.Result().size();
    }
    state.counters["work_items"] = total;
    state.counters["placed"] = placed;
    state.counters["duties"] = static_cast<double>(duties);
    state.counters["percent"] = total > 0 ? 100.0 * placed / total : 0;
    state.counters["peak_MB"] = PeakMemoryMb();
}

BENCHMARK(BM_JiankaoRun)
    ->Args({10, 1})
    ->Args({5, 0})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The controller's whole cycle on a document holding a previous table: the snapshot, the
// run on its worker thread, then the apply (every old duty deleted, the new ones added).
void BM_JiankaoRunApply(benchmark::State& state) {
    SchoolDoc doc;
    GenerateExamPlan(doc, BenchShape(10), 2024);
    ScriptedHost host;
    doc.SetHost(&host);
    std::size_t duties = 0;
    for (auto _ : state) {
        JiankaoRunController ctrl(doc);
        host.Answer(MsgResult::Yes);
        ctrl.Start(JiankaoOptions{});
        ctrl.WaitForRunEnd();
        ctrl.Poll();
        duties = ctrl.Engine().Result().size();
    }
    state.counters["duties"] = static_cast<double>(duties);
    state.counters["pending_deletes"] = doc.Data().Kaochang_Teacher.deletes.GetCount();
}

BENCHMARK(BM_JiankaoRunApply)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
