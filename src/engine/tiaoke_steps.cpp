/*
 * Implements the lookups and rule groupings shared by the manual-adjustment validators. Lookups
 * read the working copies of the document's subject, subject-period and lesson indexes through the
 * context. Slot lookups take a class's lessons at one slot as the run between a first and a last
 * position in the class order. The Place functions run a fixed chain of checks and stop at the
 * first refusal. The Swap step functions give the same checks one at a time, each skipped when its
 * switch is off or when the move from `own` to `at` leaves its count unchanged.
 */
#include "engine/tiaoke_steps.h"

#include "model/identifiers.h"

namespace tiaoke {

int SubjectType(const PaikeCheckContext& c, const std::string& subject) {
    const SubjectInfoIndex& subjects = Data(c).SubjectInfo.working;
    // A negative index means the subject is not in the working index; that case gives type 0,
    // which no validator's half-day rule matches.
    const int i = subjects.FindById(subject);
    return i < 0 ? 0 : subjects.GetAt(i).type;
}

CellPair CellAt(const PaikeCheckContext& c, const std::string& banji, const Timeslice& ts) {
    const CourseAllIndex& lessons = Lessons(c);
    // A class's lessons at one slot form a contiguous run in the class order. One lesson gives
    // equal first and last positions, and an odd/even cell gives its two halves.
    const int first = lessons.FindFirstBanjiAt(banji, ts);
    // Both records carry the slot, so callers can still read `ts` from an empty cell.
    if (first < 0) return {BlankAt(ts), BlankAt(ts)};
    const int last = lessons.FindLastBanjiAt(banji, ts);
    return {lessons.GetAtByBanji(first), lessons.GetAtByBanji(last)};
}

std::vector<jgCourseAll> RowsAt(const PaikeCheckContext& c, const std::string& banji, const Timeslice& ts) {
    const CourseAllIndex& lessons = Lessons(c);
    std::vector<jgCourseAll> rows;
    const int first = lessons.FindFirstBanjiAt(banji, ts);
    if (first < 0) return rows;
    const int last = lessons.FindLastBanjiAt(banji, ts);
    // The bounds are inclusive: first == last yields exactly one row.
    for (int i = first; i <= last; ++i) rows.push_back(lessons.GetAtByBanji(i));
    return rows;
}

int SubjectTag(const PaikeCheckContext& c, const std::string& banji, const std::string& subject,
               const Timeslice& ts) {
    // The row is keyed by the class's parent id from GetParentId, not by the class id itself.
    return Data(c).SubjectResKepai.working.GetTag(GetParentId(banji), subject, ts);
}

bool TeacherHasSeveral(const PaikeCheckContext& c, const std::string& teacher, const Timeslice& ts) {
    const CourseAllIndex& lessons = Lessons(c);
    // True only when the last position lies past the first. A single lesson gives equal positions
    // and therefore false.
    return lessons.FindLastTeacherAt(teacher, ts) > lessons.FindFirstTeacherAt(teacher, ts);
}

bool RoomHasSeveral(const PaikeCheckContext& c, const std::string& room, const Timeslice& ts) {
    const CourseAllIndex& lessons = Lessons(c);
    return lessons.FindLastJiaoshiBanjiAt(room, ts) > lessons.FindFirstJiaoshiBanjiAt(room, ts);
}

int PlaceTeacherRules(const PaikeCheckContext& c, const std::string& teacher, const Timeslice& ts) {
    // Switch numbers and returned codes differ: switch 9 gives code 11, 10 gives 12 and 11 gives
    // 15. Callers must read the code, not the switch.
    if (On(c, 7) && !CheckTeacherKepai(c, teacher, ts)) return 7;
    if (On(c, 8)) {
        // The per-half-day and per-day limits share switch 8 and code 8, so the caller cannot tell
        // which of the two refused.
        if (!CheckTeacherDayWubieNum(c, teacher, ts)) return 8;
        if (!CheckTeacherDayNum(c, teacher, ts, 0, 0)) return 8;
    }
    if (On(c, 9) && !CheckTeacherWeekKejieNum(c, teacher, ts)) return 11;
    if (On(c, 10) && !CheckTeacherWeekWubieNum(c, teacher, ts)) return 12;
    if (On(c, 11) && !CheckTeacherKejieHuchi(c, teacher, ts)) return 15;
    return -1;
}

int PlaceSubjectRules(const PaikeCheckContext& c, const std::string& banji, const std::string& subject,
                      const Timeslice& ts) {
    // The same mapping applies: switch 4 gives code 1, 3 gives 2, 6 gives 3, 2 gives 4, 1 gives 5
    // and 5 gives 16.
    if (On(c, 4) && !CheckSubjectKepai(c, banji, subject, ts)) return 1;
    if (On(c, 3)) {
        if (!CheckSubjectDayWubieNum(c, banji, subject, ts)) return 2;
        if (!CheckSubjectDayNum(c, banji, subject, ts)) return 2;
    }
    if (On(c, 6) && !CheckSubjectQuanxiao(c, subject, ts, 0)) return 3;
    if (On(c, 2) && !CheckSubjectWeekKejieNum(c, banji, subject, ts)) return 4;
    if (On(c, 1) && !CheckSubjectWeekWubieNum(c, banji, subject, ts)) return 5;
    if (On(c, 5) && !CheckSubjectDayHuchi(c, banji, subject, ts)) return 16;
    return -1;
}

int SwapTeacherStep(const PaikeCheckContext& c, int step, const std::string& teacher, const Timeslice& own,
                    const Timeslice& at) {
    // These flags skip limits the move cannot change. For example, moving from day 2, half-day 1
    // to day 2, half-day 1 at another period leaves the day and half-day counts as they were, so
    // steps 2 and 3 pass at once.
    const bool sameDay = own.day == at.day;
    const bool sameWubie = own.wubie == at.wubie;
    switch (step) {
        case 0: return On(c, 7) && !CheckTeacherKepai(c, teacher, at) ? 7 : -1;
        // The busy test has no switch; it runs in every call with step 1.
        case 1: return IsTeacherBusy(c, teacher, at) ? 10 : -1;
        case 2:
            if (!On(c, 8) || (sameDay && sameWubie)) return -1;
            return CheckTeacherDayWubieNum(c, teacher, at) ? -1 : 8;
        case 3:
            if (!On(c, 8) || sameDay) return -1;
            return CheckTeacherDayNum(c, teacher, at, 0, 0) ? -1 : 8;
        case 4:
            // The weekly period limit is only tested when the period or the half-day changes.
            if (!On(c, 9) || (own.period == at.period && sameWubie)) return -1;
            return CheckTeacherWeekKejieNum(c, teacher, at) ? -1 : 11;
        case 5:
            if (!On(c, 10) || sameWubie) return -1;
            return CheckTeacherWeekWubieNum(c, teacher, at) ? -1 : 12;
        case 6: return On(c, 11) && !CheckTeacherKejieHuchi(c, teacher, at) ? 15 : -1;
        // Steps outside 0 to 6 pass, so a loop may run past the last step without harm.
        default: return -1;
    }
}

int SwapSubjectStep(const PaikeCheckContext& c, int step, const std::string& banji, const std::string& subject,
                    const Timeslice& own, const Timeslice& at) {
    const bool sameDay = own.day == at.day;
    const bool sameWubie = own.wubie == at.wubie;
    switch (step) {
        case 0: return On(c, 4) && !CheckSubjectKepai(c, banji, subject, at) ? 1 : -1;
        case 1:
            if (!On(c, 3) || (sameDay && sameWubie)) return -1;
            return CheckSubjectDayWubieNum(c, banji, subject, at) ? -1 : 2;
        case 2:
            if (!On(c, 3) || sameDay) return -1;
            return CheckSubjectDayNum(c, banji, subject, at) ? -1 : 2;
        case 3: return On(c, 6) && !CheckSubjectQuanxiao(c, subject, at, 0) ? 3 : -1;
        case 4:
            if (!On(c, 2) || (own.period == at.period && sameWubie)) return -1;
            return CheckSubjectWeekKejieNum(c, banji, subject, at) ? -1 : 4;
        case 5:
            if (!On(c, 1) || sameWubie) return -1;
            return CheckSubjectWeekWubieNum(c, banji, subject, at) ? -1 : 5;
        case 6:
            // Unlike the teacher exclusion in step 6 of SwapTeacherStep, the subject exclusion is
            // skipped when the move stays on the same day.
            if (!On(c, 5) || sameDay) return -1;
            return CheckSubjectDayHuchi(c, banji, subject, at) ? -1 : 16;
        default: return -1;
    }
}

}  // namespace tiaoke
