/*
 * Converts between automation-date numbers and calendar fields. Civil-day arithmetic is anchored
 * at 1899-12-30 through kEpochOffset. A negative number's fraction counts forward from its day, so
 * PointOf maps a stored number onto a monotonic time line and NumberOfPoint maps it back. Split
 * turns a number into fields using the snap rule; the accessors, Format, Normalized and DatePart
 * all split again on every call. Now reads a replaceable clock under a mutex.
 */
#include "platform/date_time.h"

#include <cmath>
#include <ctime>
#include <mutex>

#include "platform/format.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Half a second expressed in days: the tolerance of operator== and the rounding step of
// WholeDaysSince.
constexpr double kHalfSecond = 0.5 / kSecondsPerDay;  // 5.787037037037037e-6
constexpr double kSnapSeconds = 0.05;

// Days between 1970-01-01 and a proleptic Gregorian date (Howard Hinnant's algorithm).
constexpr long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts Jan and Feb in the previous year, so each year starts in March and a leap day falls
    // at its end.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of a year that starts on March 1: March 1 gives (2)/5+0 = 0, and January 1 gives
    // (153*10+2)/5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01, which moves era-based days onto
    // the Unix epoch.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil: shifts to a March-based era, then recovers the year of era, the day of
// year and the month.
void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next civil year, because the computed year started in
    // March.
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// Constants, not computed at start-up: dates made before main (another file's constants) use them.
constexpr long long kEpochOffset = DaysFromCivil(1899, 12, 30);  // day 0 relative to 1970-01-01

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Day numbers (relative to 1899-12-30) of the first and one past the last allowed day.
constexpr long long kMinDay = DaysFromCivil(100, 1, 1) - kEpochOffset;
// Exclusive bound: day numbers run up to the day before 10000-01-01.
constexpr long long kEndDay = DaysFromCivil(10000, 1, 1) - kEpochOffset;

// The automation-date number as a point in time: a negative day part counts its
// fraction forward (-1.25 is 1899-12-29 06:00, i.e. -0.75 days).
double PointOf(double v) {
    // A positive number is unchanged (1.25 stays 1.25); only a negative number's fraction is
    // flipped.
    const double ip = std::trunc(v);
    return ip + std::fabs(v - ip);
}

// Inverse of PointOf: the point -0.75 gives day -1 and fraction 0.25, which returns -1 - 0.25 =
// -1.25.
double NumberOfPoint(double p) {
    const double day = std::floor(p);
    const double f = p - day;
    return day >= 0 ? day + f : day - f;
}

struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, dayNumber = 0;
};

// Splits a number into fields: a time within 0.05 s of a whole second becomes that
// second, otherwise the fraction of a second is cut.
bool Split(double v, Fields& f) {
    if (!std::isfinite(v)) return false;
    const double ip = std::trunc(v);
    // The day part comes from truncation, and the fraction's magnitude gives the seconds, which
    // matches the forward-counting fraction of negative numbers.
    long long day = static_cast<long long>(ip);
    const double secs = std::fabs(v - ip) * kSecondsPerDay;
    const double nearest = std::round(secs);
    // A fraction of 3599.97 s lies 0.03 s from 3600 and becomes 01:00:00; a fraction of 3599.9 s
    // is cut to 00:59:59.
    long long whole = static_cast<long long>(std::fabs(secs - nearest) <= kSnapSeconds ? nearest : std::floor(secs));
    // Snapping upward can reach 86400, which rolls into the next day unless that day lies past the
    // range.
    if (whole >= 86400) {
        if (day + 1 >= kEndDay) {
            whole = 86399;  // the last second of 9999-12-31 stays in range
        } else {
            whole -= 86400;
            ++day;
        }
    }
    // The range is checked after the roll, because the roll can move the day over the end.
    if (day < kMinDay || day >= kEndDay) return false;
    CivilFromDays(day + kEpochOffset, f.year, f.month, f.day);
    f.hour = static_cast<int>(whole / 3600);
    f.minute = static_cast<int>(whole / 60 % 60);
    f.second = static_cast<int>(whole % 60);
    // GetDayOfWeek uses the day number.
    f.dayNumber = static_cast<int>(day);
    return true;
}

// Guards g_clock, because SetClockForTesting can replace it while another thread calls Now.
std::mutex g_clockMutex;
std::function<long long()> g_clock;

long long ReadClock() {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    if (g_clock) return g_clock();
    return static_cast<long long>(std::time(nullptr));
}

}  // namespace

DateTime DateTime::FromDays(double days) {
    if (!std::isfinite(days)) return MakeInvalid();
    const double p = PointOf(days);
    // The range is checked on the point, so negative encodings are bounded by their real position
    // in time.
    if (p < static_cast<double>(kMinDay) || p >= static_cast<double>(kEndDay)) return MakeInvalid();
    DateTime dt;
    dt.days_ = days;
    return dt;
}

DateTime DateTime::FromFields(int year, int month, int day, int hour, int minute, int second) {
    // The year limits match kMinDay and kEndDay, so FromFields and FromDays accept the same span.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return MakeInvalid();
    const long long dayNumber = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                kEpochOffset;
    const double f = (hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    DateTime dt;
    // Negative days store their time by subtracting: 1899-12-29 06:00 is day -1 with fraction
    // 0.25, stored as -1.25.
    dt.days_ = dayNumber >= 0 ? static_cast<double>(dayNumber) + f : static_cast<double>(dayNumber) - f;
    return dt;
}

DateTime DateTime::MakeInvalid() {
    DateTime dt;
    dt.status_ = Status::Invalid;
    return dt;
}

DateTime DateTime::MakeNull() {
    DateTime dt;
    dt.status_ = Status::Null;
    return dt;
}

DateTime DateTime::Now() {
    const std::time_t t = static_cast<std::time_t>(ReadClock());
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return MakeInvalid();
    // A leap second of 60 is clamped, because FromFields rejects seconds above 59.
    return FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

void DateTime::SetClockForTesting(std::function<long long()> clock) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_clock = std::move(clock);
}

namespace {
Fields FieldsOf(const DateTime& dt) {
    Fields f;
    // Invalid and null values keep all fields at zero, and a failed split also resets them to
    // zero.
    if (dt.IsValid() && !Split(dt.GetDays(), f)) f = Fields{};
    return f;
}
}  // namespace

int DateTime::GetYear() const { return FieldsOf(*this).year; }
int DateTime::GetMonth() const { return FieldsOf(*this).month; }
int DateTime::GetDay() const { return FieldsOf(*this).day; }
int DateTime::GetHour() const { return FieldsOf(*this).hour; }
int DateTime::GetMinute() const { return FieldsOf(*this).minute; }
int DateTime::GetSecond() const { return FieldsOf(*this).second; }

int DateTime::GetDayOfWeek() const {
    Fields f;
    if (!IsValid() || !Split(days_, f)) return 0;
    // Day 0 (1899-12-30) was a Saturday.
    return ((f.dayNumber % 7 + 7) % 7 + 6) % 7 + 1;
}

DateTime DateTime::Normalized() const {
    if (!IsValid()) return *this;
    Fields f;
    if (!Split(days_, f)) return MakeInvalid();
    // Rebuilding through FromFields drops whatever sub-second remainder the split cut off.
    return FromFields(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

DateTime DateTime::DatePart() const {
    if (!IsValid()) return *this;
    Fields f;
    if (!Split(days_, f)) return MakeInvalid();
    return FromFields(f.year, f.month, f.day);
}

DateTime DateTime::AddDays(int days) const {
    if (!IsValid()) return *this;
    // Adding on the point lets a value cross 1899-12-30: -1.25 plus one day is the point 0.25,
    // which is 1899-12-30 06:00.
    return FromDays(NumberOfPoint(PointOf(days_) + days));
}

int DateTime::WholeDaysSince(const DateTime& other) const {
    if (!IsValid() || !other.IsValid()) return 0;
    const double span = PointOf(days_) - PointOf(other.days_);
    // Pushing the span outward by half a second before truncating makes a span of 2.999999 days
    // count as 3.
    return static_cast<int>(span >= 0 ? span + kHalfSecond : span - kHalfSecond);
}

long long DateTime::NearestSecond() const {
    if (!IsValid()) return 0;
    // floor(x + 0.5) sends a point that lies exactly half-way to the later second.
    return static_cast<long long>(std::floor(PointOf(days_) * kSecondsPerDay + 0.5));
}

std::string DateTime::Format(std::string_view pattern) const {
    if (IsNull()) return "";
    Fields f;
    if (!IsValid() || !Split(days_, f)) return "Invalid DateTime";
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A lone trailing '%' is copied literally.
        if (c != '%' || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        switch (pattern[++i]) {
            case 'Y': out += FormatInt(f.year); break;
            case 'm': out += FormatZeroPadded(f.month, 2); break;
            case 'd': out += FormatZeroPadded(f.day, 2); break;
            case 'H': out += FormatZeroPadded(f.hour, 2); break;
            case 'M': out += FormatZeroPadded(f.minute, 2); break;
            case 'S': out += FormatZeroPadded(f.second, 2); break;
            case '%': out += '%'; break;
            default:
                // An unknown directive is copied unchanged, with its '%'.
                out += '%';
                out += pattern[i];
                break;
        }
    }
    return out;
}

bool DateTime::operator==(const DateTime& o) const {
    if (IsNull() && o.IsNull()) return true;
    if (!IsValid() || !o.IsValid()) return false;
    // Points are compared, not raw numbers, so values just either side of 1899-12-30 compare by
    // real distance.
    return std::fabs(PointOf(days_) - PointOf(o.days_)) < kHalfSecond;
}

bool DateTime::operator<(const DateTime& o) const {
    // Any invalid or null operand gives false, so two nulls are <= and >= each other only through
    // operator==.
    return IsValid() && o.IsValid() && PointOf(days_) < PointOf(o.days_);
}
