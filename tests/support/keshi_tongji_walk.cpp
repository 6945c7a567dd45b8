/*
 * Counts each chosen teacher's lessons by walking every date of the range and every slot of each
 * day, the slow way that the fast count is compared against. For each slot that has rows of the
 * teacher, a whole-class holiday or a substitution drops the lesson first. WalkSlotWeight then
 * weighs the lesson by its type, using WalkHasHoliday for the class lookups, and the weight is
 * added to the column of its half-day.
 */
#include "support/keshi_tongji_walk.h"

namespace {

bool WalkHasHoliday(const FangjiaIndex& fangjia, const DateTime& date, const Timeslice& ts, const std::string& banji) {
    const jgFangjia probe{date, ts, {}, banji, {}, {}};  // every field given: no clock read
    return fangjia.Find(probe) >= 0;
}

double WalkSlotWeight(const CourseAllIndex& courses, const FangjiaIndex& fangjia, const SchoolStructure& school,
                      const KeshiTongjiCanshu& canshu, const DateTime& date, const Timeslice& ts, int first,
                      int last) {
    const jgCourseAll& lesson = courses.GetAtByTeacher(first);
    // Type 1 counts one; type 2 (combined classes) is weighed by how many of its classes are not
    // on holiday; type 3 counts by week parity; any other type counts nothing.
    switch (lesson.type) {
    case 1:
        return 1.0;
    case 2: {
        int c = 0;
        for (int i = first; i <= last; ++i)
            if (canshu.fangjia != 1 || !WalkHasHoliday(fangjia, date, ts, courses.GetAtByTeacher(i).banji)) ++c;
        return HebanWeight(c, canshu.heban_xishu, canshu.heban_fangshi);
    }
    case 3: {
        const bool even = school.GetZhouci(date) % 2 == 0;
        // When two rows share the slot, one per week, the row whose ds matches this week's parity
        // (2 in even weeks) is the one whose class's holiday decides.
        if (first != last) {
            if (canshu.fangjia != 1) return 1.0;
            const int wantDs = even ? 2 : 1;
            const int pick = lesson.ds == wantDs ? first : last;
            return WalkHasHoliday(fangjia, date, ts, courses.GetAtByTeacher(pick).banji) ? 0.0 : 1.0;
        }
        // A single row counts only in its own weeks: ds 2 in even weeks, any other ds in odd
        // weeks.
        const bool itsWeek = lesson.ds == 2 ? even : !even;
        if (!itsWeek) return 0.0;
        if (canshu.fangjia == 1 && WalkHasHoliday(fangjia, date, ts, lesson.banji)) return 0.0;
        return 1.0;
    }
    default:
        return 0.0;
    }
}

}  // namespace

std::vector<jgKejieTongji> TongjiKeshiDayByDay(const CourseAllIndex& courses, const FangjiaIndex& fangjia,
                                               const DaikeIndex& daike, const SchoolStructure& school,
                                               const KeshiTongjiCanshu& canshu, const TeacherInfoIndex& chosen) {
    const DateTime start = canshu.qishi_riqi.DatePart();
    const DateTime end = canshu.jieshu_riqi.DatePart();
    // The range includes both ends. An invalid date gives -1, so no day is walked and each
    // teacher's row stays at zero.
    const int days = start.IsValid() && end.IsValid() ? end.WholeDaysSince(start) : -1;
    std::vector<jgKejieTongji> rows;
    for (int i = 0; i < chosen.GetCount(); ++i) {
        const jgTeacherInfo& teacher = chosen.GetAtByPinyin(i);
        jgKejieTongji row;
        row.teacher = teacher.quancheng;
        for (int k = 0; k <= days; ++k) {
            const DateTime date = start.AddDays(k);
            const int day = school.GetDayOfCycle(date);
            // Dates that are not days of the cycle carry no lessons.
            if (day <= 0) continue;
            for (int h = 0; h < 4; ++h) {
                for (int p = 1; p <= school.GetKejieNum(h); ++p) {
                    const Timeslice ts{day, p, h};
                    const int first = courses.FindFirstTeacherAt(teacher.ID, ts);
                    if (first < 0) continue;
                    const int last = courses.FindLastTeacherAt(teacher.ID, ts);
                    const jgCourseAll& lesson = courses.GetAtByTeacher(first);
                    // A whole-class holiday, or a substitution matched on the teacher's full name,
                    // drops the slot before it is weighed.
                    if (canshu.fangjia == 1 && lesson.type == 1 && WalkHasHoliday(fangjia, date, ts, lesson.banji))
                        continue;
                    if (canshu.daike == 1 && daike.Find(teacher.quancheng, date, ts) >= 0) continue;
                    const double w = WalkSlotWeight(courses, fangjia, school, canshu, date, ts, first, last);
                    // Half-day 0 is morning reading and half-day 3 is evening; half-days 1 and 2
                    // are regular lessons. qita is never added to here.
                    if (h == 0) row.zaodu += w;
                    else if (h == 3) row.wanzixi += w;
                    else row.zhengke += w;
                }
            }
        }
        row.zongjieshu = row.zhengke + row.zaodu + row.wanzixi + row.qita;
        rows.push_back(row);
    }
    return rows;
}
