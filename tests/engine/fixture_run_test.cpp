// Whole runs on the fixture school across the option matrix, each checked for the
// run's invariants.
#include <gtest/gtest.h>

#include "document/course_doc.h"
#include "support/fixture_school.h"
#include "support/generated_school.h"

namespace {

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += x + "\n";
    return s;
}

std::unique_ptr<CoursePaike> FixtureEngine(SchoolDoc& doc) {
    auto e = std::make_unique<CoursePaike>(&doc);
    for (const std::string& c : FixtureTickedClasses()) e->m_Banji.Insert(doc.Data().BanjiInfo.working.GetById(c));
    e->SetRandom(std::make_unique<CountingRandom>());
    e->m_bAddWanzixiNum = 1;
    e->Reset();
    return e;
}

int CountType(const CoursePaike& e, int type, int lock = -1) {
    const CourseAllIndex& w = e.m_pWorkDoc->Data().CourseAll.working;
    int n = 0;
    for (int i = 0; i < w.GetCount(); ++i)
        if (w.GetAtById(i).type == type && (lock < 0 || w.GetAtById(i).lock == lock)) ++n;
    return n;
}

TEST(FixtureRun, OptionMatrixKeepsEveryInvariant) {
    for (int speed : {0, 3})
        for (int zaodu : {1, 0})
            for (int wanzixi : {1, 0})
                for (int keep : {1, 0})
                    for (int raise : {1, 0}) {
                        const std::string where = "speed " + std::to_string(speed) + " zaodu " +
                                                  std::to_string(zaodu) + " wanzixi " + std::to_string(wanzixi) +
                                                  " keep " + std::to_string(keep) + " raise " + std::to_string(raise);
                        SchoolDoc doc;
                        BuildFixtureSchool(doc);
                        if (keep == 0)
                            for (const std::string& c : FixtureTickedClasses()) doc.DeleteCourseAllByBanji(c);
                        auto e = FixtureEngine(doc);
                        e->m_nSpeed = speed;
                        e->m_nZaodu = zaodu;
                        e->m_nWanzixi = wanzixi;
                        e->m_bKeepExisting = keep;
                        e->m_bRaiseSuccessRate = raise;
                        auto d = std::make_unique<TiaokeDisplacement>();
                        TiaokeDisplacement* disp = d.get();
                        e->SetDisplacement(std::move(d));
                        e->Run();
                        EXPECT_EQ(Joined(CheckRunInvariants(doc, *e)), "") << where;
                        if (raise == 0) EXPECT_EQ(disp->placedCount, 0) << where;
                        // Every kind of lesson came out of the run.
                        EXPECT_GT(CountType(*e, 1, 1), 0) << where;  // head-teacher lessons, locked
                        EXPECT_GT(CountType(*e, 2), 0) << where;
                        EXPECT_GT(CountType(*e, 3), 0) << where;
                        EXPECT_GT(CountType(*e, 4), 0) << where;
                        EXPECT_GT(e->m_LiantangCourse.GetCount(), 0) << where;
                        const CourseAllIndex& w = e->m_pWorkDoc->Data().CourseAll.working;
                        for (const char* c : {"G0201", "G0202"})  // the fixed afternoon period
                            EXPECT_TRUE(w.HasBanjiSubjectAt(c, "S02", Ts(2, 2, 2))) << where << c;
                        EXPECT_GT(e->m_Progress.placed.load(), e->m_Progress.total.load() * 9 / 10) << where;
                    }
}

TEST(FixtureRun, StoppedMidRun) {
    for (int stopAt : {3, 40}) {
        SchoolDoc doc;
        BuildFixtureSchool(doc);
        auto e = FixtureEngine(doc);
        int stored = 0;
        e->onStored = [&](const jgCourseAll&) {
            if (++stored == stopAt) e->m_Progress.stop = 1;
        };
        e->Run();
        EXPECT_EQ(Joined(CheckRunInvariants(doc, *e, stopAt > 40)), "") << stopAt;
    }
}

// The rule checks see a lesson that breaks the whole-school limit and a teacher pair.
TEST(FixtureRun, CheckerSeesBrokenRules) {
    SchoolDoc doc;
    BuildFixtureSchool(doc);
    auto e = FixtureEngine(doc);
    e->Run();
    ASSERT_EQ(Joined(CheckRunInvariants(doc, *e)), "");
    const CourseAllIndex& w = e->m_pWorkDoc->Data().CourseAll.working;
    jgCourseAll twin;
    for (int i = 0; i < w.GetCount(); ++i)
        if (w.GetAtById(i).banji == "G0201" && w.GetAtById(i).subject == "S06" && w.GetAtById(i).teacher == "T08")
            twin = w.GetAtById(i);
    ASSERT_FALSE(twin.id.empty());
    twin.id = "88888";
    twin.banji = "G0103";  // its own 美术 elsewhere; T07 beside T08
    twin.teacher = "T07";
    e->m_pWorkDoc->AddCourseAll(twin, 1);
    const std::string faults = Joined(CheckRunInvariants(doc, *e));
    for (const char* f : {"whole-school limit broken", "exclusive teachers at one slot"})
        EXPECT_NE(faults.find(f), std::string::npos) << f << "\n" << faults;
}

}  // namespace
