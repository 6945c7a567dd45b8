#pragma once
// The consecutive-lesson rules of a grade and subject: the rule list, the add check and
// the delete. A rule's key is grade, subject and run length; several lengths may stand
// for one grade and subject.
#include <string>
#include <variant>
#include <vector>

#include "document/course_doc.h"
#include "views/entry/core/entry_rules.h"

inline constexpr const char* kLiantangNoGrade = "请选择一个年级.";
inline constexpr const char* kLiantangNoSubject = "请选择一门科目.";
inline constexpr const char* kLiantangBadNum = "设置的节数必须大于0!";
inline constexpr const char* kLiantangBadCishu = "连堂次数必须大于0!";
inline constexpr const char* kLiantangExists = "您要添加的项目已经存在!";

// Column titles, each 120 pixels wide and centred.
inline constexpr const char* kLiantangColumns[] = {"年级", "科目", "每次连堂节数", "一周连堂次数"};

std::string LiantangKey(const jgSubjectLiantang& rule);
// The rules in grade order: grade, subject with its "[type]", run length, runs per week.
std::vector<EntryRow> LiantangRows(const CourseDocData& data);

// The refusal of the selections alone (grade, then subject among the grade's course
// selections); empty when both are there.
std::string LiantangSelectionRefusal(const CourseDocData& data, const std::string& grade,
                                     const std::string& subject);
// The whole add check in its order: the message to show, or the rule to add.
std::variant<std::string, jgSubjectLiantang> LiantangAddCheck(const CourseDocData& data, const std::string& grade,
                                                               const std::string& subject, int num, int cishu);
// 删除 of the selected rows (their keys, top first).
bool DeleteLiantangRows(CCourseDoc& doc, const std::vector<std::string>& keys);
