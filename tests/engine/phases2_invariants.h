#pragma once
// Shape of the combined-class and odd/even-week lessons of a timetable: every combined
// slot holds one row per member class with one teacher, subject, room and hebanid, and
// every odd/even slot one row per week half of the item's class.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/course_doc.h"

// "" when every group is whole; otherwise a description of the first fault found.
inline std::string SharedLessonFaults(const CCourseDoc& doc) {
    const CourseDocData& d = doc.Data();
    const CourseAllIndex& lessons = d.CourseAll.working;
    std::map<std::pair<std::string, int>, std::vector<jgCourseAll>> combined, oddEven;
    for (int i = 0; i < lessons.GetCount(); ++i) {
        const jgCourseAll& l = lessons.GetAtById(i);
        if (l.type == 2) combined[{l.hebanid, l.ts.GetCode()}].push_back(l);
        if (l.type == 3) oddEven[{l.DanshuangID, l.ts.GetCode()}].push_back(l);
    }
    const HebankeIndex& heban = d.Hebanke.working;
    for (const auto& [key, rows] : combined) {
        const std::string where = "combined " + key.first + " at " + std::to_string(key.second) + ": ";
        std::multiset<std::string> members, present;
        const int first = heban.FindFirstBById(key.first);
        if (first >= 0)
            for (int i = first; i <= heban.FindLastBById(key.first); ++i) members.insert(heban.GetBAt(i).banji);
        for (const jgCourseAll& r : rows) {
            present.insert(r.banji);
            if (r.teacher != rows[0].teacher || r.subject != rows[0].subject ||
                r.JiaoshiBanji != rows[0].JiaoshiBanji)
                return where + "rows differ";
        }
        if (present != members) return where + "not one row per member class";
    }
    const DanshuangkeIndex& ds = d.Danshuangke.working;
    for (const auto& [key, rows] : oddEven) {
        const std::string where = "odd/even " + key.first + " at " + std::to_string(key.second) + ": ";
        const int b = ds.FindBById(key.first);
        if (b < 0) return where + "unknown item";
        const std::string banji = ds.GetBAt(b).banji;
        std::multiset<std::string> halves, present;
        const int first = ds.FindFirstTById(key.first);
        if (first >= 0)
            for (int i = first; i <= ds.FindLastTById(key.first); ++i) {
                const jgDanshuangKeT h = ds.GetTAt(i);
                halves.insert(h.subject + "/" + h.teacher + "/" + std::to_string(h.ds));
            }
        for (const jgCourseAll& r : rows) {
            if (r.banji != banji) return where + "row of another class";
            present.insert(r.subject + "/" + r.teacher + "/" + std::to_string(r.ds));
        }
        if (present != halves) return where + "not one row per week half";
    }
    return {};
}
