/*
 * Builds what a timetable cell shows from the working lesson index. FindLessonRun locates the
 * range of lessons a class, teacher or classroom has at a slot. GetCellTexts turns that range into
 * up to two three-line text blocks, the layout kind and the lesson the cell keeps. Names are
 * looked up by id in the subject, teacher, class and room tables, and a missing record gives an
 * empty string rather than an error.
 */
#include "controls/core/cell_texts.h"

#include "document/course_doc.h"

namespace {

template <class Table>
const auto* Find(const Table& table, const std::string& id) {
    // FindById gives a negative index for an unknown id, which becomes nullptr here.
    const int i = table.FindById(id);
    return i < 0 ? nullptr : &table.GetAt(i);
}

std::string SubjectName(const CourseDocData& d, const std::string& id) {
    const auto* r = Find(d.SubjectInfo.working, id);
    return r ? r->quancheng : std::string();
}
std::string TeacherName(const CourseDocData& d, const std::string& id) {
    const auto* r = Find(d.TeacherInfo.working, id);
    return r ? r->quancheng : std::string();
}
std::string ClassName(const CourseDocData& d, const std::string& id) {
    const auto* r = Find(d.BanjiInfo.working, id);
    return r ? r->jiancheng : std::string();
}

// Index i counts in the order of the given kind, so the same i names different lessons for
// classes, teachers and classrooms.
const jgCourseAll& LessonAt(const CourseAllIndex& index, CellKind kind, int i) {
    switch (kind) {
    case CellKind::Banji: return index.GetAtByBanji(i);
    case CellKind::Teacher: return index.GetAtByTeacher(i);
    default: return index.GetAtByJiaoshiBanji(i);
    }
}

}  // namespace

std::string RoomLabel(const CourseDocData& d, const std::string& room) {
    if (room.empty()) return {};
    const auto* r = Find(d.JiaoshiBanjiInfo.working, room);
    if (!r) return {};
    return "[" + (r->jiancheng.empty() ? r->quancheng : r->jiancheng) + "]";
}

LessonRun FindLessonRun(const CourseDocData& d, CellKind kind, const std::string& key, const Timeslice& ts) {
    const CourseAllIndex& index = d.CourseAll.working;
    LessonRun run;
    switch (kind) {
    case CellKind::Banji:
        run.first = index.FindFirstBanjiAt(key, ts);
        run.last = index.FindLastBanjiAt(key, ts);
        break;
    case CellKind::Teacher:
        run.first = index.FindFirstTeacherAt(key, ts);
        run.last = index.FindLastTeacherAt(key, ts);
        break;
    case CellKind::JiaoshiBanji:
        run.first = index.FindFirstJiaoshiBanjiAt(key, ts);
        run.last = index.FindLastJiaoshiBanjiAt(key, ts);
        break;
    }
    // A missing first lesson or an inverted range is reset to first and last -1, so callers need
    // to test only first < 0.
    if (run.first < 0 || run.last < run.first) run = LessonRun{};
    return run;
}

CellTexts GetCellTexts(const CourseDocData& d, CellKind kind, OddEvenRoom rule, int first, int last,
                       const Timeslice& ts) {
    const CourseAllIndex& index = d.CourseAll.working;
    CellTexts out;
    // No lesson at the slot: the cell is still applied, as empty, with kind 0 and a lesson that
    // holds only the slot.
    if (first < 0 || last < first || last >= index.GetCount()) {
        out.apply = true;
        out.lesson.ts = ts;
        return out;
    }
    const auto at = [&](int i) -> const jgCourseAll& { return LessonAt(index, kind, i); };
    const jgCourseAll& head = at(first);
    const int type = head.type;
    STR3_RCT* b = out.text;
    // Each shown lesson becomes the kept lesson in turn, so after a loop the cell keeps the last
    // one visited.
    const auto visit = [&](int i) {
        out.lesson = at(i);
        out.visited.push_back(i);
    };
    // The second line of a lesson: teacher in class cells, class otherwise.
    const auto who = [&](const jgCourseAll& l) {
        return kind == CellKind::Banji ? TeacherName(d, l.teacher) : ClassName(d, l.banji);
    };
    // The third line: the room, or the teacher in classroom cells.
    const auto third = [&](const jgCourseAll& l) {
        return kind == CellKind::JiaoshiBanji ? TeacherName(d, l.teacher) : RoomLabel(d, l.JiaoshiBanji);
    };

    switch (type) {
    case 0: visit(first); break;
    case 1:
        visit(first);
        b[0].str[0] = SubjectName(d, head.subject);
        b[0].str[1] = who(head);
        b[0].str[2] = third(head);
        break;
    case 2:
        if (kind == CellKind::Banji) {
            visit(first);
            b[0].str[0] = SubjectName(d, head.subject);
            b[0].str[1] = TeacherName(d, head.teacher) + "(合班)";
            b[0].str[2] = RoomLabel(d, head.JiaoshiBanji);
        } else {
            b[0].str[0] = SubjectName(d, head.subject);
            // At most five classes are listed, each followed by a space, and "..." is appended for
            // a longer run; a run of 7 shows five names and then "...".
            for (int i = first; i <= last && i < first + 5; ++i) {
                visit(i);
                b[0].str[1] += ClassName(d, at(i).banji) + " ";
            }
            if (last - first + 1 > 5) b[0].str[1] += "...";
            b[0].str[2] = third(out.lesson);
        }
        break;
    case 3:
        for (int i = first; i <= last; ++i) {
            visit(i);
            const jgCourseAll& l = at(i);
            const bool odd = l.ds == 1;
            STR3_RCT& block = b[odd ? 0 : 1];
            block.str[0] = SubjectName(d, l.subject);
            block.str[1] = who(l) + (odd ? "(单)" : "(双)");
            const std::string line3 = third(l);
            // In class cells the odd block's room is appended, so several odd lessons at one slot
            // show all their rooms. Otherwise the third line is replaced for classroom cells,
            // under LastWritten, or when the new value is non-empty, so LastWithRoom keeps an
            // earlier room.
            if (kind == CellKind::Banji && odd) block.str[2] += line3;
            else if (kind == CellKind::JiaoshiBanji || rule == OddEvenRoom::LastWritten || !line3.empty())
                block.str[2] = line3;
        }
        break;
    case 4:
        // Teacher cells do not show type 4, and unknown types show nothing; apply stays false so
        // the cell is left as it is.
        if (kind == CellKind::Teacher) return CellTexts{};
        visit(first);
        b[0].str[0] = SubjectName(d, head.subject);
        b[0].str[2] = kind == CellKind::Banji ? RoomLabel(d, head.JiaoshiBanji) : ClassName(d, head.banji);
        break;
    default: return CellTexts{};
    }
    out.apply = true;
    out.kind = type;
    // Type 0 is shown like an empty slot: the visited lesson is dropped and only the slot is kept.
    if (type == 0) {
        out.lesson = jgCourseAll{};
        out.lesson.ts = ts;
        out.visited.clear();
    }
    return out;
}
