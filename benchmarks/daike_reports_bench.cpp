// The substitute exchange import and totals: a 10,000-row exchange sheet written once and
// read from its file, the import plan against an empty table, and both totals reports of
// those records.
//   build/benchmarks/benchmarks --benchmark_filter=DaikeReports
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "platform/workbook/workbook_reader.h"
#include "substitute/core/daike_reports.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

// Data shared by both benchmarks; `sheet` stays empty when the exchange workbook could not be
// written and read back.
struct Fixture {
    SchoolStructure school;  // five days of four morning periods, the records' slots
    QingjiaXingzhiIndex types;
    DaikeIndex records;
    std::optional<WorkbookSheet> sheet;
};

const Fixture& Data() {
    // Built on the first call only, so the 10,000 records and the workbook are made once for both
    // benchmarks.
    static const Fixture f = [] {
        Fixture x;
        SchoolDoc doc;
        x.school = doc.Week(5, 0, 4, 0, 0).GetSchoolInfo();
        for (int t = 0; t < 5; ++t) x.types.Insert(jgQingjiaXingzhi{"00" + std::to_string(t), "假" + std::to_string(t), ""});
        const DateTime start = DateTime::FromFields(2024, 9, 2);
        for (int i = 0; i < 10000; ++i) {
            jgDaike r;
            r.qTeacher = "教师" + std::to_string(i % 150);
            r.DTeacher = "教师" + std::to_string((i * 7 + 3) % 150);
            // 150 records a day: records 0 to 149 fall on the start date, and 150 falls on the
            // next day.
            r.riqi = start.AddDays(i / 150);
            r.ts = Timeslice{i % 5 + 1, (i / 7) % 4 + 1, 1};
            // Every tenth record (i = 0, 10, 20, ...) covers two classes, with banjiNum set to
            // match.
            r.banji = i % 10 == 0 ? "高一(1)班,高一(2)班" : "高一(" + std::to_string(i % 20 + 1) + ")班";
            r.banjiNum = i % 10 == 0 ? 2 : 1;
            r.subject = "语文";
            r.yuanyin = "病假";
            r.xingzhi = "00" + std::to_string(i % 5);
            // 750 records make five days of 150, so zhouci counts five-day weeks from 1: record
            // 749 is in week 1 and record 750 in week 2.
            r.zhouci = i / 750 + 1;
            x.records.Insert(r);
        }
        TempDir dir;
        const std::string path = (dir / "exchange.xlsx").string();
        // The sheet is read back into memory before the folder is removed at the end of the
        // lambda, and only when save's result tests false.
        if (!BuildDaikeExchangeSheet(x.records, x.types).save(path)) x.sheet = ReadFirstSheet(path, nullptr);
        return x;
    }();
    return f;
}

void BM_DaikeReportsImportPlan(benchmark::State& state) {
    const Fixture& f = Data();
    if (!f.sheet) {
        state.SkipWithError("exchange sheet not written");
        return;
    }
    // An empty table, so the plan checks every imported row against no existing records.
    const DaikeIndex none;
    for (auto _ : state) benchmark::DoNotOptimize(PlanDaikeImport(*f.sheet, f.types, none, f.school).added);
}
BENCHMARK(BM_DaikeReportsImportPlan)->Unit(benchmark::kMillisecond);

void BM_DaikeReportsTotals(benchmark::State& state) {
    const Fixture& f = Data();
    const DaikeTongjiCanshu params{0.5, 2};
    for (auto _ : state) {
        // Both reports are built, one with true and one with false, and their cell counts are kept
        // so the work is not dropped.
        benchmark::DoNotOptimize(BuildDaikeTotalsReport(f.records, true, f.types, params).cells().size());
        benchmark::DoNotOptimize(BuildDaikeTotalsReport(f.records, false, f.types, params).cells().size());
    }
}
BENCHMARK(BM_DaikeReportsTotals)->Unit(benchmark::kMillisecond);

}  // namespace
