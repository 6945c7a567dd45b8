#pragma once
#include <string_view>
#include <vector>

#include "model/name_table.h"
#include "model/records.h"
#include "model/timeslice.h"
#include "platform/date_time.h"

// The days of the teaching cycle in four orders: by tian, by full name, by pinyin of
// the full name and by xuhao (display order). A new day goes behind the days with an
// equal key in every order. tian identifies a day.
class XingqiInfoIndex : public NameOrderedRows<jgXingqiInfo> {
public:
    void Insert(const jgXingqiInfo& day);
    // Removes the day that FindByTian meets from every order; InvalidArgException,
    // with nothing removed, when no day has that tian.
    void Delete(int tian);
    // Delete of the record's tian, then Insert of the record.
    void Update(const jgXingqiInfo& day);
    void RemoveAll();

    // Index in the tian order, or -1.
    int FindByTian(int tian) const;
    // Row i of the tian order / of the xuhao order; InvalidArgException for a bad index.
    const jgXingqiInfo& GetAt(int i) const { return Row(CheckedAt(byTian_, i)); }
    const jgXingqiInfo& GetAtByXuhao(int i) const { return Row(CheckedAt(byXuhao_, i)); }

private:
    std::vector<int> byTian_;
    std::vector<int> byXuhao_;
};

// The frame of a timetable: the school record, the days of the cycle and the periods taught.
struct SchoolStructure {
    jgSchoolInfo info;
    XingqiInfoIndex xingqi;
    TimesliceList slots;

    // Periods of half-day 0..3 (zaodunum, mornum, aftnum, evenum); 0 for any other value.
    int GetKejieNum(int wubie) const;
    // Whether `ts` is one of the periods the timetable has: one of its slots, on one of its
    // weekdays, its half-day 0..3 and its period 1..that half-day's number of periods. The
    // days and the numbers of periods frame the week; the slots say which of its periods are
    // held (a school's evenings may be four of its five days).
    bool HasPeriod(const Timeslice& ts) const;
    jgSchoolInfo GetSchoolInfo() const { return info; }

    // Week of the term of `date`, counted in cycles of WeekDayNum days from the date of
    // KaixueRiqi; 0 before the term, for a cycle of 0 days or less, and for an invalid date
    // or term start.
    int GetZhouci(const DateTime& date) const;
    // Day of the cycle, 1..WeekDayNum; 0 in the same cases as GetZhouci.
    int GetDayOfCycle(const DateTime& date) const;
    // The date of cycle day `day` in the cycle of `date`: `date` unchanged when it already is
    // that day, otherwise its date part moved by the difference (forward by `day` when its
    // cycle day is 0). `date` is set to the result as well.
    DateTime MoveToDayOfCycle(int day, DateTime& date) const;

private:
    // Whole days from the term start's date to the date's; -1 when none applies.
    int DaysIntoTerm(const DateTime& date) const;
};
