// Exchanging the lessons of two cells of a class timetable.
#include "engine/tiaoke_steps.h"

using namespace tiaoke;

namespace {

// One member call: the member's first and second lesson, which the reason texts name.
struct Swap {
    // Members are references, so a Swap lives only within the validator call or loop pass that
    // builds it.
    const PaikeCheckContext& c;
    const jgCourseAll& first;
    const jgCourseAll& second;

    // Always yields a refusal: an empty string when texts are off, else GetSwapYuanyinText's text
    // for this indicator and code. Here indicator 1 marks a check on `first` and 0 a check on
    // `second`.
    Step Refuse(int indicator, int code) const {
        if (!Texts(c)) return std::string();
        return GetSwapYuanyinText(indicator, code, c, first, second);
    }
    // Turns the -1 of the step functions into a pass.
    Step Code(int indicator, int code) const { return code < 0 ? Step() : Refuse(indicator, code); }
    Step Text(const char* text) const { return Fixed(c, text); }

    Step Lock(const jgCourseAll& x, int indicator) const {
        // A lock refuses with code 18 only while switch 12 is on.
        return On(c, 12) && x.lock != 0 ? Refuse(indicator, 18) : Step();
    }
    // The subject type of x against the half-day of the slot it would move to.
    Step SlotKind(const jgCourseAll& x, int wubie) const {
        // Types other than 1, 2 and 3 fit any half-day. That includes 4 and 0, the value for a
        // missing subject.
        switch (SubjectType(c, x.subject)) {
            case 1:
                if (wubie != 1 && wubie != 2) return Text("正课只能安排在上午或下午时段!");
                break;
            case 2:
                if (wubie != 0) return Text("早读课只能安排在早读时段!");
                break;
            case 3:
                if (wubie != 3) return Text("晚自习只能安排在晚上时段!");
                break;
            default: break;
        }
        return {};
    }
    // Equal slots mean the two cells are one cell, so nothing would move.
    Step SameSlot() const { return first.ts == second.ts ? Text("同一节课!") : Step(); }
    Step FixedLesson(const jgCourseAll& x, int indicator) const {
        // Tag 2 at the lesson's own slot pins it there; the refusal uses code 0.
        return SubjectTag(c, x.banji, x.subject, x.ts) == 2 ? Refuse(indicator, 0) : Step();
    }

    // Teacher steps [from, kTeacherSteps) for x at slot `at`.
    Step Teacher(const jgCourseAll& x, const Timeslice& at, int indicator, int from = 0) const {
        // `from` lets callers skip the leading steps they ran in another form.
        for (int k = from; k < kTeacherSteps; ++k) QH_RUN(Code(indicator, SwapTeacherStep(c, k, x.teacher, x.ts, at)));
        return {};
    }
    // Teacher steps without the busy test (it was made in its own form).
    Step TeacherRulesOnly(const jgCourseAll& x, const Timeslice& at, int indicator) const {
        // Step 1 is left out because the caller has already made the busy test.
        for (int k = 0; k < kTeacherSteps; ++k)
            if (k != 1) QH_RUN(Code(indicator, SwapTeacherStep(c, k, x.teacher, x.ts, at)));
        return {};
    }
    // Teacher steps 3 to 6 of a week-half row (after its own forbidden and busy tests).
    Step TeacherLimits(const jgCourseAll& x, const Timeslice& at, int indicator) const {
        // Runs steps 2 through 6, skipping both the forbidden-slot step 0 and the busy step 1.
        return Teacher(x, at, indicator, 2);
    }
    Step Subject(const jgCourseAll& x, const Timeslice& at, int indicator) const {
        for (int k = 0; k < kSubjectSteps; ++k)
            QH_RUN(Code(indicator, SwapSubjectStep(c, k, x.banji, x.subject, x.ts, at)));
        return {};
    }
    // Each check for first at second's slot, then for second at first's slot.
    Step TeacherBoth() const {
        // Checks are interleaved per step, so the reported refusal is the lowest failing step for
        // either lesson; on a tie, first's refusal comes first.
        for (int k = 0; k < kTeacherSteps; ++k) {
            QH_RUN(Code(1, SwapTeacherStep(c, k, first.teacher, first.ts, second.ts)));
            QH_RUN(Code(0, SwapTeacherStep(c, k, second.teacher, second.ts, first.ts)));
        }
        return {};
    }
    Step SubjectBoth() const {
        for (int k = 0; k < kSubjectSteps; ++k) {
            QH_RUN(Code(1, SwapSubjectStep(c, k, first.banji, first.subject, first.ts, second.ts)));
            QH_RUN(Code(0, SwapSubjectStep(c, k, second.banji, second.subject, second.ts, first.ts)));
        }
        return {};
    }
    // x's classroom at `at`, unless empty or the room of the lesson it replaces.
    Step Room(const jgCourseAll& x, const Timeslice& at, const std::string& replaced, int indicator) const {
        // A room equal to the replaced lesson's room is freed by the same exchange, so it needs no
        // busy test.
        if (x.JiaoshiBanji.empty() || x.JiaoshiBanji == replaced) return {};
        return Lessons(c).IsJiaoshiBanjiBusy(x.JiaoshiBanji, at) ? Refuse(indicator, 13) : Step();
    }
    Step RoomBoth() const {
        // first moves to second's slot, replacing second's room, and is reported with indicator 1.
        QH_RUN(Room(first, second.ts, second.JiaoshiBanji, 1));
        return Room(second, first.ts, first.JiaoshiBanji, 0);
    }
};

}  // namespace

// The order of checks sets which reason is reported: locks, a's half-day fit at b's slot, same
// cell, teachers, fixed tags, subjects, rooms. Returns "OK" when all pass.
std::string CheckSwapPutongke(const PaikeCheckContext& c, const jgCourseAll& a, const jgCourseAll& b) {
    const Swap s{c, a, b};
    QH_RUN(s.Lock(a, 1));
    QH_RUN(s.Lock(b, 0));
    QH_RUN(s.SlotKind(a, b.ts.wubie));
    QH_RUN(s.SameSlot());
    // With one teacher on both lessons, that teacher's load at each slot stays the same, so the
    // teacher steps are skipped.
    if (a.teacher != b.teacher) QH_RUN(s.TeacherBoth());
    QH_RUN(s.FixedLesson(a, 1));
    QH_RUN(s.FixedLesson(b, 0));
    // Same subject: each slot keeps one lesson of that subject, so the subject steps are skipped.
    if (a.subject != b.subject) QH_RUN(s.SubjectBoth());
    QH_RUN(s.RoomBoth());
    return "OK";
}

// `empty` supplies only the target slot. It has no lock, teacher or subject to test, and it frees
// no room, so Room gets an empty replaced room.
std::string CheckSwapPutongkeKong(const PaikeCheckContext& c, const jgCourseAll& x, const jgCourseAll& empty) {
    const Swap s{c, x, empty};
    QH_RUN(s.Lock(x, 1));
    QH_RUN(s.SlotKind(x, empty.ts.wubie));
    QH_RUN(s.SameSlot());
    QH_RUN(s.Teacher(x, empty.ts, 1));
    QH_RUN(s.FixedLesson(x, 1));
    QH_RUN(s.Subject(x, empty.ts, 1));
    QH_RUN(s.Room(x, empty.ts, std::string(), 1));
    return "OK";
}

std::string CheckSwapPutongkeZixi(const PaikeCheckContext& c, const jgCourseAll& a, const jgCourseAll& zixi) {
    const Swap s{c, a, zixi};
    QH_RUN(s.Lock(a, 1));
    QH_RUN(s.Lock(zixi, 0));
    QH_RUN(s.SlotKind(a, zixi.ts.wubie));
    QH_RUN(s.SameSlot());
    // Only a's teacher is tested; the self-study lesson's teacher is not checked at a's slot.
    QH_RUN(s.Teacher(a, zixi.ts, 1));
    QH_RUN(s.FixedLesson(a, 1));
    QH_RUN(s.FixedLesson(zixi, 0));
    QH_RUN(s.SubjectBoth());
    QH_RUN(s.RoomBoth());
    return "OK";
}

// Two self-study lessons get no half-day and no teacher checks, only locks, tags, subjects and
// rooms.
std::string CheckSwapZixi(const PaikeCheckContext& c, const jgCourseAll& a, const jgCourseAll& b) {
    const Swap s{c, a, b};
    QH_RUN(s.Lock(a, 1));
    QH_RUN(s.Lock(b, 0));
    QH_RUN(s.SameSlot());
    QH_RUN(s.FixedLesson(a, 1));
    QH_RUN(s.FixedLesson(b, 0));
    if (a.subject != b.subject) QH_RUN(s.SubjectBoth());
    QH_RUN(s.RoomBoth());
    return "OK";
}

std::string CheckSwapZixiKong(const PaikeCheckContext& c, const jgCourseAll& x, const jgCourseAll& empty) {
    const Swap s{c, x, empty};
    QH_RUN(s.Lock(x, 1));
    QH_RUN(s.SameSlot());
    QH_RUN(s.FixedLesson(x, 1));
    QH_RUN(s.Subject(x, empty.ts, 1));
    QH_RUN(s.Room(x, empty.ts, std::string(), 1));
    return "OK";
}

// ---- combined-class lessons ----

std::string CheckSwapHebankeCore(const PaikeCheckContext& c, const jgCourseAll& heban, const jgCourseAll& other) {
    const Swap s{c, heban, other};
    QH_RUN(s.Lock(heban, 1));
    QH_RUN(s.SameSlot());
    // The combined-lesson table lists the member classes of a combined id as one run between two
    // positions.
    const HebankeIndex& table = Data(c).Hebanke.working;
    const int firstMember = table.FindFirstBById(heban.hebanid);
    // With no member rows there is nothing to test, and the swap is accepted.
    if (firstMember < 0) return "OK";
    const int lastMember = table.FindLastBById(heban.hebanid);
    // The combined lesson seen as an ordinary lesson of one member class at a time.
    jgCourseAll single = heban;
    single.hebanid.clear();
    single.type = 1;
    for (int i = firstMember; i <= lastMember; ++i) {
        single.banji = table.GetBAt(i).banji;
        // Only the first record of the member's cell at other's slot decides the validator.
        const CellPair cell = CellAt(c, single.banji, other.ts);
        const jgCourseAll& there = cell.first;
        // Tests other's lock on each pass and reports it with indicator 0 and code 18, naming the
        // member-class copy as first.
        if (On(c, 12) && other.lock != 0) {
            if (!Texts(c)) return {};
            return GetSwapYuanyinText(0, 18, c, single, other);
        }
        std::string result;
        // What the member class holds at other's slot picks the validator. Types 2 and 3 refuse
        // outright, and any other type skips this member.
        switch (there.type) {
            case 0: result = CheckSwapPutongkeKong(c, single, there); break;
            case 1: result = CheckSwapPutongke(c, single, there); break;
            case 4: result = CheckSwapPutongkeZixi(c, single, there); break;
            case 2: return Fixed(c, "不支持合班课与合班!");
            case 3: return Fixed(c, "不支持合班课与单双课!");
            default: continue;
        }
        // The first member that fails ends the check with its result.
        if (result != "OK") return result;
    }
    return "OK";
}

// The ordinary lesson is passed to the core as `other`, with both locks tested before.
std::string CheckSwapPutongkeHebanke(const PaikeCheckContext& c, const jgCourseAll& a, const jgCourseAll& heban) {
    const Swap s{c, a, heban};
    QH_RUN(s.Lock(a, 1));
    QH_RUN(s.Lock(heban, 0));
    return CheckSwapHebankeCore(c, heban, a);
}

std::string CheckSwapHebankeOther(const PaikeCheckContext& c, const jgCourseAll& heban, const jgCourseAll& other) {
    const Swap s{c, heban, other};
    QH_RUN(s.Lock(heban, 1));
    QH_RUN(s.Lock(other, 0));
    return CheckSwapHebankeCore(c, heban, other);
}

// Only the combined lesson can be locked here; the empty cell has nothing to lock.
std::string CheckSwapHebankeKong(const PaikeCheckContext& c, const jgCourseAll& heban, const jgCourseAll& empty) {
    const Swap s{c, heban, empty};
    QH_RUN(s.Lock(heban, 1));
    return CheckSwapHebankeCore(c, heban, empty);
}

// ---- odd/even-week lessons ----

namespace {

// The week-half rows of an odd/even lesson in the odd/even table.
std::vector<jgDanshuangKeT> WeekRows(const PaikeCheckContext& c, const std::string& id) {
    const DanshuangkeIndex& ds = Data(c).Danshuangke.working;
    std::vector<jgDanshuangKeT> rows;
    const int first = ds.FindFirstTById(id);
    if (first < 0) return rows;
    // Rows sharing the odd/even id lie between its first and last positions.
    for (int i = first, last = ds.FindLastTById(id); i <= last; ++i) rows.push_back(ds.GetTAt(i));
    return rows;
}

bool DiffersFromAll(const std::vector<jgDanshuangKeT>& rows, const std::string& subject) {
    for (const auto& r : rows)
        if (r.subject == subject) return false;
    return true;
}

// The classroom of x at the slot of an odd/even cell whose halves stand in the timetable.
Step RoomBesideHalves(const Swap& s, const PaikeCheckContext& c, const jgCourseAll& x, const jgCourseAll& cellLesson) {
    // Decides how busy the room is at the cell's slot, counting that the cell's own halves leave
    // it. If both halves use x's room, the room is freed and the move passes. If one half uses it,
    // any further lesson there refuses. If neither does, the plain busy test decides. Example:
    // halves in rooms R and S with x in R; R refuses only if RoomHasSeveral finds a second lesson
    // in R at the slot.
    if (x.JiaoshiBanji.empty()) return {};
    const CellPair halves = CellAt(c, cellLesson.banji, cellLesson.ts);
    const bool in1 = halves.first.JiaoshiBanji == x.JiaoshiBanji;
    const bool in2 = halves.last.JiaoshiBanji == x.JiaoshiBanji;
    if (in1 && in2) return {};
    if (in1 || in2) return RoomHasSeveral(c, x.JiaoshiBanji, cellLesson.ts) ? s.Refuse(1, 13) : Step();
    return Lessons(c).IsJiaoshiBanjiBusy(x.JiaoshiBanji, cellLesson.ts) ? s.Refuse(1, 13) : Step();
}

}  // namespace

std::string CheckSwapPutongkeDanshuangke(const PaikeCheckContext& c, const jgCourseAll& a, const jgCourseAll& b) {
    const Swap s{c, a, b};
    QH_RUN(s.Lock(a, 1));
    QH_RUN(s.Lock(b, 0));
    QH_RUN(s.SlotKind(a, b.ts.wubie));
    QH_RUN(s.SameSlot());

    const std::vector<jgDanshuangKeT> halves = WeekRows(c, b.DanshuangID);
    int taught = 0;
    // Counts the halves that a's teacher teaches.
    for (const auto& h : halves) taught += h.teacher == a.teacher ? 1 : 0;
    // The teacher teaches no half: a full busy test, then the rule steps without busy. The teacher
    // teaches some but not all halves: refused only when the teacher already has several lessons
    // at b's slot. The teacher teaches every half: no teacher test.
    if (taught == 0) {
        if (Lessons(c).IsTeacherBusy(a.teacher, b.ts)) return *s.Refuse(1, 10);
        QH_RUN(s.TeacherRulesOnly(a, b.ts, 1));
    } else if (taught < static_cast<int>(halves.size())) {
        if (TeacherHasSeveral(c, a.teacher, b.ts)) return *s.Refuse(1, 10);
    }
    QH_RUN(s.FixedLesson(a, 1));
    // If a half has a's subject, one lesson of that subject stays at b's slot, so the subject
    // steps are skipped.
    if (DiffersFromAll(halves, a.subject)) QH_RUN(s.Subject(a, b.ts, 1));
    QH_RUN(RoomBesideHalves(s, c, a, b));

    // The reverse direction: each half at b's cell moves to a's slot. It is tested as the second
    // lesson with indicator 0, and the busy test is limited to its own week half r.ds.
    for (const jgCourseAll& r : RowsAt(c, b.banji, b.ts)) {
        const Swap rs{c, a, r};
        if (r.teacher != a.teacher) {
            QH_RUN(rs.Code(0, SwapTeacherStep(c, 0, r.teacher, r.ts, a.ts)));
            if (IsTeacherBusyDanshuang(c, r.teacher, a.ts, r.ds)) return *rs.Refuse(0, 10);
            QH_RUN(rs.TeacherLimits(r, a.ts, 0));
        }
        if (r.subject != a.subject) QH_RUN(rs.Subject(r, a.ts, 0));
        // a's room is freed at a's slot, so a half in the same room passes.
        QH_RUN(rs.Room(r, a.ts, a.JiaoshiBanji, 0));
    }
    return "OK";
}

std::string CheckSwapDanshuangkeZixi(const PaikeCheckContext& c, const jgCourseAll& d, const jgCourseAll& z) {
    {
        const Swap s{c, d, z};
        QH_RUN(s.Lock(d, 1));
        QH_RUN(s.Lock(z, 0));
    }
    // From here the self-study lesson is the first lesson.
    const Swap s{c, z, d};
    QH_RUN(s.SlotKind(z, d.ts.wubie));
    QH_RUN(s.SameSlot());
    QH_RUN(s.FixedLesson(z, 1));
    if (DiffersFromAll(WeekRows(c, d.DanshuangID), z.subject)) QH_RUN(s.Subject(z, d.ts, 1));
    QH_RUN(RoomBesideHalves(s, c, z, d));

    // Each half moves to the self-study slot. Teacher tests run for every half, with no comparison
    // to z's teacher.
    for (const jgCourseAll& r : RowsAt(c, d.banji, d.ts)) {
        const Swap rs{c, z, r};
        QH_RUN(rs.Code(0, SwapTeacherStep(c, 0, r.teacher, r.ts, z.ts)));
        if (IsTeacherBusyDanshuang(c, r.teacher, z.ts, r.ds)) return *rs.Refuse(0, 10);
        QH_RUN(rs.TeacherLimits(r, z.ts, 0));
        if (r.subject != z.subject) QH_RUN(rs.Subject(r, z.ts, 0));
        // A half's room passes when empty or equal to z's room; otherwise it is tested only for
        // its own week half.
        if (!r.JiaoshiBanji.empty() && r.JiaoshiBanji != z.JiaoshiBanji &&
            IsJiaoshiBanjiBusyDanshuang(c, r.JiaoshiBanji, z.ts, r.ds))
            return *rs.Refuse(0, 13);
    }
    return "OK";
}

std::string CheckSwapDanshuangkeKong(const PaikeCheckContext& c, const jgCourseAll& d, const jgCourseAll& empty) {
    const Swap s{c, d, empty};
    QH_RUN(s.Lock(d, 1));
    QH_RUN(s.SameSlot());
    // Each half in turn is the lesson moving into the empty slot, so each gets its own half-day,
    // teacher, subject and room tests.
    for (const jgCourseAll& r : RowsAt(c, d.banji, d.ts)) {
        const Swap rs{c, r, empty};
        QH_RUN(rs.SlotKind(r, empty.ts.wubie));
        QH_RUN(rs.Code(1, SwapTeacherStep(c, 0, r.teacher, r.ts, empty.ts)));
        if (IsTeacherBusyDanshuang(c, r.teacher, empty.ts, r.ds)) return *rs.Refuse(1, 10);
        QH_RUN(rs.TeacherLimits(r, empty.ts, 1));
        QH_RUN(rs.Subject(r, empty.ts, 1));
        QH_RUN(rs.Room(r, empty.ts, std::string(), 1));
    }
    return "OK";
}

namespace {

// Every row of one odd/even cell tested at the slot of the other, whose halves x and y
// may leave it; the tested row is the first lesson, `other` the second.
Step DanshuangPass(const PaikeCheckContext& c, const std::vector<jgCourseAll>& rows, const jgCourseAll& other,
                   const std::vector<jgCourseAll>& otherRows) {
    // x and y are the other cell's first and last rows, or blank records at its slot when it has
    // none.
    const Timeslice& at = other.ts;
    const jgCourseAll x = otherRows.empty() ? BlankAt(at) : otherRows.front();
    const jgCourseAll y = otherRows.empty() ? BlankAt(at) : otherRows.back();
    for (const jgCourseAll& r : rows) {
        const Swap s{c, r, other};
        QH_RUN(s.SlotKind(r, at.wubie));
        if (!r.teacher.empty()) {
            const bool tx = x.teacher == r.teacher;
            const bool ty = y.teacher == r.teacher;
            // Exactly one half has r's teacher: refused only when that half lies in a different
            // week half and the teacher already has several lessons at the slot. Both halves have
            // it: nothing to test. Neither has it: the week-half busy test and the rule steps run.
            if (tx != ty) {
                const jgCourseAll& same = tx ? x : y;
                if (same.ds != r.ds && TeacherHasSeveral(c, r.teacher, at)) return s.Refuse(1, 10);
            } else if (!tx) {
                if (IsTeacherBusyDanshuang(c, r.teacher, at, r.ds)) return s.Refuse(1, 10);
                QH_RUN(s.Code(1, SwapTeacherStep(c, 0, r.teacher, r.ts, at)));
                QH_RUN(s.TeacherLimits(r, at, 1));
            }
        }
        if (!r.JiaoshiBanji.empty()) {
            const bool rx = x.JiaoshiBanji == r.JiaoshiBanji;
            const bool ry = y.JiaoshiBanji == r.JiaoshiBanji;
            // Rooms follow the same three cases as teachers, using RoomHasSeveral and the
            // week-half busy test.
            if (rx != ry) {
                const jgCourseAll& same = rx ? x : y;
                if (same.ds != r.ds && RoomHasSeveral(c, r.JiaoshiBanji, at)) return s.Refuse(1, 13);
            } else if (!rx) {
                if (IsJiaoshiBanjiBusyDanshuang(c, r.JiaoshiBanji, at, r.ds)) return s.Refuse(1, 13);
            }
        }
        QH_RUN(s.FixedLesson(r, 1));
        // A subject equal to either half stays present at the slot, so the subject steps run only
        // when it matches neither.
        if (r.subject != x.subject && r.subject != y.subject) QH_RUN(s.Subject(r, at, 1));
    }
    return {};
}

}  // namespace

std::string CheckSwapDanshuangke(const PaikeCheckContext& c, const jgCourseAll& a, const jgCourseAll& b) {
    const Swap s{c, a, b};
    QH_RUN(s.Lock(a, 1));
    QH_RUN(s.Lock(b, 0));
    QH_RUN(s.SameSlot());
    const std::vector<jgCourseAll> ra = RowsAt(c, a.banji, a.ts);
    const std::vector<jgCourseAll> rb = RowsAt(c, b.banji, b.ts);
    // Each cell's rows are tested at the other cell's slot, a's rows first.
    QH_RUN(DanshuangPass(c, ra, b, rb));
    QH_RUN(DanshuangPass(c, rb, a, ra));
    return "OK";
}

// ---- dispatch ----

std::string CheckSwapBanjiCourse(const PaikeCheckContext& c, const jgCourseAll& f, const jgCourseAll& s) {
    // Types outside 0 to 4 return an empty string, the same result as a refusal without texts.
    if (f.type < 0 || f.type > 4 || s.type < 0 || s.type > 4) return {};
    // The key is f.type * 10 + s.type, with types 0 empty, 1 ordinary, 2 combined, 3 odd/even and
    // 4 self-study. For example, f odd/even and s ordinary give 31, which passes s first as the
    // ordinary lesson.
    switch (f.type * 10 + s.type) {
        case 0: return Fixed(c, "都是空课!");
        case 1: return CheckSwapPutongkeKong(c, s, f);
        case 2: return CheckSwapHebankeOther(c, s, f);
        case 3: return CheckSwapDanshuangkeKong(c, s, f);
        case 4: return CheckSwapZixiKong(c, s, f);
        case 10: return CheckSwapPutongkeKong(c, f, s);
        case 11: return CheckSwapPutongke(c, f, s);
        case 12: return CheckSwapPutongkeHebanke(c, f, s);
        case 13: return CheckSwapPutongkeDanshuangke(c, f, s);
        case 14: return CheckSwapPutongkeZixi(c, f, s);
        case 20: return CheckSwapHebankeKong(c, f, s);
        case 21: return CheckSwapPutongkeHebanke(c, s, f);
        case 22:
        case 23:
        case 24: return CheckSwapHebankeOther(c, f, s);
        case 30: return CheckSwapDanshuangkeKong(c, f, s);
        case 31: return CheckSwapPutongkeDanshuangke(c, s, f);
        case 32: return CheckSwapHebankeOther(c, s, f);
        case 33: return CheckSwapDanshuangke(c, f, s);
        case 34: return CheckSwapDanshuangkeZixi(c, f, s);
        case 40: return CheckSwapZixiKong(c, f, s);
        case 41: return CheckSwapPutongkeZixi(c, s, f);
        case 42: return CheckSwapHebankeOther(c, s, f);
        case 43: return CheckSwapDanshuangkeZixi(c, s, f);
        case 44: return CheckSwapZixi(c, f, s);
        default: return {};
    }
}
