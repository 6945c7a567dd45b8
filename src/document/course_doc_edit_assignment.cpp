// Edit operations of the course assignments: grade courses, teacher assignments,
// combined-class and odd/even-week lessons, head teachers.
#include <algorithm>

#include "document/course_doc.h"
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

void CCourseDoc::DeleteGradeXuanke(const jgGradeXuanke& rowArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgGradeXuanke row = rowArg;
    RecordDelete(data_.GradeXuanke, row);
    const std::string g = row.grade;
    const std::string s = row.subject;
    const auto inGrade = [&g](const std::string& banji) { return GetParentId(banji) == g; };

    // Teacher assignments of s in the grade's classes, with their ordinary lessons.
    {
        const TeacherXuankeIndex copy = data_.TeacherXuanke.working;
        for (int i = copy.GetCount() - 1; i >= 0; --i) {
            const jgTeacherXuanke r = copy.GetAt(i);
            if (r.subject == s && inGrade(r.banji)) DeleteTeacherXuanke(r, 0);
        }
    }
    // Combined-class lessons of s that include a class of the grade, each once.
    {
        const HebankeIndex copy = data_.Hebanke.working;
        std::vector<std::string> ids;
        for (int i = copy.GetBCount() - 1; i >= 0; --i) {
            const jgHebankeB b = copy.GetBAtByBanji(i);
            if (!inGrade(b.banji) || copy.FindTById(b.id) < 0) continue;
            if (copy.GetTById(b.id).subject == s && std::find(ids.begin(), ids.end(), b.id) == ids.end())
                ids.push_back(b.id);
        }
        for (const std::string& id : ids) DeleteHebanke(id, 1);
    }
    // Odd/even-week lessons of the grade's classes where either week half has s.
    {
        const DanshuangkeIndex copy = data_.Danshuangke.working;
        std::vector<std::string> ids;
        for (int i = copy.GetBCount() - 1; i >= 0; --i) {
            const jgDanshuangKeB b = copy.GetBAt(i);
            if (!inGrade(b.banji)) continue;
            const int first = copy.FindFirstTById(b.id);
            if (first < 0) continue;
            for (int j = copy.FindLastTById(b.id); j >= first; --j) {
                if (copy.GetTAt(j).subject != s) continue;
                if (std::find(ids.begin(), ids.end(), b.id) == ids.end()) ids.push_back(b.id);
                break;
            }
        }
        for (const std::string& id : ids) DeleteDanshuangke(id);
    }
    // Self-study lessons come straight from the grade course and go with it.
    {
        const CourseAllIndex& w = data_.CourseAll.working;
        std::vector<jgCourseAll> lessons;
        for (int i = w.GetCount() - 1; i >= 0; --i) {
            const jgCourseAll& l = w.GetAtById(i);
            if (l.type == 4 && l.subject == s && inGrade(l.banji)) lessons.push_back(l);
        }
        for (const jgCourseAll& l : lessons) DeleteCourseAll(l, 0);
        if (!lessons.empty()) Hint(HINT_COURSEALL_DELETE);
    }
    // Subject restrictions of the grade and subject.
    {
        const SubjectResKepaiIndex copy = data_.SubjectResKepai.working;
        const int first = copy.FindFirstByGradeSubject(g, s);
        if (first >= 0)
            for (int i = copy.FindLastByGradeSubject(g, s); i >= first; --i) DeleteSubjectResKepai(copy.GetAt(i), 0);
    }
    {
        const SubjectResDayNumIndex copy = data_.SubjectResDayNum.working;
        const int first = copy.FindFirstByGradeSubject(g, s);
        if (first >= 0)
            for (int i = copy.FindLastByGradeSubject(g, s); i >= first; --i) DeleteSubjectResDayNum(copy.GetAt(i), 0);
    }
    {
        const SubjectResWeekKejieNumIndex copy = data_.SubjectResWeekKejieNum.working;
        const int first = copy.FindFirstByGradeSubject(g, s);
        if (first >= 0)
            for (int i = copy.FindLastByGradeSubject(g, s); i >= first; --i)
                DeleteSubjectResWeekKejieNum(copy.GetAtByGrade(i), 0);
    }
    {
        const SubjectResWeekWubieNumIndex copy = data_.SubjectResWeekWubieNum.working;
        const int first = copy.FindFirstByGradeSubject(g, s);
        if (first >= 0)
            for (int i = copy.FindLastByGradeSubject(g, s); i >= first; --i)
                DeleteSubjectResWeekWubieNum(copy.GetAt(i), 0);
    }
    {
        const SubjectLiantangIndex& w = data_.SubjectLiantang.working;
        const int first = w.FindFirstByGradeSubject(g, s);
        if (first >= 0)
            for (int i = w.FindLastByGradeSubject(g, s); i >= first; --i) DeleteSubjectLiantang(w.GetAt(i), 0);
    }
    // Day exclusions of the grade naming s on either side.
    {
        const SubjectResDayHuchiIndex& w = data_.SubjectResDayHuchi.working;
        const int first = w.FindFirstByGrade(g);
        if (first >= 0)
            for (int i = w.FindLastByGrade(g); i >= first; --i) {
                const jgSubjectResDayHuchi r = w.GetAt(i);
                if (r.subject1 == s || r.subject2 == s) DeleteSubjectResDayHuchi(r, 0);
            }
    }
    if (notify) Hint(HINT_GRADEXUANKE_DELETE);
    for (int h : {HINT_TEACHERXUANKE_DELETE, HINT_HEBANKE_DELETE, HINT_DANSHUANGKE_DELETE,
                  HINT_SUBJECTRESKEPAI_DELETE, HINT_SUBJECTRESDAYNUM_DELETE, HINT_SUBJECTRESWEEKKEJIENUM_DELETE,
                  HINT_SUBJECTRESWEEKWUBIENUM_DELETE, HINT_SUBJECTLIANTANG_DELETE, HINT_SUBJECTRESDAYHUCHI_DELETE})
        Hint(h);
}

void CCourseDoc::AddTeacherXuanke(const jgTeacherXuanke& row, int notify) {
    RecordAdd(data_.TeacherXuanke, row);
    if (notify) Hint(HINT_TEACHERXUANKE_ADD);
}

// Takes the ordinary lessons of the assignment with it.
void CCourseDoc::DeleteTeacherXuanke(const jgTeacherXuanke& rowArg, int notify) {
    // A copy: the argument may be a row of the very table it is deleted from.
    const jgTeacherXuanke row = rowArg;
    RecordDelete(data_.TeacherXuanke, row);
    const CourseAllIndex& w = data_.CourseAll.working;
    const int first = w.FindFirstTeacher(row.teacher);
    if (first >= 0)
        for (int i = w.FindLastTeacher(row.teacher); i >= first; --i) {
            const jgCourseAll& l = w.GetAtByTeacher(i);
            if (l.type == 1 && l.banji == row.banji && l.subject == row.subject) DeleteCourseAll(jgCourseAll(l), 0);
        }
    Hint(HINT_COURSEALL_DELETE);
    if (notify) Hint(HINT_TEACHERXUANKE_DELETE);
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

template <class Group, class Head, class Member>
void DeleteUnitRows(Group& g, const Head& head, const std::vector<Member>& members) {
    RemoveUnit(g.working, head.id);
    if (HoldsUnit(g.stored, head.id)) {
        InsertUnit(g.deletes, head, members);
        if (HoldsUnit(g.updates, head.id)) RemoveUnit(g.updates, head.id);
    } else if (HoldsUnit(g.inserts, head.id)) {
        RemoveUnit(g.inserts, head.id);
    }
}

}  // namespace

void CCourseDoc::AddHebanke(const jgHebankeT& head, const std::vector<jgHebankeB>& classes, int notify) {
    AddUnitRows(data_.Hebanke, head, classes);
    changed_ = 1;
    if (notify) Hint(HINT_HEBANKE_ADD);
}

// Takes the unit's lessons in every class with it.
void CCourseDoc::DeleteHebanke(const std::string& id, int notify) {
    HebankeIndex& w = data_.Hebanke.working;
    const jgHebankeT head = w.GetTById(id);  // raises when absent
    std::vector<jgHebankeB> members;
    const int first = w.FindFirstBById(id);
    if (first >= 0)
        for (int i = first; i <= w.FindLastBById(id); ++i) members.push_back(w.GetBAt(i));
    DeleteUnitRows(data_.Hebanke, head, members);
    changed_ = 1;
    const CourseAllIndex& lessons = data_.CourseAll.working;
    const int lf = lessons.FindFirstTeacher(head.teacher);
    if (lf >= 0)
        for (int i = lessons.FindLastTeacher(head.teacher); i >= lf; --i) {
            const jgCourseAll& l = lessons.GetAtByTeacher(i);
            if (l.type == 2 && l.hebanid == id) DeleteCourseAll(jgCourseAll(l), 0);
        }
    Hint(HINT_COURSEALL_DELETE);
    if (notify) Hint(HINT_HEBANKE_DELETE);
}

void CCourseDoc::AddDanshuangke(const jgDanshuangKeB& head, const std::vector<jgDanshuangKeT>& weekRows,
                                int notify) {
    if (weekRows.empty()) throw InvalidArgException("odd/even-week lesson " + head.id + " without week rows");
    AddUnitRows(data_.Danshuangke, head, weekRows);
    changed_ = 1;
    if (notify) Hint(HINT_DANSHUANGKE_ADD);
}

// Takes the lessons of both week halves in the class with it.
void CCourseDoc::DeleteDanshuangke(const std::string& id) {
    DanshuangkeIndex& w = data_.Danshuangke.working;
    const jgDanshuangKeB head = w.GetBById(id);  // raises when absent
    std::vector<jgDanshuangKeT> members;
    const int first = w.FindFirstTById(id);
    if (first >= 0)
        for (int i = first; i <= w.FindLastTById(id); ++i) members.push_back(w.GetTAt(i));
    DeleteUnitRows(data_.Danshuangke, head, members);
    changed_ = 1;
    const CourseAllIndex& lessons = data_.CourseAll.working;
    const int lf = lessons.FindFirstBanji(head.banji);
    if (lf >= 0)
        for (int i = lessons.FindLastBanji(head.banji); i >= lf; --i) {
            const jgCourseAll& l = lessons.GetAtByBanji(i);
            if (l.type == 3 && l.DanshuangID == id) DeleteCourseAll(jgCourseAll(l), 0);
        }
    Hint(HINT_COURSEALL_DELETE);
}

void CCourseDoc::AddBanzhuren(const jgBanzhuren& row, int notify) {
    RecordAdd(data_.Banzhuren, row);
    if (notify) Hint(HINT_BANZHUREN_ADD);
}

void CCourseDoc::DeleteBanzhuren(const jgBanzhuren& row, int notify) {
    RecordDelete(data_.Banzhuren, row);
    if (notify) Hint(HINT_BANZHUREN_DELETE);
}
