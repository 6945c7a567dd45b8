/*
 * Tests for CQorListCtrl, a table widget with list-style calls. Fill builds three rows by
 * inserting at chosen positions with redraw off, and most tests start from it. The tests cover a
 * stable sort by row data that the selection follows, and cell alignment. They also cover the
 * selection, header and double-click signals, row heights that follow the font, and name columns
 * that widen up to a cap while cut cells carry their text as a tooltip. The last tests check the
 * header factor and the painted row colours, selection highlight and focus frame.
 */
#include <QApplication>
#include <QFontMetrics>

#include "controls/control_geometry.h"
#include "controls/qor_list_ctrl.h"
#include "controls_fixture.h"

namespace {

class ListTest : public ControlsTest {
protected:
    // A list of three rows with data 3, 1, 2.
    void Fill(CQorListCtrl& list) {
        list.AddColumn("用户名", 120, Qt::AlignCenter);
        list.AddColumn("权限", 120, Qt::AlignCenter);
        // Redraw is off for the bulk fill and turned back on at the end.
        list.SetRedraw(false);
        // 丙 goes to row 0, then 甲 at 0 pushes it to row 1, then 乙 at 1 lands between them: rows
        // end as 甲, 乙, 丙 with data 1, 2, 3.
        list.InsertItem(0, "丙", 3);
        list.InsertItem(0, "甲", 1);
        list.InsertItem(1, "乙", 2);
        // Each second-column text ends in its row index, so a row's cells can be told apart after
        // a sort.
        for (int r = 0; r < 3; ++r) list.SetItemText(r, 1, QStringLiteral("很长很长很长很长很长很长很长很长的说明%1").arg(r));
        list.SetRedraw(true);
    }
};

TEST_F(ListTest, RowsInsertSortAndSelectTopDown) {
    CQorListCtrl list;
    Fill(list);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), "甲");
    EXPECT_EQ(list.GetItemText(1, 0), "乙");
    EXPECT_EQ(list.GetItemText(2, 0), "丙");
    EXPECT_EQ(list.GetItemData(2).toInt(), 3);

    list.SelectRow(2);
    // With false the earlier selection is kept, giving rows {0, 2}.
    list.SelectRow(0, false);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 2}));

    // Stable sort by data, descending; the selection follows its rows.
    list.InsertItem(99, "丁", 2);
    // Descending by data, stable: 乙 and 丁 both hold 2 and keep their order, and the selected 甲 and
    // 丙 move from rows 0 and 2 to rows 3 and 0.
    list.SortItems([](const QVariant& a, const QVariant& b) { return a.toInt() > b.toInt(); });
    EXPECT_EQ(list.GetItemText(0, 0), "丙");
    EXPECT_EQ(list.GetItemText(1, 0), "乙");
    EXPECT_EQ(list.GetItemText(2, 0), "丁");
    EXPECT_EQ(list.GetItemText(3, 0), "甲");
    // The long text that ends in 1 went with 乙 to row 1.
    EXPECT_EQ(list.GetItemText(1, 1).right(1), "1");
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 3}));

    list.SetSingleSelection(true);
    // In single selection a new row replaces the old selection.
    list.SelectRow(1);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1}));
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    // DeleteAllItems removes rows only; both columns stay.
    EXPECT_EQ(list.columnCount(), 2);
}

TEST_F(ListTest, CellsFollowTheirColumnsAlignmentButTheFirstStaysLeft) {
    CQorListCtrl list;
    list.AddColumn("ID", 60, Qt::AlignCenter);
    list.AddColumn("名称", 60, Qt::AlignCenter);
    list.AddColumn("备注", 60);
    list.InsertItem(0, "001", 1);
    list.SetItemText(0, 1, "甲");
    list.SetItemText(0, 2, "乙");
    // The first column stays left and vertically centred despite AlignCenter; the third, given no
    // alignment, takes the same default.
    EXPECT_EQ(list.item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(list.item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(list.item(0, 2)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
}

TEST_F(ListTest, SignalsForSelectionHeaderAndDoubleClick) {
    CQorListCtrl list;
    Fill(list);
    std::vector<int> selected, header, doubled;
    QObject::connect(&list, &CQorListCtrl::RowSelected, [&](int r) { selected.push_back(r); });
    QObject::connect(&list, &CQorListCtrl::HeaderClicked, [&](int c) { header.push_back(c); });
    QObject::connect(&list, &CQorListCtrl::RowDoubleClicked, [&](int r) { doubled.push_back(r); });
    list.SelectRow(1);
    EXPECT_EQ(selected, std::vector<int>{1});
    // The header's own signal is relayed as HeaderClicked with the same column; the double click
    // passes only its row, 2.
    Q_EMIT list.Header()->sectionClicked(1);
    EXPECT_EQ(header, std::vector<int>{1});
    Q_EMIT list.cellDoubleClicked(2, 1);
    EXPECT_EQ(doubled, std::vector<int>{2});
}

TEST_F(ListTest, RowsAre30UntilResizedThenFollowTheFont) {
    CQorListCtrl list;
    Fill(list);
    // The fixture helper resizes the list and returns the row height that follows the font; a row
    // inserted afterwards takes that height too.
    const int expected = ExpectRowsFollowTheFontOnceResized(list);
    list.InsertItem(0, "新", 9);
    EXPECT_EQ(list.rowHeight(0), expected);
}

TEST_F(ListTest, NameColumnsWidenToTheirNamesAndCutCellsShowTheirTextAsTooltip) {
    CQorListCtrl list;
    list.AddColumn("教师", 60);
    list.AddColumn("说明", 60);
    list.SetNameColumn(0);
    const QFontMetrics fm(list.font());
    const QString name = QStringLiteral("T-G6-Geography-04");
    list.InsertItem(0, name);
    list.SetItemText(0, 1, name);
    // The name column widens to show the name whole; the other column cuts it and says
    // it in the cell's tooltip.
    EXPECT_EQ(list.columnWidth(0), fm.horizontalAdvance(name) + 2 * qor::kListEntryMargin);
    EXPECT_EQ(list.item(0, 0)->toolTip(), QString());
    EXPECT_EQ(list.item(0, 1)->toolTip(), name);
    // Past twelve characters the column stops widening and the cell has its tooltip.
    const QString tooLong = QStringLiteral("阿卜杜热合曼").repeated(3);
    list.InsertItem(1, tooLong);
    // The cap is kNameListMostChars times the advance of the character given, plus the margins;
    // the longer name is cut and keeps its tooltip.
    EXPECT_EQ(list.columnWidth(0), qor::kNameListMostChars * fm.horizontalAdvance(QChar(0x4E2D)) +
                                       2 * qor::kListEntryMargin);
    EXPECT_EQ(list.item(0, 0)->toolTip(), QString());
    EXPECT_EQ(list.item(1, 0)->toolTip(), tooLong);
    // A column made wide enough shows its cells whole: the tooltip goes.
    list.setColumnWidth(1, 400);
    EXPECT_EQ(list.item(0, 1)->toolTip(), QString());
    // Emptied, the name column takes its own width again.
    list.DeleteAllItems();
    // Emptied, the name column returns to its declared 60 px.
    EXPECT_EQ(list.columnWidth(0), 60);
}

TEST_F(ListTest, HeaderFactorMovesTheFirstRowDown) {
    CQorListCtrl list;
    Fill(list);
    list.resize(300, 200);
    list.show();
    QApplication::processEvents();
    const int h1 = list.Header()->height();
    const int y1 = list.viewport()->mapTo(&list, QPoint(0, 0)).y();
    // Factor 2 doubles the header height, so the viewport's top moves down by the old height h1.
    list.Header()->SetFactor(2);
    QApplication::processEvents();
    EXPECT_EQ(list.Header()->height(), 2 * h1);
    EXPECT_EQ(list.viewport()->mapTo(&list, QPoint(0, 0)).y(), y1 + h1);
}

TEST_F(ListTest, RowColoursSelectionAndFocusFrame) {
    CQorListCtrl list;
    Fill(list);
    list.resize(300, 200);
    list.show();
    QApplication::processEvents();
    QImage img = list.viewport()->grab().toImage();
    for (int r = 0; r < 3; ++r) {
        const QRect cell = list.visualItemRect(list.item(r, 0));
        // Rows alternate between 245 for even rows and 230 for odd ones, sampled near the bottom
        // right of the cell, away from the text.
        EXPECT_TRUE(ColourNear(img, cell.right() - 3, cell.bottom() - 2,
                               r % 2 ? RGB(230, 230, 230) : RGB(245, 245, 245)))
            << "row " << r;
    }
    list.SelectRow(1);
    // Activating the window and focusing the list makes it paint with the Active highlight read
    // from the palette below.
    list.activateWindow();
    list.setFocus();
    QApplication::processEvents();
    img = list.viewport()->grab().toImage();
    const QColor hl = list.palette().color(QPalette::Active, QPalette::Highlight);
    const COLORREF hlRef = RGB(hl.red(), hl.green(), hl.blue());
    for (int c = 0; c < 2; ++c) {
        const QRect cell = list.visualItemRect(list.item(1, c));
        EXPECT_TRUE(ColourNear(img, cell.right() - 3, cell.bottom() - 2, hlRef)) << "column " << c;
    }
    ASSERT_TRUE(list.hasFocus());
    const QRect cell = list.visualItemRect(list.item(1, 0));
    // The focus frame is drawn in navy on the top edge and the left edge of the selected row's
    // first cell.
    EXPECT_TRUE(ColourNear(img, cell.left() + 10, cell.top(), RGB(0, 0, 128)));
    EXPECT_TRUE(ColourNear(img, cell.left(), cell.center().y(), RGB(0, 0, 128)));
}

}  // namespace
