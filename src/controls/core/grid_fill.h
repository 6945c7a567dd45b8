#pragma once
// The fill of a weekly grid and of the unplaced-lesson pool with the timetable of one
// class or teacher: the texts and lesson of every school slot, and the lessons still to
// place. Reads the document in place, changes nothing and never throws: what does not
// add up (a placed lesson without an assignment, a name the tables lack) is listed.
#include <string>
#include <vector>

#include "controls/core/text_records.h"
#include "model/records.h"

struct CourseDocData;

enum class GridFillMode { Banji = 1, Teacher = 2 };
// The result viewer keeps its pool in teacher mode and labels combined entries with the
// grade's classroom type; the adjustment view fills the pool in both modes and labels
// combined entries with the combined lesson's own classroom type.
enum class GridFillHost { Viewer, Adjustment };

struct GridCellFill {
    Timeslice ts;
    bool apply = false;  // false: a lesson type the mode does not show; the cell stays
    STR3_RCT text[2];
    int kind = 0;        // layout kind: the lesson type, 0 for an empty slot
    jgCourseAll lesson;  // the lesson the cell keeps; an empty one carries the slot
};

struct PoolFillEntry {
    jgCourseAll lesson;
    int count = 0;  // lessons a week still to place
    int kind = 0;   // layout kind: 1 ordinary, 2 combined, 3 odd/even, 4 self-study
    NoCourseButtonText text[2];
};

struct GridFillProblem {
    enum Kind {
        NoRemainingRow,   // a placed lesson beyond its assignment, or without one
        MissingName,      // a subject, teacher, class, room or classroom type the tables lack
        NoGradeCourse,    // a pool row whose grade has no course row for the subject
        MissingCombined,  // a combined-lesson member row whose head row is gone
    };
    Kind kind;
    std::string what;  // the lesson or row and the missing key, for the log
};

struct GridFill {
    std::vector<GridCellFill> cells;   // every school slot, from the last to the first
    std::vector<PoolFillEntry> pool;   // in add order
    bool fillsPool = false;            // false: the pool keeps what it shows
    std::vector<GridFillProblem> problems;
};

// The fill of the class or teacher `id` (empty: nothing to fill, cells and pool alone).
GridFill BuildGridFill(const CourseDocData& doc, GridFillMode mode, const std::string& id, GridFillHost host);

// "(正课)", "(早读)", "(晚自习)", "(自习)" by subject type; "" for any other.
std::string SubjectTypeTag(int type);
