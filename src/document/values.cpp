/*
 * Converts one database column value or workbook cell into an int, a string or a date, and names
 * the course types. Text dates go through a chain of small readers: ParseDate skips blanks,
 * ReadDate and ReadTime read the fields, and ReadNumber reads each run of digits. Each reader
 * works on its own copy of the position and moves the caller's position only after it has read a
 * whole part. VariantToDate and CellToDate differ only in whether a text year must have four
 * digits and be 1900 or later.
 */
#include "document/values.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/format.h"
#include "platform/text.h"

namespace {

// Wraps modulo 2^32 and reads the result as signed: 4294967297 gives 1, and 2147483648 gives
// -2147483648.
int Low32(std::int64_t v) { return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v))); }

// Cuts toward zero into the int range; NaN gives 0.
int TruncToInt(double x) {
    if (std::isnan(x)) return 0;
    x = std::trunc(x);
    if (x >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (x <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads 1..maxDigits decimal digits at pos.
bool ReadNumber(const std::string& s, std::size_t& pos, int maxDigits, int& out) {
    int n = 0;
    out = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && n < maxDigits) {
        out = out * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    // Fails when a further digit follows the limit, so a run is never split: with four digits
    // allowed, "20245" fails instead of reading 2024. pos has moved even on failure, which is why
    // the callers pass a copy.
    return n > 0 && !(pos < s.size() && s[pos] >= '0' && s[pos] <= '9');
}

// Changes nothing unless a whole date is read: a year of up to four digits (with `typedYear`,
// of four from 1900 on, as a date cell's), month and day joined by one of "-", "/" and "."
// (the same twice), or written 2024年10月15日.
bool ReadDate(const std::string& s, std::size_t& pos, bool typedYear, int& y, int& m, int& d) {
    static constexpr std::string_view kYear = "年", kMonth = "月", kDay = "日";
    std::size_t p = pos;
    int year = 0, month = 0, day = 0;
    // With typedYear the digit count is measured from pos, so "0120" has four digits but is below
    // 1900, and "120" has only three; both fail. A year at the very end of the text fails too.
    if (!ReadNumber(s, p, 4, year) || (typedYear && (p - pos != 4 || year < 1900)) || p >= s.size()) return false;
    if (s.compare(p, kYear.size(), kYear) == 0) {
        p += kYear.size();
        if (!ReadNumber(s, p, 2, month) || s.compare(p, kMonth.size(), kMonth) != 0) return false;
        p += kMonth.size();
        if (!ReadNumber(s, p, 2, day) || s.compare(p, kDay.size(), kDay) != 0) return false;
        p += kDay.size();
    } else {
        // The separator read here must appear again between month and day, so "2024-10/15" fails.
        const char sep = s[p++];
        if (sep != '-' && sep != '/' && sep != '.') return false;
        if (!ReadNumber(s, p, 2, month) || p >= s.size() || s[p] != sep) return false;
        ++p;
        if (!ReadNumber(s, p, 2, day)) return false;
    }
    pos = p;
    y = year;
    m = month;
    d = day;
    return true;
}

bool ReadTime(const std::string& s, std::size_t& pos, int& h, int& mi, int& sec) {
    std::size_t p = pos;
    sec = 0;
    if (!ReadNumber(s, p, 2, h) || p >= s.size() || s[p] != ':') return false;
    ++p;
    if (!ReadNumber(s, p, 2, mi)) return false;
    if (p < s.size() && s[p] == ':') {
        ++p;
        if (!ReadNumber(s, p, 2, sec)) return false;
    }
    pos = p;
    return true;
}

DateTime ParseDate(const std::string& written, bool typedYear) {
    const std::string text = HalfWidthAscii(written);
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    // A time on its own keeps these date fields, so "08:30" falls on 1899-12-30, day zero of the
    // automation dates.
    int y = 1899, m = 12, d = 30, h = 0, mi = 0, sec = 0;
    const bool hasDate = ReadDate(text, pos, typedYear, y, m, d);
    bool hasTime = false;
    if (hasDate) {
        const std::size_t afterDate = pos;
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        // A time is read only after at least one blank. In "2024-10-15T08:00" no time is read, and
        // the end check then rejects the text. Blanks followed by text that is not a time make the
        // whole value invalid.
        if (pos > afterDate && pos < text.size()) {
            hasTime = ReadTime(text, pos, h, mi, sec);
            if (!hasTime) return DateTime::MakeInvalid();
        }
    } else {
        hasTime = ReadTime(text, pos, h, mi, sec);
    }
    if (!hasDate && !hasTime) return DateTime::MakeInvalid();
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos != text.size()) return DateTime::MakeInvalid();
    return DateTime::FromFields(y, m, d, h, mi, sec);
}

DateTime Rebuilt(const DateTime& dt) { return dt.IsValid() ? dt.Normalized() : DateTime::MakeInvalid(); }

}  // namespace

int VariantToInt(const CellValue& v) {
    if (v.Is<std::int64_t>()) return Low32(v.Get<std::int64_t>());
    // Adding 0.5 and then cutting toward zero rounds halves up only for positive values: 2.5 gives
    // 3, -2.5 gives -2, and -0.7 gives 0.
    if (v.Is<double>()) return TruncToInt(v.Get<double>() + 0.5);
    if (v.Is<std::string>()) return ParseIntPrefix(HalfWidthAscii(v.Get<std::string>()));
    if (v.Is<bool>()) return v.Get<bool>() ? -1 : 0;
    return 0;
}

std::string VariantToString(const CellValue& v) {
    if (v.Is<std::string>()) return v.Get<std::string>();
    if (v.Is<std::int64_t>()) return FormatInt(Low32(v.Get<std::int64_t>()));
    if (v.Is<double>()) {
        const double x = v.Get<double>();
        // x == 0 is also true for negative zero, which therefore gives "0" as well. Infinities and
        // NaN fall through to the eight-decimal branch.
        if (std::isfinite(x) && std::trunc(x) == x) return x == 0 ? "0" : FormatFixed(x, 0);
        return FormatFixed(x, 8);
    }
    if (v.Is<bool>()) return v.Get<bool>() ? "TRUE" : "FALSE";
    if (v.Is<DateTime>()) return v.Get<DateTime>().Format("%Y-%m-%d    %H:%M:%S");
    if (v.Is<CellValue::Blob>()) return "[BLOB]";
    if (v.Is<CellValue::Error>()) return "UN_KNOW";
    return "";
}

DateTime ParseDateTimeText(const std::string& text) { return ParseDate(text, false); }

DateTime VariantToDate(const CellValue& v) {
    DateTime dt = DateTime::MakeInvalid();
    // An integer counts as a whole number of days. Kinds other than numbers, dates and text leave
    // dt invalid.
    if (v.Is<double>()) dt = DateTime::FromDays(v.Get<double>());
    else if (v.Is<std::int64_t>()) dt = DateTime::FromDays(static_cast<double>(v.Get<std::int64_t>()));
    else if (v.Is<DateTime>()) dt = v.Get<DateTime>();
    else if (v.Is<std::string>()) dt = ParseDateTimeText(v.Get<std::string>());
    return Rebuilt(dt);
}

DateTime CellToDate(const CellValue& v) {
    // Only text is held to the four-digit year from 1900; numbers and dates are read as
    // VariantToDate reads them.
    return v.Is<std::string>() ? Rebuilt(ParseDate(v.Get<std::string>(), true)) : VariantToDate(v);
}

std::string GetCourseTypeName(int type) {
    switch (type) {
        case 1: return "正课";
        case 2: return "早读";
        case 3: return "晚自习";
        case 4: return "自习";
        default: return "";
    }
}

// A value less than half a unit from zero gives 0: 0.4 becomes -0.1 and -0.4 becomes 0.1, and both
// are cut to 0.
int RoundToInt(double x) { return TruncToInt(x >= 0 ? x - 0.5 : x + 0.5); }
