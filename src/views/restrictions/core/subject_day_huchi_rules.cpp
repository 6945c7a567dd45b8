/*
 * Builds the list rows, the add check and the delete for pairs of subjects that a grade's classes
 * must not have on one day. Rows come from the working table, and each row is keyed by its grade
 * and both subject IDs, so a selected key leads back to its table entry. The add check returns
 * either the message to show or the new pair. The delete hands the working rows, the key function
 * and a per-row document delete to DeleteRuleRows.
 */
#include "views/restrictions/core/subject_day_huchi_rules.h"

#include "document/course_doc_hint.h"
#include "views/restrictions/core/rule_lists.h"

namespace {

std::vector<jgSubjectResDayHuchi> PairRows(const SubjectResDayHuchiIndex& table) { return TableRows(table); }

// A subject passes only when it is non-empty, is known in SubjectInfo, and has a course selection
// for this grade in GradeXuanke.
bool Offered(const CourseDocData& d, const std::string& grade, const std::string& subject) {
    return !subject.empty() && d.SubjectInfo.working.FindById(subject) >= 0 &&
           d.GradeXuanke.working.Find(grade, subject) >= 0;
}

}  // namespace

std::string DayHuchiKey(const jgSubjectResDayHuchi& r) { return RowKey({r.grade, r.subject1, r.subject2}); }

std::vector<EntryRow> DayHuchiRows(const CourseDocData& d) {
    std::vector<EntryRow> rows;
    for (const jgSubjectResDayHuchi& r : PairRows(d.SubjectResDayHuchi.working))
        rows.push_back({DayHuchiKey(r),
                        {GradeNameOrId(d, r.grade), SubjectTaggedName(d, r.subject1), SubjectTaggedName(d, r.subject2)}});
    return rows;
}

std::variant<std::string, jgSubjectResDayHuchi> DayHuchiAddCheck(const CourseDocData& d, const std::string& grade,
                                                                  const std::string& s1, const std::string& s2) {
    if (grade.empty() || d.GradeInfo.working.FindById(grade) < 0) return std::string(kDayHuchiNoGrade);
    if (!Offered(d, grade, s1)) return std::string(kDayHuchiNoSubject1);
    if (!Offered(d, grade, s2)) return std::string(kDayHuchiNoSubject2);
    // The same-subject test comes after both lookups, so an unknown or unselected subject reports
    // its own message first, even when s1 equals s2.
    if (s1 == s2) return std::string(kDayHuchiSameSubject);
    const SubjectResDayHuchiIndex& table = d.SubjectResDayHuchi.working;
    // Both orders are looked up, so a stored (A, B) also refuses a later (B, A); the new pair
    // keeps the order it was entered in.
    if (table.Find(grade, s1, s2) >= 0 || table.Find(grade, s2, s1) >= 0) return std::string(kDayHuchiExists);
    return jgSubjectResDayHuchi{grade, s1, s2};
}

bool DeleteDayHuchiRows(CCourseDoc& doc, const std::vector<std::string>& keys) {
    return DeleteRuleRows(
        doc, PairRows(doc.Data().SubjectResDayHuchi.working), DayHuchiKey, keys,
        [](CCourseDoc& c, const jgSubjectResDayHuchi& r) { c.DeleteSubjectResDayHuchi(r, 0); },
        HINT_SUBJECTRESDAYHUCHI_DELETE);
}
