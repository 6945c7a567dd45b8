// Placing a lesson of the unplaced list onto a cell of a class timetable.
#include <algorithm>

#include "engine/tiaoke_steps.h"
#include "model/identifiers.h"

using namespace tiaoke;

namespace {

// Plain takes any free room big enough. KeepTarget also accepts the target cell's own room, which
// its leaving lesson frees. Beside weighs the rooms of the two lessons of an odd/even cell.
enum class RoomMode { Plain, KeepTarget, Beside };

// Skipped means no classroom type is required, so the picked lesson's classroom is left as it was.
enum class RoomResult { Skipped, Accepted, NoneFree };

// How the room step of one call chooses among the rooms of a classroom type.
struct RoomRule {
    RoomMode mode = RoomMode::Plain;
    const jgCourseAll* l1 = nullptr;  // the cell's two lessons (Beside)
    const jgCourseAll* l2 = nullptr;
    // With weekHalf, ds names the half the picked lesson takes, and busy rooms are tested for that
    // half only.
    bool weekHalf = false;  // odd/even week half: busy means busy for that half
    int ds = 0;
    // When set, a room busy with an ordinary lesson of a member class counts as usable.
    const std::vector<std::string>* members = nullptr;  // combined-class member classes
};

bool IsMember(const std::vector<std::string>* members, const std::string& banji) {
    return members && std::find(members->begin(), members->end(), banji) != members->end();
}

// Walks the rooms of `type` in ID order, writing each into the picked lesson's classroom,
// until one is accepted for `banji` (whose pupils must fit).
RoomResult ChooseRoom(const PaikeCheckContext& c, jgCourseAll& picked, const std::string& type,
                      const std::string& banji, const jgCourseAll& target, const RoomRule& rule) {
    if (type.empty()) return RoomResult::Skipped;
    const JiaoshiBanjiInfoIndex& rooms = Data(c).JiaoshiBanjiInfo.working;
    const CourseAllIndex& lessons = Lessons(c);
    const Timeslice& ts = target.ts;
    // The rooms of one type are read as the index range from their first row to their last.
    const int first = rooms.FindFirstOfJiaoshi(type);
    if (first < 0) return RoomResult::NoneFree;
    const int last = rooms.FindLastOfJiaoshi(type);
    for (int i = first; i <= last; ++i) {
        const std::string room = rooms.GetAt(i).ID;
        // The room is written before each test, so after a failure the picked lesson keeps the
        // last room tried.
        picked.JiaoshiBanji = room;
        // The target's room is taken over as it stands, since the target lesson leaves the cell.
        if (rule.mode == RoomMode::KeepTarget && room == target.JiaoshiBanji) return RoomResult::Accepted;
        if (rule.mode == RoomMode::Beside) {
            // A room both lessons use is accepted. A room used by only one is accepted when the
            // picked lesson is that lesson's week half or the room holds nothing else at the slot;
            // otherwise the next room is tried without the busy test. Any other room falls through
            // to the busy test.
            const bool in1 = room == rule.l1->JiaoshiBanji;
            const bool in2 = room == rule.l2->JiaoshiBanji;
            if (in1 && in2) return RoomResult::Accepted;
            if (in1 || in2) {
                const jgCourseAll& half = in1 ? *rule.l1 : *rule.l2;
                if (rule.weekHalf && half.ds == rule.ds) return RoomResult::Accepted;
                if (!RoomHasSeveral(c, room, ts)) return RoomResult::Accepted;
                continue;
            }
        }
        const bool busy = rule.weekHalf ? IsJiaoshiBanjiBusyDanshuang(c, room, ts, rule.ds) != 0
                                        : lessons.IsJiaoshiBanjiBusy(room, ts) != 0;
        // A free room must still seat the class's pupils; a free room that is too small leads on
        // to the next room.
        if (!busy) {
            if (IsJiaoshiBanjiBigEnough(c, room, banji)) return RoomResult::Accepted;
            continue;
        }
        // Example: members A and B, and room R holds B's ordinary lesson at the slot. Tested for
        // A, R is accepted if it fits A, since B's lesson gives way to the combined one.
        if (rule.members) {
            const jgCourseAll& there = lessons.GetAtByJiaoshiBanji(lessons.FindFirstJiaoshiBanjiAt(room, ts));
            if (there.type == 1 && IsMember(rule.members, there.banji) && IsJiaoshiBanjiBigEnough(c, room, banji))
                return RoomResult::Accepted;
        }
    }
    // This covers every room refused; an empty type range returns the same result earlier, and
    // Room turns both into reason 17.
    return RoomResult::NoneFree;
}

// The classroom type a course needs in the class's grade; "" when none or no row.
std::string GradeRoomType(const PaikeCheckContext& c, const std::string& banji, const std::string& subject) {
    // The row is keyed by the class's parent id and the subject, so all classes under one parent
    // share it.
    const GradeXuankeIndex& xuanke = Data(c).GradeXuanke.working;
    const int i = xuanke.Find(GetParentId(banji), subject);
    return i < 0 ? std::string() : xuanke.GetAt(i).jiaoshi;
}

// One validator call: the picked lesson (written to) and the target cell.
struct Place {
    const PaikeCheckContext& c;
    jgCourseAll& picked;
    const jgCourseAll& target;

    // With texts off this gives "", which still refuses. Otherwise the text speaks of the picked
    // lesson (indicator non-zero) or of the target (indicator 0).
    Step Refuse(int indicator, int code) const {
        if (!Texts(c)) return std::string();
        return GetPlaceYuanyinText(indicator, code, c, picked, target);
    }
    // A negative rule code lets the chain go on; any other code becomes a refusal text about the
    // picked lesson.
    Step Code(int code) const { return code < 0 ? Step() : Refuse(1, code); }

    // A locked target is refused with reason 18 only while option 12 is on.
    Step Lock() const { return On(c, 12) && target.lock != 0 ? Refuse(0, 18) : Step(); }

    Step SlotKind(const std::string& subject) const {
        // Subject type 1 may not go to slot kinds 0 or 3, type 2 needs kind 0, and type 3 needs
        // kind 3; other subject types pass.
        const int w = target.ts.wubie;
        switch (SubjectType(c, subject)) {
            case 1:
                if (w == 0 || w == 3) return Fixed(c, "正课只能安排在正课(上午或下午)时间!");
                break;
            case 2:
                if (w != 0) return Fixed(c, "早读只能安排在早读课时间!");
                break;
            case 3:
                if (w != 3) return Fixed(c, "晚自习只能安排在晚自习时间!");
                break;
            default: break;
        }
        return {};
    }

    Step Room(const std::string& type, const std::string& banji, const RoomRule& rule,
              std::vector<std::string>* accepted = nullptr) const {
        // Skipped and Accepted both let the chain go on; an accepted room is also appended to
        // `accepted` when it is given.
        switch (ChooseRoom(c, picked, type, banji, target, rule)) {
            case RoomResult::Skipped: return {};
            case RoomResult::Accepted:
                if (accepted) accepted->push_back(picked.JiaoshiBanji);
                return {};
            case RoomResult::NoneFree: break;
        }
        return Refuse(1, 17);
    }
    Step OwnRoom(RoomMode mode, const CellPair* cell = nullptr) const {
        RoomRule rule;
        rule.mode = mode;
        if (cell) {
            rule.l1 = &cell->first;
            rule.l2 = &cell->last;
        }
        // The room type comes from the grade table for the picked lesson's class and subject.
        return Room(GradeRoomType(c, picked.banji, picked.subject), picked.banji, rule);
    }

    Step TeacherBusy() const { return Lessons(c).IsTeacherBusy(picked.teacher, target.ts) ? Refuse(1, 10) : Step(); }
    // Beside the two lessons of an odd/even cell: only a teacher of neither lesson is tested
    // plainly; a teacher of one of them is busy when teaching more than that lesson there.
    Step TeacherBusyBeside(const CellPair& cell) const {
        const bool t1 = picked.teacher == cell.first.teacher;
        const bool t2 = picked.teacher == cell.last.teacher;
        // A teacher of both lessons of the cell is never refused here.
        if (!t1 && !t2) return TeacherBusy();
        if (t1 != t2 && TeacherHasSeveral(c, picked.teacher, target.ts)) return Refuse(1, 10);
        return {};
    }
    Step TeacherRules() const { return Code(PlaceTeacherRules(c, picked.teacher, target.ts)); }
    Step FixedPeriod() const {
        // Tag 2 on the target's own subject at the slot refuses with reason 0, and the text speaks
        // of the target.
        return SubjectTag(c, target.banji, target.subject, target.ts) == 2 ? Refuse(0, 0) : Step();
    }
    Step SubjectRules() const { return Code(PlaceSubjectRules(c, picked.banji, picked.subject, target.ts)); }
};

}  // namespace

// ---- ordinary lessons ----

std::string CheckPlacePutongkeOnPutongke(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    // Steps run in order and the first refusal is returned, so reasons come in this order. The
    // busy and rule tests for the teacher are skipped for the target's own teacher, whose slot the
    // target frees; subject rules are skipped for the same subject.
    const Place p{c, picked, target};
    QH_RUN(p.Lock());
    QH_RUN(p.SlotKind(picked.subject));
    QH_RUN(p.OwnRoom(RoomMode::KeepTarget));
    if (picked.teacher != target.teacher) {
        QH_RUN(p.TeacherBusy());
        QH_RUN(p.TeacherRules());
    }
    QH_RUN(p.FixedPeriod());
    if (picked.subject != target.subject) QH_RUN(p.SubjectRules());
    return "OK";
}

std::string CheckPlacePutongkeOnDanshuangke(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    const Place p{c, picked, target};
    QH_RUN(p.Lock());
    QH_RUN(p.SlotKind(picked.subject));
    // The teacher and subject tests compare with both lessons of the odd/even cell, not with the
    // target alone.
    const CellPair cell = CellAt(c, picked.banji, target.ts);
    QH_RUN(p.TeacherBusyBeside(cell));
    QH_RUN(p.OwnRoom(RoomMode::Beside, &cell));
    if (picked.teacher != cell.first.teacher && picked.teacher != cell.last.teacher) QH_RUN(p.TeacherRules());
    QH_RUN(p.FixedPeriod());
    if (picked.subject != cell.first.subject && picked.subject != cell.last.subject) QH_RUN(p.SubjectRules());
    return "OK";
}

// Every test runs here, with none skipped for a shared teacher or subject.
std::string CheckPlacePutongkeOnZixi(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    const Place p{c, picked, target};
    QH_RUN(p.Lock());
    QH_RUN(p.SlotKind(picked.subject));
    QH_RUN(p.OwnRoom(RoomMode::KeepTarget));
    QH_RUN(p.TeacherBusy());
    QH_RUN(p.TeacherRules());
    QH_RUN(p.FixedPeriod());
    QH_RUN(p.SubjectRules());
    return "OK";
}

std::string CheckPlacePutongkeOnKong(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    const Place p{c, picked, target};
    QH_RUN(p.Lock());
    QH_RUN(p.SlotKind(picked.subject));
    // Plain is used because the class has no lesson at the slot, so there is no room to take over.
    QH_RUN(p.OwnRoom(RoomMode::Plain));
    QH_RUN(p.TeacherBusy());
    QH_RUN(p.TeacherRules());
    QH_RUN(p.FixedPeriod());
    QH_RUN(p.SubjectRules());
    return "OK";
}

std::string CheckPlacePutongke(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    // Combined-class targets (type 2) are tested like ordinary ones; an unknown type gives "".
    switch (target.type) {
        case 0: return CheckPlacePutongkeOnKong(c, picked, target);
        case 1:
        case 2: return CheckPlacePutongkeOnPutongke(c, picked, target);
        case 3: return CheckPlacePutongkeOnDanshuangke(c, picked, target);
        case 4: return CheckPlacePutongkeOnZixi(c, picked, target);
        default: return {};
    }
}

// ---- self-study lessons: no teacher, no slot kind ----

std::string CheckPlaceZixiOnKong(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    const Place p{c, picked, target};
    QH_RUN(p.Lock());
    QH_RUN(p.OwnRoom(RoomMode::Plain));
    QH_RUN(p.SubjectRules());
    return "OK";
}

std::string CheckPlaceZixiOnPutongke(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    const Place p{c, picked, target};
    QH_RUN(p.Lock());
    QH_RUN(p.OwnRoom(RoomMode::KeepTarget));
    QH_RUN(p.FixedPeriod());
    QH_RUN(p.SubjectRules());
    return "OK";
}

std::string CheckPlaceZixiOnHebanke(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    const Place p{c, picked, target};
    QH_RUN(p.Lock());
    QH_RUN(p.OwnRoom(RoomMode::KeepTarget));
    QH_RUN(p.FixedPeriod());
    // Subject rules are skipped when the picked subject is the one leaving the cell.
    if (picked.subject != target.subject) QH_RUN(p.SubjectRules());
    return "OK";
}

std::string CheckPlaceZixiOnDanshuangke(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    const Place p{c, picked, target};
    QH_RUN(p.Lock());
    const CellPair cell = CellAt(c, picked.banji, target.ts);
    QH_RUN(p.OwnRoom(RoomMode::Beside, &cell));
    QH_RUN(p.FixedPeriod());
    if (picked.subject != cell.first.subject && picked.subject != cell.last.subject) QH_RUN(p.SubjectRules());
    return "OK";
}

std::string CheckPlaceZixiOnZixi(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    // A self-study target is checked just as a combined-class one.
    return CheckPlaceZixiOnHebanke(c, picked, target);
}

std::string CheckPlaceZixi(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    switch (target.type) {
        case 0: return CheckPlaceZixiOnKong(c, picked, target);
        case 1: return CheckPlaceZixiOnPutongke(c, picked, target);
        case 2: return CheckPlaceZixiOnHebanke(c, picked, target);
        case 3: return CheckPlaceZixiOnDanshuangke(c, picked, target);
        case 4: return CheckPlaceZixiOnZixi(c, picked, target);
        default: return {};
    }
}

// ---- combined-class lessons: every member class is tested at the target slot ----

std::string CheckPlaceHebanke(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target) {
    // Each member class is tested in turn against its own cell at the target slot. The first
    // refusal ends the check, and picked.banji is left at the member tested last.
    const Place p{c, picked, target};
    QH_RUN(p.Lock());
    QH_RUN(p.SlotKind(picked.subject));

    const HebankeIndex& heban = Data(c).Hebanke.working;
    const int head = heban.FindTById(picked.hebanid);
    const int firstMember = heban.FindFirstBById(picked.hebanid);
    if (head < 0 || firstMember < 0) return {};  // nothing to place
    // The room type comes from the combined class's head row, not from the grade table.
    const std::string roomType = heban.GetTAt(head).jiaoshi;
    std::vector<std::string> members;
    for (int i = firstMember, last = heban.FindLastBById(picked.hebanid); i <= last; ++i)
        members.push_back(heban.GetBAt(i).banji);

    const CourseAllIndex& lessons = Lessons(c);
    const Timeslice& ts = target.ts;
    // The teacher teaching at the slot counts as free while that lesson is an ordinary
    // lesson of a member class, which the combined lesson takes the place of.
    const auto teacherBusy = [&]() -> Step {
        if (!lessons.IsTeacherBusy(picked.teacher, ts)) return {};
        const jgCourseAll& there = lessons.GetAtByTeacher(lessons.FindFirstTeacherAt(picked.teacher, ts));
        // Example: teacher T teaches member B's ordinary lesson at the slot. T counts as free,
        // because that lesson gives way.
        if (there.type == 1 && IsMember(&members, there.banji)) return {};
        return p.Refuse(1, 10);
    };

    // Members are walked from last to first, so on success picked.banji holds the first member.
    for (auto m = members.rbegin(); m != members.rend(); ++m) {
        picked.banji = *m;
        const CellPair cell = CellAt(c, *m, ts);
        // The member's own lessons leave the slot too: a locked one, or one on a fixed
        // period of its subject, refuses the placement as the target would.
        for (const jgCourseAll* own : {&cell.first, &cell.last}) {
            if (own->type != 0 && On(c, 12) && own->lock != 0) return *p.Refuse(0, 18);
        }
        // Both flags compare the picked lesson with each of the member's lessons at the slot.
        const bool subjectDiffers = picked.subject != cell.first.subject && picked.subject != cell.last.subject;
        const bool teacherDiffers = picked.teacher != cell.first.teacher && picked.teacher != cell.last.teacher;

        RoomRule rule;
        rule.members = &members;
        switch (target.type) {
            // On an empty cell the teacher is always tested. Then any room is chosen that is free,
            // or held by a member's ordinary lesson.
            case 0: QH_RUN(teacherBusy()); QH_RUN(p.Room(roomType, *m, rule)); break;
            case 1:
            case 2:
            case 4:
                if (teacherDiffers) QH_RUN(teacherBusy());
                // The room of the target cell, the same for every member, is accepted as it
                // stands.
                rule.mode = RoomMode::KeepTarget;
                QH_RUN(p.Room(roomType, *m, rule));
                break;
            case 3:
                // A teacher of exactly one lesson of the member's cell is refused when teaching
                // more than that lesson at the slot.
                if (teacherDiffers) {
                    QH_RUN(teacherBusy());
                } else if ((picked.teacher == cell.first.teacher) != (picked.teacher == cell.last.teacher) &&
                           TeacherHasSeveral(c, picked.teacher, ts)) {
                    return *p.Refuse(1, 10);
                }
                // weekHalf stays off here, so a room used by one of the two lessons is accepted
                // only when it holds nothing else.
                rule.mode = RoomMode::Beside;
                rule.l1 = &cell.first;
                rule.l2 = &cell.last;
                QH_RUN(p.Room(roomType, *m, rule));
                break;
            default: break;
        }
        if (teacherDiffers) QH_RUN(p.TeacherRules());
        QH_RUN(p.FixedPeriod());
        for (const jgCourseAll* own : {&cell.first, &cell.last}) {
            // Unlike FixedPeriod, which reads the target, this tests each lesson of the member's
            // own cell, and its text speaks of that lesson.
            if (own->type != 0 && SubjectTag(c, own->banji, own->subject, ts) == 2) {
                if (!Texts(c)) return {};
                return GetPlaceYuanyinText(0, 0, c, picked, *own);
            }
        }
        if (subjectDiffers) QH_RUN(p.SubjectRules());
    }
    return "OK";
}

// ---- odd/even-week lessons: each week half is tested with its own subject and teacher ----

namespace {

enum class DsMember { Kong, Putongke, Hebanke, Zixi, Danshuangke };

// Tests each week half of the picked odd/even lesson with that half's own subject, teacher and ds;
// member, the target's kind, decides how the teacher and room are tested. The first refusal is
// returned.
std::string PlaceDanshuangke(const PaikeCheckContext& c, jgCourseAll& picked, const jgCourseAll& target,
                             std::vector<std::string>& rooms, DsMember member) {
    const Place p{c, picked, target};
    QH_RUN(p.Lock());
    const DanshuangkeIndex& ds = Data(c).Danshuangke.working;
    const int first = ds.FindFirstTById(picked.DanshuangID);
    if (first < 0) return {};  // no week halves: nothing to place
    const int last = ds.FindLastTById(picked.DanshuangID);
    const Timeslice& ts = target.ts;
    CellPair cell;
    // Only an odd/even target needs its two lessons; for other kinds cell keeps its default value.
    if (member == DsMember::Danshuangke) cell = CellAt(c, picked.banji, ts);

    // Rows are walked from last to first. With halves r0 and r1, r1 is tested and its room
    // appended first, and on success picked holds r0's subject, teacher and ds.
    for (int i = last; i >= first; --i) {
        const jgDanshuangKeT h = ds.GetTAt(i);
        picked.subject = h.subject;
        picked.teacher = h.teacher;
        picked.ds = h.ds;
        QH_RUN(p.SlotKind(h.subject));
        const std::string roomType = GradeRoomType(c, picked.banji, h.subject);

        // A half without a teacher skips every busy-teacher test.
        const bool hasTeacher = !h.teacher.empty();
        const bool differsFromTarget = h.teacher != target.teacher;
        RoomRule rule;
        rule.weekHalf = true;
        // Rooms are tested as busy only for this half's ds.
        rule.ds = h.ds;
        bool teacherRules = true;
        bool subjectRules = true;
        switch (member) {
            case DsMember::Kong:
                if (hasTeacher && IsTeacherBusyDanshuang(c, h.teacher, ts, h.ds)) return *p.Refuse(1, 10);
                break;
            case DsMember::Zixi:
                if (hasTeacher && IsTeacherBusyDanshuang(c, h.teacher, ts, h.ds)) return *p.Refuse(1, 10);
                rule.mode = RoomMode::KeepTarget;
                break;
            case DsMember::Putongke:
            case DsMember::Hebanke:
                // The target's own teacher is not tested as busy, since the target leaves the
                // slot.
                if (hasTeacher && differsFromTarget && IsTeacherBusyDanshuang(c, h.teacher, ts, h.ds))
                    return *p.Refuse(1, 10);
                rule.mode = RoomMode::KeepTarget;
                if (member == DsMember::Hebanke) {
                    // Against a combined-class target, teacher rules run only for another teacher
                    // and subject rules only for another subject. Against an ordinary target both
                    // always run.
                    teacherRules = hasTeacher && differsFromTarget;
                    subjectRules = h.subject != target.subject;
                }
                break;
            case DsMember::Danshuangke: {
                const bool t1 = h.teacher == cell.first.teacher;
                const bool t2 = h.teacher == cell.last.teacher;
                if (hasTeacher) {
                    // A teacher of neither lesson is tested busy for this half. A teacher of
                    // exactly one is refused only when that lesson lies in the other half and the
                    // teacher has several lessons at the slot. A teacher of both is not tested.
                    if (!t1 && !t2) {
                        if (IsTeacherBusyDanshuang(c, h.teacher, ts, h.ds)) return *p.Refuse(1, 10);
                    } else if (t1 != t2) {
                        const jgCourseAll& same = t1 ? cell.first : cell.last;
                        if (same.ds != h.ds && TeacherHasSeveral(c, h.teacher, ts)) return *p.Refuse(1, 10);
                    }
                }
                rule.mode = RoomMode::Beside;
                rule.l1 = &cell.first;
                rule.l2 = &cell.last;
                // Teacher rules are skipped for a teacher already in the cell, and subject rules
                // for a subject already in it.
                teacherRules = !t1 && !t2;
                subjectRules = h.subject != cell.first.subject && h.subject != cell.last.subject;
                break;
            }
        }
        // Each accepted room is appended to rooms; a half whose subject needs no room type adds
        // none.
        QH_RUN(p.Room(roomType, picked.banji, rule, &rooms));
        if (teacherRules) QH_RUN(p.TeacherRules());
        QH_RUN(p.FixedPeriod());
        if (subjectRules) QH_RUN(p.SubjectRules());
    }
    return "OK";
}

}  // namespace

std::string CheckPlaceDanshuangkeOnKong(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target,
                                        std::vector<std::string>& rooms) {
    return PlaceDanshuangke(c, picked, target, rooms, DsMember::Kong);
}

std::string CheckPlaceDanshuangkeOnPutongke(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target,
                                            std::vector<std::string>& rooms) {
    return PlaceDanshuangke(c, picked, target, rooms, DsMember::Putongke);
}

std::string CheckPlaceDanshuangkeOnHebanke(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target,
                                           std::vector<std::string>& rooms) {
    return PlaceDanshuangke(c, picked, target, rooms, DsMember::Hebanke);
}

std::string CheckPlaceDanshuangkeOnDanshuangke(const PaikeCheckContext& c, jgCourseAll& picked,
                                               jgCourseAll target, std::vector<std::string>& rooms) {
    return PlaceDanshuangke(c, picked, target, rooms, DsMember::Danshuangke);
}

std::string CheckPlaceDanshuangkeOnZixi(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target,
                                        std::vector<std::string>& rooms) {
    return PlaceDanshuangke(c, picked, target, rooms, DsMember::Zixi);
}

// An unknown target type refuses with "".
std::string CheckPlaceDanshuangke(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target,
                                  std::vector<std::string>& rooms) {
    switch (target.type) {
        case 0: return CheckPlaceDanshuangkeOnKong(c, picked, target, rooms);
        case 1: return CheckPlaceDanshuangkeOnPutongke(c, picked, target, rooms);
        case 2: return CheckPlaceDanshuangkeOnHebanke(c, picked, target, rooms);
        case 3: return CheckPlaceDanshuangkeOnDanshuangke(c, picked, target, rooms);
        case 4: return CheckPlaceDanshuangkeOnZixi(c, picked, target, rooms);
        default: return {};
    }
}

std::string CheckPlaceCourse(const PaikeCheckContext& c, jgCourseAll& picked, jgCourseAll target,
                             std::vector<std::string>& rooms) {
    // Dispatches on the picked lesson's type. Only odd/even lessons collect rooms, and any type
    // other than 1 to 4 gives "".
    switch (picked.type) {
        case 1: return CheckPlacePutongke(c, picked, target);
        case 2: return CheckPlaceHebanke(c, picked, target);
        case 3: return CheckPlaceDanshuangke(c, picked, target, rooms);
        case 4: return CheckPlaceZixi(c, picked, target);
        default: return {};
    }
}
