#pragma once
// Test support of the invigilation arrangement: generated exam plans and a checker of
// the rules every arranged table keeps.
#include <string>
#include <vector>

#include "exams/core/jiankao_run.h"
#include "support/school_builder.h"

// Shape of a generated exam plan.
struct ExamPlanShape {
    int sessions = 3;
    int itemsPerSession = 2;
    int roomsPerSession = 8;  // shared out among the session's items
    int invigilators = 2;     // per room
    int grades = 3;
    int classesPerGrade = 3;
    int subjects = 4;
    int teachers = 24;
    int poolMin = 8;  // teachers paired with each item
    int poolMax = 16;
    int cishuRows = 4;  // teachers with a most count
};

// Grades 001.., classes 00101.., subjects S01.., teachers T001.. teaching one to three
// subjects, sessions C01.. with items and rooms; the same seed gives the same plan.
void GenerateExamPlan(SchoolDoc& doc, const ExamPlanShape& shape, unsigned seed);

// Violations as readable lines; empty when the table is sound. `placed` is the engine's
// count; `wholeRun` false (a stopped run) skips the checks that need every pass done.
std::vector<std::string> CheckInvigilationInvariants(const JiankaoTables& tables, const Kaochang_TeacherIndex& duties,
                                                     const JiankaoOptions& options, int placed,
                                                     const std::string& log, bool wholeRun = true);
