#pragma once
#include <optional>
#include <string_view>

// The combined-class coefficient as typed into a statistics dialog.

// Shown when the text is refused; the dialog stays open.
inline constexpr const char* kNotANumberText = "请输入一个数字。";

// The whole text as a decimal number, blanks around it allowed, read without regard to
// the locale ("0,5", "0.5abc" and "" are refused). A value that is not finite, or whose
// hundredths leave the int range (|x| * 100 >= 2^31), is refused as well: it could not be
// stored in "Course.ini". Every other value is taken, negatives included.
std::optional<double> ParseCoefficientText(std::string_view text);
