// The leave-type view on a small school, and the leave-type picker.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

#include "controls/qor_list_ctrl.h"
#include "document/course_doc_hint.h"
#include "substitute/qingjia_xingzhi_info_view.h"
#include "substitute/select_qingjia_xingzhi_dlg.h"
#include "support/qt/entry_view_fixture.h"

namespace {

// SetUp stores three types, 000 to 002 named 假000 to 假002, in both the stored and working tables,
// plus one substitution record using type 001, so deleting 001 has a dependent row.
class QingjiaXingzhiViewTest : public EntryViewFixture<CQingjiaXingzhiInfoView> {
protected:
    void SetUp() override {
        EntryViewFixture::SetUp();
        for (const char* id : {"000", "001", "002"}) {
            const jgQingjiaXingzhi r{id, std::string("假") + id, ""};
            doc.Mut().QingjiaXingzhi.stored.Insert(r);
            doc.Mut().QingjiaXingzhi.working.Insert(r);
        }
        jgDaike d;
        // The comma operator sets all four fields in one statement.
        d.qTeacher = "Ann", d.DTeacher = "Bob", d.riqi = DateTime::FromFields(2024, 9, 2), d.xingzhi = "001";
        doc.Mut().Daike.stored.Insert(d);
        doc.Mut().Daike.working.Insert(d);
        Open();
    }
    // Fills both edits and clicks 增加; the short name defaults to empty.
    void Add(const QString& full, const QString& shortName = {}) {
        view.FullNameEdit()->setText(full);
        view.ShortNameEdit()->setText(shortName);
        Button(QStringLiteral("增加"))->click();
    }
};

TEST_F(QingjiaXingzhiViewTest, ListsHighestIdFirstAndAddsWithoutBlanks) {
    ASSERT_EQ(view.List()->columnCount(), 3);
    EXPECT_EQ(view.List()->columnWidth(2), 120);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"002", "001", "000"}));
    // Selecting a row copies that type's full name into the edit.
    view.List()->SelectRow(1);
    EXPECT_EQ(view.FullNameEdit()->text(), QStringLiteral("假001"));
    EXPECT_EQ(view.List()->selectionMode(), QAbstractItemView::SingleSelection);

    // Every ASCII and ideographic (U+3000) space is dropped from the full name, the inner one
    // included, giving 病假, while the short name becomes 病; the new ID follows the highest one, and
    // the edit is cleared.
    Add(QStringLiteral(" 病\u3000假 "), QStringLiteral("病 "));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"003", "002", "001", "000"}));
    EXPECT_EQ(Column(1)[0], "病假");
    EXPECT_EQ(Column(2)[0], "病");
    EXPECT_TRUE(view.FullNameEdit()->text().isEmpty());

    // Duplicate, then empty: each asked, No stops.
    host.Clear();
    // host.Answer queues No for the next question; the duplicate name and the blank name each ask
    // once, No cancels the add, and the count stays at 4.
    host.Answer(MsgResult::No);
    Add(QStringLiteral("病假"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "此请假性质名已存在是否继续添加?\n请尽量不要有重复的请假性质名.");
    EXPECT_EQ(host.messages[0].caption, "提示");
    host.Clear();
    host.Answer(MsgResult::No);
    Add(QStringLiteral("  "));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请假性质名称为空是否继续添加?");
    EXPECT_EQ(doc.GetQingjiaXingzhiList().GetCount(), 4);

    // Modify keeps a blank-only name without asking (the test looks at the typed text).
    host.Clear();
    view.List()->SelectRow(0);
    view.FullNameEdit()->setText(QStringLiteral(" "));
    Button(QStringLiteral("修改"))->click();
    EXPECT_TRUE(host.messages.empty());
    // The blank-only full name is stored as an empty string.
    EXPECT_EQ(doc.GetQingjiaXingzhiList().GetById("003").quancheng, "");
}

TEST_F(QingjiaXingzhiViewTest, DeleteDropsRecordsAndBlocksTheIdUntilSaved) {
    view.List()->SelectRow(1);  // 001
    host.Clear();
    // Yes to the warning removes type 001 together with the substitution record that uses it.
    host.Answer(MsgResult::Yes);
    Button(QStringLiteral("删除"))->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "删除请假性质会删除与之相关的相关的代课内容!\n是否继续?");
    EXPECT_EQ(host.messages[0].caption, "警告");
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"002", "000"}));
    EXPECT_EQ(doc.Data().Daike.working.GetCount(), 0);
    const std::vector<int> codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_QINGJIAXINGZHI_DELETE), 1);  // the view's merged in
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_DAIKE_DELETE), 1);

    // After the delete, the next add gets 003 rather than the freed 001; only after MarkSaved is
    // 001 given out again.
    Add(QStringLiteral("事假"));
    EXPECT_EQ(Column(0).front(), "003");
    doc.MarkSaved();
    Add(QStringLiteral("婚假"));
    EXPECT_EQ(doc.GetQingjiaXingzhiList().GetById("001").quancheng, "婚假");

    host.Clear();
    view.List()->clearSelection();
    // With nothing selected, the delete only shows this message.
    Button(QStringLiteral("删除"))->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请在列表中至少选中一个请假性质!");
}

TEST_F(QingjiaXingzhiViewTest, ScrollsBelowItsMinimumSizeOnly) {
    // At 500 by 300 the view gets a horizontal scroll range; at 800 by 600 it has none in either
    // direction.
    view.resize(500, 300);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
    view.resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

TEST_F(QingjiaXingzhiViewTest, PickerKeepsExactlyTheTickedTypes) {
    CSelectQingjiaXingzhiDlg dlg;
    dlg.doc = &doc;
    // The selection starts with 001 and with 009, which is absent from the table; Fill lists the
    // table's three types, highest ID first, and ticks 001.
    dlg.selection.Insert(jgQingjiaXingzhi{"001", "假001", ""});
    dlg.selection.Insert(jgQingjiaXingzhi{"009", "旧", ""});  // no longer in the table
    dlg.Fill();
    QTableWidget* list = dlg.List();
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("002"));
    EXPECT_EQ(list->item(1, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(0, 0)->checkState(), Qt::Unchecked);
    // Highlighting plays no part; only the ticks count.
    list->selectRow(2);
    list->item(0, 0)->setCheckState(Qt::Checked);
    // Accepting rebuilds the selection from the ticked rows alone: 009 is dropped, the highlighted
    // but unticked row 2 (000) is left out, and the result lists 001 before 002.
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(dlg.selection.GetCount(), 2);
    EXPECT_EQ(dlg.selection.GetAt(0).ID, "001");
    EXPECT_EQ(dlg.selection.GetAt(1).ID, "002");

    // With an empty starting selection and no ticks, accepting leaves the selection empty.
    CSelectQingjiaXingzhiDlg none;
    none.doc = &doc;
    none.Fill();
    none.accept();
    EXPECT_EQ(none.selection.GetCount(), 0);
}

}  // namespace
