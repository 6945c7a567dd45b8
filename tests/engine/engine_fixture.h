#pragma once
// A small school, an engine on it, and helpers to read the engine's result.
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/course_paike.h"
#include "support/school_builder.h"

// Seeds are recorded; values come from a list, then 0.
class ScriptedRandom : public EngineRandom {
public:
    explicit ScriptedRandom(std::vector<int> values = {}) : values_(values.begin(), values.end()) {}
    void seed(std::uint32_t s) override { seeds.push_back(s); }
    int next() override {
        ++draws;
        if (values_.empty()) return 0;
        const int v = values_.front();
        values_.pop_front();
        return v;
    }
    std::vector<std::uint32_t> seeds;
    int draws = 0;

private:
    std::deque<int> values_;
};

// Records every displacement request; answers from a list, then 0.
class RecordingDisplacement : public Displacement {
public:
    int PlaceByTiaoke(CoursePaike&, const jgCourseAll& lesson) override {
        asked.push_back(lesson);
        if (throwOnAsk) throw std::runtime_error("位移失败");
        return 0;
    }
    void PlaceRemainingByTiaoke(CoursePaike&) override { ++repairs; }
    std::vector<jgCourseAll> asked;
    int repairs = 0;
    bool throwOnAsk = false;
};

// Filler lessons with ids 00000 .. n-1, each of its own class and classroom (none of
// them in the school), inserted so that every sorted insert appends.
inline void FillLessonIds(SchoolDoc& doc, int n) {
    for (int i = 0; i < n; ++i) {
        char id[16], key[16];
        std::snprintf(id, sizeof id, "%05d", i);
        std::snprintf(key, sizeof key, "Z%06d", i);
        jgCourseAll l;
        l.id = id;
        l.banji = key;
        l.subject = "ZS";
        l.teacher = "ZT";
        l.JiaoshiBanji = key;
        l.ts = Timeslice{1, 1, 1};
        l.type = 1;
        doc.Lesson(l);
    }
}

inline std::vector<jgCourseAll> LessonsOf(const CCourseDoc& doc) {
    std::vector<jgCourseAll> out;
    const CourseAllIndex& l = doc.Data().CourseAll.working;
    for (int i = 0; i < l.GetCount(); ++i) out.push_back(l.GetAtById(i));
    return out;
}

inline int SumNum(const TeacherXuankeIndex& t) {
    int n = 0;
    for (int i = 0; i < t.GetCount(); ++i) n += t.GetAt(i).num;
    return n;
}

// Grade G01 with classes G0101 and G0102; five days of one morning-reading, four morning,
// four afternoon and two evening periods.
struct EngineSchool {
    EngineSchool() {
        doc.Week(5, 1, 4, 4, 2).Grade("G01");
        doc.Class("G0101").Class("G0102");
        doc.Subject("S01", 1, "语文").Subject("S02", 1, "数学").Subject("S03", 2, "英语早读");
        doc.Subject("S04", 3, "晚自习").Subject("S05", 4, "自习");
        doc.Teacher("T01", "张老师").Teacher("T02", "李老师").Teacher("T03", "王老师");
        for (const char* s : {"S01", "S02", "S03", "S04", "S05"}) doc.GradeCourse("G01", s, 2);
    }
    std::unique_ptr<CoursePaike> Engine(std::initializer_list<std::string> ticked) {
        auto e = std::make_unique<CoursePaike>(&doc);
        for (const std::string& c : ticked) e->m_Banji.Insert(doc.Data().BanjiInfo.working.GetById(c));
        e->Reset();
        return e;
    }

    SchoolDoc doc;
};
