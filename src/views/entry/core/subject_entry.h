#pragma once
// The subject list: its document calls, texts and modes, the subject types and the add
// and modify steps, which ask for a type first.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/name_tables.h"
#include "views/entry/core/entry_flow.h"

class CCourseDoc;

struct SubjectType {
    std::string_view name;
    int type;
};
// The type choices in their order: 正课 1, 早读 2, 晚自习 3, 自习 4.
inline constexpr SubjectType kSubjectTypes[] = {{"正课", 1}, {"早读", 2}, {"晚自习", 3}, {"自习", 4}};
inline constexpr const char* kSubjectTypeTip =
    "早读:只能安排在早读时间.\r\n正课:只能安排在上午或下午时段\r\n晚自习:只能安排在晚上时段\r\n自习:能安排在任何时段,且不能安排教师上课.";
inline constexpr const char* kChooseSubjectTypeText = "请选择科目类型!";

// The name of a type; empty for a value outside 1..4.
std::string_view SubjectTypeName(int type);

// Subjects: IDs "000".."999" free in the working table alone (an ID deleted since the last
// save is handed out again), the duplicate question only (a blank-only name is added
// empty), each delete announced by the document and HINT_SUBJECTINFO_DELETE once more.
EntryOps<SubjectInfoIndex> SubjectOps(CCourseDoc& doc);
// ID, 全称, 简称, 类型.
std::vector<EntryRow> SubjectRows(const SubjectInfoIndex& subjects);

// Add: no type chosen → "请选择科目类型!" and `onNoType` (the view's focus) before anything
// else; then the shared add with the type.
std::optional<jgSubjectInfo> AddSubject(CCourseDoc& doc, jgSubjectInfo draft, std::optional<int> type,
                                        const std::function<void()>& onNoType = {});
// Modify: selection, then the type as in add, then the shared steps.
std::optional<jgSubjectInfo> ModifySubject(CCourseDoc& doc, const std::vector<std::string>& selected,
                                           const jgSubjectInfo& draft, std::optional<int> type);
