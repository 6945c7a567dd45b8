/*
 * Plans and applies the writes of the subject and teacher restriction views, and reads back the
 * values those views show. Each planner first filters its targets against the working tables. It
 * then builds one record per target, and per slot or day where given. WritePlan::Put picks add,
 * delete, update or nothing from the working table's Contains. Nothing reaches the document until
 * the matching Apply call hands the plan to ApplyWritePlan, so the add/update/delete choice
 * reflects the table as it was at plan time. The look-ups read the same working tables; those that
 * search for an index return 0 or all-zero limits when no row is found.
 */
#include "views/restrictions/core/restriction_writes.h"

#include "document/course_doc_hint.h"

// Keeps a grade only when the course selection index finds a row for it and the subject (a
// non-negative index). The order and any duplicates of `grades` are kept as given.
std::vector<std::string> TaughtGrades(const GradeXuankeIndex& courses, const std::string& subject,
                                      const std::vector<std::string>& grades) {
    std::vector<std::string> kept;
    for (const std::string& g : grades)
        if (courses.Find(g, subject) >= 0) kept.push_back(g);
    return kept;
}

// Same filter for teachers, by FindById. If the list is empty or every entry is gone, the planners
// give an empty plan, and ApplyWritePlan turns that into no call and no hint.
std::vector<std::string> ExistingTeachers(const TeacherInfoIndex& table, const std::vector<std::string>& teachers) {
    std::vector<std::string> kept;
    for (const std::string& t : teachers)
        if (table.FindById(t) >= 0) kept.push_back(t);
    return kept;
}

// ---- subject ----

WritePlan<jgSubjectResKepai> PlanSubjectTags(const CourseDocData& d, const std::string& subject,
                                             const std::vector<std::string>& grades, const std::vector<SlotTag>& tags) {
    // Filtering happens once, before the loops, so every record below names a grade that still has
    // the subject.
    const std::vector<std::string> targets = TaughtGrades(d.GradeXuanke.working, subject, grades);
    const SubjectResKepaiIndex& table = d.SubjectResKepai.working;
    WritePlan<jgSubjectResKepai> plan;
    for (const SlotTag& st : tags) {
        // Slots are the outer loop and grades the inner one: slots s1, s2 and grades A, B give ops
        // in the order s1A, s1B, s2A, s2B, less any skipped.
        for (const std::string& g : targets) {
            const jgSubjectResKepai rec{g, subject, st.ts, st.tag};
            // Tag 0 means no restriction: it deletes a stored row for that grade and slot, or
            // writes nothing. A non-zero tag updates or adds. For example, tag 0 on a slot that
            // only grade A has stored gives one Delete for A and nothing for B.
            plan.Put(rec, table.Contains(rec) != 0, st.tag == 0);
        }
    }
    return plan;
}

WritePlan<jgSubjectResDayNum> PlanSubjectDayNum(const CourseDocData& d, const std::string& subject,
                                                const std::vector<std::string>& grades, const std::vector<int>& days,
                                                const DayLimits& l) {
    const std::vector<std::string> targets = TaughtGrades(d.GradeXuanke.working, subject, grades);
    const SubjectResDayNumIndex& table = d.SubjectResDayNum.working;
    WritePlan<jgSubjectResDayNum> plan;
    for (int day : days) {
        for (const std::string& g : targets) {
            const jgSubjectResDayNum rec{g, subject, day, l.mornum, l.aftnum, l.evenum, l.daynum};
            // Emptiness depends only on the limits, so one write is either all deletes and skips
            // or all updates and adds across every day and grade. Setting all four limits to 0
            // removes the rows.
            plan.Put(rec, table.Contains(rec) != 0, l.Empty());
        }
    }
    return plan;
}

WritePlan<jgSubjectResWeekKejieNum> PlanSubjectWeekKejieNum(const CourseDocData& d, const std::string& subject,
                                                            const std::vector<std::string>& grades, int wubie,
                                                            int period, int num) {
    const std::vector<std::string> targets = TaughtGrades(d.GradeXuanke.working, subject, grades);
    const SubjectResWeekKejieNumIndex& table = d.SubjectResWeekKejieNum.working;
    WritePlan<jgSubjectResWeekKejieNum> plan;
    for (const std::string& g : targets) {
        // The key is built with Timeslice{0, period, wubie}; SubjectWeekKejieNum finds it again by
        // grade, subject, wubie and period.
        const jgSubjectResWeekKejieNum rec{subject, g, Timeslice{0, period, wubie}, num};
        // A count of 0 removes the limit: the row is deleted when stored, otherwise nothing is
        // written.
        plan.Put(rec, table.Contains(rec) != 0, num == 0);
    }
    return plan;
}

WritePlan<jgSubjectResWeekWubieNum> PlanSubjectWeekWubieNum(const CourseDocData& d, const std::string& subject,
                                                            const std::vector<std::string>& grades, int wubie,
                                                            int num) {
    const std::vector<std::string> targets = TaughtGrades(d.GradeXuanke.working, subject, grades);
    const SubjectResWeekWubieNumIndex& table = d.SubjectResWeekWubieNum.working;
    WritePlan<jgSubjectResWeekWubieNum> plan;
    for (const std::string& g : targets) {
        const jgSubjectResWeekWubieNum rec{g, subject, wubie, num};
        plan.Put(rec, table.Contains(rec) != 0, num == 0);
    }
    return plan;
}

// Binds the subject tag table's add, delete and update calls and its hints. Passing the view as
// hint object lets IsOwnTableHint skip this view's own refresh while other views still refresh.
void ApplySubjectTags(CCourseDoc& doc, const WritePlan<jgSubjectResKepai>& plan, void* view) {
    ApplyWritePlan(doc, plan,
                   {&CCourseDoc::AddSubjectResKepai, &CCourseDoc::DeleteSubjectResKepai,
                    &CCourseDoc::UpdateSubjectResKepai},
                   {HINT_SUBJECTRESKEPAI_ADD, HINT_SUBJECTRESKEPAI_DELETE, HINT_SUBJECTRESKEPAI_UPDATE}, view);
}

void ApplySubjectDayNum(CCourseDoc& doc, const WritePlan<jgSubjectResDayNum>& plan, void* view) {
    ApplyWritePlan(doc, plan,
                   {&CCourseDoc::AddSubjectResDayNum, &CCourseDoc::DeleteSubjectResDayNum,
                    &CCourseDoc::UpdateSubjectResDayNum},
                   {HINT_SUBJECTRESDAYNUM_ADD, HINT_SUBJECTRESDAYNUM_DELETE, HINT_SUBJECTRESDAYNUM_UPDATE}, view);
}

void ApplySubjectWeekKejieNum(CCourseDoc& doc, const WritePlan<jgSubjectResWeekKejieNum>& plan, void* view) {
    ApplyWritePlan(doc, plan,
                   {&CCourseDoc::AddSubjectResWeekKejieNum, &CCourseDoc::DeleteSubjectResWeekKejieNum,
                    &CCourseDoc::UpdateSubjectResWeekKejieNum},
                   {HINT_SUBJECTRESWEEKKEJIENUM_ADD, HINT_SUBJECTRESWEEKKEJIENUM_DELETE,
                    HINT_SUBJECTRESWEEKKEJIENUM_UPDATE},
                   view);
}

void ApplySubjectWeekWubieNum(CCourseDoc& doc, const WritePlan<jgSubjectResWeekWubieNum>& plan, void* view) {
    ApplyWritePlan(doc, plan,
                   {&CCourseDoc::AddSubjectResWeekWubieNum, &CCourseDoc::DeleteSubjectResWeekWubieNum,
                    &CCourseDoc::UpdateSubjectResWeekWubieNum},
                   {HINT_SUBJECTRESWEEKWUBIENUM_ADD, HINT_SUBJECTRESWEEKWUBIENUM_DELETE,
                    HINT_SUBJECTRESWEEKWUBIENUM_UPDATE},
                   view);
}

std::vector<SlotTag> SubjectStoredTags(const CourseDocData& d, const std::string& grade, const std::string& subject,
                                       const TimesliceList& slots) {
    std::vector<SlotTag> tags;
    tags.reserve(slots.size());
    // Unlike ReadGridTags, every slot gets an entry, tag 0 included, so the result has exactly
    // slots.size() entries in slot order.
    for (const Timeslice& ts : slots) tags.push_back({ts, d.SubjectResKepai.working.GetTag(grade, subject, ts)});
    return tags;
}

DayLimits SubjectDayLimits(const CourseDocData& d, const std::string& grade, const std::string& subject, int day) {
    const SubjectResDayNumIndex& t = d.SubjectResDayNum.working;
    // The index from FindBySubject is read with GetAtBySubject, its paired accessor. No row gives
    // all-zero limits, which DayLimits::Empty() reports as empty.
    const int i = t.FindBySubject(grade, subject, day);
    if (i < 0) return {};
    const jgSubjectResDayNum r = t.GetAtBySubject(i);
    return {r.mornum, r.aftnum, r.evenum, r.daynum};
}

int SubjectWeekKejieNum(const CourseDocData& d, const std::string& grade, const std::string& subject, int wubie,
                        int period) {
    const SubjectResWeekKejieNumIndex& t = d.SubjectResWeekKejieNum.working;
    // FindByGrade is likewise paired with GetAtByGrade. No row counts as 0, the same value the
    // planners treat as empty.
    const int i = t.FindByGrade(grade, subject, wubie, period);
    return i < 0 ? 0 : t.GetAtByGrade(i).num;
}

int SubjectWeekWubieNum(const CourseDocData& d, const std::string& grade, const std::string& subject, int wubie) {
    return d.SubjectResWeekWubieNum.working.GetNum(grade, subject, wubie);
}

// ---- teacher ----

WritePlan<jgTeacherResKepai> PlanTeacherTags(const CourseDocData& d, const std::vector<std::string>& teachers,
                                             const std::vector<SlotTag>& tags) {
    // Teachers no longer in the teacher table are dropped, so no restriction row is written for
    // them.
    const std::vector<std::string> targets = ExistingTeachers(d.TeacherInfo.working, teachers);
    const TeacherResKepaiIndex& table = d.TeacherResKepai.working;
    WritePlan<jgTeacherResKepai> plan;
    for (const SlotTag& st : tags) {
        for (const std::string& t : targets) {
            // Same order as PlanSubjectTags (slots outer, teachers inner) and the same tag 0 rule.
            const jgTeacherResKepai rec{t, st.ts, st.tag};
            plan.Put(rec, table.Contains(rec) != 0, st.tag == 0);
        }
    }
    return plan;
}

WritePlan<jgTeacherResDayNum> PlanTeacherDayNum(const CourseDocData& d, const std::vector<std::string>& teachers,
                                                const std::vector<int>& days, const DayLimits& l) {
    const std::vector<std::string> targets = ExistingTeachers(d.TeacherInfo.working, teachers);
    const TeacherResDayNumIndex& table = d.TeacherResDayNum.working;
    WritePlan<jgTeacherResDayNum> plan;
    for (int day : days) {
        for (const std::string& t : targets) {
            const jgTeacherResDayNum rec{t, day, l.mornum, l.aftnum, l.evenum, l.daynum};
            // Days are the outer loop and teachers the inner one; all-zero limits delete stored
            // rows and skip the rest.
            plan.Put(rec, table.Contains(rec) != 0, l.Empty());
        }
    }
    return plan;
}

WritePlan<jgTeacherResWeekKejieNum> PlanTeacherWeekKejieNum(const CourseDocData& d,
                                                            const std::vector<std::string>& teachers, int wubie,
                                                            int period, int num) {
    const std::vector<std::string> targets = ExistingTeachers(d.TeacherInfo.working, teachers);
    const TeacherResWeekKejieNumIndex& table = d.TeacherResWeekKejieNum.working;
    WritePlan<jgTeacherResWeekKejieNum> plan;
    for (const std::string& t : targets) {
        // Uses the same {0, period, wubie} timeslice that TeacherWeekKejieNum passes to Get.
        const jgTeacherResWeekKejieNum rec{t, Timeslice{0, period, wubie}, num};
        plan.Put(rec, table.Contains(rec) != 0, num == 0);
    }
    return plan;
}

WritePlan<jgTeacherResWeekWubieNum> PlanTeacherWeekWubieNum(const CourseDocData& d,
                                                            const std::vector<std::string>& teachers, int wubie,
                                                            int num) {
    const std::vector<std::string> targets = ExistingTeachers(d.TeacherInfo.working, teachers);
    const TeacherResWeekWubieNumIndex& table = d.TeacherResWeekWubieNum.working;
    WritePlan<jgTeacherResWeekWubieNum> plan;
    for (const std::string& t : targets) {
        const jgTeacherResWeekWubieNum rec{t, wubie, num};
        // A count of 0 deletes or skips, as for the other count tables.
        plan.Put(rec, table.Contains(rec) != 0, num == 0);
    }
    return plan;
}

// The teacher tables follow the subject Apply pattern, each with its own operations and hints.
void ApplyTeacherTags(CCourseDoc& doc, const WritePlan<jgTeacherResKepai>& plan, void* view) {
    ApplyWritePlan(doc, plan,
                   {&CCourseDoc::AddTeacherResKepai, &CCourseDoc::DeleteTeacherResKepai,
                    &CCourseDoc::UpdateTeacherResKepai},
                   {HINT_TEACHERRESKEPAI_ADD, HINT_TEACHERRESKEPAI_DELETE, HINT_TEACHERRESKEPAI_UPDATE}, view);
}

void ApplyTeacherDayNum(CCourseDoc& doc, const WritePlan<jgTeacherResDayNum>& plan, void* view) {
    ApplyWritePlan(doc, plan,
                   {&CCourseDoc::AddTeacherResDayNum, &CCourseDoc::DeleteTeacherResDayNum,
                    &CCourseDoc::UpdateTeacherResDayNum},
                   {HINT_TEACHERRESDAYNUM_ADD, HINT_TEACHERRESDAYNUM_DELETE, HINT_TEACHERRESDAYNUM_UPDATE}, view);
}

void ApplyTeacherWeekKejieNum(CCourseDoc& doc, const WritePlan<jgTeacherResWeekKejieNum>& plan, void* view) {
    ApplyWritePlan(doc, plan,
                   {&CCourseDoc::AddTeacherResWeekKejieNum, &CCourseDoc::DeleteTeacherResWeekKejieNum,
                    &CCourseDoc::UpdateTeacherResWeekKejieNum},
                   {HINT_TEACHERRESWEEKKEJIENUM_ADD, HINT_TEACHERRESWEEKKEJIENUM_DELETE,
                    HINT_TEACHERRESWEEKKEJIENUM_UPDATE},
                   view);
}

void ApplyTeacherWeekWubieNum(CCourseDoc& doc, const WritePlan<jgTeacherResWeekWubieNum>& plan, void* view) {
    ApplyWritePlan(doc, plan,
                   {&CCourseDoc::AddTeacherResWeekWubieNum, &CCourseDoc::DeleteTeacherResWeekWubieNum,
                    &CCourseDoc::UpdateTeacherResWeekWubieNum},
                   {HINT_TEACHERRESWEEKWUBIENUM_ADD, HINT_TEACHERRESWEEKWUBIENUM_DELETE,
                    HINT_TEACHERRESWEEKWUBIENUM_UPDATE},
                   view);
}

std::vector<SlotTag> TeacherStoredTags(const CourseDocData& d, const std::string& teacher, const TimesliceList& slots) {
    std::vector<SlotTag> tags;
    tags.reserve(slots.size());
    // Takes the tag field of whatever Get returns for the teacher and slot, giving one entry per
    // slot in slot order.
    for (const Timeslice& ts : slots) tags.push_back({ts, d.TeacherResKepai.working.Get(teacher, ts).tag});
    return tags;
}

DayLimits TeacherDayLimits(const CourseDocData& d, const std::string& teacher, int day) {
    const TeacherResDayNumIndex& t = d.TeacherResDayNum.working;
    // Find and GetAt are used as a pair; no row gives all-zero limits.
    const int i = t.Find(teacher, day);
    if (i < 0) return {};
    const jgTeacherResDayNum r = t.GetAt(i);
    return {r.mornum, r.aftnum, r.evenum, r.daynum};
}

int TeacherWeekKejieNum(const CourseDocData& d, const std::string& teacher, int wubie, int period) {
    // Reads num straight from Get without a Find, so a missing row yields whatever Get returns for
    // it.
    return d.TeacherResWeekKejieNum.working.Get(teacher, Timeslice{0, period, wubie}).num;
}

int TeacherWeekWubieNum(const CourseDocData& d, const std::string& teacher, int wubie) {
    const TeacherResWeekWubieNumIndex& t = d.TeacherResWeekWubieNum.working;
    // No row counts as 0.
    const int i = t.Find(teacher, wubie);
    return i < 0 ? 0 : t.GetAt(i).num;
}
