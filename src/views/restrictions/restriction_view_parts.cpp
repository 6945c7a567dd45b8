/*
 * Builds and fills the widgets the restriction rule views share: single-selection list boxes,
 * sorted boxes, the subject-type filter combo and its reading, captioned columns, and list items
 * turned into box entries. Each fill blocks the widget's signals, so a refill does not fire the
 * selection handlers the views connect.
 */
#include "views/restrictions/restriction_view_parts.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <iterator>

#include "controls/name_list_fit.h"
#include "controls/qor_small_controls.h"
#include "platform/qt/qt_text.h"
#include "views/entry_items.h"
#include "views/restrictions/core/restriction_lists.h"

QListWidget* MakeRuleBox(QWidget* parent, const char* name, int width) {
    auto* box = new QListWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setSelectionMode(QAbstractItemView::SingleSelection);
    box->setFixedWidth(width);
    qor::KeepNamesWhole(*box);
    return box;
}

void FillSortedBox(QListWidget& box, const std::vector<BoxEntry>& entries) {
    const QSignalBlocker block(&box);
    box.clear();
    for (const BoxEntry& e : entries) InsertSortedEntry(box, ToQString(e.text), ToQString(e.id));
    // The box ends with no current row and nothing selected, so a refill always leaves it
    // unselected.
    box.setCurrentRow(-1);
    box.clearSelection();
}

void FillTypeFilter(QComboBox& combo) {
    const QSignalBlocker block(&combo);
    combo.clear();
    for (const ResListItem& e : SubjectTypeFilterItems())
        combo.addItem(ToQString(e.text), e.all ? kAllEntriesData : e.value);
    combo.setCurrentIndex(-1);
}

std::optional<int> TypeFilterValue(const QComboBox& combo) {
    const EntryChoice c = CurrentEntry(combo);
    return c.kind == EntryChoice::Value ? std::optional<int>(c.value) : std::nullopt;
}

QVBoxLayout* CaptionedColumn(QWidget* parent, const QString& caption, std::initializer_list<QWidget*> widgets) {
    auto* column = new QVBoxLayout;
    column->addWidget(new CQorStatic(caption, parent));
    // Only the last widget gets stretch 1 and takes the column's spare height; with one widget,
    // that widget stretches.
    for (QWidget* w : widgets) column->addWidget(w, w == *std::prev(widgets.end()) ? 1 : 0);
    return column;
}

std::vector<BoxEntry> AsBoxEntries(const std::vector<ResListItem>& items) {
    std::vector<BoxEntry> entries;
    entries.reserve(items.size());
    for (const ResListItem& item : items) entries.push_back({item.id, item.text});
    return entries;
}
