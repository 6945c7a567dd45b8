// The entry views in the running program on a fixture timetable: act, save, reopen, read rows.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "app/command_table.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "support/course_doc_rows.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "views/entry/jiaoyan_info_view.h"
#include "views/entry/school_info_view.h"
#include "controls/integer_edit.h"
#include "controls/school_ts_ctrl.h"

namespace {

// Returns the first child button whose text matches exactly, or nullptr if none does.
QPushButton* Button(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Returns the first row whose item data equals id, or -1 if no row has it.
int RowOf(CQorListCtrl& list, const QString& id) {
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemData(r).toString() == id) return r;
    return -1;
}

TEST(EntryViewsFlow, GroupsAddedModifiedAndDeletedReachTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0);
    school.Group("000", "语文组").Group("001", "数学组");
    school.Teacher("0000", "张三", "000").Teacher("0001", "李四", "001");
    ASSERT_TRUE(program.Start(school));

    auto* view = program.OpenView<CJiaoyanInfoView>(IDM_JIAOYANZUINFO);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->List()->GetItemCount(), 2);

    // Spaces are put at the start, in the middle, and as a trailing ideographic space. All of them
    // are gone from the stored name, which reads 物理组.
    view->FullNameEdit()->setText(QStringLiteral(" 物理 组\u3000"));
    view->ShortNameEdit()->setText(QStringLiteral("物理"));
    // The new group gets id 002, the next after 000 and 001.
    Button(*view, QStringLiteral("增加"))->click();

    view->List()->SelectRow(RowOf(*view->List(), QStringLiteral("000")));
    view->FullNameEdit()->setText(QStringLiteral("语文教研组"));
    Button(*view, QStringLiteral("修改"))->click();

    view->List()->SelectRow(RowOf(*view->List(), QStringLiteral("001")));
    program.host.Answer(MsgResult::Yes);
    Button(*view, QStringLiteral("删除"))->click();
    EXPECT_EQ(program.host.PendingAnswers(), 0u);
    // Groups 000 and 002 remain, since 001 was deleted.
    EXPECT_EQ(view->List()->GetItemCount(), 2);

    // A second click brings the open window forward.
    EXPECT_EQ(program.OpenView<CJiaoyanInfoView>(IDM_JIAOYANZUINFO), view);

    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& data = g_pCourseDoc->Data();
    EXPECT_EQ(BlockTexts<kJiaoyanzuInfo>(data.JiaoyanzuInfo.working),
              (std::vector<std::string>{"000|语文教研组|语文组|", "002|物理组|物理|"}));
    // Teacher 0001 belonged to the deleted group 001 and was removed with it. Only 0000 is left.
    EXPECT_EQ(BlockRowCount<kTeacherInfo>(data.TeacherInfo.working), 1);
    EXPECT_EQ(data.TeacherInfo.working.GetAt(0).ID, "0000");
}

TEST(EntryViewsFlow, SchoolEditsReachTheFileOnlyThroughTheCommit) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0);
    ASSERT_TRUE(program.Start(school));

    auto* view = program.OpenView<CSchoolInfoView>(IDM_SCHOOLINFO);
    ASSERT_NE(view, nullptr);
    view->JianchengEdit()->setText(QStringLiteral("一中"));
    // stepBy works like a click on the spin box's down arrow.
    view->KejieEdit(1)->stepBy(-1);  // morning 4 -> 3
    view->List()->SelectRow(4);      // 第5天
    program.host.Answer(MsgResult::Yes);
    Button(*view, QStringLiteral("删除"))->click();
    EXPECT_EQ(view->List()->GetItemCount(), 4);
    EXPECT_EQ(g_pCourseDoc->GetSchoolInfo().xingqi.GetCount(), 5);  // pending until the commit
    // The commit writes the short name, the period count and the removed day into the document all
    // at once.
    Button(*view, QStringLiteral("确认更改"))->click();

    ASSERT_TRUE(program.SaveAndReopen());
    const SchoolStructure s = g_pCourseDoc->GetSchoolInfo();
    EXPECT_EQ(s.info.SchoolJiancheng, "一中");
    EXPECT_EQ(s.info.mornum, 3);
    EXPECT_EQ(s.xingqi.GetCount(), 4);
    // The grid of time slots shrinks with the removed day.
    EXPECT_EQ(s.slots.size(), 4u * 5u);

    // The reopened view is filled from the stored school data: four days, the matching grid, and
    // the new short name.
    view = program.OpenView<CSchoolInfoView>(IDM_SCHOOLINFO);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->List()->GetItemCount(), 4);
    EXPECT_EQ(view->Grid()->buttons.size(), 4u * 5u);
    EXPECT_EQ(view->JianchengEdit()->text(), QStringLiteral("一中"));
}

}  // namespace
