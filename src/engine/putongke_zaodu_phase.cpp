// Ordinary morning-reading lessons: next to the linked first morning lesson, then anywhere.
#include "document/course_doc.h"
#include "engine/course_paike.h"
#include "model/identifiers.h"

// The slots of one half-day for a selection: avoided, then unmarked, then preferred,
// each group in descending random key.
void CoursePaike::BuildKejieOfHalfDay(const jgTeacherXuanke& sel, int wubie, std::vector<TIMESLICE_INT>& list) {
    list.clear();
    Reseed();
    const SubjectResKepaiIndex& tags = m_pWorkDoc->Data().SubjectResKepai.working;
    const std::string grade = GetParentId(sel.banji);
    // Only tags 1, 0 and 3 are kept; any other tag leaves the slot out of the list.
    std::vector<TIMESLICE_INT> t1, t0, t3;
    for (const Timeslice& ts : m_pWorkDoc->WorkingSchool().slots) {
        if (ts.wubie != wubie) continue;
        const int tag = tags.GetTag(grade, sel.subject, ts);
        std::vector<TIMESLICE_INT>* to = tag == 1 ? &t1 : tag == 0 ? &t0 : tag == 3 ? &t3 : nullptr;
        if (to) to->push_back(TIMESLICE_INT{ts, Rand()});
    }
    SortByKeyDescending(t1);
    SortByKeyDescending(t0);
    SortByKeyDescending(t3);
    list = t3;
    list.insert(list.end(), t0.begin(), t0.end());
    list.insert(list.end(), t1.begin(), t1.end());
}

void CoursePaike::BuildPutongkeZaoduKejie(const jgTeacherXuanke& sel, std::vector<TIMESLICE_INT>& list) {
    BuildKejieOfHalfDay(sel, 0, list);
}

// Places reading lessons only at reading period 1 of a day whose first morning lesson for this
// class is the linked regular subject, taught by the same teacher and not half of a
// single/double-week pair. It works on a copy, so the caller's count is untouched, and returns 1
// only when the copy's lessons all went in.
int CoursePaike::PlacePutongkeZaoduLinked(const jgTeacherXuanke& sel) {
    // The stored school, not the working one, decides whether mornings exist.
    if (m_pWorkDoc->StoredSchool().info.mornum <= 0) return 0;
    const CourseDocData& d = m_pWorkDoc->Data();
    const ZhengkeZaoduIndex& links = d.ZhengkeZaodu.working;
    const int li = links.FindByZaodu(sel.subject);
    if (li < 0) return 0;
    const std::string z = links.GetAtByZaodu(li).zhengke;
    jgTeacherXuanke local = sel;
    const SchoolStructure& school = m_pWorkDoc->WorkingSchool();
    const CourseAllIndex& lessons = d.CourseAll.working;
    for (int i = 0; i < school.xingqi.GetCount() && local.num >= 1; ++i) {
        const int t = school.xingqi.GetAt(i).tian;
        // The first morning period decides; the reading period must be held as well.
        if (!ContainsTimeslice(school.slots, t, 1, 1) || !ContainsTimeslice(school.slots, t, 1, 0)) continue;
        const int at = lessons.FindFirstBanjiAt(sel.banji, t, 1, 1);
        if (at < 0) continue;
        const jgCourseAll first = lessons.GetAtByBanji(at);
        if (!first.DanshuangID.empty() || first.subject != z || first.teacher != sel.teacher) continue;
        jgCourseAll l = FreshLesson(sel, Timeslice{t, 1, 0});
        if (CanPlacePutongke(l)) PlaceOne(l, local);
    }
    return local.num < 1 ? 1 : 0;
}

// Tries the reading slots in list order, then, when m_nZaodu is 0, hands each remaining lesson to
// PlaceByTiaoke with an empty slot until one is refused. Returns 1 only when the copy's count is
// exactly 0.
int CoursePaike::PlacePutongkeZaoduAny(const jgTeacherXuanke& sel) {
    jgTeacherXuanke local = sel;
    std::vector<TIMESLICE_INT> list;
    BuildPutongkeZaoduKejie(sel, list);
    for (std::size_t i = 0; i < list.size() && local.num > 0; ++i) {
        jgCourseAll l = FreshLesson(sel, list[i].ts);
        if (CanPlacePutongke(l)) PlaceOne(l, local);
    }
    if (Opt(m_nZaodu) == 0) {
        while (local.num > 0) {
            if (!PlaceByTiaoke(FreshLesson(sel, Timeslice{}))) break;
            --local.num;
        }
    }
    return local.num == 0 ? 1 : 0;
}

// Selections of type-2 subjects only, and nothing at all when the school has no reading period.
void CoursePaike::PlacePutongkeZaodu(int nextToFirst) {
    if (m_pWorkDoc->WorkingSchool().info.zaodunum < 1) return;
    const SubjectInfoIndex& subjects = m_pWorkDoc->Data().SubjectInfo.working;
    TeacherXuankeIndex work;
    for (int i = 0; i < m_Xuanke.GetCount(); ++i) {
        const jgTeacherXuanke r = m_Xuanke.GetAt(i);
        const int s = subjects.FindById(r.subject);
        if (s >= 0 && subjects.GetAt(s).type == 2) work.Insert(r);
    }
    // The linked mode needs morning periods and m_nZaodu set; it makes one pass over the
    // selections in class order from the last, drops each fully placed one, then returns without
    // the ranked pass.
    if (nextToFirst) {
        if (m_pWorkDoc->WorkingSchool().info.mornum < 1 || Opt(m_nZaodu) == 0) return;
        for (int i = work.GetCount() - 1; i >= 0; --i) {
            const jgTeacherXuanke r = work.GetAtByBanji(i);
            if (PlacePutongkeZaoduLinked(r) == 1) work.Delete(r);
            if (Stopped()) return;
        }
        return;
    }
    std::vector<std::pair<jgTeacherXuanke, double>> scores;
    // Ranked on half-day 0 only, in batches from the end of the ranking; each handled selection is
    // deleted whatever the outcome, so the loop ends.
    while (work.GetCount() > 0) {
        const int b = PaikeBatchSize(Opt(m_nSpeed), work.GetCount());
        if (!RankByFreeSlots(work, 0, 0, scores)) return;
        const int n = static_cast<int>(scores.size());
        for (int k = n - 1; k >= 0 && k >= n - b; --k) {
            if (Stopped()) return;
            const jgTeacherXuanke sel = scores[static_cast<std::size_t>(k)].first;
            PlacePutongkeZaoduAny(sel);
            work.Delete(sel);
        }
    }
}
