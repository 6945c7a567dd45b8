#pragma once
// Texts shared by the progress reports of long runs (automatic scheduling, invigilation).
#include <string>

// "H小时 M分钟 S秒  m毫秒": minutes and seconds two wide, milliseconds three, blank-padded.
std::string ElapsedText(long long ns);
// The same followed by the microseconds, three wide: "…毫秒  u微妙".
std::string ElapsedTextWithMicros(long long ns);
// "100%" when every item was done (0 of 0 too), else done / total in percent, two decimals.
std::string CompletionText(int done, int total);
