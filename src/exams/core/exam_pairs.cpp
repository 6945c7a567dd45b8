/*
 * Joins two IDs into one key with a line break and splits a key back at its first line break. Also
 * formats the count message of a pair-table import, followed by the places passed over.
 */
#include "exams/core/exam_pairs.h"

#include "platform/format.h"

std::string PairKey(std::string_view first, std::string_view second) {
    std::string key(first);
    key += '\n';
    key += second;
    return key;
}

std::pair<std::string, std::string> SplitPairKey(std::string_view key) {
    const std::size_t at = key.find('\n');
    // The split is at the first break only, so "a\nb\nc" gives "a" and "b\nc".
    if (at == std::string_view::npos) return {std::string(key), std::string()};
    return {std::string(key.substr(0, at)), std::string(key.substr(at + 1))};
}

std::string ExamRowsCountText(const ExamImportCounts& counts) {
    return counts.passed.After("共导入成功" + FormatInt(counts.imported) + " 条,\r\n有" + FormatInt(counts.already) +
                               "条已有");
}
