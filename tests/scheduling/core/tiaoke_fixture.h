#pragma once
// A small school for the moves of manual adjustment: five days, four morning and four
// afternoon periods; grade 001 with classes 00101..00103; subjects 001 数学, 002 语文,
// 003 物理 (needs room type 001 with room 00101 物理室), 005 美术 (no grade row); teachers
// 001..004; combined lesson H01 (teacher 001, 数学) of all three classes; odd/even lesson
// D01 of class 00101 (odd 物理 by 003, even 语文 by 004).
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "engine/paike_checks.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"

inline jgCourseAll MakeLesson(const std::string& id, const std::string& banji, const std::string& subject,
                              const std::string& teacher, Timeslice ts, int type = 1) {
    jgCourseAll l;
    l.id = id;
    l.banji = banji;
    l.subject = subject;
    l.teacher = teacher;
    l.ts = ts;
    l.type = type;
    return l;
}

inline jgCourseAll EmptyCell(Timeslice ts) {
    jgCourseAll l;
    l.ts = ts;
    return l;
}

// Fills a document with the school described above (no lessons).
inline void BuildTiaokeSchool(SchoolDoc& doc) {
    doc.Week(5, 0, 4, 4, 0).Grade("001", 3, "高一");
    doc.Class("00101", 40, "高一1班").Class("00102", 40, "高一2班").Class("00103", 40, "高一3班");
    doc.Subject("001", 1, "数学").Subject("002", 1, "语文").Subject("003", 1, "物理").Subject("005", 1, "美术");
    doc.Teacher("001", "张三").Teacher("002", "李四").Teacher("003", "王五").Teacher("004", "赵六");
    doc.RoomType("001", "实验室").Room("00101", 50, "物理室");
    doc.GradeCourse("001", "001", 5).GradeCourse("001", "002", 5).GradeCourse("001", "003", 2, "001");
    jgHebankeT h;
    h.id = "H01";
    h.teacher = "001";
    h.subject = "001";
    h.num = 2;
    h.banjishu = 3;
    doc.Hebanke(h, {"00101", "00102", "00103"});
    doc.Danshuangke(jgDanshuangKeB{"D01", "00101", 2}, jgDanshuangKeT{"D01", "003", "003", 1, ""},
                    jgDanshuangKeT{"D01", "004", "002", 2, ""});
}

// The working lessons of a class at a slot, in the class order.
inline std::vector<jgCourseAll> LessonsAt(const CCourseDoc& doc, const std::string& banji, Timeslice ts) {
    std::vector<jgCourseAll> out;
    const CourseAllIndex& w = doc.Data().CourseAll.working;
    const int first = w.FindFirstBanjiAt(banji, ts);
    if (first < 0) return out;
    for (int i = first; i <= w.FindLastBanjiAt(banji, ts); ++i) out.push_back(w.GetAtByBanji(i));
    return out;
}

struct TiaokeSchool {
    ScriptedHost host;
    SchoolDoc doc;
    PaikeCheckContext ctx;

    TiaokeSchool() {
        doc.SetHost(&host);
        BuildTiaokeSchool(doc);
        ctx.doc = &doc;
    }

    std::vector<jgCourseAll> At(const std::string& banji, Timeslice ts) const { return LessonsAt(doc, banji, ts); }
};
