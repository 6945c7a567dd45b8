#pragma once
// The whole-school limit of a subject (how many classes may have it in one period): the
// limit list, the add and modify checks and the delete. One row per subject; the view
// never writes a limit below 1.
#include <string>
#include <variant>
#include <vector>

#include "document/course_doc.h"
#include "views/entry/core/entry_rules.h"

inline constexpr const char* kQuanxiaoNoSubject = "请选择一个科目..";
inline constexpr const char* kQuanxiaoBadLimit = "同时节数不能小于1节...";
inline constexpr const char* kQuanxiaoExists = "你要添加的项目已经存在...";
inline constexpr const char* kQuanxiaoNoRow = "请在列表中选中一个行!";
inline constexpr const char* kQuanxiaoOneRowOnly = "只能同时修改一条数据!";

// Column titles, each 120 pixels wide and centred.
inline constexpr const char* kQuanxiaoColumns[] = {"科目名称", "同时节数"};

// A row's key: the subject.
std::string QuanxiaoKey(const jgSubjectResQuanxiao& limit);
// The limits in descending subject ID (each row went to the top): subject with its
// "[type]", the limit.
std::vector<EntryRow> QuanxiaoRows(const CourseDocData& data);

// 增加 after the edit was read: the message to show, or the row to add.
std::variant<std::string, jgSubjectResQuanxiao> QuanxiaoAddCheck(const CourseDocData& data,
                                                                  const std::string& subject, int limit);
// 修改 before the edit is read: the refusal of the list's selection (`selected` rows).
std::string QuanxiaoModifySelectionRefusal(int selected);
// 修改 after the edit was read, for the selected row's key: the message, or the new row.
std::variant<std::string, jgSubjectResQuanxiao> QuanxiaoModifyCheck(const CourseDocData& data,
                                                                     const std::string& key, int limit);
// 删除 of the selected rows (their keys, top first).
bool DeleteQuanxiaoRows(CCourseDoc& doc, const std::vector<std::string>& keys);
