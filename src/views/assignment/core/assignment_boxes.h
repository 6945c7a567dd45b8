#pragma once
// Entries of the teacher, class and filter boxes that the teacher-assignment and
// head-teacher views share. Every entry carries its record's identifier; a filter whose
// grade or group is no longer in its table lets nothing through.
#include <optional>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "views/assignment/core/grade_xuanke_rules.h"

// Teachers in pinyin order of the full names; with a group, only the teachers of it.
std::vector<BoxEntry> TeacherBoxEntries(const CourseDocData& data, const std::optional<std::string>& group);

// Classes in identifier order; with a grade, only the classes of it.
std::vector<BoxEntry> ClassBoxEntries(const CourseDocData& data, const std::optional<std::string>& grade);

// Groups in pinyin order of the full names (the sorted combo box places them itself).
std::vector<BoxEntry> GroupBoxEntries(const CourseDocData& data);

// "全部" (empty identifier) first, then the grades or groups in descending pinyin order
// of the full names: the order of a filter filled by position.
std::vector<BoxEntry> GradeFilterEntries(const CourseDocData& data);
std::vector<BoxEntry> GroupFilterEntries(const CourseDocData& data);

// The text of the "全部" entry; its identifier is empty.
inline constexpr const char* kAllEntryText = "全部";
