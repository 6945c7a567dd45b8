#pragma once
// The writes and show look-ups of the subject and teacher restriction views: each planner
// turns the targets of one user action into ordered document calls; the apply steps make
// them and send the table's hints with the view as sender and hint object. The subject
// planners drop grades that no longer have a course selection of the subject, the teacher
// planners teachers that are gone, so a stale list never writes orphan rows.
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "views/restrictions/core/restriction_view_rules.h"

// The four daily limits of one weekday; 0 is no limit.
struct DayLimits {
    int mornum = 0;
    int aftnum = 0;
    int evenum = 0;
    int daynum = 0;
    bool Empty() const { return mornum == 0 && aftnum == 0 && evenum == 0 && daynum == 0; }
    bool operator==(const DayLimits&) const = default;
};

// The grades of `grades` (in order) that have a course selection of the subject.
std::vector<std::string> TaughtGrades(const GradeXuankeIndex& courses, const std::string& subject,
                                      const std::vector<std::string>& grades);
// The teachers of `teachers` (in order) that the teacher table still holds.
std::vector<std::string> ExistingTeachers(const TeacherInfoIndex& table, const std::vector<std::string>& teachers);

// ---- subject ----
// Tags: slots outer (in the given order), grades inner.
WritePlan<jgSubjectResKepai> PlanSubjectTags(const CourseDocData& d, const std::string& subject,
                                             const std::vector<std::string>& grades, const std::vector<SlotTag>& tags);
// Daily limits: weekdays (day numbers) outer, grades inner.
WritePlan<jgSubjectResDayNum> PlanSubjectDayNum(const CourseDocData& d, const std::string& subject,
                                                const std::vector<std::string>& grades, const std::vector<int>& days,
                                                const DayLimits& limits);
WritePlan<jgSubjectResWeekKejieNum> PlanSubjectWeekKejieNum(const CourseDocData& d, const std::string& subject,
                                                            const std::vector<std::string>& grades, int wubie,
                                                            int period, int num);
WritePlan<jgSubjectResWeekWubieNum> PlanSubjectWeekWubieNum(const CourseDocData& d, const std::string& subject,
                                                            const std::vector<std::string>& grades, int wubie, int num);

void ApplySubjectTags(CCourseDoc& doc, const WritePlan<jgSubjectResKepai>& plan, void* view);
void ApplySubjectDayNum(CCourseDoc& doc, const WritePlan<jgSubjectResDayNum>& plan, void* view);
void ApplySubjectWeekKejieNum(CCourseDoc& doc, const WritePlan<jgSubjectResWeekKejieNum>& plan, void* view);
void ApplySubjectWeekWubieNum(CCourseDoc& doc, const WritePlan<jgSubjectResWeekWubieNum>& plan, void* view);

// Stored tags of every scheduled slot (0 without a row), in stored order.
std::vector<SlotTag> SubjectStoredTags(const CourseDocData& d, const std::string& grade, const std::string& subject,
                                       const TimesliceList& slots);
DayLimits SubjectDayLimits(const CourseDocData& d, const std::string& grade, const std::string& subject, int day);
int SubjectWeekKejieNum(const CourseDocData& d, const std::string& grade, const std::string& subject, int wubie,
                        int period);
int SubjectWeekWubieNum(const CourseDocData& d, const std::string& grade, const std::string& subject, int wubie);

// ---- teacher ----
WritePlan<jgTeacherResKepai> PlanTeacherTags(const CourseDocData& d, const std::vector<std::string>& teachers,
                                             const std::vector<SlotTag>& tags);
WritePlan<jgTeacherResDayNum> PlanTeacherDayNum(const CourseDocData& d, const std::vector<std::string>& teachers,
                                                const std::vector<int>& days, const DayLimits& limits);
WritePlan<jgTeacherResWeekKejieNum> PlanTeacherWeekKejieNum(const CourseDocData& d,
                                                            const std::vector<std::string>& teachers, int wubie,
                                                            int period, int num);
WritePlan<jgTeacherResWeekWubieNum> PlanTeacherWeekWubieNum(const CourseDocData& d,
                                                            const std::vector<std::string>& teachers, int wubie,
                                                            int num);

void ApplyTeacherTags(CCourseDoc& doc, const WritePlan<jgTeacherResKepai>& plan, void* view);
void ApplyTeacherDayNum(CCourseDoc& doc, const WritePlan<jgTeacherResDayNum>& plan, void* view);
void ApplyTeacherWeekKejieNum(CCourseDoc& doc, const WritePlan<jgTeacherResWeekKejieNum>& plan, void* view);
void ApplyTeacherWeekWubieNum(CCourseDoc& doc, const WritePlan<jgTeacherResWeekWubieNum>& plan, void* view);

std::vector<SlotTag> TeacherStoredTags(const CourseDocData& d, const std::string& teacher, const TimesliceList& slots);
DayLimits TeacherDayLimits(const CourseDocData& d, const std::string& teacher, int day);
int TeacherWeekKejieNum(const CourseDocData& d, const std::string& teacher, int wubie, int period);
int TeacherWeekWubieNum(const CourseDocData& d, const std::string& teacher, int wubie);
