#pragma once
// The one-to-one links of a regular subject to a morning-reading subject: the two boxes,
// the link list, the add check and the delete.
#include <string>
#include <variant>
#include <vector>

#include "document/course_doc.h"
#include "views/assignment/core/grade_xuanke_rules.h"
#include "views/entry/core/entry_rules.h"

inline constexpr const char* kZaoduNoZhengke = "请选择一门科目1.";
inline constexpr const char* kZaoduNoZaodu = "请选择一门科目2.";
inline constexpr const char* kZaoduZhengkeTaken = "您要添加的正课已经存在!\r\n一门正课只能关联一门早读.";
inline constexpr const char* kZaoduZaoduTaken = "您要添加的早读已经存在!\r\n一门早读只能关联一门正课.";

// Column titles, each 120 pixels wide and centred.
inline constexpr const char* kZhengkeZaoduColumns[] = {"正课", "早读"};

// The subjects of one type (1 regular, 2 morning reading) in pinyin order of the full
// names, shown as full name + " (正课)" or " (早读)".
std::vector<BoxEntry> ZhengkeZaoduBoxEntries(const CourseDocData& data, int type);

std::string ZhengkeZaoduKey(const jgZhengkeZaodu& link);
// The links, greatest regular-subject ID first: each name with its "[type]".
std::vector<EntryRow> ZhengkeZaoduRows(const CourseDocData& data);

// The add check in its order (a pair with both subjects taken gets the regular-subject
// message): the message, or the link.
std::variant<std::string, jgZhengkeZaodu> ZhengkeZaoduAddCheck(const CourseDocData& data,
                                                                const std::string& zhengke,
                                                                const std::string& zaodu);
// 删除 of the selected rows (their keys, top first).
bool DeleteZhengkeZaoduRows(CCourseDoc& doc, const std::vector<std::string>& keys);
