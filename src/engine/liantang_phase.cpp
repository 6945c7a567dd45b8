// Consecutive lessons: runs of adjacent periods of one half-day, placed whole or not at all,
// locked while the run lasts.
#include <set>

#include "document/course_doc.h"
#include "engine/course_paike.h"
#include "model/identifiers.h"

namespace {

// Type 1 takes wubie 1 or 2, type 2 takes 0, and type 3 takes 3. Any other subject type fits no
// half-day.
bool WubieSuits(int subjectType, int wubie) {
    switch (subjectType) {
    case 1: return wubie == 1 || wubie == 2;
    case 2: return wubie == 0;
    case 3: return wubie == 3;
    default: return false;
    }
}

}  // namespace

// The first selection of the class and subject, in their order, whose teacher is free
// at ts and passes the teacher rules; "" when none. minNum skips rows with fewer lessons left.
std::string CoursePaike::FindLiantangTeacher(const std::string& banji, const std::string& subject,
                                             const Timeslice& ts, int minNum, bool& found) {
    found = false;
    const CourseAllIndex& lessons = m_pWorkDoc->Data().CourseAll.working;
    const int first = m_Xuanke.FindFirstByBanjiSubject(banji, subject);
    // The loop starts at the first row of the class and subject and stops at the first row of
    // another pair. This relies on the pair's rows being adjacent.
    for (int i = first; first >= 0 && i < m_Xuanke.GetCount(); ++i) {
        const jgTeacherXuanke r = m_Xuanke.GetAtByBanji(i);
        if (r.banji != banji || r.subject != subject) break;
        // When placing, minNum is the run length, so a row needs at least that many lessons left.
        // The counting pass gives 0, so any row is accepted.
        if (r.num < minNum) continue;
        const std::string& t = r.teacher;
        if (lessons.IsTeacherBusy(t, ts) || !CheckTeacherDayWubieNum(m_Context, t, ts) ||
            !CheckTeacherDayNum(m_Context, t, ts, Opt(m_bAddZaoduNum), Opt(m_bAddWanzixiNum)) ||
            !CheckTeacherKepai(m_Context, t, ts) || !CheckTeacherWeekKejieNum(m_Context, t, ts) ||
            !CheckTeacherWeekWubieNum(m_Context, t, ts) || !CheckTeacherKejieHuchi(m_Context, t, ts))
            continue;
        found = true;
        return t;
    }
    return {};
}

// Returns 1 when the slot exists in the school, a teacher is found and the common checks pass. The
// found teacher is written into lesson.
int CoursePaike::CanPlaceLiantangPutongke(jgCourseAll& lesson, const PAILIANTANGDATA& x) {
    const Timeslice& s = lesson.ts;
    if (!ContainsTimeslice(m_pWorkDoc->WorkingSchool().slots, s)) return 0;
    bool found = false;
    const std::string teacher = FindLiantangTeacher(x.banji, x.subject, s, x.num, found);
    if (!found) return 0;
    lesson.teacher = teacher;
    return CanPlaceLiantangCommon(lesson);
}

int CoursePaike::CanPlaceLiantangZixi(jgCourseAll& lesson, const PAILIANTANGDATA& x) {
    const Timeslice& s = lesson.ts;
    if (!ContainsTimeslice(m_pWorkDoc->WorkingSchool().slots, s)) return 0;
    const int i = m_ZixiXuanke.FindByBanji("", x.banji, x.subject);
    // The whole run uses one selection lesson per period, so the selection needs at least num
    // lessons left.
    if (i < 0 || m_ZixiXuanke.GetAtByBanji(i).num < x.num) return 0;
    return CanPlaceLiantangCommon(lesson);
}

// These checks are shared by both kinds: the class is free, the subject rules hold at s, and, when
// a room is set, that room is free and large enough.
int CoursePaike::CanPlaceLiantangCommon(const jgCourseAll& lesson) {
    const Timeslice& s = lesson.ts;
    const PaikeCheckContext& c = m_Context;
    if (m_pWorkDoc->Data().CourseAll.working.IsBanjiBusy(lesson.banji, s)) return 0;
    if (!CheckSubjectKepai(c, lesson.banji, lesson.subject, s) ||
        !CheckSubjectWeekKejieNum(c, lesson.banji, lesson.subject, s) ||
        !CheckSubjectWeekWubieNum(c, lesson.banji, lesson.subject, s) || !CheckSubjectQuanxiao(c, lesson.subject, s, 0) ||
        !CheckSubjectDayHuchi(c, lesson.banji, lesson.subject, s))
        return 0;
    if (!lesson.JiaoshiBanji.empty() &&
        (IsJiaoshiBanjiBusy(c, lesson.JiaoshiBanji, s) || !IsJiaoshiBanjiBigEnough(c, lesson.JiaoshiBanji, lesson.banji)))
        return 0;
    return 1;
}

void CoursePaike::PlaceLiantangItem(PAILIANTANGDATA& x) {
    const CourseDocData& d = m_pWorkDoc->Data();
    // Study items read the counter once more before seeding. Both paths then discard one draw
    // before the slot keys are drawn.
    const bool zixi = x.type == 4;
    if (zixi) {
        ReadTimeStampCounter();
        m_pRandom->seed(static_cast<std::uint32_t>(ReadTimeStampCounter()));
    } else {
        m_pRandom->seed(static_cast<std::uint32_t>(ReadTimeStampCounter()));
    }
    Rand();
    // tmpl holds the fields every lesson of a run shares. lock = 1 is set on each of them.
    jgCourseAll tmpl;
    tmpl.banji = x.banji;
    tmpl.subject = x.subject;
    tmpl.type = zixi ? 4 : 1;
    tmpl.lock = 1;
    const int si = d.SubjectInfo.working.FindById(x.subject);
    const int subjectType = si < 0 ? 0 : d.SubjectInfo.working.GetAt(si).type;
    const std::string grade = GetParentId(x.banji);
    std::vector<TIMESLICE_INT> t1, t0, t3;
    const SchoolStructure& school = m_pWorkDoc->WorkingSchool();
    for (const Timeslice& ts : school.slots) {
        // Non-study subjects only see slots of a suitable half-day, while study items see every
        // slot.
        if (!zixi && !WubieSuits(subjectType, ts.wubie)) continue;
        const int tag = d.SubjectResKepai.working.GetTag(grade, x.subject, ts);
        // Slots marked 1, 0 or 3 get a random key. Slots with any other tag are left out.
        std::vector<TIMESLICE_INT>* to = tag == 1 ? &t1 : tag == 0 ? &t0 : tag == 3 ? &t3 : nullptr;
        if (to) to->push_back(TIMESLICE_INT{ts, Rand()});
    }
    SortByKeyDescending(t1);
    SortByKeyDescending(t0);
    SortByKeyDescending(t3);
    // Each group is sorted by descending key, then joined as t3, t0, t1. Read from the end, tag 1
    // slots come first, lowest key first, then tag 0 slots, then tag 3 slots.
    std::vector<TIMESLICE_INT> list = t3;
    list.insert(list.end(), t0.begin(), t0.end());
    list.insert(list.end(), t1.begin(), t1.end());

    std::set<int> usedDays;
    const auto feasible = [&](jgCourseAll& l) {
        return zixi ? CanPlaceLiantangZixi(l, x) : CanPlaceLiantangPutongke(l, x);
    };
    const auto periodLoop = [&] {
        // Each listed slot is tried as a start point. A day that already holds a run of this item
        // is skipped, and the loop stops once no cishu is left.
        for (int i = static_cast<int>(list.size()) - 1; i >= 0 && x.cishu >= 1; --i) {
            const Timeslice t = list[static_cast<std::size_t>(i)].ts;
            if (usedDays.count(t.day)) continue;
            std::vector<jgCourseAll> run;
            // Adds the lesson at q; false when refused or not stored.
            const auto add = [&](int q) {
                jgCourseAll l = tmpl;
                l.ts = Timeslice{t.day, q, t.wubie};
                if (!feasible(l)) return false;
                // Each lesson is stored at once and kept in run, so a run that falls short can be
                // deleted again.
                const jgCourseAll stored = AddCourse(l);
                if (stored.id.empty()) return false;
                run.push_back(stored);
                m_LiantangCourse.Insert(stored);
                return true;
            };
            if (!add(t.period)) continue;
            const int P = school.GetKejieNum(t.wubie);
            const auto grow = [&](int dir) {
                // Extends the run period by period in one direction, up to P or down to 1. It
                // stops at the first refused period or when the run holds num lessons.
                for (int q = t.period + dir; dir > 0 ? q <= P : q >= 1; q += dir) {
                    if (static_cast<int>(run.size()) == x.num) return;
                    if (!add(q)) return;
                }
            };
            // The run first grows toward the nearer end of the half-day. For example, with P = 4,
            // start 3 grows to 4 first and then back to 2 if still short, while start 2 grows to 1
            // first.
            const int firstDir = t.period > P / 2 ? 1 : -1;
            grow(firstDir);
            if (static_cast<int>(run.size()) < x.num) grow(-firstDir);
            const int count = static_cast<int>(run.size());
            // Only a full run counts. It uses one cishu, one selection lesson per period, and its
            // day. A short run is deleted from the document and from m_LiantangCourse, so no
            // partial run remains.
            if (count == x.num) {
                --x.cishu;
                m_Progress.placed.fetch_add(count);
                m_Progress.logChanged.store(1);
                for (const jgCourseAll& l : run) {
                    if (zixi) m_ZixiXuanke.DecreaseNum("", l.banji, l.subject, 1);
                    else m_Xuanke.DecreaseNum(l.teacher, l.banji, l.subject, 1);
                }
                usedDays.insert(t.day);
            } else {
                for (const jgCourseAll& l : run) {
                    m_pWorkDoc->DeleteCourseAll(l, 1);
                    m_LiantangCourse.Delete(l);
                }
            }
        }
    };
    // With no room type the runs are placed without a room. Otherwise each room of the type gets a
    // full pass in turn until cishu runs are placed. usedDays is shared across rooms.
    if (x.jiaoshi.empty()) {
        periodLoop();
        return;
    }
    const JiaoshiBanjiInfoIndex& rooms = d.JiaoshiBanjiInfo.working;
    const int first = rooms.FindFirstOfJiaoshi(x.jiaoshi);
    const int last = first < 0 ? -1 : rooms.FindLastOfJiaoshi(x.jiaoshi);
    for (int r = first; first >= 0 && r <= last && x.cishu >= 1; ++r) {
        tmpl.JiaoshiBanji = rooms.GetAt(r).ID;
        periodLoop();
    }
}

// Both functions take the item by copy, so the cishu countdown in PlaceLiantangItem stays local to
// that copy.
void CoursePaike::PlaceLiantangPutongke(PAILIANTANGDATA x) { PlaceLiantangItem(x); }
void CoursePaike::PlaceLiantangZixi(PAILIANTANGDATA x) { PlaceLiantangItem(x); }

void CoursePaike::PlaceLiantang() {
    const CourseDocData& d = m_pWorkDoc->Data();
    const BanjiInfoIndex& classes = d.BanjiInfo.working;
    // Works in three steps: each rule becomes one item per class of its grade, each item is scored
    // by the slots that could take one of its lessons, and items with the lowest score are placed
    // first.
    std::vector<PAILIANTANGDATA> items;
    for (int i = 0; i < m_Liantang.GetCount(); ++i) {
        if (Stopped()) return;
        const jgSubjectLiantang rule = m_Liantang.GetAt(i);
        const int si = d.SubjectInfo.working.FindById(rule.subject);
        if (si < 0 || rule.num < 1) continue;  // taken by no phase; a run of no lessons asks for nothing
        PAILIANTANGDATA item;
        item.subject = rule.subject;
        item.cishu = rule.cishu;
        item.num = rule.num;
        const int gx = d.GradeXuanke.working.Find(rule.grade, rule.subject);
        item.jiaoshi = gx >= 0 ? d.GradeXuanke.working.GetAt(gx).jiaoshi : std::string();
        item.type = d.SubjectInfo.working.GetAt(si).type == 4 ? 4 : 1;
        // FindAnyOfGrade gives one class of the grade. The two loops walk backward and forward
        // from it while the parent id still matches.
        const int k = classes.FindAnyOfGrade(rule.grade);
        if (k < 0) continue;
        for (int c = k; c >= 0 && GetParentId(classes.GetAt(c).ID) == rule.grade; --c) {
            item.banji = classes.GetAt(c).ID;
            items.push_back(item);
        }
        for (int c = k + 1; c < classes.GetCount() && GetParentId(classes.GetAt(c).ID) == rule.grade; ++c) {
            item.banji = classes.GetAt(c).ID;
            items.push_back(item);
        }
    }

    const SchoolStructure& school = m_pWorkDoc->WorkingSchool();
    const CourseAllIndex& lessons = d.CourseAll.working;
    const PaikeCheckContext& c = m_Context;
    // The walk is backwards so that erasing at index a leaves the items still to visit where they
    // are.
    for (int a = static_cast<int>(items.size()) - 1; a >= 0; --a) {
        PAILIANTANGDATA x = items[static_cast<std::size_t>(a)];
        if (x.type == 1 && m_Xuanke.FindFirstByBanjiSubject(x.banji, x.subject) < 0) {
            items.erase(items.begin() + a);
            continue;
        }
        const JiaoshiBanjiInfoIndex& rooms = d.JiaoshiBanjiInfo.working;
        int count = 0;
        // count is the number of slots that pass the class, subject, teacher and room checks. An
        // item with no such slot is dropped.
        for (const Timeslice& t : school.slots) {
            if (lessons.IsBanjiBusy(x.banji, t)) continue;
            if (!CheckSubjectKepai(c, x.banji, x.subject, t) || !CheckSubjectDayWubieNum(c, x.banji, x.subject, t) ||
                !CheckSubjectDayNum(c, x.banji, x.subject, t) || !CheckSubjectWeekKejieNum(c, x.banji, x.subject, t) ||
                !CheckSubjectWeekWubieNum(c, x.banji, x.subject, t) || !CheckSubjectDayHuchi(c, x.banji, x.subject, t))
                continue;
            if (x.type == 1) {
                bool found = false;
                FindLiantangTeacher(x.banji, x.subject, t, 0, found);
                if (!found) continue;
            }
            if (!x.jiaoshi.empty()) {
                const int first = rooms.FindFirstOfJiaoshi(x.jiaoshi);
                const int last = first < 0 ? -1 : rooms.FindLastOfJiaoshi(x.jiaoshi);
                bool room = false;
                for (int r = first; first >= 0 && r <= last && !room; ++r)
                    room = !IsJiaoshiBanjiBusy(c, rooms.GetAt(r).ID, t) &&
                           IsJiaoshiBanjiBigEnough(c, rooms.GetAt(r).ID, x.banji);
                if (!room) continue;
            }
            ++count;
            if (Stopped()) return;
        }
        if (count == 0) {
            items.erase(items.begin() + a);
            continue;
        }
        // The score is the spare slots beyond what the item needs. For example, 12 fitting slots
        // with two runs of 2 lessons give 12 - 4 = 8.
        items[static_cast<std::size_t>(a)].score = count - x.num * x.cishu;
        if (Stopped()) return;
    }

    if (Stopped()) return;
    const int n = static_cast<int>(items.size());
    // The exchange sort puts higher scores first. The placing loop walks from the end, so the item
    // with the fewest spare slots is placed first.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (items[static_cast<std::size_t>(i)].score < items[static_cast<std::size_t>(j)].score)
                std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
    for (int a = n - 1; a >= 0; --a) {
        if (Stopped()) return;
        const PAILIANTANGDATA x = items[static_cast<std::size_t>(a)];
        if (x.type == 4) PlaceLiantangZixi(x);
        else PlaceLiantangPutongke(x);
        // The item just placed is the last one, since a walks down from the end, so pop_back
        // removes it.
        items.pop_back();
    }
}
