// Saving a full scheduling result (about 7,000 new lessons) into a fresh timetable.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "document/change_tracking.h"
#include "document/course_doc.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "support/large_timetable.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Exposes the document's pending-add tracking, so that the benchmark can queue each lesson as a
// new row of CourseAll and let the save write all of them.
class SavingDoc : public CCourseDoc {
public:
    void AddLesson(const jgCourseAll& lesson) { TrackAdd(data_.CourseAll, lesson, Sink(), 0, 0); }
};

void BM_SaveSchedulingResult(benchmark::State& state) {
    // Loaded once per process through the static; when the file is missing, the benchmark is
    // marked as failed but still runs.
    static const bool pinyin = LoadHanziKu(fs::path(QH_PROGRAM_DIR) / "HanziKu.dat");
    if (!pinyin) state.SkipWithError("HanziKu.dat missing from the program directory");
    TempDir dir;
    // The program's folder and document globals are pointed at this run's files, then restored
    // once every round is done.
    const auto savedAppDir = g_strAppDir;
    CCourseDoc* const savedDoc = g_pCourseDoc;
    g_strAppDir = dir.path();

    // The lessons of a large school, read once.
    std::vector<jgCourseAll> lessons;
    {
        const auto large = dir / "large.qh";
        // The lessons are taken from an opened large timetable once and kept in id order, so that
        // every round adds the same rows.
        WriteLargeTimetable(large);
        CCourseDoc source;
        g_pCourseDoc = &source;
        if (!source.OpenCourseFile(large.string())) state.SkipWithError("open failed");
        const CourseAllIndex& all = source.Data().CourseAll.working;
        for (int i = 0; i < all.GetCount(); ++i) lessons.push_back(all.GetAtById(i));
    }

    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round copies the template into a file with a new name, so that every save starts
        // from the empty template and not from the last round's result.
        const auto file = dir / ("fresh" + std::to_string(round++) + ".qh");
        fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
        SavingDoc doc;
        g_pCourseDoc = &doc;
        if (!doc.OpenCourseFile(file.string())) state.SkipWithError("open failed");
        // The adds happen while timing is paused, so only the save of those rows is measured.
        for (const jgCourseAll& lesson : lessons) doc.AddLesson(lesson);
        state.ResumeTiming();
        if (!doc.SaveCourseFile()) state.SkipWithError("save failed");
        state.PauseTiming();
        g_pCourseDoc = nullptr;
        // The round's file is deleted, so the folder holds one timetable at a time however many
        // rounds run.
        fs::remove(file);
        state.ResumeTiming();
    }
    state.counters["lessons"] = static_cast<double>(lessons.size());
    g_strAppDir = savedAppDir;
    g_pCourseDoc = savedDoc;
}
BENCHMARK(BM_SaveSchedulingResult)->Unit(benchmark::kMillisecond);

}  // namespace
