// Ordinary evening lessons.
#include "document/course_doc.h"
#include "engine/course_paike.h"
#include "model/identifiers.h"

// The same tests and the same room choice as for a regular period.
int CoursePaike::CanPlacePutongkeWanzixi(jgCourseAll& lesson) { return CanPlacePutongke(lesson); }

// Evening slots (half-day 3), ordered as BuildKejieOfHalfDay does, so walking from the end tries
// preferred slots first.
void CoursePaike::BuildPutongkeWanzixiKejie(const jgTeacherXuanke& sel, std::vector<TIMESLICE_INT>& list) {
    BuildKejieOfHalfDay(sel, 3, list);
}

// Fills whole evenings: for a day taken from the list, periods 1 to evenum of half-day 3 are
// stored together, or all are removed again if any is refused. Only a selection with at least
// evenum lessons left can take an evening, so with evenum 2 and 5 lessons at most two evenings go
// in, leaving 1 lesson this method does not place.
int CoursePaike::PlacePutongkeWanzixiSameTeacher(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list) {
    const SchoolStructure& school = m_pWorkDoc->WorkingSchool();
    const int e = school.info.evenum;
    if (e < 1) return sel.num <= 0 ? 1 : 0;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0 && sel.num >= e; --i) {
        const int day = list[static_cast<std::size_t>(i)].ts.day;
        // Only a day that holds every evening period can take a whole evening.
        bool whole = true;
        for (int q = 1; q <= e && whole; ++q) whole = ContainsTimeslice(school.slots, day, q, 3);
        if (!whole) continue;
        std::vector<jgCourseAll> run;
        // The period of the list entry is not used; each run starts at period 1 of that day. A day
        // already filled fails at once because the class is busy, so repeated entries of one day
        // leave nothing stored.
        for (int q = 1; q <= e; ++q) {
            jgCourseAll l = FreshLesson(sel, Timeslice{day, q, 3});
            if (!CanPlacePutongkeWanzixi(l)) break;
            const jgCourseAll stored = AddCourse(l);
            if (stored.id.empty()) break;
            run.push_back(stored);
        }
        if (static_cast<int>(run.size()) == e) {
            m_Progress.placed.fetch_add(e);
            m_Progress.logChanged.store(1);
            m_Xuanke.DecreaseNum(sel.teacher, sel.banji, sel.subject, e);
            sel.num -= e;
        } else {
            // A partial evening is removed lesson by lesson, so no half-filled evening is kept.
            for (const jgCourseAll& l : run) m_pWorkDoc->DeleteCourseAll(l, 1);
        }
    }
    return sel.num <= 0 ? 1 : 0;
}

int CoursePaike::PlacePutongkeWanzixiLianpai(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list) {
    // The evening start test answers as the regular one; the run rule is the same.
    return PlacePutongkeLianpai(sel, list);
}

int CoursePaike::PlacePutongkeWanzixiNearTeacher(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list) {
    return PlacePutongkeNearTeacher(sel, list);
}

int CoursePaike::PlacePutongkeWanzixiAny(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 0 && sel.num > 0; --i) {
        jgCourseAll l = FreshLesson(sel, list[static_cast<std::size_t>(i)].ts);
        if (CanPlacePutongkeWanzixi(l)) PlaceOne(l, sel);
    }
    return sel.num <= 0 ? 1 : 0;
}

// Takes the selections of type-3 subjects and places them in batches; after each batch the rest
// are ranked again, since the lessons stored change their free slots. A batch comes from the end
// of the ranking, the selections with the least slack.
void CoursePaike::PlacePutongkeWanzixi() {
    const SubjectInfoIndex& subjects = m_pWorkDoc->Data().SubjectInfo.working;
    TeacherXuankeIndex work;
    for (int i = 0; i < m_Xuanke.GetCount(); ++i) {
        const jgTeacherXuanke r = m_Xuanke.GetAt(i);
        const int s = subjects.FindById(r.subject);
        if (s >= 0 && subjects.GetAt(s).type == 3) work.Insert(r);
    }
    std::vector<TIMESLICE_INT> list;
    std::vector<std::pair<jgTeacherXuanke, double>> scores;
    while (work.GetCount() > 0) {
        const int b = PaikeBatchSize(Opt(m_nSpeed), work.GetCount());
        if (!RankByFreeSlots(work, 3, 3, scores)) return;
        const int n = static_cast<int>(scores.size());
        for (int k = n - 1; k >= 0 && k >= n - b; --k) {
            if (Stopped()) return;
            jgTeacherXuanke sel = scores[static_cast<std::size_t>(k)].first;
            // Kept before placement changes sel.num, so the work list is asked to delete the
            // record as it was ranked.
            const jgTeacherXuanke key = sel;
            BuildPutongkeWanzixiKejie(sel, list);
            // With m_nWanzixi set, only whole evenings are tried and lessons that do not fill one
            // stay unplaced.
            if (Opt(m_nWanzixi) != 0) {
                PlacePutongkeWanzixiSameTeacher(sel, list);
            } else {
                if (Opt(m_nSubjectDay) == 1) PlacePutongkeWanzixiLianpai(sel, list);
                if (Opt(m_nTeacherDay) == 1) PlacePutongkeWanzixiNearTeacher(sel, list);
                PlacePutongkeWanzixiAny(sel, list);
            }
            work.Delete(key);
        }
    }
}
