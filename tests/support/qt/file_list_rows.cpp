/*
 * Inspects the detail list of a QFileDialog, found by its object name "treeView", to tell whether
 * its rows and columns are shown without truncation.
 */
#include "support/qt/file_list_rows.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTreeView>

namespace {
QTreeView* List(QFileDialog& dialog) { return dialog.findChild<QTreeView*>(QStringLiteral("treeView")); }
}  // namespace

std::vector<FileListRow> ShownFileList(QFileDialog& dialog, int count) {
    QTreeView* list = List(dialog);
    if (!list || !list->model()) return {};
    QAbstractItemModel* model = list->model();
    const auto cell = [&](int row, int column) { return model->index(row, column, list->rootIndex()).data().toString(); };
    const auto loaded = [&] {
        if (model->rowCount(list->rootIndex()) != count) return false;
        for (int r = 0; r < count; ++r)
            if (cell(r, 2).isEmpty()) return false;
        return true;
    };
    // The model fills in asynchronously, so this waits up to about ten seconds (1000 × 10 ms) for
    // `count` rows whose column 2 is not empty.
    for (int i = 0; i < 1000 && !loaded(); ++i) QTest::qWait(10);
    if (!loaded()) return {};

    const QFontMetrics fm(list->font());
    // Estimates a cell's horizontal text padding as twice the focus-frame margin plus one; column
    // 0 also loses the icon width and 4 pixels.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    QHeaderView* header = list->header();
    std::vector<FileListRow> rows;
    for (int r = 0; r < count; ++r) {
        FileListRow row{cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3)};
        for (int c = 0; c < 4; ++c) {
            const int room = header->sectionSize(c) - margins - (c == 0 ? list->iconSize().width() + 4 : 0);
            // A row counts as whole only when each of its four texts fits the room its column
            // leaves.
            if (fm.horizontalAdvance(cell(r, c)) > room) row.whole = false;
        }
        rows.push_back(row);
    }
    return rows;
}

bool FileListColumnsShowWhole(QFileDialog& dialog) {
    QTreeView* list = List(dialog);
    if (!list) return false;
    QHeaderView* header = list->header();
    // Column 3's right edge must fit in the viewport, and no horizontal scrolling may be possible.
    return header->sectionViewportPosition(3) + header->sectionSize(3) <= list->viewport()->width() &&
           list->horizontalScrollBar()->maximum() == 0;
}
