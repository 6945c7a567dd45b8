#pragma once
// The class x subject grid of the total-course dialog: a column per subject of every type
// in pinyin order, a row per class in identifier order, and in each cell the teacher of
// the class's first assignment of the subject in the class order, that is the lowest
// teacher identifier; empty without one. No subjects: no columns and no rows.
#include <string>
#include <vector>

#include "model/name_tables.h"
#include "model/xuanke_tables.h"

struct AllKechengGridData {
    std::vector<std::string> subjectIds;  // one per column from 1
    std::vector<std::string> headers;     // column 0 "  ", then full name + "\r\n" + "[正课]" ...
    std::vector<std::string> banjiIds;    // one per row
    // Row k: the class's full name, then one teacher name (or "") per subject.
    std::vector<std::vector<std::string>> rows;
};

AllKechengGridData AllKechengGrid(const SubjectInfoIndex& subjects, const BanjiInfoIndex& classes,
                                  const TeacherXuankeIndex& teacherXuanke, const TeacherInfoIndex& teachers);
