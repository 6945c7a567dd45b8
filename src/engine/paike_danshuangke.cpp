// Odd/even-week lessons: regular periods, evenings and morning reading.
//
// One lesson of an item is one row of type 3 per week half, all at one slot of the
// item's class. It is written whole or not at all.
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "engine/candidate_groups.h"
#include "engine/course_paike.h"
#include "engine/paike_checks.h"
#include "model/identifiers.h"

namespace {

// Shorthand for the document's data tables; the helpers below read their working copies.
const CourseDocData& D(const CCourseDoc& doc) { return doc.Data(); }

// The week halves of an item, in table order.
std::vector<jgDanshuangKeT> Halves(const DanshuangkeIndex& t, const std::string& id) {
    std::vector<jgDanshuangKeT> out;
    // An item's half rows lie together in the T order, so the range from the id's first row to its
    // last row holds its halves; an id without rows gives an empty list.
    const int first = t.FindFirstTById(id);
    if (first < 0) return out;
    const int last = t.FindLastTById(id);
    for (int i = first; i <= last; ++i) out.push_back(t.GetTAt(i));
    return out;
}

// Classroom type a subject needs in a grade; empty when none, or when the grade has no
// course row for it.
std::string RoomTypeOf(const CCourseDoc& doc, const std::string& grade, const std::string& subject) {
    const GradeXuankeIndex& gx = D(doc).GradeXuanke.working;
    const int i = gx.Find(grade, subject);
    // The room type is read from the grade's course row for the subject.
    return i < 0 ? std::string() : gx.GetAt(i).jiaoshi;
}

// Inclusive half-day range: callers pass (1, 2) for regular periods, (3, 3) for evenings and (0,
// 0) for morning reading.
bool InHalfDays(const Timeslice& ts, int wLo, int wHi) { return ts.wubie >= wLo && ts.wubie <= wHi; }

}  // namespace

// ---- shared pieces ----

int CoursePaike::DanshuangkeUsable(const std::string& id) const {
    // An item is usable only with a B row, at least one half, and every half's subject present in
    // the subject table; DanshuangkeWorkList skips the rest, which lets it call GetById on the
    // halves' subjects.
    if (m_Danshuangke.FindBById(id) < 0) return 0;
    const std::vector<jgDanshuangKeT> halves = Halves(m_Danshuangke, id);
    if (halves.empty()) return 0;
    const SubjectInfoIndex& subjects = D(Doc()).SubjectInfo.working;
    for (const jgDanshuangKeT& h : halves)
        if (subjects.FindById(h.subject) < 0) return 0;
    return 1;
}

jgCourseAll CoursePaike::DanshuangkeTemplate(const std::string& id) const {
    jgCourseAll t;
    // Only the fields shared by every half are set here; subject, teacher, ds, slot and room are
    // filled per half later. Every caller reaches this only after the item's B row was found.
    t.banji = m_Danshuangke.GetBById(id).banji;
    t.DanshuangID = id;
    t.type = 3;
    return t;
}

int CoursePaike::CanPlaceDanshuangke(jgCourseAll& t, std::vector<std::string>& rooms) {
    // Tests every half of the item at t.ts against the timetable as it stands before any half is
    // placed, and collects one room per half whose subject needs a room type. t is rewritten per
    // half, so on return it holds the last half tested, and rooms stays partial on a refusal.
    rooms.clear();
    const CCourseDoc& doc = Doc();
    const PaikeCheckContext& ctx = m_Context;
    const int first = m_Danshuangke.FindFirstTById(t.DanshuangID);
    if (first < 0) return 0;
    const int last = m_Danshuangke.FindLastTById(t.DanshuangID);
    const std::string grade = GetParentId(t.banji);
    // Both options go to CheckTeacherDayNum, so morning-reading and evening lessons count towards
    // a teacher's daily number only when they are set.
    const int countZaodu = Opt(m_bAddZaoduNum);
    const int countWanshang = Opt(m_bAddWanzixiNum);
    const JiaoshiBanjiInfoIndex& roomTable = D(doc).JiaoshiBanjiInfo.working;
    for (int i = first; i <= last; ++i) {
        const jgDanshuangKeT h = m_Danshuangke.GetTAt(i);
        t.subject = h.subject;
        t.teacher = h.teacher;
        t.ds = h.ds;
        // A half without a teacher skips every teacher rule.
        if (!h.teacher.empty()) {
            // The odd/even-week test lets the teacher share the slot with one lesson of the other
            // week half.
            if (IsTeacherBusyDanshuang(ctx, h.teacher, t.ts, h.ds)) return 0;
            if (!CheckTeacherKepai(ctx, h.teacher, t.ts)) return 0;
            if (!CheckTeacherDayWubieNum(ctx, h.teacher, t.ts)) return 0;
            if (!CheckTeacherDayNum(ctx, h.teacher, t.ts, countZaodu, countWanshang)) return 0;
            if (!CheckTeacherWeekKejieNum(ctx, h.teacher, t.ts)) return 0;
            if (!CheckTeacherWeekWubieNum(ctx, h.teacher, t.ts)) return 0;
            if (!CheckTeacherKejieHuchi(ctx, h.teacher, t.ts)) return 0;
        }
        // The class test is the plain one: any lesson of the class already at this slot refuses,
        // whatever its week half.
        if (IsBanjiBusy(ctx, t.banji, t.ts)) return 0;
        if (!CheckSubjectKepai(ctx, t.banji, h.subject, t.ts)) return 0;
        if (!CheckSubjectDayWubieNum(ctx, t.banji, h.subject, t.ts)) return 0;
        if (!CheckSubjectDayNum(ctx, t.banji, h.subject, t.ts)) return 0;
        if (!CheckSubjectWeekKejieNum(ctx, t.banji, h.subject, t.ts)) return 0;
        if (!CheckSubjectWeekWubieNum(ctx, t.banji, h.subject, t.ts)) return 0;
        if (!CheckSubjectDayHuchi(ctx, t.banji, h.subject, t.ts)) return 0;
        if (!CheckSubjectQuanxiao(ctx, h.subject, t.ts, 0)) return 0;
        const std::string type = RoomTypeOf(doc, grade, h.subject);
        // With no room type for the subject in this grade, the half needs no room and adds nothing
        // to rooms.
        if (type.empty()) continue;
        const int rFirst = roomTable.FindFirstOfJiaoshi(type);
        // Rooms of one type lie together in the room table; a type with no rooms refuses the slot.
        if (rFirst < 0) return 0;
        const int rLast = roomTable.FindLastOfJiaoshi(type);
        bool found = false;
        // Takes the first room of the type that is free for this week half and seats the class;
        // later rooms are not tried.
        for (int r = rFirst; r <= rLast && !found; ++r) {
            const std::string& room = roomTable.GetAt(r).ID;
            if (!IsJiaoshiBanjiBusyDanshuang(ctx, room, t.ts, h.ds) && IsJiaoshiBanjiBigEnough(ctx, room, t.banji)) {
                rooms.push_back(room);
                found = true;
            }
        }
        if (!found) return 0;
    }
    return 1;
}

// Writes the halves at t.ts and hands out rooms in the same half order in which
// CanPlaceDanshuangke filled them, so rooms must come from a call for the same item and slot.
int CoursePaike::PlaceDanshuangkeAt(jgCourseAll& t, const std::vector<std::string>& rooms,
                                    std::vector<jgCourseAll>* group) {
    const CCourseDoc& doc = Doc();
    const std::string grade = GetParentId(t.banji);
    const std::vector<jgDanshuangKeT> halves = Halves(m_Danshuangke, t.DanshuangID);
    std::vector<jgCourseAll> stored;
    std::size_t nextRoom = 0;
    for (const jgDanshuangKeT& h : halves) {
        t.subject = h.subject;
        t.teacher = h.teacher;
        t.ds = h.ds;
        t.JiaoshiBanji.clear();
        // nextRoom advances only for halves with a room type, matching the halves that pushed a
        // room; the size test keeps a short list from being read past its end.
        if (!RoomTypeOf(doc, grade, h.subject).empty() && nextRoom < rooms.size()) t.JiaoshiBanji = rooms[nextRoom++];
        const jgCourseAll added = AddCourse(t);
        if (added.id.empty()) {
            // Ids ran out: no half may stay without the other.
            for (const jgCourseAll& s : stored) Doc().DeleteCourseAll(s, 1);
            return 0;
        }
        stored.push_back(added);
    }
    // An item without halves places nothing and reports failure.
    if (stored.empty()) return 0;
    // Only a complete lesson is appended to the caller's group, which the run and evening placers
    // use to roll back.
    if (group) group->insert(group->end(), stored.begin(), stored.end());
    return 1;
}

// Adds n to the shared progress counter, flags the log as changed, and lowers the item's remaining
// number by n; every caller does this only after the lessons are stored.
void CoursePaike::CountDanshuangkePlaced(const std::string& id, int n) {
    m_Progress.placed.fetch_add(n);
    m_Progress.logChanged.store(1);
    m_Danshuangke.DecreaseNum(id, n);
}

void CoursePaike::BuildDanshuangkeCandidates(const std::string& id, int wLo, int wHi,
                                             std::vector<TIMESLICE_INT>& list) {
    // Fills list with the slots in [wLo, wHi] sorted into three tag groups, each entry carrying a
    // random key.
    list.clear();
    const int bi = m_Danshuangke.FindBById(id);
    if (bi < 0) return;
    const CCourseDoc& doc = Doc();
    const std::string grade = GetParentId(m_Danshuangke.GetBAt(bi).banji);
    const std::vector<jgDanshuangKeT> halves = Halves(m_Danshuangke, id);
    const SubjectResKepaiIndex& subjectTags = D(doc).SubjectResKepai.working;
    const TeacherResKepaiIndex& teacherTags = D(doc).TeacherResKepai.working;
    const TimesliceList& slots = doc.WorkingSchool().slots;
    Reseed();

    // pass 0 preferred, 1 unmarked, 2 avoided
    std::vector<TIMESLICE_INT> groups[3];
    for (int pass = 0; pass < 3; ++pass) {
        for (const Timeslice& ts : slots) {
            if (!InHalfDays(ts, wLo, wHi)) continue;
            // A fresh key is drawn for each slot in each pass, even when the slot joins no group,
            // so one slot carries different keys in different groups.
            const int key = Rand();
            for (const jgDanshuangKeT& h : halves) {
                const int si = subjectTags.Find(grade, h.subject, ts);
                const int stag = si < 0 ? -1 : subjectTags.GetAt(si).tag;
                const int ti = h.teacher.empty() ? -1 : teacherTags.Find(h.teacher, ts);
                const int ttag = ti < 0 ? -1 : teacherTags.GetAt(ti).tag;
                bool joins = false;
                // A slot joins a pass as soon as one half qualifies: pass 0 when its subject or
                // teacher tag is 1, pass 1 when either tag row is missing (a half without a
                // teacher always counts as missing) or the teacher tag is 0, pass 2 when either
                // tag is 3. Subject tag 1 with teacher tag 3 puts a slot into both pass 0 and pass
                // 2; present rows tagged 4 on both sides put it into none.
                if (pass == 0) joins = stag == 1 || ttag == 1;
                else if (pass == 1) joins = si < 0 || ti < 0 || ttag == 0;
                else joins = stag == 3 || ttag == 3;
                if (joins) {
                    groups[pass].push_back(TIMESLICE_INT{ts, key});
                    break;
                }
            }
        }
    }
    list = JoinCandidateGroups(groups[0], groups[1], groups[2]);
}

// Lists each usable item with a half of the given subject type, valued by its slack: the slots in
// [wLo, wHi] where the whole item fits now, minus the lessons it still needs. An item fitting 7
// slots with num 3 gets 4; one fitting 2 slots with num 3 gets -1.
std::vector<STRING_INT> CoursePaike::DanshuangkeWorkList(int subjectType, int wLo, int wHi) {
    std::vector<STRING_INT> work;
    const SubjectInfoIndex& subjects = D(Doc()).SubjectInfo.working;
    const TimesliceList& slots = Doc().WorkingSchool().slots;
    for (int b = 0; b < m_Danshuangke.GetBCount(); ++b) {
        const jgDanshuangKeB item = m_Danshuangke.GetBAt(b);
        if (!DanshuangkeUsable(item.id)) continue;
        bool taken = false;
        for (const jgDanshuangKeT& h : Halves(m_Danshuangke, item.id)) {
            // One half of the requested type is enough to take the item into the list.
            if (subjects.GetById(h.subject).type == subjectType) {
                taken = true;
                break;
            }
        }
        if (!taken) continue;
        jgCourseAll t = DanshuangkeTemplate(item.id);
        std::vector<std::string> rooms;
        int feasible = 0;
        for (const Timeslice& ts : slots) {
            if (!InHalfDays(ts, wLo, wHi)) continue;
            t.ts = ts;
            // Feasibility is measured on the current timetable, before any item of this list is
            // placed.
            if (CanPlaceDanshuangke(t, rooms)) ++feasible;
        }
        work.push_back(STRING_INT{item.id, feasible - item.num});
    }
    // Ordered by slack with a less-than comparator; the placers walk the result from its back.
    std::vector<int> order = SortedOrder(static_cast<int>(work.size()),
                                                 [&](int i, int k) { return work[i].value < work[k].value; });
    std::vector<STRING_INT> sorted;
    sorted.reserve(work.size());
    for (int i : order) sorted.push_back(work[static_cast<std::size_t>(i)]);
    return sorted;
}

// ---- regular periods ----

void CoursePaike::PlaceDanshuangkeZhengke() {
    // Regular lessons: subject type 1 in half-days 1 and 2.
    const std::vector<STRING_INT> work = DanshuangkeWorkList(1, 1, 2);
    std::vector<TIMESLICE_INT> list;
    // Items are taken from the back of the work list, and the stop flag is polled only between
    // items, so an item in progress is finished first.
    for (int e = static_cast<int>(work.size()) - 1; e >= 0; --e) {
        if (Stopped()) return;
        const std::string& id = work[static_cast<std::size_t>(e)].key;
        BuildDanshuangkeKejie(id, list);
        // Runs go first; PlaceDanshuangkeSingle then fills what they left from the same list.
        PlaceDanshuangkeLianpai(id, list);
        PlaceDanshuangkeSingle(id, list);
    }
}

void CoursePaike::BuildDanshuangkeKejie(const std::string& id, std::vector<TIMESLICE_INT>& list) {
    BuildDanshuangkeCandidates(id, 1, 2, list);
}

// Places the item as runs of adjacent periods in one half-day of one day, each run holding at
// least two lessons.
int CoursePaike::PlaceDanshuangkeLianpai(const std::string& id, const std::vector<TIMESLICE_INT>& list) {
    const int bi = m_Danshuangke.FindBById(id);
    if (bi < 0) return 1;
    int num = m_Danshuangke.GetBAt(bi).num;
    // Fewer than two lessons left cannot form a run.
    if (num < 2) return 0;
    jgCourseAll t = DanshuangkeTemplate(id);
    const SchoolStructure& school = Doc().WorkingSchool();
    std::vector<std::string> rooms;
    std::vector<jgCourseAll> group;

    for (int e = static_cast<int>(list.size()) - 1; e >= 0; --e) {
        if (num < 2) break;
        const Timeslice start = list[static_cast<std::size_t>(e)].ts;
        group.clear();
        t.ts = start;
        if (!CanPlaceDanshuangke(t, rooms)) continue;
        if (!PlaceDanshuangkeAt(t, rooms, &group)) continue;
        // The start slot is already placed; left counts the lessons still wanted after it.
        int left = num - 1;
        const int n = school.GetKejieNum(start.wubie);
        // One more slot of the run at period q; false ends this direction.
        auto extend = [&](int q) {
            // A period the school does not hold ends the direction, as does any refusal, so each
            // run stays without gaps.
            if (!ContainsTimeslice(school.slots, start.day, q, start.wubie)) return false;
            t.ts = Timeslice{start.day, q, start.wubie};
            if (!CanPlaceDanshuangke(t, rooms)) return false;
            if (!PlaceDanshuangkeAt(t, rooms, &group)) return false;
            --left;
            return true;
        };
        // A start in the first half of the half-day grows backward first and then forward; a later
        // start grows forward first. With n = 5, (n + 1) / 2 is 3, so a start at 3 tries 2 and 1
        // before 4, and a start at 4 tries 5 before 3.
        if (start.period <= (n + 1) / 2) {
            for (int q = start.period - 1; left > 0 && q >= 0; --q)
                if (!extend(q)) break;
            for (int q = start.period + 1; left > 0 && q <= n; ++q)
                if (!extend(q)) break;
        } else {
            for (int q = start.period + 1; left > 0 && q <= n; ++q)
                if (!extend(q)) break;
            for (int q = start.period - 1; left > 0 && q >= 1; --q)
                if (!extend(q)) break;
        }
        // k is the run length, start included. A lone start is removed again row by row and left
        // to the single placement, while a run of two or more is counted. With num 3, a start plus
        // one neighbour gives k 2 and num 1, which ends the loop.
        const int k = num - left;
        if (k <= 1) {
            for (const jgCourseAll& l : group) Doc().DeleteCourseAll(l, 1);
        } else {
            CountDanshuangkePlaced(id, k);
            num = left;
        }
    }
    // Returns 1 whether or not every lesson found a run.
    return 1;
}

int CoursePaike::PlaceDanshuangkeSingle(const std::string& id, std::vector<TIMESLICE_INT>& list) {
    const int bi = m_Danshuangke.FindBById(id);
    if (bi < 0) return 1;
    // Places the remaining lessons one slot each, taken from the back of list.
    int remaining = m_Danshuangke.GetBAt(bi).num;
    jgCourseAll t = DanshuangkeTemplate(id);
    std::vector<std::string> rooms;
    for (int e = static_cast<int>(list.size()) - 1; e >= 0; --e) {
        if (remaining < 1) break;
        t.ts = list[static_cast<std::size_t>(e)].ts;
        if (CanPlaceDanshuangke(t, rooms) && PlaceDanshuangkeAt(t, rooms, nullptr)) {
            CountDanshuangkePlaced(id, 1);
            --remaining;
        }
        // Each tried slot is erased from the caller's list whether it took a lesson or not;
        // erasing at e leaves the untried slots below it in place.
        list.erase(list.begin() + e);
    }
    return remaining < 1 ? 1 : 0;
}

// ---- evening ----

void CoursePaike::PlaceDanshuangkeWanzixi() {
    // Evening lessons: subject type 3 in half-day 3.
    const std::vector<STRING_INT> work = DanshuangkeWorkList(3, 3, 3);
    std::vector<TIMESLICE_INT> list;
    for (int e = static_cast<int>(work.size()) - 1; e >= 0; --e) {
        if (Stopped()) return;
        const std::string& id = work[static_cast<std::size_t>(e)].key;
        BuildDanshuangkeWanzixiKejie(id, list);
        // With m_nWanzixi set the item goes only into whole evenings; otherwise runs come first,
        // then singles.
        if (Opt(m_nWanzixi) != 0) {
            PlaceDanshuangkeWanzixiSameTeacher(id, list);
        } else {
            PlaceDanshuangkeLianpai(id, list);
            PlaceDanshuangkeWanzixiSingle(id, list);
        }
    }
}

void CoursePaike::BuildDanshuangkeWanzixiKejie(const std::string& id, std::vector<TIMESLICE_INT>& list) {
    BuildDanshuangkeCandidates(id, 3, 3, list);
}

int CoursePaike::PlaceDanshuangkeWanzixiSameTeacher(const std::string& id, const std::vector<TIMESLICE_INT>& list) {
    const int bi = m_Danshuangke.FindBById(id);
    if (bi < 0) return 1;
    // Fills whole evenings, periods 1 to evenum of one day, each evening counting evenum lessons.
    int remaining = m_Danshuangke.GetBAt(bi).num;
    const SchoolStructure& school = Doc().WorkingSchool();
    const int evenum = school.info.evenum;
    // A school without evening periods places nothing; the result is success only when nothing is
    // owed.
    if (evenum < 1) return remaining <= 0 ? 1 : 0;
    jgCourseAll t = DanshuangkeTemplate(id);
    std::vector<std::string> rooms;
    std::vector<jgCourseAll> group;
    for (int e = static_cast<int>(list.size()) - 1; e >= 0; --e) {
        if (remaining <= 0) return 1;
        // Fewer lessons left than one whole evening ends the loop and leaves them unplaced: with
        // evenum 2 and num 5, two evenings place 4, 1 remains, and the result is 0.
        if (remaining < evenum) break;
        // Only the candidate's day is used, so a day listed for several evening slots is tried
        // again for each of them.
        const int day = list[static_cast<std::size_t>(e)].ts.day;
        // Whole evenings only where the school holds every evening period.
        bool held = true;
        for (int p = 1; p <= evenum && held; ++p) held = ContainsTimeslice(school.slots, day, p, 3);
        if (!held) continue;
        group.clear();
        bool whole = true;
        for (int p = 1; p <= evenum; ++p) {
            t.ts = Timeslice{day, p, 3};
            // One refused period rolls back every row placed for this evening, so an evening is
            // either whole or empty.
            if (!CanPlaceDanshuangke(t, rooms) || !PlaceDanshuangkeAt(t, rooms, &group)) {
                for (const jgCourseAll& l : group) Doc().DeleteCourseAll(l, 1);
                whole = false;
                break;
            }
        }
        if (!whole) continue;
        remaining -= evenum;
        CountDanshuangkePlaced(id, evenum);
    }
    return remaining <= 0 ? 1 : 0;
}

int CoursePaike::PlaceDanshuangkeWanzixiSingle(const std::string& id, const std::vector<TIMESLICE_INT>& list) {
    const int bi = m_Danshuangke.FindBById(id);
    if (bi < 0) return 1;
    // Like PlaceDanshuangkeSingle, but the caller's list is left unchanged.
    int remaining = m_Danshuangke.GetBAt(bi).num;
    jgCourseAll t = DanshuangkeTemplate(id);
    std::vector<std::string> rooms;
    for (int e = static_cast<int>(list.size()) - 1; e >= 0 && remaining >= 1; --e) {
        t.ts = list[static_cast<std::size_t>(e)].ts;
        if (CanPlaceDanshuangke(t, rooms) && PlaceDanshuangkeAt(t, rooms, nullptr)) {
            CountDanshuangkePlaced(id, 1);
            --remaining;
        }
    }
    return remaining < 1 ? 1 : 0;
}

// ---- morning reading ----

void CoursePaike::PlaceDanshuangkeZaodu(int link) {
    // Schools without morning-reading periods skip this step.
    if (Doc().WorkingSchool().info.zaodunum < 1) return;
    // Morning-reading items are subject type 2 in half-day 0.
    const std::vector<STRING_INT> work = DanshuangkeWorkList(2, 0, 0);
    // No stop poll: morning reading runs to its end.
    for (int e = static_cast<int>(work.size()) - 1; e >= 0; --e) {
        const std::string& id = work[static_cast<std::size_t>(e)].key;
        // link chooses between matching each morning reading to the day's first regular lesson and
        // taking any free morning slot.
        if (link) PlaceDanshuangkeZaoduLinked(id);
        else PlaceDanshuangkeZaoduAny(id);
    }
}

int CoursePaike::PlaceDanshuangkeZaoduAny(const std::string& id) {
    std::vector<TIMESLICE_INT> list;
    // Builds its own candidate list from half-day 0 and places single lessons from its back.
    BuildDanshuangkeCandidates(id, 0, 0, list);
    const int bi = m_Danshuangke.FindBById(id);
    if (bi < 0) return 1;
    int remaining = m_Danshuangke.GetBAt(bi).num;
    jgCourseAll t = DanshuangkeTemplate(id);
    std::vector<std::string> rooms;
    for (int e = static_cast<int>(list.size()) - 1; e >= 0 && remaining > 0; --e) {
        t.ts = list[static_cast<std::size_t>(e)].ts;
        if (CanPlaceDanshuangke(t, rooms) && PlaceDanshuangkeAt(t, rooms, nullptr)) {
            CountDanshuangkePlaced(id, 1);
            --remaining;
        }
    }
    return remaining <= 0 ? 1 : 0;
}

int CoursePaike::PlaceDanshuangkeZaoduLinked(const std::string& id) {
    const CCourseDoc& doc = Doc();
    // This test reads the stored school structure, while the slots and weekdays below come from
    // the working one.
    if (doc.StoredSchool().info.mornum < 1) return 0;
    const int bi = m_Danshuangke.FindBById(id);
    if (bi < 0) return 1;
    jgCourseAll t = DanshuangkeTemplate(id);
    int remaining = m_Danshuangke.GetBAt(bi).num;

    const ZhengkeZaoduIndex& links = D(doc).ZhengkeZaodu.working;
    std::string oddLink, oddTeacher, evenLink, evenTeacher;
    // Each half finds, through the ZhengkeZaodu links, the regular subject it belongs to; ds 1 and
    // ds 2 halves give the two sides, and a half with another ds is passed over.
    for (const jgDanshuangKeT& h : Halves(m_Danshuangke, id)) {
        if (h.ds == 1) {
            oddLink = links.GetByZaodu(h.subject).zhengke;
            oddTeacher = h.teacher;
        } else if (h.ds == 2) {
            evenLink = links.GetByZaodu(h.subject).zhengke;
            evenTeacher = h.teacher;
        }
    }
    // Both week halves need a linked regular subject, else the item cannot be matched and nothing
    // is placed.
    if (oddLink.empty() || evenLink.empty()) return 0;

    const SchoolStructure& school = doc.WorkingSchool();
    const CourseAllIndex& lessons = D(doc).CourseAll.working;
    // The document's own table still holds the items the engine has finished.
    const DanshuangkeIndex& docItems = D(doc).Danshuangke.working;
    std::vector<std::string> rooms;
    for (int i = 0; i < school.xingqi.GetCount() && remaining > 0; ++i) {
        const int day = school.xingqi.GetAt(i).tian;
        // Days without a first morning-reading slot are skipped.
        if (!ContainsTimeslice(school.slots, day, 1, 0)) continue;
        // The class's lesson in the first regular period of the day must belong to an odd/even
        // item.
        const int k = lessons.FindFirstBanjiAt(t.banji, day, 1, 1);
        if (k < 0) continue;
        const std::string first = lessons.GetAtByBanji(k).DanshuangID;
        if (first.empty()) continue;
        bool matches = true;
        // Every half of that item must match: its ds 1 half the odd link and teacher, any other
        // half the even link and teacher. An item with no halves in the document's table counts as
        // matching.
        for (const jgDanshuangKeT& h : Halves(docItems, first)) {
            if (h.ds == 1) matches = h.subject == oddLink && h.teacher == oddTeacher;
            else matches = h.subject == evenLink && h.teacher == evenTeacher;
            if (!matches) break;
        }
        if (!matches) continue;
        t.ts = Timeslice{day, 1, 0};
        if (CanPlaceDanshuangke(t, rooms) && PlaceDanshuangkeAt(t, rooms, nullptr)) {
            CountDanshuangkePlaced(id, 1);
            --remaining;
        }
    }
    // Returns 1 even when the days ran out before every lesson was placed.
    return 1;
}
