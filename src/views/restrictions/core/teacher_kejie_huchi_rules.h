#pragma once
// The teacher pairs who must not teach in one period: the pair list, the add check and
// the delete. A pair is stored in the order entered and refused in either order.
#include <string>
#include <variant>
#include <vector>

#include "document/course_doc.h"
#include "views/entry/core/entry_rules.h"

inline constexpr const char* kKejieHuchiNoTeacher1 = "请选择一门教师1.";
inline constexpr const char* kKejieHuchiNoTeacher2 = "请选择一门教师2.";
inline constexpr const char* kKejieHuchiSameTeacher = "请选择两个不同的教师.";
inline constexpr const char* kKejieHuchiExists = "您要添加的项目已经存在!!";

// Column titles, each 120 pixels wide and centred.
inline constexpr const char* kKejieHuchiColumns[] = {"教师1", "教师2"};

std::string KejieHuchiKey(const jgTeacherResKejieHuchi& pair);
// The pairs by teacher1 ID, then teacher2 ID: the two teachers' full names.
std::vector<EntryRow> KejieHuchiRows(const CourseDocData& data);

// The add check in its order (the left selection is teacher1): the message, or the pair.
std::variant<std::string, jgTeacherResKejieHuchi> KejieHuchiAddCheck(const CourseDocData& data,
                                                                      const std::string& teacher1,
                                                                      const std::string& teacher2);
// 删除 of the selected rows (their keys, top first).
bool DeleteKejieHuchiRows(CCourseDoc& doc, const std::vector<std::string>& keys);
