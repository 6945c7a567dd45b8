/*
 * Builds the display names, the subject entries of a grade and the row keys that the rule and pair
 * views use. Names come from the full-name field of the working tables and fall back to the raw
 * identifier. GradeSubjectEntries intersects the grade's course selections with ResSubjectItems,
 * so it keeps that list's order and texts.
 */
#include "views/restrictions/core/rule_lists.h"

#include <algorithm>

#include "document/subject_type_text.h"
#include "views/restrictions/core/restriction_lists.h"

namespace {

template <class Table>
std::string NameOrId(const Table& table, const std::string& id) {
    // An empty ID skips the look-up; an ID not found also comes back unchanged.
    const int i = id.empty() ? -1 : table.FindById(id);
    return i >= 0 ? table.GetAt(i).quancheng : id;
}

}  // namespace

std::string GradeNameOrId(const CourseDocData& d, const std::string& grade) {
    return NameOrId(d.GradeInfo.working, grade);
}

std::string TeacherNameOrId(const CourseDocData& d, const std::string& teacher) {
    return NameOrId(d.TeacherInfo.working, teacher);
}

std::string SubjectTaggedName(const CourseDocData& d, const std::string& subject) {
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    const int i = subject.empty() ? -1 : subjects.FindById(subject);
    if (i < 0) return subject;
    const jgSubjectInfo& s = subjects.GetAt(i);
    return s.quancheng + SubjectTypeText(s.type, SubjectTypeStyle::Bracket);
}

std::vector<BoxEntry> GradeSubjectEntries(const CourseDocData& d, const std::string& grade,
                                          std::optional<int> type) {
    std::vector<BoxEntry> entries;
    if (grade.empty() || d.GradeInfo.working.FindById(grade) < 0) return entries;
    const GradeXuankeIndex& xuanke = d.GradeXuanke.working;
    // The loop takes every row from the grade's first to its last index, so it relies on the
    // grade's rows lying next to each other.
    const int first = xuanke.FindFirstByGrade(grade);
    if (first < 0) return entries;
    const int last = xuanke.FindLastByGrade(grade);
    std::vector<std::string> offered;
    for (int i = first; i <= last; ++i) offered.push_back(xuanke.GetAt(i).subject);
    // Sorted only so binary_search can test membership; the output order comes from
    // ResSubjectItems.
    std::sort(offered.begin(), offered.end());
    for (const ResListItem& item : ResSubjectItems(d.SubjectInfo.working, type))
        if (std::binary_search(offered.begin(), offered.end(), item.id)) entries.push_back({item.id, item.text});
    return entries;
}

std::string RowKey(std::initializer_list<std::string> fields) {
    std::string key;
    bool first = true;
    for (const std::string& f : fields) {
        // The separator goes before every field except the first: {"a", "b"} gives "a\x1fb", and a
        // single field gives the field alone.
        if (!first) key += '\x1f';
        first = false;
        key += f;
    }
    return key;
}
