#pragma once
// What the pair tables of the exam plan (item teachers, room classes) share: the key a
// list entry carries for its row and the count message of their imports.
#include <string>
#include <string_view>
#include <utility>

#include "exams/core/exam_common.h"

// The item data of a pair's entry: both IDs, "\n" between (no ID holds a line break).
std::string PairKey(std::string_view first, std::string_view second);
// The two IDs of a key; a key without "\n" gives the whole text and an empty second.
std::pair<std::string, std::string> SplitPairKey(std::string_view key);

// "共导入成功%d 条,\r\n有%d条已有", then the places passed over.
std::string ExamRowsCountText(const ExamImportCounts& counts);
