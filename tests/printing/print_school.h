/*
 * Fills a SchoolDoc through its builder calls with one fixed school, so the print tests can rely
 * on exact names, ids and slots. PrintLesson builds each lesson record, with ds defaulting to 0
 * and the room to empty. BuildPrintSchool adds the week, names and tables first, then six lessons
 * that refer to those tables by id.
 */
#pragma once
// The small school of the print window's tests: two grades, three classes, two groups, three
// teachers (one without lessons), a classroom, and a combined-class and an odd/even pair.
#include "support/school_builder.h"

inline jgCourseAll PrintLesson(const std::string& id, const std::string& banji, const std::string& subject,
                               const std::string& teacher, Timeslice ts, int type, int ds = 0,
                               const std::string& room = {}) {
    jgCourseAll l;
    l.id = id;
    l.banji = banji;
    l.subject = subject;
    l.teacher = teacher;
    l.ts = ts;
    l.type = type;
    l.ds = ds;
    l.JiaoshiBanji = room;
    return l;
}

inline void BuildPrintSchool(SchoolDoc& doc) {
    doc.Week(5, 1, 4, 4, 2);
    doc.Mut().workingSchool.info.SchoolName = "青禾中学";
    doc.Mut().workingSchool.info.CourseName = "2026学年第一学期";
    doc.Grade("001", 0, "高一").Grade("002", 0, "高二");
    doc.Class("00101", 40, "高一(1)班").Class("00102", 40, "高一(2)班").Class("00201", 40, "高二(1)班");
    doc.Group("01", "语文组").Group("02", "数学组");
    // T03 appears in no lesson below, so it gets no timetable page in the exports.
    doc.Teacher("T01", "张老师", "01").Teacher("T02", "李老师", "02").Teacher("T03", "王老师", "02");
    doc.Subject("S01", 1, "语文").Subject("S02", 1, "数学").Subject("S03", 1, "英语");
    doc.RoomType("R01", "实验室").Room("R0101", 50, "实验楼101");
    doc.Lesson(PrintLesson("00001", "00101", "S01", "T01", Ts(1, 1, 1), 1, 0, "R0101"));
    // 00002 and 00003 share teacher T02, slot Ts(1, 2, 1) and type 2 across two classes.
    doc.Lesson(PrintLesson("00002", "00101", "S03", "T02", Ts(1, 2, 1), 2));
    doc.Lesson(PrintLesson("00003", "00102", "S03", "T02", Ts(1, 2, 1), 2));
    // 00004 and 00005 share class 00101 and slot Ts(2, 1, 1) with type 3, and differ only in ds: 1
    // against 0.
    doc.Lesson(PrintLesson("00004", "00101", "S01", "T01", Ts(2, 1, 1), 3, 1));
    doc.Lesson(PrintLesson("00005", "00101", "S02", "T02", Ts(2, 1, 1), 3, 0));
    doc.Lesson(PrintLesson("00006", "00201", "S02", "T02", Ts(3, 3, 2), 1));
}
