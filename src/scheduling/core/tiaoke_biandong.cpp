/*
 * Finds the classes, teachers and classrooms whose working timetable differs from the stored one.
 * For each entity, it takes the entity's run of rows in the matching index of both tables and
 * compares the counts. If the counts match, it compares the rows pairwise with SameLesson, which
 * looks only at the fields a timetable shows.
 */
#include "scheduling/core/tiaoke_biandong.h"

#include "document/course_doc.h"

namespace {

enum class Side { Banji, Teacher, Room };

bool SameLesson(Side side, const jgCourseAll& x, const jgCourseAll& y) {
    // These fields count for every view. Each side then adds the one field its own timetable shows
    // and its key does not fix: a class's view shows the teacher, while a teacher's or room's view
    // shows the class.
    if (x.ts.GetCode() != y.ts.GetCode() || x.subject != y.subject || x.hebanid != y.hebanid ||
        x.DanshuangID != y.DanshuangID || x.ds != y.ds || x.JiaoshiBanji != y.JiaoshiBanji || x.type != y.type)
        return false;
    switch (side) {
        case Side::Banji:
            return x.teacher == y.teacher;
        case Side::Teacher:
        case Side::Room:
            return x.banji == y.banji;
    }
    return true;
}

struct Run {
    int first = -1;
    int last = -1;
    // A key with no rows has first = -1, so Count is 0. For example, first 4 and last 6 give a
    // count of 3.
    int Count() const { return first < 0 ? 0 : last - first + 1; }
};

Run RunOf(Side side, const CourseAllIndex& t, const std::string& key) {
    switch (side) {
        case Side::Banji:
            return {t.FindFirstBanji(key), t.FindLastBanji(key)};
        case Side::Teacher:
            return {t.FindFirstTeacher(key), t.FindLastTeacher(key)};
        case Side::Room:
            return {t.FindFirstJiaoshiBanji(key), t.FindLastJiaoshiBanji(key)};
    }
    return {};
}

const jgCourseAll& RowOf(Side side, const CourseAllIndex& t, int i) {
    switch (side) {
        case Side::Banji:
            return t.GetAtByBanji(i);
        case Side::Teacher:
            return t.GetAtByTeacher(i);
        case Side::Room:
            break;
    }
    return t.GetAtByJiaoshiBanji(i);
}

bool Changed(Side side, const CourseAllIndex& stored, const CourseAllIndex& working, const std::string& key) {
    const Run s = RunOf(side, stored, key);
    const Run w = RunOf(side, working, key);
    // A lesson added or removed for the key changes the count. Equal counts still need the
    // row-by-row check, because a moved lesson keeps the count the same.
    if (s.Count() != w.Count()) return true;
    for (int k = 0; k < s.Count(); ++k)
        if (!SameLesson(side, RowOf(side, stored, s.first + k), RowOf(side, working, w.first + k))) return true;
    return false;
}

template <class Table>
std::vector<std::string> NamesByPinyin(const Table& table) {
    std::vector<std::string> out;
    for (int i = 0; i < table.GetCount(); ++i) out.push_back(table.GetAtByPinyin(i).quancheng);
    return out;
}

}  // namespace

BiandongSets ComputeBiandong(const CourseDocData& data) {
    BiandongSets sets;
    const CourseAllIndex& stored = data.CourseAll.stored;
    const CourseAllIndex& working = data.CourseAll.working;
    const BanjiInfoIndex& banjis = data.BanjiInfo.working;
    for (int i = 0; i < banjis.GetCount(); ++i)
        if (Changed(Side::Banji, stored, working, banjis.GetAt(i).ID)) sets.banjis.Insert(banjis.GetAt(i));
    const TeacherInfoIndex& teachers = data.TeacherInfo.working;
    for (int i = 0; i < teachers.GetCount(); ++i)
        if (Changed(Side::Teacher, stored, working, teachers.GetAt(i).ID)) sets.teachers.Insert(teachers.GetAt(i));
    const JiaoshiBanjiInfoIndex& rooms = data.JiaoshiBanjiInfo.working;
    for (int i = 0; i < rooms.GetCount(); ++i)
        if (Changed(Side::Room, stored, working, rooms.GetAt(i).ID)) sets.rooms.Insert(rooms.GetAt(i));
    return sets;
}

std::vector<std::string> BanjiNames(const BanjiInfoIndex& banjis) {
    std::vector<std::string> out;
    for (int i = 0; i < banjis.GetCount(); ++i) out.push_back(banjis.GetAt(i).quancheng);
    return out;
}

std::vector<std::string> TeacherNames(const TeacherInfoIndex& teachers) { return NamesByPinyin(teachers); }
std::vector<std::string> RoomNames(const JiaoshiBanjiInfoIndex& rooms) { return NamesByPinyin(rooms); }
