/*
 * Builds the Chinese-labelled elapsed-time and completion texts of run progress reports from the
 * parts SplitNanoseconds gives.
 */
#include "platform/run_report.h"

#include "platform/format.h"

std::string ElapsedText(long long ns) {
    const DurationParts p = SplitNanoseconds(ns);
    return FormatInt(p.hours) + "小时" + FormatBlankPadded(p.minutes, 2) + "分钟" + FormatBlankPadded(p.seconds, 2) +
           "秒" + FormatBlankPadded(p.milliseconds, 3) + "毫秒";
}

std::string ElapsedTextWithMicros(long long ns) {
    return ElapsedText(ns) + FormatBlankPadded(SplitNanoseconds(ns).microseconds, 3) + "微妙";
}

std::string CompletionText(int done, int total) {
    if (done == total) return "100%";
    // Reached only when done differs from a total of zero or less, which would divide by zero or
    // give a negative share.
    if (total <= 0) return "0.00%";
    return FormatFixed(static_cast<double>(done) / total * 100, 2) + "%";
}
