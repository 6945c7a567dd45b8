#pragma once
// The class list: classes are made and removed by the document from the grades' class
// counts, so the list only renames a class and sets its pupils. Its export writes the
// class list workbook.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/name_tables.h"
#include "platform/workbook/workbook.h"
#include "views/entry/core/entry_flow.h"

class CCourseDoc;

inline constexpr const char* kBanjiWorkbookName = "班级信息.xlsx";

// Classes: both name tests asked, updates only.
EntryOps<BanjiInfoIndex> BanjiOps(CCourseDoc& doc);
// ID, 全称, 简称, 人数 (empty for 0 pupils or fewer), in ascending ID order.
std::vector<EntryRow> BanjiRows(const BanjiInfoIndex& classes);
// Modify: selection, the pupil count (read once a row is selected; nothing stops), the
// empty-name test, clean-up, duplicate test; the record keeps no head-teacher text.
std::optional<jgBanjiInfo> ModifyBanji(CCourseDoc& doc, const std::vector<std::string>& selected,
                                       const jgBanjiInfo& draft, const std::function<std::optional<int>()>& readCount);

// A1 "班级全称" (width 12), B1 "简称" (6), C1 empty, D1 "人数" (15); from row 2 one class a
// row in pinyin order of the full name: names as text, C empty, pupils as a number. Frozen
// at B2; A1 to D(last) centred, top-aligned, thin black borders.
Workbook BuildBanjiWorkbook(const BanjiInfoIndex& classes);
