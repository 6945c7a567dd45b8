// The group view on a small school: list, selection, the three buttons, hints and layout.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <QPushButton>
#include <QScrollBar>

#include "controls/qor_list_ctrl.h"
#include "document/course_doc_hint.h"
#include "support/qt/entry_view_fixture.h"
#include "views/entry/jiaoyan_info_view.h"

namespace {

// The fixture provides a document (doc), a host, the view and helpers. The groups and teachers
// must be in place before Open so that the view's first fill sees them.
class JiaoyanInfoViewTest : public EntryViewFixture<CJiaoyanInfoView> {
protected:
    void SetUp() override {
        EntryViewFixture::SetUp();
        // The group ids skip 002, which leaves a gap for the add test below.
        doc.Group("000", "语文组").Group("001", "数学组").Group("003", "英语组");
        // The teachers belong to groups 000 and 003, so deleting those groups removes both of
        // them.
        doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "003");
        Open();
    }
};

TEST_F(JiaoyanInfoViewTest, ListsHighestIdFirstAndSelectionFillsTheEdits) {
    CQorListCtrl* list = view.List();
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QStringLiteral("全称"));
    EXPECT_EQ(list->columnWidth(0), 120);
    // Groups are listed highest id first. The row data holds the id, which Button and RowOf-style
    // lookups rely on.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"003", "001", "000"}));
    EXPECT_EQ(list->GetItemData(0).toString(), QStringLiteral("003"));
    EXPECT_TRUE(list->SelectedRows().empty());
    // Row 1 is group 001. The builder gave it the same full and short name.
    list->SelectRow(1);
    EXPECT_EQ(view.FullNameEdit()->text(), QStringLiteral("数学组"));
    EXPECT_EQ(view.ShortNameEdit()->text(), QStringLiteral("数学组"));
    // Hints of other tables change nothing; the selection goes with a refill.
    view.OnUpdate(nullptr, HINT_TEACHERINFO_DELETE, nullptr);
    EXPECT_EQ(list->SelectedRows(), std::vector<int>{1});
    view.OnUpdate(nullptr, HINT_JIAOYANZUINFO_UPDATE, nullptr);
    EXPECT_TRUE(list->SelectedRows().empty());
}

TEST_F(JiaoyanInfoViewTest, AddModifyDeleteThroughTheButtons) {
    // Spaces, including the ideographic space, are removed from both names before they are stored.
    view.FullNameEdit()->setText(QStringLiteral(" 物理\u3000组 "));
    view.ShortNameEdit()->setText(QStringLiteral("物 理"));
    Button(QStringLiteral("增加"))->click();
    // The new group takes 002, the unused id between 001 and 003, and lists second.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"003", "002", "001", "000"}));
    EXPECT_EQ(Column(1)[1], "物理组");
    EXPECT_EQ(Column(2)[1], "物理");
    EXPECT_TRUE(view.FullNameEdit()->text().isEmpty());
    EXPECT_TRUE(view.ShortNameEdit()->text().isEmpty());

    view.List()->SelectRow(0);  // 003 英语组
    view.FullNameEdit()->setText(QStringLiteral("外语组"));
    Button(QStringLiteral("修改"))->click();
    EXPECT_EQ(doc.GetJiaoyanzuInfoList().GetById("003").quancheng, "外语组");
    EXPECT_EQ(view.FullNameEdit()->text(), QStringLiteral("外语组"));  // kept

    // Three rows: one warning, three deletes, 0x14 once more; the groups' teachers go.
    view.List()->SelectRow(0);
    // Rows 0, 2 and 3 are groups 003, 001 and 000, which are selected together.
    view.List()->SelectRow(2, false);
    view.List()->SelectRow(3, false);
    host.Clear();
    host.Answer(MsgResult::Yes);
    Button(QStringLiteral("删除"))->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(Column(0), std::vector<std::string>{"002"});
    // Both teachers belonged to deleted groups (000 and 003), so none are left.
    EXPECT_EQ(doc.GetTeacherInfoList().GetCount(), 0);
    const std::vector<int> codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_JIAOYANZUINFO_DELETE), 1);  // three groups, once

    // Modify with nothing selected: the message, nothing changes.
    host.Clear();
    Button(QStringLiteral("修改"))->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请在列表中选中一个教研组!");
}

// At 500 by 300 the view is below its minimum size and both scroll bars appear. At 800 by 600
// neither does.
TEST_F(JiaoyanInfoViewTest, ScrollsBelowItsMinimumSizeOnly) {
    view.resize(500, 300);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    view.resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    view.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/jiaoyan_info_view.png"));
}

}  // namespace
