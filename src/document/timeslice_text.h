#pragma once
#include <string>

#include "model/school_structure.h"
#include "model/timeslice.h"

// A slot named by the school's own weekday names: the full name of the weekday whose
// tian is `day` (else "第<day>天"), the half-day ("早读", "上午", "下午", "晚上"; nothing
// for another value) and "第<period>节", with no separators: "星期三上午第2节".
std::string GetTimesliceText(int day, int period, int wubie, const XingqiInfoIndex& xingqi);
std::string GetTimesliceText(const Timeslice& ts, const SchoolStructure& school);
