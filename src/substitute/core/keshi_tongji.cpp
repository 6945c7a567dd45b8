#include "substitute/core/keshi_tongji.h"

#include <cmath>

#include "platform/format.h"
#include "platform/profile.h"
#include "printing/core/print_math.h"
#include "substitute/core/statistics_coefficient.h"

namespace {

constexpr const char* kSection = "keshitongji_canshu";

bool HasHoliday(const FangjiaIndex& fangjia, const DateTime& date, const Timeslice& ts, const std::string& banji) {
    const jgFangjia probe{date, ts, {}, banji, {}};  // every field given: no clock read
    return fangjia.Find(probe) >= 0;
}

// Weight of the teacher's lessons first..last (teacher order) in slot ts on `date`.
double SlotWeight(const CourseAllIndex& courses, const FangjiaIndex& fangjia, const SchoolStructure& school,
                  const KeshiTongjiCanshu& canshu, const DateTime& date, const Timeslice& ts, int first, int last) {
    const jgCourseAll& lesson = courses.GetAtByTeacher(first);
    switch (lesson.type) {
    case 1:
        return 1.0;
    case 2: {
        int c = 0;
        for (int i = first; i <= last; ++i)
            if (canshu.fangjia != 1 || !HasHoliday(fangjia, date, ts, courses.GetAtByTeacher(i).banji)) ++c;
        return HebanWeight(c, canshu.heban_xishu, canshu.heban_fangshi);
    }
    case 3: {
        const bool even = school.GetZhouci(date) % 2 == 0;
        if (first != last) {
            if (canshu.fangjia != 1) return 1.0;
            const int wantDs = even ? 2 : 1;
            const int pick = lesson.ds == wantDs ? first : last;
            return HasHoliday(fangjia, date, ts, courses.GetAtByTeacher(pick).banji) ? 0.0 : 1.0;
        }
        const bool itsWeek = lesson.ds == 2 ? even : !even;
        if (!itsWeek) return 0.0;
        if (canshu.fangjia == 1 && HasHoliday(fangjia, date, ts, lesson.banji)) return 0.0;
        return 1.0;
    }
    default:
        return 0.0;
    }
}

jgKejieTongji CountTeacher(const CourseAllIndex& courses, const FangjiaIndex& fangjia, const DaikeIndex& daike,
                           const SchoolStructure& school, const KeshiTongjiCanshu& canshu, const DateTime& start,
                           int days, const jgTeacherInfo& teacher) {
    jgKejieTongji row;
    row.teacher = teacher.quancheng;
    for (int k = 0; k <= days; ++k) {
        const DateTime date = start.AddDays(k);
        const int day = school.GetDayOfCycle(date);
        if (day <= 0) continue;  // before the term: no lessons
        for (int h = 0; h < 4; ++h) {
            const int periods = school.GetKejieNum(h);
            for (int p = 1; p <= periods; ++p) {
                const Timeslice ts{day, p, h};
                const int first = courses.FindFirstTeacherAt(teacher.ID, ts);
                if (first < 0) continue;
                const int last = courses.FindLastTeacherAt(teacher.ID, ts);
                const jgCourseAll& lesson = courses.GetAtByTeacher(first);
                if (canshu.fangjia == 1 && lesson.type == 1 && HasHoliday(fangjia, date, ts, lesson.banji)) continue;
                if (canshu.daike == 1 && daike.Find(teacher.quancheng, date, ts) >= 0) continue;
                const double w = SlotWeight(courses, fangjia, school, canshu, date, ts, first, last);
                if (h == 0) row.zaodu += w;
                else if (h == 3) row.wanzixi += w;
                else row.zhengke += w;
            }
        }
    }
    row.zongjieshu = row.zhengke + row.zaodu + row.wanzixi + row.qita;
    return row;
}

}  // namespace

double HebanWeight(int c, double x, int formula) {
    switch (formula) {
    case kHebanMinusOne: return (c - 1) * x + 1.0;
    case kHebanPlusOne: return c * x + 1.0;
    case kHebanPlain: return c * x;
    default: return 0.0;
    }
}

std::vector<jgKejieTongji> TongjiKeshi(const CourseAllIndex& courses, const FangjiaIndex& fangjia,
                                       const DaikeIndex& daike, const SchoolStructure& school,
                                       const KeshiTongjiCanshu& canshu, const TeacherInfoIndex& chosen) {
    const DateTime start = canshu.qishi_riqi.DatePart();
    const DateTime end = canshu.jieshu_riqi.DatePart();
    const int days = start.IsValid() && end.IsValid() ? end.WholeDaysSince(start) : -1;
    std::vector<jgKejieTongji> rows;
    rows.reserve(static_cast<std::size_t>(chosen.GetCount()));
    for (int i = 0; i < chosen.GetCount(); ++i)
        rows.push_back(CountTeacher(courses, fangjia, daike, school, canshu, start, days, chosen.GetAtByPinyin(i)));
    return rows;
}

std::string FormatTongjiValue(double v) { return FormatFixed(v, v > std::trunc(v) ? 2 : 0); }

std::array<std::string, 5> TongjiListTexts(const jgKejieTongji& row) {
    return {row.teacher, FormatTongjiValue(row.zhengke), FormatTongjiValue(row.zaodu), FormatTongjiValue(row.wanzixi),
            FormatTongjiValue(row.zongjieshu)};
}

TeacherInfoIndex ResolveTeachers(const TeacherInfoIndex& teachers, const std::vector<std::string>& ids) {
    TeacherInfoIndex chosen;
    for (const std::string& id : ids) {
        const int i = teachers.FindById(id);
        if (i >= 0 && chosen.FindById(id) < 0) chosen.Insert(teachers.GetAt(i));
    }
    return chosen;
}

void LoadKeshiTongjiCanshu(const std::filesystem::path& iniPath, KeshiTongjiCanshu& canshu) {
    canshu.fangjia = GetProfileInt(iniPath, kSection, "fangjia", canshu.fangjia);
    canshu.daike = GetProfileInt(iniPath, kSection, "daike", canshu.daike);
    canshu.heban_xishu =
        GetProfileInt(iniPath, kSection, "heban_xishu", RatioToHundredths(canshu.heban_xishu)) / 100.0;
    canshu.heban_fangshi = GetProfileInt(iniPath, kSection, "heban_fangshi", canshu.heban_fangshi);
}

void SaveKeshiTongjiCanshu(const std::filesystem::path& iniPath, const KeshiTongjiCanshu& canshu) {
    WriteProfileString(iniPath, kSection, "fangjia", FormatInt(canshu.fangjia == 1 ? 1 : 0));
    WriteProfileString(iniPath, kSection, "daike", FormatInt(canshu.daike == 1 ? 1 : 0));
    WriteProfileString(iniPath, kSection, "heban_xishu", FormatInt(RatioToHundredths(canshu.heban_xishu)));
    WriteProfileString(iniPath, kSection, "heban_fangshi", FormatInt(canshu.heban_fangshi));
}

Workbook BuildKeshiTongjiWorkbook(const std::vector<jgKejieTongji>& rows) {
    Workbook wb = Workbook::create();
    wb.freezeAt(2, 1);
    static const char* const kHeaders[] = {"教师", "正课节数", "早读节数", "晚自习节数", "总节数"};
    for (int col = 1; col <= 5; ++col) {
        wb.setHorizontalAlignment(CellRange(1, col), HAlign::Center);
        wb.setColumnWidth(col, 12);
        wb.setText(1, col, kHeaders[col - 1]);
    }
    int row = 1;
    for (const jgKejieTongji& r : rows) {
        ++row;
        wb.setText(row, 1, r.teacher);
        wb.setNumber(row, 2, r.zhengke);
        wb.setNumber(row, 3, r.zaodu);
        wb.setNumber(row, 4, r.wanzixi);
        wb.setNumber(row, 5, r.zongjieshu);
        for (int col : {1, 2, 5}) wb.setHorizontalAlignment(CellRange(row, col), HAlign::Center);
    }
    const CellRange block(1, 1, row, 5);
    wb.setBorders(block, XlColor::FromExcel(0));
    wb.setShrinkToFit(block, true);
    return wb;
}
