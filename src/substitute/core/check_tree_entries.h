#pragma once
#include <string>
#include <vector>

#include "model/name_tables.h"

// Contents of the two check trees (groups and their teachers, grades and their classes):
// roots in ID order, each root's children already in their place among their siblings
// (the UTF-16 order of the shown texts, a child behind the ones with an equal text).
struct CheckTreeChild {
    std::string text;
    std::string id;  // the record's ID
    bool checked = false;
};

struct CheckTreeRoot {
    std::string text;
    std::string id;
    std::vector<CheckTreeChild> children;
};

// Puts `child` behind every sibling whose text does not sort after its own.
void InsertChildSorted(std::vector<CheckTreeChild>& siblings, CheckTreeChild child);

// Groups by ID; under each, its teachers (`jiaoyanzu` = the group's ID) walked in the
// pinyin order of their full names, checked when `chosen` holds their ID. Teachers of
// no listed group appear nowhere.
std::vector<CheckTreeRoot> TeacherTreeEntries(const JiaoyanInfoIndex& groups, const TeacherInfoIndex& teachers,
                                              const TeacherInfoIndex& chosen);

// Grades by ID; under each, the classes 1..banjinum by short name. An ID the class table
// lacks is left out.
std::vector<CheckTreeRoot> ClassTreeEntries(const GradeInfoIndex& grades, const BanjiInfoIndex& classes);
