#include <QApplication>
#include <QFontMetrics>

#include <functional>
#include <vector>

#include "controls/control_geometry.h"
#include "controls/qor_virtual_list_ctrl.h"
#include "controls_fixture.h"

namespace {

// The owner's rows: a name and a note each, and an ID as item data.
struct Rows {
    std::vector<QString> names;
    std::vector<QString> notes;
    std::vector<int> ids;

    void Attach(CQorVirtualListCtrl& list) {
        list.SetSource([this](int r, int c) { return c == 0 ? names.at(r) : notes.at(r); },
                       [this](int r) { return QVariant(ids.at(r)); });
    }
    void Insert(int at, const QString& name, int id) {
        names.insert(names.begin() + at, name);
        notes.insert(notes.begin() + at, QStringLiteral("很长很长很长很长很长很长很长很长的说明%1").arg(id));
        ids.insert(ids.begin() + at, id);
    }
    void Remove(int at) {
        names.erase(names.begin() + at);
        notes.erase(notes.begin() + at);
        ids.erase(ids.begin() + at);
    }
};

class VirtualListTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        list.AddColumn("教师", 60);
        list.AddColumn("说明", 80, Qt::AlignCenter);
        rows.Attach(list);
        for (int id : {1, 2, 3}) rows.Insert(id - 1, QStringLiteral("甲乙丙").left(id), id);
        list.ResetRows(3);
    }
    std::vector<int> Ids() const {
        std::vector<int> out;
        for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemData(r).toInt());
        return out;
    }

    CQorVirtualListCtrl list;
    Rows rows;
};

TEST_F(VirtualListTest, ShowsTheOwnersRowsAndKeepsTheSelectionAcrossOneRowChanges) {
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.ColumnCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 0), QStringLiteral("甲乙"));
    EXPECT_EQ(list.model()->index(2, 0).data(Qt::DisplayRole).toString(), QStringLiteral("甲乙丙"));
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("说明"));
    EXPECT_EQ(list.model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(list.GetItemText(3, 0), QString());  // past the rows: nothing asked

    int changes = 0;
    QObject::connect(&list, &CQorVirtualListCtrl::SelectionChanged, [&] { ++changes; });
    list.SelectRow(2);
    list.SelectRow(0, false);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(changes, 2);
    // One row in front, one taken out: the same rows stay selected where they now stand.
    rows.Insert(1, QStringLiteral("丁"), 4);
    list.InsertRow(1);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 3}));
    rows.Remove(2);
    list.RemoveRow(2);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{0, 2}));
    // New rows throughout: no selection.
    rows.Remove(0);
    list.ResetRows(2);
    EXPECT_EQ(Ids(), (std::vector<int>{4, 3}));
    EXPECT_TRUE(list.SelectedRows().empty());
    list.SetSingleSelection(true);
    list.SelectRow(1);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1}));
}

TEST_F(VirtualListTest, NameColumnsWidenToTheirNamesAndCutCellsShowTheirTextAsTooltip) {
    list.SetNameColumn(0);
    const QFontMetrics fm(list.font());
    const auto tip = [&](int r, int c) { return list.model()->index(r, c).data(Qt::ToolTipRole).toString(); };
    // A name wider than its column widens it; the notes are cut and say so in their tooltips.
    rows.Insert(0, QStringLiteral("T-G6-Geography-04"), 9);
    list.InsertRow(0);
    EXPECT_EQ(list.columnWidth(0), fm.horizontalAdvance(rows.names[0]) + 2 * qor::kListEntryMargin);
    EXPECT_EQ(tip(0, 0), QString());
    EXPECT_EQ(tip(0, 1), rows.notes[0]);
    // Past twelve characters the column stops widening and the cell has its tooltip.
    const QString tooLong = QStringLiteral("阿卜杜热合曼").repeated(3);
    rows.Insert(1, tooLong, 10);
    list.InsertRow(1);
    EXPECT_EQ(list.columnWidth(0),
              qor::kNameListMostChars * fm.horizontalAdvance(QChar(0x4E2D)) + 2 * qor::kListEntryMargin);
    EXPECT_EQ(tip(1, 0), tooLong);
    // A column made wide enough shows its cells whole: the tooltip goes.
    list.setColumnWidth(1, 600);
    EXPECT_EQ(tip(0, 1), QString());
    // The widest name gone, the column stays as it grew; new rows throughout measure it afresh.
    rows.Remove(1);
    list.RemoveRow(1);
    EXPECT_EQ(list.columnWidth(0),
              qor::kNameListMostChars * fm.horizontalAdvance(QChar(0x4E2D)) + 2 * qor::kListEntryMargin);
    list.ResetRows(4);
    EXPECT_EQ(list.columnWidth(0), fm.horizontalAdvance(rows.names[0]) + 2 * qor::kListEntryMargin);
    rows.Remove(0);
    list.ResetRows(3);
    EXPECT_EQ(list.columnWidth(0), 60);
}

// While a row is taken out, Qt's selection model moves the current row and the selection in
// the old numbering. A listener hears only row numbers of rows the owner has at that moment,
// and the last row it is handed is the one that ends current.
TEST_F(VirtualListTest, RemovingTheCurrentRowHandsOnlyRowsTheOwnerHas) {
    struct Case {
        int rows;
        int removed;
        bool single;
    };
    std::vector<Case> cases;
    for (bool single : {false, true}) {
        for (int removed : {0, 1}) cases.push_back({2, removed, single});
        for (int removed : {0, 2, 3}) cases.push_back({4, removed, single});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, row " << c.removed << " taken out"
                                        << (c.single ? ", single selection" : ""));
        CQorVirtualListCtrl owned;
        Rows owner;
        owned.AddColumn("教师", 60);
        owner.Attach(owned);
        for (int r = 0; r < c.rows; ++r) owner.Insert(r, QString(QChar(u'A' + r)), r);
        owned.ResetRows(c.rows);
        owned.SetSingleSelection(c.single);
        owned.SelectRow(c.removed);
        std::vector<int> handed;
        QObject::connect(&owned, &CQorVirtualListCtrl::RowSelected, [&](int row) {
            EXPECT_LT(row, static_cast<int>(owner.ids.size()));
            handed.push_back(row);
        });
        QObject::connect(&owned, &CQorVirtualListCtrl::SelectionChanged, [&] {
            for (int row : owned.SelectedRows()) EXPECT_LT(row, static_cast<int>(owner.ids.size()));
            EXPECT_EQ(owned.GetItemCount(), static_cast<int>(owner.ids.size()));
        });
        owner.Remove(c.removed);
        owned.RemoveRow(c.removed);
        ASSERT_FALSE(handed.empty());
        EXPECT_EQ(handed.back(), owned.currentIndex().row());
        for (int row : owned.SelectedRows()) EXPECT_LT(row, owned.GetItemCount());
    }
}

// A row change that takes selected rows away or moves them says so once, after the change,
// with the selection in the new numbering (the substitute view shows a notice for a lone
// selected row); one that leaves the selected rows where they stand says nothing.
TEST_F(VirtualListTest, ARowChangeThatMovesTheSelectionSaysSoOnceAfterIt) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        std::function<void(CQorVirtualListCtrl&, Rows&)> change;
        std::vector<std::vector<int>> heard;  // the selection at each SelectionChanged
    };
    const Case cases[] = {
        {"a selected row taken out", {0, 2},
         [](CQorVirtualListCtrl& l, Rows& r) { r.Remove(0); l.RemoveRow(0); }, {{1}}},
        {"the only selected row taken out", {1},
         [](CQorVirtualListCtrl& l, Rows& r) { r.Remove(1); l.RemoveRow(1); }, {{}}},
        {"a row put in front", {1},
         [](CQorVirtualListCtrl& l, Rows& r) { r.Insert(0, QStringLiteral("丁"), 4); l.InsertRow(0); }, {{2}}},
        {"an unselected row taken out behind", {0},
         [](CQorVirtualListCtrl& l, Rows& r) { r.Remove(2); l.RemoveRow(2); }, {}},
        {"a row put behind", {0},
         [](CQorVirtualListCtrl& l, Rows& r) { r.Insert(2, QStringLiteral("丁"), 4); l.InsertRow(2); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQorVirtualListCtrl owned;
        Rows owner;
        owned.AddColumn("教师", 60);
        owner.Attach(owned);
        for (int r = 0; r < 3; ++r) owner.Insert(r, QString(QChar(u'A' + r)), r);
        owned.ResetRows(3);
        for (int row : c.selected) owned.SelectRow(row, false);
        std::vector<std::vector<int>> heard;
        QObject::connect(&owned, &CQorVirtualListCtrl::SelectionChanged, [&] {
            EXPECT_EQ(owned.GetItemCount(), static_cast<int>(owner.ids.size()));
            heard.push_back(owned.SelectedRows());
        });
        c.change(owned, owner);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(VirtualListTest, RowsAre30UntilResizedThenFollowTheFontAndColoursAreTheReportLists) {
    const int expected = ExpectRowsFollowTheFontOnceResized(list);
    EXPECT_EQ(list.rowHeight(2), expected);
    QImage img = list.viewport()->grab().toImage();
    for (int r = 0; r < 3; ++r) {
        const QRect cell = list.visualRect(list.model()->index(r, 0));
        EXPECT_TRUE(ColourNear(img, cell.right() - 3, cell.bottom() - 2, r % 2 ? RGB(230, 230, 230) : RGB(245, 245, 245)))
            << "row " << r;
    }
    list.SelectRow(1);
    QApplication::processEvents();
    img = list.viewport()->grab().toImage();
    const QColor hl = list.palette().color(QPalette::Active, QPalette::Highlight);
    const QRect cell = list.visualRect(list.model()->index(1, 1));
    EXPECT_TRUE(ColourNear(img, cell.right() - 3, cell.bottom() - 2, RGB(hl.red(), hl.green(), hl.blue())));
}

}  // namespace
