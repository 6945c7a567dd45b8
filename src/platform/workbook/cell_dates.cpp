/*
 * Decides which sheet numbers are dates and turns them into DateTime values. IsBuiltinDateFormat
 * and IsDateFormatCode judge a format by its id or code. DateCellValue then maps a serial of
 * either date system onto the automation date, and ParseIsoDate reads the ISO text form of a date
 * cell.
 */
#include "platform/workbook/cell_dates.h"

#include <charconv>
#include <cmath>
#include <string>

// Only these four id ranges count as dates; any other built-in id is taken as a number format.
bool IsBuiltinDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

bool IsDateFormatCode(std::string_view code) {
    std::string lowered;
    // Only ASCII letters are lowered, so that "YYYY" and "yyyy" match alike.
    for (char c : code) lowered += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    // "General" and "@" hold none of the letters below.
    for (std::size_t i = 0; i < lowered.size(); ++i) {
        const char c = lowered[i];
        // Quoted literal text is skipped; an unclosed quote ends the scan with false.
        if (c == '"') {
            const std::size_t end = lowered.find('"', i + 1);
            if (end == std::string::npos) break;
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // escaped, padding or fill character
        } else if (c == '[') {
            const std::size_t end = lowered.find(']', i + 1);
            if (end == std::string::npos) break;
            const std::string_view inner = std::string_view(lowered).substr(i + 1, end - i - 1);
            // A bracket holding one letter repeated, such as "[h]" or "[mm]", is elapsed time. Any
            // other bracket, such as "[red]" or "[$-409]", is skipped, so the 'd' of "red" does
            // not count.
            if (!inner.empty() && inner.find_first_not_of(inner.front()) == std::string_view::npos &&
                (inner.front() == 'h' || inner.front() == 'm' || inner.front() == 's'))
                return true;  // elapsed time
            i = end;
        } else if (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's') {
            return true;
        }
    }
    return false;
}

double ExcelSerialToOleDate(double serial) {
    // Excel counts a 1900-02-29 that never was: from 61 on the serials agree, below 60
    // Excel is one day behind, and its 60 reads as 1900-02-28.
    return serial >= 60 ? serial : serial + 1;
}

CellValue DateCellValue(double number, bool date1904) {
    // The 1904 system's day 0 is 1462 days after that of the 1900 system, so 1904 serial 0 becomes
    // 1462.
    const double serial = date1904 ? number + 1462 : number;
    // Years 1900..9999 only; anything else stays a number.
    if (serial >= 0 && serial < 2958466) return CellValue(DateTime::FromDays(ExcelSerialToOleDate(serial)));
    return CellValue(number);
}

bool ParseIsoDate(std::string_view s, DateTime& out) {
    // Only a trailing Z is dropped; any other offset such as "+08:00" fails the parse below.
    if (!s.empty() && (s.back() == 'Z' || s.back() == 'z')) s.remove_suffix(1);
    auto num = [&](std::size_t pos, std::size_t len, int& v) {
        if (pos + len > s.size()) return false;
        v = 0;
        for (std::size_t i = pos; i < pos + len; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    };
    // The defaults are day 0 of the automation date, so time-only text such as "08:30" gives a
    // pure time.
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, sec = 0;
    double frac = 0.0;
    std::size_t p = 0;
    // The date part is read only when dashes stand at 4 and 7; otherwise the text is parsed as a
    // time from the start.
    if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
        if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d)) return false;
        p = 10;
        if (p < s.size()) {
            if (s[p] != 'T' && s[p] != ' ') return false;
            ++p;
        }
    }
    if (p < s.size()) {
        // The `p + 2 >= s.size()` test makes sure the ':' exists before it is read.
        if (!num(p, 2, h) || p + 2 >= s.size() || s[p + 2] != ':' || !num(p + 3, 2, mi)) return false;
        p += 5;
        if (p < s.size()) {
            if (s[p] != ':' || !num(p + 1, 2, sec)) return false;
            p += 3;
            if (p < s.size()) {
                if (s[p] != '.') return false;
                // The leading "0" lets from_chars read ".5" as 0.5 of a second, which is added
                // below as 0.5 / 86400 of a day.
                const std::string digits = "0" + std::string(s.substr(p));
                const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), frac);
                if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(frac)) return false;
                p = s.size();
            }
        }
    }
    // `p` stays 0 only where nothing was read, which happens for an empty text (or a lone "Z").
    if (p == 0) return false;
    DateTime dt = DateTime::FromFields(y, mo, d, h, mi, sec);
    if (!dt.IsValid()) return false;
    // The fraction moves the day count away from zero, so it is subtracted where the count is
    // negative.
    out = frac > 0 ? DateTime::FromDays(dt.GetDays() + (dt.GetDays() < 0 ? -frac : frac) / 86400.0) : dt;
    return true;
}
