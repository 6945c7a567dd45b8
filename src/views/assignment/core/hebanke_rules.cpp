/*
 * Builds the combined-class lesson view's boxes, lists and lesson counts from the working tables,
 * and carries out its add and delete. A lesson is one head row under an id plus member rows of
 * that id, one per class. The lists read heads in teacher order and gather each lesson's members
 * by id range. Every identifier is checked with Known before use, so an empty or vanished one
 * reads as no selection. Adds take the first id free in both the working and the stored head
 * tables.
 */
#include "views/assignment/core/hebanke_rules.h"

#include <algorithm>
#include <set>

#include "document/course_doc_hint.h"
#include "document/subject_type_text.h"
#include "platform/format.h"
#include "platform/host.h"
#include "views/assignment/core/course_assignment_rules.h"
#include "views/entry/core/entry_rules.h"

namespace {

// An empty identifier fails before any lookup.
template <class Table>
bool Known(const Table& t, const std::string& id) {
    return !id.empty() && t.FindById(id) >= 0;
}

// The record's full or short name; empty when the identifier names none.
template <class Table>
std::string NameOf(const Table& t, const std::string& id, bool shortName = false) {
    if (id.empty()) return {};
    const int i = t.FindById(id);
    if (i < 0) return {};
    return shortName ? t.GetAt(i).jiancheng : t.GetAt(i).quancheng;
}

// Uses the dash style of the type text, unlike the parenthesised style of the box entries.
std::string SubjectText(const CourseDocData& d, const std::string& subject) {
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    const int i = subject.empty() ? -1 : subjects.FindById(subject);
    if (i < 0) return {};
    const jgSubjectInfo& s = subjects.GetAt(i);
    return s.quancheng + SubjectTypeText(s.type, SubjectTypeStyle::Dash);
}

// The short names of the lesson's classes in class order, each followed by one blank.
std::string MemberText(const CourseDocData& d, const HebankeIndex& h, const std::string& id) {
    std::string text;
    const int first = h.FindFirstBById(id);
    // No member rows give an empty string. Otherwise each class's jiancheng is followed by a
    // blank, so short names A and B give "A B ", and a class no longer found adds only its blank.
    if (first < 0) return text;
    for (int i = first, last = h.FindLastBById(id); i <= last; ++i)
        text += NameOf(d.BanjiInfo.working, h.GetBAt(i).banji, true) + " ";
    return text;
}

HebankeListRow MakeRow(const CourseDocData& d, const jgHebankeT& t, bool withTeacher) {
    // texts[0] repeats the id as the first column. withTeacher inserts the teacher name second,
    // which is what separates the six school columns from the five teacher columns.
    HebankeListRow row{t.id, {t.id}};
    if (withTeacher) row.texts.push_back(NameOf(d.TeacherInfo.working, t.teacher));
    row.texts.push_back(SubjectText(d, t.subject));
    row.texts.push_back(MemberText(d, d.Hebanke.working, t.id));
    row.texts.push_back(NameOf(d.JiaoshiInfo.working, t.jiaoshi));
    row.texts.push_back(FormatInt(t.num));
    return row;
}

}  // namespace

std::vector<BoxEntry> SubjectEntriesOfType(const SubjectInfoIndex& subjects, int type) {
    std::vector<BoxEntry> entries;
    for (int i = 0; i < subjects.GetCount(); ++i) {
        const jgSubjectInfo& s = subjects.GetAtByPinyin(i);
        // kAllSubjectTypes lets every subject through; any other value keeps only subjects of
        // exactly that type.
        if (type != kAllSubjectTypes && s.type != type) continue;
        entries.push_back({s.ID, s.quancheng + SubjectTypeText(s.type, SubjectTypeStyle::Parenthesis)});
    }
    return entries;
}

std::vector<BoxEntry> HebankeClassEntries(const CourseDocData& d, const std::string& subject) {
    std::vector<BoxEntry> entries;
    if (!Known(d.SubjectInfo.working, subject)) return entries;
    const BanjiInfoIndex& classes = d.BanjiInfo.working;
    // Each id returned from the working lesson tables is read with GetById for its full name.
    for (const std::string& id : ClassesWithFreeLessons(subject, classes, WorkingLessonTables(d)))
        entries.push_back({id, classes.GetById(id).quancheng});
    return entries;
}

LessonCount HebankeLessonCount(const CourseDocData& d, const std::vector<std::string>& classes,
                               const std::string& subject) {
    // Classes no longer in the table are dropped before counting; with none left, or no subject,
    // the default LessonCount is returned. The smallest remainder is clamped into 0..32767, so -2
    // gives {0, 0, 0} and 3 gives {0, 3, 3}.
    if (!Known(d.SubjectInfo.working, subject)) return {};
    std::vector<std::string> present;
    for (const std::string& c : classes)
        if (Known(d.BanjiInfo.working, c)) present.push_back(c);
    if (present.empty()) return {};
    const int r = std::clamp(SmallestRemaining(present, subject, WorkingLessonTables(d)), 0, 32767);
    return {0, r, r};
}

std::vector<HebankeListRow> HebankeRowsOfTeacher(const CourseDocData& d, const std::string& teacher) {
    std::vector<HebankeListRow> rows;
    if (!Known(d.TeacherInfo.working, teacher)) return rows;
    const HebankeIndex& h = d.Hebanke.working;
    // The rows are the run FindFirstTByTeacher..FindLastTByTeacher of the teacher-ordered heads,
    // read with GetTAtByTeacher at those same positions.
    const int first = h.FindFirstTByTeacher(teacher);
    if (first < 0) return rows;
    for (int i = first, last = h.FindLastTByTeacher(teacher); i <= last; ++i)
        rows.push_back(MakeRow(d, h.GetTAtByTeacher(i), false));
    return rows;
}

std::vector<HebankeListRow> HebankeSchoolRows(const CourseDocData& d) {
    std::vector<HebankeListRow> rows;
    const HebankeIndex& h = d.Hebanke.working;
    // Reads all heads through the teacher ordering, so the school list groups lessons by teacher.
    for (int i = 0; i < h.GetTCount(); ++i) rows.push_back(MakeRow(d, h.GetTAtByTeacher(i), true));
    return rows;
}

std::string HebankeTeacherCaption(const CourseDocData& d, const std::string& teacher) {
    return "教师: " + NameOf(d.TeacherInfo.working, teacher);
}

std::optional<std::string> FirstFreeHebankeId(const HebankeIndex& working, const HebankeIndex& stored) {
    // Ids are three digits wide. An id is taken when either table holds it, so one held only in
    // the stored table is not handed out again.
    return FirstFreeIdWhere(3, [&](const std::string& id) { return working.FindTById(id) >= 0 || stored.FindTById(id) >= 0; });
}

// Checks run in this order: subject, teacher, classes, free id, count. Only the first failure is
// told. Unknown classes are dropped silently, so three picks with one gone still pass with two
// members. The id search comes before the count check, so a full id range reports kHebankeNoFreeId
// even when the count is also below 1.
bool AddHebankeChecked(CCourseDoc& doc, const HebankeChoice& c, int count) {
    const CourseDocData& d = doc.Data();
    if (!Known(d.SubjectInfo.working, c.subject)) {
        Tell(kHebankeNoSubject);
        return false;
    }
    if (!Known(d.TeacherInfo.working, c.teacher)) {
        Tell(kHebankeNoTeacher);
        return false;
    }
    std::vector<jgHebankeB> members;
    for (const std::string& b : c.classes)
        if (Known(d.BanjiInfo.working, b)) members.push_back({std::string(), b});
    if (members.size() < 2) {
        Tell(kHebankeTooFewClasses);
        return false;
    }
    const std::optional<std::string> id = FirstFreeHebankeId(doc.GetHebankeList(), doc.GetStoredHebankeList());
    if (!id) {
        Tell(kHebankeNoFreeId);
        return false;
    }
    // Members were built with empty ids and get the new id only once one is found.
    for (jgHebankeB& m : members) m.id = *id;
    if (count < 1) {
        Tell(kHebankeBadCount);
        return false;
    }
    // An unknown or empty classroom type is stored as empty instead of refusing the add.
    const std::string jiaoshi = Known(d.JiaoshiInfo.working, c.jiaoshi) ? c.jiaoshi : std::string();
    // The head stores the member count after unknown classes were filtered out.
    const jgHebankeT head{*id, c.teacher, c.subject, count, static_cast<int>(members.size()), jiaoshi};
    doc.AddHebanke(head, members, 1);
    return true;
}

bool DeleteHebankeRows(CCourseDoc& doc, const std::vector<std::string>& ids) {
    // Bottom row first; an id selected twice counts once.
    std::vector<std::string> present;
    std::set<std::string> seen;
    const HebankeIndex& held = doc.Data().Hebanke.working;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        if (held.FindTById(*it) >= 0 && seen.insert(*it).second) present.push_back(*it);
    if (present.empty()) {
        Tell(kHebankeNothingSelected);
        return false;
    }
    // One batch holds all deletes and a single HINT_HEBANKE_DELETE.
    doc.InHintBatch([&] {
        doc.DeleteHebankeMany(present, 0);
        doc.UpdateAllViews(HINT_HEBANKE_DELETE);
    });
    return true;
}

// Each group is tested on its own and appended in turn, so one hint can collect several groups.
// HINT_BANJIINFO_UPDATE gives FillTeacherRows, FillSchoolRows, FillClassBox, ShowRemaining, and
// HINT_SUBJECTINFO_UPDATE gives FillTeacherRows, FillSchoolRows, FillSubjectBox. An unlisted hint
// gives an empty list.
std::vector<HebankeStep> HebankeStepsFor(int hint) {
    using S = HebankeStep;
    std::vector<HebankeStep> steps;
    auto add = [&](std::initializer_list<HebankeStep> s) { steps.insert(steps.end(), s); };
    auto in = [hint](std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), hint) != codes.end(); };
    if (in({HINT_SUBJECTINFO_UPDATE, HINT_BANJIINFO_UPDATE, HINT_TEACHERINFO_UPDATE}))
        add({S::FillTeacherRows, S::FillSchoolRows});
    if (in({HINT_HEBANKE_ADD, HINT_HEBANKE_DELETE}))
        add({S::FillTeacherRows, S::FillSchoolRows, S::FillClassBox, S::ShowRemaining});
    if (in({HINT_TEACHERXUANKE_ADD, HINT_TEACHERXUANKE_DELETE})) add({S::FillClassBox, S::ShowRemaining});
    if (in({HINT_BANJIINFO_ADD, HINT_BANJIINFO_DELETE, HINT_BANJIINFO_UPDATE})) add({S::FillClassBox, S::ShowRemaining});
    if (in({HINT_DANSHUANGKE_ADD, HINT_DANSHUANGKE_DELETE})) add({S::FillClassBox, S::ShowRemaining});
    if (in({HINT_GRADEXUANKE_ADD, HINT_GRADEXUANKE_DELETE, HINT_GRADEXUANKE_UPDATE}))
        add({S::FillClassBox, S::ShowRemaining});
    if (in({HINT_TEACHERINFO_ADD, HINT_TEACHERINFO_DELETE, HINT_TEACHERINFO_UPDATE})) add({S::FillTeacherBox});
    if (in({HINT_SUBJECTINFO_ADD, HINT_SUBJECTINFO_DELETE, HINT_SUBJECTINFO_UPDATE})) add({S::FillSubjectBox});
    if (in({HINT_JIAOYANZUINFO_ADD, HINT_JIAOYANZUINFO_DELETE, HINT_JIAOYANZUINFO_UPDATE})) add({S::FillGroupCombo});
    if (in({HINT_JIAOSHIINFO_ADD, HINT_JIAOSHIINFO_DELETE, HINT_JIAOSHIINFO_UPDATE})) add({S::FillJiaoshiBox});
    return steps;
}
