#pragma once
#include <string>
#include <vector>

// One period of the teaching cycle. The slot code day*100 + wubie*10 + period is the
// sort, search and storage key; it identifies a slot only while period and wubie
// both lie in 0..9 (see HasCodableFields).
struct Timeslice {
    int day = 0;
    int period = 0;
    int wubie = 0;  // 0 morning reading, 1 morning, 2 afternoon, 3 evening

    int GetCode() const { return day * 100 + wubie * 10 + period; }
    void SetCode(int code) {
        day = code / 100;
        wubie = (code % 100) / 10;
        period = code % 10;
    }
    // Slots are the same when their codes are equal.
    bool operator!=(const Timeslice& o) const { return GetCode() != o.GetCode(); }
    bool operator==(const Timeslice& o) const { return GetCode() == o.GetCode(); }

    // "星期三下午第2节"; other days give "星期%d", an unknown half-day adds nothing.
    std::string GetText() const;

    // True when period and wubie both lie in 0..9, so the code names this slot alone.
    bool HasCodableFields() const { return period >= 0 && period <= 9 && wubie >= 0 && wubie <= 9; }
};

// A slot list kept in ascending code order by its users; the same slot may occur twice.
using TimesliceList = std::vector<Timeslice>;

// Inserts a copy after any slots with the same code. Throws InvalidArgException and
// leaves the list unchanged when period or wubie lies outside 0..9.
void InsertTimesliceSorted(TimesliceList& list, const Timeslice& ts);
void InsertTimesliceSorted(TimesliceList& list, int day, int period, int wubie);
// Removes the slot with that code; throws InvalidArgException (list unchanged) when absent.
void DeleteTimesliceSorted(TimesliceList& list, int day, int period, int wubie);
void DeleteTimesliceSorted(TimesliceList& list, const Timeslice& ts);
// Bisection on the code.
bool ContainsTimeslice(const TimesliceList& list, int day, int period, int wubie);
bool ContainsTimeslice(const TimesliceList& list, const Timeslice& ts);
// Index of the slot the bisection meets first, or -1.
int FindTimeslice(const TimesliceList& list, int day, int period, int wubie);
int FindTimeslice(const TimesliceList& list, const Timeslice& ts);
// Checked element access; throws InvalidArgException for a bad index.
Timeslice GetAt(const TimesliceList& list, int index);
