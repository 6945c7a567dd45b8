/*
 * Builds the icon lists used when a pair view shows one record's partners, fills them from entry
 * rows, and reads the selection back as row keys. FillExamIconList stores each row's key under
 * Qt::UserRole and SelectedIconKeys reads that same role, so the two must keep to one role.
 */
#include "exams/exam_icon_list.h"

#include <QApplication>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

#include "platform/qt/qt_text.h"

QListWidget* MakeExamIconList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(32, 32));
    list->setGridSize(QSize(90, 64));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setWordWrap(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

void FillExamIconList(QListWidget& list, const std::vector<EntryRow>& rows) {
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    // The blocker keeps selection signals quiet while the list is cleared and refilled, and
    // disabling updates spares a repaint per inserted entry.
    const QSignalBlocker block(&list);
    list.setUpdatesEnabled(false);
    list.clear();
    for (const EntryRow& r : rows) {
        // A row with no texts gets an unlabelled icon rather than a read of front() on an empty
        // vector.
        auto* item = new QListWidgetItem(icon, r.texts.empty() ? QString() : ToQString(r.texts.front()), &list);
        item->setData(Qt::UserRole, ToQString(r.id));
    }
    list.clearSelection();
    list.setUpdatesEnabled(true);
}

std::vector<std::string> SelectedIconKeys(const QListWidget& list) {
    std::vector<std::pair<int, std::string>> chosen;
    for (const QListWidgetItem* item : list.selectedItems())
        chosen.emplace_back(list.row(item), ToStdString(item->data(Qt::UserRole).toString()));
    // selectedItems() follows the order of selection, so the pairs are sorted by row index.
    // Selecting row 3 and then row 1 still yields row 1's key first.
    std::sort(chosen.begin(), chosen.end());
    std::vector<std::string> keys;
    for (auto& c : chosen) keys.push_back(std::move(c.second));
    return keys;
}
