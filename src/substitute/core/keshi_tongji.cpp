#include "substitute/core/keshi_tongji.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "platform/format.h"
#include "platform/profile.h"
#include "printing/core/print_math.h"
#include "substitute/core/statistics_coefficient.h"

namespace {

constexpr const char* kSection = "keshitongji_canshu";

// The dates of the range numbered 0..n from the start, with the cycle day (0 before the
// term) and the week's parity of each, worked out once for every teacher.
struct RangeDays {
    std::vector<int> cycleDay;
    std::vector<unsigned char> even;
    int weekDays = 0;  // days of the school's cycle
};

RangeDays MapRangeDays(const SchoolStructure& school, const DateTime& start, int days) {
    RangeDays r;
    r.weekDays = std::max(0, school.info.WeekDayNum);
    r.cycleDay.resize(static_cast<std::size_t>(days + 1));
    r.even.resize(static_cast<std::size_t>(days + 1));
    for (int k = 0; k <= days; ++k) {
        const DateTime date = start.AddDays(k);
        r.cycleDay[static_cast<std::size_t>(k)] = school.GetDayOfCycle(date);
        r.even[static_cast<std::size_t>(k)] = school.GetZhouci(date) % 2 == 0 ? 1 : 0;
    }
    return r;
}

// The number of the range's date that `riqi` equals (within half a second, as the record
// searches compare dates), or -1.
int DayOfRange(const DateTime& start, int days, const DateTime& riqi) {
    const int k = riqi.WholeDaysSince(start);
    return k >= 0 && k <= days && start.AddDays(k) == riqi ? k : -1;
}

// The holiday records that fall on dates of the range, by (date number, slot code, class).
class RangeHolidays {
public:
    RangeHolidays() = default;
    RangeHolidays(const FangjiaIndex& fangjia, const DateTime& start, int days) {
        for (int i = 0; i < fangjia.GetCount(); ++i) {
            const jgFangjia f = fangjia.GetAt(i);
            const int k = DayOfRange(start, days, f.riqi);
            if (k >= 0) rows_.push_back(Row{k, f.ts.GetCode(), f.banji});
        }
        std::sort(rows_.begin(), rows_.end(), Less);
        for (const Row& r : rows_)
            if (days_.empty() || days_.back() != r.day) days_.push_back(r.day);
    }
    bool Has(int day, int code, const std::string& banji) const {
        const auto key = std::tie(day, code, banji);
        const auto it = std::lower_bound(rows_.begin(), rows_.end(), key, [](const Row& r, const auto& k) {
            return std::tie(r.day, r.code, r.banji) < k;
        });
        return it != rows_.end() && std::tie(it->day, it->code, it->banji) == key;
    }
    // The date numbers with a holiday record, ascending.
    const std::vector<int>& Days() const { return days_; }

private:
    struct Row {
        int day;
        int code;
        std::string banji;
    };
    static bool Less(const Row& a, const Row& b) {
        return std::tie(a.day, a.code, a.banji) < std::tie(b.day, b.code, b.banji);
    }
    std::vector<Row> rows_;
    std::vector<int> days_;
};

// A slot of the cycle where the teacher has lessons: its half-day and the run of the
// teacher's lessons there (teacher order).
struct TaughtSlot {
    Timeslice ts;
    int first = 0;
    int last = 0;
};

// Weight of the teacher's lessons in one slot on a date: 0 when the lesson is left out.
// `holiday(banji)` says whether that class is on holiday in the slot that day.
template <class Holiday>
double TaughtWeight(const CourseAllIndex& courses, const KeshiTongjiCanshu& canshu, const TaughtSlot& slot, bool even,
                    bool substituted, Holiday&& holiday) {
    const jgCourseAll& lesson = courses.GetAtByTeacher(slot.first);
    if (canshu.fangjia == 1 && lesson.type == 1 && holiday(lesson.banji)) return 0.0;
    if (canshu.daike == 1 && substituted) return 0.0;
    switch (lesson.type) {
    case 1:
        return 1.0;
    case 2: {
        int c = 0;
        for (int i = slot.first; i <= slot.last; ++i)
            if (canshu.fangjia != 1 || !holiday(courses.GetAtByTeacher(i).banji)) ++c;
        return HebanWeight(c, canshu.heban_xishu, canshu.heban_fangshi);
    }
    case 3: {
        if (slot.first != slot.last) {
            if (canshu.fangjia != 1) return 1.0;
            const int wantDs = even ? 2 : 1;
            const int pick = lesson.ds == wantDs ? slot.first : slot.last;
            return holiday(courses.GetAtByTeacher(pick).banji) ? 0.0 : 1.0;
        }
        const bool itsWeek = lesson.ds == 2 ? even : !even;
        if (!itsWeek) return 0.0;
        if (canshu.fangjia == 1 && holiday(lesson.banji)) return 0.0;
        return 1.0;
    }
    default:
        return 0.0;
    }
}

double& TongjiBucket(jgKejieTongji& row, int wubie) {
    return wubie == 0 ? row.zaodu : wubie == 3 ? row.wanzixi : row.zhengke;
}

// A weight whose sums are exact in any order: a multiple of 1/256 of modest size. Counts
// made only of such weights can be multiplied out instead of added date by date.
bool SumsExactly(double w) { return std::fabs(w) <= 4096.0 && std::trunc(w * 256.0) == w * 256.0; }

// Everything one count shares between its teachers.
struct TongjiRange {
    const CourseAllIndex& courses;
    const DaikeIndex& daike;
    const SchoolStructure& school;
    const KeshiTongjiCanshu& canshu;
    DateTime start;
    int days = -1;
    RangeDays dates;
    RangeHolidays holidays;
    // Dates of each cycle day (index day * 2 + even) in the range: the week's pattern count.
    std::vector<long long> patternDates;
    bool boundedForSums = false;  // the range is short enough for SumsExactly to hold
};

// The teacher's day and the adjustments of one count: the slots of each cycle day, the
// weights of a date without holiday or substitute records, and the dates that have them.
class TeacherTongji {
public:
    TeacherTongji(const TongjiRange& range, const jgTeacherInfo& teacher) : r_(range), teacher_(teacher) {
        const int n = r_.dates.weekDays;
        slots_.resize(static_cast<std::size_t>(n + 1));
        plain_.resize(static_cast<std::size_t>(2 * (n + 1)));
        for (int day = 1; day <= n; ++day) {
            for (int h = 0; h < 4; ++h)
                for (int p = 1; p <= r_.school.GetKejieNum(h); ++p) {
                    const Timeslice ts{day, p, h};
                    const int first = r_.courses.FindFirstTeacherAt(teacher.ID, ts);
                    if (first >= 0) slots_[day].push_back({ts, first, r_.courses.FindLastTeacherAt(teacher.ID, ts)});
                }
            const auto noHoliday = [](const std::string&) { return false; };
            for (int even = 0; even < 2; ++even)
                for (const TaughtSlot& s : slots_[day])
                    plain_[day * 2 + even].push_back(
                        TaughtWeight(r_.courses, r_.canshu, s, even != 0, false, noHoliday));
        }
        if (r_.canshu.daike == 1) CollectSubstitutes();
        if (r_.canshu.fangjia == 1) touched_ = r_.holidays.Days();
        for (const auto& [k, code] : substituted_) touched_.push_back(k);
        std::sort(touched_.begin(), touched_.end());
        touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    }

    jgKejieTongji Count() const {
        jgKejieTongji row;
        row.teacher = teacher_.quancheng;
        if (!CountByPattern(row)) row = CountDateByDate();
        row.zongjieshu = row.zhengke + row.zaodu + row.wanzixi + row.qita;
        return row;
    }

private:
    // The teacher's substitute records dated in the range, as (date number, slot code).
    void CollectSubstitutes() {
        const int first = r_.daike.FindFirstByQTeacher(teacher_.quancheng);
        if (first < 0) return;
        const int last = r_.daike.FindLastByQTeacher(teacher_.quancheng);
        for (int i = first; i <= last; ++i) {
            const jgDaike d = r_.daike.GetAt(i);
            if (d.qTeacher != teacher_.quancheng) continue;
            const int k = DayOfRange(r_.start, r_.days, d.riqi);
            if (k >= 0) substituted_.emplace_back(k, d.ts.GetCode());
        }
        std::sort(substituted_.begin(), substituted_.end());
    }

    // Calls add(wubie, weight) for each slot of the teacher on date k, in the order of the
    // half-days and periods, looking the date's records up.
    template <class Add>
    void TouchedDay(int k, Add&& add) const {
        const int day = r_.dates.cycleDay[static_cast<std::size_t>(k)];
        if (day <= 0) return;
        const bool even = r_.dates.even[static_cast<std::size_t>(k)] != 0;
        for (const TaughtSlot& s : slots_[static_cast<std::size_t>(day)]) {
            const int code = s.ts.GetCode();
            const bool substituted = std::binary_search(substituted_.begin(), substituted_.end(), std::pair{k, code});
            const double w = TaughtWeight(r_.courses, r_.canshu, s, even, substituted,
                                          [&](const std::string& banji) { return r_.holidays.Has(k, code, banji); });
            add(s.ts.wubie, w);
        }
    }

    // Whole weeks: each cycle day's weights times its dates, plus the dates with records.
    // Only where every weight sums exactly, so that the result equals the date-by-date sum.
    bool CountByPattern(jgKejieTongji& row) const {
        if (!r_.boundedForSums) return false;
        bool exact = true;
        for (int k : touched_)
            TouchedDay(k, [&](int wubie, double w) {
                exact = exact && SumsExactly(w);
                TongjiBucket(row, wubie) += w;
            });
        std::vector<long long> dates = r_.patternDates;
        for (int k : touched_) {
            const int day = r_.dates.cycleDay[static_cast<std::size_t>(k)];
            if (day > 0) --dates[static_cast<std::size_t>(day * 2 + r_.dates.even[static_cast<std::size_t>(k)])];
        }
        for (std::size_t c = 2; c < plain_.size() && exact; ++c) {
            if (dates[c] == 0) continue;
            const std::vector<TaughtSlot>& slots = slots_[c / 2];
            for (std::size_t i = 0; i < slots.size(); ++i) {
                exact = exact && SumsExactly(plain_[c][i]);
                TongjiBucket(row, slots[i].ts.wubie) += static_cast<double>(dates[c]) * plain_[c][i];
            }
        }
        return exact;
    }

    // Date by date in the range's order, as the sums of inexact weights need.
    jgKejieTongji CountDateByDate() const {
        jgKejieTongji row;
        row.teacher = teacher_.quancheng;
        auto next = touched_.begin();
        for (int k = 0; k <= r_.days; ++k) {
            if (next != touched_.end() && *next == k) {
                ++next;
                TouchedDay(k, [&](int wubie, double w) { TongjiBucket(row, wubie) += w; });
                continue;
            }
            const int day = r_.dates.cycleDay[static_cast<std::size_t>(k)];
            if (day <= 0) continue;
            const std::size_t c = static_cast<std::size_t>(day * 2 + r_.dates.even[static_cast<std::size_t>(k)]);
            const std::vector<TaughtSlot>& slots = slots_[static_cast<std::size_t>(day)];
            for (std::size_t i = 0; i < slots.size(); ++i) TongjiBucket(row, slots[i].ts.wubie) += plain_[c][i];
        }
        return row;
    }

    const TongjiRange& r_;
    const jgTeacherInfo& teacher_;
    std::vector<std::vector<TaughtSlot>> slots_;         // by cycle day
    std::vector<std::vector<double>> plain_;             // by cycle day * 2 + even, as slots_
    std::vector<std::pair<int, int>> substituted_;       // sorted
    std::vector<int> touched_;                           // sorted date numbers with records
};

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
    if (days < 0) {
        for (int i = 0; i < chosen.GetCount(); ++i) rows.push_back(jgKejieTongji{chosen.GetAtByPinyin(i).quancheng});
        return rows;
    }
    TongjiRange range{courses, daike, school, canshu, start, days, MapRangeDays(school, start, days), {}, {}};
    if (canshu.fangjia == 1) range.holidays = RangeHolidays(fangjia, start, days);
    range.patternDates.assign(static_cast<std::size_t>(2 * (range.dates.weekDays + 1)), 0);
    for (std::size_t k = 0; k < range.dates.cycleDay.size(); ++k) {
        const int day = range.dates.cycleDay[k];
        if (day > 0) ++range.patternDates[static_cast<std::size_t>(day * 2 + range.dates.even[k])];
    }
    long long periods = 0;
    for (int h = 0; h < 4; ++h) periods += std::max(0, school.GetKejieNum(h));
    range.boundedForSums = (days + 1LL) * periods <= (1LL << 28);
    for (int i = 0; i < chosen.GetCount(); ++i) rows.push_back(TeacherTongji(range, chosen.GetAtByPinyin(i)).Count());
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
