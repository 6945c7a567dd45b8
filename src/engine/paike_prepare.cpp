// Run preparation: the work lists of the ticked classes, less what already stands.
#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>

#include "document/course_doc.h"
#include "engine/course_paike.h"
#include "model/identifiers.h"

namespace {

// Distinct slots of the lessons in [first, last] of an order that pass `take`.
template <class At, class Take>
int CountDistinctSlots(int first, int last, At at, Take take) {
    std::set<int> codes;
    if (first < 0) return 0;
    for (int i = first; i <= last; ++i) {
        const jgCourseAll& l = at(i);
        if (take(l)) codes.insert(l.ts.GetCode());
    }
    return static_cast<int>(codes.size());
}

}  // namespace

void CoursePaike::ChushiHuaXuanke() {
    const CourseDocData& d = m_pWorkDoc->Data();
    const auto ticked = [this](const std::string& banji) { return m_Banji.FindById(banji) >= 0; };

    m_Xuanke.RemoveAll();
    m_Hebanke.RemoveAll();
    m_ZixiXuanke.RemoveAll();
    m_Danshuangke.RemoveAll();
    m_LiantangCourse.RemoveAll();
    m_Liantang.RemoveAll();

    // Selections of the ticked classes; rows asking for no lesson are left out.
    const TeacherXuankeIndex& xk = d.TeacherXuanke.working;
    for (int i = 0; i < xk.GetCount(); ++i) {
        const jgTeacherXuanke r = xk.GetAtByBanji(i);
        if (r.num >= 1 && ticked(r.banji)) m_Xuanke.Insert(r);
    }

    // Self-study subjects of each ticked class's grade.
    const GradeXuankeIndex& gx = d.GradeXuanke.working;
    for (int c = 0; c < m_Banji.GetCount(); ++c) {
        const std::string banji = m_Banji.GetAt(c).ID;
        const int first = gx.FindFirstByGrade(GetParentId(banji));
        if (first < 0) continue;
        const int last = gx.FindLastByGrade(GetParentId(banji));
        for (int i = first; i <= last; ++i) {
            const jgGradeXuanke g = gx.GetAt(i);
            const int s = d.SubjectInfo.working.FindById(g.subject);
            if (s < 0 || d.SubjectInfo.working.GetAt(s).type != 4 || g.num < 1) continue;
            m_ZixiXuanke.Insert(jgTeacherXuanke{"", banji, g.subject, g.num});
        }
    }

    // Combined-class lessons with at least one ticked member, with all their members.
    const HebankeIndex& hb = d.Hebanke.working;
    for (int i = 0; i < hb.GetTCount(); ++i) {
        const jgHebankeT t = hb.GetTAt(i);
        if (t.num < 1) continue;
        const int first = hb.FindFirstBById(t.id);
        if (first < 0) continue;
        const int last = hb.FindLastBById(t.id);
        bool any = false;
        for (int b = first; b <= last && !any; ++b) any = ticked(hb.GetBAt(b).banji);
        if (!any) continue;
        m_Hebanke.InsertT(t);
        for (int b = first; b <= last; ++b) m_Hebanke.InsertB(hb.GetBAt(b));
    }

    // Odd/even-week lessons of the ticked classes with their week halves.
    const DanshuangkeIndex& ds = d.Danshuangke.working;
    for (int i = 0; i < ds.GetBCount(); ++i) {
        const jgDanshuangKeB b = ds.GetBAt(i);
        if (b.num < 1 || !ticked(b.banji)) continue;
        m_Danshuangke.InsertB(b);
        const int first = ds.FindFirstTById(b.id);
        if (first < 0) continue;
        const int last = ds.FindLastTById(b.id);
        for (int t = first; t <= last; ++t) m_Danshuangke.InsertT(ds.GetTAt(t));
    }

    // Subtract the lessons already placed.
    const CourseAllIndex& lessons = d.CourseAll.working;
    const auto byBanji = [&lessons](int i) -> const jgCourseAll& { return lessons.GetAtByBanji(i); };
    const auto countOfBanji = [&](const std::string& banji, auto take) {
        const int first = lessons.FindFirstBanji(banji);
        if (first < 0) return 0;
        const int last = lessons.FindLastBanji(banji);
        int n = 0;
        for (int i = first; i <= last; ++i)
            if (take(byBanji(i))) ++n;
        return n;
    };
    {
        const TeacherXuankeIndex copy = m_Xuanke;
        for (int i = copy.GetCount() - 1; i >= 0; --i) {
            const jgTeacherXuanke r = copy.GetAtByBanji(i);
            const int n = countOfBanji(r.banji, [&r](const jgCourseAll& l) {
                return l.type == 1 && l.subject == r.subject && l.teacher == r.teacher;
            });
            if (n > 0) m_Xuanke.DecreaseNum(r.teacher, r.banji, r.subject, n);
        }
    }
    {
        const TeacherXuankeIndex copy = m_ZixiXuanke;
        for (int i = copy.GetCount() - 1; i >= 0; --i) {
            const jgTeacherXuanke r = copy.GetAtByBanji(i);
            const int n = countOfBanji(r.banji, [&r](const jgCourseAll& l) {
                return l.type == 4 && l.subject == r.subject;
            });
            if (n > 0) m_ZixiXuanke.DecreaseNum(r.teacher, r.banji, r.subject, n);
        }
    }
    for (int i = m_Hebanke.GetTCount() - 1; i >= 0; --i) {
        const jgHebankeT t = m_Hebanke.GetTAt(i);
        const int first = lessons.FindFirstTeacher(t.teacher);
        const int last = first < 0 ? -1 : lessons.FindLastTeacher(t.teacher);
        const int n = CountDistinctSlots(
            first, last, [&lessons](int k) -> const jgCourseAll& { return lessons.GetAtByTeacher(k); },
            [&t](const jgCourseAll& l) { return l.type == 2 && l.hebanid == t.id; });
        if (n > 0) m_Hebanke.DecreaseNum(t.id, n);
    }
    for (int i = m_Danshuangke.GetBCount() - 1; i >= 0; --i) {
        const jgDanshuangKeB b = m_Danshuangke.GetBAt(i);
        const int first = lessons.FindFirstBanji(b.banji);
        const int last = first < 0 ? -1 : lessons.FindLastBanji(b.banji);
        const int n = CountDistinctSlots(first, last, byBanji,
                                         [&b](const jgCourseAll& l) { return l.type == 3 && l.DanshuangID == b.id; });
        if (n > 0) m_Danshuangke.DecreaseNum(b.id, n);
    }

    m_Liantang = d.SubjectLiantang.working;

    // The lessons to place, and the rows they add: one per ordinary or self-study lesson,
    // one per class of a combined lesson, one per subject of an odd/even pair.
    std::unordered_map<std::string, int> classes, weeks;
    for (int i = 0; i < m_Hebanke.GetBCount(); ++i) ++classes[m_Hebanke.GetBAt(i).id];
    for (int i = 0; i < m_Danshuangke.GetTCount(); ++i) ++weeks[m_Danshuangke.GetTAt(i).id];
    int total = 0;
    long long rows = 0;
    for (int i = 0; i < m_Xuanke.GetCount(); ++i) total += m_Xuanke.GetAt(i).num;
    for (int i = 0; i < m_ZixiXuanke.GetCount(); ++i) total += m_ZixiXuanke.GetAt(i).num;
    rows = total;
    for (int i = 0; i < m_Danshuangke.GetBCount(); ++i) {
        const jgDanshuangKeB b = m_Danshuangke.GetBAt(i);
        total += b.num;
        rows += static_cast<long long>(b.num) * weeks[b.id];
    }
    for (int i = 0; i < m_Hebanke.GetTCount(); ++i) {
        const jgHebankeT t = m_Hebanke.GetTAt(i);
        total += t.num;
        rows += static_cast<long long>(t.num) * classes[t.id];
    }
    m_Progress.total.store(total);
    // Reserved at once, so that the lesson store never grows by copying (which would hold
    // both copies at the peak). Lesson ids have five digits: no run adds more than 100000.
    if (m_pWorkDoc) m_pWorkDoc->ReserveLessons(static_cast<int>(std::clamp<long long>(rows, 0, 100000)));
}
