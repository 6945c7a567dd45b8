#pragma once
// A lesson's subject, teacher, class and classroom in the document's working tables. A
// reference missing from its table is a fault of the timetable's data, raised as a
// NamedFaultException that names the lesson and the missing ID, for example
// "课程表数据有误: 课程 00009 的科目 S99 不存在.".
#include <string>

#include "document/course_doc.h"

const jgSubjectInfo& LessonSubject(const CourseDocData& d, const jgCourseAll& lesson);
const jgTeacherInfo& LessonTeacher(const CourseDocData& d, const jgCourseAll& lesson);
const jgBanjiInfo& LessonBanji(const CourseDocData& d, const jgCourseAll& lesson);
// The class in a copy of the class table.
const jgBanjiInfo& LessonBanji(const BanjiInfoIndex& classes, const jgCourseAll& lesson);
// For a lesson with a classroom (`JiaoshiBanji` not empty).
const jgJiaoshiBanjiInfo& LessonJiaoshiBanji(const CourseDocData& d, const jgCourseAll& lesson);

// The fault of the first of the lesson's references that its table lacks, in the order
// subject, teacher, class, classroom; "" when all are found. An empty cell (type 0) names
// nothing, nor does a lesson without a teacher or a classroom name those.
std::string LessonRefsFault(const CourseDocData& d, const jgCourseAll& lesson);
