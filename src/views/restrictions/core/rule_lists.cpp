#include "views/restrictions/core/rule_lists.h"

#include "views/assignment/core/subject_type_text.h"

namespace {

template <class Table>
std::string NameOrId(const Table& table, const std::string& id) {
    const int i = id.empty() ? -1 : table.FindById(id);
    return i >= 0 ? table.GetAt(i).quancheng : id;
}

BoxEntry SubjectEntry(const jgSubjectInfo& s) {
    return {s.ID, s.quancheng + SubjectTypeText(s.type, SubjectTypeStyle::Parenthesis)};
}

bool Passes(const jgSubjectInfo& s, std::optional<int> type) { return !type || s.type == *type; }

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

std::optional<int> TypeFilterOf(std::optional<int> itemData) {
    if (!itemData || *itemData == kAllEntriesData) return std::nullopt;
    return itemData;
}

std::vector<BoxEntry> GradeSubjectEntries(const CourseDocData& d, const std::string& grade,
                                          std::optional<int> type) {
    std::vector<BoxEntry> entries;
    if (grade.empty() || d.GradeInfo.working.FindById(grade) < 0) return entries;
    const GradeXuankeIndex& xuanke = d.GradeXuanke.working;
    const int first = xuanke.FindFirstByGrade(grade);
    if (first < 0) return entries;
    const int last = xuanke.FindLastByGrade(grade);
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    for (int i = first; i <= last; ++i) {
        const int s = subjects.FindById(xuanke.GetAt(i).subject);
        if (s < 0) continue;
        const jgSubjectInfo& subject = subjects.GetAt(s);
        if (Passes(subject, type)) entries.push_back(SubjectEntry(subject));
    }
    return entries;
}

std::vector<BoxEntry> SubjectEntries(const CourseDocData& d, std::optional<int> type) {
    std::vector<BoxEntry> entries;
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    for (int i = 0; i < subjects.GetCount(); ++i)
        if (Passes(subjects.GetAt(i), type)) entries.push_back(SubjectEntry(subjects.GetAt(i)));
    return entries;
}

std::string RowKey(std::initializer_list<std::string> fields) {
    std::string key;
    bool first = true;
    for (const std::string& f : fields) {
        if (!first) key += '\x1f';
        first = false;
        key += f;
    }
    return key;
}
