// The grid fills of the result viewer and the adjustment view on the generated school of
// 72 classes after one engine run (outside the timing), class by class and teacher by
// teacher in turn. Goal: well under 1 ms a fill. Figures mean something only in an
// optimised build:
//   taskset -c 6 build/benchmarks/benchmarks --benchmark_filter=GridFill
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/core/grid_fill.h"
#include "document/course_doc.h"
#include "support/generated_school.h"

namespace {

struct RunSchool {
    SchoolDoc doc;
    std::unique_ptr<CoursePaike> engine;
    std::vector<std::string> classes;
    std::vector<std::string> teachers;

    RunSchool() {
        BuildGeneratedSchool(doc, 72, 2024);
        engine = GeneratedEngine(doc);
        engine->Run();
        const CourseDocData& d = engine->m_pWorkDoc->Data();
        for (int i = 0; i < d.BanjiInfo.working.GetCount(); ++i) classes.push_back(d.BanjiInfo.working.GetAt(i).ID);
        for (int i = 0; i < d.TeacherInfo.working.GetCount(); ++i)
            teachers.push_back(d.TeacherInfo.working.GetAt(i).ID);
    }
};

RunSchool& School() {
    static RunSchool school;
    return school;
}

void Fill(benchmark::State& state, GridFillMode mode, GridFillHost host) {
    RunSchool& s = School();
    const CourseDocData& d = s.engine->m_pWorkDoc->Data();
    const std::vector<std::string>& ids = mode == GridFillMode::Banji ? s.classes : s.teachers;
    std::size_t next = 0;
    std::size_t entries = 0;
    for (auto _ : state) {
        const GridFill f = BuildGridFill(d, mode, ids[next], host);
        entries += f.cells.size() + f.pool.size();
        next = (next + 1) % ids.size();
    }
    benchmark::DoNotOptimize(entries);
    state.counters["ids"] = static_cast<double>(ids.size());
    state.counters["lessons"] = d.CourseAll.working.GetCount();
}

void BM_GridFillClass(benchmark::State& state) { Fill(state, GridFillMode::Banji, GridFillHost::Viewer); }
void BM_GridFillTeacher(benchmark::State& state) { Fill(state, GridFillMode::Teacher, GridFillHost::Adjustment); }

BENCHMARK(BM_GridFillClass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridFillTeacher)->Unit(benchmark::kMicrosecond);

}  // namespace
