#pragma once
// What a move of the manual adjustment writes into the timetable: a swap of two cells of a
// class timetable, placing an unplaced lesson, a swap of two cells of a teacher timetable.
//
// The planners state each move as an ordered sequence of edits on a MoveEdits target,
// reading the document's working tables; ApplyTiaokeMove runs one on the document all or
// nothing and without hints (the caller sends the one hint of the move).
#include <functional>
#include <string>
#include <vector>

#include "model/records.h"

class CCourseDoc;
class CourseAllIndex;
struct CourseDocData;
struct PaikeCheckContext;

// The edits a planner asks for, in order.
class MoveEdits {
public:
    virtual ~MoveEdits() = default;
    // The working timetable as it stands after the edits made so far.
    virtual const CourseAllIndex& Timetable() const = 0;
    // Removes the lesson with its linked rows: type 2 every lesson of its teacher at its
    // slot, type 3 every lesson of its class at its slot, types 1 and 4 the lesson itself.
    virtual void DeleteLinked(const jgCourseAll& lesson) = 0;
    // Adds the lesson as given; with newId it first takes a fresh lesson id.
    virtual void Add(jgCourseAll lesson, bool newId) = 0;
};

// The cells of a move: a (the picked cell's or pool lesson), b (the target cell's; an empty
// cell is type 0 with its slot), and the slots of the picked and the target cell.
struct TiaokeMove {
    jgCourseAll a;
    jgCourseAll b;
    Timeslice sa;
    Timeslice sb;
};

// Class timetable swap. Types 4 behave as 1; pairs the table does not name write nothing.
void PlanSwapBanji(const CourseDocData& data, const TiaokeMove& move, MoveEdits& edits);
// Placing the pool lesson a onto the cell b (sa unused). The check is run once more on a
// copy of a at sb to learn its room, member class or week half and the rooms accepted.
void PlanPlaceCourse(const PaikeCheckContext& ctx, const TiaokeMove& move, MoveEdits& edits);
// Teacher timetable swap: only ordinary lessons move; the class of a moved lesson keeps
// one lesson per slot, so its lesson at the other slot moves back.
void PlanSwapTeacher(const CourseDocData& data, const TiaokeMove& move, MoveEdits& edits);

// Runs the planner on the document with notify 0, new ids taken at each add. When no id is
// left (the document has said so) or an edit is refused, every lesson block and the
// changed flag are put back and false is returned.
bool ApplyTiaokeMove(CCourseDoc& doc, const std::function<void(MoveEdits&)>& plan);

// The lessons a delete, lock or unlock of the menu acts on, in the order they are handled:
// type 2 every lesson of the teacher at the slot, type 3 every lesson of the class at the
// slot (each from the last of its run), types 1 and 4 the lesson itself; others none.
std::vector<jgCourseAll> LinkedLessons(const CourseAllIndex& timetable, const jgCourseAll& lesson);

// The named fault (lesson_refs.h) of the first of the linked lessons whose subject,
// teacher, class or classroom its table lacks; "" when none. Such a lesson is neither
// picked nor moved.
std::string LinkedLessonsFault(const CourseDocData& data, const jgCourseAll& lesson);
