// Reading a timetable of a school of realistic size (150 classes, about 7,000 lessons).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "document/course_doc.h"
#include "document/course_loader.h"
#include "document/file_signature.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "support/large_timetable.h"
#include "support/temp_dir.h"

namespace {

template <std::size_t... I>
auto MakeTableVectors(std::index_sequence<I...>) {
    return std::tuple<std::vector<CourseRecord<static_cast<CourseTable>(I)>>...>{};
}

// Keeps every record, as the document's stored tables would.
struct KeepingSink {
    decltype(MakeTableVectors(std::make_index_sequence<kCourseTableCount>{})) tables;

    template <CourseTable T>
    void Add(const CourseRecord<T>& rec) {
        std::get<T>(tables).push_back(rec);
    }
    void TableDone(CourseTable) {}
};

// Counts the rows of every table.
struct CountingSink {
    long long rows = 0;
    template <CourseTable T>
    void Add(const CourseRecord<T>&) {
        ++rows;
    }
    void TableDone(CourseTable) {}
};

long long CountRows(const std::filesystem::path& file, const std::filesystem::path& dir) {
    SilentHost host;
    SignedFileConnection c(file, dir, host);
    CountingSink sink;
    Db& db = c.Connect();
    ReadCourseTables(db, sink, host);
    c.Disconnect();
    c.Sign();
    return sink.rows;
}

void BM_ReadLargeTimetable(benchmark::State& state) {
    TempDir dir;
    const auto file = dir / "large.qh";
    WriteLargeTimetable(file);
    SilentHost host;
    for (auto _ : state) {
        SignedFileConnection c(file, dir.path(), host);
        KeepingSink sink;
        {
            Db& db = c.Connect();
            if (!ReadCourseTables(db, sink, host)) state.SkipWithError("read failed");
            c.Disconnect();
        }
        if (!c.Sign()) state.SkipWithError("sign failed");
        benchmark::DoNotOptimize(std::get<kCourseAll>(sink.tables).data());
    }
}
BENCHMARK(BM_ReadLargeTimetable)->Unit(benchmark::kMillisecond);

// The whole open into the document: header swap, connection, every row into its sorted
// tables, the working copies, close and signature. The argument is the number of classes
// (six grades; 150 is the default size): the time should grow with the rows (all tables),
// no faster.
void BM_OpenLargeTimetable(benchmark::State& state) {
    static const bool pinyin = LoadHanziKu(std::filesystem::path(QH_PROGRAM_DIR) / "HanziKu.dat");
    if (!pinyin) state.SkipWithError("HanziKu.dat missing from the program directory");
    TempDir dir;
    const auto file = dir / "large.qh";
    SchoolSize size;
    size.classesPerGrade = static_cast<int>(state.range(0)) / size.grades;
    WriteLargeTimetable(file, size);
    state.counters["rows"] = static_cast<double>(CountRows(file, dir.path()));
    const auto savedAppDir = g_strAppDir;
    CCourseDoc* const savedDoc = g_pCourseDoc;
    g_strAppDir = dir.path();
    g_pCourseDoc = nullptr;
    for (auto _ : state) {
        CCourseDoc doc;
        if (!doc.OpenCourseFile(file.string())) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.Data().CourseAll.working.GetCount());
        state.counters["lessons"] = doc.Data().CourseAll.working.GetCount();
    }
    g_strAppDir = savedAppDir;
    g_pCourseDoc = savedDoc;
}
BENCHMARK(BM_OpenLargeTimetable)->Arg(72)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
