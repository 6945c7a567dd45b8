#pragma once
#include <filesystem>

// The size of a generated school.
struct SchoolSize {
    int grades = 6;
    int classesPerGrade = 25;  // 150 classes
    int teachers = 320;
    int substitutions = 400;  // substitute records, five a day from the term start
    bool keyIndexes = true;   // false: none of the template's indexes, as another program may leave a file
};

// Writes a signed timetable of a school of realistic size: 5 days of 11 periods, 13
// subjects, 47 placed lessons per class (7,050 for the default size), course
// assignments, restrictions, substitutions, holidays, a bell schedule and exams.
// Deterministic; identifiers are unique where the program keeps them unique.
void WriteLargeTimetable(const std::filesystem::path& file, const SchoolSize& size = {});
