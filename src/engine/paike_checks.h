#pragma once
// Placement checks: may one lesson stand at one slot of a document's working timetable?
// Busy tests and HasTeacherAdjacentCourse answer 1 for a conflict; IsJiaoshiBanjiBigEnough
// and the rule checks answer 1 when the placement is allowed. A missing restriction row
// or a limit of 0 means no limit. The checks read the context's document and never
// look at its switches: a caller that honours a switch tests it before calling.
#include <string>
#include <vector>

#include "model/timeslice.h"

class CCourseDoc;

struct PaikeCheckContext {
    CCourseDoc* doc = nullptr;
    // sw[1]..sw[12], 1 = rule on: [1] subject per half-day over the week, [2] subject per
    // period over the week, [3] subject per day and half-day, [4] subject period tags,
    // [5] subjects exclusive per day, [6] whole-school limit, [7] teacher period tags,
    // [8] teacher per day and half-day, [9] teacher per period over the week, [10] teacher
    // per half-day over the week, [11] teachers exclusive per period, [12] locked lessons stay.
    int sw[13] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // For the validators of manual adjustment: 1 = refusals carry their reason texts,
    // 0 = verdicts only (every refusal is ""), for callers that only test for "OK".
    int reasonTexts = 1;
};

// ---- busy and room tests ----
int IsJiaoshiBanjiBusy(const PaikeCheckContext& ctx, const std::string& room, const Timeslice& ts);
int IsBanjiBusy(const PaikeCheckContext& ctx, const std::string& banji, const Timeslice& ts);
int IsTeacherBusy(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts);
// Free (0) only when nothing stands there, or exactly one odd/even-week lesson whose ds
// differs from `ds`.
int IsJiaoshiBanjiBusyDanshuang(const PaikeCheckContext& ctx, const std::string& room, const Timeslice& ts, int ds);
int IsTeacherBusyDanshuang(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts, int ds);
// 1 when the room seats the class; 0 when either is not in the document.
int IsJiaoshiBanjiBigEnough(const PaikeCheckContext& ctx, const std::string& room, const std::string& banji);

// ---- subject rules ----
int CheckSubjectKepai(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                      const Timeslice& ts);
int CheckSubjectDayWubieNum(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                            const Timeslice& ts);
int CheckSubjectDayNum(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                       const Timeslice& ts);
int CheckSubjectWeekKejieNum(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                             const Timeslice& ts);
int CheckSubjectWeekWubieNum(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                             const Timeslice& ts);
// No row, or tongshinum 0: no limit.
int CheckSubjectQuanxiao(const PaikeCheckContext& ctx, const std::string& subject, const Timeslice& ts, int extra);
int CheckSubjectDayHuchi(const PaikeCheckContext& ctx, const std::string& banji, const std::string& subject,
                         const Timeslice& ts);

// ---- teacher rules ----
int CheckTeacherKepai(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts);
int CheckTeacherDayWubieNum(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts);
// countZaodu / countWanshang: whether morning-reading / evening lessons count towards daynum.
int CheckTeacherDayNum(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts,
                       int countZaodu, int countWanshang);
int CheckTeacherWeekKejieNum(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts);
int CheckTeacherWeekWubieNum(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts);
int CheckTeacherKejieHuchi(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts);

// ---- the limits and partners the rule checks read (0: no limit) ----
int SubjectDayWubieLimit(const PaikeCheckContext& ctx, const std::string& grade, const std::string& subject,
                         const Timeslice& ts);
int SubjectDayLimit(const PaikeCheckContext& ctx, const std::string& grade, const std::string& subject,
                    const Timeslice& ts);
int SubjectWeekKejieLimit(const PaikeCheckContext& ctx, const std::string& grade, const std::string& subject,
                          const Timeslice& ts);
int SubjectWeekWubieLimit(const PaikeCheckContext& ctx, const std::string& grade, const std::string& subject,
                          const Timeslice& ts);
int SubjectQuanxiaoLimit(const PaikeCheckContext& ctx, const std::string& subject);
// Subjects that may not share a day with `subject` in the grade's classes.
std::vector<std::string> SubjectDayHuchiPartners(const PaikeCheckContext& ctx, const std::string& grade,
                                                 const std::string& subject);
int TeacherDayWubieLimit(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts);
int TeacherDayLimit(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts);
int TeacherWeekKejieLimit(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts);
int TeacherWeekWubieLimit(const PaikeCheckContext& ctx, const std::string& teacher, const Timeslice& ts);
// Teachers that may not teach at a slot where `teacher` teaches.
std::vector<std::string> TeacherKejieHuchiPartners(const PaikeCheckContext& ctx, const std::string& teacher);

// 1 when the teacher has a lesson in the period before or after `period` in the same
// half-day of the same day (the last period looks back only, the first forward only).
int HasTeacherAdjacentCourse(const std::string& teacher, const PaikeCheckContext& ctx, int day, int period,
                             int wubie);
