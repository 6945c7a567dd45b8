/*
 * Keeps the days of the cycle in tian and xuhao orders beside the name orders of its base, and
 * derives term weeks and cycle days from dates. Insert, Delete and RemoveAll change both vectors
 * together, so the vectors hold the same row handles, and Update is built from Delete then Insert.
 * SchoolStructure checks periods against the days, the half-day counts and the slots, and counts
 * dates in whole days from the term start.
 */
#include "model/school_structure.h"

#include "model/table_common.h"
#include "platform/exception.h"

namespace {
template <class Rows>
auto IntCmp(const Rows& rowAt, int key) {
    return [&rowAt, key](int i) { return CompareInt(rowAt(i), key); };
}
}  // namespace

void XingqiInfoIndex::Insert(const jgXingqiInfo& day) {
    // n is read before AddRow, so the searches below cover only the entries that already exist.
    const int n = static_cast<int>(byTian_.size());
    const int h = AddRow(day);
    const jgXingqiInfo& stored = Row(h);
    auto tianAt = [this](int i) { return Row(byTian_[static_cast<std::size_t>(i)]).tian; };
    auto xuhaoAt = [this](int i) { return Row(byXuhao_[static_cast<std::size_t>(i)]).xuhao; };
    // Both places are found before either vector changes, and each puts the new day behind the
    // days with an equal key.
    const int tianPlace = InsertPlaceAfterEqual(n, IntCmp(tianAt, stored.tian));
    const int xuhaoPlace = InsertPlaceAfterEqual(n, IntCmp(xuhaoAt, stored.xuhao));
    byTian_.insert(byTian_.begin() + tianPlace, h);
    byXuhao_.insert(byXuhao_.begin() + xuhaoPlace, h);
}

void XingqiInfoIndex::Delete(int tian) {
    const int i = FindByTian(tian);
    if (i < 0) throw InvalidArgException("no weekday with that tian");
    const int h = byTian_[static_cast<std::size_t>(i)];
    // The name places are found before anything is erased. The xuhao place needs a linear scan
    // because that order is not sorted by tian. A mismatch throws while every order is still
    // intact.
    const auto places = LocateNames(h);
    int xuhaoPlace = -1;
    for (int k = 0; k < static_cast<int>(byXuhao_.size()); ++k)
        if (byXuhao_[static_cast<std::size_t>(k)] == h) {
            xuhaoPlace = k;
            break;
        }
    if (xuhaoPlace < 0) throw InvalidArgException("weekday orders out of step");
    byTian_.erase(byTian_.begin() + i);
    byXuhao_.erase(byXuhao_.begin() + xuhaoPlace);
    RemoveRow(h, places);
}

void XingqiInfoIndex::Update(const jgXingqiInfo& day) {
    const jgXingqiInfo copy = day;  // the argument may be a row of this table
    Delete(copy.tian);
    Insert(copy);
}

void XingqiInfoIndex::RemoveAll() {
    byTian_.clear();
    byXuhao_.clear();
    ClearRows();
}

int XingqiInfoIndex::FindByTian(int tian) const {
    auto tianAt = [this](int i) { return Row(byTian_[static_cast<std::size_t>(i)]).tian; };
    return BisectFind(static_cast<int>(byTian_.size()), IntCmp(tianAt, tian));
}

int SchoolStructure::GetKejieNum(int wubie) const {
    switch (wubie) {
        case 0: return info.zaodunum;
        case 1: return info.mornum;
        case 2: return info.aftnum;
        case 3: return info.evenum;
        default: return 0;
    }
}

bool SchoolStructure::HasPeriod(const Timeslice& ts) const {
    return xingqi.FindByTian(ts.day) >= 0 && ts.period >= 1 && ts.period <= GetKejieNum(ts.wubie) &&
           ContainsTimeslice(slots, ts);
}

int SchoolStructure::DaysIntoTerm(const DateTime& date) const {
    if (info.WeekDayNum <= 0 || !date.IsValid() || !info.KaixueRiqi.IsValid()) return -1;
    const DateTime d = date.DatePart();
    const DateTime s = info.KaixueRiqi.DatePart();
    if (!d.IsValid() || !s.IsValid() || d < s) return -1;
    return d.WholeDaysSince(s);
}

int SchoolStructure::GetZhouci(const DateTime& date) const {
    const int d = DaysIntoTerm(date);
    if (d < 0) return 0;
    const int n = info.WeekDayNum;
    // Rounds (d + 1) / n up. With n = 7, d = 0 and d = 6 are both week 1, and d = 7 is week 2.
    return (d + 1) / n + ((d + 1) % n != 0 ? 1 : 0);
}

int SchoolStructure::GetDayOfCycle(const DateTime& date) const {
    const int d = DaysIntoTerm(date);
    if (d < 0) return 0;
    // With n = 7, d = 7 gives day 1 of the next cycle.
    return d % info.WeekDayNum + 1;
}

DateTime SchoolStructure::MoveToDayOfCycle(int day, DateTime& date) const {
    const int current = GetDayOfCycle(date);
    if (day == current) return date;
    // Only the date part moves, so a moved date loses its time of day. Example: cycle day 3 with
    // day 5 adds two days.
    date = date.DatePart().AddDays(day - current);
    return date;
}
