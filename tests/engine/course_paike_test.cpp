/*
 * Drives whole CoursePaike runs against small schools built by the EngineSchool fixture: Engine
 * takes the ticked classes, and Run places lessons on the engine's work document and reports
 * through m_Progress, whose counters, log, running and stop flags the tests read afterwards or
 * from another thread. A RecordingDisplacement set through SetDisplacement records displacement
 * requests and repairs, or throws when asked, and onStored lets a test react as each lesson is
 * stored. The source document keeps its lessons, and Reset brings the work document back to its
 * starting copy for a second run.
 */
#include "engine/course_paike.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/engine_fixture.h"
#include "support/scripted_host.h"

namespace {

// Until CreateWorkDoc runs, the context has no document; afterwards both m_pWorkDoc and
// m_Context.doc point at the new one.
TEST(CoursePaike, Defaults) {
    SchoolDoc doc;
    CoursePaike e(&doc);
    EXPECT_EQ(e.m_nTeacherDay.load(), 1);
    EXPECT_EQ(e.m_nTeacherWeek.load(), 3);
    EXPECT_EQ(e.m_nSubjectDay.load(), 1);
    EXPECT_EQ(e.m_nSubjectWeek.load(), 3);
    EXPECT_EQ(e.m_nZaodu.load(), 1);
    EXPECT_EQ(e.m_nWanzixi.load(), 1);
    EXPECT_EQ(e.m_bAddZaoduNum.load(), 0);
    EXPECT_EQ(e.m_bAddWanzixiNum.load(), 0);
    EXPECT_EQ(e.m_nSpeed.load(), 1);
    EXPECT_EQ(e.m_bKeepExisting.load(), 1);
    EXPECT_EQ(e.m_bRaiseSuccessRate.load(), 1);
    EXPECT_EQ(e.m_Context.doc, nullptr);
    CCourseDoc* w = e.CreateWorkDoc();
    EXPECT_EQ(e.m_pWorkDoc, w);
    EXPECT_EQ(e.m_Context.doc, w);
}

TEST(CoursePaike, NoClassTickedPlacesNothing) {
    EngineSchool s;
    s.doc.Xuanke("T01", "G0101", "S01", 3);
    auto e = s.Engine({});
    e->Run();
    EXPECT_EQ(e->m_Progress.total.load(), 0);
    // Even with nothing to place, the run writes every stage line of the log and ends with running
    // 0 and stop 1.
    EXPECT_EQ(e->m_Progress.GetLog(),
              "排课开始.\r\n正在准备数据..\r\n总共要安排 0节课..\r\n数据准备就绪..\r\n开始排课..\r\n\r\n已经完成排课..\r\n");
    EXPECT_TRUE(LessonsOf(*e->m_pWorkDoc).empty());
    EXPECT_EQ(e->m_Progress.running.load(), 0);
    EXPECT_EQ(e->m_Progress.stop.load(), 1);
}

TEST(CoursePaike, OrdinaryRunPlacesEveryLessonOnTheCopyOnly) {
    EngineSchool s;
    s.doc.Xuanke("T01", "G0101", "S01", 5).Xuanke("T02", "G0101", "S02", 4).Xuanke("T01", "G0102", "S01", 5);
    s.doc.Lesson("00007", "G0102", "S02", "T03", Ts(1, 1, 1));
    auto e = s.Engine({"G0101", "G0102"});
    e->Run();
    EXPECT_EQ(e->m_Progress.total.load(), 18);  // 14 ordinary and 4 self-study lessons
    EXPECT_EQ(e->m_Progress.placed.load(), 18);
    EXPECT_EQ(e->m_Xuanke.GetCount(), 0);
    const auto lessons = LessonsOf(*e->m_pWorkDoc);
    // 19 is the 18 placed lessons plus lesson 00007, already in the source.
    EXPECT_EQ(lessons.size(), 19u);
    for (const jgCourseAll& l : lessons) {
        EXPECT_EQ(l.type, l.subject == "S05" ? 4 : 1);
        EXPECT_EQ(l.lock, 0);
        if (l.type == 1) {
            EXPECT_TRUE(l.ts.wubie == 1 || l.ts.wubie == 2);
        }
        EXPECT_EQ(l.id.size(), 5u);
    }
    // Class and teacher never double-booked (self-study has no teacher).
    const CourseAllIndex& w = e->m_pWorkDoc->Data().CourseAll.working;
    // Equal first and last indexes for a class at a slot mean one lesson there; the same check per
    // teacher applies only to type 1 lessons.
    for (const jgCourseAll& l : lessons) {
        EXPECT_EQ(w.FindFirstBanjiAt(l.banji, l.ts), w.FindLastBanjiAt(l.banji, l.ts));
        if (l.type == 1) {
            EXPECT_EQ(w.FindFirstTeacherAt(l.teacher, l.ts), w.FindLastTeacherAt(l.teacher, l.ts));
        }
    }
    // The source document still holds only its own lesson, so the run touched the copy alone.
    EXPECT_EQ(s.doc.Data().CourseAll.working.GetCount(), 1);

    // A second run without saving starts from the same copy.
    e->Reset();
    EXPECT_EQ(e->m_pWorkDoc->Data().CourseAll.working.GetCount(), 1);
    EXPECT_EQ(e->m_KeptCourse.GetCount(), 1);
    // The counters are zeroed here before the second run, which again places 18 of 18.
    e->m_Progress.placed = 0;
    e->m_Progress.stop = 0;
    e->Run();
    EXPECT_EQ(e->m_Progress.total.load(), 18);
    EXPECT_EQ(e->m_Progress.placed.load(), 18);
}

TEST(CoursePaike, StopDuringOrdinaryPhaseStillReadsMorningAndEnds) {
    EngineSchool s;
    s.doc.Xuanke("T01", "G0101", "S01", 3).Xuanke("T02", "G0102", "S02", 3);
    s.doc.Xuanke("T01", "G0101", "S03", 1).Xuanke("T03", "G0102", "S04", 2);
    s.doc.ZhengkeZaodu("S01", "S03");
    s.doc.Lesson("00001", "G0101", "S01", "T01", Ts(1, 1, 1));
    auto e = s.Engine({"G0101", "G0102"});
    e->m_nSpeed = 3;
    auto d = std::make_unique<RecordingDisplacement>();
    RecordingDisplacement* rec = d.get();
    e->SetDisplacement(std::move(d));
    // Raising stop as soon as a regular-period lesson is stored ends the ordinary phase early.
    e->onStored = [&e](const jgCourseAll& l) {
        if (l.ts.wubie == 1 || l.ts.wubie == 2) e->m_Progress.stop = 1;
    };
    e->Run();
    EXPECT_EQ(e->m_Progress.total.load(), 12);
    // The first selection's placers finish, then the phase ends at its poll; the linked
    // morning-reading pass still handles one selection; no evening lesson.
    int regular = 0, reading = 0, evening = 0;
    for (const jgCourseAll& l : LessonsOf(*e->m_pWorkDoc)) {
        if (l.id == "00001") continue;
        regular += l.ts.wubie == 1 || l.ts.wubie == 2;
        reading += l.ts.wubie == 0;
        evening += l.ts.wubie == 3;
    }
    EXPECT_TRUE(regular == 2 || regular == 3) << regular;
    EXPECT_EQ(reading, 1);
    EXPECT_EQ(evening, 0);
    EXPECT_EQ(rec->repairs, 1);
    EXPECT_EQ(e->m_Progress.placed.load(), regular + 1);
    // Whatever stopped the run, total minus placed equals the counts left in both selection lists.
    EXPECT_EQ(e->m_Progress.total.load() - e->m_Progress.placed.load(),
              SumNum(e->m_Xuanke) + SumNum(e->m_ZixiXuanke));
    EXPECT_EQ(e->m_Progress.running.load(), 0);
    const std::string log = e->m_Progress.GetLog();
    // 24 is the UTF-8 byte length of the final line with its two CR LF pairs, so the log ends with
    // the completion line.
    EXPECT_EQ(log.substr(log.size() - 24), "\r\n已经完成排课..\r\n");
}

TEST(CoursePaike, ExceptionEndsTheRunCleanly) {
    EngineSchool s;
    // More lessons than one class can hold: the any-period placer asks for displacement.
    s.doc.Week(1, 0, 2, 0, 0);
    s.doc.Xuanke("T01", "G0101", "S01", 3);
    auto e = s.Engine({"G0101"});
    auto d = std::make_unique<RecordingDisplacement>();
    // The displacement throws when asked; the log must record the error and still end with the
    // completion line, with elapsed time set.
    d->throwOnAsk = true;
    e->SetDisplacement(std::move(d));
    e->Run();
    const std::string log = e->m_Progress.GetLog();
    EXPECT_NE(log.find("\r\n排课过程出错,已停止:位移失败"), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 24), "\r\n已经完成排课..\r\n");
    EXPECT_EQ(e->m_Progress.running.load(), 0);
    EXPECT_EQ(e->m_Progress.stop.load(), 1);
    EXPECT_GT(e->m_Progress.elapsed.load(), 0);
}

TEST(CoursePaike, DisplacementAskedWithFreshRecordUntilFirstRefusal) {
    EngineSchool s;
    s.doc.Week(1, 1, 2, 0, 0);
    s.doc.Xuanke("T01", "G0101", "S01", 4).Xuanke("T02", "G0101", "S03", 3);
    // The same school is run twice, with m_nZaodu set to 1 and to 0; the request record is checked
    // to be a fresh lesson with no id, hebanid or lock.
    for (int zaodu : {1, 0}) {
        auto e = s.Engine({"G0101"});
        e->m_nZaodu = zaodu;
        auto d = std::make_unique<RecordingDisplacement>();
        RecordingDisplacement* rec = d.get();
        e->SetDisplacement(std::move(d));
        e->Run();
        // Regular pass: 2 placed, one request (refused); reading: 1 placed, one more only with option 0.
        ASSERT_EQ(rec->asked.size(), zaodu ? 1u : 2u);
        const jgCourseAll& a = rec->asked[0];
        EXPECT_EQ(a.banji, "G0101");
        EXPECT_EQ(a.subject, "S01");
        EXPECT_EQ(a.teacher, "T01");
        EXPECT_EQ(a.type, 1);
        EXPECT_EQ(a.lock, 0);
        EXPECT_TRUE(a.id.empty());
        EXPECT_TRUE(a.hebanid.empty());
        if (!zaodu) {
            EXPECT_EQ(rec->asked[1].subject, "S03");
        }
        EXPECT_EQ(e->m_Progress.placed.load(), 3);
        // 4 of the 7 selected lessons stay unplaced in either case.
        EXPECT_EQ(SumNum(e->m_Xuanke), 4);
    }
}

// With two slots in the class for three wanted lessons, two are placed and the selection keeps a
// count of 1.
TEST(CoursePaike, LessonsBeyondTheClassSlotsStayUnplaced) {
    EngineSchool s;
    s.doc.Week(1, 0, 2, 0, 0);
    s.doc.Xuanke("T01", "G0101", "S01", 3);
    auto e = s.Engine({"G0101"});
    e->Run();
    EXPECT_EQ(e->m_Progress.placed.load(), 2);
    ASSERT_EQ(e->m_Xuanke.GetCount(), 1);
    EXPECT_EQ(e->m_Xuanke.GetAt(0).num, 1);
}

TEST(CoursePaike, RunOnAThreadWithAMonitorPressingStop) {
    EngineSchool s;
    for (const char* c : {"G0101", "G0102"})
        s.doc.Xuanke("T01", c, "S01", 5).Xuanke("T02", c, "S02", 5).Xuanke("T03", c, "S04", 2);
    auto e = s.Engine({"G0101", "G0102"});
    e->m_nSpeed = 0;
    // running is set before the threads start, so the monitor's loop cannot end before the engine
    // has begun.
    e->m_Progress.running = 1;
    int seen = 0;
    {
        std::jthread engine([&] { e->Run(); });
        std::jthread monitor([&] {
            while (e->m_Progress.running.load(std::memory_order_acquire) == 1) {
                if (e->m_Progress.logChanged.exchange(0)) ++seen;
                (void)e->m_Progress.clock.GetElapsedNs();
                if (e->m_Progress.placed.load() >= 3) e->m_Progress.stop = 1;
            }
        });
    }
    EXPECT_EQ(e->m_Progress.running.load(), 0);
    EXPECT_EQ(e->m_Progress.stop.load(), 1);
    EXPECT_GE(seen, 0);
    EXPECT_LE(e->m_Progress.placed.load(), e->m_Progress.total.load());
    EXPECT_NE(e->m_Progress.GetLog().find("已经完成排课"), std::string::npos);
}

}  // namespace
