// The name columns of the two report lists follow one rule: they widen to their widest name
// (up to kNameListMostChars), stay as wide when rows go, take their own width again when the
// rows are filled anew, and are measured again in a new font.
#include <QFontMetrics>

#include <vector>

#include "controls/control_geometry.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_virtual_list_ctrl.h"
#include "controls_fixture.h"

namespace {

// A list of rows of items.
struct ItemRows {
    CQorListCtrl list;

    void Fill(const std::vector<QString>& names) {
        list.DeleteAllItems();
        for (const QString& n : names) list.InsertItem(list.GetItemCount(), n);
    }
    void Append(const QString& name) { list.InsertItem(list.GetItemCount(), name); }
    void Remove(int row) { list.removeRow(row); }
};

// A list whose rows its owner keeps.
struct OwnedRows {
    CQorVirtualListCtrl list;
    std::vector<QString> names;

    OwnedRows() {
        list.SetSource([this](int r, int) { return names.at(static_cast<std::size_t>(r)); }, [](int) { return QVariant(); });
    }
    void Fill(const std::vector<QString>& n) {
        names = n;
        list.ResetRows(static_cast<int>(names.size()));
    }
    void Append(const QString& name) {
        names.push_back(name);
        list.InsertRow(static_cast<int>(names.size()) - 1);
    }
    void Remove(int row) {
        names.erase(names.begin() + row);
        list.RemoveRow(row);
    }
};

template <class Rows>
class ReportListNames : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        rows.list.AddColumn("教师", 60);
        rows.list.AddColumn("说明", 60);
        rows.list.SetNameColumn(0);
    }
    int Width() const { return rows.list.columnWidth(0); }
    int Need(const QString& name) const {
        return QFontMetrics(rows.list.font()).horizontalAdvance(name) + 2 * qor::kListEntryMargin;
    }

    Rows rows;
};

using ListKinds = ::testing::Types<ItemRows, OwnedRows>;
TYPED_TEST_SUITE(ReportListNames, ListKinds);

TYPED_TEST(ReportListNames, WidenKeepTheirWidthWhenRowsGoAndMeasureAgainInANewFont) {
    const QString name = QStringLiteral("T-G6-Geography-04");
    this->rows.Fill({QStringLiteral("甲"), name});
    EXPECT_EQ(this->Width(), this->Need(name));
    this->rows.Remove(1);
    EXPECT_EQ(this->Width(), this->Need(name));
    this->rows.Fill({QStringLiteral("甲")});
    EXPECT_EQ(this->Width(), 60);

    this->rows.Append(name);
    const QFont small = this->rows.list.font();
    QFont large = small;
    large.setPointSize(small.pointSize() * 2);
    this->rows.list.setFont(large);
    EXPECT_EQ(this->Width(), this->Need(name));
    EXPECT_GT(this->Width(), QFontMetrics(small).horizontalAdvance(name) + 2 * qor::kListEntryMargin);
    this->rows.list.setFont(small);
    EXPECT_EQ(this->Width(), this->Need(name));
}

}  // namespace
