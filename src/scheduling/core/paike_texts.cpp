/*
 * Formats the log box's texts for a scheduling run: an elapsed-time line while the run goes, the
 * placed/total count, a completion percentage, and the final report with the engine's log
 * appended.
 */
#include "scheduling/core/paike_texts.h"

#include "platform/format.h"

std::string PaikeElapsedLine(std::int64_t ns) {
    const DurationParts p = SplitNanoseconds(ns);
    // Minutes and seconds are blank-padded to two places and milliseconds to three; hours are not
    // padded.
    return "已用时:" + FormatInt(p.hours) + "小时" + FormatBlankPadded(p.minutes, 2) + "分钟" +
           FormatBlankPadded(p.seconds, 2) + "秒" + FormatBlankPadded(p.milliseconds, 3) + "毫秒\r\n";
}

std::string PaikeCountLine(int placed, int total) {
    return "已完成排课/总节数:" + FormatInt(placed) + " / " + FormatInt(total);
}

std::string PaikeCompletion(int placed, int total) {
    if (placed == total) return "100%";
    if (total <= 0) return "0.00%";
    // For example, 45 placed of 60 gives 45 / 60 × 100, shown as 75.00%.
    return FormatFixed(static_cast<double>(placed) / total * 100, 2) + "%";
}

std::string PaikeFinalReport(int placed, int total, std::int64_t elapsedNs, const std::string& log) {
    const DurationParts p = SplitNanoseconds(elapsedNs);
    return PaikeCountLine(placed, total) + "\r\n" + "\r\n排课完成!完成度:" + PaikeCompletion(placed, total) +
           "\r\n" + "用时:" + FormatInt(p.hours) + "小时" + FormatBlankPadded(p.minutes, 2) + "分钟" +
           FormatBlankPadded(p.seconds, 2) + "秒" + FormatBlankPadded(p.milliseconds, 3) + "毫秒" +
           FormatBlankPadded(p.microseconds, 3) + "微妙\r\n" + "\r\n\r\n以下是排课过程中的信息:\r\n\r\n" + log;
}
