// Ordinary lessons in the morning and afternoon periods.
#include <set>

#include "document/course_doc.h"
#include "engine/course_paike.h"
#include "model/identifiers.h"

// Scores each selection by the slots of half-days wLo to wHi where one more lesson could go now,
// less the lessons it still needs, then sorts the scores high to low. Example: 12 free slots and 4
// lessons score 8, 5 free slots and 4 lessons score 1; the 1 sorts last, and callers take from the
// end, so the tighter selection goes first. Returns false on a stop, with ranked only partly
// filled.
bool CoursePaike::RankByFreeSlots(const TeacherXuankeIndex& work, int wLo, int wHi,
                                  std::vector<std::pair<jgTeacherXuanke, double>>& ranked) {
    ranked.clear();
    for (int i = 0; i < work.GetCount(); ++i) {
        const jgTeacherXuanke r = work.GetAt(i);
        int free = 0;
        // The selection's rules are looked up once for all its slots.
        const PaikeRuleCache::SubjectRules* sr = nullptr;
        const PaikeRuleCache::TeacherRules* tr = nullptr;
        // Without an active rule cache, or for a slot the cache has not indexed, a slot falls back
        // to the table checks.
        if (m_Rules.Active()) {
            sr = &m_Rules.Subject(GetParentId(r.banji), r.subject);
            tr = &m_Rules.Teacher(r.teacher);
        }
        jgCourseAll l = FreshLesson(r, Timeslice{});
        for (const Timeslice& ts : m_pWorkDoc->WorkingSchool().slots) {
            if (ts.wubie < wLo || ts.wubie > wHi) continue;
            l.ts = ts;
            const int slot = sr ? m_Rules.SlotIndex(ts) : -1;
            free += slot >= 0 ? CanPlacePutongkeWith(l, slot, *sr, *tr) : CanPlacePutongkeByTables(l);
        }
        ranked.emplace_back(r, static_cast<double>(free - r.num));
        if (Stopped()) return false;
    }
    const int n = static_cast<int>(ranked.size());
    // Exchange sort: each pass over j leaves the largest remaining score at position i.
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            if (ranked[static_cast<std::size_t>(j)].second > ranked[static_cast<std::size_t>(i)].second)
                std::swap(ranked[static_cast<std::size_t>(i)], ranked[static_cast<std::size_t>(j)]);
    return true;
}

// A regular lesson (type 1) with no id and no room for the selection at ts; the reading and
// evening phases use it too.
jgCourseAll FreshLesson(const jgTeacherXuanke& sel, const Timeslice& ts) {
    jgCourseAll l;
    l.banji = sel.banji;
    l.subject = sel.subject;
    l.teacher = sel.teacher;
    l.ts = ts;
    l.type = 1;
    return l;
}

// Both paths apply the same rules, one from the cache and one from the tables, and ranking and
// placement choose between them per slot. A 1 means lesson.JiaoshiBanji now holds the chosen room,
// or is empty when the course needs none.
int CoursePaike::CanPlacePutongke(jgCourseAll& lesson) {
    const int slot = m_Rules.Active() ? m_Rules.SlotIndex(lesson.ts) : -1;
    if (slot < 0) return CanPlacePutongkeByTables(lesson);
    const PaikeRuleCache::SubjectRules& sr = m_Rules.Subject(GetParentId(lesson.banji), lesson.subject);
    return CanPlacePutongkeWith(lesson, slot, sr, m_Rules.Teacher(lesson.teacher));
}

// The rules of CanPlacePutongkeByTables, read from the cached lists: k gives for this slot the
// index into each limit list, and a limit of 0, as for an empty list, means no limit.
int CoursePaike::CanPlacePutongkeWith(jgCourseAll& lesson, int slot, const PaikeRuleCache::SubjectRules& sr,
                                      const PaikeRuleCache::TeacherRules& tr) {
    using R = PaikeRuleCache;
    const std::size_t s = static_cast<std::size_t>(slot);
    const R::SlotKeys& k = m_Rules.Keys(s);
    const CourseAllIndex& lessons = m_pWorkDoc->Data().CourseAll.working;
    const Timeslice& ts = lesson.ts;
    if (lessons.IsBanjiBusy(lesson.banji, ts) || lessons.IsTeacherBusy(lesson.teacher, ts)) return 0;
    if (!R::Allowed(sr.tagOk, s) || !R::Allowed(tr.tagOk, s)) return 0;
    const std::string& teacher = lesson.teacher;
    if (const int lim = R::Limit(tr.dayWubie, k.dayWubie); lim != 0 && lessons.CountTeacherInWubie(teacher, ts) >= lim)
        return 0;
    const int zaodu = Opt(m_bAddZaoduNum), wanzixi = Opt(m_bAddWanzixiNum);
    // The teacher's daily limit does not apply to a reading slot unless m_bAddZaoduNum is set, nor
    // to an evening slot unless m_bAddWanzixiNum is set; the same flags go to CountTeacherOnDay.
    // With a limit of 4 and 4 lessons that day, a reading slot still passes while m_bAddZaoduNum
    // is 0.
    if (const int lim = R::Limit(tr.day, k.day); lim != 0 && !(ts.wubie == 0 && zaodu == 0) &&
                                             !(ts.wubie == 3 && wanzixi == 0) &&
                                             lessons.CountTeacherOnDay(teacher, ts, zaodu, wanzixi) >= lim)
        return 0;
    if (const int lim = R::Limit(tr.weekKejie, k.weekKejie); lim != 0 && lessons.CountTeacherWeekKejie(teacher, ts) >= lim)
        return 0;
    if (const int lim = R::Limit(tr.weekWubie, k.weekWubie); lim != 0 && lessons.CountTeacherWeekWubie(teacher, ts) >= lim)
        return 0;
    // A teacher listed as exclusive with this one must be free at the same slot.
    for (const std::string& other : tr.exclusive)
        if (lessons.IsTeacherBusy(other, ts)) return 0;
    const std::string& banji = lesson.banji;
    const std::string& subject = lesson.subject;
    if (const int lim = R::Limit(sr.dayWubie, k.dayWubie); lim != 0 && lessons.CountBanjiSubjectInWubie(banji, subject, ts) >= lim)
        return 0;
    if (const int lim = R::Limit(sr.day, k.day); lim != 0 && lessons.CountBanjiSubjectOnDay(banji, subject, ts.day) >= lim)
        return 0;
    if (const int lim = R::Limit(sr.weekKejie, k.weekKejie);
        lim != 0 && lessons.CountBanjiSubjectWeekKejie(banji, subject, ts) >= lim)
        return 0;
    if (const int lim = R::Limit(sr.weekWubie, k.weekWubie);
        lim != 0 && lessons.CountBanjiSubjectWeekWubie(banji, subject, ts) >= lim)
        return 0;
    // quanxiao caps how many lessons of this subject the whole school holds at one slot.
    if (sr.quanxiao != 0 && lessons.CountSubjectAt(subject, ts) >= sr.quanxiao) return 0;
    // The class may not take this subject on a day that already holds one of its day-exclusive
    // subjects.
    for (const std::string& other : sr.dayExclusive)
        if (lessons.HasBanjiSubjectOnDay(banji, other, ts)) return 0;
    return ChoosePutongkeRoom(lesson, sr.roomType);
}

// The same checks in the same order, each reading the context's tables on every call. The room
// type is the grade's course entry for this subject, empty when there is none.
int CoursePaike::CanPlacePutongkeByTables(jgCourseAll& lesson) {
    const CourseDocData& d = m_pWorkDoc->Data();
    const std::string grade = GetParentId(lesson.banji);
    const GradeXuankeIndex& gx = d.GradeXuanke.working;
    const int g = gx.Find(grade, lesson.subject);
    const std::string roomType = g >= 0 ? gx.GetAt(g).jiaoshi : std::string();

    const CourseAllIndex& lessons = d.CourseAll.working;
    const Timeslice& ts = lesson.ts;
    if (lessons.IsBanjiBusy(lesson.banji, ts) || lessons.IsTeacherBusy(lesson.teacher, ts)) return 0;
    const PaikeCheckContext& c = m_Context;
    if (!CheckSubjectKepai(c, lesson.banji, lesson.subject, ts) || !CheckTeacherKepai(c, lesson.teacher, ts) ||
        !CheckTeacherDayWubieNum(c, lesson.teacher, ts) ||
        !CheckTeacherDayNum(c, lesson.teacher, ts, Opt(m_bAddZaoduNum), Opt(m_bAddWanzixiNum)) ||
        !CheckTeacherWeekKejieNum(c, lesson.teacher, ts) || !CheckTeacherWeekWubieNum(c, lesson.teacher, ts) ||
        !CheckTeacherKejieHuchi(c, lesson.teacher, ts) || !CheckSubjectDayWubieNum(c, lesson.banji, lesson.subject, ts) ||
        !CheckSubjectDayNum(c, lesson.banji, lesson.subject, ts) ||
        !CheckSubjectWeekKejieNum(c, lesson.banji, lesson.subject, ts) ||
        !CheckSubjectWeekWubieNum(c, lesson.banji, lesson.subject, ts) || !CheckSubjectQuanxiao(c, lesson.subject, ts, 0) ||
        !CheckSubjectDayHuchi(c, lesson.banji, lesson.subject, ts))
        return 0;
    return ChoosePutongkeRoom(lesson, roomType);
}

// Returns 0 when no room of the type exists or none is free and large enough at lesson.ts;
// lesson.JiaoshiBanji is set only on success and stays empty otherwise. Example: rooms A, B, C
// drawing 7, 2, 9 are tried C, A, B.
int CoursePaike::ChoosePutongkeRoom(jgCourseAll& lesson, const std::string& roomType) {
    lesson.JiaoshiBanji.clear();
    if (roomType.empty()) return 1;

    const PaikeCheckContext& c = m_Context;
    const JiaoshiBanjiInfoIndex& rooms = m_pWorkDoc->Data().JiaoshiBanjiInfo.working;
    const int first = rooms.FindFirstOfJiaoshi(roomType);
    const int last = first < 0 ? -1 : rooms.FindLastOfJiaoshi(roomType);
    std::vector<STRING_INT> list;
    Reseed();
    for (int i = first; first >= 0 && i <= last; ++i) list.push_back(STRING_INT{rooms.GetAt(i).ID, Rand()});
    // Rooms by descending draw, the first free one that seats the class: the sort goes only
    // as far as the room taken.
    std::vector<int> order = IdentityOrder(static_cast<int>(list.size()));
    const bool taken = ExchangeSortUntil(
        order,
        [&list](int a, int b) {
            return list[static_cast<std::size_t>(a)].value < list[static_cast<std::size_t>(b)].value;
        },
        [&](int i) {
            const std::string& room = list[static_cast<std::size_t>(i)].key;
            if (IsJiaoshiBanjiBusy(c, room, lesson.ts) || !IsJiaoshiBanjiBigEnough(c, room, lesson.banji)) return false;
            lesson.JiaoshiBanji = room;
            return true;
        });
    return taken ? 1 : 0;
}

void CoursePaike::BuildPutongkeKejie(const jgTeacherXuanke& sel, std::vector<TIMESLICE_INT>& list) {
    list.clear();
    const SchoolStructure& school = m_pWorkDoc->WorkingSchool();
    const int d = school.xingqi.GetCount();
    // Nothing to spread: no lessons asked for, or no weekdays.
    if (d < 1 || sel.num < 1) return;
    Reseed();
    // Spreads the lessons over the week: step is the number of weekdays per lesson, and the walk
    // starts on a random weekday. With 5 weekdays and 2 lessons, step is 2 and 2 days are visited;
    // starting at index 3 it takes index 3, then (3 + 2) % 5 = 0. With 3 lessons, step is 1 and
    // all 5 days are visited.
    int step = d / sel.num;
    if (step < 1) step = 1;
    int p = Rand() % d;

    const SubjectResKepaiIndex& tags = m_pWorkDoc->Data().SubjectResKepai.working;
    const std::string grade = GetParentId(sel.banji);
    struct Groups {
        std::vector<TIMESLICE_INT> t1, t0, t3;
    };
    const auto sortInto = [&](const Timeslice& ts, Groups& g) {
        // Only morning and afternoon slots (half-days 1 and 2) are candidates; tags other than 1,
        // 0 and 3 drop the slot.
        if (ts.wubie != 1 && ts.wubie != 2) return;
        const int tag = tags.GetTag(grade, sel.subject, ts);
        std::vector<TIMESLICE_INT>* to = tag == 1 ? &g.t1 : tag == 0 ? &g.t0 : tag == 3 ? &g.t3 : nullptr;
        if (to) to->push_back(TIMESLICE_INT{ts, Rand()});
    };
    const auto sortGroups = [](Groups& g) {
        SortByKeyDescending(g.t1);
        SortByKeyDescending(g.t0);
        SortByKeyDescending(g.t3);
    };

    std::vector<TIMESLICE_INT> visitedBlock;
    std::set<int> visited;
    for (int a = step; a <= d; a += step) {
        const int tian = school.xingqi.GetAt(p).tian;
        visited.insert(tian);
        Groups g;
        for (const Timeslice& ts : school.slots)
            if (ts.day == tian) sortInto(ts, g);
        sortGroups(g);
        // Each visited day's block goes in front of the blocks before it, so the first visited day
        // ends up last in the list, with its preferred slots at the very end.
        InsertAllAtFront(visitedBlock, g.t1);
        InsertAllAtFront(visitedBlock, g.t0);
        InsertAllAtFront(visitedBlock, g.t3);
        p += step;
        if (p >= d) p %= d;
    }
    Groups rest;
    for (const Timeslice& ts : school.slots)
        if (!visited.count(ts.day)) sortInto(ts, rest);
    sortGroups(rest);
    list = rest.t3;
    list.insert(list.end(), rest.t0.begin(), rest.t0.end());
    list.insert(list.end(), rest.t1.begin(), rest.t1.end());
    // Unvisited days come first and visited days last, so walking from the end tries the spread
    // days, first visited first, before any other day.
    list.insert(list.end(), visitedBlock.begin(), visitedBlock.end());
}

// Places runs of adjacent periods in one half-day. From each start slot it stores the first lesson
// and grows the run while lessons remain; a run of at least 2 is kept and counted, a single lesson
// is removed again. Returns 0 only when fewer than 2 lessons were left at the start.
int CoursePaike::PlacePutongkeLianpai(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list) {
    if (sel.num < 2) return 0;
    const SchoolStructure& school = m_pWorkDoc->WorkingSchool();
    for (int i = static_cast<int>(list.size()) - 1; i >= 0 && sel.num >= 2; --i) {
        const Timeslice s = list[static_cast<std::size_t>(i)].ts;
        int rem = sel.num;
        std::vector<jgCourseAll> run;
        jgCourseAll first = FreshLesson(sel, s);
        if (!CanPlacePutongke(first)) continue;
        const jgCourseAll stored = AddCourse(first);
        if (stored.id.empty()) continue;  // no id: refused like a check
        run.push_back(stored);
        --rem;
        const int c = school.GetKejieNum(s.wubie);
        // Grows one direction until the half-day ends, a check refuses or nothing is left.
        const auto grow = [&](int from, int to, int dir) {
            for (int q = from; dir > 0 ? q <= to : q >= to; q += dir) {
                if (rem == 0 || !ContainsTimeslice(school.slots, s.day, q, s.wubie)) return;
                jgCourseAll l = FreshLesson(sel, Timeslice{s.day, q, s.wubie});
                if (!CanPlacePutongke(l)) return;
                const jgCourseAll st = AddCourse(l);
                if (st.id.empty()) return;
                run.push_back(st);
                --rem;
            }
        };
        // The start's side picks the direction that grows first: with 4 periods, (4 + 1) / 2 is 2,
        // so a start at 3 grows to 4 and then to 2, 1, while a start at 2 grows to 1 and then to
        // 3, 4.
        if (s.period > (c + 1) / 2) {
            grow(s.period + 1, c, 1);
            grow(s.period - 1, 1, -1);
        } else {
            grow(s.period - 1, 1, -1);
            grow(s.period + 1, c, 1);
        }
        // k counts every lesson of this run, the first included, and never exceeds sel.num.
        const int k = sel.num - rem;
        if (k >= 2) {
            m_Progress.placed.fetch_add(k);
            m_Progress.logChanged.store(1);
            m_Xuanke.DecreaseNum(sel.teacher, sel.banji, sel.subject, k);
            sel.num = rem;
        } else {
            for (const jgCourseAll& l : run) m_pWorkDoc->DeleteCourseAll(l, 1);
        }
    }
    return 1;
}

int CoursePaike::PlacePutongkeNearTeacher(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list) {
    // Needs at least 2 lessons left; only slots next to a lesson the teacher already has are
    // tried.
    if (sel.num < 2) return 0;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        if (sel.num <= 0) return 1;
        const Timeslice& ts = list[static_cast<std::size_t>(i)].ts;
        if (!HasTeacherAdjacentCourse(sel.teacher, m_Context, ts.day, ts.period, ts.wubie)) continue;
        jgCourseAll l = FreshLesson(sel, ts);
        if (CanPlacePutongke(l)) PlaceOne(l, sel);
    }
    return sel.num <= 0 ? 1 : 0;
}

int CoursePaike::PlacePutongkeAny(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 0 && sel.num > 0; --i) {
        jgCourseAll l = FreshLesson(sel, list[static_cast<std::size_t>(i)].ts);
        // With m_nSpeed 0, the first lesson placed ends the call with 1, so each round places one
        // lesson per selection and the zhengke loop keeps the selection for another ranking.
        if (CanPlacePutongke(l) && PlaceOne(l, sel) && Opt(m_nSpeed) == 0) return 1;
    }
    // Lessons the list could not take go to PlaceByTiaoke with an empty slot, one at a time, until
    // it refuses.
    while (sel.num > 0) {
        if (!PlaceByTiaoke(FreshLesson(sel, Timeslice{}))) break;
        --sel.num;
    }
    return sel.num <= 0 ? 1 : 0;
}

// Type-1 subjects in half-days 1 and 2, ranked and placed in batches from the least slack, as in
// the other phases.
void CoursePaike::PlacePutongkeZhengke() {
    const CourseDocData& d = m_pWorkDoc->Data();
    const SubjectInfoIndex& subjects = d.SubjectInfo.working;
    TeacherXuankeIndex work;
    for (int i = 0; i < m_Xuanke.GetCount(); ++i) {
        const jgTeacherXuanke r = m_Xuanke.GetAt(i);
        const int s = subjects.FindById(r.subject);
        if (s >= 0 && subjects.GetAt(s).type == 1) work.Insert(r);
    }
    std::vector<std::pair<jgTeacherXuanke, double>> scores;
    std::vector<TIMESLICE_INT> list;
    while (work.GetCount() > 0) {
        const int b = PaikeBatchSize(Opt(m_nSpeed), work.GetCount());
        if (!RankByFreeSlots(work, 1, 2, scores)) return;
        const int n = static_cast<int>(scores.size());
        for (int k = n - 1; k >= 0 && k >= n - b; --k) {
            if (Stopped()) return;
            jgTeacherXuanke sel = scores[static_cast<std::size_t>(k)].first;
            // Taken before the run and teacher steps, so done covers every lesson this round
            // placed.
            const int before = sel.num;
            BuildPutongkeKejie(sel, list);
            if (Opt(m_nSubjectDay) == 1) PlacePutongkeLianpai(sel, list);
            if (Opt(m_nTeacherDay) == 1) PlacePutongkeNearTeacher(sel, list);
            const int r = PlacePutongkeAny(sel, list);
            const int done = before - sel.num;
            // A selection that placed lessons in one-lesson mode stays in the work list with its
            // count lowered and is ranked again; any other outcome removes it, so each round of
            // the outer loop shrinks the work.
            if (Opt(m_nSpeed) == 0 && r == 1 && done > 0)
                work.DecreaseNum(sel.teacher, sel.banji, sel.subject, done);
            else
                work.Delete(sel);
        }
    }
}
