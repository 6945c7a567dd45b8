#pragma once
// The lesson count done the plain way, as the reference the fast count is checked and
// measured against: every date of the range, every half-day and period, two searches of
// the timetable and the holiday and substitute lookups for each.
#include "substitute/core/keshi_tongji.h"

std::vector<jgKejieTongji> TongjiKeshiDayByDay(const CourseAllIndex& courses, const FangjiaIndex& fangjia,
                                               const DaikeIndex& daike, const SchoolStructure& school,
                                               const KeshiTongjiCanshu& canshu, const TeacherInfoIndex& chosen);
