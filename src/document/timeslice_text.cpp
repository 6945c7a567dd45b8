/*
 * Builds a slot's label from the weekday table, the half-day and the period; the Timeslice
 * overload passes the school's weekday table through.
 */
#include "document/timeslice_text.h"

#include "platform/format.h"

std::string GetTimesliceText(int day, int period, int wubie, const XingqiInfoIndex& xingqi) {
    std::string text;
    const int i = xingqi.FindByTian(day);
    if (i >= 0)
        text = xingqi.GetAt(i).quancheng;
    else
        text = "第" + FormatInt(day) + "天";
    // Indexed by wubie 0 to 3; for example, day 3 with no weekday entry, wubie 1 and period 2 give
    // "第3天上午第2节".
    static const char* const kWubie[] = {"早读", "上午", "下午", "晚上"};
    if (wubie >= 0 && wubie <= 3) text += kWubie[wubie];
    text += "第" + FormatInt(period) + "节";
    return text;
}

std::string GetTimesliceText(const Timeslice& ts, const SchoolStructure& school) {
    return GetTimesliceText(ts.day, ts.period, ts.wubie, school.xingqi);
}
