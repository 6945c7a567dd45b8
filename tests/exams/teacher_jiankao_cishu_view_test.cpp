// The invigilation counts view: sorted filters, the counts list, add and delete through
// its buttons, the shared import runner on good and bad files, and the way to the file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <fstream>

#include "app/command_table.h"
#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc_hint.h"
#include "exams/core/jiankao_cishu_entry.h"
#include "exams/exam_view_test_support.h"
#include "exams/teacher_jiankao_cishu_view.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_show.h"
#include "support/qt/program_fixture.h"
#include "support/qt/view_on_school_test.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

using namespace exam_view_test;

// Reads each list row as "name|count" from columns 0 and 1, in display order.
std::vector<std::string> Rows(CQorListCtrl& list) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r)
        out.push_back((list.GetItemText(r, 0) + "|" + list.GetItemText(r, 1)).toStdString());
    return out;
}

// Groups Maths (000) and Arts (001); Ann and Bob teach maths, Cid art, Dee has no group.
class JiankaoCishuViewTest : public ViewOnSchoolTest<CTeacherJiankaoCishuView> {
protected:
    // Bob (0000) gets a count of 2 and Cid (0002) gets 5, while Ann (0001) and Dee (0003) start
    // without one. Open comes last, so the view first shows the full data.
    void SetUp() override {
        ViewOnSchoolTest::SetUp();
        doc.Group("000", "Maths").Group("001", "Arts");
        doc.Teacher("0000", "Bob", "000").Teacher("0001", "Ann", "000").Teacher("0002", "Cid", "001");
        doc.Teacher("0003", "Dee");
        doc.JiankaoCishu("0000", 2).JiankaoCishu("0002", 5);
        Open();
    }
    // The working index that the view's buttons write to. Tests look teachers up by id with Find,
    // which gives -1 when a teacher has no entry.
    const TeacherJiankaoCishuIndex& Limits() const { return doc.Data().Teacher_JiankaoCishu.working; }
};

TEST_F(JiankaoCishuViewTest, SortedFiltersAndTheHighestTeacherFirst) {
    // "全部" stands at its place in the text order, not on top.
    EXPECT_EQ(Texts(*view.GroupCombo()), (std::vector<std::string>{"Arts", "Maths", "全部"}));
    // No group is current when the view opens, yet the teacher box already holds every teacher.
    EXPECT_EQ(view.GroupCombo()->currentIndex(), -1);
    EXPECT_EQ(Texts(*view.TeacherBox()), (std::vector<std::string>{"Ann", "Bob", "Cid", "Dee"}));
    // Rows are sorted by count, highest first: Cid's 5 comes before Bob's 2. Teachers without a
    // count have no row.
    EXPECT_EQ(Rows(*view.List()), (std::vector<std::string>{"Cid|5", "Bob|2"}));
    EXPECT_EQ(view.List()->horizontalHeaderItem(1)->text(), QStringLiteral("最多场次"));
    EXPECT_EQ(view.List()->columnWidth(0), 120);

    Choose(*view.GroupCombo(), QStringLiteral("Maths"));  // refills at once
    // Only the Maths teachers Ann and Bob remain. Choosing the all-entry brings back all four,
    // including Dee, who has no group.
    EXPECT_EQ(Texts(*view.TeacherBox()), (std::vector<std::string>{"Ann", "Bob"}));
    Choose(*view.GroupCombo(), QStringLiteral("全部"));
    EXPECT_EQ(Texts(*view.TeacherBox()), (std::vector<std::string>{"Ann", "Bob", "Cid", "Dee"}));

    // The arrows wrap at 100; a typed 150 is kept.
    view.MostEdit()->SetValue(100);
    // Stepping up from 100 gives 0. Typed text is read as it stands, so 150 is accepted even
    // though the arrows never reach it.
    view.MostEdit()->stepBy(1);
    EXPECT_EQ(view.MostEdit()->Value(), 0);
    view.MostEdit()->Edit()->setText(QStringLiteral("150"));
    EXPECT_EQ(view.MostEdit()->Value(), 150);
}

// A bad count stops the add: the teacher chosen now is not added with the count before.
TEST_F(JiankaoCishuViewTest, AddThroughTheButtonAndABadCountStops) {
    // Ann with 3 lands between Cid's 5 and Bob's 2, and the add stores her zhishao_num as 0.
    Pick(*view.TeacherBox(), {QStringLiteral("Ann")});
    view.MostEdit()->Edit()->setText(QStringLiteral("3"));
    Button(view, QStringLiteral("增加"))->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Rows(*view.List()), (std::vector<std::string>{"Cid|5", "Ann|3", "Bob|2"}));
    EXPECT_EQ(Limits().GetAt(Limits().Find("0001")).zhishao_num, 0);

    // With the edit emptied, the add stops on the integer message. There is no hint, and Dee gets
    // no entry even though she is the teacher now chosen.
    Pick(*view.TeacherBox(), {QStringLiteral("Dee")});
    view.MostEdit()->Edit()->clear();
    host.Clear();
    Button(view, QStringLiteral("增加"))->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请输入一个整数。");
    EXPECT_TRUE(host.hints.empty());
    EXPECT_EQ(Limits().Find("0003"), -1);

    host.Clear();
    // A count of 0 gets its own refusal, so the accepted counts start above zero.
    view.MostEdit()->Edit()->setText(QStringLiteral("0"));
    Button(view, QStringLiteral("增加"))->click();
    EXPECT_EQ(host.messages.at(0).text, "最多节数必须大于0...");
}

// A row added without a hint (as an interrupted import once left it) does not shift the
// list's rows: the selected row's teacher loses the row, no other.
TEST_F(JiankaoCishuViewTest, DeleteActsOnTheSelectedRowsTeacher) {
    // Added straight to the doc with hint 0, Ann's entry is in the data but not in the list, so
    // list row 1 is still Bob.
    doc.AddTeacher_JiankaoCishu({"0001", 4, 0}, 0);
    ASSERT_EQ(Rows(*view.List()), (std::vector<std::string>{"Cid|5", "Bob|2"}));
    view.List()->SelectRow(1);  // Bob
    // Delete works from the teacher of the selected row. Only Bob's entry goes, and the refreshed
    // list now also shows Ann's 4.
    Button(view, QStringLiteral("删除"))->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Limits().Find("0000"), -1);
    EXPECT_GE(Limits().Find("0001"), 0);
    EXPECT_GE(Limits().Find("0002"), 0);
    EXPECT_EQ(Rows(*view.List()), (std::vector<std::string>{"Cid|5", "Ann|4"}));

    host.Clear();
    // Nothing is selected after the delete, so a second click gives the selection message.
    Button(view, QStringLiteral("删除"))->click();
    EXPECT_EQ(host.messages.at(0).text, "请在列表中至少选中一条记录!");
}

// The shared import runner: cancel, a missing file, a text file and a cut-short .xls
// change nothing; a good file adds its rows, sends one hint and tells the counts.
TEST_F(JiankaoCishuViewTest, ImportRunnerOnGoodAndBadFiles) {
    // Export writes into the directory named by kExportDirVariable, and the variable is unset
    // straight after.
    TempDir dir;
    setenv(kExportDirVariable, dir.path().c_str(), 1);
    Button(view, QStringLiteral("导出"))->click();
    unsetenv(kExportDirVariable);
    const std::string exported = (dir / kJiankaoCishuWorkbookName).string();
    ASSERT_TRUE(std::filesystem::exists(exported));

    const std::string missing = (dir / "无.xlsx").string();
    const std::string text = (dir / "text.xlsx").string();
    std::ofstream(text) << "not a workbook";
    const std::string xls = (dir / "old.xls").string();
    // The .xls holds 8 given bytes followed by 504 zero bytes. This is the cut-short file that the
    // import runner must refuse.
    std::ofstream(xls, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');

    // The file dialog seam answers in turn: cancel (nullopt), a missing path, the text file, then
    // the .xls. next moves forward on every call, so each import click uses up one answer.
    std::vector<std::optional<std::string>> answers = {std::nullopt, missing, text, xls};
    QString caption, okText;
    std::size_t next = 0;
    // The seam also records the dialog's caption and accept label, both checked below against the
    // import text.
    CCourseFileDlg::SetSeam([&](QFileDialog& d) -> std::optional<std::string> {
        caption = d.windowTitle();
        okText = d.labelText(QFileDialog::Accept);
        return answers.at(next++);
    });
    host.Clear();
    // Four clicks use up the four answers. Cancel shows nothing, so only three messages come back.
    for (std::size_t i = 0; i < answers.size(); ++i) Button(view, QStringLiteral("导入"))->click();
    EXPECT_EQ(caption, QStringLiteral("导入"));
    EXPECT_EQ(okText, QStringLiteral("导入"));
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, missing + " 不存在!");
    EXPECT_EQ(host.messages[1].caption, kWorkbookErrorCaption);
    EXPECT_EQ(host.messages[1].text, kWorkbookNotWorkbookText);
    // rfind from position 0 checks only that the message starts with the given prefix and the
    // file's path.
    EXPECT_EQ(host.messages[2].text.rfind("ADO访问出错:读取工作簿 文件内容无效:" + xls, 0), 0u);
    EXPECT_TRUE(host.hints.empty());
    // None of the refused files sends a hint or marks the doc changed.
    EXPECT_FALSE(doc.IsChanged());

    // The exported file after the rows were deleted: both come back.
    doc.DeleteTeacher_JiankaoCishu({"0000", 2, 0}, 0);
    doc.DeleteTeacher_JiankaoCishu({"0002", 5, 0}, 0);
    // The fifth answer is the exported file, and next is already 4, so this click uses it.
    answers.push_back(exported);
    host.Clear();
    Button(view, QStringLiteral("导入"))->click();
    // The seam is cleared, because its lambda holds references to this test's locals.
    CCourseFileDlg::SetSeam(nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "共导入成功2位教师\r\n有0位教师已有");
    // A successful import sends exactly one ADD hint, not one per row.
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_TEACHER_JIANKAOCISHU_ADD}));
    EXPECT_EQ(Rows(*view.List()), (std::vector<std::string>{"Cid|5", "Bob|2"}));
}

// Runs the whole program on a saved school: counts are set through the view, more are imported
// from a workbook, and a teacher is deleted elsewhere. The test then saves, reopens and reads the
// stored entries.
TEST(JiankaoCishuViewFlow, CountsSetAndImportedReachTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0).Group("000", "语文组");
    school.Teacher("0000", "张三", "000").Teacher("0001", "李四", "000").Teacher("0002", "王五");
    ASSERT_TRUE(program.Start(school));
    // OpenView returns null if the command opens no view of this type, hence the check before use.
    auto* view = program.OpenView<CTeacherJiankaoCishuView>(IDM_TEACHERJIANKAOCISHU);
    ASSERT_NE(view, nullptr);

    Pick(*view->TeacherBox(), {QStringLiteral("张三")});
    view->MostEdit()->Edit()->setText(QStringLiteral("3"));
    Button(*view, QStringLiteral("增加"))->click();
    Pick(*view->TeacherBox(), {QStringLiteral("王五")});
    view->MostEdit()->Edit()->setText(QStringLiteral("4"));
    Button(*view, QStringLiteral("增加"))->click();
    EXPECT_TRUE(program.host.messages.empty());

    // Sheet row 2 names teacher 0001 with an inner space and holds 6 and 1 in columns 2 and 3. Row
    // 3 names teacher 0000 with 9. The import matches the spaced name and adds 0001 with 6, and it
    // counts 0000 as already present, so his 3 is kept.
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "教师");
    wb.setText(2, 1, "李 四");
    wb.setNumber(2, 2, 6);
    wb.setNumber(2, 3, 1);
    wb.setText(3, 1, "张三");
    wb.setNumber(3, 2, 9);
    const std::string file = (program.File().parent_path() / "counts.xlsx").string();
    // The test expects save to return false when the write succeeds.
    ASSERT_FALSE(wb.save(file));
    program.AnswerFileDialog(file);
    Button(*view, QStringLiteral("导入"))->click();
    ASSERT_EQ(program.host.messages.size(), 1u);
    EXPECT_EQ(program.host.messages[0].text, "共导入成功1位教师\r\n有1位教师已有");
    EXPECT_EQ(Rows(*view->List()), (std::vector<std::string>{"王五|4", "李四|6", "张三|3"}));

    // A teacher deleted elsewhere takes the row along; the view follows.
    g_pCourseDoc->DeleteTeacherInfo(g_pCourseDoc->Data().TeacherInfo.working.GetById("0002"), 1);
    EXPECT_EQ(Rows(*view->List()), (std::vector<std::string>{"李四|6", "张三|3"}));
    EXPECT_EQ(Texts(*view->TeacherBox()).size(), 2u);
    // Opening the same command again gives back the existing view, not a second one.
    EXPECT_EQ(program.OpenView<CTeacherJiankaoCishuView>(IDM_TEACHERJIANKAOCISHU), view);

    // After reopening, entry 0 is teacher 0000 with zuiduo_num 3. Entry 1 is teacher 0001 with 6,
    // and the sheet's column 3 value of 1 is stored as zhishao_num. The entry for 0002 went with
    // the deleted teacher.
    ASSERT_TRUE(program.SaveAndReopen());
    const TeacherJiankaoCishuIndex& limits = g_pCourseDoc->Data().Teacher_JiankaoCishu.working;
    ASSERT_EQ(limits.GetCount(), 2);
    EXPECT_EQ(limits.GetAt(0).teacher, "0000");
    EXPECT_EQ(limits.GetAt(0).zuiduo_num, 3);
    EXPECT_EQ(limits.GetAt(1).teacher, "0001");
    EXPECT_EQ(limits.GetAt(1).zuiduo_num, 6);
    EXPECT_EQ(limits.GetAt(1).zhishao_num, 1);
}

}  // namespace
