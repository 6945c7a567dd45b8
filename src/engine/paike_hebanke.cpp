// Combined-class lessons: regular periods, morning reading and evenings.
//
// One lesson of an item is one row of type 2 per member class, all at one slot with one
// teacher, subject, classroom and hebanid. It is written whole or not at all.
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "engine/candidate_groups.h"
#include "engine/course_paike.h"
#include "engine/paike_checks.h"
#include "model/identifiers.h"

namespace {

const CourseDocData& D(const CCourseDoc& doc) { return doc.Data(); }

// Member classes of an item in the table's member order.
std::vector<std::string> Members(const HebankeIndex& t, const std::string& id) {
    // Rows of one item sit together between its first and last member index, so the range walk
    // returns every member; an unknown id or an item with no member rows gives an empty list.
    std::vector<std::string> out;
    const int first = t.FindFirstBById(id);
    if (first < 0) return out;
    const int last = t.FindLastBById(id);
    for (int i = first; i <= last; ++i) out.push_back(t.GetBAt(i).banji);
    return out;
}

// Inclusive range on wubie: regular periods use 1..2, morning reading 0..0 and evenings 3..3, so a
// slot with wubie 2 passes only the regular range.
bool InHalfDays(const Timeslice& ts, int wLo, int wHi) { return ts.wubie >= wLo && ts.wubie <= wHi; }

}  // namespace

// ---- shared pieces ----

int CoursePaike::HebankeUsable(const std::string& id) const {
    // Returns 1 only when the item has its head row, at least one member row and a subject still
    // in the working subject table; the ranking loops skip any item that fails.
    const int ti = m_Hebanke.FindTById(id);
    if (ti < 0 || m_Hebanke.FindFirstBById(id) < 0) return 0;
    return D(Doc()).SubjectInfo.working.FindById(m_Hebanke.GetTAt(ti).subject) >= 0 ? 1 : 0;
}

jgCourseAll CoursePaike::HebankeRecord(const jgHebankeT& head) const {
    // Template shared by every row of the item; class, slot and room are filled in later by
    // CanPlaceHebanke and PlaceHebankeAt.
    jgCourseAll rec;
    rec.subject = head.subject;
    rec.teacher = head.teacher;
    rec.hebanid = head.id;
    rec.type = 2;
    return rec;
}

// Checks the slot in rec.ts for the whole group and, on success, leaves the chosen room in
// rec.JiaoshiBanji. Teacher rules and the school-wide subject rule are checked once, class rules
// once per member, returning 0 at the first failure; rec.banji is overwritten on the way and ends
// at the last member when all pass.
int CoursePaike::CanPlaceHebanke(jgCourseAll& rec) {
    const int ti = m_Hebanke.FindTById(rec.hebanid);
    if (ti < 0) return 0;
    const jgHebankeT head = m_Hebanke.GetTAt(ti);
    const int first = m_Hebanke.FindFirstBById(rec.hebanid);
    if (first < 0) return 0;
    const int last = m_Hebanke.FindLastBById(rec.hebanid);
    const PaikeCheckContext& ctx = m_Context;
    const Timeslice ts = rec.ts;

    if (IsTeacherBusy(ctx, rec.teacher, ts)) return 0;
    if (!CheckTeacherKepai(ctx, rec.teacher, ts)) return 0;
    if (!CheckTeacherDayWubieNum(ctx, rec.teacher, ts)) return 0;
    if (!CheckTeacherDayNum(ctx, rec.teacher, ts, Opt(m_bAddZaoduNum), Opt(m_bAddWanzixiNum))) return 0;
    if (!CheckTeacherWeekKejieNum(ctx, rec.teacher, ts)) return 0;
    if (!CheckTeacherWeekWubieNum(ctx, rec.teacher, ts)) return 0;
    if (!CheckTeacherKejieHuchi(ctx, rec.teacher, ts)) return 0;
    if (!CheckSubjectQuanxiao(ctx, rec.subject, ts, 0)) return 0;
    for (int b = first; b <= last; ++b) {
        rec.banji = m_Hebanke.GetBAt(b).banji;
        if (IsBanjiBusy(ctx, rec.banji, ts)) return 0;
        if (!CheckSubjectKepai(ctx, rec.banji, rec.subject, ts)) return 0;
        if (!CheckSubjectDayWubieNum(ctx, rec.banji, rec.subject, ts)) return 0;
        if (!CheckSubjectDayNum(ctx, rec.banji, rec.subject, ts)) return 0;
        if (!CheckSubjectWeekKejieNum(ctx, rec.banji, rec.subject, ts)) return 0;
        if (!CheckSubjectWeekWubieNum(ctx, rec.banji, rec.subject, ts)) return 0;
        if (!CheckSubjectDayHuchi(ctx, rec.banji, rec.subject, ts)) return 0;
    }

    // Cleared first so a room from an earlier slot can't survive; an item with no room group
    // passes with no room.
    rec.JiaoshiBanji.clear();
    if (head.jiaoshi.empty()) return 1;
    const JiaoshiBanjiInfoIndex& roomTable = D(Doc()).JiaoshiBanjiInfo.working;
    const int rFirst = roomTable.FindFirstOfJiaoshi(head.jiaoshi);
    // A room group with no rows in the room table makes every slot fail for this item.
    if (rFirst < 0) return 0;
    const int rLast = roomTable.FindLastOfJiaoshi(head.jiaoshi);
    // Each room gets a random key and rooms are tried by ascending key, so the first free, large
    // enough room in that shuffled order is taken.
    Reseed();
    std::vector<STRING_INT> rooms;
    for (int r = rFirst; r <= rLast; ++r) rooms.push_back(STRING_INT{roomTable.GetAt(r).ID, Rand()});
    const std::vector<int> order = SortedOrder(
        static_cast<int>(rooms.size()), [&](int i, int j) { return rooms[i].value < rooms[j].value; });
    for (int i : order) {
        const std::string& room = rooms[static_cast<std::size_t>(i)].key;
        // The room is measured against the last member class only.
        if (!IsJiaoshiBanjiBusy(ctx, room, ts) && IsJiaoshiBanjiBigEnough(ctx, room, rec.banji)) {
            rec.JiaoshiBanji = room;
            return 1;
        }
    }
    // Every room of the group is busy or too small, so the slot is rejected although all class and
    // teacher checks passed.
    return 0;
}

// Writes one row per member class at rec's slot and room and re-checks nothing, so CanPlaceHebanke
// must have passed for the same rec first. When a group list is passed the new rows are appended
// to it, letting a caller undo several periods at once.
int CoursePaike::PlaceHebankeAt(jgCourseAll& rec, std::vector<jgCourseAll>* group) {
    const std::vector<std::string> members = Members(m_Hebanke, rec.hebanid);
    std::vector<jgCourseAll> stored;
    for (const std::string& banji : members) {
        rec.banji = banji;
        const jgCourseAll added = AddCourse(rec);
        if (added.id.empty()) {
            // Ids ran out: no member may keep a lesson the others lack.
            for (const jgCourseAll& s : stored) Doc().DeleteCourseAll(s, 1);
            return 0;
        }
        stored.push_back(added);
    }
    if (stored.empty()) return 0;
    if (group) group->insert(group->end(), stored.begin(), stored.end());
    return 1;
}

// Progress counts lessons, not rows: one lesson of a three-class item adds 1 here though it wrote
// three rows. DecreaseNum lowers the item's remaining count in m_Hebanke.
void CoursePaike::CountHebankePlaced(const std::string& id, int n) {
    m_Progress.placed.fetch_add(n);
    m_Progress.logChanged.store(1);
    m_Hebanke.DecreaseNum(id, n);
}

// Sorts the item's slots in the half-day range into three preference groups, each slot with a
// random key, and joins them; callers walk the result from the back.
void CoursePaike::BuildHebankeCandidates(const std::string& id, int wLo, int wHi, std::vector<TIMESLICE_INT>& list) {
    list.clear();
    const int ti = m_Hebanke.FindTById(id);
    if (ti < 0) return;
    const jgHebankeT head = m_Hebanke.GetTAt(ti);
    const std::vector<std::string> members = Members(m_Hebanke, id);
    std::vector<std::string> grades;
    // Subject tags are kept per grade, so each member maps to its parent grade; two members of one
    // grade look up the same tags.
    for (const std::string& m : members) grades.push_back(GetParentId(m));
    const CCourseDoc& doc = Doc();
    const SubjectResKepaiIndex& subjectTags = D(doc).SubjectResKepai.working;
    const TeacherResKepaiIndex& teacherTags = D(doc).TeacherResKepai.working;
    Reseed();

    // pass 0 preferred, 1 neutral, 2 avoided; the teacher decides first, then the classes.
    std::vector<TIMESLICE_INT> groups[3];
    for (int pass = 0; pass < 3; ++pass) {
        for (const Timeslice& ts : doc.WorkingSchool().slots) {
            if (!InHalfDays(ts, wLo, wHi)) continue;
            const int key = Rand();
            const int tIdx = teacherTags.Find(head.teacher, ts);
            const int ttag = tIdx < 0 ? -1 : teacherTags.GetAt(tIdx).tag;
            // Teacher tag 1 joins pass 0, no tag or tag 0 joins pass 1, tag 3 joins pass 2; any
            // other teacher tag leaves the choice to the classes. A slot can land in several
            // groups: teacher tag 3 with one class tagged 1 joins pass 0 through the class and
            // pass 2 through the teacher.
            bool joins = pass == 0 ? ttag == 1 : pass == 1 ? (tIdx < 0 || ttag == 0) : ttag == 3;
            // Asked only while the teacher has not let the slot in; the first member whose grade
            // tag fits the pass is enough.
            for (std::size_t c = 0; c < grades.size() && !joins; ++c) {
                const int sIdx = subjectTags.Find(grades[c], head.subject, ts);
                const int stag = sIdx < 0 ? -1 : subjectTags.GetAt(sIdx).tag;
                joins = pass == 0 ? stag == 1 : pass == 1 ? (sIdx < 0 || stag == 0) : stag == 3;
            }
            if (joins) groups[pass].push_back(TIMESLICE_INT{ts, key});
        }
    }
    list = JoinCandidateGroups(groups[0], groups[1], groups[2]);
}

// Tries each candidate slot once from the back of the list until head.num lessons are placed; a
// failing slot is skipped. An unknown id returns 1, as nothing is left; otherwise 1 only when
// every lesson found a slot, so num 3 with two workable slots places two and returns 0.
int CoursePaike::PlaceOneHebankeIn(const std::string& id, int wLo, int wHi) {
    const int ti = m_Hebanke.FindTById(id);
    if (ti < 0) return 1;
    const jgHebankeT head = m_Hebanke.GetTAt(ti);
    std::vector<TIMESLICE_INT> list;
    BuildHebankeCandidates(id, wLo, wHi, list);
    jgCourseAll rec = HebankeRecord(head);
    int remaining = head.num;
    for (int e = static_cast<int>(list.size()) - 1; e >= 0; --e) {
        if (remaining <= 0) return 1;
        rec.ts = list[static_cast<std::size_t>(e)].ts;
        if (CanPlaceHebanke(rec) && PlaceHebankeAt(rec, nullptr)) {
            CountHebankePlaced(id, 1);
            --remaining;
        }
    }
    return remaining <= 0 ? 1 : 0;
}

// ---- regular periods ----

int CoursePaike::PlaceOneHebanke(const std::string& id) { return PlaceOneHebankeIn(id, 1, 2); }

// Hands every usable type-1 item to PlaceOneHebanke once, in rounds. Each handed item leaves the
// working copy, so the loop ends when only unusable or other-type items remain and the ranking is
// empty.
void CoursePaike::PlaceHebankeZhengke() {
    HebankeIndex work = m_Hebanke;
    const SubjectInfoIndex& subjects = D(Doc()).SubjectInfo.working;
    while (work.GetTCount() > 0) {
        std::vector<STRING_DOUBLE> ranking;
        for (int i = 0; i < work.GetTCount(); ++i) {
            const jgHebankeT head = work.GetTAt(i);
            if (HebankeUsable(head.id) && subjects.GetById(head.subject).type == 1)
                ranking.push_back(STRING_DOUBLE{head.id, 0.0 - head.num});
            if (Stopped()) return;
        }
        if (ranking.empty()) return;
        const std::vector<int> order = SortedOrder(
            static_cast<int>(ranking.size()), [&](int i, int j) { return ranking[j].score > ranking[i].score; });
        const int batch = PaikeBatchSize(Opt(m_nSpeed), static_cast<int>(ranking.size()));
        int handed = 0;
        for (int e = static_cast<int>(order.size()) - 1; e >= 0; --e) {
            if (Stopped()) return;
            const std::string id = ranking[static_cast<std::size_t>(order[static_cast<std::size_t>(e)])].key;
            PlaceOneHebanke(id);
            work.Delete(id);
            // The pre-increment lets a round hand out batch + 1 items before re-ranking: with
            // batch 3 the break follows the fourth.
            if (++handed > batch) break;
        }
    }
}

// ---- morning reading ----

void CoursePaike::PlaceHebankeZaodu() {
    const CCourseDoc& doc = Doc();
    if (doc.WorkingSchool().info.zaodunum <= 0) return;
    const SubjectInfoIndex& subjects = D(doc).SubjectInfo.working;
    std::vector<STRING_INT> ranking;
    for (int i = 0; i < m_Hebanke.GetTCount(); ++i) {
        const jgHebankeT head = m_Hebanke.GetTAt(i);
        if (HebankeUsable(head.id) && subjects.GetById(head.subject).type == 2) {
            jgCourseAll rec = HebankeRecord(head);
            // Counts workable slots across every slot of the school, not only morning ones; rec is
            // a throwaway, so the probes' changes to its class and room carry over nowhere.
            int feasible = 0;
            for (const Timeslice& ts : doc.WorkingSchool().slots) {
                rec.ts = ts;
                if (CanPlaceHebanke(rec)) ++feasible;
            }
            // Score is spare slots, workable minus lessons, walked from the highest: 10 slots for
            // 2 lessons (8) go before 4 slots for 3 lessons (1).
            ranking.push_back(STRING_INT{head.id, feasible - head.num});
        }
        if (Stopped()) return;
    }
    const std::vector<int> order = SortedOrder(
        static_cast<int>(ranking.size()), [&](int i, int j) { return ranking[j].value > ranking[i].value; });
    const int linked = Opt(m_nZaodu);
    for (int e = static_cast<int>(order.size()) - 1; e >= 0; --e) {
        if (Stopped()) return;
        const std::string& id = ranking[static_cast<std::size_t>(order[static_cast<std::size_t>(e)])].key;
        if (linked) PlaceOneHebankeZaoduLinked(id);
        else PlaceOneHebankeIn(id, 0, 0);
    }
}

// Puts a morning-reading lesson on period 1 of wubie 0 of each day whose first regular lesson of
// the first member is the linked subject, taught by the same teacher to the same member list.
// Unmatched days get nothing, so 1 comes back only when enough days match.
int CoursePaike::PlaceOneHebankeZaoduLinked(const std::string& id) {
    const CCourseDoc& doc = Doc();
    if (doc.StoredSchool().info.mornum <= 0) return 0;
    const int ti = m_Hebanke.FindTById(id);
    if (ti < 0) return 0;
    const jgHebankeT head = m_Hebanke.GetTAt(ti);
    jgCourseAll rec = HebankeRecord(head);
    int remaining = head.num;
    // The regular subject paired with this morning-reading subject; with no pairing nothing is
    // placed.
    const std::string linkedSubject = D(doc).ZhengkeZaodu.working.GetByZaodu(head.subject).zhengke;
    if (linkedSubject.empty()) return 0;
    const std::vector<std::string> members = Members(m_Hebanke, id);
    if (members.empty()) return 0;

    const SchoolStructure& school = doc.WorkingSchool();
    const CourseAllIndex& lessons = D(doc).CourseAll.working;
    // The document's own table still holds the items the engine has finished.
    const HebankeIndex& docItems = D(doc).Hebanke.working;
    for (int i = 0; i < school.xingqi.GetCount() && remaining > 0; ++i) {
        const int day = school.xingqi.GetAt(i).tian;
        if (!ContainsTimeslice(school.slots, day, 1, 0)) continue;
        const int k = lessons.FindFirstBanjiAt(members.front(), day, 1, 1);
        if (k < 0) continue;
        const jgCourseAll first = lessons.GetAtByBanji(k);
        if (first.hebanid.empty() || first.teacher != head.teacher || first.subject != linkedSubject) continue;
        // Vector comparison needs the same classes in the same table order, so an item listing
        // them differently does not match.
        if (Members(docItems, first.hebanid) != members) continue;
        rec.ts = Timeslice{day, 1, 0};
        if (CanPlaceHebanke(rec) && PlaceHebankeAt(rec, nullptr)) {
            CountHebankePlaced(id, 1);
            --remaining;
        }
    }
    return remaining <= 0 ? 1 : 0;
}

// ---- evening ----

void CoursePaike::PlaceHebankeWanzixi() {
    const SubjectInfoIndex& subjects = D(Doc()).SubjectInfo.working;
    std::vector<STRING_INT> ranking;
    for (int i = 0; i < m_Hebanke.GetTCount(); ++i) {
        const jgHebankeT head = m_Hebanke.GetTAt(i);
        if (HebankeUsable(head.id) && subjects.GetById(head.subject).type == 3)
            ranking.push_back(STRING_INT{head.id, 0 - head.num});
        if (Stopped()) return;
    }
    const std::vector<int> order = SortedOrder(
        static_cast<int>(ranking.size()), [&](int i, int j) { return ranking[j].value > ranking[i].value; });
    const int sameTeacher = Opt(m_nWanzixi);
    for (int e = static_cast<int>(order.size()) - 1; e >= 0; --e) {
        if (Stopped()) return;
        const std::string& id = ranking[static_cast<std::size_t>(order[static_cast<std::size_t>(e)])].key;
        if (sameTeacher) PlaceOneHebankeWanzixiSameTeacher(id);
        else PlaceOneHebankeWanzixi(id);
    }
}

int CoursePaike::PlaceOneHebankeWanzixi(const std::string& id) { return PlaceOneHebankeIn(id, 3, 3); }

// Fills whole evenings: periods 1..evenum of one day all go to this item or none do. Only the day
// of each candidate is used, so a day met again through another slot is tried again from period 1.
int CoursePaike::PlaceOneHebankeWanzixiSameTeacher(const std::string& id) {
    const int ti = m_Hebanke.FindTById(id);
    if (ti < 0) return 1;
    const jgHebankeT head = m_Hebanke.GetTAt(ti);
    std::vector<TIMESLICE_INT> list;
    BuildHebankeCandidates(id, 3, 3, list);
    jgCourseAll rec = HebankeRecord(head);
    int remaining = head.num;
    const SchoolStructure& school = Doc().WorkingSchool();
    const int evenum = school.info.evenum;
    if (evenum < 1) return remaining <= 0 ? 1 : 0;
    std::vector<jgCourseAll> dayList;
    for (int e = static_cast<int>(list.size()) - 1; e >= 0; --e) {
        if (remaining <= 0) return 1;
        // Fewer lessons left than one evening holds, so the rest stay unplaced: evenum 3 and num 7
        // give two evenings and stop with 1 left, returning 0.
        if (remaining < evenum) break;
        const int day = list[static_cast<std::size_t>(e)].ts.day;
        // Whole evenings only where the school holds every evening period.
        bool held = true;
        for (int p = 1; p <= evenum && held; ++p) held = ContainsTimeslice(school.slots, day, p, 3);
        if (!held) continue;
        dayList.clear();
        bool whole = true;
        for (int p = 1; p <= evenum; ++p) {
            rec.ts = Timeslice{day, p, 3};
            // PlaceHebankeAt undoes its own partial rows; this removes the earlier periods of the
            // day kept in dayList.
            if (!CanPlaceHebanke(rec) || !PlaceHebankeAt(rec, &dayList)) {
                for (const jgCourseAll& l : dayList) Doc().DeleteCourseAll(l, 1);
                whole = false;
                break;
            }
        }
        if (!whole) continue;
        remaining -= evenum;
        CountHebankePlaced(id, evenum);
    }
    return remaining <= 0 ? 1 : 0;
}
