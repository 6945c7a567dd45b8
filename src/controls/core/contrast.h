#pragma once
#include <cstdint>

// Text colours that stay readable on a given background. Colours are 0xRRGGBB.

// WCAG contrast ratio of two colours (1 to 21).
double ContrastRatio(std::uint32_t a, std::uint32_t b);
// `preferred` when it reads on `background` (ratio 4.5 or more), else black or white,
// whichever contrasts more: given colours are kept wherever they are readable.
std::uint32_t ReadableOn(std::uint32_t background, std::uint32_t preferred);
// 0x00BBGGRR <-> 0xRRGGBB (the same swap both ways).
constexpr std::uint32_t SwapRedBlue(std::uint32_t c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
