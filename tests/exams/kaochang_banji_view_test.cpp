// The room classes view: sorted pickers, the report/icon switch, add and delete through
// its buttons, the workbook round trip and the way to the file.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QListWidget>

#include <cstdlib>

#include "app/command_table.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc_hint.h"
#include "exams/core/kaochang_banji_entry.h"
#include "exams/exam_view_test_support.h"
#include "exams/kaochang_banji_view.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/workbook/workbook_show.h"
#include "support/qt/program_fixture.h"
#include "support/qt/view_on_school_test.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

using namespace exam_view_test;
using Strings = std::vector<std::string>;

// Joins columns 0 and 1 of each list row with "|", so one string stands for one shown row.
Strings Report(CQorListCtrl& list) {
    Strings out;
    for (int r = 0; r < list.GetItemCount(); ++r)
        out.push_back((list.GetItemText(r, 0) + "|" + list.GetItemText(r, 1)).toStdString());
    return out;
}

// Reads the document's working table directly as room ID|class ID in table order, independent of
// what the view shows.
Strings Rows(const CCourseDoc& doc) {
    Strings out;
    const Kaochang_BanjiIndex& t = doc.Data().Kaochang_Banji.working;
    for (int i = 0; i < t.GetCount(); ++i) out.push_back(t.GetAt(i).kaochang + "|" + t.GetAt(i).banji);
    return out;
}

// Grades G1 (001) and G2 (002); classes A1 00101, A2 00102, B1 00201; rooms R-b 101, R-a 102.
class KaochangBanjiViewTest : public ViewOnSchoolTest<CKaochangBanjiView> {
protected:
    // The pairings are added 102 first, and the room names sort in the opposite order to their IDs
    // (R-a is 102), so the checks can tell whether the view sorts by name, by ID or by insertion.
    void SetUp() override {
        ViewOnSchoolTest::SetUp();
        doc.Grade("001", 2, "G1").Grade("002", 1, "G2");
        doc.Class("00101", 40, "A1").Class("00102", 40, "A2").Class("00201", 40, "B1");
        doc.Kaochang("101", "R-b").Kaochang("102", "R-a");
        doc.KaochangBanji("102", "00201").KaochangBanji("101", "00101");
        Open();
    }
};

TEST_F(KaochangBanjiViewTest, SortedPickersAndTheTwoListModes) {
    EXPECT_EQ(Texts(*view.RoomBox()), (Strings{"R-a", "R-b"}));
    // 全部 follows the grades rather than leading them.
    EXPECT_EQ(Texts(*view.GradeCombo()), (Strings{"G1", "G2", "全部"}));
    EXPECT_EQ(Texts(*view.ClassBox()), (Strings{"A1", "A2", "B1"}));
    Choose(*view.GradeCombo(), QStringLiteral("G2"));
    EXPECT_EQ(Texts(*view.ClassBox()), Strings{"B1"});
    Choose(*view.GradeCombo(), QStringLiteral("全部"));
    EXPECT_EQ(Texts(*view.ClassBox()).size(), 3u);

    // No room: every row as a report, (room, class) order.
    EXPECT_FALSE(view.ShowsIcons());
    // R-b|A1 comes first although 102 was added first: the report orders by room ID (101 before
    // 102), not by room name.
    EXPECT_EQ(Report(*view.List()), (Strings{"R-b|A1", "R-a|B1"}));
    EXPECT_EQ(view.List()->horizontalHeaderItem(0)->text(), QStringLiteral("考场"));
    // Column 1 is expected at a width of 100.
    EXPECT_EQ(view.List()->columnWidth(1), 100);
    // A room: its classes as icons.
    Pick(*view.RoomBox(), {QStringLiteral("R-a")});
    EXPECT_TRUE(view.ShowsIcons());
    EXPECT_EQ(Texts(*view.IconList()), Strings{"B1"});
    EXPECT_EQ(view.IconList()->iconSize(), QSize(32, 32));
    view.RoomBox()->clearSelection();
    EXPECT_FALSE(view.ShowsIcons());
    EXPECT_EQ(view.List()->GetItemCount(), 2);
    // A refilled room list has no selection: the report comes back with it.
    Pick(*view.RoomBox(), {QStringLiteral("R-a")});
    // Adding a room refills the room list and clears its selection, so the view returns to report
    // mode with both rows.
    doc.AddKaochangInfo({"103", "R-c", 30}, 1);
    EXPECT_EQ(Texts(*view.RoomBox()), (Strings{"R-a", "R-b", "R-c"}));
    EXPECT_FALSE(view.ShowsIcons());
    EXPECT_EQ(view.List()->GetItemCount(), 2);
}

// Add refuses without a room, then without a class, and otherwise pairs every picked class with
// the picked room. Delete removes icons or report rows depending on the mode.
TEST_F(KaochangBanjiViewTest, AddAndDeleteThroughTheButtons) {
    Button(view, QStringLiteral("增加"))->click();
    EXPECT_EQ(host.messages.at(0).text, kKaochangBanjiNoRoom);
    Pick(*view.RoomBox(), {QStringLiteral("R-b")});
    host.Clear();
    Button(view, QStringLiteral("增加"))->click();
    EXPECT_EQ(host.messages.at(0).text, kKaochangBanjiNoClass);

    host.Clear();
    // The classes are picked out of list order. B1 is already in room 102 but not in 101, so all
    // three become new 101 rows, and the table keeps them ordered by room and then by class.
    Pick(*view.ClassBox(), {QStringLiteral("B1"), QStringLiteral("A1"), QStringLiteral("A2")});
    Button(view, QStringLiteral("增加"))->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Rows(doc), (Strings{"101|00101", "101|00102", "101|00201", "102|00201"}));
    EXPECT_EQ(Texts(*view.IconList()), (Strings{"A1", "A2", "B1"}));

    // A double click in the class list adds as well.
    Pick(*view.RoomBox(), {QStringLiteral("R-a")});
    Pick(*view.ClassBox(), {QStringLiteral("A2")});
    // The double click adds only the selected A2 to R-a (102), giving R-a the icons A2 and B1.
    Q_EMIT view.ClassBox()->itemDoubleClicked(view.ClassBox()->selectedItems().front());
    EXPECT_EQ(Texts(*view.IconList()), (Strings{"A2", "B1"}));

    // Icon mode deletes the selected icons, without a question.
    view.IconList()->item(1)->setSelected(true);
    host.Clear();
    Button(view, QStringLiteral("删除"))->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Texts(*view.IconList()), Strings{"A2"});
    // Report mode deletes the selected rows.
    view.RoomBox()->clearSelection();
    // Report rows 0 and 2 are 101|00101 (R-b|A1) and 101|00201 (R-b|B1), and both are selected
    // together. Deleting them leaves the two rows checked next, with one delete hint per removed
    // row.
    view.List()->SelectRow(0);
    view.List()->SelectRow(2, false);
    Button(view, QStringLiteral("删除"))->click();
    EXPECT_EQ(Rows(doc), (Strings{"101|00102", "102|00102"}));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_KAOCHANG_BANJI_DELETE, HINT_KAOCHANG_BANJI_DELETE}));
    // Nothing is selected any more, so the third delete is refused with a message.
    Button(view, QStringLiteral("删除"))->click();
    EXPECT_EQ(host.messages.at(0).text, "请在列表中至少选中一条记录!");
}

TEST_F(KaochangBanjiViewTest, ExportedWorkbookImportsBack) {
    TempDir dir;
    setenv(kExportDirVariable, dir.path().c_str(), 1);
    Button(view, QStringLiteral("导出"))->click();
    unsetenv(kExportDirVariable);
    const auto file = dir / kKaochangBanjiWorkbookName;
    ASSERT_TRUE(std::filesystem::exists(file));
    // Removing 101|00101 means the import adds that row back and finds 102|00201 already present,
    // which gives the one-added, one-existing message.
    doc.DeleteKaochang_Banji({"101", "00101", 0}, 0);

    QString caption;
    // The seam records the dialog's title and returns the exported path, so no dialog is shown.
    CCourseFileDlg::SetSeam([&](QFileDialog& d) -> std::optional<std::string> {
        caption = d.windowTitle();
        return file.string();
    });
    host.Clear();
    Button(view, QStringLiteral("导入"))->click();
    CCourseFileDlg::SetSeam(nullptr);
    EXPECT_EQ(caption, QStringLiteral("导入考场--班级"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "共导入成功1 条,\r\n有1条已有");
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_KAOCHANG_BANJI_ADD}));
    // The report is back to the same two rows in the same order as before the delete.
    EXPECT_EQ(Report(*view.List()), (Strings{"R-b|A1", "R-a|B1"}));
}

// The two files the helper writes are refused, and the document keeps both rows and stays
// unchanged.
TEST_F(KaochangBanjiViewTest, DamagedWorkbooksChangeNothing) {
    TempDir dir;
    ExpectBadFilesRefused(*Button(view, QStringLiteral("导入")), host, dir.path());
    EXPECT_EQ(Rows(doc).size(), 2u);
    EXPECT_FALSE(doc.IsChanged());
}

// Seats two classes in 一号 by hand and imports two more for 二号 from a workbook that names rooms and
// classes. It then deletes a class elsewhere and checks what is saved.
TEST(KaochangBanjiViewFlow, ClassesSeatedByHandAndByImportReachTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0).Grade("001", 2, "初一").Grade("002", 1, "初二");
    school.Class("00101", 40, "初一(1)").Class("00102", 40, "初一(2)").Class("00201", 40, "初二(1)");
    school.Kaochang("101", "一号").Kaochang("102", "二号");
    ASSERT_TRUE(program.Start(school));
    auto* view = program.OpenView<CKaochangBanjiView>(IDM_KAOCHANGBANJI);
    ASSERT_NE(view, nullptr);

    Pick(*view->RoomBox(), {QStringLiteral("一号")});
    Pick(*view->ClassBox(), {QStringLiteral("初一(1)"), QStringLiteral("初一(2)")});
    Button(*view, QStringLiteral("增加"))->click();
    EXPECT_TRUE(program.host.messages.empty());

    Workbook wb = Workbook::create();
    wb.setText(1, 1, "考场");
    // One sheet row seats every class named after the room in columns 2 and 3, so this single row
    // makes two pairings.
    wb.setText(2, 1, "二号");  // the name alone
    wb.setText(2, 2, "初二(1)");
    wb.setText(2, 3, "初一(1)");
    const std::string file = (program.File().parent_path() / "rooms.xlsx").string();
    ASSERT_FALSE(wb.save(file));
    program.AnswerFileDialog(file);
    Button(*view, QStringLiteral("导入"))->click();
    ASSERT_EQ(program.host.messages.size(), 1u);
    EXPECT_EQ(program.host.messages[0].text, "共导入成功2 条,\r\n有0条已有");
    // The icons still show 一号, the room picked before the import, with its two hand-seated
    // classes.
    EXPECT_EQ(Texts(*view->IconList()), (Strings{"初一(1)", "初一(2)"}));

    // A class deleted elsewhere leaves its rooms; the view follows.
    g_pCourseDoc->DeleteBanjiInfo(g_pCourseDoc->Data().BanjiInfo.working.GetById("00102"), 1);
    EXPECT_EQ(Texts(*view->IconList()), Strings{"初一(1)"});
    EXPECT_EQ(Texts(*view->ClassBox()).size(), 2u);
    // Opening the same command again returns the view that is already open rather than a second
    // one.
    EXPECT_EQ(program.OpenView<CKaochangBanjiView>(IDM_KAOCHANGBANJI), view);

    ASSERT_TRUE(program.SaveAndReopen());
    // After the reload the rows come back ordered by room and then by class, and the hand-seated
    // and imported rows carry a renshu of 0.
    EXPECT_EQ(Rows(*g_pCourseDoc), (Strings{"101|00101", "102|00101", "102|00201"}));
    EXPECT_EQ(g_pCourseDoc->Data().Kaochang_Banji.working.GetAt(0).renshu, 0);
}

}  // namespace
