#pragma once
// Which teachers are busy at every chosen period and which are free at all of them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/course_all_index.h"
#include "model/name_tables.h"
#include "model/school_structure.h"

// The school's slots whose picker cell is marked, ascending by code. `isMarked` answers
// false for a slot without a cell, so such a slot is skipped.
TimesliceList CollectKejie(const SchoolStructure& school, const std::function<bool(const Timeslice&)>& isMarked);

struct TeacherAvailability {
    TeacherInfoIndex busy;  // a lesson at every slot, whatever its kind
    TeacherInfoIndex free;  // a lesson at none
};
// A teacher with lessons at some but not all slots is in neither table; no slot gives
// two empty tables.
TeacherAvailability CheckTeachers(const TeacherInfoIndex& teachers, const CourseAllIndex& timetable,
                                  const TimesliceList& slots);

struct AvailabilityRow {
    std::string name;   // full name
    std::string group;  // the group's full name, "" for an unknown group
    std::string phone;
    std::string id;     // the teacher's ID
};
// The teachers of `table` in pinyin order; with a group ID, only that group's teachers.
std::vector<AvailabilityRow> AvailabilityRows(const TeacherInfoIndex& table,
                                              const std::optional<std::string>& groupId,
                                              const JiaoyanInfoIndex& groups);

inline constexpr const char* kNoKejieChosenText = "请在左边的课程表里至少选中一节课。";
