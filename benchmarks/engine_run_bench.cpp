// Whole scheduling runs (Reset + Run, default options) on generated schools of 8, 24
// and 72 classes. Figures mean something only in an optimised build:
//   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build
//   build/benchmarks/benchmarks --benchmark_filter=EngineRun
// Counters: placed, total, percent placed and peak memory (VmHWM, reset before each size).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "document/course_doc.h"
#include "support/generated_school.h"

namespace {

void ResetPeakMemory() {
    std::ofstream f("/proc/self/clear_refs");
    if (f) f << "5";
}

double PeakMemoryMb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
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
    ResetPeakMemory();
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
}

BENCHMARK(BM_EngineRun)->Arg(8)->Arg(24)->Arg(72)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
