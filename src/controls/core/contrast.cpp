/*
 * Computes contrast ratios from relative luminance and picks a text colour reaching a ratio of
 * 4.5, falling back to black or white.
 */
#include "controls/core/contrast.h"

#include <algorithm>
#include <cmath>

namespace {
double Luminance(std::uint32_t rgb) {
    const auto channel = [](std::uint32_t v) {
        const double c = static_cast<double>(v & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}
}  // namespace

double ContrastRatio(std::uint32_t a, std::uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    // Adding 0.05 to both keeps the ratio finite for black: black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::uint32_t ReadableOn(std::uint32_t background, std::uint32_t preferred) {
    if (ContrastRatio(background, preferred) >= 4.5) return preferred;
    return ContrastRatio(background, 0x000000) >= ContrastRatio(background, 0xFFFFFF) ? 0x000000 : 0xFFFFFF;
}
