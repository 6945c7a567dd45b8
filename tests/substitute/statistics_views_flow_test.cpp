// The holiday, lesson-statistic and distribution views in the running program on a
// fixture timetable: holidays added and deleted reach the file, the statistic leaves the
// holiday out, the distribution counts what is placed.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/command_table.h"
#include "controls/add_daike_course_ctrl.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "substitute/check_tree.h"
#include "substitute/fangjia_view.h"
#include "substitute/keshi_tongji_view.h"
#include "substitute/subject_fenbu_view.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"

namespace {

// Returns the first push button anywhere under the view whose text matches exactly, or nullptr if
// there is none.
QPushButton* Button(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

TEST(StatisticsViewsFlow, HolidaysReachTheFileAndTheCounts) {
    ProgramFixture program;
    SchoolDoc school;
    // One teacher with two 语文 lessons: class 00101 on day 1 period 1 and class 00102 on day 2
    // period 1.
    school.Week(7, 0, 2, 0, 0).Grade("001", 2, "初一").Class("00101", 40, "初一1班").Class("00102", 40, "初一2班");
    school.Subject("01", 1, "语文").GradeCourse("001", "01", 2).Group("000", "语文组").Teacher("0000", "张三", "000");
    school.Lesson("00001", "00101", "01", "0000", Ts(1, 1, 1));
    school.Lesson("00002", "00102", "01", "0000", Ts(2, 1, 1));
    ASSERT_TRUE(program.Start(school));

    auto* fangjia = program.OpenView<CFangjiaView>(IDM_FANGJIA);
    ASSERT_NE(fangjia, nullptr);
    fangjia->Tree()->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);  // 初一1班
    // Picks periods 1 and 2 of day 1 on 2010-03-28, which is cycle day 1, giving two holiday rows
    // for 初一1班.
    for (const Timeslice ts : {Ts(1, 1, 1), Ts(1, 2, 1)})
        fangjia->Picker()->buttons[static_cast<std::size_t>(fangjia->Picker()->FindButton(ts.day, ts.period, ts.wubie))]
            ->selected = 1;
    fangjia->DateEdit()->setDate(QDate(2010, 3, 28));
    Button(*fangjia, QStringLiteral("增加"))->click();
    ASSERT_EQ(fangjia->List()->GetItemCount(), 2);
    // Row 1 is the period-2 holiday; deleting it leaves only day 1 period 1.
    fangjia->List()->SelectRow(1);
    Button(*fangjia, QStringLiteral("删除"))->click();
    ASSERT_EQ(fangjia->List()->GetItemCount(), 1);

    EXPECT_TRUE(program.host.messages.empty());
    // The remaining holiday survives the save and reload with its class, timeslice and date.
    ASSERT_TRUE(program.SaveAndReopen());
    program.host.messages.clear();  // the reopen's own question
    const FangjiaIndex& rows = g_pCourseDoc->Data().Fangjia.working;
    ASSERT_EQ(rows.GetCount(), 1);
    EXPECT_EQ(rows.GetAt(0).banji, "00101");
    EXPECT_EQ(rows.GetAt(0).ts, Ts(1, 1, 1));
    EXPECT_EQ(rows.GetAt(0).riqi, DateTime::FromFields(2010, 3, 28));

    // The first week: the lesson of the holiday is left out, the other one counts.
    auto* tongji = program.OpenView<CKeshiTongjiView>(IDM_KESHITONGJI);
    ASSERT_NE(tongji, nullptr);
    // The 28th to 4-3 is the whole first seven-day cycle; 张三's day-1 lesson falls on the holiday,
    // so only the day-2 lesson counts and column 4 shows 1.
    tongji->StartEdit()->setDate(QDate(2010, 3, 28));
    tongji->EndEdit()->setDate(QDate(2010, 4, 3));
    tongji->CountButton()->click();
    ASSERT_EQ(tongji->List()->GetItemCount(), 1);
    EXPECT_EQ(tongji->List()->GetItemText(0, 0), QStringLiteral("张三"));
    EXPECT_EQ(tongji->List()->GetItemText(0, 4), QStringLiteral("1"));

    auto* fenbu = program.OpenView<CSubjectFenbuView>(IDM_SUBJECTFENBU);
    ASSERT_NE(fenbu, nullptr);
    fenbu->SubjectList()->setCurrentRow(0);
    fenbu->CountButton()->click();
    std::size_t classes = 0;
    // The distribution still counts both placed lessons, holiday or not, so two classes in all.
    for (const jgSubjectFenbu& row : fenbu->FenbuList()) classes += static_cast<std::size_t>(row.banjiInfo.GetCount());
    EXPECT_EQ(classes, 2u);
    EXPECT_TRUE(program.host.messages.empty());
}

}  // namespace
