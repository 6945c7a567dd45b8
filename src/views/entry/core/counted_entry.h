#pragma once
// Grades and classroom types: records whose count makes the document create and delete
// their classes or rooms. A count must be above 0, and lowering it asks first, since
// the document then deletes the classes or rooms above it with all that refers to them.
#include <functional>
#include <optional>

#include "views/entry/core/entry_flow.h"

// Both views say 班级 (the room view too).
inline constexpr const char* kCountMustBePositiveText = "班级数必须大于0";
inline constexpr const char* kCountLoweredText =
    "发现班级数小于之前的值,如果更新会删除大于当前值(班级序号)的所以班级,级相关班级的其它数据!\r\n是否继续?";

// The message for a count of 0 or less; true when the count may be used.
inline bool CheckCountPositive(int count) {
    if (count > 0) return true;
    Tell(kCountMustBePositiveText);
    return false;
}

// Add: the count is tested before anything else (even before a free ID is looked for),
// `onBadCount` then runs (the view's focus); then the shared add.
template <class Table, class Record = typename EntryOps<Table>::Record>
std::optional<Record> AddCountedEntry(const EntryOps<Table>& ops, const Record& draft, int Record::*count,
                                      const std::function<void()>& onBadCount = {}) {
    if (!CheckCountPositive(draft.*count)) {
        if (onBadCount) onBadCount();
        return std::nullopt;
    }
    return AddEntry(ops, draft);
}

// Modify: selection, then the count (read once a row is selected; nothing when the edit
// holds no number, the reader having said so), the empty-name test, the lowered-count
// question, clean-up, duplicate test, update.
template <class Table, class Record = typename EntryOps<Table>::Record>
std::optional<Record> ModifyCountedEntry(const EntryOps<Table>& ops, const std::vector<std::string>& selected,
                                         const Record& draft, int Record::*count,
                                         const std::function<std::optional<int>()>& readCount) {
    EntryHooks<Record> hooks;
    hooks.afterSelect = [&](Record& r) {
        const std::optional<int> n = readCount();
        if (!n) return false;
        r.*count = *n;
        return CheckCountPositive(*n);
    };
    hooks.beforeClean = [&](Record& r) {
        const Table working = ops.working();
        const int i = working.FindById(r.ID);
        if (i >= 0 && r.*count < working.GetAt(i).*count) return AskYesNo(kCountLoweredText);
        return true;
    };
    return ModifyEntry(ops, selected, draft, hooks);
}

// Rows ID, full name, short name, count, in ID order.
template <class Table, class Record = typename EntryOps<Table>::Record>
std::vector<EntryRow> CountedRows(const Table& table, int Record::*count) {
    std::vector<EntryRow> rows = IdNameRows(table);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].texts.push_back(FormatInt(table.GetAt(static_cast<int>(i)).*count));
    return rows;
}
