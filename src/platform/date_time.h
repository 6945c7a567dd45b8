#pragma once
#include <functional>
#include <string>
#include <string_view>

// A point in time as days since 1899-12-30 00:00 (the fraction is the time of day),
// with a status. Dates before 1899-12-30 use the automation-date encoding: a negative
// day part whose fraction counts forward from that day.
class DateTime {
public:
    enum class Status { Valid = 0, Invalid = 1, Null = 2 };

    // A valid value at 1899-12-30 00:00.
    DateTime() = default;
    // A valid value from a day number (automation-date encoding); invalid when the
    // number is not finite or lies outside the years 100..9999.
    static DateTime FromDays(double days);
    // Valid only for years 100..9999 and real fields (month 0, day 0, 30 Feb give invalid).
    static DateTime FromFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime MakeInvalid();
    static DateTime MakeNull();
    // The current local time to the second, read through the replaceable clock.
    static DateTime Now();
    // Replaces the clock behind Now() (seconds since the Unix epoch); an empty function restores time().
    static void SetClockForTesting(std::function<long long()> clock);

    Status GetStatus() const { return status_; }
    bool IsValid() const { return status_ == Status::Valid; }
    bool IsNull() const { return status_ == Status::Null; }
    // Days since 1899-12-30; 0.0 for invalid and null values.
    double GetDays() const { return days_; }

    // Fields, split with the snap rule: a time within 0.05 s of a whole second is that
    // second, otherwise the fraction is cut. Only meaningful for valid values (else 0).
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 Sunday .. 7 Saturday

    // The value rebuilt from its fields (drops sub-second noise); invalid stays invalid.
    DateTime Normalized() const;
    DateTime DatePart() const;
    DateTime AddDays(int days) const;
    // Whole days of (this - other): difference plus/minus half a second, cut.
    int WholeDaysSince(const DateTime& other) const;
    // The whole second nearest the value's point in time, counted from 1899-12-30 00:00; a
    // point half-way between two seconds goes to the later one. 0 for invalid and null
    // values. A date held to six decimals of a day, as files hold them, never lies within
    // 0.0008 s of such a point, so it has the second of a whole-second date exactly when it
    // equals that date.
    long long NearestSecond() const;

    // strftime-like: %Y %m %d %H %M %S %% and literal UTF-8. Null gives "",
    // invalid gives "Invalid DateTime".
    std::string Format(std::string_view pattern) const;

    // Both null, or both valid and less than half a second apart.
    bool operator==(const DateTime& o) const;
    bool operator!=(const DateTime& o) const { return !(*this == o); }
    // Only between valid values, by point in time.
    bool operator<(const DateTime& o) const;
    bool operator>(const DateTime& o) const { return o < *this; }
    bool operator<=(const DateTime& o) const { return *this < o || *this == o; }
    bool operator>=(const DateTime& o) const { return o < *this || *this == o; }

private:
    double days_ = 0.0;
    Status status_ = Status::Valid;
};
