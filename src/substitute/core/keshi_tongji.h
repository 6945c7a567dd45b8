#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "model/course_all_index.h"
#include "model/daike_tables.h"
#include "platform/date_time.h"
#include "model/name_tables.h"
#include "model/school_structure.h"
#include "platform/workbook/workbook.h"

// Lessons each teacher actually taught between two dates.

// Formulas of the combined-class weight.
inline constexpr int kHebanMinusOne = 2022;  // (c - 1) * x + 1
inline constexpr int kHebanPlusOne = 2023;   // c * x + 1
inline constexpr int kHebanPlain = 2024;     // c * x

struct KeshiTongjiCanshu {
    DateTime qishi_riqi = DateTime::Now();
    DateTime jieshu_riqi = DateTime::Now();
    double heban_xishu = 0.0;
    int heban_fangshi = kHebanMinusOne;
    int daike = 1;    // 1: leave out lessons the teacher was substituted for
    int fangjia = 1;  // 1: leave out lessons whose class has a holiday
    QingjiaXingzhiIndex qingjia_xingzhi;  // carried along, not used by the count
};

struct jgKejieTongji {
    std::string teacher;  // full name
    double zhengke = 0.0;
    double zaodu = 0.0;
    double wanzixi = 0.0;
    double zongjieshu = 0.0;
    double qita = 0.0;
};

// Weight of a combined-class lesson of c classes under coefficient x; 0 for an unknown formula.
double HebanWeight(int c, double x, int formula);

// One row per chosen teacher, in the pinyin order of their full names. Every date from the
// start to the end date (both reduced to their dates) is mapped onto the school cycle; each
// slot where the teacher (by ID) has lessons adds the weight of the first one. An end
// before the start gives rows of zeros. Counted by the cycle's days and week parities,
// looking records up only on the dates that holiday and substitute records fall on; the
// sums are those of adding every date in turn.
std::vector<jgKejieTongji> TongjiKeshi(const CourseAllIndex& courses, const FangjiaIndex& fangjia,
                                       const DaikeIndex& daike, const SchoolStructure& school,
                                       const KeshiTongjiCanshu& canshu, const TeacherInfoIndex& chosen);

// "%.2f" when the value has a fraction, else "%.0f".
std::string FormatTongjiValue(double v);

// The five columns of a result row in the list: name, 正课, 早读, 晚自习, 总节数.
std::array<std::string, 5> TongjiListTexts(const jgKejieTongji& row);

// The teachers of `ids` found in a fresh copy of the teacher table; IDs that are gone are skipped.
TeacherInfoIndex ResolveTeachers(const TeacherInfoIndex& teachers, const std::vector<std::string>& ids);

// "Course.ini", section keshitongji_canshu. Each key read takes the held value as its
// default; integers are read signed. The dates are never stored.
void LoadKeshiTongjiCanshu(const std::filesystem::path& iniPath, KeshiTongjiCanshu& canshu);
// Writes the four keys; a failed write is ignored. Other sections and keys stay.
void SaveKeshiTongjiCanshu(const std::filesystem::path& iniPath, const KeshiTongjiCanshu& canshu);

// The exported sheet: a header row and one row per result, numbers as numbers.
Workbook BuildKeshiTongjiWorkbook(const std::vector<jgKejieTongji>& rows);
