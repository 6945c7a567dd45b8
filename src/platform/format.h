#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Locale-free number formatting and parsing. Never depends on setlocale().

std::string FormatInt(long long v);                 // "%d"
std::string FormatZeroPadded(long long v, int width); // "%05d" and the like
std::string FormatSerial(int v);                    // class/room serial: "0%d" below 10, else "%d"
std::string FormatFixed(double v, int decimals);    // "%.Nf"
std::string FormatBlankPadded(long long v, int width); // "%2d", "%3d" and the like

// A span of nanoseconds split by integer division, each part below its next larger unit
// (hours unbounded).
struct DurationParts {
    long long hours = 0;
    long long minutes = 0;
    long long seconds = 0;
    long long milliseconds = 0;
    long long microseconds = 0;
};
DurationParts SplitNanoseconds(long long ns);

// C's string-to-integer reading: leading white space, optional sign, digits up to the
// first other character; 0 when there are none; clamped to the int range on overflow.
int ParseIntPrefix(std::string_view s);
long long ParseInt64Prefix(std::string_view s);
// Leading decimal number (blanks, sign, digits, point, exponent); false when none.
bool ParseDoublePrefix(std::string_view s, double& out);
