#pragma once
// A small school and an engine on it, for the combined-class, odd/even-week and
// self-study phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/course_paike.h"
#include "phases2_invariants.h"
#include "support/school_builder.h"

class Phases2Test : public ::testing::Test {
protected:
    // Common tables of a test group; called for every fresh school.
    virtual void Base() {}
    void SetUp() override { Base(); }
    // Starts again from an empty school (for tables of cases).
    void Fresh() {
        engine.reset();
        school = std::make_unique<SchoolDoc>();
        keptSerial = 0;
        Base();
    }
    SchoolDoc& doc() { return *school; }
    const SchoolDoc& doc() const { return *school; }

    // ---- building the school ----
    void SubjectTag(const std::string& grade, const std::string& subject, Timeslice ts, int tag) {
        jgSubjectResKepai r{grade, subject, ts, tag};
        doc().Mut().SubjectResKepai.stored.Insert(r);
        doc().Mut().SubjectResKepai.working.Insert(r);
    }
    void TeacherTag(const std::string& teacher, Timeslice ts, int tag) {
        jgTeacherResKepai r{teacher, ts, tag};
        doc().Mut().TeacherResKepai.stored.Insert(r);
        doc().Mut().TeacherResKepai.working.Insert(r);
    }
    // Odd/even-week item: odd half (subject, teacher), even half (subject, teacher).
    void OddEven(const std::string& id, const std::string& banji, int num, const std::string& oddSubject,
                 const std::string& oddTeacher, const std::string& evenSubject, const std::string& evenTeacher) {
        doc().Danshuangke(jgDanshuangKeB{id, banji, num}, jgDanshuangKeT{id, oddTeacher, oddSubject, 1, {}},
                        jgDanshuangKeT{id, evenTeacher, evenSubject, 2, {}});
    }
    void Combined(const std::string& id, const std::string& teacher, const std::string& subject, int num,
                  const std::vector<std::string>& classes, const std::string& roomType = {}) {
        CourseDocData& d = doc().Mut();
        for (HebankeIndex* t : {&d.Hebanke.stored, &d.Hebanke.working}) {
            t->InsertT(jgHebankeT{id, teacher, subject, num, static_cast<int>(classes.size()), roomType});
            for (const std::string& c : classes) t->InsertB(jgHebankeB{id, c});
        }
    }
    // A lesson kept from before the run.
    void Kept(const jgCourseAll& l) {
        jgCourseAll c = l;
        if (c.id.empty()) c.id = "5" + std::to_string(1000 + keptSerial++);
        doc().Lesson(c);
    }
    static jgCourseAll L(const std::string& banji, const std::string& subject, const std::string& teacher,
                         Timeslice ts, int type = 1) {
        jgCourseAll l;
        l.banji = banji;
        l.subject = subject;
        l.teacher = teacher;
        l.ts = ts;
        l.type = type;
        return l;
    }

    // ---- running ----
    void Start(std::initializer_list<std::string> classes) {
        engine = std::make_unique<CoursePaike>(&doc());
        for (const std::string& c : classes) engine->m_Banji.Insert(doc().Data().BanjiInfo.working.GetById(c));
        engine->Reset();
    }
    // Preparation only: the tests then call single phases.
    void Prepare(std::initializer_list<std::string> classes) {
        Start(classes);
        engine->ChushiHuaXuanke();
    }
    void RunAll(std::initializer_list<std::string> classes) {
        Start(classes);
        engine->Run();
    }

    // ---- reading the result ----
    const CCourseDoc& Work() const { return *engine->m_pWorkDoc; }
    int Placed() const { return engine->m_Progress.placed.load(); }
    int Total() const { return engine->m_Progress.total.load(); }
    // Lessons the engine added, in the order they were stored (ids grow).
    std::vector<jgCourseAll> Added() const {
        std::vector<jgCourseAll> out;
        const CourseAllIndex& w = Work().Data().CourseAll.working;
        const CourseAllIndex& main = doc().Data().CourseAll.working;
        for (int i = w.GetCount() - 1; i >= 0; --i)
            if (main.FindById(w.GetAtById(i).id) < 0) out.push_back(w.GetAtById(i));
        return out;
    }
    std::vector<jgCourseAll> AddedOf(const std::string& banji) const {
        std::vector<jgCourseAll> out;
        for (const jgCourseAll& l : Added())
            if (l.banji == banji) out.push_back(l);
        return out;
    }
    // Distinct slot codes of the added lessons of a class, in the order first stored.
    std::vector<int> SlotsOf(const std::string& banji) const {
        std::vector<int> out;
        for (const jgCourseAll& l : AddedOf(banji))
            if (std::find(out.begin(), out.end(), l.ts.GetCode()) == out.end()) out.push_back(l.ts.GetCode());
        return out;
    }
    // Position of the first stored lesson of the class among all added lessons; -1 when none.
    int FirstStored(const std::string& banji) const {
        const std::vector<jgCourseAll> a = Added();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].banji == banji) return static_cast<int>(i);
        return -1;
    }
    int RemainingHebanke(const std::string& id) const {
        const int i = engine->m_Hebanke.FindTById(id);
        return i < 0 ? 0 : engine->m_Hebanke.GetTAt(i).num;
    }
    int RemainingDanshuangke(const std::string& id) const {
        const int i = engine->m_Danshuangke.FindBById(id);
        return i < 0 ? 0 : engine->m_Danshuangke.GetBAt(i).num;
    }
    void ExpectWhole() const { EXPECT_EQ(SharedLessonFaults(Work()), ""); }

    std::unique_ptr<SchoolDoc> school = std::make_unique<SchoolDoc>();
    std::unique_ptr<CoursePaike> engine;
    int keptSerial = 0;
};
