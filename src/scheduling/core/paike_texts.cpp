#include "scheduling/core/paike_texts.h"

#include "platform/format.h"
#include "platform/run_report.h"

std::string PaikeElapsedLine(std::int64_t ns) { return "已用时:" + ElapsedText(ns) + "\r\n"; }

std::string PaikeCountLine(int placed, int total) {
    return "已完成排课/总节数:" + FormatInt(placed) + " / " + FormatInt(total);
}

std::string PaikeCompletion(int placed, int total) { return CompletionText(placed, total); }

std::string PaikeFinalReport(int placed, int total, std::int64_t elapsedNs, const std::string& log) {
    return PaikeCountLine(placed, total) + "\r\n" + "\r\n排课完成!完成度:" + CompletionText(placed, total) + "\r\n" +
           "用时:" + ElapsedTextWithMicros(elapsedNs) + "\r\n" + "\r\n\r\n以下是排课过程中的信息:\r\n\r\n" + log;
}
