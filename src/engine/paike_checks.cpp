/*
 * Answers the engine's per-slot placement questions by reading the context document's working
 * tables: the lesson index for who already stands where, and the restriction tables for limits,
 * tags and exclusive pairs. Each Check* rule fetches its limit through the matching *Limit
 * function, keyed by the class's grade from GetParentId. It passes when that limit is 0 and
 * otherwise compares a count from the lesson index with it. The two odd/even-week busy tests share
 * one helper that inspects the lessons found at a slot in one index order. Nothing here writes to
 * the document, so the checks see only lessons already stored.
 */
#include "engine/paike_checks.h"

#include "document/course_doc.h"
#include "model/identifiers.h"

namespace {

// Both helpers go through ctx.doc without a null test, so every check needs a context whose doc is
// set.
const CourseDocData& D(const PaikeCheckContext& ctx) { return ctx.doc->Data(); }
const CourseAllIndex& Lessons(const PaikeCheckContext& ctx) { return D(ctx).CourseAll.working; }

// Who holds a slot, for the odd/even-week sharing rule: [first, last] in one order.
int BusyDanshuang(const CourseAllIndex& lessons, int first, int last, int ds,
                  const jgCourseAll& (CourseAllIndex::*at)(int) const) {
    // No lesson found in this order: the slot is free.
    if (first < 0) return 0;
    // Exactly one lesson stands at the slot; two or more always count as busy.
    if (first == last) {
        const jgCourseAll& only = (lessons.*at)(first);
        // Only a lone lesson of type 3 from the other week half leaves room: an existing lesson
        // with ds 1 frees the slot for a request with ds 2, while a second ds 1 request or any
        // ordinary lesson finds it busy.
        if (only.type == 3 && only.ds != ds) return 0;
    }
    return 1;
}

}  // namespace

// The plain busy tests take no week half, so any lesson at the slot counts.
int IsJiaoshiBanjiBusy(const PaikeCheckContext& ctx, const std::string& room, const Timeslice& ts) {
    return Lessons(ctx).IsJiaoshiBanjiBusy(room, ts);
}

int IsBanjiBusy(const PaikeCheckContext& ctx, const std::string& banji, const Timeslice& ts) {
    return Lessons(ctx).IsBanjiBusy(banji, ts);
}

int IsTeacherBusy(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts) {
    return Lessons(ctx).IsTeacherBusy(teacher, ts);
}

// Passes the getter of the same index order the first and last positions came from, so the helper
// reads the lone lesson from that ordering.
int IsJiaoshiBanjiBusyDanshuang(const PaikeCheckContext& ctx, const std::string& room, const Timeslice& ts, int ds) {
    const CourseAllIndex& l = Lessons(ctx);
    return BusyDanshuang(l, l.FindFirstJiaoshiBanjiAt(room, ts), l.FindLastJiaoshiBanjiAt(room, ts), ds,
                         &CourseAllIndex::GetAtByJiaoshiBanji);
}

int IsTeacherBusyDanshuang(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts, int ds) {
    const CourseAllIndex& l = Lessons(ctx);
    return BusyDanshuang(l, l.FindFirstTeacherAt(teacher, ts), l.FindLastTeacherAt(teacher, ts), ds,
                         &CourseAllIndex::GetAtByTeacher);
}

int IsJiaoshiBanjiBigEnough(const PaikeCheckContext& ctx, const std::string& room, const std::string& banji) {
    const auto& rooms = D(ctx).JiaoshiBanjiInfo.working;
    const auto& classes = D(ctx).BanjiInfo.working;
    const int r = rooms.FindById(room);
    const int c = classes.FindById(banji);
    // A room or class missing from its table gives 0, the same answer as too small.
    if (r < 0 || c < 0) return 0;
    // A room that holds exactly the class size fits: 40 seats for 40 pupils gives 1.
    return rooms.GetAt(r).num >= classes.GetAt(c).num ? 1 : 0;
}

int CheckSubjectKepai(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                      const Timeslice& ts) {
    // Tags are kept per grade, so the class is mapped to its parent id first; only tag 4 refuses,
    // and any other tag allows.
    return D(ctx).SubjectResKepai.working.GetTag(GetParentId(banji), subject, ts) == 4 ? 0 : 1;
}

int SubjectDayWubieLimit(const PaikeCheckContext& ctx, const std::string& grade, const std::string& subject,
                         const Timeslice& ts) {
    // Half-days outside 1..3, such as morning reading at 0, carry no per-half-day limit.
    if (ts.wubie < 1 || ts.wubie > 3) return 0;
    return D(ctx).SubjectResDayNum.working.GetNum(grade, subject, ts.day, ts.wubie);
}

int SubjectDayLimit(const PaikeCheckContext& ctx, const std::string& grade, const std::string& subject,
                    const Timeslice& ts) {
    const auto& t = D(ctx).SubjectResDayNum.working;
    const int i = t.Find(grade, subject, ts.day);
    return i < 0 ? 0 : t.GetAt(i).daynum;
}

int SubjectWeekKejieLimit(const PaikeCheckContext& ctx, const std::string& grade, const std::string& subject,
                          const Timeslice& ts) {
    const auto& t = D(ctx).SubjectResWeekKejieNum.working;
    // Looks up the grade's row by the slot's half-day and period; the day of ts plays no part.
    const int i = t.FindByGrade(grade, subject, ts.wubie, ts.period);
    return i < 0 ? 0 : t.GetAtByGrade(i).num;
}

int SubjectWeekWubieLimit(const PaikeCheckContext& ctx, const std::string& grade, const std::string& subject,
                          const Timeslice& ts) {
    return D(ctx).SubjectResWeekWubieNum.working.GetNum(grade, subject, ts.wubie);
}

int SubjectQuanxiaoLimit(const PaikeCheckContext& ctx, const std::string& subject) {
    const auto& t = D(ctx).SubjectResQuanxiao.working;
    const int i = t.Find(subject);
    return i < 0 ? 0 : t.GetAt(i).tongshinum;
}

std::vector<std::string> SubjectDayHuchiPartners(const PaikeCheckContext& ctx, const std::string& grade,
                                                 const std::string& subject) {
    const auto& t = D(ctx).SubjectResDayHuchi.working;
    std::vector<std::string> out;
    const int n = t.GetCount();
    // Rows of one grade and subject lie together in the subject1 order, so the walk starts at the
    // first of them and stops at the first row of another pair; i < n ends it at the table end.
    for (int i = t.FindFirstBySubject1(grade, subject); i >= 0 && i < n; ++i) {
        const jgSubjectResDayHuchi& r = t.GetAtBySubject1(i);
        if (r.subject1 != subject || r.grade != grade) break;
        out.push_back(r.subject2);
    }
    // A stored pair binds both ways, so rows where the subject is the second member give their
    // first member as well; a pair stored in both directions yields its partner twice.
    for (int i = t.FindFirstBySubject2(grade, subject); i >= 0 && i < n; ++i) {
        const jgSubjectResDayHuchi& r = t.GetAtBySubject2(i);
        if (r.subject2 != subject || r.grade != grade) break;
        out.push_back(r.subject1);
    }
    return out;
}

int TeacherDayWubieLimit(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts) {
    // As for subjects, half-days outside 1..3 have no per-half-day teacher limit.
    if (ts.wubie < 1 || ts.wubie > 3) return 0;
    return D(ctx).TeacherResDayNum.working.GetNum(teacher, ts.day, ts.wubie);
}

int TeacherDayLimit(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts) {
    const auto& t = D(ctx).TeacherResDayNum.working;
    const int i = t.Find(teacher, ts.day);
    return i < 0 ? 0 : t.GetAt(i).daynum;
}

int TeacherWeekKejieLimit(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts) {
    // The slot is looked up with day 0, so only the period and half-day of ts select the row.
    return D(ctx).TeacherResWeekKejieNum.working.Get(teacher, Timeslice{0, ts.period, ts.wubie}).num;
}

int TeacherWeekWubieLimit(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts) {
    const auto& t = D(ctx).TeacherResWeekWubieNum.working;
    // This limit is keyed by teacher and half-day only.
    const int i = t.Find(teacher, ts.wubie);
    return i < 0 ? 0 : t.GetAt(i).num;
}

std::vector<std::string> TeacherKejieHuchiPartners(const PaikeCheckContext& ctx, const std::string& teacher) {
    const auto& t = D(ctx).TeacherResKejieHuchi.working;
    std::vector<std::string> out;
    const int n = t.GetCount();
    // Same two-order walk as for subjects: rows naming the teacher first, then rows naming the
    // teacher second.
    for (int i = t.FindFirstByTeacher1(teacher); i >= 0 && i < n; ++i) {
        const jgTeacherResKejieHuchi& r = t.GetAt(i);
        if (r.teacher1 != teacher) break;
        out.push_back(r.teacher2);
    }
    for (int i = t.FindFirstByTeacher2(teacher); i >= 0 && i < n; ++i) {
        const jgTeacherResKejieHuchi& r = t.GetAtByTeacher2(i);
        if (r.teacher2 != teacher) break;
        out.push_back(r.teacher1);
    }
    return out;
}

int CheckSubjectDayWubieNum(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                            const Timeslice& ts) {
    const int limit = SubjectDayWubieLimit(ctx, GetParentId(banji), subject, ts);
    // A limit of 0 means the rule is unset, and the placement passes without counting.
    if (limit == 0) return 1;
    // Refuses once the count already reaches the limit, since one more lesson would pass it: limit
    // 2 with 2 placed gives 0, with 1 placed gives 1.
    return Lessons(ctx).CountBanjiSubjectInWubie(banji, subject, ts) >= limit ? 0 : 1;
}

int CheckSubjectDayNum(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                       const Timeslice& ts) {
    const int limit = SubjectDayLimit(ctx, GetParentId(banji), subject, ts);
    if (limit == 0) return 1;
    // Counts the class's lessons of the subject over the whole day of ts.
    return Lessons(ctx).CountBanjiSubjectOnDay(banji, subject, ts.day) >= limit ? 0 : 1;
}

int CheckSubjectWeekKejieNum(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                             const Timeslice& ts) {
    const int limit = SubjectWeekKejieLimit(ctx, GetParentId(banji), subject, ts);
    if (limit == 0) return 1;
    return Lessons(ctx).CountBanjiSubjectWeekKejie(banji, subject, ts) >= limit ? 0 : 1;
}

int CheckSubjectWeekWubieNum(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                             const Timeslice& ts) {
    const int limit = SubjectWeekWubieLimit(ctx, GetParentId(banji), subject, ts);
    if (limit == 0) return 1;
    return Lessons(ctx).CountBanjiSubjectWeekWubie(banji, subject, ts) >= limit ? 0 : 1;
}

int CheckSubjectQuanxiao(const PaikeCheckContext& ctx, const std::string& subject, const Timeslice& ts, int extra) {
    const int limit = SubjectQuanxiaoLimit(ctx, subject);
    if (limit == 0) return 1;
    // extra counts lessons the caller is about to add at the same slot that are not yet in the
    // index: limit 3, 2 stored and extra 1 gives 0.
    return extra + Lessons(ctx).CountSubjectAt(subject, ts) >= limit ? 0 : 1;
}

int CheckSubjectDayHuchi(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                         const Timeslice& ts) {
    const CourseAllIndex& l = Lessons(ctx);
    // Any exclusive partner subject already on the class's day refuses the placement.
    for (const std::string& other : SubjectDayHuchiPartners(ctx, GetParentId(banji), subject))
        if (l.HasBanjiSubjectOnDay(banji, other, ts)) return 0;
    return 1;
}

int CheckTeacherKepai(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts) {
    // Only tag 4 on the teacher's slot refuses; other tags pass.
    return D(ctx).TeacherResKepai.working.Get(teacher, ts).tag == 4 ? 0 : 1;
}

int CheckTeacherDayWubieNum(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts) {
    const int limit = TeacherDayWubieLimit(ctx, teacher, ts);
    if (limit == 0) return 1;
    return Lessons(ctx).CountTeacherInWubie(teacher, ts) >= limit ? 0 : 1;
}

int CheckTeacherDayNum(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts,
                       int countZaodu, int countWanshang) {
    // A morning-reading slot (half-day 0) is not limited when morning reading does not count
    // towards daynum, and likewise an evening slot (half-day 3) when evenings do not count.
    if (ts.wubie == 0 && countZaodu == 0) return 1;
    if (ts.wubie == 3 && countWanshang == 0) return 1;
    const int limit = TeacherDayLimit(ctx, teacher, ts);
    if (limit == 0) return 1;
    // The two flags are passed on to the count as well; strict less-than gives the same at-limit
    // refusal as the other rules.
    return Lessons(ctx).CountTeacherOnDay(teacher, ts, countZaodu, countWanshang) < limit ? 1 : 0;
}

int CheckTeacherWeekKejieNum(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts) {
    const int limit = TeacherWeekKejieLimit(ctx, teacher, ts);
    if (limit == 0) return 1;
    return Lessons(ctx).CountTeacherWeekKejie(teacher, ts) >= limit ? 0 : 1;
}

int CheckTeacherWeekWubieNum(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts) {
    const int limit = TeacherWeekWubieLimit(ctx, teacher, ts);
    if (limit == 0) return 1;
    return Lessons(ctx).CountTeacherWeekWubie(teacher, ts) >= limit ? 0 : 1;
}

int CheckTeacherKejieHuchi(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts) {
    // Refused when any exclusive partner teacher already teaches at this slot.
    const CourseAllIndex& l = Lessons(ctx);
    for (const std::string& other : TeacherKejieHuchiPartners(ctx, teacher))
        if (l.IsTeacherBusy(other, ts)) return 0;
    return 1;
}

int HasTeacherAdjacentCourse(const std::string& teacher, const PaikeCheckContext& ctx, int day, int period,
                             int wubie) {
    // Half-days outside 0..3 have no periods to look at.
    if (wubie < 0 || wubie > 3) return 0;
    const int n = ctx.doc->WorkingSchool().GetKejieNum(wubie);
    // A half-day of a single period has no neighbours.
    if (n <= 1) return 0;
    const CourseAllIndex& l = Lessons(ctx);
    int look;
    // Periods before the last look forward: period 1 only to 2, a middle period to period+1 first
    // and then to period-1; the last period looks back only. With n = 4, period 1 checks 2, period
    // 3 checks 4 then 2, and period 4 checks 3.
    if (period < n) {
        if (period == 1) {
            look = 2;
        } else {
            if (l.IsTeacherBusy(teacher, day, period + 1, wubie)) return 1;
            look = period - 1;
        }
    } else {
        look = period - 1;
    }
    return l.IsTeacherBusy(teacher, day, look, wubie);
}
