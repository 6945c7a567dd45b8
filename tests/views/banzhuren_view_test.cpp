// The head-teacher view on a small school: fills, filters, add and delete, the workbook
// round trip, and the document's cascades with a stale selection.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

#include "controls/qor_list_ctrl.h"
#include "document/course_doc_hint.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/workbook/workbook_show.h"
#include "support/qt/view_on_school_test.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"
#include "views/assignment/banzhuren_view.h"
#include "views/assignment/core/banzhuren_rules.h"

namespace {

// The entry texts in the box's own order.
std::vector<std::string> Texts(const QListWidget& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.count(); ++i) out.push_back(box.item(i)->text().toStdString());
    return out;
}

// The item texts in the combo's own order.
std::vector<std::string> Texts(const QComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.count(); ++i) out.push_back(combo.itemText(i).toStdString());
    return out;
}

// setCurrentIndex does not emit activated, so the signal is emitted by hand to run the view's
// handler as a user's pick would. The ASSERT returns from this helper early when the text is
// missing.
void Choose(QComboBox& combo, const QString& text) {
    const int index = combo.findText(text);
    ASSERT_GE(index, 0);
    combo.setCurrentIndex(index);
    Q_EMIT combo.activated(index);
}

// The pinyin orders belong to the core's tests; here only the entries count.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    // A sorted copy, so that only the set of entries is compared.
    std::sort(v.begin(), v.end());
    return v;
}

// The base provides doc, view and host. SetUp fills the school before Open, so the view fills from
// these rows when it opens.
class BanzhurenViewTest : public ViewOnSchoolTest<CBanzhurenView> {
protected:
    void SetUp() override {
        ViewOnSchoolTest::SetUp();
        doc.Grade("001", 2, "初一").Grade("002", 1, "初二");
        doc.Class("00101", 40, "初一(1)").Class("00102", 40, "初一(2)").Class("00201", 40, "初二(1)");
        doc.Group("000", "语文组").Group("001", "数学组");
        doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "001").Teacher("0002", "王五", "001");
        // Class 初一(2) has no head teacher and 王五 heads no class; the add test relies on both.
        doc.HeadTeacher("00101", "0000").HeadTeacher("00201", "0001");
        Open();
    }
    QPushButton* Button(const QString& text) const {
        for (QPushButton* b : view.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // Each list row as class text, a separator, then teacher text, in the list's order.
    std::vector<std::string> Pairs() const {
        std::vector<std::string> out;
        for (int r = 0; r < view.List()->GetItemCount(); ++r)
            out.push_back((view.List()->GetItemText(r, 0) + "|" + view.List()->GetItemText(r, 1)).toStdString());
        return out;
    }
    // Returns -1 when the text is missing, and setCurrentRow(-1) then leaves no current row.
    static int Row(const QListWidget& box, const QString& text) {
        for (int i = 0; i < box.count(); ++i)
            if (box.item(i)->text() == text) return i;
        return -1;
    }
};

TEST_F(BanzhurenViewTest, FillsInTheirOrdersAndFiltersByIdentifier) {
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"初二(1)|李四", "初一(1)|张三"}));
    EXPECT_EQ(view.List()->columnWidth(0), 150);
    EXPECT_EQ(view.List()->horizontalHeaderItem(1)->text(), QStringLiteral("教 师"));
    // "全部" first; nothing chosen.
    EXPECT_EQ(view.GradeFilter()->itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(Sorted(Texts(*view.GradeFilter())), Sorted({"全部", "初一", "初二"}));
    EXPECT_EQ(view.GroupFilter()->itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(Sorted(Texts(*view.GroupFilter())), Sorted({"全部", "语文组", "数学组"}));
    // Although 全部 is an entry, no filter entry starts out chosen.
    EXPECT_EQ(view.GradeFilter()->currentIndex(), -1);
    // All three classes show with no grade chosen, here in ID order.
    EXPECT_EQ(Texts(*view.BanjiBox()), (std::vector<std::string>{"初一(1)", "初一(2)", "初二(1)"}));
    EXPECT_EQ(Sorted(Texts(*view.TeacherBox())), Sorted({"李四", "王五", "张三"}));

    // The grade filter narrows only the class box; the group filter below narrows only the teacher
    // box.
    Choose(*view.GradeFilter(), QStringLiteral("初二"));
    EXPECT_EQ(Texts(*view.BanjiBox()), std::vector<std::string>{"初二(1)"});
    Choose(*view.GroupFilter(), QStringLiteral("数学组"));
    EXPECT_EQ(Sorted(Texts(*view.TeacherBox())), Sorted({"李四", "王五"}));
    Choose(*view.GradeFilter(), QStringLiteral("全部"));
    EXPECT_EQ(view.BanjiBox()->count(), 3);

    // A group deleted elsewhere: its entry stays and now lets nothing through.
    doc.DeleteJiaoyanzuInfo(doc.GetJiaoyanzuInfoList().GetById("001"), 1);
    // The deleted group's entry is still in the combo. Choosing it empties the teacher box and
    // raises no message.
    Choose(*view.GroupFilter(), QStringLiteral("数学组"));
    EXPECT_EQ(view.TeacherBox()->count(), 0);
    Choose(*view.GroupFilter(), QStringLiteral("语文组"));
    EXPECT_EQ(Texts(*view.TeacherBox()), std::vector<std::string>{"张三"});
    EXPECT_TRUE(host.messages.empty());
    // The cascade removed the deleted teacher's pair; the list agrees.
    EXPECT_EQ(Pairs(), std::vector<std::string>{"初一(1)|张三"});
}

TEST_F(BanzhurenViewTest, AddChecksInOrderAndDeleteTakesTheSelectedRows) {
    // Both checks fail for 初一(1) with 张三, and the single message names the class.
    view.BanjiBox()->setCurrentRow(Row(*view.BanjiBox(), QStringLiteral("初一(1)")));
    view.TeacherBox()->setCurrentRow(Row(*view.TeacherBox(), QStringLiteral("张三")));
    Button(QStringLiteral("增加"))->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kBanzhurenClassTaken);  // the class is tested first

    host.Clear();
    // 初一(2) is free but 张三 still heads 初一(1), so the teacher check fails now.
    view.BanjiBox()->setCurrentRow(Row(*view.BanjiBox(), QStringLiteral("初一(2)")));
    Button(QStringLiteral("增加"))->click();
    EXPECT_EQ(host.messages.at(0).text, kBanzhurenTeacherTaken);

    host.Clear();
    // 王五 with 初一(2) passes both checks and adds a row without any message.
    view.TeacherBox()->setCurrentRow(Row(*view.TeacherBox(), QStringLiteral("王五")));
    Button(QStringLiteral("增加"))->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"初二(1)|李四", "初一(2)|王五", "初一(1)|张三"}));
    EXPECT_EQ(view.BanjiBox()->currentItem()->text(), QStringLiteral("初一(2)"));  // kept

    host.Clear();
    Button(QStringLiteral("删除"))->click();
    EXPECT_EQ(host.messages.at(0).text, kBanzhurenNothingSelected);

    host.Clear();
    // SelectRow(2, false) adds row 2 to the selection started at row 0. This removes 初二(1)|李四 and
    // 初一(1)|张三 and keeps the middle row 初一(2)|王五.
    view.List()->SelectRow(0);
    view.List()->SelectRow(2, false);
    Button(QStringLiteral("删除"))->click();
    EXPECT_TRUE(host.messages.empty());  // no question
    EXPECT_EQ(Pairs(), std::vector<std::string>{"初一(2)|王五"});
    const std::vector<int> codes = host.HintCodes();
    // Two pairs deleted in one click send the delete hint a single time.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_BANZHUREN_DELETE), 1);  // two pairs, once
}

TEST_F(BanzhurenViewTest, ExportedWorkbookImportsBack) {
    TempDir dir;
    // The export writes into the folder named by this variable. It is unset right after, so
    // nothing later writes there.
    setenv(kExportDirVariable, dir.path().c_str(), 1);
    Button(QStringLiteral("导出"))->click();
    unsetenv(kExportDirVariable);
    const auto file = dir / "班主任设置.xlsx";
    ASSERT_TRUE(std::filesystem::exists(file));

    // Emptying the list gives the import both pairs to bring back.
    view.List()->SelectRow(0);
    view.List()->SelectRow(1, false);
    Button(QStringLiteral("删除"))->click();
    ASSERT_EQ(view.List()->GetItemCount(), 0);

    QString caption;
    // The seam stands in for the file dialog: it records the dialog's title and returns the
    // exported file. It is reset to nullptr right after the click.
    CCourseFileDlg::SetSeam([&](QFileDialog& d) -> std::optional<std::string> {
        caption = d.windowTitle();
        return file.string();
    });
    host.Clear();
    Button(QStringLiteral("导入"))->click();
    CCourseFileDlg::SetSeam(nullptr);
    EXPECT_EQ(caption, QStringLiteral("导入班主任信息"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "共导入成功2位教师\r\n有0位教师已有");
    // The list matches its state before the export, so the workbook round trip loses nothing.
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"初二(1)|李四", "初一(1)|张三"}));
}

}  // namespace
