// Cost of the lookups that the scheduling engine makes in its inner loops: period tags
// of a subject, and lowering the count of an assignment as its lessons are placed.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "model/subject_restriction_tables.h"
#include "model/xuanke_tables.h"
#include "platform/format.h"

namespace {

// 6 grades x 12 subjects x 40 slots: every period of a week tagged.
SubjectResKepaiIndex MakeTags() {
    SubjectResKepaiIndex t;
    for (int g = 1; g <= 6; ++g)
        for (int s = 1; s <= 12; ++s)
            for (int day = 1; day <= 5; ++day)
                for (int wubie = 1; wubie <= 2; ++wubie)
                    for (int period = 1; period <= 4; ++period) {
                        jgSubjectResKepai r;
                        r.grade = FormatZeroPadded(g, 3);
                        r.subject = FormatZeroPadded(s, 3);
                        r.ts = Timeslice{day, period, wubie};
                        r.tag = 1 + (day + period) % 4;
                        t.Insert(r);
                    }
    return t;
}

void BM_SubjectTagLookup(benchmark::State& state) {
    const SubjectResKepaiIndex tags = MakeTags();
    std::mt19937 rng(7);
    const std::string grade = FormatZeroPadded(3, 3);
    for (auto _ : state) {
        const std::string subject = FormatZeroPadded(1 + static_cast<int>(rng() % 12), 3);
        const Timeslice ts{1 + static_cast<int>(rng() % 5), 1 + static_cast<int>(rng() % 4),
                           1 + static_cast<int>(rng() % 2)};
        benchmark::DoNotOptimize(tags.GetTag(grade, subject, ts));
    }
}
BENCHMARK(BM_SubjectTagLookup);

// 140 classes x 10 subjects, 4 lessons each: every lesson placed one at a time.
void BM_PlaceEveryAssignedLesson(benchmark::State& state) {
    TeacherXuankeIndex full;
    for (int c = 0; c < 140; ++c)
        for (int s = 0; s < 10; ++s) {
            jgTeacherXuanke r;
            r.banji = FormatZeroPadded(c / 10, 3) + FormatSerial(c % 10 + 1);
            r.subject = FormatZeroPadded(s, 3);
            r.teacher = FormatZeroPadded((c * 10 + s) % 300, 4);
            r.num = 4;
            full.Insert(r);
        }
    for (auto _ : state) {
        TeacherXuankeIndex left = full;
        while (left.GetCount() > 0) left.DecreaseRecordNum(left.GetAt(left.GetCount() / 2), 1);
        benchmark::DoNotOptimize(left.GetCount());
    }
}
BENCHMARK(BM_PlaceEveryAssignedLesson)->Unit(benchmark::kMillisecond);

}  // namespace
