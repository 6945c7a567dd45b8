// Placement by displacement, and the repair pass over the lessons still unplaced.
#include <vector>

#include "document/course_doc.h"
#include "engine/course_paike.h"
#include "engine/tiaoke_checks.h"

namespace {

jgCourseAll EmptyCell(const std::string& banji, const Timeslice& ts) {
    jgCourseAll e;
    e.banji = banji;
    e.ts = ts;
    e.type = 0;
    return e;
}

bool IsOk(const std::string& verdict) { return verdict == "OK"; }

// Moves the stored lesson `from` (a copy) to slot `to`; id, teacher, room and lock stay.
void MoveLesson(CCourseDoc& doc, const jgCourseAll& from, const Timeslice& to) {
    doc.DeleteCourseAll(from, 1);
    jgCourseAll moved = from;
    moved.ts = to;
    doc.AddCourseAll(moved, 1);
}

}  // namespace

// Tries to place one lesson of a class and returns 1 when it is stored. Each slot is tried in
// school order. An empty cell is tried directly. Otherwise the cell's ordinary or self-study
// lesson is moved to an empty slot of the class and placement is tried again. Returns 0 when the
// option is off, the run is stopped, or no slot works.
int TiaokeDisplacement::PlaceByTiaoke(CoursePaike& e, const jgCourseAll& lesson) {
    if (e.Opt(e.m_bRaiseSuccessRate) == 0 || e.Stopped()) return 0;
    CCourseDoc& doc = *e.m_pWorkDoc;
    const PaikeCheckContext& ctx = e.m_Context;
    const std::string& banji = lesson.banji;
    const TimesliceList slots = doc.WorkingSchool().slots;

    // Stores `placed` (the room its last check accepted); a move made for it is undone
    // when nothing could be stored.
    auto store = [&](const jgCourseAll& placed, const jgCourseAll* moved, const Timeslice& movedTo) {
        // An empty id from AddCourse means nothing was stored; any move made for this lesson is
        // then reversed, taking the lesson from movedTo back to its old slot.
        const jgCourseAll stored = e.AddCourse(placed);
        if (stored.id.empty()) {
            if (moved) {
                jgCourseAll at = *moved;
                at.ts = movedTo;
                MoveLesson(doc, at, moved->ts);
            }
            return 0;
        }
        ++placedCount;
        if (moved) ++movedCount;
        e.m_Progress.placed.fetch_add(1);
        e.m_Progress.logChanged.store(1);
        // Only on success does the lesson's demand row count down by one, and only when such a row
        // exists.
        if (e.m_Xuanke.Find(lesson.teacher, lesson.banji, lesson.subject) >= 0)
            e.m_Xuanke.DecreaseNum(lesson.teacher, lesson.banji, lesson.subject, 1);
        return 1;
    };

    for (const Timeslice& s : slots) {
        if (e.Stopped()) break;
        const CourseAllIndex& lessons = doc.Data().CourseAll.working;
        const int first = lessons.FindFirstBanjiAt(banji, s);
        jgCourseAll pick = lesson;
        pick.ts = s;
        if (first < 0) {
            if (IsOk(CheckPlacePutongke(ctx, pick, EmptyCell(banji, s)))) return store(pick, nullptr, s);
            continue;
        }
        const jgCourseAll c = lessons.GetAtByBanji(first);
        // While the keep option is 1, kept lessons are never displaced.
        if (e.Opt(e.m_bKeepExisting) == 1 && e.m_KeptCourse.FindById(c.id) >= 0) continue;
        if (c.type != 1 && c.type != 4) continue;
        // This pre-test runs with the current lesson still in the cell; a refusal skips the search
        // for a free slot for it.
        if (!IsOk(CheckPlacePutongke(ctx, pick, c))) continue;

        for (const Timeslice& g : slots) {
            if (e.Stopped()) break;
            if (doc.Data().CourseAll.working.FindFirstBanjiAt(banji, g) >= 0) continue;
            const jgCourseAll empty = EmptyCell(banji, g);
            const std::string verdict =
                c.type == 1 ? CheckSwapPutongkeKong(ctx, c, empty) : CheckSwapZixiKong(ctx, c, empty);
            if (!IsOk(verdict)) continue;
            MoveLesson(doc, c, g);
            // Reset because the earlier check wrote a classroom into pick.
            pick = lesson;
            pick.ts = s;
            if (IsOk(CheckPlacePutongke(ctx, pick, EmptyCell(banji, s)))) return store(pick, &c, g);
            // Placement is still refused, so the displaced lesson goes back to slot s before the
            // next free slot is tried.
            jgCourseAll at = c;
            at.ts = g;
            MoveLesson(doc, at, s);
        }
    }
    return 0;
}

// The rows are copied first because each successful placement lowers its row's count in m_Xuanke;
// each copied row then gets up to num attempts.
void TiaokeDisplacement::PlaceRemainingByTiaoke(CoursePaike& e) {
    if (e.Opt(e.m_bRaiseSuccessRate) == 0) return;
    std::vector<jgTeacherXuanke> rows;
    rows.reserve(static_cast<std::size_t>(e.m_Xuanke.GetCount()));
    for (int i = 0; i < e.m_Xuanke.GetCount(); ++i) rows.push_back(e.m_Xuanke.GetAt(i));
    if (e.Stopped()) return;

    const SubjectInfoIndex& subjects = e.m_pWorkDoc->Data().SubjectInfo.working;
    for (const jgTeacherXuanke& r : rows) {
        if (e.Stopped()) return;
        const int s = subjects.FindById(r.subject);
        if (s < 0) continue;
        const int type = subjects.GetAt(s).type;
        // Only subjects of type 1 are placed here, and subjects of type 2 when m_nZaodu is 0.
        if (type != 1 && !(type == 2 && e.Opt(e.m_nZaodu) == 0)) continue;
        jgCourseAll l;
        l.banji = r.banji;
        l.subject = r.subject;
        l.teacher = r.teacher;
        l.type = 1;
        l.lock = 0;
        for (int k = 0; k < r.num; ++k) {
            if (e.Stopped()) return;
            // The first failed attempt ends the attempts for that row.
            if (!e.PlaceByTiaoke(l)) break;
        }
    }
}
