/*
 * Builds the rows, the add and modify checks and the delete for whole-school subject limits. A row
 * is keyed by its subject alone, so each subject has at most one limit. Adding refuses a subject
 * that already has a row. Modifying takes two steps: the selection-count refusal comes first, then
 * the check on the selected key. That check keeps the key and replaces only the limit.
 */
#include "views/restrictions/core/subject_quanxiao_rules.h"

#include "document/course_doc_hint.h"
#include "platform/format.h"
#include "views/restrictions/core/rule_lists.h"

std::string QuanxiaoKey(const jgSubjectResQuanxiao& r) { return r.subject; }

std::vector<EntryRow> QuanxiaoRows(const CourseDocData& d) {
    std::vector<EntryRow> rows;
    // The rows are copied into a vector so they can be walked backwards; the list shows them in
    // reverse of TableRows order.
    const std::vector<jgSubjectResQuanxiao> table = TableRows(d.SubjectResQuanxiao.working);
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        rows.push_back({QuanxiaoKey(*it), {SubjectTaggedName(d, it->subject), FormatInt(it->tongshinum)}});
    return rows;
}

std::variant<std::string, jgSubjectResQuanxiao> QuanxiaoAddCheck(const CourseDocData& d, const std::string& subject,
                                                                  int limit) {
    // Adding needs only a known subject; unlike the pair rules, no grade course selection is
    // checked.
    if (subject.empty() || d.SubjectInfo.working.FindById(subject) < 0) return std::string(kQuanxiaoNoSubject);
    if (limit < 1) return std::string(kQuanxiaoBadLimit);
    if (d.SubjectResQuanxiao.working.Contains(subject)) return std::string(kQuanxiaoExists);
    return jgSubjectResQuanxiao{subject, limit};
}

// Worked cases: 0 selected rows gives the no-row message, 2 gives the one-row-only message, and
// exactly 1 gives an empty string.
std::string QuanxiaoModifySelectionRefusal(int selected) {
    if (selected <= 0) return kQuanxiaoNoRow;
    if (selected > 1) return kQuanxiaoOneRowOnly;
    return {};
}

std::variant<std::string, jgSubjectResQuanxiao> QuanxiaoModifyCheck(const CourseDocData& d, const std::string& key,
                                                                     int limit) {
    // A row deleted since the list was filled counts as no row selected.
    if (!d.SubjectResQuanxiao.working.Contains(key)) return std::string(kQuanxiaoNoRow);
    // The existence test comes first, so a row that has vanished reports no row even when the
    // limit is also bad.
    if (limit < 1) return std::string(kQuanxiaoBadLimit);
    return jgSubjectResQuanxiao{key, limit};
}

bool DeleteQuanxiaoRows(CCourseDoc& doc, const std::vector<std::string>& keys) {
    return DeleteRuleRows(
        doc, TableRows(doc.Data().SubjectResQuanxiao.working), QuanxiaoKey, keys,
        [](CCourseDoc& c, const jgSubjectResQuanxiao& r) { c.DeleteSubjectResQuanxiao(r, 0); },
        HINT_SUBJECTRESQUANXIAO_DELETE);
}
