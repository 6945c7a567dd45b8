// Reading a timetable of a school of realistic size (150 classes, about 7,000 lessons).
#include <benchmark/benchmark.h>

#include <tuple>
#include <vector>

#include "document/course_loader.h"
#include "document/file_signature.h"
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

}  // namespace
