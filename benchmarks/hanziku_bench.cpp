/*
 * Times StringToYinjie on fifteen names that mix Chinese, Latin letters, digits and both
 * half-width and full-width brackets. It first loads HanziKu.dat from the program directory and
 * skips with an error if that fails. Each iteration spells every name once, so the items-processed
 * rate reads as names per second.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/hanziku.h"

namespace {

// Spelling of a school's worth of names, as the name tables do on every insert and search.
void BM_StringToYinjie(benchmark::State& state) {
    if (!LoadHanziKu(std::filesystem::path(QH_PROGRAM_DIR) / "HanziKu.dat")) {
        state.SkipWithError("HanziKu.dat not loaded");
        return;
    }
    const std::vector<std::string> names = {"张三",      "李四",       "王小明",    "欧阳娜娜", "高一(1)班",
                                            "高二(12)班", "初三（3）班", "语文",      "数学",     "英语",
                                            "物理实验室", "多媒体教室2", "Smith 老师", "吕文", "女子体育"};
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& name : names) {
            std::string spelled = StringToYinjie(name);
            bytes += spelled.size();
            benchmark::DoNotOptimize(spelled);
        }
    }
    // Counts names, not iterations: each iteration spells all fifteen.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
    // Using the summed sizes keeps the spelling calls from being dropped as unused.
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_StringToYinjie);

}  // namespace
