/*
 * Builds the teacher course view's subject box, remaining-lesson count, per-teacher and per-class
 * lists and labels from the working tables, and carries out its add and delete. Both lists walk
 * subjects in pinyin order and take, per subject, the run of teacher-course records for the
 * teacher or class. Type-4 subjects are kept out of the teacher list; the class list shows them
 * from the grade table as self-study rows. Deletes ask first, then remove each held key once, in
 * reverse selection order, in one hint batch. TeacherXuankeStepsFor and the place functions tell
 * the view what to refill and where to put its dialogs.
 */
#include "views/assignment/core/teacher_xuanke_rules.h"

#include <ranges>
#include <string>
#include <unordered_set>

#include "document/course_doc_hint.h"
#include "document/subject_type_text.h"
#include "model/identifiers.h"
#include "platform/format.h"
#include "platform/host.h"
#include "views/assignment/core/course_assignment_rules.h"

namespace {

// One overload per table type, each false for an empty identifier without a lookup.
bool Known(const TeacherInfoIndex& t, const std::string& id) { return !id.empty() && t.FindById(id) >= 0; }
bool Known(const BanjiInfoIndex& t, const std::string& id) { return !id.empty() && t.FindById(id) >= 0; }
bool Known(const SubjectInfoIndex& t, const std::string& id) { return !id.empty() && t.FindById(id) >= 0; }

}  // namespace

std::vector<BoxEntry> TeacherXuankeSubjectEntries(const CourseDocData& d, const std::string& banji) {
    std::vector<BoxEntry> entries;
    if (!Known(d.BanjiInfo.working, banji)) return entries;
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    // The offered subjects come from the working lesson tables and TeachableSubjects(). Each
    // returned id is read with GetById for its name and type suffix.
    for (const std::string& id : OfferedSubjects(banji, subjects, WorkingLessonTables(d), TeachableSubjects())) {
        const jgSubjectInfo& s = subjects.GetById(id);
        entries.push_back({id, s.quancheng + SubjectTypeText(s.type, SubjectTypeStyle::Parenthesis)});
    }
    return entries;
}

LessonCount RemainingLessonCount(const CourseDocData& d, const std::string& banji, const std::string& subject) {
    if (!Known(d.BanjiInfo.working, banji) || !Known(d.SubjectInfo.working, subject)) return {};
    // The lower bound is 1 here, where the combined-class count uses 0, and r is not clamped.
    const int r = RemainingLessons(WorkingLessonTables(d), banji, subject);
    return {1, r, r};
}

namespace {

// selfStudy false marks a row backed by a teacher-course record. The texts are the subject, the
// other party's name, the count and the plain type text.
TeacherXuankeListRow MakeRow(const jgTeacherXuanke& x, const jgSubjectInfo& s,
                             const std::string& other) {
    return {x, false, {s.quancheng, other, FormatInt(x.num), SubjectTypeText(s.type, SubjectTypeStyle::Plain)}};
}

}  // namespace

std::vector<TeacherXuankeListRow> TeacherXuankeRowsOfTeacher(const CourseDocData& d, const std::string& teacher) {
    std::vector<TeacherXuankeListRow> rows;
    if (!Known(d.TeacherInfo.working, teacher)) return rows;
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    const TeacherXuankeIndex& tx = d.TeacherXuanke.working;
    // Returns early when the teacher has no records at all, so no subject is scanned.
    if (tx.FindFirstByTeacher(teacher) < 0) return rows;
    for (int i = 0; i < subjects.GetCount(); ++i) {
        const jgSubjectInfo& s = subjects.GetAtByPinyin(i);
        // Type-4 subjects are left out of the teacher's list.
        if (s.type == 4) continue;
        const int first = tx.FindFirstByTeacherSubject(teacher, s.ID);
        if (first < 0) continue;
        for (int k = first, last = tx.FindLastByTeacherSubject(teacher, s.ID); k <= last; ++k) {
            const jgTeacherXuanke x = tx.GetAt(k);
            rows.push_back(MakeRow(x, s, BanjiFullName(d, x.banji)));
        }
    }
    return rows;
}

std::vector<TeacherXuankeListRow> TeacherXuankeRowsOfBanji(const CourseDocData& d, const std::string& banji) {
    std::vector<TeacherXuankeListRow> rows;
    if (!Known(d.BanjiInfo.working, banji)) return rows;
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    const TeacherXuankeIndex& tx = d.TeacherXuanke.working;
    const GradeXuankeIndex& gx = d.GradeXuanke.working;
    // The class's grade comes from GetParentId. Type-4 subjects are listed from the grade table
    // under that grade, not from teacher courses.
    const std::string grade = GetParentId(banji);
    for (int i = 0; i < subjects.GetCount(); ++i) {
        const jgSubjectInfo& s = subjects.GetAtByPinyin(i);
        if (s.type == 4) {
            const int g = gx.Find(grade, s.ID);
            if (g >= 0) {
                // A self-study row has an empty record, selfStudy true, an empty teacher column
                // and the grade course's count. Deletes pass it over.
                TeacherXuankeListRow row{{}, true, {s.quancheng, "", FormatInt(gx.GetAt(g).num), "自习"}};
                rows.push_back(std::move(row));
            }
            continue;
        }
        const int first = tx.FindFirstByBanjiSubject(banji, s.ID);
        if (first < 0) continue;
        for (int k = first, last = tx.FindLastByBanjiSubject(banji, s.ID); k <= last; ++k) {
            // The positions come from the class-ordered lookups, so they are read with
            // GetAtByBanji.
            const jgTeacherXuanke x = tx.GetAtByBanji(k);
            rows.push_back(MakeRow(x, s, TeacherFullName(d, x.teacher)));
        }
    }
    return rows;
}

std::string TeacherFullName(const CourseDocData& d, const std::string& teacher) {
    // Empty for an empty or unknown identifier; the empty check skips the lookup.
    const int i = teacher.empty() ? -1 : d.TeacherInfo.working.FindById(teacher);
    return i >= 0 ? d.TeacherInfo.working.GetAt(i).quancheng : std::string();
}

std::string BanjiFullName(const CourseDocData& d, const std::string& banji) {
    const int i = banji.empty() ? -1 : d.BanjiInfo.working.FindById(banji);
    return i >= 0 ? d.BanjiInfo.working.GetAt(i).quancheng : std::string();
}

std::string TeacherXuankeTeacherLabel(const CourseDocData& d, const std::string& teacher) {
    if (!Known(d.TeacherInfo.working, teacher)) return "教师:";
    // Gives the name, two blanks and the identifier. An unknown teacher gives "教师:" alone.
    return "教师:" + TeacherFullName(d, teacher) + "  " + teacher;
}

std::string TeacherXuankeBanjiLabel(const CourseDocData& d, const std::string& banji) {
    if (!Known(d.BanjiInfo.working, banji)) return "班级:";
    return "班级:" + BanjiFullName(d, banji) + "  " + banji;
}

std::string TeacherXuankeAddRefusal(const CourseDocData& d, const jgTeacherXuanke& rec) {
    // The order decides the message: an unknown teacher, class or subject gives
    // kTeacherXuankeNoSelection first. The remaining check comes before the count check. With 2
    // lessons left, a count of 3 gives kTeacherXuankeTooMany and a count of 0 gives
    // kTeacherXuankeBadCount.
    if (!Known(d.TeacherInfo.working, rec.teacher) || !Known(d.BanjiInfo.working, rec.banji) ||
        !Known(d.SubjectInfo.working, rec.subject))
        return kTeacherXuankeNoSelection;
    if (rec.num > RemainingLessons(WorkingLessonTables(d), rec.banji, rec.subject)) return kTeacherXuankeTooMany;
    if (rec.num <= 0) return kTeacherXuankeBadCount;
    if (d.TeacherXuanke.working.Contains(rec)) return kTeacherXuankeExists;
    return {};
}

bool AddTeacherXuankeChecked(CCourseDoc& doc, const jgTeacherXuanke& rec) {
    const std::string refusal = TeacherXuankeAddRefusal(doc.Data(), rec);
    if (!refusal.empty()) {
        HostMessage(refusal);
        return false;
    }
    doc.AddTeacherXuanke(rec, 1);
    return true;
}

std::vector<jgTeacherXuanke> CollectTeacherXuankeRows(const CourseDocData& d,
                                                      const std::vector<TeacherXuankeListRow>& selected) {
    std::vector<jgTeacherXuanke> records;
    const TeacherXuankeIndex& tx = d.TeacherXuanke.working;
    // Self-study rows carry no record and are skipped. Each other row is looked up by teacher,
    // class and subject, and the table's current record is returned, so a count shown in the row
    // does not matter. Rows whose key is gone drop out.
    for (const TeacherXuankeListRow& row : selected) {
        if (row.selfStudy) continue;
        const jgTeacherXuanke& k = row.record;
        const int i = tx.Find(k.teacher, k.banji, k.subject);
        if (i >= 0) records.push_back(tx.GetAt(i));
    }
    return records;
}

namespace {

// True only for Yes; any other answer counts as no.
bool AskDelete(const char* question) {
    return HostMessage(question, kTeacherXuankeDeleteCaption, MsgButtons::YesNo, MsgIcon::Exclamation) ==
           MsgResult::Yes;
}

// The records the table holds, in their order, each key once: a record the table lost
// meanwhile is passed over, and so is a key met again (a row selected twice, a key that the
// file holds twice).
template <class Records>
std::vector<jgTeacherXuanke> HeldOnce(const TeacherXuankeIndex& table, const Records& records) {
    std::vector<jgTeacherXuanke> held;
    std::unordered_set<std::string> seen;
    seen.reserve(records.size());
    for (const jgTeacherXuanke& r : records)
        if (table.Contains(r) && seen.insert(r.teacher + '\n' + r.banji + '\n' + r.subject).second) held.push_back(r);
    return held;
}

}  // namespace

bool DeleteTeacherXuankeRecords(CCourseDoc& doc, const std::vector<jgTeacherXuanke>& records,
                                TeacherXuankeList list) {
    // An empty selection shows its list's own message without asking. After Yes the batch runs
    // even when no selected record is still held, so the hint can go out with nothing deleted, and
    // the result is true.
    if (records.empty()) {
        HostMessage(list == TeacherXuankeList::OfTeacher ? kTeacherXuankeNoTeacherRow : kTeacherXuankeNoBanjiRow);
        return false;
    }
    if (!AskDelete(kTeacherXuankeDeleteQuestion)) return false;
    // Bottom row first.
    const std::vector<jgTeacherXuanke> present =
        HeldOnce(doc.Data().TeacherXuanke.working, std::views::reverse(records));
    doc.InHintBatch([&] {
        doc.DeleteTeacherXuankeMany(present, 0);
        doc.UpdateAllViews(HINT_TEACHERXUANKE_DELETE);
    });
    return true;
}

bool DeleteAllTeacherXuanke(CCourseDoc& doc) {
    // The copy is taken before the question, and its rows are read from the last position down.
    // They are then filtered against the table as it is after the dialog, so a record removed
    // meanwhile is passed over. The question is asked even on an empty table, but the hint follows
    // only when the copy had rows.
    const TeacherXuankeIndex copy = doc.Data().TeacherXuanke.working;
    if (!AskDelete(kTeacherXuankeDeleteAllQuestion)) return false;
    std::vector<jgTeacherXuanke> rows;
    rows.reserve(static_cast<std::size_t>(copy.GetCount()));
    for (int i = copy.GetCount() - 1; i >= 0; --i) rows.push_back(copy.GetAt(i));
    const std::vector<jgTeacherXuanke> all = HeldOnce(doc.Data().TeacherXuanke.working, rows);
    doc.InHintBatch([&] {
        doc.DeleteTeacherXuankeMany(all, 0);
        if (copy.GetCount() > 0) doc.UpdateAllViews(HINT_TEACHERXUANKE_DELETE);
    });
    return true;
}

// Groups append independently. HINT_TEACHERXUANKE_ADD yields FillTeacherRows, FillBanjiRows,
// FillWorkload, FillAllKecheng, ShowTotals, ShowRemaining, FillSubjectBox, ShowRemaining, so
// ShowRemaining runs again after the subject box is refilled. An unlisted hint yields nothing.
std::vector<TeacherXuankeStep> TeacherXuankeStepsFor(int hint) {
    using S = TeacherXuankeStep;
    auto in = [hint](std::initializer_list<int> hints) {
        for (int h : hints)
            if (h == hint) return true;
        return false;
    };
    std::vector<S> steps;
    auto add = [&steps](std::initializer_list<S> s) { steps.insert(steps.end(), s); };
    if (in({HINT_TEACHERXUANKE_ADD, HINT_TEACHERXUANKE_DELETE, HINT_BANJIINFO_UPDATE, HINT_SUBJECTINFO_UPDATE,
            HINT_TEACHERINFO_UPDATE}))
        add({S::FillTeacherRows, S::FillBanjiRows, S::FillWorkload, S::FillAllKecheng});
    if (in({HINT_BANJIINFO_ADD, HINT_BANJIINFO_DELETE, HINT_BANJIINFO_UPDATE}))
        add({S::FillClassBox, S::InitAllKecheng});
    if (in({HINT_TEACHERINFO_ADD, HINT_TEACHERINFO_DELETE, HINT_TEACHERINFO_UPDATE}))
        add({S::FillWorkload, S::FillAllKecheng, S::FillTeacherBox});
    if (in({HINT_SUBJECTINFO_ADD, HINT_SUBJECTINFO_DELETE, HINT_SUBJECTINFO_UPDATE}))
        add({S::FillSubjectBox, S::InitAllKecheng});
    if (in({HINT_JIAOYANZUINFO_ADD, HINT_JIAOYANZUINFO_DELETE, HINT_JIAOYANZUINFO_UPDATE})) add({S::FillGroupCombo});
    if (in({HINT_TEACHERXUANKE_ADD, HINT_TEACHERXUANKE_DELETE}))
        add({S::ShowTotals, S::ShowRemaining, S::FillSubjectBox, S::ShowRemaining});
    if (in({HINT_HEBANKE_ADD, HINT_HEBANKE_DELETE, HINT_DANSHUANGKE_ADD, HINT_DANSHUANGKE_DELETE,
            HINT_GRADEXUANKE_ADD, HINT_GRADEXUANKE_DELETE, HINT_GRADEXUANKE_UPDATE}))
        add({S::FillSubjectBox, S::ShowRemaining});
    return steps;
}

ScreenRect WorkloadDialogPlace(const ScreenRect& view, int dialogWidth, int dialogHeight) {
    // Puts the dialog's right edge 20 left of the view's right edge and its top 10 below the
    // view's top. Example: view left 100, width 800, and a 300-wide dialog give left 580.
    return {view.left + view.width - 20 - dialogWidth, view.top + 10, dialogWidth, dialogHeight};
}

ScreenRect AllKechengDialogPlace(const ScreenRect& workload) {
    // Same size, placed left of the workload dialog with a gap of 10. Example: workload left 580,
    // width 300 gives left 270.
    return {workload.left - 10 - workload.width, workload.top, workload.width, workload.height};
}
