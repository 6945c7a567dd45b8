// The backup of a timetable: the copy under the file's lock, and the check that the copy
// is a whole timetable (its tables, SQLite's integrity check) before it replaces the
// target. The argument is the number of classes (six grades): the time should grow with
// the file, no faster.
//   build/benchmarks/benchmarks --benchmark_filter=Backup
#include <benchmark/benchmark.h>

#include <filesystem>

#include "document/file_signature.h"
#include "support/large_timetable.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void BM_Backup(benchmark::State& state) {
    const int classes = static_cast<int>(state.range(0));
    TempDir dir;
    SchoolSize size;
    size.classesPerGrade = classes / size.grades;
    size.teachers = classes * 20 / 9;
    const fs::path course = dir / "school.qh";
    WriteLargeTimetable(course, size);
    ScriptedHost host;
    for (auto _ : state) {
        if (CopyCourseFile(dir / "backup.qh", course, host) != 0) {
            state.SkipWithError("backup failed");
            break;
        }
    }
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(course)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Backup)->Arg(72)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
