/*
 * Builds the rows, the add check and the delete for pairs of teachers who must not teach in the
 * same period. Each row is keyed by both teacher IDs. The add check checks that each teacher is
 * known, then that the two differ, then looks for the pair in either order. The delete hands the
 * rows, the key and a per-row document delete to DeleteRuleRows.
 */
#include "views/restrictions/core/teacher_kejie_huchi_rules.h"

#include "document/course_doc_hint.h"
#include "views/restrictions/core/rule_lists.h"

namespace {

// A teacher counts only when the ID is non-empty and found in TeacherInfo.
bool Known(const CourseDocData& d, const std::string& teacher) {
    return !teacher.empty() && d.TeacherInfo.working.FindById(teacher) >= 0;
}

}  // namespace

std::string KejieHuchiKey(const jgTeacherResKejieHuchi& r) { return RowKey({r.teacher1, r.teacher2}); }

std::vector<EntryRow> KejieHuchiRows(const CourseDocData& d) {
    std::vector<EntryRow> rows;
    for (const jgTeacherResKejieHuchi& r : TableRows(d.TeacherResKejieHuchi.working))
        rows.push_back({KejieHuchiKey(r), {TeacherNameOrId(d, r.teacher1), TeacherNameOrId(d, r.teacher2)}});
    return rows;
}

std::variant<std::string, jgTeacherResKejieHuchi> KejieHuchiAddCheck(const CourseDocData& d,
                                                                      const std::string& t1, const std::string& t2) {
    if (!Known(d, t1)) return std::string(kKejieHuchiNoTeacher1);
    if (!Known(d, t2)) return std::string(kKejieHuchiNoTeacher2);
    // The same-teacher test follows both lookups, so a missing teacher reports the missing message
    // first.
    if (t1 == t2) return std::string(kKejieHuchiSameTeacher);
    const TeacherResKejieHuchiIndex& table = d.TeacherResKejieHuchi.working;
    // Both orders are looked up, so a stored (A, B) also refuses (B, A).
    if (table.Contains({t1, t2}) || table.Contains({t2, t1})) return std::string(kKejieHuchiExists);
    return jgTeacherResKejieHuchi{t1, t2};
}

bool DeleteKejieHuchiRows(CCourseDoc& doc, const std::vector<std::string>& keys) {
    return DeleteRuleRows(
        doc, TableRows(doc.Data().TeacherResKejieHuchi.working), KejieHuchiKey, keys,
        [](CCourseDoc& c, const jgTeacherResKejieHuchi& r) { c.DeleteTeacherResKejieHuchi(r, 0); },
        HINT_TEACHERRESKEJIEHUCHI_DELETE);
}
