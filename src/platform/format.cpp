/*
 * Turns integers and doubles into text and reads leading numbers back, using std::to_chars,
 * std::from_chars and hand-written digit loops instead of printf and strtol, so no result depends
 * on the C locale. The padded formatters build on FormatInt, and ParseIntPrefix narrows the result
 * of ParseInt64Prefix.
 */
#include "platform/format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

std::string FormatInt(long long v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatZeroPadded(long long v, int width) {
    std::string digits = FormatInt(v < 0 ? -v : v);
    // The width counts the minus sign: -42 at width 5 gives pad 5 - 2 - 1 = 2 and the result
    // "-0042".
    const int pad = width - static_cast<int>(digits.size()) - (v < 0 ? 1 : 0);
    std::string out = v < 0 ? "-" : "";
    if (pad > 0) out.append(static_cast<std::size_t>(pad), '0');
    return out + digits;
}

std::string FormatBlankPadded(long long v, int width) {
    std::string digits = FormatInt(v);
    // Here the minus sign is part of the digits, so -7 at width 3 becomes " -7".
    const int pad = width - static_cast<int>(digits.size());
    return pad > 0 ? std::string(static_cast<std::size_t>(pad), ' ') + digits : digits;
}

DurationParts SplitNanoseconds(long long ns) {
    DurationParts p;
    // Each part is the remainder below the next larger unit, divided by its own unit. For example,
    // 3,723,004,005,000 ns gives 1 h, 2 min, 3 s, 4 ms and 5 µs. Nanoseconds below a microsecond
    // are dropped, and a negative span gives negative parts.
    p.hours = ns / 3'600'000'000'000LL;
    p.minutes = ns % 3'600'000'000'000LL / 60'000'000'000LL;
    p.seconds = ns % 60'000'000'000LL / 1'000'000'000LL;
    p.milliseconds = ns % 1'000'000'000LL / 1'000'000LL;
    p.microseconds = ns % 1'000'000LL / 1'000LL;
    return p;
}

std::string FormatSerial(int v) { return v < 10 ? "0" + FormatInt(v) : FormatInt(v); }

std::string FormatFixed(double v, int decimals) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // A result longer than the buffer, which a large decimals count can cause, comes back as "0".
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

long long ParseInt64Prefix(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    long long v = 0;
    bool overflow = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        const int d = s[i] - '0';
        if (!overflow) {
            // Tests before multiplying so v never overflows: after 922337203685477580, a digit 8
            // exceeds (LLONG_MAX - 8) / 10 and sets the flag. Later digits are still consumed.
            if (v > (LLONG_MAX - d) / 10) overflow = true;
            else v = v * 10 + d;
        }
    }
    if (overflow) return neg ? LLONG_MIN : LLONG_MAX;
    return neg ? -v : v;
}

int ParseIntPrefix(std::string_view s) {
    const long long v = ParseInt64Prefix(s);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool ParseDoublePrefix(std::string_view s, double& out) {
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    bool neg = false;
    // The sign is taken here and applied after parsing, so "+2.5" and "-2.5" both reach from_chars
    // as "2.5".
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    // from_chars takes no leading '+', and a '-' only directly before the digits.
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), out, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument) return false;
    if (r.ec == std::errc::result_out_of_range) out = HUGE_VAL;
    if (neg) out = -out;
    return true;
}
