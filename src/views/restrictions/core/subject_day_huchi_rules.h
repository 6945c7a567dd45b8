#pragma once
// The subject pairs a class of a grade must not have on one day: the pair list, the add
// check and the delete. A pair is stored in the order entered and refused in either order.
#include <string>
#include <variant>
#include <vector>

#include "document/course_doc.h"
#include "views/entry/core/entry_rules.h"

inline constexpr const char* kDayHuchiNoGrade = "请选择一个年级.";
inline constexpr const char* kDayHuchiNoSubject1 = "请选择一门科目1.";
inline constexpr const char* kDayHuchiNoSubject2 = "请选择一门科目2.";
inline constexpr const char* kDayHuchiSameSubject = "请选择两个不同的科目.";
inline constexpr const char* kDayHuchiExists = "您要添加的项目已经存在!!";

// Column titles, each 120 pixels wide and centred.
inline constexpr const char* kDayHuchiColumns[] = {"年级", "科目1", "科目2"};

std::string DayHuchiKey(const jgSubjectResDayHuchi& pair);
// The pairs in grade order: grade, each subject with its "[type]".
std::vector<EntryRow> DayHuchiRows(const CourseDocData& data);

// The add check in its order: the message to show, or the pair to add. A subject counts
// as selected only while the grade has a course selection of it.
std::variant<std::string, jgSubjectResDayHuchi> DayHuchiAddCheck(const CourseDocData& data, const std::string& grade,
                                                                  const std::string& subject1,
                                                                  const std::string& subject2);
// 删除 of the selected rows (their keys, top first).
bool DeleteDayHuchiRows(CCourseDoc& doc, const std::vector<std::string>& keys);
