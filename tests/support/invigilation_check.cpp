/*
 * Builds random exam plans into a SchoolDoc from one seeded generator, and checks an arranged duty
 * table against the plan's tables and options. GenerateExamPlan adds grades, classes, subjects,
 * teachers with their teaching rows, rooms with seated classes, sessions with items, item rooms
 * and teacher pools, and most-count rows, in that order, so each row's references exist when it is
 * added. CheckInvigilationInvariants reads the tables, the duties, the engine's placed count and
 * its log, and returns one readable line per broken rule. The anonymous helpers answer the lookups
 * that it and the exclusion test share.
 */
#include "support/invigilation_check.h"

#include <algorithm>
#include <random>

#include "model/identifiers.h"
#include "platform/format.h"

namespace {

std::string Id3(int n) { return FormatZeroPadded(n, 3); }

// The subject an exclusion tests, or empty when one of its references is missing.
std::string ExclusionSubject(const JiankaoTables& t, const std::string& teacher, const std::string& xiangmu) {
    if (t.TeacherInfo.FindById(teacher) < 0 || t.XiangmuInfo.FindById(xiangmu) < 0) return {};
    const std::string s = t.XiangmuInfo.GetById(xiangmu).subject;
    // An item whose subject is empty or not in the subject table excludes no teacher.
    return !s.empty() && t.SubjectInfo.FindById(s) >= 0 ? s : std::string{};
}

// Classes seated in the room, taken from the run of Kaochang_Banji rows between the room's first
// and last index. The list is empty for an unknown room, and the f >= 0 test keeps the loop from
// running when the room seats no class.
std::vector<std::string> Seated(const JiankaoTables& t, const std::string& kaochang) {
    std::vector<std::string> out;
    if (t.KaochangInfo.FindById(kaochang) < 0) return out;
    const int f = t.Kaochang_Banji.FindFirstByKaochang(kaochang);
    for (int i = f; f >= 0 && i <= t.Kaochang_Banji.FindLastByKaochang(kaochang); ++i)
        out.push_back(t.Kaochang_Banji.GetAt(i).banji);
    return out;
}

// A duty breaks an exclusion when an option set to 1 forbids the teacher from watching the item's
// subject: teaching that subject anywhere, teaching it to a class seated in the room, or teaching
// it to the grade (the class's parent id) of a seated class. A duty whose teacher, item or subject
// is missing never counts as excluded.
bool Excluded(const JiankaoTables& t, const JiankaoOptions& o, const jgKaochang_Teacher& d) {
    const std::string s = ExclusionSubject(t, d.teacher, d.xiangmu);
    if (s.empty()) return false;
    if (o.buneng_kemu == 1 && t.TeacherXuanke.ContainsTeacherSubject(d.teacher, s)) return true;
    for (const std::string& b : Seated(t, d.kaochang)) {
        if (b.empty()) continue;
        if (o.buneng_banji_kemu == 1 && t.TeacherXuanke.Find(d.teacher, b, s) >= 0) return true;
        if (o.buneng_nianji_kemu == 1 && t.TeacherXuanke.ContainsTeacherGradeSubject(d.teacher, GetParentId(b), s))
            return true;
    }
    return false;
}

// True when the teacher has a most-count row and already holds that many duties; a teacher with no
// row never reaches a limit.
bool AtMost(const JiankaoTables& t, const Kaochang_TeacherIndex& duties, const std::string& teacher) {
    const int i = t.Teacher_JiankaoCishu.Find(teacher);
    return i >= 0 && duties.CountTeacher(teacher) >= t.Teacher_JiankaoCishu.GetAt(i).zuiduo_num;
}

std::string Text(const jgKaochang_Teacher& d) { return d.changci + "/" + d.xiangmu + "/" + d.kaochang + "/" + d.teacher; }

// Counts the duties of one item in one room by walking the room's run in the duties' by-room order
// and keeping those of the item.
int DutiesOfRoom(const Kaochang_TeacherIndex& duties, const std::string& xiangmu, const std::string& kaochang) {
    int n = 0;
    const int f = duties.FindFirstByKaochang(kaochang);
    for (int i = f; f >= 0 && i <= duties.FindLastByKaochang(kaochang); ++i)
        if (duties.GetAtByKaochang(i).xiangmu == xiangmu) ++n;
    return n;
}

// Counts matches that do not overlap, because each search restarts after the previous match: "aa"
// occurs twice in "aaaa".
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
    return n;
}

}  // namespace

void GenerateExamPlan(SchoolDoc& doc, const ExamPlanShape& shape, unsigned seed) {
    std::mt19937 gen(seed);
    // Draws an int in [lo, hi], both ends included. Every draw advances the one generator, so the
    // same seed and shape give the same plan.
    auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    std::vector<std::string> classes;
    for (int g = 1; g <= shape.grades; ++g) {
        doc.Grade(Id3(g));
        for (int c = 1; c <= shape.classesPerGrade; ++c) {
            // A class id is the grade's three digits followed by a two-digit class number: grade
            // 2, class 3 gives 00203.
            classes.push_back(Id3(g) + FormatZeroPadded(c, 2));
            doc.Class(classes.back());
        }
    }
    for (int s = 1; s <= shape.subjects; ++s) doc.Subject("S" + FormatZeroPadded(s, 2));
    std::vector<std::string> teachers;
    for (int t = 1; t <= shape.teachers; ++t) {
        teachers.push_back("T" + Id3(t));
        doc.Teacher(teachers.back(), "教师" + Id3(t));
        const int n = pick(1, 3);
        for (int k = 0; k < n; ++k) {
            const std::string subject = "S" + FormatZeroPadded(pick(1, shape.subjects), 2);
            const std::string banji = classes[static_cast<std::size_t>(pick(0, static_cast<int>(classes.size()) - 1))];
            // A repeated draw of the same class and subject is skipped, so a teacher can end with
            // fewer teaching rows than the n drawn.
            if (doc.Data().TeacherXuanke.working.Find(teachers.back(), banji, subject) < 0)
                doc.Xuanke(teachers.back(), banji, subject, 4);
        }
    }
    for (int r = 1; r <= shape.roomsPerSession; ++r) {
        doc.Kaochang("K" + Id3(r), "考场" + Id3(r));
        // Most rooms seat a class or two; some seat none.
        if (r % 7 != 0) doc.KaochangBanji("K" + Id3(r), classes[static_cast<std::size_t>(r) % classes.size()]);
        // With 9 classes, room 3 seats classes[3] and classes[15 % 9 = 6], room 7 seats none, and
        // room 21 seats only classes[105 % 9 = 6].
        if (r % 3 == 0) doc.KaochangBanji("K" + Id3(r), classes[static_cast<std::size_t>(r * 5) % classes.size()]);
    }
    int item = 0;
    for (int s = 1; s <= shape.sessions; ++s) {
        const std::string changci = "C" + FormatZeroPadded(s, 2);
        doc.Changci(changci, "场次" + FormatZeroPadded(s, 2), DateTime::FromFields(2024, 6, s));
        for (int k = 0; k < shape.itemsPerSession; ++k) {
            const std::string xiangmu = "X" + Id3(++item);
            doc.Xiangmu(xiangmu, changci, "S" + FormatZeroPadded(pick(1, shape.subjects), 2), "项目" + Id3(item));
            // Rooms are dealt round robin among the session's items. With 8 rooms and 2 items,
            // item 0 gets K001, K003, K005 and K007, and item 1 gets K002, K004, K006 and K008;
            // each room needs shape.invigilators teachers.
            for (int r = k + 1; r <= shape.roomsPerSession; r += shape.itemsPerSession)
                doc.XiangmuKaochang(xiangmu, "K" + Id3(r), shape.invigilators);
            std::vector<std::string> pool = teachers;
            std::shuffle(pool.begin(), pool.end(), gen);
            // The pool is a prefix of the shuffled teachers, its size drawn from poolMin..poolMax
            // and capped at the teacher count, so a pool never names a teacher twice.
            pool.resize(static_cast<std::size_t>(std::min<int>(pick(shape.poolMin, shape.poolMax), shape.teachers)));
            for (const std::string& t : pool) doc.XiangmuTeacher(xiangmu, t);
        }
    }
    // With the defaults (4 rows, 24 teachers), teachers T001, T004, T007 and T010 get most counts
    // 1, 2, 3 and 1.
    for (int c = 0; c < shape.cishuRows && c < shape.teachers; ++c)
        doc.JiankaoCishu(teachers[static_cast<std::size_t>(c * 3) % teachers.size()], 1 + c % 3);
}

std::vector<std::string> CheckInvigilationInvariants(const JiankaoTables& t, const Kaochang_TeacherIndex& duties,
                                                     const JiankaoOptions& o, int placed, const std::string& log,
                                                     bool wholeRun) {
    std::vector<std::string> out;
    // Each duty is compared only with the next one in GetAt order. A second duty of a teacher in
    // the same session is caught only where that order puts the two side by side.
    for (int i = 0; i + 1 < duties.GetCount(); ++i) {
        const jgKaochang_Teacher a = duties.GetAt(i), b = duties.GetAt(i + 1);
        if (a.changci == b.changci && a.teacher == b.teacher)
            out.push_back("teacher " + a.teacher + " twice in session " + a.changci);
    }
    for (int i = 0; i < duties.GetCount(); ++i) {
        const jgKaochang_Teacher d = duties.GetAt(i);
        // The room row is looked up by session and room, and it must belong to the duty's item; a
        // room row of another item in the same session also fails.
        const int row = t.Xiangmu_Kaochang.Find(d.changci, d.kaochang);
        if (row < 0 || t.Xiangmu_Kaochang.GetAtByChangci(row).xiangmu != d.xiangmu)
            out.push_back("duty " + Text(d) + " names no item room");
        if (t.Xiangmu_Teacher.Find(d.xiangmu, d.teacher) < 0)
            out.push_back("duty " + Text(d) + ": teacher not paired with the item");
        if (Excluded(t, o, d)) out.push_back("duty " + Text(d) + " breaks the exclusion");
    }
    for (int i = 0; i < t.Teacher_JiankaoCishu.GetCount(); ++i) {
        const jgTeacherJiankaoCishu c = t.Teacher_JiankaoCishu.GetAt(i);
        if (duties.CountTeacher(c.teacher) > c.zuiduo_num)
            out.push_back("teacher " + c.teacher + " above the most count " + FormatInt(c.zuiduo_num));
    }
    int complete = 0;
    for (int i = 0; i < t.Xiangmu_Kaochang.GetCount(); ++i) {
        const jgXiangmu_Kaochang r = t.Xiangmu_Kaochang.GetAt(i);
        const int n = DutiesOfRoom(duties, r.xiangmu, r.kaochang);
        const std::string room = r.xiangmu + "/" + r.kaochang;
        // A room that needs zero or a negative number of teachers allows no duties, yet it is
        // still counted as complete below.
        if (n > std::max(r.teacher_num, 0)) out.push_back("room " + room + " above its number");
        // Example: a room that needs 2 teachers is complete with 2 duties and short with 1; with 3
        // duties it is above its number and not complete.
        if (r.teacher_num <= 0 || n == r.teacher_num) {
            ++complete;
            continue;
        }
        // A stopped run may leave rooms short that later passes would have filled, so the log
        // check and the eligible-teacher check apply to whole runs only.
        if (!wholeRun) continue;
        const std::string line = t.XiangmuInfo.GetById(r.xiangmu).name + "  " +
                                 t.KaochangInfo.GetById(r.kaochang).name + "  没有安排完成:";
        // The engine is expected to write exactly one line per short room, built from the item's
        // name and the room's name as here.
        if (Occurrences(log, line) != 1) out.push_back("short room " + room + " without exactly one log line");
        const int f = t.Xiangmu_Teacher.FindFirstXiangmu(r.xiangmu);
        for (int k = f; f >= 0 && k <= t.Xiangmu_Teacher.FindLastXiangmu(r.xiangmu); ++k) {
            const jgKaochang_Teacher d{r.changci, r.kaochang, r.xiangmu, t.Xiangmu_Teacher.GetAt(k).teacher};
            // A short room passes only when each teacher paired with its item is already busy in
            // that session, has reached a most count, or is excluded; any other teacher could have
            // filled the room.
            if (!duties.HasTeacherInChangci(d.teacher, d.changci) && !AtMost(t, duties, d.teacher) &&
                !Excluded(t, o, d))
                out.push_back("short room " + room + " leaves eligible teacher " + d.teacher);
        }
    }
    // Complete rooms include those that need no teachers, so the engine's placed count must
    // include them too.
    if (complete != placed)
        out.push_back("placed " + FormatInt(placed) + " but " + FormatInt(complete) + " rooms complete");
    return out;
}
