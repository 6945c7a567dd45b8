/*
 * Keeps TimesliceList slots in ascending code order and does all lookups by bisection on that
 * code. Insertion rejects slots whose fields cannot be coded and walks linearly past equal codes.
 * Find, Contains and Delete share one bisection, and GetText renders a slot from fixed day and
 * half-day name tables.
 */
#include "model/timeslice.h"

#include "platform/exception.h"
#include "platform/format.h"

namespace {

// The same formula as Timeslice::GetCode, so field-based lookups need no Timeslice. For example,
// day 3, wubie 2, period 4 gives 324.
int CodeOf(int day, int period, int wubie) { return day * 100 + wubie * 10 + period; }

}  // namespace

std::string Timeslice::GetText() const {
    static const char* const kDays[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    static const char* const kHalves[] = {"早读", "上午", "下午", "晚上"};
    std::string text;
    // A day outside 1..7 is written as its number, so day 0 gives "星期0".
    if (day >= 1 && day <= 7) text = kDays[day - 1];
    else text = "星期" + FormatInt(day);
    // A half-day outside 0..3 adds no text; the period is still appended.
    if (wubie >= 0 && wubie <= 3) text += kHalves[wubie];
    text += "第" + FormatInt(period) + "节";
    return text;
}

void InsertTimesliceSorted(TimesliceList& list, const Timeslice& ts) {
    if (!ts.HasCodableFields())
        throw InvalidArgException("time slot out of range: period " + FormatInt(ts.period) + ", half-day " +
                                  FormatInt(ts.wubie));
    const int code = ts.GetCode();
    auto it = list.begin();
    while (it != list.end() && it->GetCode() <= code) ++it;
    list.insert(it, ts);
}

void InsertTimesliceSorted(TimesliceList& list, int day, int period, int wubie) {
    InsertTimesliceSorted(list, Timeslice{day, period, wubie});
}

int FindTimeslice(const TimesliceList& list, int day, int period, int wubie) {
    const int code = CodeOf(day, period, wubie);
    int low = 0;
    // An empty list gives high -1, so the loop is skipped and the result is -1.
    int high = static_cast<int>(list.size()) - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int c = list[static_cast<std::size_t>(middle)].GetCode();
        // With duplicate codes this is whichever equal slot the bisection reaches first, not
        // necessarily the first or last one.
        if (c == code) return middle;
        if (code < c) high = middle - 1;
        else low = middle + 1;
    }
    return -1;
}

bool ContainsTimeslice(const TimesliceList& list, int day, int period, int wubie) {
    return FindTimeslice(list, day, period, wubie) >= 0;
}

void DeleteTimesliceSorted(TimesliceList& list, int day, int period, int wubie) {
    const int index = FindTimeslice(list, day, period, wubie);
    // Only one occurrence of a duplicated code is removed per call.
    if (index < 0) throw InvalidArgException("time slot not in list");
    list.erase(list.begin() + index);
}

void DeleteTimesliceSorted(TimesliceList& list, const Timeslice& ts) {
    DeleteTimesliceSorted(list, ts.day, ts.period, ts.wubie);
}

bool ContainsTimeslice(const TimesliceList& list, const Timeslice& ts) {
    return ContainsTimeslice(list, ts.day, ts.period, ts.wubie);
}

int FindTimeslice(const TimesliceList& list, const Timeslice& ts) {
    return FindTimeslice(list, ts.day, ts.period, ts.wubie);
}

Timeslice GetAt(const TimesliceList& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw InvalidArgException("slot index out of range");
    return list[static_cast<std::size_t>(index)];
}
