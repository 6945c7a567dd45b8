#pragma once
// The item-data convention of every list, combo box and tree of the program: an entry that
// stands for a record carries the record's ID (text), an entry for all carries
// kAllEntriesData (-100), other entries their value. A handler resolves an entry by ID on a
// fresh table copy; an ID that is gone counts as nothing selected. Fills run with the
// control's signals blocked, so a fill never runs a selection handler.
#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>

#include <optional>
#include <string>

#include "platform/qt/qt_text.h"
#include "views/entry/core/entry_rules.h"

class QListWidget;

// The order in which a name table fills a control.
enum class NameFillOrder { ById, ByPinyin, PinyinAtTop };

// What a combo's current entry stands for.
struct EntryChoice {
    enum Kind { None, All, Record, Value };
    Kind kind = None;
    std::string id;  // Record
    int value = 0;   // Value
};

// Fills a combo with the full names of a table (item data the IDs), after an optional
// entry for all (`allText`, item data -100); nothing selected.
template <class Table>
void FillNameCombo(QComboBox& combo, const Table& table, NameFillOrder order, const QString& allText = {}) {
    const QSignalBlocker block(&combo);
    combo.clear();
    if (!allText.isEmpty()) combo.addItem(allText, kAllEntriesData);
    const int first = combo.count();
    for (int i = 0; i < table.GetCount(); ++i) {
        const auto& r = order == NameFillOrder::ById ? table.GetAt(i) : table.GetAtByPinyin(i);
        if (order == NameFillOrder::PinyinAtTop)
            combo.insertItem(first, ToQString(r.quancheng), ToQString(r.ID));
        else
            combo.addItem(ToQString(r.quancheng), ToQString(r.ID));
    }
    combo.setCurrentIndex(-1);
}

// Inserts an entry at its place by shown text (the one order of sorted controls).
void InsertSortedEntry(QComboBox& combo, const QString& text, const QVariant& data);
// The same for a list box.
void InsertSortedEntry(QListWidget& box, const QString& text, const QVariant& data);
// The record ID the list box's selected entry carries; empty when none is selected.
std::string SelectedEntryId(const QListWidget& box);
// Selects the entry whose item data is exactly `id`; none (index -1) when no entry has it.
bool SelectEntryById(QComboBox& combo, const std::string& id);
// The same for a list box, without a selection signal: no entry is selected or current
// when none has it.
bool SelectEntryById(QListWidget& box, const std::string& id);
// Selects the entry whose item data is the value `value` (not a record ID); none (index -1)
// when no entry has it.
bool SelectEntryByValue(QComboBox& combo, int value);
// The current entry: none (index -1), all (-100), a record ID or a value.
EntryChoice CurrentEntry(const QComboBox& combo);

// The record the combo's current entry stands for, found by ID in a fresh copy; nothing
// when no record is chosen or its ID is gone.
template <class Table>
auto ResolveEntry(const QComboBox& combo, const Table& fresh)
    -> std::optional<std::decay_t<decltype(fresh.GetAt(0))>> {
    const EntryChoice c = CurrentEntry(combo);
    if (c.kind != EntryChoice::Record) return std::nullopt;
    const int i = fresh.FindById(c.id);
    if (i < 0) return std::nullopt;
    return fresh.GetAt(i);
}
