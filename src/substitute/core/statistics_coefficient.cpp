/*
 * Trims blanks, takes at most one leading sign itself, and parses the rest with from_chars, which
 * ignores the locale and must consume the whole remainder.
 */
#include "substitute/core/statistics_coefficient.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::optional<double> ParseCoefficientText(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // The sign is handled here because from_chars refuses a leading '+'.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a '-' of its own: a second sign is not a number.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    double value = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    if (negative) value = -value;
    // Limit example: 21474836.48 gives 2147483648 hundredths and is refused, while 21474836.47
    // passes.
    if (!std::isfinite(value) || std::fabs(value) * 100.0 >= 2147483648.0) return std::nullopt;
    return value;
}
