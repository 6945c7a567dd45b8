/*
 * Turns the document's working grade-course table into the view's list rows and list-box entries,
 * and gates its add, delete and refresh. Row builders look each grade, subject and classroom-type
 * identifier up by position and fall back to empty text, so an identifier with no record yields a
 * blank cell. Adds pass through GradeXuankeAddRefusal before they reach the document. Deletes
 * first copy the records still present, then remove them in one hint batch.
 */
#include "views/assignment/core/grade_xuanke_rules.h"

#include <algorithm>

#include "document/course_doc_hint.h"
#include "document/subject_type_text.h"
#include "document/values.h"
#include "platform/format.h"
#include "platform/host.h"

namespace {

template <class Table>
std::string FullName(const Table& table, const std::string& id) {
    const int i = table.FindById(id);
    return i >= 0 ? table.GetAt(i).quancheng : std::string();
}

// Yields type 0 when the subject is not found, and GetCourseTypeName then gets that 0 as is.
int TypeOf(const SubjectInfoIndex& subjects, const std::string& id) {
    const int i = subjects.FindById(id);
    return i >= 0 ? subjects.GetAt(i).type : 0;
}

// The key fields always hold grade, then subject. Only the first two texts swap, so with
// gradeFirst false the subject name leads, matching the subject list's columns. The classroom-type
// cell is empty both when the record has none and when its identifier no longer resolves.
GradeXuankeListRow MakeRow(const CourseDocData& d, const jgGradeXuanke& r, bool gradeFirst) {
    std::string grade = FullName(d.GradeInfo.working, r.grade);
    std::string subject = FullName(d.SubjectInfo.working, r.subject);
    GradeXuankeListRow row{r.grade, r.subject, {}};
    row.texts.push_back(gradeFirst ? grade : subject);
    row.texts.push_back(gradeFirst ? subject : grade);
    row.texts.push_back(GetCourseTypeName(TypeOf(d.SubjectInfo.working, r.subject)));
    row.texts.push_back(FormatInt(r.num));
    row.texts.push_back(r.jiaoshi.empty() ? std::string() : FullName(d.JiaoshiInfo.working, r.jiaoshi));
    return row;
}

}  // namespace

// Walks positions 0..GetCount()-1 through GetAtByPinyin, so entries follow that accessor's order,
// not identifier order.
std::vector<BoxEntry> GradeBoxEntries(const GradeInfoIndex& grades) {
    std::vector<BoxEntry> entries;
    for (int i = 0; i < grades.GetCount(); ++i) {
        const jgGradeInfo& g = grades.GetAtByPinyin(i);
        entries.push_back({g.ID, g.quancheng});
    }
    return entries;
}

std::vector<BoxEntry> SubjectBoxEntries(const SubjectInfoIndex& subjects) {
    std::vector<BoxEntry> entries;
    for (int i = 0; i < subjects.GetCount(); ++i) {
        const jgSubjectInfo& s = subjects.GetAtByPinyin(i);
        entries.push_back({s.ID, s.quancheng + SubjectTypeText(s.type, SubjectTypeStyle::Parenthesis)});
    }
    return entries;
}

std::vector<BoxEntry> JiaoshiBoxEntries(const JiaoshiInfoIndex& types) {
    std::vector<BoxEntry> entries;
    for (int i = 0; i < types.GetCount(); ++i) {
        const jgJiaoshiInfo& t = types.GetAtByPinyin(i);
        entries.push_back({t.ID, t.quancheng});
    }
    return entries;
}

// Without a grade the range is the whole table; on an empty table last is -1, so there are no
// rows. With a grade that has no rows, first is negative, last becomes -1 and the loop never runs.
// Example: a grade at positions 3..5 gives first 3, last 5 and three rows.
std::vector<GradeXuankeListRow> GradeXuankeRowsByGrade(const CourseDocData& d,
                                                       const std::optional<std::string>& grade) {
    const GradeXuankeIndex& gx = d.GradeXuanke.working;
    int first = 0;
    int last = gx.GetCount() - 1;
    if (grade) {
        first = gx.FindFirstByGrade(*grade);
        last = first >= 0 ? gx.FindLastByGrade(*grade) : -1;
    }
    std::vector<GradeXuankeListRow> rows;
    // std::max keeps the start at 0 when first is negative; last is already -1 then, so nothing is
    // read.
    for (int i = std::max(first, 0); i <= last; ++i) rows.push_back(MakeRow(d, gx.GetAt(i), true));
    return rows;
}

// Same range logic as the grade list, but the positions come from the subject-ordered lookups.
// They must therefore be read with GetAtBySubject, not GetAt.
std::vector<GradeXuankeListRow> GradeXuankeRowsBySubject(const CourseDocData& d,
                                                         const std::optional<std::string>& subject) {
    const GradeXuankeIndex& gx = d.GradeXuanke.working;
    int first = 0;
    int last = gx.GetCount() - 1;
    if (subject) {
        first = gx.FindFirstBySubject(*subject);
        last = first >= 0 ? gx.FindLastBySubject(*subject) : -1;
    }
    std::vector<GradeXuankeListRow> rows;
    for (int i = std::max(first, 0); i <= last; ++i) rows.push_back(MakeRow(d, gx.GetAtBySubject(i), false));
    return rows;
}

// Only the first failing check is reported. A count of 0 for a pair already present gives
// kGradeXuankeBadCount, not kGradeXuankeExists.
std::string GradeXuankeAddRefusal(const GradeXuankeIndex& table, const std::string& grade,
                                  const std::string& subject, int count) {
    if (grade.empty()) return kGradeXuankeNoGrade;
    if (subject.empty()) return kGradeXuankeNoSubject;
    if (count <= 0) return kGradeXuankeBadCount;
    if (table.Find(grade, subject) >= 0) return kGradeXuankeExists;
    return {};
}

bool AddGradeXuankeChecked(CCourseDoc& doc, const jgGradeXuanke& rec) {
    const std::string refusal = GradeXuankeAddRefusal(doc.Data().GradeXuanke.working, rec.grade, rec.subject, rec.num);
    if (!refusal.empty()) {
        HostMessage(refusal);
        return false;
    }
    doc.AddGradeXuanke(rec, 1);
    return true;
}

// The empty check comes before the question, so an empty selection never asks. After Yes the batch
// runs even when no key is left in the table: the hint goes out with nothing deleted, and the
// result is true.
bool DeleteGradeXuankeRows(CCourseDoc& doc, const std::vector<std::pair<std::string, std::string>>& keys) {
    if (keys.empty()) {
        HostMessage(kGradeXuankeNothingSelected);
        return false;
    }
    if (HostMessage(kGradeXuankeDeleteQuestion, kGradeXuankeDeleteCaption, MsgButtons::YesNo,
                    MsgIcon::Exclamation) != MsgResult::Yes)
        return false;
    // Records first: every delete changes the table.
    // A key selected twice counts once.
    std::vector<jgGradeXuanke> records;
    // A second index used only as the set of keys already taken. A repeated (grade, subject) finds
    // itself here and is skipped.
    GradeXuankeIndex chosen;
    const GradeXuankeIndex& table = doc.Data().GradeXuanke.working;
    for (const auto& [grade, subject] : keys) {
        const int i = table.Find(grade, subject);
        if (i < 0 || chosen.Find(grade, subject) >= 0) continue;
        chosen.Insert(table.GetAt(i));
        records.push_back(table.GetAt(i));
    }
    // The deletes and the single UpdateAllViews run inside one InHintBatch call.
    doc.InHintBatch([&] {
        doc.DeleteGradeXuankeMany(records, 0);
        doc.UpdateAllViews(HINT_GRADEXUANKE_DELETE);
    });
    return true;
}

// Update hints for grades, subjects and classroom types also refill the lists, because row texts
// show those records' names. Their add and delete hints refill only the matching box. Any other
// hint leaves every flag false, so Any() is false.
GradeXuankeRefresh GradeXuankeRefreshFor(int hint) {
    GradeXuankeRefresh r;
    switch (hint) {
        case HINT_GRADEXUANKE_ADD:
        case HINT_GRADEXUANKE_DELETE:
        case HINT_GRADEXUANKE_UPDATE: r.lists = true; break;
        case HINT_GRADEINFO_UPDATE: r.lists = r.gradeBox = true; break;
        case HINT_SUBJECTINFO_UPDATE: r.lists = r.subjectBox = true; break;
        case HINT_JIAOSHIINFO_UPDATE: r.lists = r.jiaoshiBox = true; break;
        case HINT_GRADEINFO_ADD:
        case HINT_GRADEINFO_DELETE: r.gradeBox = true; break;
        case HINT_SUBJECTINFO_ADD:
        case HINT_SUBJECTINFO_DELETE: r.subjectBox = true; break;
        case HINT_JIAOSHIINFO_ADD:
        case HINT_JIAOSHIINFO_DELETE: r.jiaoshiBox = true; break;
        default: break;
    }
    return r;
}
