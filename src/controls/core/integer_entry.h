#pragma once
// The rule of the integer edits of the forms: digits only (a leading minus where the edit
// allows a sign), at most three digits, so a typed count stays within -999..999 whatever
// the arrows' range; the arrows step within their range and stop or wrap at its ends.
#include <optional>
#include <string_view>

// True when `text` may stand in the edit while typing (empty and a lone "-" included).
bool IntegerEntryAcceptable(std::string_view text, bool allowSign);
// The number in the edit, or nothing for an empty or non-numeric entry.
std::optional<int> ParseIntegerEntry(std::string_view text, bool allowSign);
// The value after `steps` arrow clicks within low..high, wrapping round when `wrap`.
int StepIntegerEntry(int value, int steps, int low, int high, bool wrap);

// Shown when an integer edit holds no number at read time.
inline constexpr std::string_view kNotAnIntegerText = "请输入一个整数。";
