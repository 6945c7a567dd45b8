// Whole runs on generated schools under the counting generator, compared with digests
// recorded from the engine as it was first built: a faster engine must leave the very
// same timetable, counts and log.
#include <gtest/gtest.h>

#include "document/course_doc.h"
#include "support/generated_school.h"

namespace {

struct GoldenCase {
    int classes;
    bool comparable;  // evening anywhere, morning reading and evening counted for teachers
    const char* digest;
};

TEST(RunGolden, SameTimetableAsRecorded) {
    const GoldenCase cases[] = {
        {8, false, "309/309 7a2ed71e2393fe6e"},    {8, true, "309/309 c173761b7d8c14ce"},
        {24, false, "927/927 28ca6a14c402c911"},   {24, true, "927/927 ce81883bd4265731"},
        {72, false, "2781/2781 aaa9501b326352f6"}, {72, true, "2781/2781 4f7b5aecbf7ca134"},
    };
    for (const GoldenCase& c : cases) {
        SchoolDoc doc;
        BuildGeneratedSchool(doc, c.classes, 2024);
        auto e = GeneratedEngine(doc);
        if (c.comparable) {
            e->m_nWanzixi = 0;
            e->m_bAddZaoduNum = 1;
            e->m_bAddWanzixiNum = 1;
        }
        e->Run();
        EXPECT_EQ(RunDigest(*e), c.digest) << c.classes << " classes, comparable " << c.comparable;
    }
}

}  // namespace
