// Whole scheduling runs (Reset + Run) on generated schools of 8, 24 and 72 classes
// (default options) and on the six benchmark schools of the shared folder beside the
// repository (QH_BENCH_SCHOOLS overrides it; every class ticked, evening anywhere, morning
// reading and evening counted for teachers). Figures mean something only in an optimised build:
//   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build
//   taskset -c 6,7 build/benchmarks/benchmarks --benchmark_filter=EngineRun
// Counters: placed, total, percent placed, peak memory (VmHWM, reset before each size) and
// what the runs add to the resident size (run_MB).
// Before timing a benchmark school, one run under the counting generator prints its digest
// (the same for every engine that leaves the same timetable).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "document/course_doc.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "support/generated_school.h"
#include "support/process_memory.h"
#include "support/temp_dir.h"

namespace {

// Memory a run adds to the process: freed heap handed back first, then the peak counted
// from the resident size at that moment (the program's own size differs between builds).
double ResetRunMemory() {
    malloc_trim(0);
    ResetPeakMemory();
    return StatusMb("VmRSS:");
}

void BM_EngineRun(benchmark::State& state) {
    SchoolDoc doc;
    BuildGeneratedSchool(doc, static_cast<int>(state.range(0)), 2024);
    {
        auto e = GeneratedEngine(doc);
        e->Run();
        const auto faults = CheckRunInvariants(doc, *e);
        if (!faults.empty()) {
            state.SkipWithError(("invariant broken: " + faults.front()).c_str());
            return;
        }
    }
    const double base = ResetRunMemory();
    int placed = 0, total = 0;
    for (auto _ : state) {
        auto e = GeneratedEngine(doc);  // constructs and runs Reset
        e->Run();
        placed = e->m_Progress.placed.load();
        total = e->m_Progress.total.load();
    }
    state.counters["placed"] = placed;
    state.counters["total"] = total;
    state.counters["percent"] = total > 0 ? 100.0 * placed / total : 0;
    state.counters["peak_MB"] = PeakMemoryMb();
    state.counters["run_MB"] = PeakMemoryMb() - base;
}

BENCHMARK(BM_EngineRun)->Arg(8)->Arg(24)->Arg(72)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The test support's checker of a run's result, on a finished run of 72, 150 and 300 classes.
void BM_CheckRunInvariants(benchmark::State& state) {
    SchoolDoc doc;
    BuildGeneratedSchool(doc, static_cast<int>(state.range(0)), 2024);
    auto e = GeneratedEngine(doc);
    e->Run();
    std::size_t faults = 0;
    for (auto _ : state) faults = CheckRunInvariants(doc, *e).size();
    if (faults != 0) state.SkipWithError("invariant broken");
    state.counters["lessons"] = e->m_pWorkDoc->Data().CourseAll.working.GetCount();
}
BENCHMARK(BM_CheckRunInvariants)->Arg(72)->Arg(150)->Arg(300)->UseRealTime()->Unit(benchmark::kMillisecond);

const char* const kBenchSchools[] = {"small-base-g1",  "small-full-g1", "medium-base-g1",
                                     "medium-full-g1", "large-base-g1", "large-full-g1"};

std::filesystem::path BenchSchoolsDir() {
    if (const char* d = std::getenv("QH_BENCH_SCHOOLS")) return d;
    return std::filesystem::path(QH_SOURCE_DIR) / ".." / "shared" / "bench-schools";
}

// The school opened once from a copy (opening re-signs the file), or null when missing.
CCourseDoc* BenchSchool(const std::string& name, std::string& why) {
    static std::map<std::string, std::unique_ptr<CCourseDoc>> opened;
    static TempDir dir;
    if (auto it = opened.find(name); it != opened.end()) return it->second.get();
    const auto source = BenchSchoolsDir() / (name + ".qh");
    if (!std::filesystem::exists(source)) {
        why = "no " + source.string();
        return nullptr;
    }
    static const bool pinyin = LoadHanziKu(std::filesystem::path(QH_PROGRAM_DIR) / "HanziKu.dat");
    if (!pinyin) {
        why = "HanziKu.dat missing from the program directory";
        return nullptr;
    }
    const auto copy = dir / (name + ".qh");
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    const auto savedAppDir = g_strAppDir;
    CCourseDoc* const savedDoc = g_pCourseDoc;
    g_strAppDir = dir.path();
    g_pCourseDoc = nullptr;
    auto doc = std::make_unique<CCourseDoc>();
    const int ok = doc->OpenCourseFile(copy.string());
    g_strAppDir = savedAppDir;
    g_pCourseDoc = savedDoc;
    if (!ok) {
        why = "cannot open " + source.string();
        return nullptr;
    }
    return (opened[name] = std::move(doc)).get();
}

// Every class ticked and the options the benchmark schools are compared under.
std::unique_ptr<CoursePaike> BenchEngine(CCourseDoc& doc, std::unique_ptr<EngineRandom> random) {
    auto e = std::make_unique<CoursePaike>(&doc);
    const BanjiInfoIndex& classes = doc.Data().BanjiInfo.working;
    for (int i = 0; i < classes.GetCount(); ++i) e->m_Banji.Insert(classes.GetAt(i));
    e->m_nWanzixi = 0;
    e->m_bAddZaoduNum = 1;
    e->m_bAddWanzixiNum = 1;
    if (random) e->SetRandom(std::move(random));
    e->Reset();
    return e;
}

void BM_EngineRunBenchSchool(benchmark::State& state) {
    const std::string name = kBenchSchools[state.range(0)];
    std::string why;
    CCourseDoc* doc = BenchSchool(name, why);
    if (!doc) {
        std::fprintf(stderr, "skipping %s: %s\n", name.c_str(), why.c_str());
        state.SkipWithError(("skipped: " + why).c_str());
        return;
    }
    static std::map<std::string, std::string> digests;
    if (!digests.count(name)) {
        auto e = BenchEngine(*doc, std::make_unique<CountingRandom>());
        e->Run();
        digests[name] = RunDigest(*e);
        std::printf("digest %s %s\n", name.c_str(), digests[name].c_str());
        std::fflush(stdout);
    }
    const double base = ResetRunMemory();
    int placed = 0, total = 0;
    for (auto _ : state) {
        auto e = BenchEngine(*doc, nullptr);  // the engine's own generator
        e->Run();
        placed = e->m_Progress.placed.load();
        total = e->m_Progress.total.load();
    }
    state.SetLabel(name);
    state.counters["placed"] = placed;
    state.counters["total"] = total;
    state.counters["peak_MB"] = PeakMemoryMb();
    state.counters["run_MB"] = PeakMemoryMb() - base;
}

BENCHMARK(BM_EngineRunBenchSchool)->DenseRange(0, 5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
