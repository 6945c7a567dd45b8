/*
 * Builds the list rows, the selection check, the add check and the delete for consecutive-lesson
 * rules. A rule's key joins grade, subject and the run length num written as an integer, so one
 * grade and subject may hold several rules with different lengths. The add check runs the
 * selection refusal first, then the two counts, then the duplicate test; the delete goes through
 * DeleteRuleRows with the same key.
 */
#include "views/restrictions/core/subject_liantang_rules.h"

#include "document/course_doc_hint.h"
#include "platform/format.h"
#include "views/restrictions/core/rule_lists.h"

std::string LiantangKey(const jgSubjectLiantang& r) { return RowKey({r.grade, r.subject, FormatInt(r.num)}); }

std::vector<EntryRow> LiantangRows(const CourseDocData& d) {
    std::vector<EntryRow> rows;
    for (const jgSubjectLiantang& r : TableRows(d.SubjectLiantang.working))
        rows.push_back({LiantangKey(r),
                        {GradeNameOrId(d, r.grade), SubjectTaggedName(d, r.subject), FormatInt(r.num),
                         FormatInt(r.cishu)}});
    return rows;
}

// An empty result means both selections pass, which is what the add check tests with empty().
std::string LiantangSelectionRefusal(const CourseDocData& d, const std::string& grade, const std::string& subject) {
    if (grade.empty() || d.GradeInfo.working.FindById(grade) < 0) return kLiantangNoGrade;
    if (subject.empty() || d.SubjectInfo.working.FindById(subject) < 0 ||
        d.GradeXuanke.working.Find(grade, subject) < 0)
        return kLiantangNoSubject;
    return {};
}

std::variant<std::string, jgSubjectLiantang> LiantangAddCheck(const CourseDocData& d, const std::string& grade,
                                                               const std::string& subject, int num, int cishu) {
    if (std::string refusal = LiantangSelectionRefusal(d, grade, subject); !refusal.empty()) return refusal;
    // Zero and negative values are refused for both counts; there is no upper bound here.
    if (num <= 0) return std::string(kLiantangBadNum);
    if (cishu <= 0) return std::string(kLiantangBadCishu);
    // Only grade, subject and num form the duplicate test, so the same run length with a different
    // cishu is still refused.
    if (d.SubjectLiantang.working.Find(grade, subject, num) >= 0) return std::string(kLiantangExists);
    return jgSubjectLiantang{grade, subject, cishu, num};
}

bool DeleteLiantangRows(CCourseDoc& doc, const std::vector<std::string>& keys) {
    return DeleteRuleRows(
        doc, TableRows(doc.Data().SubjectLiantang.working), LiantangKey, keys,
        [](CCourseDoc& c, const jgSubjectLiantang& r) { c.DeleteSubjectLiantang(r, 0); }, HINT_SUBJECTLIANTANG_DELETE);
}
