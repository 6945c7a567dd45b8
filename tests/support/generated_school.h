#pragma once
// Schools generated deterministically around a hidden complete timetable, an engine
// generator whose seeds come from a counter, and the checker of a run's result.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/course_paike.h"
#include "support/school_builder.h"

// Seeds 1, 2, 3, ... whatever the engine asks for: runs repeat exactly.
class CountingRandom : public EngineRandom {
public:
    void seed(std::uint32_t) override { EngineRandom::seed(++count_); }

private:
    std::uint32_t count_ = 0;
};

// 5 days of 1 morning-reading, 4 morning, 4 afternoon and 2 evening periods; grades of
// eight classes; per class 34 regular lessons of eight subjects, 3 morning readings and
// 2 evening lessons (39 lessons). Regular teachers take two classes each, those of S03 and
// S04 three; a class's week is the hidden week turned by one day per class, so every
// assignment fits; every teacher is barred (tag 4) from one period the hidden week leaves
// free; S01, S03, S04 and S05 have daily limits the hidden week keeps to. Each full grade
// has four rooms of type R01 for S05; the S01 teacher of each pair heads its first class,
// with head-teacher periods on days 1 and 3. Each full grade also has a combined S08 for classes 7 and 8, an odd/even item in class 1 (S07 odd, S06
// even) and a consecutive rule (S02, once, two periods).
void BuildGeneratedSchool(SchoolDoc& doc, int classes, std::uint32_t seed);

// An engine on `doc` with every class ticked and a counting generator, reset.
std::unique_ptr<CoursePaike> GeneratedEngine(SchoolDoc& doc);

// A digest of a finished run: "placed/total " and a hash of the working lessons in id order
// (id, banji, subject, teacher, slot code, JiaoshiBanji, hebanid, DanshuangID, type, ds,
// lock) and of the log. Two runs with equal digests left the same timetable.
std::string RunDigest(const CoursePaike& engine);

// Violations of the run's invariants as readable lines; empty when the run is sound.
// `main` is the document the engine copied, as it was before the run. `wholeRun` false
// (a run stopped early) skips the fixed periods, which need the fixed-lesson phase done.
std::vector<std::string> CheckRunInvariants(const CCourseDoc& main, const CoursePaike& engine, bool wholeRun = true);
