#pragma once
// A lesson's subject, teacher, class and classroom in the document's working tables. A
// reference missing from its table is a fault of the timetable's data, raised as a
// NamedFaultException that names the lesson and the missing ID, for example
// "课程表数据有误: 课程 00009 的科目 S99 不存在.".
#include "document/course_doc.h"

const jgSubjectInfo& LessonSubject(const CourseDocData& d, const jgCourseAll& lesson);
const jgTeacherInfo& LessonTeacher(const CourseDocData& d, const jgCourseAll& lesson);
const jgBanjiInfo& LessonBanji(const CourseDocData& d, const jgCourseAll& lesson);
// For a lesson with a classroom (`JiaoshiBanji` not empty).
const jgJiaoshiBanjiInfo& LessonJiaoshiBanji(const CourseDocData& d, const jgCourseAll& lesson);
