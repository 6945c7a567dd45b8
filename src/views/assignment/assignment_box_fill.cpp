/*
 * Shared helpers for the assignment views: they fill list boxes, combos and row lists from core
 * entries and read selections back as identifiers. They also build the views' boxes, row lists,
 * count box and button rows. Every fill blocks the box's signals and leaves nothing selected, so
 * selection handlers see only user actions.
 */
#include "views/assignment/assignment_box_fill.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "platform/qt/qt_text.h"
#include "views/assignment/core/hebanke_rules.h"
#include "views/entry_items.h"

void FillBoxEntries(QListWidget& box, const std::vector<BoxEntry>& entries) {
    const QSignalBlocker block(&box);
    box.clear();
    for (const BoxEntry& e : entries) {
        auto* item = new QListWidgetItem(ToQString(e.text), &box);
        item->setData(Qt::UserRole, ToQString(e.id));
    }
    // With nothing selected after a fill, SelectedBoxId returns empty until the user picks an
    // entry.
    box.setCurrentRow(-1);
    box.clearSelection();
}

void FillComboEntries(QComboBox& combo, const std::vector<BoxEntry>& entries) {
    const QSignalBlocker block(&combo);
    combo.clear();
    for (const BoxEntry& e : entries) {
        // An empty ID marks the entry for all, which is stored as kAllEntriesData rather than as
        // an empty string.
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
    // With extended selection, only the first item of selectedItems is read.
    return ToStdString(items.front()->data(Qt::UserRole).toString());
}

std::optional<std::string> ComboFilter(const QComboBox& combo) {
    const EntryChoice c = CurrentEntry(combo);
    // Only a record entry yields a filter; no entry, or the entry for all, gives nullopt, which
    // the box-entry functions take as no filter.
    if (c.kind != EntryChoice::Record) return std::nullopt;
    return c.id;
}

void FillSubjectTypeFilter(QComboBox& combo) {
    const QSignalBlocker block(&combo);
    combo.clear();
    for (const SubjectTypeEntry& e : kSubjectTypeFilter) combo.addItem(QString::fromUtf8(e.text), e.type);
    combo.setCurrentIndex(-1);
}

int SubjectTypeFilterValue(const QComboBox& combo) {
    // An index of -1, meaning nothing is chosen, counts as the entry for all.
    return combo.currentIndex() < 0 ? kAllEntriesData : combo.currentData().toInt();
}

QListWidget* MakeChoiceBox(QWidget* parent, int width, bool extended) {
    auto* box = new QListWidget(parent);
    box->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    box->setFixedWidth(width);
    qor::KeepNamesWhole(*box);
    return box;
}

QVBoxLayout* CaptionedBox(const QString& caption, QWidget* parent, QWidget* top, QWidget* body) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(caption, parent));
    if (top) column->addWidget(top);
    column->addWidget(body, 1);
    return column;
}

CQorListCtrl* MakeRowList(QWidget* parent, std::span<const ListColumn> columns, bool multiple) {
    auto* list = new CQorListCtrl(parent);
    list->SetSingleSelection(!multiple);
    for (const ListColumn& c : columns) list->AddColumn(ToQString(c.title), c.width, Qt::AlignHCenter);
    return list;
}

void SetUpCountBox(QSpinBox& count) {
    // The range 0..0 pins the value at 0 until the caller widens it; the spin box's own line edit
    // is made read-only, so only the arrows change the value.
    count.setRange(0, 0);
    count.findChild<QLineEdit*>()->setReadOnly(true);
    count.setFixedWidth(60);
}

QHBoxLayout* MakeButtonRow(const std::vector<CQorButton*>& buttons) {
    auto* row = new QHBoxLayout;
    for (CQorButton* b : buttons) {
        // Every button gets the same fixed 96 by 30 size, and the stretch after them keeps them at
        // the left.
        b->setFixedSize(96, 30);
        row->addWidget(b);
    }
    row->addStretch(1);
    return row;
}

void LayOutOverButtons(QWidget* content, QLayout* body, QLayout* buttons) {
    auto* separator = new QFrame(content);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    // The layout is installed on content, so content must not already have one.
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(10, 5, 5, 10);
    layout->addLayout(body, 1);
    layout->addWidget(separator);
    layout->addLayout(buttons);
}

void FillIdRows(CQorListCtrl& list, const std::vector<std::string>& ids,
                const std::vector<std::vector<std::string>>& texts) {
    const QSignalBlocker block(&list);
    list.SetRedraw(false);
    list.DeleteAllItems();
    // texts sets the row count, so ids needs at least as many entries; each texts[i] needs a first
    // text, since at(0) throws on an empty row.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::vector<std::string>& t = texts[i];
        const int row = list.InsertItem(list.GetItemCount(), ToQString(t.at(0)), ToQString(ids[i]));
        // Column 0 comes from InsertItem; the remaining texts go to columns 1 onwards.
        for (std::size_t c = 1; c < t.size(); ++c) list.SetItemText(row, static_cast<int>(c), ToQString(t[c]));
    }
    list.clearSelection();
    list.setCurrentItem(nullptr);
    list.SetRedraw(true);
}

std::vector<std::string> SelectedRowIds(const CQorListCtrl& list) {
    std::vector<std::string> ids;
    for (int row : list.SelectedRows()) ids.push_back(ToStdString(list.GetItemData(row).toString()));
    return ids;
}
