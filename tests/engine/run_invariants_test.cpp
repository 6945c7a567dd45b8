#include <gtest/gtest.h>

#include "document/course_doc.h"
#include "engine_fixture.h"
#include "support/generated_school.h"

namespace {

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += x + "\n";
    return s;
}

// Fills every regular period: a ninth subject of six lessons per class, one teacher for
// each pair of classes, so that the ordinary phase runs out of slots and displacement works.
void FillEveryPeriod(SchoolDoc& doc) {
    doc.Subject("S11", 1, "活动").GradeCourse("G01", "S11", 6);
    for (int k = 1; k <= 8; k += 2) {
        const std::string t = "X0" + std::to_string(k);
        doc.Teacher(t);
        for (int m = k; m <= k + 1; ++m) doc.Xuanke(t, "G010" + std::to_string(m), "S11", 6);
    }
}

// Whole runs on a generated school of eight classes across the options that steer the
// phases; every run must leave a sound timetable and honest counts.
TEST(RunInvariants, OptionMatrix) {
    SchoolDoc doc;
    int moved = 0;
    BuildGeneratedSchool(doc, 8, 1);
    FillEveryPeriod(doc);
    for (int speed : {0, 3})
        for (int zaodu : {1, 0})
            for (int wanzixi : {1, 0})
                for (int raise : {1, 0}) {
                    auto e = GeneratedEngine(doc);
                    e->m_nSpeed = speed;
                    e->m_nZaodu = zaodu;
                    e->m_nWanzixi = wanzixi;
                    e->m_bRaiseSuccessRate = raise;
                    auto d = std::make_unique<TiaokeDisplacement>();
                    TiaokeDisplacement* disp = d.get();
                    e->SetDisplacement(std::move(d));
                    e->Run();
                    const std::string where = "speed " + std::to_string(speed) + " zaodu " + std::to_string(zaodu) +
                                              " wanzixi " + std::to_string(wanzixi) + " raise " + std::to_string(raise);
                    EXPECT_EQ(Joined(CheckRunInvariants(doc, *e)), "") << where;
                    if (raise == 0) {
                        EXPECT_EQ(disp->placedCount, 0) << where;
                    }
                    EXPECT_GT(e->m_Progress.placed.load(), 0) << where;
                    if (raise == 1) moved += disp->movedCount;
                }
    EXPECT_GT(moved, 0);  // the displacement made room somewhere
}

// With keep-existing off the ticked classes' lessons are taken out first, as the dialog
// does; a second run on a finished timetable must stay sound too.
TEST(RunInvariants, RerunWithAndWithoutKeptLessons) {
    for (int keep : {1, 0}) {
        SchoolDoc doc;
        BuildGeneratedSchool(doc, 8, 3);
        auto first = GeneratedEngine(doc);
        first->Run();
        // Take the first run's lessons over as the open timetable.
        const CourseAllIndex& w = first->m_pWorkDoc->Data().CourseAll.working;
        for (int i = 0; i < w.GetCount(); ++i) doc.Lesson(w.GetAtById(i));
        if (keep == 0)
            for (int c = 1; c <= 4; ++c) doc.DeleteCourseAllByBanji("G010" + std::to_string(c));
        auto e = GeneratedEngine(doc);
        e->m_bKeepExisting = keep;
        e->Run();
        EXPECT_EQ(Joined(CheckRunInvariants(doc, *e)), "") << keep;
    }
}

TEST(RunInvariants, StoppedRunAndIdsRunningOut) {
    {
        SchoolDoc doc;
        BuildGeneratedSchool(doc, 8, 5);
        auto e = GeneratedEngine(doc);
        int stored = 0;
        e->onStored = [&](const jgCourseAll&) {
            if (++stored == 120) e->m_Progress.stop = 1;
        };
        e->Run();
        EXPECT_EQ(Joined(CheckRunInvariants(doc, *e)), "");
        EXPECT_LT(e->m_Progress.placed.load(), e->m_Progress.total.load());
    }
    {
        SchoolDoc doc;
        BuildGeneratedSchool(doc, 8, 5);
        FillLessonIds(doc, 99900);
        auto e = GeneratedEngine(doc);
        e->Run();
        EXPECT_EQ(Joined(CheckRunInvariants(doc, *e)), "");
        EXPECT_GT(e->m_Progress.placed.load(), 0);
        EXPECT_LE(e->m_Progress.placed.load(), 100);  // a combined lesson takes one id per class
        const std::string log = e->m_Progress.GetLog();
        EXPECT_NE(log.find("写入课程失败:ID资源不够"), std::string::npos);
    }
}

}  // namespace

namespace {

// The checker itself: faults slipped into a finished run are reported.
TEST(RunInvariants, CheckerReportsFaults) {
    SchoolDoc doc;
    BuildGeneratedSchool(doc, 8, 2);
    auto e = GeneratedEngine(doc);
    e->Run();
    ASSERT_EQ(Joined(CheckRunInvariants(doc, *e)), "");
    const CourseAllIndex& w = e->m_pWorkDoc->Data().CourseAll.working;
    jgCourseAll twin;
    for (int i = 0; i < w.GetCount(); ++i)
        if (w.GetAtById(i).type == 1 && w.GetAtById(i).JiaoshiBanji.empty() && w.GetAtById(i).ts.wubie == 2)
            twin = w.GetAtById(i);  // an afternoon lesson: no head-teacher period
    twin.id = "88888";
    twin.lock = 1;
    twin.JiaoshiBanji = "R010001";
    // Teacher limits the timetable just keeps to; the twin breaks each of them.
    CCourseDoc& work = *e->m_pWorkDoc;
    const Timeslice at = twin.ts;
    const std::string& t = twin.teacher;
    const CourseAllIndex& lessons = work.Data().CourseAll.working;
    const int inHalf = lessons.CountTeacherInWubie(t, at);
    const int atPeriod = lessons.CountTeacherWeekKejie(t, at);
    const int inWubie = lessons.CountTeacherWeekWubie(t, at);
    const int dayRow = work.Data().TeacherResDayNum.working.Find(t, at.day);
    jgTeacherResDayNum day = dayRow < 0 ? jgTeacherResDayNum{t, at.day} : work.Data().TeacherResDayNum.working.GetAt(dayRow);
    day.aftnum = inHalf;
    if (dayRow < 0) work.AddTeacherResDayNum(day, 0);
    else work.UpdateTeacherResDayNum(day, 0);
    work.AddTeacherResWeekKejieNum(jgTeacherResWeekKejieNum{t, Timeslice{0, at.period, at.wubie}, atPeriod}, 0);
    work.AddTeacherResWeekWubieNum(jgTeacherResWeekWubieNum{t, at.wubie, inWubie}, 0);
    ASSERT_EQ(Joined(CheckRunInvariants(doc, *e)), "");
    work.AddCourseAll(twin, 1);
    const std::string faults = Joined(CheckRunInvariants(doc, *e));
    for (const char* f : {"class twice", "teacher twice", "room not of the course's type",
                          "locked lesson that is no head-teacher lesson", "placed ",
                          "teacher over the daily limit in the half-day", "teacher over the weekly limit at the period",
                          "teacher over the weekly limit in the half-day"})
        EXPECT_NE(faults.find(f), std::string::npos) << f << "\n" << faults;
}

}  // namespace
