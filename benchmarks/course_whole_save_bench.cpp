// The whole save: every row of every table written into a fresh copy of the template in
// one transaction (the save of a timetable whose file was changed on disk). The argument
// is the number of classes (six grades): the time should grow with the rows, no faster.
// The counter peak_MiB is the process peak during the saves.
//   build/benchmarks/benchmarks --benchmark_filter=WholeSave
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "document/course_doc.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "support/large_timetable.h"
#include "support/process_memory.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void BM_WholeSave(benchmark::State& state) {
    static const bool pinyin = LoadHanziKu(fs::path(QH_PROGRAM_DIR) / "HanziKu.dat");
    if (!pinyin) {
        state.SkipWithError("HanziKu.dat missing from the program directory");
        return;
    }
    const int classes = static_cast<int>(state.range(0));
    TempDir dir;
    fs::create_directories(dir / "source");
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", dir / "source" / "source.qh");
    SchoolSize size;
    size.classesPerGrade = classes / size.grades;
    size.teachers = classes * 20 / 9;
    const auto first = dir / "school0.qh";
    WriteLargeTimetable(first, size);

    const auto savedAppDir = g_strAppDir;
    CCourseDoc* const savedDoc = g_pCourseDoc;
    g_strAppDir = dir.path();
    ScriptedHost host;
    host.Install();
    {
        CCourseDoc doc;
        doc.SetHost(&host);
        g_pCourseDoc = &doc;
        const bool opened = doc.OpenCourseFile(first.string()) != 0;
        if (!opened) state.SkipWithError("open failed");
        int round = 0;
        double peak = 0;
        for (auto _ : state) {
            if (!opened) break;
            state.PauseTiming();
            // A file changed since it was opened is saved whole into a new file.
            const fs::path current = doc.FilePath();
            fs::last_write_time(current, fs::last_write_time(current) + std::chrono::seconds(1));
            const fs::path next = dir / ("school" + std::to_string(++round) + ".qh");
            host.Answer(MsgResult::Yes);
            host.AnswerFile(next.string());
            ResetPeakMemory();
            state.ResumeTiming();
            if (!doc.SaveCourseFile()) {
                state.SkipWithError("save failed");
                break;
            }
            state.PauseTiming();
            peak = std::max(peak, PeakMemoryMb());
            state.counters["file_MiB"] = static_cast<double>(fs::file_size(next)) / (1024.0 * 1024.0);
            fs::remove(current);
            state.ResumeTiming();
        }
        state.counters["peak_MiB"] = peak;
        state.counters["lessons"] = doc.Data().CourseAll.working.GetCount();
        g_pCourseDoc = nullptr;
    }
    g_strAppDir = savedAppDir;
    g_pCourseDoc = savedDoc;
}
BENCHMARK(BM_WholeSave)->Arg(72)->Arg(300)->Arg(600)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
