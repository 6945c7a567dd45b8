// Self-study lessons: the last pass of a run, into any period the class has free.
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "engine/candidate_groups.h"
#include "engine/course_paike.h"
#include "engine/paike_checks.h"
#include "model/identifiers.h"

namespace {

// Shorthand for the document's table data, used by the three methods below.
const CourseDocData& D(const CCourseDoc& doc) { return doc.Data(); }

}  // namespace

// Scores each listed selection whose subject is still in the subject table by the slots where a
// self-study lesson could go right now, less the lessons it still needs: 10 such slots and 3
// lessons give 7. A selection with an unknown subject gets no score and is never placed here. The
// order is walked from its last entry to its first, and a stop request ends the pass at once.
void CoursePaike::PlaceZixi() {
    const CCourseDoc& doc = Doc();
    const SubjectInfoIndex& subjects = D(doc).SubjectInfo.working;
    // Every selection is listed and has its one turn, so one ranking serves the pass.
    std::vector<TEACHERXUANKE_INT> ranking;
    for (int i = 0; i < m_ZixiXuanke.GetCount(); ++i) {
        const jgTeacherXuanke sel = m_ZixiXuanke.GetAt(i);
        if (subjects.FindById(sel.subject) >= 0) {
            jgCourseAll rec;
            rec.banji = sel.banji;
            rec.subject = sel.subject;
            int feasible = 0;
            for (const Timeslice& ts : doc.WorkingSchool().slots) {
                rec.ts = ts;
                if (CanPlaceZixi(rec)) ++feasible;
            }
            ranking.push_back(TEACHERXUANKE_INT{sel, feasible - sel.num});
        }
        if (Stopped()) return;
    }
    const std::vector<int> order = SortedOrder(
        static_cast<int>(ranking.size()), [&](int i, int j) { return ranking[i].value < ranking[j].value; });
    for (int e = static_cast<int>(order.size()) - 1; e >= 0; --e) {
        if (Stopped()) return;
        PlaceOneZixi(ranking[static_cast<std::size_t>(order[static_cast<std::size_t>(e)])].sel);
    }
}

int CoursePaike::PlaceOneZixi(jgTeacherXuanke sel) {
    const CCourseDoc& doc = Doc();
    jgCourseAll rec;
    rec.banji = sel.banji;
    rec.subject = sel.subject;
    // Type 4 is what the self-study lessons stored below carry.
    rec.type = 4;
    int remaining = sel.num;
    Reseed();

    const std::string grade = GetParentId(sel.banji);
    const SubjectResKepaiIndex& tags = D(doc).SubjectResKepai.working;
    std::vector<TIMESLICE_INT> preferred, neutral, avoided;
    for (const Timeslice& ts : doc.WorkingSchool().slots) {
        // Slots tagged 1, 0 or 3 each get a fresh random key after Reseed; every other tag drops
        // the slot.
        switch (tags.GetTag(grade, sel.subject, ts)) {
        case 1: preferred.push_back(TIMESLICE_INT{ts, Rand()}); break;
        case 0: neutral.push_back(TIMESLICE_INT{ts, Rand()}); break;
        case 3: avoided.push_back(TIMESLICE_INT{ts, Rand()}); break;
        default: break;  // fixed and forbidden slots are no candidates
        }
    }
    // Tried from the end: preferred, neutral, avoided, each by ascending key.
    std::vector<TIMESLICE_INT> list;
    for (std::vector<TIMESLICE_INT>* g : {&avoided, &neutral, &preferred}) {
        SortByKeyDescending(*g);
        list.insert(list.end(), g->begin(), g->end());
    }
    // Walking from the end gives preferred slots first and, within a group, the smallest key
    // first. A slot refused by the checks or by AddCourse (empty id) is passed over without using
    // up a lesson.
    for (int e = static_cast<int>(list.size()) - 1; e >= 0; --e) {
        if (remaining <= 0) return 1;
        rec.ts = list[static_cast<std::size_t>(e)].ts;
        if (!CanPlaceZixi(rec)) continue;
        if (AddCourse(rec).id.empty()) continue;
        m_Progress.placed.fetch_add(1);
        m_Progress.logChanged.store(1);
        // The selection list is lowered only while it still holds this selection, so its count
        // follows the lessons still to place.
        if (m_ZixiXuanke.Find(sel.teacher, sel.banji, sel.subject) >= 0)
            m_ZixiXuanke.DecreaseNum(sel.teacher, sel.banji, sel.subject, 1);
        --remaining;
    }
    // 1 only when every lesson went in; with num 0 the result is 1 even when no slot exists.
    return remaining <= 0 ? 1 : 0;
}

// Tests only the class and subject rules and the room; no teacher is checked. A 1 leaves
// rec.JiaoshiBanji holding the room chosen, or empty when the grade's course names no room type.
int CoursePaike::CanPlaceZixi(jgCourseAll& rec) {
    const CCourseDoc& doc = Doc();
    const PaikeCheckContext& ctx = m_Context;
    const GradeXuankeIndex& courses = D(doc).GradeXuanke.working;
    const int gi = courses.Find(GetParentId(rec.banji), rec.subject);
    const std::string type = gi < 0 ? std::string() : courses.GetAt(gi).jiaoshi;
    const Timeslice ts = rec.ts;

    if (IsBanjiBusy(ctx, rec.banji, ts)) return 0;
    if (!CheckSubjectKepai(ctx, rec.banji, rec.subject, ts)) return 0;
    if (!CheckSubjectDayWubieNum(ctx, rec.banji, rec.subject, ts)) return 0;
    if (!CheckSubjectDayNum(ctx, rec.banji, rec.subject, ts)) return 0;
    if (!CheckSubjectWeekKejieNum(ctx, rec.banji, rec.subject, ts)) return 0;
    if (!CheckSubjectWeekWubieNum(ctx, rec.banji, rec.subject, ts)) return 0;
    if (!CheckSubjectQuanxiao(ctx, rec.subject, ts, 0)) return 0;
    if (!CheckSubjectDayHuchi(ctx, rec.banji, rec.subject, ts)) return 0;

    rec.JiaoshiBanji.clear();
    if (type.empty()) return 1;
    const JiaoshiBanjiInfoIndex& rooms = D(doc).JiaoshiBanjiInfo.working;
    const int first = rooms.FindFirstOfJiaoshi(type);
    // Rooms of one type sit together in the room index, from the first to the last of that type; a
    // named type with no room refuses every slot.
    if (first < 0) return 0;
    const int last = rooms.FindLastOfJiaoshi(type);
    for (int r = first; r <= last; ++r) {
        rec.JiaoshiBanji = rooms.GetAt(r).ID;
        if (!IsJiaoshiBanjiBusy(ctx, rec.JiaoshiBanji, ts) && IsJiaoshiBanjiBigEnough(ctx, rec.JiaoshiBanji, rec.banji))
            return 1;
    }
    return 0;
}
