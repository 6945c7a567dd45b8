// Combo entries carry record IDs, so a selection survives changes of the table under it.
#include <gtest/gtest.h>

#include <QComboBox>

#include "support/school_builder.h"
#include "views/entry_items.h"

namespace {

TEST(EntryItems, SelectionResolvesByIdAfterTheTableChanges) {
    SchoolDoc doc;
    doc.Group("001", "数学组").Group("002", "英语组").Group("003", "语文组");
    QComboBox combo;
    int handled = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++handled; });
    FillNameCombo(combo, doc.GetJiaoyanzuInfoList(), NameFillOrder::ById, QStringLiteral("全部"));
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(CurrentEntry(combo).kind, EntryChoice::None);
    combo.setCurrentIndex(0);
    EXPECT_EQ(CurrentEntry(combo).kind, EntryChoice::All);
    handled = 0;

    ASSERT_TRUE(SelectEntryById(combo, "002"));
    EXPECT_EQ(handled, 0);  // selecting by program runs no handler
    // A group goes and one with a lower ID comes: a position would now name another record.
    doc.DeleteJiaoyanzuInfo(doc.GetJiaoyanzuInfoList().GetById("001"), 0);
    doc.AddJiaoyanzuInfo({"000", "物理组", ""}, 0);
    auto r = ResolveEntry(combo, doc.GetJiaoyanzuInfoList());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->quancheng, "英语组");
    // The chosen record itself gone: nothing selected.
    doc.DeleteJiaoyanzuInfo(doc.GetJiaoyanzuInfoList().GetById("002"), 0);
    EXPECT_FALSE(ResolveEntry(combo, doc.GetJiaoyanzuInfoList()));
    // Exact IDs only, never a prefix.
    EXPECT_FALSE(SelectEntryById(combo, "00"));
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(EntryItems, SortedInsertByShownText) {
    QComboBox combo;
    for (const char* t : {"高一(2)", "高一(10)", "初三", "高一(2)"})
        InsertSortedEntry(combo, QString::fromUtf8(t), QString::fromUtf8(t) + QString::number(combo.count()));
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("初三"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("高一(10)"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("高一(2)"));
    EXPECT_EQ(combo.itemData(2).toString(), QStringLiteral("高一(2)0"));  // equal texts keep their order
    EXPECT_EQ(combo.itemData(3).toString(), QStringLiteral("高一(2)3"));
}

}  // namespace
