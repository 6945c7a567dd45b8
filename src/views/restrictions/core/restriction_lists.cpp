/*
 * Builds the entry lists of the restriction views as plain ResListItem records, ready to fill
 * controls or to become target lists through IdTargets and ValueTargets. An entry for all carries
 * the all flag and no ID; record entries carry an ID, while weekday, part-of-day and period
 * entries carry an int value. The order of each list comes from the index accessor used and from
 * whether entries are pushed at the back or inserted at the front.
 */
#include "views/restrictions/core/restriction_lists.h"

#include "document/subject_type_text.h"
#include "platform/format.h"

std::vector<ResListItem> SubjectTypeFilterItems() {
    // The type entries do not follow their numbers: 早读 carries 2, 正课 1, 晚自习 3, 自习 4; the all entry
    // carries 0 with its flag set.
    return {{"全部", {}, 0, true}, {"早读", {}, 2}, {"正课", {}, 1}, {"晚自习", {}, 3}, {"自习", {}, 4}};
}

std::vector<ResListItem> ResSubjectItems(const SubjectInfoIndex& subjects, std::optional<int> typeFilter) {
    std::vector<ResListItem> items;
    for (int i = 0; i < subjects.GetCount(); ++i) {
        const jgSubjectInfo& s = subjects.GetAt(i);
        // Without a filter every subject is listed, in the table's own order; with one, only
        // subjects of that type.
        if (typeFilter && *typeFilter != s.type) continue;
        items.push_back({s.quancheng + SubjectTypeText(s.type, SubjectTypeStyle::Parenthesis), s.ID});
    }
    return items;
}

std::vector<ResListItem> ResGradeItems(const GradeXuankeIndex& courses, const GradeInfoIndex& grades,
                                       const std::string& subject) {
    std::vector<ResListItem> items;
    const int first = courses.FindFirstBySubject(subject);
    const int last = courses.FindLastBySubject(subject);
    // A subject with no course gives an empty list, without a 全校 entry.
    if (first < 0 || last < 0) return items;
    for (int i = first; i <= last; ++i) {
        // A course whose grade is no longer in the grade table is skipped.
        const int g = grades.FindById(courses.GetAtBySubject(i).grade);
        if (g < 0) continue;
        const jgGradeInfo& grade = grades.GetAt(g);
        // Inserting at the front reverses the order: courses found in grades A, B, C come out C,
        // B, A, and 全校 then goes on top.
        items.insert(items.begin(), ResListItem{grade.quancheng, grade.ID});
    }
    // 全校 is added only when at least one grade made it into the list.
    if (items.empty()) return items;
    items.insert(items.begin(), ResListItem{"全校", {}, 0, true});
    return items;
}

std::vector<ResListItem> JiaoyanzuFilterItems(const JiaoyanInfoIndex& groups) {
    std::vector<ResListItem> items;
    for (int i = 0; i < groups.GetCount(); ++i) {
        const jgJiaoyanInfo& g = groups.GetAtByPinyin(i);
        // Front insertion reverses the pinyin order; 全部 then goes on top of the reversed list.
        items.insert(items.begin(), ResListItem{g.quancheng, g.ID});
    }
    items.insert(items.begin(), ResListItem{"全部", {}, 0, true});
    return items;
}

std::vector<ResListItem> ResTeacherItems(const TeacherInfoIndex& teachers, const std::optional<std::string>& group) {
    std::vector<ResListItem> items;
    // An empty table gives no list at all, while a group that filters out every teacher still
    // gives 全部 alone.
    if (teachers.GetCount() == 0) return items;
    items.push_back({"全部", {}, 0, true});
    for (int i = 0; i < teachers.GetCount(); ++i) {
        const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
        if (group && t.jiaoyanzu != *group) continue;
        items.push_back({t.quancheng, t.ID});
    }
    return items;
}

std::vector<ResListItem> WeekdayItems(const XingqiInfoIndex& days) {
    std::vector<ResListItem> items{{"全周", {}, 0, true}};
    for (int i = 0; i < days.GetCount(); ++i) {
        const jgXingqiInfo& d = days.GetAtByXuhao(i);
        // Days come in xuhao order and carry the day's tian as their value, not their place in the
        // list.
        items.push_back({d.quancheng, {}, d.tian});
    }
    return items;
}

std::vector<ResListItem> WubieItems(const jgSchoolInfo& info) {
    std::vector<ResListItem> items;
    // A part of day with no periods is left out, so the values follow 0 to 3 but may skip: with no
    // morning reading the list starts at 上午 with 1.
    if (info.zaodunum > 0) items.push_back({"早读", {}, 0});
    if (info.mornum > 0) items.push_back({"上午", {}, 1});
    if (info.aftnum > 0) items.push_back({"下午", {}, 2});
    if (info.evenum > 0) items.push_back({"晚上", {}, 3});
    return items;
}

std::vector<ResListItem> KejieItems(const SchoolStructure& school, int wubie) {
    std::vector<ResListItem> items;
    const int n = school.GetKejieNum(wubie);
    // Periods are numbered from 1; a count of 0 or less gives an empty list.
    for (int p = 1; p <= n; ++p) items.push_back({"第" + FormatInt(p) + "节", {}, p});
    return items;
}

std::vector<TargetEntry<std::string>> IdTargets(const std::vector<ResListItem>& items) {
    std::vector<TargetEntry<std::string>> t;
    t.reserve(items.size());
    // Only the all flag and the ID carry over, so 全部 becomes an all target with an empty ID; the
    // text is dropped.
    for (const ResListItem& i : items) t.push_back({i.all, i.id});
    return t;
}

std::vector<TargetEntry<int>> ValueTargets(const std::vector<ResListItem>& items) {
    std::vector<TargetEntry<int>> t;
    t.reserve(items.size());
    // The same for the int value: the all entry becomes an all target with value 0.
    for (const ResListItem& i : items) t.push_back({i.all, i.value});
    return t;
}
