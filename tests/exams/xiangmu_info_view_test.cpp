// The items view: its combos and list filled from the timetable, a session chosen fills
// the pickers, add and delete through its buttons, and the rows in the saved file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "app/command_table.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/xiangmu_info_view.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"

namespace {

// Clicks the first button whose text matches exactly. If there is none, it records a failure
// without stopping the test.
void Click(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b->click();
    ADD_FAILURE() << "no button " << text.toStdString();
}

// setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
// handlers tied to a user's choice.
void Choose(QComboBox& combo, const QString& text) {
    const int i = combo.findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo.setCurrentIndex(i);
    Q_EMIT combo.activated(i);
}

// Reads column c of every list row in display order.
std::vector<std::string> Column(CQorListCtrl& list, int c) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemText(r, c).toStdString());
    return out;
}

std::vector<std::string> ComboTexts(const QComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.count(); ++i) out.push_back(combo.itemText(i).toStdString());
    return out;
}

TEST(XiangmuInfoViewFlow, ItemsAddedInsideTheirSessionAndDeletedReachTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    // S2 is built with 2 where the others have 1, and it does not appear in the subject combo.
    school.Week(5, 0, 4, 2, 0).Subject("S1", 1, "语文").Subject("S2", 2, "早读").Subject("S3", 1, "Art");
    // Session 001 is built before 000, yet the combo lists 上午 first.
    school.Changci("001", "下午", DateTime::FromFields(2024, 6, 3), 13, 30, 15, 30);
    school.Changci("000", "上午", DateTime::FromFields(2024, 6, 3), 9, 0, 11, 0);
    school.Xiangmu("000", "000", "S1", "语文", 9, 0, 11, 0);
    school.Kaochang("000", "一号").XiangmuKaochang("000", "000", 2);
    ASSERT_TRUE(program.Start(school));

    auto* view = program.OpenView<CXiangmuInfoView>(IDM_XIANGMUINFO);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ComboTexts(*view->ChangciCombo()), (std::vector<std::string>{"上午", "下午"}));
    EXPECT_EQ(view->ChangciCombo()->currentIndex(), -1);
    EXPECT_EQ(ComboTexts(*view->SubjectCombo()), (std::vector<std::string>{"Art (正课)", "语文 (正课)"}));
    // The date and start pickers open disabled, while the end picker is enabled.
    EXPECT_FALSE(view->DateEdit()->isEnabled());
    EXPECT_FALSE(view->StartEdit()->isEnabled());
    EXPECT_TRUE(view->EndEdit()->isEnabled());
    EXPECT_EQ(Column(*view->List(), 2), std::vector<std::string>{"上午"});

    // Nothing chosen: the first refusal.
    view->NameEdit()->setText(QStringLiteral("数学"));
    // With no session chosen, the add is refused before the subject is looked at.
    Click(*view, QStringLiteral("增加"));
    ASSERT_EQ(program.host.messages.size(), 1u);
    EXPECT_EQ(program.host.messages[0].text, "请选择一个场次!");
    program.host.Clear();

    // Choosing a session sets the pickers and writes back the name the last add read.
    view->NameEdit()->setText(QStringLiteral("typed since"));
    // Choosing 下午 sets the date and times from that session. It also puts back 数学, the name read
    // by the refused add, over the text typed since.
    Choose(*view->ChangciCombo(), QStringLiteral("下午"));
    EXPECT_EQ(view->DateEdit()->date(), QDate(2024, 6, 3));
    EXPECT_EQ(view->StartEdit()->time(), QTime(13, 30));
    EXPECT_EQ(view->EndEdit()->time(), QTime(15, 30));
    EXPECT_EQ(view->NameEdit()->text(), QStringLiteral("数学"));

    view->EndEdit()->setTime(QTime(15, 0, 40));  // seconds dropped
    // The session is now set but no subject is, so this gives the second refusal.
    Click(*view, QStringLiteral("增加"));
    ASSERT_EQ(program.host.messages.size(), 1u);
    EXPECT_EQ(program.host.messages[0].text, "请选择一门科目.");
    program.host.Clear();
    Choose(*view->SubjectCombo(), QStringLiteral("Art (正课)"));
    Click(*view, QStringLiteral("增加"));
    EXPECT_TRUE(program.host.messages.empty());
    // The new item gets id 001, the next after 000. Column 7 shows the span from 13:30 to the
    // edited 15:00 as 90 minutes.
    EXPECT_EQ(Column(*view->List(), 0), (std::vector<std::string>{"000", "001"}));
    EXPECT_EQ(view->List()->GetItemText(1, 3), QStringLiteral("Art"));
    EXPECT_EQ(view->List()->GetItemText(1, 7), QStringLiteral("90 分钟"));

    // A session added elsewhere reaches the combo; the choice is cleared.
    g_pCourseDoc->UpdateAllViews(HINT_CHANGCIINFO_ADD);
    EXPECT_EQ(view->ChangciCombo()->currentIndex(), -1);

    // Deleting the first item takes its item room with it.
    view->List()->SelectRow(0);
    // Delete asks one question. PendingAnswers of 0 shows it was asked and took the queued Yes.
    program.host.Answer(MsgResult::Yes);
    Click(*view, QStringLiteral("删除"));
    EXPECT_EQ(program.host.PendingAnswers(), 0u);
    EXPECT_EQ(Column(*view->List(), 0), std::vector<std::string>{"001"});
    // Opening the command again gives back the same view.
    EXPECT_EQ(program.OpenView<CXiangmuInfoView>(IDM_XIANGMUINFO), view);

    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& data = g_pCourseDoc->Data();
    const XiangmuInfoIndex& items = data.XiangmuInfo.working;
    ASSERT_EQ(items.GetCount(), 1);
    const jgXiangmuInfo added = items.GetAt(0);
    EXPECT_EQ(added.ID, "001");
    EXPECT_EQ(added.name, "数学");
    EXPECT_EQ(added.changci, "001");
    EXPECT_EQ(added.subject, "S3");
    // The stored start and end carry the date 2010-01-01 with the session's 13:30 and the edited
    // 15:00; the end's seconds are gone.
    EXPECT_EQ(added.sdt.Format("%Y-%m-%d %H:%M:%S"), "2010-01-01 13:30:00");
    EXPECT_EQ(added.edt.Format("%Y-%m-%d %H:%M:%S"), "2010-01-01 15:00:00");
    // Item 000's single item room went with the deleted item, while both sessions remain.
    EXPECT_EQ(data.Xiangmu_Kaochang.working.GetCount(), 0);
    EXPECT_EQ(data.ChangciInfo.working.GetCount(), 2);
}

}  // namespace
