#pragma once
// The class tree of the automatic scheduling dialog.
#include <string>
#include <vector>

#include "model/name_tables.h"

struct PaikeTreeClass {
    std::string id;
    std::string text;  // the class's short name
};

struct PaikeTreeGrade {
    std::string id;
    std::string text;  // the grade's full name
    std::vector<PaikeTreeClass> classes;  // by text, UTF-16 order; equal texts keep number order
};

// Grades in identifier order; under each the classes numbered 1..banjinum that exist
// (the grade's identifier followed by the number, as the document names them).
std::vector<PaikeTreeGrade> BuildPaikeClassTree(const GradeInfoIndex& grades, const BanjiInfoIndex& classes);
