// The item teachers view: its filters, the pair list, add and delete through the buttons,
// a stale item selection, both workbook layouts back through the runner, a screenshot,
// and the exam plan's three inputs entered through the program to the saved file.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QListWidget>

#include <cstdlib>

#include "app/command_table.h"
#include "document/course_doc_hint.h"
#include "exams/core/xiangmu_teacher_entry.h"
#include "exams/exam_view_test_support.h"
#include "exams/kaochang_banji_view.h"
#include "exams/teacher_jiankao_cishu_view.h"
#include "exams/xiangmu_teacher_view.h"
#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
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

// Reads the document's working item-teacher table rather than the view, as "item|teacher" codes in
// the table's own index order, so a test can check what was stored separately from what the list
// shows.
Strings Pairs(const CCourseDoc& doc) {
    Strings out;
    const Xiangmu_TeacherIndex& t = doc.Data().Xiangmu_Teacher.working;
    for (int i = 0; i < t.GetCount(); ++i) out.push_back(t.GetAt(i).xiangmu + "|" + t.GetAt(i).teacher);
    return out;
}

// Sessions 000 and 001; items 000 语文 and 001 数学 in 000, 002 英语 in 001. Groups Arts
// (000) and Maths (001); Ann, Bob in Maths, Cid in Arts, Dee without a group.
class XiangmuTeacherViewTest : public ViewOnSchoolTest<CXiangmuTeacherView> {
protected:
    // The three pairs put Ann (0001) under items 002 and 000 and Cid (0002) under 000, while Bob
    // and Dee start with no pair, so later adds can be told apart from pairs already there; Open()
    // comes last, once all data is in the document.
    void SetUp() override {
        ViewOnSchoolTest::SetUp();
        doc.Subject("S1", 1, "语文").Subject("S2", 1, "数学").Subject("S3", 1, "英语");
        doc.Changci("000", "上午", DateTime::FromFields(2024, 6, 3), 8, 0, 12, 0);
        doc.Changci("001", "下午", DateTime::FromFields(2024, 6, 3), 14, 0, 17, 0);
        doc.Xiangmu("000", "000", "S1", "语文").Xiangmu("001", "000", "S2", "数学", 10, 0, 11, 0);
        doc.Xiangmu("002", "001", "S3", "英语", 14, 0, 16, 0);
        doc.Group("000", "Arts").Group("001", "Maths");
        doc.Teacher("0000", "Bob", "001").Teacher("0001", "Ann", "001").Teacher("0002", "Cid", "000");
        doc.Teacher("0003", "Dee");
        doc.Kaochang("101", "一号");
        doc.XiangmuTeacher("002", "0001").XiangmuTeacher("000", "0002").XiangmuTeacher("000", "0001");
        Open();
    }
};

TEST_F(XiangmuTeacherViewTest, FiltersAndThePairList) {
    EXPECT_EQ(Texts(*view.ChangciCombo()), (Strings{"全部", "上午", "下午"}));
    EXPECT_EQ(Texts(*view.GroupCombo()), (Strings{"全部", "Maths", "Arts"}));  // reverse pinyin
    // Although "全部" is listed, the group combo starts with no current entry at all.
    EXPECT_EQ(view.GroupCombo()->currentIndex(), -1);
    // Teachers are listed by name, not by code: Ann (0001) comes before Bob (0000).
    EXPECT_EQ(Texts(*view.TeacherBox()), (Strings{"Ann", "Bob", "Cid", "Dee"}));
    EXPECT_EQ(Texts(*view.XiangmuBox()), (Strings{"语文", "数学", "英语"}));
    // No item: every pair, a teacher in two items twice.
    EXPECT_EQ(Texts(*view.PairList()), (Strings{"Ann", "Cid", "Ann"}));
    EXPECT_EQ(view.PairList()->viewMode(), QListView::IconMode);

    // Only members of group 001 remain.
    Choose(*view.GroupCombo(), QStringLiteral("Maths"));
    EXPECT_EQ(Texts(*view.TeacherBox()), (Strings{"Ann", "Bob"}));
    Choose(*view.GroupCombo(), QStringLiteral("全部"));
    EXPECT_EQ(Texts(*view.TeacherBox()).size(), 4u);  // Dee only here
    // Session 001 holds only item 002, so the item box narrows to 英语.
    Choose(*view.ChangciCombo(), QStringLiteral("下午"));
    EXPECT_EQ(Texts(*view.XiangmuBox()), Strings{"英语"});
    Choose(*view.ChangciCombo(), QStringLiteral("全部"));
    // With item 000 chosen, the pair list keeps only that item's pairs, Ann and Cid, each once.
    Pick(*view.XiangmuBox(), {QStringLiteral("语文")});
    EXPECT_EQ(Texts(*view.PairList()), (Strings{"Ann", "Cid"}));

    // A refilled combo leaves the list it filters alone.
    Choose(*view.GroupCombo(), QStringLiteral("Arts"));
    // The new group has no teachers; after the refill the combo has no current entry, yet the
    // teacher box still shows only Cid from the Arts choice.
    doc.AddJiaoyanzuInfo({"002", "Zoo", "Zoo"}, 1);
    EXPECT_EQ(view.GroupCombo()->currentIndex(), -1);
    EXPECT_EQ(Texts(*view.TeacherBox()), Strings{"Cid"});
}

// Add checks the item first and the teacher second, each missing choice giving its own message;
// host.Clear() between tries keeps messages.at(0) on the newest one.
TEST_F(XiangmuTeacherViewTest, AddAndDeleteThroughTheButtons) {
    Pick(*view.TeacherBox(), {QStringLiteral("Bob")});
    Button(view, QStringLiteral("增加"))->click();
    EXPECT_EQ(host.messages.at(0).text, kXiangmuTeacherNoItem);
    Pick(*view.XiangmuBox(), {QStringLiteral("语文")});
    view.TeacherBox()->clearSelection();
    host.Clear();
    Button(view, QStringLiteral("增加"))->click();
    EXPECT_EQ(host.messages.at(0).text, kXiangmuTeacherNoTeacher);

    host.Clear();
    // Ann is already paired with item 000, so the three picks add only Bob and Dee, without a
    // message: five pairs stored, one add hint for the batch, and the list, ordered by teacher
    // code, shows Bob, Ann, Cid, Dee.
    Pick(*view.TeacherBox(), {QStringLiteral("Dee"), QStringLiteral("Ann"), QStringLiteral("Bob")});
    Button(view, QStringLiteral("增加"))->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_XIANGMU_TEACHER_ADD}));
    EXPECT_EQ(Texts(*view.PairList()), (Strings{"Bob", "Ann", "Cid", "Dee"}));

    // No: nothing goes. Yes: the selected icons go.
    view.PairList()->item(0)->setSelected(true);
    view.PairList()->item(3)->setSelected(true);
    host.Clear();
    // The confirmation is answered No, so the table keeps all five pairs.
    host.Answer(MsgResult::No);
    Button(view, QStringLiteral("删除"))->click();
    EXPECT_EQ(host.messages.at(0).caption, "警告");
    EXPECT_EQ(Pairs(doc).size(), 5u);
    host.Answer(MsgResult::Yes);
    Button(view, QStringLiteral("删除"))->click();
    // After Yes the table is back to the three pairs of SetUp, ordered by item code, then teacher
    // code.
    EXPECT_EQ(Pairs(doc), (Strings{"000|0001", "000|0002", "002|0001"}));
    EXPECT_EQ(Texts(*view.PairList()), (Strings{"Ann", "Cid"}));

    view.PairList()->clearSelection();
    host.Clear();
    // With no icon selected, Delete reports this instead of asking for confirmation.
    Button(view, QStringLiteral("删除"))->click();
    EXPECT_EQ(host.messages.at(0).text, "请在列表中至少选中一条记录!");
}

// The selected item deleted through the document: its pairs go first (213 reaches the
// view while the item list still names it), and the list shows every pair left.
TEST_F(XiangmuTeacherViewTest, DeletingTheSelectedItemLeavesEveryPairShown) {
    // The test stops here if picking 英语 did not narrow the list to Ann, the single pair of item
    // 002.
    Pick(*view.XiangmuBox(), {QStringLiteral("英语")});
    ASSERT_EQ(Texts(*view.PairList()), Strings{"Ann"});
    doc.DeleteXiangmuInfo(doc.Data().XiangmuInfo.working.GetById("002"), 1);
    // The item box drops 英语, and with no item left chosen the list falls back to every remaining
    // pair.
    EXPECT_EQ(Texts(*view.XiangmuBox()), (Strings{"语文", "数学"}));
    EXPECT_EQ(Texts(*view.PairList()), (Strings{"Ann", "Cid"}));
}

TEST_F(XiangmuTeacherViewTest, BothLayoutsExportAndImportBack) {
    TempDir dir;
    // The variable is set only around the two export clicks, so both workbooks land in the
    // temporary folder, and it is removed before the imports.
    setenv(kExportDirVariable, dir.path().c_str(), 1);
    Button(view, QStringLiteral("导出(方式1)"))->click();
    Button(view, QStringLiteral("导出(方式2)"))->click();
    unsetenv(kExportDirVariable);
    const auto matrix = dir / kXiangmuTeacherMatrixName;
    const auto lists = dir / kXiangmuTeacherListsName;
    ASSERT_TRUE(std::filesystem::exists(matrix));
    ASSERT_TRUE(std::filesystem::exists(lists));

    std::vector<std::string> files = {matrix.string(), lists.string()};
    std::size_t next = 0;
    QString caption;
    // The seam stands in for the open dialog: each call records the dialog's caption and hands
    // back the next file, first the layout-1 matrix, then the layout-2 lists.
    CCourseFileDlg::SetSeam([&](QFileDialog& d) -> std::optional<std::string> {
        caption = d.windowTitle();
        return files.at(next++);
    });
    // Removing pair 000–0002 first lets the layout-1 import bring back exactly one pair and find
    // the other two already present, hence one success, two existing and one add hint.
    doc.DeleteXiangmu_Teacher({"000", "0002"}, 0);
    host.Clear();
    Button(view, QStringLiteral("导入(方式1)"))->click();
    EXPECT_EQ(caption, QStringLiteral("导入项目--教师"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "共导入成功1 条,\r\n有2条已有");
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_XIANGMU_TEACHER_ADD}));

    host.Clear();
    Button(view, QStringLiteral("导入(方式2)"))->click();
    // The seam is cleared right after its second use, so no later dialog receives these files.
    CCourseFileDlg::SetSeam(nullptr);
    // Layout 2 then finds all three pairs present, so nothing is added and no hint is sent.
    EXPECT_EQ(host.messages.at(0).text, "共导入成功0 条,\r\n有3条已有");
    EXPECT_TRUE(host.hints.empty());
    EXPECT_EQ(Texts(*view.PairList()), (Strings{"Ann", "Cid", "Ann"}));
}

// Each call feeds damaged workbooks to one import button; afterwards the three pairs remain and
// the document is not marked changed.
TEST_F(XiangmuTeacherViewTest, DamagedWorkbooksChangeNothing) {
    TempDir dir;
    ExpectBadFilesRefused(*Button(view, QStringLiteral("导入(方式1)")), host, dir.path());
    ExpectBadFilesRefused(*Button(view, QStringLiteral("导入(方式2)")), host, dir.path());
    EXPECT_EQ(Pairs(doc).size(), 3u);
    EXPECT_FALSE(doc.IsChanged());
}

TEST_F(XiangmuTeacherViewTest, Screenshot) {
    // A fixed size and a shown widget let the grab cover the laid-out view, and the two picks put
    // selected rows into the image.
    view.resize(720, 420);
    view.show();
    Pick(*view.XiangmuBox(), {QStringLiteral("语文")});
    Pick(*view.TeacherBox(), {QStringLiteral("Bob")});
    const QString dir = QStringLiteral(QH_TEST_ARTIFACT_DIR);
    EXPECT_TRUE(view.grab().toImage().save(dir + "/xiangmu_teacher_view.png"));
}

// The three inputs of the invigilation plan entered through the program's commands; a
// teacher deleted in between takes their pairs and limit along.
TEST(ExamPlanInputsFlow, ItemTeachersRoomClassesAndCountsReachTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0).Subject("S1", 1, "语文").Subject("S2", 1, "数学");
    school.Changci("000", "上午", DateTime::FromFields(2024, 6, 3), 8, 0, 12, 0);
    school.Xiangmu("000", "000", "S1", "语文").Xiangmu("001", "000", "S2", "数学", 10, 0, 11, 0);
    school.Kaochang("101", "一号").Kaochang("102", "二号");
    school.Group("000", "语文组").Grade("001", 2, "初一");
    school.Class("00101", 40, "初一(1)").Class("00102", 40, "初一(2)");
    school.Teacher("0000", "张三", "000").Teacher("0001", "李四", "000").Teacher("0002", "王五");
    ASSERT_TRUE(program.Start(school));

    // OpenView opens each view through its menu command id, so all three views work on the one
    // program document later reached through g_pCourseDoc.
    auto* items = program.OpenView<CXiangmuTeacherView>(IDM_XIANGMUTEACHER);
    ASSERT_NE(items, nullptr);
    // Adding 张三 and 王五 to 语文 stores pairs 000–0000 and 000–0002.
    Pick(*items->XiangmuBox(), {QStringLiteral("语文")});
    Pick(*items->TeacherBox(), {QStringLiteral("张三"), QStringLiteral("王五")});
    Button(*items, QStringLiteral("增加"))->click();
    // The layout-2 workbook names item 数学 with its code 001 on a second line of one cell and lists
    // two teachers, one written "李 四" with a space; the report of two new pairs shows both
    // matched, giving 001–0001 and 001–0002.
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "数学\r\n001");
    wb.setText(2, 1, "李 四");
    wb.setText(3, 1, "王五");
    const std::string file = (program.File().parent_path() / "lists.xlsx").string();
    ASSERT_FALSE(wb.save(file));
    // The next file dialog the program opens is answered with this path.
    program.AnswerFileDialog(file);
    Button(*items, QStringLiteral("导入(方式2)"))->click();
    ASSERT_EQ(program.host.messages.size(), 1u);
    EXPECT_EQ(program.host.messages[0].text, "共导入成功2 条,\r\n有0条已有");

    auto* rooms = program.OpenView<CKaochangBanjiView>(IDM_KAOCHANGBANJI);
    ASSERT_NE(rooms, nullptr);
    // Room 102 (二号) is paired with class 00102 (初一(2)).
    Pick(*rooms->RoomBox(), {QStringLiteral("二号")});
    Pick(*rooms->ClassBox(), {QStringLiteral("初一(2)")});
    Button(*rooms, QStringLiteral("增加"))->click();

    auto* counts = program.OpenView<CTeacherJiankaoCishuView>(IDM_TEACHERJIANKAOCISHU);
    ASSERT_NE(counts, nullptr);
    // Each pass picks one teacher, types a limit and adds it: 王五 gets 2, 李四 gets 3.
    for (const auto& [name, most] : {std::pair{QStringLiteral("王五"), 2}, std::pair{QStringLiteral("李四"), 3}}) {
        Pick(*counts->TeacherBox(), {name});
        counts->MostEdit()->Edit()->setText(QString::number(most));
        Button(*counts, QStringLiteral("增加"))->click();
    }
    // The single message is still the import report, so the room and count adds raised none.
    EXPECT_EQ(program.host.messages.size(), 1u);

    // Deleting 王五 (0002) removes both of his pairs and his limit; the item view, still filtered to
    // 语文, shows only 张三, and the counts list keeps only 李四.
    g_pCourseDoc->DeleteTeacherInfo(g_pCourseDoc->Data().TeacherInfo.working.GetById("0002"), 1);
    EXPECT_EQ(Texts(*items->PairList()), Strings{"张三"});
    EXPECT_EQ(counts->List()->GetItemCount(), 1);

    // Everything below is read back from the saved file: two pairs, the one room-class pair and
    // 李四's limit of 3.
    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& d = g_pCourseDoc->Data();
    EXPECT_EQ(Pairs(*g_pCourseDoc), (Strings{"000|0000", "001|0001"}));
    ASSERT_EQ(d.Kaochang_Banji.working.GetCount(), 1);
    EXPECT_EQ(d.Kaochang_Banji.working.GetAt(0).kaochang, "102");
    EXPECT_EQ(d.Kaochang_Banji.working.GetAt(0).banji, "00102");
    ASSERT_EQ(d.Teacher_JiankaoCishu.working.GetCount(), 1);
    EXPECT_EQ(d.Teacher_JiankaoCishu.working.GetAt(0).teacher, "0001");
    EXPECT_EQ(d.Teacher_JiankaoCishu.working.GetAt(0).zuiduo_num, 3);
}

}  // namespace
