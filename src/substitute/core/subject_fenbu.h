#pragma once
#include <array>
#include <string>
#include <vector>

#include "model/course_all_index.h"
#include "model/name_tables.h"
#include "model/school_structure.h"
#include "model/xuanke_tables.h"
#include "platform/workbook/workbook.h"

// Which classes have a subject in each slot of the week.

// Shown by 统 计 when no subject is selected or the selected one is gone.
inline constexpr const char* kNoSubjectText = "请选择一个科目..";

struct jgSubjectFenbu {
    Timeslice ts;
    BanjiInfoIndex banjiInfo;  // each class once; read in ID order
};

// One row per school slot (ascending code), an empty one included: the classes whose
// grade (the first three characters of the class ID) is among `gradeIds` and that have
// a lesson of the subject, of any type, in the slot. A lesson of such a grade whose class
// the class table lacks raises NamedFaultException (lesson_refs.h).
std::vector<jgSubjectFenbu> CountFenbu(const CourseAllIndex& courses, const SchoolStructure& school,
                                       const BanjiInfoIndex& classes, const std::string& subjectId,
                                       const std::vector<std::string>& gradeIds);

// The three lines of a grid cell: up to five short names each on lines 1 and 2 (each
// followed by a blank, ".." after the tenth), "共%d班" on line 3; all empty without classes.
std::array<std::string, 3> FenbuCellLines(const jgSubjectFenbu& row);

// The tip of a slot: the short names of its first row, each followed by a blank, with
// "\r\n" after every tenth; "" when the slot has no row or no class.
std::string FenbuTooltipText(const std::vector<jgSubjectFenbu>& fenbuList, const Timeslice& ts);

// An entry of the subject or grade list.
struct FenbuListEntry {
    std::string text;
    std::string id;      // the record's ID; empty for "全校"
    bool whole = false;  // "全校": every listed grade
};

// Kind filter of the subject list: the combo's entries and their data, in order.
inline constexpr int kFenbuAllTypes = -100;
struct FenbuTypeEntry {
    const char* text;
    int type;
};
inline constexpr std::array<FenbuTypeEntry, 5> kFenbuTypeEntries{
    {{"全部", kFenbuAllTypes}, {"早读", 2}, {"正课", 1}, {"晚自习", 3}, {"自习", 4}}};

// Subjects in the pinyin order of their full names, of the given type (every type for
// kFenbuAllTypes), shown as the full name and the type's tag ("语文[正课]").
std::vector<FenbuListEntry> FenbuSubjectEntries(const SubjectInfoIndex& subjects, int typeFilter);

// "全校" on top, then the grades that have a course assignment of the subject, in
// descending ID; nothing at all when the subject has no assignment.
std::vector<FenbuListEntry> FenbuGradeEntries(const GradeXuankeIndex& assignments, const GradeInfoIndex& grades,
                                              const std::string& subjectId);

// The export: the week as a timetable, each content cell listing the short names.
Workbook BuildSubjectFenbuWorkbook(const SchoolStructure& school, const std::vector<jgSubjectFenbu>& fenbuList);
