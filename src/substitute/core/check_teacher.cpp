/*
 * Pure helpers behind the check-teacher view: they collect the marked slots, sort the teachers
 * into busy and free tables by counting each teacher's lessons at those slots, and turn a table
 * into list rows.
 */
#include "substitute/core/check_teacher.h"

TimesliceList CollectKejie(const SchoolStructure& school, const std::function<bool(const Timeslice&)>& isMarked) {
    TimesliceList chosen;
    // Each slot is placed with InsertTimesliceSorted, so the result is ordered whatever order
    // school.slots has.
    for (const Timeslice& ts : school.slots)
        if (isMarked(ts)) InsertTimesliceSorted(chosen, ts);
    return chosen;
}

TeacherAvailability CheckTeachers(const TeacherInfoIndex& teachers, const CourseAllIndex& timetable,
                                  const TimesliceList& slots) {
    TeacherAvailability out;
    // Without this test, busyAt == 0 would equal the slot count and every teacher would land in
    // busy.
    if (slots.empty()) return out;
    for (int i = 0; i < teachers.GetCount(); ++i) {
        const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
        int busyAt = 0;
        for (const Timeslice& ts : slots)
            if (timetable.IsTeacherBusy(t.ID, ts)) ++busyAt;
        // Example with 3 slots: a teacher busy at 3 goes to busy, at 0 to free, and at 1 or 2 to
        // neither.
        if (busyAt == static_cast<int>(slots.size()))
            out.busy.Insert(t);
        else if (busyAt == 0)
            out.free.Insert(t);
    }
    return out;
}

std::vector<AvailabilityRow> AvailabilityRows(const TeacherInfoIndex& table,
                                              const std::optional<std::string>& groupId,
                                              const JiaoyanInfoIndex& groups) {
    std::vector<AvailabilityRow> rows;
    for (int i = 0; i < table.GetCount(); ++i) {
        const jgTeacherInfo& t = table.GetAtByPinyin(i);
        if (groupId && t.jiaoyanzu != *groupId) continue;
        const int g = groups.FindById(t.jiaoyanzu);
        rows.push_back({t.quancheng, g >= 0 ? groups.GetAt(g).quancheng : std::string(), t.phone, t.ID});
    }
    return rows;
}
