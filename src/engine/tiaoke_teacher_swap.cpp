// Exchanging two lessons of a teacher timetable: each moves inside its own class, and
// what each class has at the other slot moves the other way.
#include "engine/tiaoke_steps.h"

using namespace tiaoke;

namespace {

// CheckSwapTeacherCourse uses kTextC for combined lessons, kTextW when the first lesson has type
// 3, and kTextD when the second has type 3.
constexpr const char* kTextC = "教师调课不支持合班课的调整!\r\n要调整合班课请转到相应的班级课表再进行调整.";
constexpr const char* kTextD = "教师调课不支持单双课的调整!\r\n要调整合班课请转到相应的班级课表再进行调整.";
constexpr const char* kTextW = "教师调课不支持单双周课的调整!\r\n要调整合班课请转到相应的班级课表再进行调整.";

// Unlike Swap::Refuse, the two lessons named in the text are given on each call.
Step Reason(const PaikeCheckContext& c, int indicator, int code, const jgCourseAll& x, const jgCourseAll& y) {
    if (!Texts(c)) return std::string();
    return GetSwapYuanyinText(indicator, code, c, x, y);
}

Step Code(const PaikeCheckContext& c, int indicator, int code, const jgCourseAll& x, const jgCourseAll& y) {
    return code < 0 ? Step() : Reason(c, indicator, code, x, y);
}

// The whole-school limit of a subject arriving at a slot, `extra` lessons added.
Step Quanxiao(const PaikeCheckContext& c, const std::string& subject, const Timeslice& at, int extra,
              const jgCourseAll& x, const jgCourseAll& y) {
    // `extra` counts lessons of the subject arriving beyond the one being tested.
    return CheckSubjectQuanxiao(c, subject, at, extra) ? Step() : Reason(c, 1, 3, x, y);
}

// x's classroom arriving at `at`, unless empty or the room of a lesson leaving that slot.
Step RoomArriving(const PaikeCheckContext& c, const jgCourseAll& x, const Timeslice& at, const std::string& leaving1,
                  const std::string& leaving2, const jgCourseAll& y) {
    const std::string& room = x.JiaoshiBanji;
    // leaving1 and leaving2 are the rooms freed at `at` by the same exchange.
    if (room.empty() || room == leaving1 || room == leaving2) return {};
    return Lessons(c).IsJiaoshiBanjiBusy(room, at) ? Reason(c, 1, 13, x, y) : Step();
}

// The fixed-lesson and subject steps (without the whole-school step) of x at y's slot and,
// when y has a subject, of y at x's slot.
Step SubjectsInClass(const PaikeCheckContext& c, const jgCourseAll& x, const jgCourseAll& y) {
    // With equal subjects, each slot keeps that subject, so neither lesson is tested.
    if (x.subject == y.subject) return {};
    const auto steps = [&](const jgCourseAll& l, const Timeslice& at, int indicator) -> Step {
        for (int k = 0; k < kSubjectSteps; ++k) {
            // Step 3, the whole-school limit, is left out here; CheckSwapTeacherPutongke tests it
            // through Quanxiao with extra counts.
            if (k == 3) continue;
            QH_RUN(Code(c, indicator, SwapSubjectStep(c, k, l.banji, l.subject, l.ts, at), x, y));
        }
        return {};
    };
    // x's fixed tag is tested even when its subject is empty.
    if (SubjectTag(c, x.banji, x.subject, x.ts) == 2) return Reason(c, 1, 0, x, y);
    if (!x.subject.empty()) QH_RUN(steps(x, y.ts, 1));
    if (!y.subject.empty()) {
        if (SubjectTag(c, y.banji, y.subject, y.ts) == 2) return Reason(c, 0, 0, x, y);
        QH_RUN(steps(y, x.ts, 0));
    }
    return {};
}

}  // namespace

// Compares every identifying field, with the slot compared through GetCode, and returns 1 or 0;
// `lock` is not compared.
int IsSameCourse(const jgCourseAll& x, const jgCourseAll& y) {
    return x.banji == y.banji && x.subject == y.subject && x.teacher == y.teacher && x.ts.GetCode() == y.ts.GetCode() &&
                   x.id == y.id && x.DanshuangID == y.DanshuangID && x.hebanid == y.hebanid && x.ds == y.ds &&
                   x.JiaoshiBanji == y.JiaoshiBanji && x.type == y.type
               ? 1
               : 0;
}

std::string CheckSwapTeacherPutongkeKong(const PaikeCheckContext& c, const jgCourseAll& a, const jgCourseAll& empty) {
    // What a's class holds at the empty slot decides which class-level validator runs; types
    // outside 0 to 4 pass.
    const jgCourseAll x = CellAt(c, a.banji, empty.ts).first;
    switch (x.type) {
        case 0: return CheckSwapPutongkeKong(c, a, x);
        case 1: return CheckSwapPutongke(c, a, x);
        case 4: return CheckSwapPutongkeZixi(c, a, x);
        case 2:
            return Fixed(c, "教师调课不支持合班课的调整!\r\n请转到相关班级课表再进行调整.\r\n提示:班级的另外一节课是合班课");
        case 3:
            return Fixed(c, "教师调课不支持单双课的调整!\r\n请转到相关班级课表再进行调整.\r\n提示:班级的另外一节课是双周课");
        default: return "OK";
    }
}

std::string CheckSwapTeacherPutongke(const PaikeCheckContext& c, const jgCourseAll& a, const jgCourseAll& b) {
    // Two lessons of one class are a plain class swap.
    if (a.banji == b.banji) return CheckSwapPutongke(c, a, b);
    if (a.ts == b.ts) return Fixed(c, "同一节课!");
    // Only a's half-day is matched against b's; the reverse fit is not tested.
    const int h = a.ts.wubie;
    const int g = b.ts.wubie;
    if (h == 0 && g != 0) return Fixed(c, "早读只能安排在早读时间");
    if ((h == 1 || h == 2) && g != 1 && g != 2) return Fixed(c, "正课只能安排在上午或下午");
    if (h == 3 && g != 3) return Fixed(c, "晚自习只能安排在晚上");

    // l1 (a) moves from sa to sb and l2 moves from sb to sa in a's class. l3 (b) moves from sb to
    // sa and l4 moves from sa to sb in b's class.
    const Timeslice& sa = a.ts;
    const Timeslice& sb = b.ts;
    const jgCourseAll& l1 = a;
    const jgCourseAll l2 = CellAt(c, a.banji, sb).first;
    const jgCourseAll& l3 = b;
    const jgCourseAll l4 = CellAt(c, b.banji, sa).first;

    if (On(c, 12)) {
        // Each lock refusal names the locked lesson first.
        if (l1.lock != 0) return *Reason(c, 1, 18, l1, l2);
        if (l2.lock != 0) return *Reason(c, 1, 18, l2, l1);
        if (l3.lock != 0) return *Reason(c, 1, 18, l3, l4);
        if (l4.lock != 0) return *Reason(c, 1, 18, l4, l3);
    }
    if (l2.type == 3 || l4.type == 3)
        return Fixed(c, "教师调课暂不支持单双周课!\r\n请转到相关班级课表再进行调整.\r\n提示:要调动课节的班级的另外一节课为单双周课");
    if (l2.type == 2 || l4.type == 2)
        return Fixed(c, "教师调课暂不支持合班课周课!\r\n请转到相关班级课表再进行调整.\r\n提示:要调动课节的班级的另外一节课为合班课");

    // Example: s1 = s4 = P, with s2 and s3 different. P is tested at sb with extra 1 twice, once
    // from l1's branch and once from l4's, since both bring P to sb.
    if (On(c, 6)) {
        const std::string& s1 = l1.subject;
        const std::string& s2 = l2.subject;
        const std::string& s3 = l3.subject;
        const std::string& s4 = l4.subject;
        if (!s1.empty()) {
            if (s1 != s4) QH_RUN(Quanxiao(c, s1, sb, 0, l1, l2));
            else if (s1 != s2) QH_RUN(Quanxiao(c, s1, sb, 1, l1, l2));
        }
        if (!s2.empty()) {
            if (s2 != s3) {
                if (s2 != s1 && s2 != s4) QH_RUN(Quanxiao(c, s2, sa, 0, l2, l1));
            } else if (s2 != s1) {
                QH_RUN(Quanxiao(c, s2, sa, 1, l2, l1));
            }
        }
        if (!s3.empty()) {
            if (s3 != s2) {
                if (s3 != s4 && s3 != s1) QH_RUN(Quanxiao(c, s3, sa, 0, l3, l4));
            } else if (s3 != s4) {
                QH_RUN(Quanxiao(c, s3, sa, 1, l3, l4));
            }
        }
        if (!s4.empty()) {
            if (s4 != s1) {
                if (s4 != s3 && s4 != s2) QH_RUN(Quanxiao(c, s4, sb, 0, l4, l3));
            } else if (s4 != s3) {
                QH_RUN(Quanxiao(c, s4, sb, 1, l4, l3));
            }
        }
    }

    // The teacher of a and b keeps one lesson at each slot; only the teachers of the
    // lessons moved along are tested.
    if (b.teacher != l2.teacher) {
        if (!l2.teacher.empty())
            for (int k = 0; k < kTeacherSteps; ++k)
                QH_RUN(Code(c, 1, SwapTeacherStep(c, k, l2.teacher, sb, sa), l2, l1));
        if (!l4.teacher.empty())
            for (int k = 0; k < kTeacherSteps; ++k)
                QH_RUN(Code(c, 1, SwapTeacherStep(c, k, l4.teacher, sa, sb), l4, l3));
    }

    // sb is left by l2 and l3, and sa by l1 and l4, so those rooms count as free at the target.
    QH_RUN(RoomArriving(c, l1, sb, l2.JiaoshiBanji, l3.JiaoshiBanji, l2));
    QH_RUN(RoomArriving(c, l2, sa, l1.JiaoshiBanji, l4.JiaoshiBanji, l1));
    QH_RUN(RoomArriving(c, l3, sa, l4.JiaoshiBanji, l1.JiaoshiBanji, l4));
    QH_RUN(RoomArriving(c, l4, sb, l3.JiaoshiBanji, l2.JiaoshiBanji, l3));

    // Subject rules run within each class for its own pair of moved lessons.
    QH_RUN(SubjectsInClass(c, l1, l2));
    QH_RUN(SubjectsInClass(c, l3, l4));
    return "OK";
}

std::string CheckSwapTeacherCourse(const PaikeCheckContext& c, const jgCourseAll& f, const jgCourseAll& s) {
    // Only empty or ordinary first lessons go on; type 2 and type 3 get fixed texts, and other
    // types an empty string.
    if (f.type == 2) return Fixed(c, kTextC);
    if (f.type == 3) return Fixed(c, kTextW);
    if (f.type != 0 && f.type != 1) return {};
    switch (s.type) {
        case 0: return f.type == 0 ? Fixed(c, "都是空课!") : CheckSwapTeacherPutongkeKong(c, f, s);
        // An empty first cell swaps roles, so the ordinary lesson s is the one moving.
        case 1: return f.type == 0 ? CheckSwapTeacherPutongkeKong(c, s, f) : CheckSwapTeacherPutongke(c, f, s);
        case 2: return Fixed(c, kTextC);
        case 3: return Fixed(c, kTextD);
        default: return {};
    }
}
