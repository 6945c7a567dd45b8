#pragma once
// What a timetable cell shows for the lessons of one class, teacher or classroom at one
// slot: the two text blocks, the layout kind and the lesson the cell keeps. Shared by the
// grid fills, the mini timetables and the substitute dialog; reads the tables it is
// given in place and keeps no cache (it also runs on private working documents).
#include <vector>

#include "controls/core/text_records.h"
#include "model/records.h"

struct CourseDocData;

enum class CellKind { Banji = 1, Teacher = 2, JiaoshiBanji = 3 };

// Room of an odd/even block that receives several lessons at one slot: the room of the
// last lesson written to it (grid fills) or of the last one that has a room (mini
// timetables). Both agree for every ordinary odd/even pair.
enum class OddEvenRoom { LastWritten, LastWithRoom };

struct CellTexts {
    bool apply = false;  // false: a type the kind does not show; leave the cell as it is
    STR3_RCT text[2];
    int kind = 0;        // the layout kind: the lesson's type
    jgCourseAll lesson;  // the lesson the cell keeps; an empty one has the slot and type 0
    std::vector<int> visited;  // indices (in the kind's order) of the lessons shown
};

// The texts of the run first..last of the kind's order of the working lesson index at
// slot ts (first < 0: no lesson there). Never throws: a missing name is empty.
CellTexts GetCellTexts(const CourseDocData& data, CellKind kind, OddEvenRoom rule, int first, int last,
                       const Timeslice& ts);

// The run of a class, teacher or classroom at a slot in the working lesson index:
// first and last index in the kind's order, first -1 when there is none.
struct LessonRun {
    int first = -1;
    int last = -1;
};
LessonRun FindLessonRun(const CourseDocData& data, CellKind kind, const std::string& key, const Timeslice& ts);

// "" without a room, else "[" + short name + "]", or the full name when the short one is
// empty; a room the table lacks gives "".
std::string RoomLabel(const CourseDocData& data, const std::string& jiaoshiBanji);
