/*
 * Checks, parses and steps the text of the forms' integer edits. ParseIntegerEntry accepts only
 * what IntegerEntryAcceptable allows, and StepIntegerEntry works on the parsed value.
 */
#include "controls/core/integer_entry.h"

#include <algorithm>

namespace {
constexpr std::size_t kMaxDigits = 3;
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool IntegerEntryAcceptable(std::string_view text, bool allowSign) {
    if (allowSign && !text.empty() && text.front() == '-') text.remove_prefix(1);
    return text.size() <= kMaxDigits && std::all_of(text.begin(), text.end(), IsDigit);
}

std::optional<int> ParseIntegerEntry(std::string_view text, bool allowSign) {
    if (!IntegerEntryAcceptable(text, allowSign)) return std::nullopt;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    // A lone "-" passes the typing check but holds no number.
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return negative ? -value : value;
}

int StepIntegerEntry(int value, int steps, int low, int high, bool wrap) {
    if (high < low) return value;
    // long long keeps the span and the sum clear of int overflow.
    const long long span = static_cast<long long>(high) - low + 1;
    long long v = value;
    if (v < low || v > high) v = std::clamp<long long>(v, low, high);  // typed beyond the arrows' range
    v += steps;
    if (wrap) {
        // Wraps both ways: in 1..7, one step up from 7 gives 1 and one step down from 1 gives 7.
        v = ((v - low) % span + span) % span + low;
    } else {
        v = std::clamp<long long>(v, low, high);
    }
    return static_cast<int>(v);
}
