/*
 * Builds the entry vectors for the teacher, class, group and filter boxes from the document's
 * working tables.
 */
#include "views/assignment/core/assignment_boxes.h"

#include "model/identifiers.h"

std::vector<BoxEntry> TeacherBoxEntries(const CourseDocData& d, const std::optional<std::string>& group) {
    std::vector<BoxEntry> entries;
    // A group that is given but missing from the group table returns no teachers at all, rather
    // than falling back to every teacher.
    if (group && d.JiaoyanzuInfo.working.FindById(*group) < 0) return entries;
    const TeacherInfoIndex& teachers = d.TeacherInfo.working;
    for (int i = 0; i < teachers.GetCount(); ++i) {
        const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
        if (group && t.jiaoyanzu != *group) continue;
        entries.push_back({t.ID, t.quancheng});
    }
    return entries;
}

std::vector<BoxEntry> ClassBoxEntries(const CourseDocData& d, const std::optional<std::string>& grade) {
    std::vector<BoxEntry> entries;
    if (grade && d.GradeInfo.working.FindById(*grade) < 0) return entries;
    const BanjiInfoIndex& classes = d.BanjiInfo.working;
    for (int i = 0; i < classes.GetCount(); ++i) {
        const jgBanjiInfo& b = classes.GetAt(i);
        // A class belongs to the grade whose ID GetParentId derives from the class ID.
        if (grade && GetParentId(b.ID) != *grade) continue;
        entries.push_back({b.ID, b.quancheng});
    }
    return entries;
}

// Unlike the filters, this list has no 全部 entry.
std::vector<BoxEntry> GroupBoxEntries(const CourseDocData& d) {
    std::vector<BoxEntry> entries;
    const auto& groups = d.JiaoyanzuInfo.working;
    for (int i = 0; i < groups.GetCount(); ++i) {
        const auto& g = groups.GetAtByPinyin(i);
        entries.push_back({g.ID, g.quancheng});
    }
    return entries;
}

namespace {

template <class Table>
std::vector<BoxEntry> DescendingFilter(const Table& table) {
    // The empty ID marks the 全部 entry, which FillComboEntries stores as kAllEntriesData.
    std::vector<BoxEntry> entries{{std::string(), kAllEntryText}};
    // Walks the pinyin order backwards: grades A, B and C in pinyin order give 全部, C, B, A.
    for (int i = table.GetCount() - 1; i >= 0; --i) {
        const auto& r = table.GetAtByPinyin(i);
        entries.push_back({r.ID, r.quancheng});
    }
    return entries;
}

}  // namespace

std::vector<BoxEntry> GradeFilterEntries(const CourseDocData& d) { return DescendingFilter(d.GradeInfo.working); }
std::vector<BoxEntry> GroupFilterEntries(const CourseDocData& d) { return DescendingFilter(d.JiaoyanzuInfo.working); }
