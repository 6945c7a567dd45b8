// Head-teacher periods: the school's listed slots go to each ticked class's head teacher,
// locked, from the head teacher's own assignments in the class.
#include "document/course_doc.h"
#include "engine/course_paike.h"

namespace {

// Keeps every listed slot whose wubie is w1 or w2, ordered as InsertTimesliceSorted orders them.
// The phases pass 1 and 2, then 0, then 3.
TimesliceList HeadTeacherSlots(const CoursePaike& e, int w1, int w2) {
    TimesliceList list;
    for (const Timeslice& ts : e.m_pWorkDoc->Data().Banzhuren_guding_timeslice.working)
        if (ts.wubie == w1 || ts.wubie == w2) InsertTimesliceSorted(list, ts);
    return list;
}

std::string HeadTeacherOf(const CoursePaike& e, const std::string& banji) {
    const BanzhurenIndex& t = e.m_pWorkDoc->Data().Banzhuren.working;
    const int i = t.FindByBanji(banji);
    // Empty when the class has no head-teacher row; every caller takes that to mean there is
    // nothing to place.
    return i < 0 ? std::string() : t.GetAt(i).teacher;
}

int SubjectType(const CoursePaike& e, const std::string& subject) {
    const SubjectInfoIndex& s = e.m_pWorkDoc->Data().SubjectInfo.working;
    const int i = s.FindById(subject);
    // Gives -1 for a subject missing from the subject table, so its selections match none of the
    // types 1, 2 and 3 that the callers ask for.
    return i < 0 ? -1 : s.GetAt(i).type;
}

// The head teacher's selections of one subject type in the class, the largest num last.
// False when stop was seen.
bool CollectSelections(CoursePaike& e, const std::string& h, const std::string& banji, int type,
                       std::vector<jgTeacherXuanke>& out) {
    out.clear();
    const int first = e.m_Xuanke.FindFirstByTeacher(h);
    const int last = first < 0 ? -1 : e.m_Xuanke.FindLastByTeacher(h);
    // Walks every row from the teacher's first match to the last; a first index of -1 skips the
    // loop.
    for (int i = first; first >= 0 && i <= last; ++i) {
        if (e.Stopped()) return false;
        const jgTeacherXuanke r = e.m_Xuanke.GetAt(i);
        if (r.banji == banji && SubjectType(e, r.subject) == type) out.push_back(r);
    }
    // Sorts positions rather than records, then copies the records out in that order.
    std::vector<int> order = IdentityOrder(static_cast<int>(out.size()));
    ExchangeSort(order, [&out](int a, int b) { return out[static_cast<std::size_t>(a)].num > out[static_cast<std::size_t>(b)].num; });
    std::vector<jgTeacherXuanke> sorted;
    for (int i : order) sorted.push_back(out[static_cast<std::size_t>(i)]);
    out = std::move(sorted);
    return true;
}

// Fills the slots from the latest with the selections, the largest num first.
void FillSlots(CoursePaike& e, const std::string& h, const std::string& banji, int type, TimesliceList& slots,
               int (CoursePaike::*test)(jgCourseAll&)) {
    std::vector<jgTeacherXuanke> sels;
    if (!CollectSelections(e, h, banji, type, sels)) return;
    // Starting from the back takes the largest num first. Each selection walks the slots from the
    // latest while it still has periods left; PlaceOne lowers sel.num. With slots a, b, c and num
    // 2, c and b are tried first; if both are placed, only a is left for the next selection.
    for (int k = static_cast<int>(sels.size()) - 1; k >= 0; --k) {
        if (slots.empty() || e.Stopped()) return;
        jgTeacherXuanke sel = sels[static_cast<std::size_t>(k)];
        jgCourseAll l;
        l.banji = banji;
        l.subject = sel.subject;
        l.teacher = h;
        l.type = 1;
        l.lock = 1;
        for (int i = static_cast<int>(slots.size()) - 1; i >= 0 && sel.num > 0; --i) {
            l.ts = slots[static_cast<std::size_t>(i)];
            // The erased slot lies behind the backward walk, so the lower indices still in use
            // stay valid.
            if ((e.*test)(l) && e.PlaceOne(l, sel)) slots.erase(slots.begin() + i);
        }
    }
}

template <class Worker>
void ForEachTickedClass(CoursePaike& e, int w1, int w2, Worker worker) {
    const TimesliceList list = HeadTeacherSlots(e, w1, w2);
    if (e.Stopped() || list.empty()) return;
    for (int c = 0; c < e.m_Banji.GetCount() && !e.Stopped(); ++c) {
        // Each class gets a fresh copy, so a slot that one class used is still offered to the next
        // class.
        TimesliceList copy = list;
        worker(e, e.m_Banji.GetAt(c).ID, copy);
    }
}

}  // namespace

void PlaceBanzhurenZhengkeOfBanji(CoursePaike& e, const std::string& banji, TimesliceList& slots) {
    const std::string h = HeadTeacherOf(e, banji);
    if (h.empty()) return;
    FillSlots(e, h, banji, 1, slots, &CoursePaike::CanPlacePutongke);
}

void PlaceBanzhurenWanzixiOfBanji(CoursePaike& e, const std::string& banji, TimesliceList& slots) {
    const std::string h = HeadTeacherOf(e, banji);
    if (h.empty()) return;
    FillSlots(e, h, banji, 3, slots, &CoursePaike::CanPlacePutongkeWanzixi);
}

void PlaceBanzhurenZaoduOfBanji(CoursePaike& e, const std::string& banji, TimesliceList& slots) {
    const std::string h = HeadTeacherOf(e, banji);
    if (h.empty()) return;
    const CourseDocData& d = e.m_pWorkDoc->Data();
    const CourseAllIndex& lessons = d.CourseAll.working;
    const ZhengkeZaoduIndex& links = d.ZhengkeZaodu.working;
    // Morning reading linked to the subject of the day's first morning lesson. The new
    // lesson is the head teacher's own ordinary lesson, whatever the linked lesson was.
    for (int i = static_cast<int>(slots.size()) - 1; i >= 0; --i) {
        const Timeslice t = slots[static_cast<std::size_t>(i)];
        const int at = lessons.FindFirstBanjiAt(banji, t.day, 1, 1);
        if (at < 0) continue;
        const jgCourseAll linked = lessons.GetAtByBanji(at);
        const int li = links.FindByZhengke(linked.subject);
        if (li < 0) continue;
        const std::string z = links.GetAtByZhengke(li).zaodu;
        // A lesson is placed only when the head teacher has a selection of the linked reading
        // subject in this class.
        if (e.m_Xuanke.Find(h, banji, z) < 0) continue;
        jgCourseAll l;
        l.banji = banji;
        l.subject = z;
        l.teacher = h;
        l.ts = t;
        l.type = 1;
        // The lock is taken from the linked lesson, whereas FillSlots always locks.
        l.lock = linked.lock;
        // A local record with num 1; PlaceOne lowers the engine's table entry for this teacher,
        // class and subject by one.
        jgTeacherXuanke sel{h, banji, z, 1};
        if (e.CanPlacePutongke(l) && e.PlaceOne(l, sel)) slots.erase(slots.begin() + i);
    }
    // Slots that no linked reading took are then offered to the head teacher's type 2 selections.
    FillSlots(e, h, banji, 2, slots, &CoursePaike::CanPlacePutongke);
}

void PlaceBanzhurenZhengke(CoursePaike& e) { ForEachTickedClass(e, 1, 2, PlaceBanzhurenZhengkeOfBanji); }
void PlaceBanzhurenZaodu(CoursePaike& e) { ForEachTickedClass(e, 0, 0, PlaceBanzhurenZaoduOfBanji); }
void PlaceBanzhurenWanzixi(CoursePaike& e) { ForEachTickedClass(e, 3, 3, PlaceBanzhurenWanzixiOfBanji); }

// The member phases forward to the free functions, which reach the engine only through its public
// members.
void CoursePaike::PlaceBanzhurenZhengke() { ::PlaceBanzhurenZhengke(*this); }
void CoursePaike::PlaceBanzhurenZaodu() { ::PlaceBanzhurenZaodu(*this); }
void CoursePaike::PlaceBanzhurenWanzixi() { ::PlaceBanzhurenWanzixi(*this); }
