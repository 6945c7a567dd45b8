// The document's pending lists of substitute records through an import in many short runs:
// a timetable of n stored records, all deleted, takes an import of 2n records that
// alternate between one of those keys (added back) and a new key, so that every record
// that is added back ends a run of new keys.
//   build/benchmarks/benchmarks --benchmark_filter=DaikeTracking
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "document/change_tracking.h"
#include "support/scripted_host.h"

namespace {

// `n` records of 160 absent teachers, five a day each from the term start; `shift` moves
// them to other slots, so that records of two shifts never share a key.
std::vector<jgDaike> Records(int n, int shift) {
    std::vector<jgDaike> out;
    const DateTime start = DateTime::FromFields(2024, 9, 2);
    for (int i = 0; i < n; ++i) {
        const int k = i / 160;
        jgDaike r;
        r.qTeacher = "教师" + std::to_string(i % 160);
        r.DTeacher = "教师" + std::to_string((i * 7 + 3) % 160);
        r.riqi = start.AddDays(k / 5);
        r.ts = Timeslice{1 + k % 5, 1 + shift, 1 + i % 4};
        r.banji = "高一(" + std::to_string(i % 20 + 1) + ")班";
        r.subject = "语文";
        out.push_back(r);
    }
    return out;
}

void BM_DaikeTrackingImportInShortRuns(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<jgDaike> stored = Records(n, 0);
    const std::vector<jgDaike> fresh = Records(n, 1);
    std::vector<jgDaike> batch;
    for (int i = 0; i < n; ++i) {
        batch.push_back(fresh[static_cast<std::size_t>(i)]);
        batch.push_back(stored[static_cast<std::size_t>(i)]);
    }
    ScriptedHost host;
    int changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TableBlocks<DaikeIndex> g;
        g.stored.InsertMany(stored);
        g.deletes.InsertMany(stored);
        state.ResumeTiming();
        TrackAddMany(g, batch, ChangeSink{changed, host});
        if (g.working.GetCount() != 2 * n || g.deletes.GetCount() != 0) state.SkipWithError("records missing");
    }
    state.counters["records"] = static_cast<double>(batch.size());
}
BENCHMARK(BM_DaikeTrackingImportInShortRuns)
    ->Name("DaikeTracking/ImportInShortRuns")
    ->Arg(4000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
