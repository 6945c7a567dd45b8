// Saving after 删除 of every substitute record of a timetable that another program made
// without the template's key indexes: each record's DELETE finds its row through the key
// index that the save adds, so the time grows with the records, not with their square.
//   build/benchmarks/benchmarks --benchmark_filter=KeylessSave
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "platform/globals.h"
#include "support/large_timetable.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void BM_KeylessSaveAfterDeletingAllRecords(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    TempDir dir;
    const auto savedAppDir = g_strAppDir;
    CCourseDoc* const savedDoc = g_pCourseDoc;
    g_strAppDir = dir.path();
    ScriptedHost host;

    const fs::path original = dir / "keyless.qh";
    SchoolSize size;
    size.substitutions = records;
    size.keyIndexes = false;
    WriteLargeTimetable(original, size);

    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path file = dir / ("copy" + std::to_string(round++) + ".qh");
        fs::copy_file(original, file);
        CCourseDoc doc;
        doc.SetHost(&host);
        g_pCourseDoc = &doc;
        if (!doc.OpenCourseFile(file.string())) state.SkipWithError("open failed");
        const DaikeIndex& all = doc.Data().Daike.working;
        std::vector<jgDaike> gone;
        for (int i = 0; i < all.GetCount(); ++i) gone.push_back(all.GetAt(i));
        doc.DeleteDaikeMany(gone);
        state.ResumeTiming();
        if (!doc.SaveCourseFile()) state.SkipWithError("save failed");
        state.PauseTiming();
        if (doc.Data().Daike.stored.GetCount() != 0) state.SkipWithError("records left");
        doc.CloseCourseFile();
        g_pCourseDoc = nullptr;
        fs::remove(file);
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(records);
    g_strAppDir = savedAppDir;
    g_pCourseDoc = savedDoc;
}
BENCHMARK(BM_KeylessSaveAfterDeletingAllRecords)
    ->Name("KeylessSave/DeleteAll")
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
