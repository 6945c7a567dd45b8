#pragma once
// Filling a built page with the week of one class, teacher or classroom from the
// document's working tables: every slot's cell texts and type, the subtitle's owner
// line, a teacher's subjects and the total. An ID missing from its table raises
// InvalidArgException, a lesson's reference missing from its table NamedFaultException
// (lesson_refs.h); the cells stored before it stay.
#include <string>

#include "document/course_doc.h"
#include "printing/core/print_course_doc.h"

void PrintCourseB(const CCourseDoc& doc, const std::string& banjiId, CPrintCourseDoc& page);
void PrintCourseT(const CCourseDoc& doc, const std::string& teacherId, CPrintCourseDoc& page);
void PrintCourseJ(const CCourseDoc& doc, const std::string& roomId, CPrintCourseDoc& page);
