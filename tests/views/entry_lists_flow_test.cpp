// The grade, class, classroom-type, classroom, subject and teacher views in the running
// program on a fixture timetable: act through the ribbon's views, save, reopen, read rows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/command_table.h"
#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "platform/workbook/workbook.h"
#include "support/course_doc_rows.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"
#include "views/entry/banji_info_view.h"
#include "views/entry/grade_info_view.h"
#include "views/entry/jiaoshi_banji_info_view.h"
#include "views/entry/jiaoshi_info_view.h"
#include "views/entry/subject_info_view.h"
#include "views/entry/teacher_info_view.h"

namespace {

using Texts = std::vector<std::string>;

// Clicks the first button among the view's children whose text matches exactly. If no button
// matches, it records a nonfatal failure naming the text and the test goes on.
void Click(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b->click();
    ADD_FAILURE() << text.toStdString();
}

// Returns the first row whose item data, read as a string, equals id, or -1 if no row has it.
int RowOf(CQorListCtrl& list, const QString& id) {
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemData(r).toString() == id) return r;
    return -1;
}

TEST(EntryListsFlow, GradesClassesRoomTypesAndRoomsReachTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0);
    school.Group("000", "语文组").Group("001", "数学组");
    // The views below read the program's document, so the test stops here if the fixture timetable
    // did not load.
    ASSERT_TRUE(program.Start(school));

    auto* classes = program.OpenView<CBanjiInfoView>(IDM_BANJIINFO);
    ASSERT_NE(classes, nullptr);
    auto* grades = program.OpenView<CGradeInfoView>(IDM_GRADEINFO);
    ASSERT_NE(grades, nullptr);
    // The full name set here is the base of the class names: after the reopen the classes read
    // 高一(1)班 in full and 高一(1) in short.
    grades->FullNameEdit()->setText(QStringLiteral("高一"));
    grades->ShortNameEdit()->setText(QStringLiteral("高一"));
    grades->CountEdit()->SetValue(3);
    Click(*grades, QStringLiteral("增加"));
    ASSERT_EQ(classes->List()->GetItemCount(), 3);  // the open class view heard it
    // Row 1 holds class 00002, the row that reads 48 pupils after the reopen; the other two keep
    // 0.
    classes->List()->SelectRow(1);
    classes->PupilsEdit()->SetValue(48);
    Click(*classes, QStringLiteral("修改"));

    // The classroom view is opened before the type is added, as the class view was above.
    auto* rooms = program.OpenView<CJiaoshiBanjiInfoView>(IDM_JIAOSHIBANJIINFO);
    ASSERT_NE(rooms, nullptr);
    auto* types = program.OpenView<CJiaoshiInfoView>(IDM_JIAOSHIINFO);
    ASSERT_NE(types, nullptr);
    types->FullNameEdit()->setText(QStringLiteral("实验室"));
    types->ShortNameEdit()->setText(QStringLiteral("实验"));
    types->CountEdit()->SetValue(2);
    Click(*types, QStringLiteral("增加"));
    ASSERT_EQ(rooms->List()->GetItemCount(), 2);
    // The room is found by its id rather than by a fixed row, so the test does not depend on the
    // order the rooms are listed in.
    rooms->List()->SelectRow(RowOf(*rooms->List(), QStringLiteral("00002")));
    rooms->CapacityEdit()->SetValue(50);
    Click(*rooms, QStringLiteral("修改"));
    // host.messages gathers every message box, so none of the adds and modifies above raised one.
    EXPECT_TRUE(program.host.messages.empty());

    // Every expectation after this reads the saved and reloaded file through g_pCourseDoc, not the
    // edits still held in memory.
    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& d = g_pCourseDoc->Data();
    // BlockTexts joins each record's fields with '|' and ends each with '|'. This grade has id
    // 000, both names, and count 3.
    EXPECT_EQ(BlockTexts<kGradeInfo>(d.GradeInfo.working), Texts{"000|高一|高一|3|"});
    // Each generated class takes the grade's full name plus "(n)班" as its full name and plus "(n)"
    // as its short name, with an empty fourth field. Only 00002 carries the 48 set above.
    EXPECT_EQ(BlockTexts<kBanjiInfo>(d.BanjiInfo.working),
              (Texts{"00001|高一(1)班|高一(1)||0|", "00002|高一(2)班|高一(2)||48|", "00003|高一(3)班|高一(3)||0|"}));
    EXPECT_EQ(BlockTexts<kJiaoshiInfo>(d.JiaoshiInfo.working), Texts{"000|实验室|实验|2|"});
    // The rooms follow the same naming rule as the classes, using the type's full and short names.
    // Only 00002 holds the capacity of 50.
    EXPECT_EQ(BlockTexts<kJiaoshiBanjiInfo>(d.JiaoshiBanjiInfo.working),
              (Texts{"00001|实验室(1)|实验(1)|0|", "00002|实验室(2)|实验(2)|50|"}));
}

TEST(EntryListsFlow, SubjectsAndImportedTeachersReachTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0);
    school.Group("000", "语文组").Group("001", "数学组");
    ASSERT_TRUE(program.Start(school));

    auto* subjects = program.OpenView<CSubjectInfoView>(IDM_SUBJECTINFO);
    ASSERT_NE(subjects, nullptr);
    subjects->TypeCombo()->setCurrentIndex(0);
    subjects->FullNameEdit()->setText(QStringLiteral("语文"));
    // The short name was never set for 语文, and it is stored empty, not filled from the full name.
    Click(*subjects, QStringLiteral("增加"));
    subjects->TypeCombo()->setCurrentIndex(1);
    subjects->FullNameEdit()->setText(QStringLiteral("英语早读"));
    subjects->ShortNameEdit()->setText(QStringLiteral("早读"));
    Click(*subjects, QStringLiteral("增加"));
    EXPECT_EQ(subjects->List()->GetItemCount(), 2);

    TempDir dir;
    // A list as colleagues keep it: a title above the header.
    Workbook wb = Workbook::create();
    // The title sits in row 1 and the header in row 2, with data from row 3 on, because setText
    // takes 1-based rows and columns.
    wb.setText(1, 1, "2025学年教师名单");
    const char* rows[][4] = {{"教师全称", "简称", "教研组", "电话"},
                             {"张三", "张", "语文组", "111"},
                             {"李四", "李", "数学组", "222"},
                             {"王五", "王", "语文组", ""}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) wb.setText(r + 2, c + 1, rows[r][c]);
    const std::string path = (dir / "教师信息.xlsx").string();
    // The test requires save to return a false value before it goes on to the import.
    ASSERT_FALSE(wb.save(path));

    auto* teachers = program.OpenView<CTeacherInfoView>(IDM_TEACHERINFO);
    ASSERT_NE(teachers, nullptr);
    // The path is queued before the click so that the import's file dialog receives it.
    program.AnswerFileDialog(path);
    Click(*teachers, QStringLiteral("导入"));
    // One summary message: 3 teachers imported, 0 already present, and 2 rows skipped, namely the
    // title row (not the export header) and the header row itself.
    ASSERT_EQ(program.host.messages.size(), 1u);
    EXPECT_EQ(program.host.messages[0].text,
              "共导入成功3位教师\r\n有0位教师已有\r\n有2行未导入:第1行不是导出所写的表头,没有导入;请在数据上面加上表头;第2行 是表头");
    ASSERT_EQ(teachers->List()->GetItemCount(), 3);

    CQorListCtrl& list = *teachers->List();
    list.SelectRow(RowOf(list, QStringLiteral("0001")));
    EXPECT_EQ(teachers->GroupCombo()->currentText(), QStringLiteral("数学组"));
    teachers->PhoneEdit()->setText(QStringLiteral("13900000000"));
    Click(*teachers, QStringLiteral("修改"));
    list.SelectRow(RowOf(list, QStringLiteral("0002")));
    // The Yes is queued before the click because deleting asks for confirmation first.
    program.host.Answer(MsgResult::Yes);
    Click(*teachers, QStringLiteral("删除"));
    EXPECT_EQ(list.GetItemCount(), 2);

    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& d = g_pCourseDoc->Data();
    EXPECT_EQ(BlockTexts<kSubjectInfo>(d.SubjectInfo.working), (Texts{"000|语文||1|", "001|英语早读|早读|2|"}));
    // 王五 (0002) is gone and 李四 carries the new phone. 张三 keeps the imported phone and the id 000
    // of 语文组.
    EXPECT_EQ(BlockTexts<kTeacherInfo>(d.TeacherInfo.working),
              (Texts{"0000|张三|张|000|111|", "0001|李四|李|001|13900000000|"}));
}

// A file may hold a record twice. Deleting both listed rows of a teacher, and lowering the
// counts past a class and a room held twice, take every row of them: nothing is refused,
// and the reopened file holds none of them.
TEST(EntryListsFlow, RecordsTheFileHoldsTwiceGoWhole) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0);
    school.Group("000", "语文组");
    // Teacher 0001 is stored twice, class 00002 twice below, and room 00002 twice, so each list
    // holds one record in two rows.
    school.Teacher("0000", "张三", "000").Teacher("0001", "李四", "000").Teacher("0001", "李四", "000");
    school.Grade("000", 2, "高一").Class("00001", 40, "高一(1)").Class("00002", 40, "高一(2)");
    school.Class("00002", 40, "高一(2)");
    school.RoomType("000", "机房", 2).Room("00001").Room("00002").Room("00002");
    ASSERT_TRUE(program.Start(school));

    auto* teachers = program.OpenView<CTeacherInfoView>(IDM_TEACHERINFO);
    ASSERT_NE(teachers, nullptr);
    CQorListCtrl& list = *teachers->List();
    // Each stored record gets its own row, so the duplicated teacher shows as 2 of these 3 rows.
    ASSERT_EQ(list.GetItemCount(), 3);
    // SelectRow with false adds to the selection without clearing it, so both rows of 0001 end up
    // selected together.
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemData(r).toString() == QStringLiteral("0001")) list.SelectRow(r, false);
    // One confirmation covers the delete of both selected rows.
    program.host.Answer(MsgResult::Yes);
    Click(*teachers, QStringLiteral("删除"));
    EXPECT_EQ(list.GetItemCount(), 1);

    auto* grades = program.OpenView<CGradeInfoView>(IDM_GRADEINFO);
    ASSERT_NE(grades, nullptr);
    grades->List()->SelectRow(0);
    // The grade was built with count 2 and holds class 00001 plus 00002 twice. Lowering the count
    // to 1 removes every 00002 row.
    grades->CountEdit()->SetValue(1);
    program.host.Answer(MsgResult::Yes);  // the lowered count
    Click(*grades, QStringLiteral("修改"));
    auto* types = program.OpenView<CJiaoshiInfoView>(IDM_JIAOSHIINFO);
    ASSERT_NE(types, nullptr);
    types->List()->SelectRow(0);
    // The room type likewise goes from 2 to 1, taking both rows of room 00002.
    types->CountEdit()->SetValue(1);
    program.host.Answer(MsgResult::Yes);
    Click(*types, QStringLiteral("修改"));
    // All three queued answers (the delete and the two lowered counts) were used, so each of those
    // steps asked exactly once.
    EXPECT_EQ(program.host.PendingAnswers(), 0u);
    EXPECT_EQ(program.host.messages.size(), 3u);  // the three questions, and no error

    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& d = g_pCourseDoc->Data();
    // Only 张三 remains, with the short name and empty phone the builder gave him.
    EXPECT_EQ(BlockTexts<kTeacherInfo>(d.TeacherInfo.working), Texts{"0000|张三|张三|000||"});
    EXPECT_EQ(BlockTexts<kGradeInfo>(d.GradeInfo.working), Texts{"000|高一|高一|1|"});
    EXPECT_EQ(BlockTexts<kBanjiInfo>(d.BanjiInfo.working), Texts{"00001|高一(1)|高一(1)||40|"});
    EXPECT_EQ(BlockTexts<kJiaoshiInfo>(d.JiaoshiInfo.working), Texts{"000|机房|机房|1|"});
    // Only room 00001 is left; neither row of 00002 survives the reopen.
    EXPECT_EQ(BlockTexts<kJiaoshiBanjiInfo>(d.JiaoshiBanjiInfo.working), Texts{"00001|00001|00001|50|"});
}

}  // namespace
