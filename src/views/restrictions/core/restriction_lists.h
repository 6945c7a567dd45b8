#pragma once
// What the lists and combos of the restriction views hold, in order. An entry carries a
// record ID, a value (type, day number, half-day, period) or stands for all (-100).
#include <optional>
#include <string>
#include <vector>

#include "model/name_tables.h"
#include "model/school_structure.h"
#include "model/xuanke_tables.h"
#include "views/restrictions/core/restriction_view_rules.h"

struct ResListItem {
    std::string text;
    std::string id;  // record entries
    int value = 0;   // value entries
    bool all = false;
};

// "全部" (all), "早读" 2, "正课" 1, "晚自习" 3, "自习" 4.
std::vector<ResListItem> SubjectTypeFilterItems();
// Subjects in ID order of the type (every type for -100 or no filter), shown as the full
// name and " (正课)" and the like.
std::vector<ResListItem> ResSubjectItems(const SubjectInfoIndex& subjects, std::optional<int> typeFilter);
// "全校" on top, then the grades that have a course selection of the subject in descending
// ID; nothing when the subject has none. A row naming a missing grade is skipped.
std::vector<ResListItem> ResGradeItems(const GradeXuankeIndex& courses, const GradeInfoIndex& grades,
                                       const std::string& subject);
// "全部" on top, then the groups in reverse pinyin order.
std::vector<ResListItem> JiaoyanzuFilterItems(const JiaoyanInfoIndex& groups);
// Teachers in pinyin order whose group is `group` (every teacher without a filter);
// "全部" on top when the teacher table is not empty.
std::vector<ResListItem> ResTeacherItems(const TeacherInfoIndex& teachers, const std::optional<std::string>& group);
// "全周", then the weekdays in display order, each with its day number.
std::vector<ResListItem> WeekdayItems(const XingqiInfoIndex& days);
// "早读" 0, "上午" 1, "下午" 2, "晚上" 3 for the half-days that have periods.
std::vector<ResListItem> WubieItems(const jgSchoolInfo& info);
// "第1节" … "第N节" for the periods of the half-day.
std::vector<ResListItem> KejieItems(const SchoolStructure& school, int wubie);

// The entries as targets (record IDs / values).
std::vector<TargetEntry<std::string>> IdTargets(const std::vector<ResListItem>& items);
std::vector<TargetEntry<int>> ValueTargets(const std::vector<ResListItem>& items);
