#pragma once
// The grade list: its document calls, texts and modes. A grade's class count makes the
// document create and delete its classes (see counted_entry.h).
#include "model/name_tables.h"
#include "views/entry/core/counted_entry.h"

class CCourseDoc;

// Grades: IDs "000".."999" free in the working and the stored table, both name tests
// asked, each delete announced by the document and HINT_GRADEINFO_DELETE sent once more.
EntryOps<GradeInfoIndex> GradeOps(CCourseDoc& doc);
// ID, 全称, 简称, 班级数.
std::vector<EntryRow> GradeRows(const GradeInfoIndex& grades);
