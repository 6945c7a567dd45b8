// Whole runs on the fixture school across the option matrix, each checked for the
// run's invariants.
#include <gtest/gtest.h>

#include "document/course_doc.h"
#include "model/identifiers.h"
#include "support/fixture_school.h"
#include "support/generated_school.h"

namespace {

// Each message ends with a newline, so an empty list joins to "" and any fault text shows up in
// full in the failure output.
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += x + "\n";
    return s;
}

// Ticks the fixture's classes, swaps in CountingRandom for the engine's generator, sets
// m_bAddWanzixiNum, and calls Reset only after all of these are in place.
std::unique_ptr<CoursePaike> FixtureEngine(SchoolDoc& doc) {
    auto e = std::make_unique<CoursePaike>(&doc);
    for (const std::string& c : FixtureTickedClasses()) e->m_Banji.Insert(doc.Data().BanjiInfo.working.GetById(c));
    e->SetRandom(std::make_unique<CountingRandom>());
    e->m_bAddWanzixiNum = 1;
    e->Reset();
    return e;
}

// A lock of -1 counts lessons of the type whatever their lock value.
int CountType(const CoursePaike& e, int type, int lock = -1) {
    const CourseAllIndex& w = e.m_pWorkDoc->Data().CourseAll.working;
    int n = 0;
    for (int i = 0; i < w.GetCount(); ++i)
        if (w.GetAtById(i).type == type && (lock < 0 || w.GetAtById(i).lock == lock)) ++n;
    return n;
}

// Five two-way options give 32 whole runs, each on a freshly built school.
TEST(FixtureRun, OptionMatrixKeepsEveryInvariant) {
    for (int speed : {0, 3})
        for (int zaodu : {1, 0})
            for (int wanzixi : {1, 0})
                for (int keep : {1, 0})
                    for (int raise : {1, 0}) {
                        // The label names the combination in every failure message.
                        const std::string where = "speed " + std::to_string(speed) + " zaodu " +
                                                  std::to_string(zaodu) + " wanzixi " + std::to_string(wanzixi) +
                                                  " keep " + std::to_string(keep) + " raise " + std::to_string(raise);
                        SchoolDoc doc;
                        BuildFixtureSchool(doc);
                        // With keep off, the ticked classes lose their existing lessons before the
                        // engine is built, so nothing is left for it to keep.
                        if (keep == 0)
                            for (const std::string& c : FixtureTickedClasses()) doc.DeleteCourseAllByBanji(c);
                        auto e = FixtureEngine(doc);
                        e->m_nSpeed = speed;
                        e->m_nZaodu = zaodu;
                        e->m_nWanzixi = wanzixi;
                        e->m_bKeepExisting = keep;
                        e->m_bRaiseSuccessRate = raise;
                        // A raw pointer is kept before ownership moves to the engine, so
                        // placedCount can be read after the run. It stays valid while e lives.
                        auto d = std::make_unique<TiaokeDisplacement>();
                        TiaokeDisplacement* disp = d.get();
                        e->SetDisplacement(std::move(d));
                        e->Run();
                        EXPECT_EQ(Joined(CheckRunInvariants(doc, *e)), "") << where;
                        if (raise == 0) {
                            EXPECT_EQ(disp->placedCount, 0) << where;
                        }
                        // Every kind of lesson came out of the run.
                        EXPECT_GT(CountType(*e, 1, 1), 0) << where;  // head-teacher lessons, locked
                        // Types 2, 3 and 4 go by the fixture's subject types: morning reading,
                        // evening self-study and self-study.
                        EXPECT_GT(CountType(*e, 2), 0) << where;
                        EXPECT_GT(CountType(*e, 3), 0) << where;
                        EXPECT_GT(CountType(*e, 4), 0) << where;
                        EXPECT_GT(e->m_LiantangCourse.GetCount(), 0) << where;
                        const CourseAllIndex& w = e->m_pWorkDoc->Data().CourseAll.working;
                        for (const char* c : {"G0201", "G0202"})  // the fixed afternoon period
                            EXPECT_TRUE(w.HasBanjiSubjectAt(c, "S02", Ts(2, 2, 2))) << where << c;
                        // Integer division: with a total of 95, the bound is 85, so at least 86
                        // lessons must be placed.
                        EXPECT_GT(e->m_Progress.placed.load(), e->m_Progress.total.load() * 9 / 10) << where;
                    }
}

TEST(FixtureRun, StoppedMidRun) {
    for (int stopAt : {3, 40}) {
        SchoolDoc doc;
        BuildFixtureSchool(doc);
        auto e = FixtureEngine(doc);
        int stored = 0;
        // Setting stop from inside the store callback ends the run after the stopAt-th stored
        // lesson, once early and once later in the run.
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
    // The run has to check clean first, so that every fault reported afterwards comes from the
    // lesson added below.
    ASSERT_EQ(Joined(CheckRunInvariants(doc, *e)), "");
    const CourseAllIndex& w = e->m_pWorkDoc->Data().CourseAll.working;
    jgCourseAll twin;
    // The loop keeps the last matching lesson, which is enough here since any one will do.
    for (int i = 0; i < w.GetCount(); ++i)
        if (w.GetAtById(i).banji == "G0201" && w.GetAtById(i).subject == "S06" && w.GetAtById(i).teacher == "T08")
            twin = w.GetAtById(i);
    ASSERT_FALSE(twin.id.empty());
    // The copy keeps the same slot and subject but moves to another class and teacher under a new
    // id.
    twin.id = "88888";
    twin.banji = "G0103";  // its own 美术 elsewhere; T07 beside T08
    twin.teacher = "T07";
    e->m_pWorkDoc->AddCourseAll(twin, 1);
    const std::string faults = Joined(CheckRunInvariants(doc, *e));
    for (const char* f : {"whole-school limit broken", "exclusive teachers at one slot"})
        EXPECT_NE(faults.find(f), std::string::npos) << f << "\n" << faults;
}

// Lessons slipped in past the counting rules are reported, one message per rule.
TEST(FixtureRun, CheckerSeesBrokenCountingRules) {
    SchoolDoc doc;
    BuildFixtureSchool(doc);
    auto e = FixtureEngine(doc);
    e->Run();
    ASSERT_EQ(Joined(CheckRunInvariants(doc, *e)), "");
    struct Slip {
        const char* banji;
        const char* subject;
        const char* teacher;
        std::vector<Timeslice> at;
    };
    const Slip slips[] = {
        {"G0101", "S02", "T03", {Ts(1, 1, 1), Ts(1, 2, 1), Ts(1, 3, 1), Ts(1, 4, 1)}},  // mornum 2, daynum 3
        {"G0201", "S01", "T02", {Ts(3, 1, 1), Ts(4, 1, 1)}},                            // once at period 1
        {"G0101", "S03", "T04", {Ts(1, 1, 2), Ts(2, 1, 2), Ts(3, 1, 2)}},               // twice an afternoon
        {"G0202", "S05", "T07", {Ts(2, 3, 2)}},
        {"G0202", "S06", "T08", {Ts(2, 4, 2)}},                                         // 音乐 and 美术 one day
        {"G0201", "S03", "T14", {Ts(4, 2, 2), Ts(4, 1, 3)}},                            // T14 once a day
    };
    // Injected ids run upwards from 88701, one for each slipped lesson.
    int id = 88700;
    for (const Slip& s : slips)
        for (const Timeslice& ts : s.at) {
            jgCourseAll l;
            l.id = std::to_string(++id);
            l.banji = s.banji;
            l.subject = s.subject;
            l.teacher = s.teacher;
            l.ts = ts;
            l.type = 1;
            e->m_pWorkDoc->AddCourseAll(l, 1);
        }
    const std::string faults = Joined(CheckRunInvariants(doc, *e));
    // Six slips give five messages, because the 音乐 and 美术 pair together make up the single
    // day-exclusive fault.
    for (const char* f : {"subject over its daily limit", "subject over its weekly limit at the period",
                          "subject over its weekly limit in the half-day", "day-exclusive subjects on one day",
                          "teacher over the daily limit"})
        EXPECT_NE(faults.find(f), std::string::npos) << f << "\n" << faults;
}

// A consecutive run copied to every other day of the week: more runs than the rule allows.
TEST(FixtureRun, CheckerSeesTooManyConsecutiveRuns) {
    SchoolDoc doc;
    BuildFixtureSchool(doc);
    auto e = FixtureEngine(doc);
    e->Run();
    ASSERT_GT(e->m_LiantangCourse.GetCount(), 0);
    // A run is made up of the consecutive lessons sharing the first one's class, subject, day and
    // half-day.
    const jgCourseAll first = e->m_LiantangCourse.GetAtById(0);
    std::vector<jgCourseAll> run;
    for (int i = 0; i < e->m_LiantangCourse.GetCount(); ++i) {
        const jgCourseAll& l = e->m_LiantangCourse.GetAtById(i);
        if (l.banji == first.banji && l.subject == first.subject && l.ts.day == first.ts.day &&
            l.ts.wubie == first.ts.wubie)
            run.push_back(l);
    }
    int id = 88800;
    // Copying onto the four other days turns, for example, a two-lesson run into five runs of ten
    // lessons.
    for (int day = 1; day <= 5; ++day)
        for (jgCourseAll l : run) {
            if (day == first.ts.day) continue;
            l.id = std::to_string(++id);
            l.ts.day = day;
            e->m_pWorkDoc->AddCourseAll(l, 1);
            // The copies go into m_LiantangCourse as well as the working lessons, so the checker
            // counts them as runs.
            e->m_LiantangCourse.Insert(l);
        }
    const std::string faults = Joined(CheckRunInvariants(doc, *e));
    EXPECT_NE(faults.find("more consecutive runs than the rule allows"), std::string::npos) << faults;
}

// The fixed-lesson phase stores lessons at the tag-2 marks of their subject and grade only.
TEST(FixtureRun, FixedLessonsStandAtTheirMarks) {
    SchoolDoc doc;
    BuildFixtureSchool(doc);
    auto e = FixtureEngine(doc);
    // Only the selection setup and the fixed-lesson phase run, so any lesson that was not kept
    // must have come from that phase.
    e->ChushiHuaXuanke();
    e->PlaceKemuGudingke();
    const CourseDocData& d = e->m_pWorkDoc->Data();
    const CourseAllIndex& w = d.CourseAll.working;
    int fixed = 0;
    for (int i = 0; i < w.GetCount(); ++i) {
        const jgCourseAll& l = w.GetAtById(i);
        if (e->m_KeptCourse.FindById(l.id) >= 0) continue;
        ++fixed;
        // The mark is looked up under the class's parent id together with the lesson's subject and
        // slot.
        const int k = d.SubjectResKepai.working.Find(GetParentId(l.banji), l.subject, l.ts);
        EXPECT_TRUE(k >= 0 && d.SubjectResKepai.working.GetAt(k).tag == 2) << l.banji << " " << l.subject;
        // The slot must also be one of the school's working slots.
        EXPECT_TRUE(ContainsTimeslice(e->m_pWorkDoc->WorkingSchool().slots, l.ts)) << l.banji << " " << l.subject;
    }
    EXPECT_GE(fixed, 3);  // the afternoon 数学 of two classes and the morning-reading self-study
}

}  // namespace
