// The teacher course-assignment and head-teacher views in the running program on a fixture
// timetable: act, save, reopen, read rows.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "app/command_table.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "support/course_doc_rows.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "support/test_sheets.h"
#include "views/assignment/banzhuren_view.h"
#include "views/assignment/teacher_xuanke_view.h"
#include "views/entry/teacher_info_view.h"

namespace {

// Selects the first entry whose text matches exactly. When no entry matches, it records a
// non-fatal failure and leaves the selection alone, so the test goes on and later checks show what
// followed.
void Pick(QListWidget& box, const QString& text) {
    for (int i = 0; i < box.count(); ++i)
        if (box.item(i)->text() == text) {
            box.setCurrentRow(i);
            return;
        }
    ADD_FAILURE() << "no entry " << text.toStdString();
}

// Searches every QPushButton below the view and returns the first whose text matches exactly, or
// nullptr when none does. Callers click the result directly.
QPushButton* Button(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Two classes of 初一 with 语文 5 and 数学 4, and two teachers.
void BuildSchool(SchoolDoc& school) {
    school.Week(5, 0, 4, 2, 0);
    // The number after each grade's ID matches the number of classes added under it: two classes
    // for 初一.
    school.Grade("001", 2, "初一").Class("00101", 40, "初一(1)").Class("00102", 40, "初一(2)");
    school.Subject("001", 1, "语文").Subject("002", 1, "数学");
    // These counts come back in the saved assignment. 张三's 语文 row is added without a count being
    // typed, yet it reads 5 after reopening.
    school.GradeCourse("001", "001", 5).GradeCourse("001", "002", 4);
    school.Group("000", "语文组");
    school.Teacher("0000", "张三", "000").Teacher("0001", "李四", "000");
}

TEST(AssignmentViewsFlow, AssignmentsAndHeadTeachersReachTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    BuildSchool(school);
    // A stored assignment for 李四 (class 00102, subject 002, 4 lessons). The test removes it
    // through the class list below, so only the row added through the view survives.
    school.Xuanke("0001", "00102", "002", 4);
    // The views below read the started program's document, so nothing can run when the start
    // fails.
    ASSERT_TRUE(program.Start(school));

    auto* xuanke = program.OpenView<CTeacherXuankeView>(IDM_TEACHERXUANKE);
    ASSERT_NE(xuanke, nullptr);
    // The teacher, class and subject boxes together form the selection that 增加 turns into one
    // assignment.
    Pick(*xuanke->TeacherBox(), QStringLiteral("张三"));
    Pick(*xuanke->BanjiBox(), QStringLiteral("初一(1)"));
    Pick(*xuanke->SubjectBox(), QStringLiteral("语文 (正课)"));
    xuanke->Button(QStringLiteral("增加"))->click();
    // 李四's assignment goes from list 1046 of class (2).
    Pick(*xuanke->BanjiBox(), QStringLiteral("初一(2)"));
    // With class (2) chosen, the class list holds only 李四's stored row, so row 0 is that row.
    ASSERT_EQ(xuanke->BanjiRows()->GetItemCount(), 1);
    xuanke->BanjiRows()->SelectRow(0);
    // Queues the Yes for the delete's confirmation. The zero pending answers checked next prove
    // the question was asked and used up.
    program.host.Answer(MsgResult::Yes);
    xuanke->Button(QStringLiteral("删除班级任课"))->click();
    EXPECT_EQ(program.host.PendingAnswers(), 0u);

    auto* banzhuren = program.OpenView<CBanzhurenView>(IDM_BANZHUREN);
    ASSERT_NE(banzhuren, nullptr);
    Pick(*banzhuren->BanjiBox(), QStringLiteral("初一(2)"));
    Pick(*banzhuren->TeacherBox(), QStringLiteral("李四"));
    // This view is reached through the free Button helper, while the assignment view is clicked
    // through its own Button member.
    Button(*banzhuren, QStringLiteral("增加"))->click();
    EXPECT_EQ(banzhuren->List()->GetItemCount(), 1);
    // Opening the same command again hands back the view that is already open rather than a new
    // one.
    EXPECT_EQ(program.OpenView<CTeacherXuankeView>(IDM_TEACHERXUANKE), xuanke);

    // The checks below read the reopened document through g_pCourseDoc, so they see what the file
    // holds, not what memory held before saving.
    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& data = g_pCourseDoc->Data();
    ASSERT_EQ(data.TeacherXuanke.working.GetCount(), 1);
    const jgTeacherXuanke x = data.TeacherXuanke.working.GetAt(0);
    // Joining the four fields makes a mismatch show as one readable string: teacher 0000, class
    // 00101, subject 001, count 5.
    EXPECT_EQ(x.teacher + "|" + x.banji + "|" + x.subject + "|" + std::to_string(x.num), "0000|00101|001|5");
    ASSERT_EQ(data.Banzhuren.working.GetCount(), 1);
    // The head-teacher row ties class 00102 to teacher 0001, the pair picked in the boxes.
    EXPECT_EQ(data.Banzhuren.working.GetAt(0).banji, "00102");
    EXPECT_EQ(data.Banzhuren.working.GetAt(0).teacher, "0001");
}

// Sheets a colleague typed: subjects and classes by their names alone, a count in full-width
// digits, a head-teacher list under a title. Both imports take them in, say what they passed
// over, and the rows reach the file.
TEST(AssignmentViewsFlow, SheetsTypedByHandImportByNames) {
    ProgramFixture program;
    SchoolDoc school;
    BuildSchool(school);
    ASSERT_TRUE(program.Start(school));
    // Both sheets are written next to the timetable file.
    const std::filesystem::path folder = program.File().parent_path();

    const std::string grid = (folder / "教师选课表.xlsx").string();
    // A header row, then subject-name columns each followed by a 节数 count column. 张三's count cell
    // is an escaped byte string, while 李四's is the number 4.0. The test goes on only when save
    // returns false.
    ASSERT_FALSE(GridOf({{"班级", "语文", "节数", "数学", "节数"}, {"初一(1)", "张三", "\xEF\xBC\x95", "李四", 4.0}})
                     .save(grid));
    auto* xuanke = program.OpenView<CTeacherXuankeView>(IDM_TEACHERXUANKE);
    ASSERT_NE(xuanke, nullptr);
    // Queues the path that the next open-file dialog returns, so the import button reads this
    // sheet without a real dialog.
    program.AnswerFileDialog(grid);
    xuanke->Button(QStringLiteral("导入选课1"))->click();
    ASSERT_EQ(program.host.messages.size(), 1u);
    // Both cells of the row count as imported, and none was already held.
    EXPECT_EQ(program.host.messages[0].text, "共导入成功2门任课\r\n有0门任课已有");

    const std::string list = (folder / "班主任设置.xlsx").string();
    // The title sits alone in row 1, above the header and the one data row.
    ASSERT_FALSE(GridOf({{"2025学年班主任"}, {"班级", "教师"}, {"初一(2)", "李四"}}).save(list));
    auto* banzhuren = program.OpenView<CBanzhurenView>(IDM_BANZHUREN);
    ASSERT_NE(banzhuren, nullptr);
    // Drops the earlier import's message so that index 0 below belongs to the head-teacher import.
    program.host.Clear();
    program.AnswerFileDialog(list);
    Button(*banzhuren, QStringLiteral("导入"))->click();
    ASSERT_EQ(program.host.messages.size(), 1u);
    // Rows 1 and 2 are reported as passed over, the title and then the header, while row 3 is
    // imported.
    EXPECT_EQ(program.host.messages[0].text,
              "共导入成功1位教师\r\n有0位教师已有\r\n有2行未导入:第1行不是导出所写的表头,没有导入;请在数据上面加上表头;第2行 是表头");

    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& data = g_pCourseDoc->Data();
    // The text-count cell gives 张三 5 lessons and the numeric cell gives 李四 4, both for class
    // 00101. Each block text ends with a trailing separator.
    EXPECT_EQ(BlockTexts<kTeacherXuanke>(data.TeacherXuanke.working), (std::vector<std::string>{"0000|00101|001|5|", "0001|00101|002|4|"}));
    EXPECT_EQ(BlockTexts<kBanzhuren>(data.Banzhuren.working), (std::vector<std::string>{"00102|0001|"}));
}

// A teacher deleted in 教师信息 leaves 教师选课 with neither the teacher's rows nor the
// teacher's caption; 删除所有任课 then takes an assignment that the file holds twice.
TEST(AssignmentViewsFlow, ADeletedTeacherIsForgottenAndDeleteAllTakesRowsHeldTwice) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0);
    school.Grade("001", 2, "初一").Class("00101", 40, "初一(1)").Class("00102", 40, "初一(2)");
    school.Subject("001", 1, "语文").Subject("002", 1, "数学");
    school.GradeCourse("001", "001", 5).GradeCourse("001", "002", 4);
    school.Group("000", "语文组");
    school.Teacher("0000", "张三", "000").Teacher("0001", "李四", "000");
    // The same assignment is stored twice, so the file starts with two identical rows for 张三.
    school.Xuanke("0000", "00101", "001", 5).Xuanke("0000", "00101", "001", 5);
    school.Xuanke("0001", "00102", "002", 4);
    ASSERT_TRUE(program.Start(school));

    auto* xuanke = program.OpenView<CTeacherXuankeView>(IDM_TEACHERXUANKE);
    ASSERT_NE(xuanke, nullptr);
    Pick(*xuanke->TeacherBox(), QStringLiteral("李四"));
    // The caption shows the name, two spaces, then the teacher's ID.
    EXPECT_EQ(xuanke->TeacherLabel()->text(), QStringLiteral("教师:李四  0001"));
    EXPECT_EQ(xuanke->TeacherRows()->GetItemCount(), 1);

    auto* teachers = program.OpenView<CTeacherInfoView>(IDM_TEACHERINFO);
    ASSERT_NE(teachers, nullptr);
    CQorListCtrl& list = *teachers->List();
    // Selects the row by the teacher ID held as item data, not by its shown text.
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemData(r).toString() == QStringLiteral("0001")) list.SelectRow(r);
    program.host.Answer(MsgResult::Yes);
    Button(*teachers, QStringLiteral("删除"))->click();
    EXPECT_EQ(program.host.PendingAnswers(), 0u);
    // The assignment view was not touched or reopened, yet it drops the caption and the deleted
    // teacher's rows in answer to the document's change.
    EXPECT_EQ(xuanke->TeacherLabel()->text(), QStringLiteral("教师:"));
    EXPECT_EQ(xuanke->TeacherRows()->GetItemCount(), 0);

    EXPECT_EQ(program.OpenView<CTeacherXuankeView>(IDM_TEACHERXUANKE), xuanke);
    program.host.Clear();
    // One Yes for the delete-all question. The count checked next shows that nothing else was
    // asked or reported.
    program.host.Answer(MsgResult::Yes);
    xuanke->Button(QStringLiteral("删除所有任课"))->click();
    ASSERT_EQ(program.host.messages.size(), 1u);  // the question, and no error after it
    EXPECT_EQ(program.host.messages[0].text, kTeacherXuankeDeleteAllQuestion);

    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& data = g_pCourseDoc->Data();
    // Both copies of 张三's duplicated row are gone, together with 李四's row that the teacher delete
    // took.
    EXPECT_EQ(data.TeacherXuanke.working.GetCount(), 0);
    ASSERT_EQ(data.TeacherInfo.working.GetCount(), 1);
    EXPECT_EQ(data.TeacherInfo.working.GetAt(0).ID, "0000");
}

// The first dialogs of an export and of an import start in the timetable's folder.
TEST(AssignmentViewsFlow, ExportAndImportDialogsStartInTheTimetablesFolder) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0);
    school.Grade("001", 1, "初一").Class("00101", 40, "初一(1)");
    // Start is given the path the timetable is written under, and File() returns it for the
    // expected folder below.
    ASSERT_TRUE(program.Start(school, "课表/2025秋.qh"));
    auto* xuanke = program.OpenView<CTeacherXuankeView>(IDM_TEACHERXUANKE);
    ASSERT_NE(xuanke, nullptr);
    // dialogFolders records the starting folder of each file dialog, so clearing it leaves only
    // the two clicks below.
    program.dialogFolders.clear();
    xuanke->Button(QStringLiteral("导入选课1"))->click();  // both cancelled
    xuanke->Button(QStringLiteral("导出选课1"))->click();
    // One entry per dialog, import first and export second, each equal to the timetable's folder.
    EXPECT_EQ(program.dialogFolders, std::vector<std::string>(2, program.File().parent_path().string()));
    // Cancelling both dialogs produces no message at all.
    EXPECT_TRUE(program.host.messages.empty());
}

}  // namespace
