#pragma once
// The texts the timetable page formats itself: the date and the lesson total.
#include <string>

#include "platform/date_time.h"

// "%d年%d月%d日", each field -1 for an invalid date.
std::string DateText(const DateTime& date);
// The total as fitting measures it: "总节数:%d 节" with the integer part.
std::string TotalMeasureText(double total);
// The total as drawn: "总节数:%.2f节" when it has a fraction, else "总节数:%d节".
std::string TotalDrawText(double total);
