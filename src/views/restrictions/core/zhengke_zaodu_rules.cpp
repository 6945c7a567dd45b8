/*
 * Builds the two subject boxes, the link rows, the add check and the delete for links from a
 * regular subject to a morning-reading subject. The boxes filter the subjects by type. The rows
 * follow the link table's regular-subject order. The add check allows each regular subject and
 * each morning-reading subject in at most one link. The delete hands the rows, the key of both IDs
 * and a per-row document delete to DeleteRuleRows.
 */
#include "views/restrictions/core/zhengke_zaodu_rules.h"

#include "document/course_doc_hint.h"
#include "document/subject_type_text.h"
#include "views/restrictions/core/rule_lists.h"

namespace {

// Walks GetAtByZhengke rather than TableRows, so the rows come out in the table's regular-subject
// order.
std::vector<jgZhengkeZaodu> LinkRows(const ZhengkeZaoduIndex& table) {
    std::vector<jgZhengkeZaodu> rows;
    for (int i = 0; i < table.GetCount(); ++i) rows.push_back(table.GetAtByZhengke(i));
    return rows;
}

// Known checks only that the subject exists, not its type, so a subject of the other type also
// passes the add check.
bool Known(const CourseDocData& d, const std::string& subject) {
    return !subject.empty() && d.SubjectInfo.working.FindById(subject) >= 0;
}

}  // namespace

std::vector<BoxEntry> ZhengkeZaoduBoxEntries(const CourseDocData& d, int type) {
    std::vector<BoxEntry> entries;
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    for (int i = 0; i < subjects.GetCount(); ++i) {
        const jgSubjectInfo& s = subjects.GetAtByPinyin(i);
        // Every entry gets the same parenthesised type text, because only subjects whose type
        // equals the argument are kept.
        if (s.type == type) entries.push_back({s.ID, s.quancheng + SubjectTypeText(type, SubjectTypeStyle::Parenthesis)});
    }
    return entries;
}

std::string ZhengkeZaoduKey(const jgZhengkeZaodu& r) { return RowKey({r.zhengke, r.zaodu}); }

std::vector<EntryRow> ZhengkeZaoduRows(const CourseDocData& d) {
    std::vector<EntryRow> rows;
    for (const jgZhengkeZaodu& r : LinkRows(d.ZhengkeZaodu.working))
        rows.push_back({ZhengkeZaoduKey(r), {SubjectTaggedName(d, r.zhengke), SubjectTaggedName(d, r.zaodu)}});
    return rows;
}

std::variant<std::string, jgZhengkeZaodu> ZhengkeZaoduAddCheck(const CourseDocData& d, const std::string& zhengke,
                                                                const std::string& zaodu) {
    if (!Known(d, zhengke)) return std::string(kZaoduNoZhengke);
    if (!Known(d, zaodu)) return std::string(kZaoduNoZaodu);
    const ZhengkeZaoduIndex& table = d.ZhengkeZaodu.working;
    // The regular subject is tested first, so when both subjects are already linked the
    // regular-subject message is shown.
    if (table.FindByZhengke(zhengke) >= 0) return std::string(kZaoduZhengkeTaken);
    if (table.FindByZaodu(zaodu) >= 0) return std::string(kZaoduZaoduTaken);
    return jgZhengkeZaodu{zhengke, zaodu};
}

bool DeleteZhengkeZaoduRows(CCourseDoc& doc, const std::vector<std::string>& keys) {
    return DeleteRuleRows(
        doc, LinkRows(doc.Data().ZhengkeZaodu.working), ZhengkeZaoduKey, keys,
        [](CCourseDoc& c, const jgZhengkeZaodu& r) { c.DeleteZhengkeZaodu(r, 0); }, HINT_ZHENGKEZAODU_DELETE);
}
