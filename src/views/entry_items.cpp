/*
 * Implements the item-data helpers for combos and list boxes: inserting an entry in sorted place,
 * reading or setting the selected entry by record ID or int value, and telling what a combo's
 * current entry stands for. Each helper that changes items or selection does so under a
 * QSignalBlocker, so no selection handler fires. Entries are matched by the QVariant's type as
 * well as its content: a record ID is QString data, a value is Int data.
 */
#include "views/entry_items.h"

#include <QListWidget>

#include <vector>

void InsertSortedEntry(QComboBox& combo, const QString& text, const QVariant& data) {
    std::vector<std::string> texts;
    // The shown texts go to the Qt-free SortedInsertPlace as std::string, which picks the index
    // for the new text among them.
    for (int i = 0; i < combo.count(); ++i) texts.push_back(ToStdString(combo.itemText(i)));
    const QSignalBlocker block(&combo);
    combo.insertItem(SortedInsertPlace(texts, ToStdString(text)), text, data);
}

void InsertSortedEntry(QListWidget& box, const QString& text, const QVariant& data) {
    std::vector<std::string> texts;
    for (int i = 0; i < box.count(); ++i) texts.push_back(ToStdString(box.item(i)->text()));
    const QSignalBlocker block(&box);
    // The item is created without a parent; the list box takes it over on insertItem.
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, data);
    box.insertItem(SortedInsertPlace(texts, ToStdString(text)), item);
}

std::string SelectedEntryId(const QListWidget& box) {
    const QList<QListWidgetItem*> selected = box.selectedItems();
    if (selected.isEmpty()) return {};
    const QVariant d = selected.front()->data(Qt::UserRole);
    // Only QString data counts as an ID; an entry carrying an int, such as the all entry's -100,
    // gives an empty string, the same as no selection.
    return d.typeId() == QMetaType::QString ? ToStdString(d.toString()) : std::string();
}

bool SelectEntryById(QListWidget& box, const std::string& id) {
    const QSignalBlocker block(&box);
    for (int i = 0; i < box.count(); ++i) {
        const QVariant d = box.item(i)->data(Qt::UserRole);
        // Unlike the combo version, an empty id here never matches, so it always ends in no
        // selection.
        if (!id.empty() && d.typeId() == QMetaType::QString && ToStdString(d.toString()) == id) {
            box.setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    box.clearSelection();
    // clearSelection alone would leave a current row; setting -1 with Clear also removes that.
    box.setCurrentRow(-1, QItemSelectionModel::Clear);
    return false;
}

bool SelectEntryById(QComboBox& combo, const std::string& id) {
    const QSignalBlocker block(&combo);
    for (int i = 0; i < combo.count(); ++i) {
        const QVariant d = combo.itemData(i);
        // Int data never matches, even when its number reads like the id.
        if (d.typeId() == QMetaType::QString && ToStdString(d.toString()) == id) {
            combo.setCurrentIndex(i);
            return true;
        }
    }
    combo.setCurrentIndex(-1);
    return false;
}

bool SelectEntryByValue(QComboBox& combo, int value) {
    const QSignalBlocker block(&combo);
    for (int i = 0; i < combo.count(); ++i) {
        const QVariant d = combo.itemData(i);
        // Only Int data matches: an entry carrying the ID text "2" is not found for value 2.
        if (d.typeId() == QMetaType::Int && d.toInt() == value) {
            combo.setCurrentIndex(i);
            return true;
        }
    }
    combo.setCurrentIndex(-1);
    return false;
}

EntryChoice CurrentEntry(const QComboBox& combo) {
    EntryChoice c;
    if (combo.currentIndex() < 0) return c;
    const QVariant d = combo.currentData();
    if (d.typeId() == QMetaType::QString) {
        c.kind = EntryChoice::Record;
        c.id = ToStdString(d.toString());
    } else if (d.toInt() == kAllEntriesData) {
        c.kind = EntryChoice::All;
    } else {
        c.kind = EntryChoice::Value;
        c.value = d.toInt();
    }
    return c;
}
