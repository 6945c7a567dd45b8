#pragma once
// The integer conversions of the page layouts. Every one saturates: NaN gives 0, values
// beyond the int range give INT_MIN / INT_MAX, so no input reaches undefined behaviour.
#include <climits>
#include <cmath>
#include <cstdint>

namespace printmath {

// The integer part of x, toward zero.
inline int T(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483648.0) return INT_MAX;
    if (x <= -2147483649.0) return INT_MIN;
    return static_cast<int>(x);
}

// The step conversion: the integer part of x - 0.5 for x >= 0, of x + 0.5 below.
// Not rounding: S(10.4) = 9, S(10.5) = 10.
inline int S(double x) {
    if (std::isnan(x)) return 0;
    return x >= 0 ? T(x - 0.5) : T(x + 0.5);
}

// a + b formed in 64 bits and saturated to int.
inline int Add(std::int64_t a, std::int64_t b) {
    const std::int64_t v = a + b;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// start + j * step formed in 64 bits and saturated to int.
inline int Step(int start, std::int64_t j, int step) { return Add(start, j * static_cast<std::int64_t>(step)); }

// Millimetres to device units on one axis: T(mm * dpi / 25.4).
inline int MmToDevice(double mm, int dpi) { return T(mm * dpi / 25.4); }

}  // namespace printmath

// A ratio as the hundredths "Course.ini" keeps: x * 100 toward zero after a tiny nudge
// away from zero, so that 0.29 gives 29 (plain truncation gives 28). Saturates like T.
inline int RatioToHundredths(double x) {
    if (std::isnan(x)) return 0;
    return printmath::T(x * 100.0 + std::copysign(1e-9, x));
}
