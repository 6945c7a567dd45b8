// The sessions view: filled in date order, refilled on its hints, add and delete through
// its buttons, and the whole way through the program to the saved file.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "app/command_table.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "exams/changci_info_view.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"

namespace {

// Returns the first child push button whose text equals `text`, or nullptr when none does.
QPushButton* Button(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Fills the view's name, date, start and end fields without clicking anything.
void SetSession(CChangciInfoView& v, const QString& name, QDate date, QTime s, QTime e) {
    v.NameEdit()->setText(name);
    v.DateEdit()->setDate(date);
    v.StartEdit()->setTime(s);
    v.EndEdit()->setTime(e);
}

// Lists column 0 of every row from top to bottom; the test reads the session IDs from it.
std::vector<std::string> Column0(CQorListCtrl& list) {
    std::vector<std::string> ids;
    for (int r = 0; r < list.GetItemCount(); ++r) ids.push_back(list.GetItemText(r, 0).toStdString());
    return ids;
}

TEST(ChangciInfoViewFlow, SessionsAddedAndDeletedReachTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    // The program starts with two sessions, where "000" is dated one day after "001", and only
    // "000" has an item and an item room.
    school.Week(5, 0, 4, 2, 0).Subject("S1", 1, "语文").Subject("S2", 2, "早读");
    school.Changci("000", "周一上午", DateTime::FromFields(2024, 6, 3), 9, 0, 11, 0);
    school.Changci("001", "周日上午", DateTime::FromFields(2024, 6, 2), 9, 0, 11, 0);
    school.Xiangmu("000", "000", "S1", "语文", 9, 0, 11, 0);
    school.Kaochang("000", "一号").XiangmuKaochang("000", "000", 2);
    ASSERT_TRUE(program.Start(school));

    auto* view = program.OpenView<CChangciInfoView>(IDM_CHANGCIINFO);
    ASSERT_NE(view, nullptr);
    // "001" comes first because its date is June 2, a day before "000".
    EXPECT_EQ(Column0(*view->List()), (std::vector<std::string>{"001", "000"}));  // date order

    // Refused for overlap (touching 11:00), then added.
    SetSession(*view, QStringLiteral("周一中午"), QDate(2024, 6, 3), QTime(11, 0), QTime(12, 0));
    Button(*view, QStringLiteral("增加"))->click();
    // The first click only shows the overlap refusal, as one message.
    ASSERT_EQ(program.host.messages.size(), 1u);
    EXPECT_EQ(program.host.messages[0].text,
              "您要添加的场次的考试时间与当天的其它场次的考试时间有重叠,请重新设置开始时间与结束时间!");
    // A start of 11:01:30 no longer touches 11:00, so the second click adds the session and shows
    // no new message.
    view->StartEdit()->setTime(QTime(11, 1, 30));
    Button(*view, QStringLiteral("增加"))->click();
    EXPECT_EQ(program.host.messages.size(), 1u);
    EXPECT_EQ(view->NameEdit()->text(), QStringLiteral("周一中午"));  // the fields keep their values
    EXPECT_EQ(Column0(*view->List()), (std::vector<std::string>{"001", "000", "002"}));
    // Column 5 holds the span. The stored start drops the seconds, so 11:01 to 12:00 gives 59
    // minutes.
    EXPECT_EQ(view->List()->GetItemText(2, 5), QStringLiteral("59 分钟"));

    // Deleting the first session takes its item and item room with it.
    view->List()->SelectRow(1);
    // The Yes answer is queued before the click. A pending count of 0 shows that the delete asked
    // exactly once.
    program.host.Answer(MsgResult::Yes);
    Button(*view, QStringLiteral("删除"))->click();
    EXPECT_EQ(program.host.PendingAnswers(), 0u);
    EXPECT_EQ(Column0(*view->List()), (std::vector<std::string>{"001", "002"}));
    // Opening the same command again gives back the view that is already open.
    EXPECT_EQ(program.OpenView<CChangciInfoView>(IDM_CHANGCIINFO), view);

    // Everything below is read from the document reloaded from the saved file.
    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& data = g_pCourseDoc->Data();
    const ChangciInfoIndex& s = data.ChangciInfo.working;
    ASSERT_EQ(s.GetCount(), 2);
    EXPECT_EQ(s.GetAt(0).ID, "001");
    const jgChangciInfo added = s.GetAt(1);
    EXPECT_EQ(added.ID, "002");
    EXPECT_EQ(added.name, "周一中午");
    // The date sits in `riqi` at midnight, while the start and end are stored on 2010-01-01 with
    // the seconds cut to 00.
    EXPECT_EQ(added.riqi.Format("%Y-%m-%d %H:%M:%S"), "2024-06-03 00:00:00");
    EXPECT_EQ(added.sdt.Format("%Y-%m-%d %H:%M:%S"), "2010-01-01 11:01:00");
    EXPECT_EQ(added.edt.Format("%Y-%m-%d %H:%M:%S"), "2010-01-01 12:00:00");
    // The item and item room of session "000" went with it, but the room itself stays.
    EXPECT_EQ(data.XiangmuInfo.working.GetCount(), 0);
    EXPECT_EQ(data.Xiangmu_Kaochang.working.GetCount(), 0);
    EXPECT_EQ(data.KaochangInfo.working.GetCount(), 1);
}

}  // namespace
