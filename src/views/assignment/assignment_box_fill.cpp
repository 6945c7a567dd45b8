#include "views/assignment/assignment_box_fill.h"

#include <QSignalBlocker>

#include "platform/qt/qt_text.h"
#include "views/entry_items.h"

void FillBoxEntries(QListWidget& box, const std::vector<BoxEntry>& entries) {
    const QSignalBlocker block(&box);
    box.clear();
    for (const BoxEntry& e : entries) {
        auto* item = new QListWidgetItem(ToQString(e.text), &box);
        item->setData(Qt::UserRole, ToQString(e.id));
    }
    box.setCurrentRow(-1);
    box.clearSelection();
}

void FillComboEntries(QComboBox& combo, const std::vector<BoxEntry>& entries) {
    const QSignalBlocker block(&combo);
    combo.clear();
    for (const BoxEntry& e : entries) {
        if (e.id.empty())
            combo.addItem(ToQString(e.text), kAllEntriesData);
        else
            combo.addItem(ToQString(e.text), ToQString(e.id));
    }
    combo.setCurrentIndex(-1);
}

std::string SelectedBoxId(const QListWidget& box) {
    const QList<QListWidgetItem*> items = box.selectedItems();
    if (items.isEmpty()) return {};
    return ToStdString(items.front()->data(Qt::UserRole).toString());
}

std::optional<std::string> ComboFilter(const QComboBox& combo) {
    const EntryChoice c = CurrentEntry(combo);
    if (c.kind != EntryChoice::Record) return std::nullopt;
    return c.id;
}
