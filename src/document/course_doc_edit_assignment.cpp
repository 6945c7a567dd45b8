// Edit operations of the course assignments: grade courses, teacher assignments,
// combined-class and odd/even-week lessons, head teachers.
#include <algorithm>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "document/course_doc_cascade.h"
#include "document/course_doc_edit.h"
#include "model/identifiers.h"

void CCourseDoc::AddGradeXuanke(const jgGradeXuanke& row, int notify) {
    RecordAdd(data_.GradeXuanke, row);
    if (notify) Hint(HINT_GRADEXUANKE_ADD);
}

void CCourseDoc::UpdateGradeXuanke(const jgGradeXuanke& row, int notify) {
    RecordUpdate(data_.GradeXuanke, row);
    if (notify) Hint(HINT_GRADEXUANKE_UPDATE);
}

void CCourseDoc::DeleteGradeXuanke(const jgGradeXuanke& row, int notify) {
    DeleteGathered<kGradeXuanke>({&row, 1}, &CCourseDoc::GatherGradeXuanke, notify, false);
}

void CCourseDoc::DeleteGradeXuankeMany(const std::vector<jgGradeXuanke>& rows, int notify) {
    DeleteGathered<kGradeXuanke>(rows, &CCourseDoc::GatherGradeXuanke, notify, true);
}

// Takes what hangs on the grade and subject: the teachers' assignments, combined-class and
// odd/even-week lessons, self-study lessons, subject restrictions and day exclusions.
void CCourseDoc::GatherGradeXuanke(CascadeSet& s, const jgGradeXuanke& row, int notify) {
    s.Take<kGradeXuanke>(row);
    const std::string& g = row.grade;
    const std::string& subject = row.subject;
    const auto inGrade = [&g](const std::string& banji) { return GetParentId(banji) == g; };

    // Teacher assignments of the subject in the grade's classes, with their ordinary lessons.
    {
        const TeacherXuankeIndex& w = data_.TeacherXuanke.working;
        const int first = w.FindFirstBySubject(subject);
        if (first >= 0)
            for (int i = w.FindLastBySubject(subject); i >= first; --i) {
                const jgTeacherXuanke r = w.GetAtBySubject(i);
                if (inGrade(r.banji) && !s.Gone<kTeacherXuanke>(r)) GatherTeacherXuanke(s, r, 0);
            }
    }
    // Combined-class lessons of the subject that include a class of the grade, each once.
    {
        const HebankeIndex& w = data_.Hebanke.working;
        std::vector<std::string> ids;
        for (int i = w.GetBCount() - 1; i >= 0; --i) {
            const jgHebankeB b = w.GetBAtByBanji(i);
            if (!inGrade(b.banji) || w.FindTById(b.id) < 0 || s.hebanke.Has(b.id)) continue;
            if (w.GetTById(b.id).subject == subject && std::find(ids.begin(), ids.end(), b.id) == ids.end())
                ids.push_back(b.id);
        }
        for (const std::string& id : ids) GatherHebanke(s, id, 1);
    }
    // Odd/even-week lessons of the grade's classes where either week half has the subject.
    {
        const DanshuangkeIndex& w = data_.Danshuangke.working;
        for (int i = w.GetBCount() - 1; i >= 0; --i) {
            const jgDanshuangKeB b = w.GetBAt(i);
            if (!inGrade(b.banji) || s.danshuangke.Has(b.id)) continue;
            const int first = w.FindFirstTById(b.id);
            if (first < 0) continue;
            for (int j = w.FindLastTById(b.id); j >= first; --j)
                if (w.GetTAt(j).subject == subject) {
                    GatherDanshuangke(s, b.id);
                    break;
                }
        }
    }
    // Self-study lessons come straight from the grade course and go with it.
    {
        const CourseAllIndex& w = data_.CourseAll.working;
        bool any = false;
        const int first = w.FindFirstSubject(subject);
        if (first >= 0)
            for (int i = w.FindLastSubject(subject); i >= first; --i) {
                const jgCourseAll& l = w.GetAtBySubject(i);
                if (l.type == 4 && inGrade(l.banji) && s.Take<kCourseAll>(l)) any = true;
            }
        if (any) s.Hint(HINT_COURSEALL_DELETE);
    }
    // Subject restrictions of the grade and subject.
    {
        const SubjectResKepaiIndex& w = data_.SubjectResKepai.working;
        s.TakeRun<kSubjectResKepai>(w.FindFirstByGradeSubject(g, subject), w.FindLastByGradeSubject(g, subject),
                                    [&](int i) { return w.GetAt(i); });
    }
    {
        const SubjectResDayNumIndex& w = data_.SubjectResDayNum.working;
        s.TakeRun<kSubjectResDayNum>(w.FindFirstByGradeSubject(g, subject), w.FindLastByGradeSubject(g, subject),
                                     [&](int i) { return w.GetAt(i); });
    }
    {
        const SubjectResWeekKejieNumIndex& w = data_.SubjectResWeekKejieNum.working;
        s.TakeRun<kSubjectResWeekKejieNum>(w.FindFirstByGradeSubject(g, subject),
                                           w.FindLastByGradeSubject(g, subject),
                                           [&](int i) { return w.GetAtByGrade(i); });
    }
    {
        const SubjectResWeekWubieNumIndex& w = data_.SubjectResWeekWubieNum.working;
        s.TakeRun<kSubjectResWeekWubieNum>(w.FindFirstByGradeSubject(g, subject),
                                           w.FindLastByGradeSubject(g, subject), [&](int i) { return w.GetAt(i); });
    }
    {
        const SubjectLiantangIndex& w = data_.SubjectLiantang.working;
        s.TakeRun<kSubjectLiantang>(w.FindFirstByGradeSubject(g, subject), w.FindLastByGradeSubject(g, subject),
                                    [&](int i) { return w.GetAt(i); });
    }
    // Day exclusions of the grade naming the subject on either side.
    {
        const SubjectResDayHuchiIndex& w = data_.SubjectResDayHuchi.working;
        const int first = w.FindFirstByGrade(g);
        if (first >= 0)
            for (int i = w.FindLastByGrade(g); i >= first; --i) {
                const jgSubjectResDayHuchi r = w.GetAt(i);
                if (r.subject1 == subject || r.subject2 == subject) s.Take<kSubjectResDayHuchi>(r);
            }
    }
    if (notify) s.Hint(HINT_GRADEXUANKE_DELETE);
    for (int h : {HINT_TEACHERXUANKE_DELETE, HINT_HEBANKE_DELETE, HINT_DANSHUANGKE_DELETE,
                  HINT_SUBJECTRESKEPAI_DELETE, HINT_SUBJECTRESDAYNUM_DELETE, HINT_SUBJECTRESWEEKKEJIENUM_DELETE,
                  HINT_SUBJECTRESWEEKWUBIENUM_DELETE, HINT_SUBJECTLIANTANG_DELETE, HINT_SUBJECTRESDAYHUCHI_DELETE})
        s.Hint(h);
}

void CCourseDoc::AddTeacherXuanke(const jgTeacherXuanke& row, int notify) {
    RecordAdd(data_.TeacherXuanke, row);
    if (notify) Hint(HINT_TEACHERXUANKE_ADD);
}

void CCourseDoc::DeleteTeacherXuanke(const jgTeacherXuanke& row, int notify) {
    DeleteGathered<kTeacherXuanke>({&row, 1}, &CCourseDoc::GatherTeacherXuanke, notify, false);
}

void CCourseDoc::DeleteTeacherXuankeMany(const std::vector<jgTeacherXuanke>& rows, int notify) {
    DeleteGathered<kTeacherXuanke>(rows, &CCourseDoc::GatherTeacherXuanke, notify, true);
}

// Takes the ordinary lessons of the assignment with it.
void CCourseDoc::GatherTeacherXuanke(CascadeSet& s, const jgTeacherXuanke& row, int notify) {
    s.Take<kTeacherXuanke>(row);
    const CourseAllIndex& w = data_.CourseAll.working;
    const int first = w.FindFirstTeacher(row.teacher);
    if (first >= 0)
        for (int i = w.FindLastTeacher(row.teacher); i >= first; --i) {
            const jgCourseAll& l = w.GetAtByTeacher(i);
            if (l.type == 1 && l.banji == row.banji && l.subject == row.subject) s.Take<kCourseAll>(l);
        }
    s.Hint(HINT_COURSEALL_DELETE);
    if (notify) s.Hint(HINT_TEACHERXUANKE_DELETE);
}

namespace {

void InsertUnit(HebankeIndex& t, const jgHebankeT& head, const std::vector<jgHebankeB>& members) {
    t.InsertT(head);
    for (const jgHebankeB& b : members) t.InsertB(b);
}

void InsertUnit(DanshuangkeIndex& t, const jgDanshuangKeB& head, const std::vector<jgDanshuangKeT>& members) {
    t.InsertB(head);
    for (const jgDanshuangKeT& w : members) t.InsertT(w);
}

// Removes a unit that the block holds. An odd/even-week head row without week rows
// cannot be removed by its table; that raises before anything changes.
void RemoveUnit(HebankeIndex& t, const std::string& id) { t.Delete(id); }
void RemoveUnit(DanshuangkeIndex& t, const std::string& id) {
    if (!t.Delete(id)) throw InvalidArgException("odd/even-week lesson " + id + " has no week rows");
}

bool HoldsUnit(const HebankeIndex& t, const std::string& id) { return t.FindTById(id) >= 0; }
bool HoldsUnit(const DanshuangkeIndex& t, const std::string& id) { return t.FindBById(id) >= 0; }

// The rule of a single row, applied to a head row with every row of its id.
template <class Group, class Head, class Member>
void AddUnitRows(Group& g, const Head& head, const std::vector<Member>& members) {
    const bool stored = HoldsUnit(g.stored, head.id);
    if (stored && !HoldsUnit(g.deletes, head.id))
        throw InvalidArgException("lesson " + head.id + " is stored and not deleted");
    InsertUnit(g.working, head, members);
    if (stored) {
        InsertUnit(g.updates, head, members);
        RemoveUnit(g.deletes, head.id);
    } else {
        InsertUnit(g.inserts, head, members);
    }
}

// The head and member rows of the unit `id` in a block that holds it.
void UnitRows(const HebankeIndex& t, const std::string& id, std::vector<jgHebankeT>& heads,
              std::vector<jgHebankeB>& members) {
    heads.push_back(t.GetTById(id));
    const int first = t.FindFirstBById(id);
    if (first >= 0)
        for (int i = first; i <= t.FindLastBById(id); ++i) members.push_back(t.GetBAt(i));
}
void UnitRows(const DanshuangkeIndex& t, const std::string& id, std::vector<jgDanshuangKeB>& heads,
              std::vector<jgDanshuangKeT>& members) {
    heads.push_back(t.GetBById(id));
    const int first = t.FindFirstTById(id);
    if (first >= 0)
        for (int i = first; i <= t.FindLastTById(id); ++i) members.push_back(t.GetTAt(i));
}

// The rule of a single row on each unit of `ids` in turn (each held by W once), every
// block changed in one pass: W loses the units; a stored one goes into D with the rows W
// held and leaves U, a new one leaves I. The blocks are changed as copies and swapped in.
template <class Group, class Head, class Member>
void DeleteUnitsMany(Group& g, const std::vector<std::string>& ids) {
    std::vector<std::string> stored;
    std::vector<std::string> fresh;
    std::vector<Head> heads;
    std::vector<Member> members;
    for (const std::string& id : ids) {
        if (!HoldsUnit(g.stored, id)) {
            fresh.push_back(id);
            continue;
        }
        stored.push_back(id);
        UnitRows(g.working, id, heads, members);
    }
    track_detail::ChangeBlocks(
        g, [&](auto& w) { w.DeleteMany(ids); }, [&](auto& i) { i.DeleteMany(fresh); },
        [&](auto& d) { d.InsertMany(heads, members); }, [&](auto& u) { u.DeleteMany(stored); });
}

}  // namespace

void CCourseDoc::AddHebanke(const jgHebankeT& head, const std::vector<jgHebankeB>& classes, int notify) {
    AddUnitRows(data_.Hebanke, head, classes);
    changed_ = 1;
    if (notify) Hint(HINT_HEBANKE_ADD);
}

void CCourseDoc::DeleteHebanke(const std::string& id, int notify) {
    DeleteGathered<kHebankeT>({&id, 1}, &CCourseDoc::GatherHebanke, notify, false);
}

void CCourseDoc::DeleteHebankeMany(const std::vector<std::string>& ids, int notify) {
    DeleteGathered<kHebankeT>(ids, &CCourseDoc::GatherHebanke, notify, true);
}

// Takes the unit's lessons in every class with it.
void CCourseDoc::GatherHebanke(CascadeSet& s, const std::string& id, int notify) {
    const jgHebankeT head = data_.Hebanke.working.GetTById(id);
    s.hebanke.Take(id);
    const CourseAllIndex& lessons = data_.CourseAll.working;
    const int first = lessons.FindFirstTeacher(head.teacher);
    if (first >= 0)
        for (int i = lessons.FindLastTeacher(head.teacher); i >= first; --i) {
            const jgCourseAll& l = lessons.GetAtByTeacher(i);
            if (l.type == 2 && l.hebanid == id) s.Take<kCourseAll>(l);
        }
    s.Hint(HINT_COURSEALL_DELETE);
    if (notify) s.Hint(HINT_HEBANKE_DELETE);
}

void CCourseDoc::AddDanshuangke(const jgDanshuangKeB& head, const std::vector<jgDanshuangKeT>& weekRows,
                                int notify) {
    if (weekRows.empty()) throw InvalidArgException("odd/even-week lesson " + head.id + " without week rows");
    AddUnitRows(data_.Danshuangke, head, weekRows);
    changed_ = 1;
    if (notify) Hint(HINT_DANSHUANGKE_ADD);
}

void CCourseDoc::DeleteDanshuangke(const std::string& id) {
    DeleteGathered<kDanshuangkeB>({&id, 1}, &CCourseDoc::GatherDanshuangke, 0, false);
}

void CCourseDoc::DeleteDanshuangkeMany(const std::vector<std::string>& ids) {
    DeleteGathered<kDanshuangkeB>(ids, &CCourseDoc::GatherDanshuangke, 0, true);
}

// Takes the lessons of both week halves in the class with it. A head row without week rows
// cannot be removed by its table: that raises before anything changes.
void CCourseDoc::GatherDanshuangke(CascadeSet& s, const std::string& id) {
    const DanshuangkeIndex& w = data_.Danshuangke.working;
    const jgDanshuangKeB head = w.GetBById(id);
    if (w.FindFirstTById(id) < 0) throw InvalidArgException("odd/even-week lesson " + id + " has no week rows");
    s.danshuangke.Take(id);
    const CourseAllIndex& lessons = data_.CourseAll.working;
    const int first = lessons.FindFirstBanji(head.banji);
    if (first >= 0)
        for (int i = lessons.FindLastBanji(head.banji); i >= first; --i) {
            const jgCourseAll& l = lessons.GetAtByBanji(i);
            if (l.type == 3 && l.DanshuangID == id) s.Take<kCourseAll>(l);
        }
    s.Hint(HINT_COURSEALL_DELETE);
}

void CCourseDoc::AddBanzhuren(const jgBanzhuren& row, int notify) {
    RecordAdd(data_.Banzhuren, row);
    if (notify) Hint(HINT_BANZHUREN_ADD);
}

void CCourseDoc::DeleteBanzhuren(const jgBanzhuren& row, int notify) {
    RecordDelete(data_.Banzhuren, row);
    if (notify) Hint(HINT_BANZHUREN_DELETE);
}

// ---- many rows at once ----

void CCourseDoc::AddMany(const std::vector<jgGradeXuanke>& rows) { TrackAddMany(data_.GradeXuanke, rows, Sink()); }
void CCourseDoc::AddMany(const std::vector<jgTeacherXuanke>& rows) { TrackAddMany(data_.TeacherXuanke, rows, Sink()); }
void CCourseDoc::AddMany(const std::vector<jgBanzhuren>& rows) { TrackAddMany(data_.Banzhuren, rows, Sink()); }
void CCourseDoc::DeleteMany(const std::vector<jgBanzhuren>& rows) { TrackDeleteMany(data_.Banzhuren, rows, Sink()); }

void CCourseDoc::ApplyCascade(const CascadeSet& s, bool once) {
    const ChangeSink sink = Sink();
    s.rows.Apply(data_, sink);
    if (!s.hebanke.Ids().empty()) {
        DeleteUnitsMany<decltype(data_.Hebanke), jgHebankeT, jgHebankeB>(data_.Hebanke, s.hebanke.Ids());
        changed_ = 1;
    }
    if (!s.danshuangke.Ids().empty()) {
        DeleteUnitsMany<decltype(data_.Danshuangke), jgDanshuangKeB, jgDanshuangKeT>(data_.Danshuangke,
                                                                                      s.danshuangke.Ids());
        changed_ = 1;
    }
    const auto sendHints = [&] {
        for (int h : s.hints) Hint(h);
    };
    if (once) InHintBatch(sendHints);
    else sendHints();
}
