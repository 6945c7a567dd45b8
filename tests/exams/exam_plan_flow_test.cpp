// The exam plan entered through the ribbon: sessions, items, rooms by hand and by import,
// rooms given to items, the grid exported, a session deleted under the open views, then
// save, reopen and the rows of the four tables.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>

#include <cstdlib>

#include "app/command_table.h"
#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "exams/changci_info_view.h"
#include "exams/kaochang_info_view.h"
#include "exams/xiangmu_info_view.h"
#include "exams/xiangmu_kaochang_view.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_reader.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

using Texts = std::vector<std::string>;

// Clicks the first child button whose text matches exactly; a missing button fails the test
// without stopping it.
void Click(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b->click();
    ADD_FAILURE() << "no button " << text.toStdString();
}

// setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal is
// emitted by hand to make the view react as it would to a pick.
void Choose(QComboBox& combo, const QString& text) {
    const int i = combo.findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo.setCurrentIndex(i);
    Q_EMIT combo.activated(i);
}

// Exactly one item must match. setSelected adds to the selection without clearing it, so several
// rooms can be chosen, and callers clear the lists first.
void SelectInBox(QListWidget& box, const QString& text) {
    const auto found = box.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    found.front()->setSelected(true);
}

// Texts of one list column, row by row.
Texts Column(CQorListCtrl& list, int c) {
    Texts out;
    for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemText(r, c).toStdString());
    return out;
}

TEST(ExamPlanFlow, EnteredThroughTheViewsReachesTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    // Subjects 000 and 001 are of type 1, which the item view's combo shows with the 正课 suffix.
    school.Week(5, 0, 4, 2, 0).Subject("000", 1, "语文").Subject("001", 1, "数学").Subject("002", 2, "早读");
    ASSERT_TRUE(program.Start(school));

    // Two sessions, one refused for its overlap.
    auto* sessions = program.OpenView<CChangciInfoView>(IDM_CHANGCIINFO);
    ASSERT_NE(sessions, nullptr);
    // All sessions share one date, so only the times decide an overlap.
    const auto addSession = [&](const QString& name, QTime s, QTime e) {
        sessions->NameEdit()->setText(name);
        sessions->DateEdit()->setDate(QDate(2024, 6, 3));
        sessions->StartEdit()->setTime(s);
        sessions->EndEdit()->setTime(e);
        Click(*sessions, QStringLiteral("增加"));
    };
    addSession(QStringLiteral("上午"), QTime(9, 0), QTime(11, 0));
    // 10:30 to 12:00 overlaps 9:00 to 11:00, so this session is refused with the single message
    // and the list keeps the other two.
    addSession(QStringLiteral("中午"), QTime(10, 30), QTime(12, 0));
    addSession(QStringLiteral("下午"), QTime(14, 0), QTime(16, 0));
    ASSERT_EQ(program.host.messages.size(), 1u);
    program.host.Clear();
    EXPECT_EQ(Column(*sessions->List(), 1), (Texts{"上午", "下午"}));

    // Three items.
    auto* items = program.OpenView<CXiangmuInfoView>(IDM_XIANGMUINFO);
    ASSERT_NE(items, nullptr);
    // Only the end time is set, and the other fields keep the view's defaults. No message means
    // all three items were accepted; they are listed in entry order.
    const auto addItem = [&](const QString& session, const QString& name, const QString& subject, QTime end) {
        Choose(*items->ChangciCombo(), session);
        items->NameEdit()->setText(name);
        Choose(*items->SubjectCombo(), subject);
        items->EndEdit()->setTime(end);
        Click(*items, QStringLiteral("增加"));
    };
    addItem(QStringLiteral("上午"), QStringLiteral("语文一"), QStringLiteral("语文 (正课)"), QTime(11, 0));
    addItem(QStringLiteral("上午"), QStringLiteral("数学一"), QStringLiteral("数学 (正课)"), QTime(10, 30));
    addItem(QStringLiteral("下午"), QStringLiteral("语文二"), QStringLiteral("语文 (正课)"), QTime(16, 0));
    EXPECT_TRUE(program.host.messages.empty());
    EXPECT_EQ(Column(*items->List(), 1), (Texts{"语文一", "数学一", "语文二"}));

    // Rooms by hand and by import.
    auto* rooms = program.OpenView<CKaochangInfoView>(IDM_KAOCHANGINFO);
    ASSERT_NE(rooms, nullptr);
    // 一号 is added by hand before the import, so the workbook's 一号 counts as already there and only
    // 二号 is new.
    rooms->NameEdit()->setText(QStringLiteral("一号"));
    Click(*rooms, QStringLiteral("增加"));
    TempDir dir;
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "考场名称");
    wb.setText(2, 1, "二号");
    wb.setText(3, 1, "一号");
    const std::string roomBook = (dir / "考场信息.xlsx").string();
    ASSERT_FALSE(wb.save(roomBook));
    // The queued path answers the file dialog the import opens.
    program.AnswerFileDialog(roomBook);
    Click(*rooms, QStringLiteral("导入"));
    ASSERT_EQ(program.host.messages.size(), 1u);
    EXPECT_EQ(program.host.messages[0].text, "共导入成功1位考场\r\n有1位考场已有");
    program.host.Clear();

    // Rooms given to the items.
    auto* assign = program.OpenView<CXiangmuKaochangView>(IDM_XIANGMUKAOCHANG);
    ASSERT_NE(assign, nullptr);
    // Clears both lists, selects one item and its rooms, sets the number and adds. 语文二, with two
    // rooms, makes two rows, so four rows result in all.
    const auto give = [&](const QString& item, std::initializer_list<QString> chosen, int number) {
        assign->XiangmuList()->clearSelection();
        assign->KaochangList()->clearSelection();
        SelectInBox(*assign->XiangmuList(), item);
        for (const QString& room : chosen) SelectInBox(*assign->KaochangList(), room);
        assign->NumberEdit()->SetValue(number);
        Click(*assign, QStringLiteral("增加"));
    };
    give(QStringLiteral("语文一"), {QStringLiteral("一号")}, 2);
    give(QStringLiteral("数学一"), {QStringLiteral("二号")}, 1);
    give(QStringLiteral("语文二"), {QStringLiteral("一号"), QStringLiteral("二号")}, 1);
    EXPECT_TRUE(program.host.messages.empty());
    // With no item selected, the list shows the rows of every item.
    assign->XiangmuList()->clearSelection();
    EXPECT_EQ(assign->List()->GetItemCount(), 4);

    // The grid, exported and read back.
    TempDir exports;
    // The export writes into the directory this variable names, and the variable is unset right
    // after so it does not carry into later code.
    setenv("QH_EXPORT_DIR", exports.path().c_str(), 1);
    Click(*assign, QStringLiteral("导出"));
    unsetenv("QH_EXPORT_DIR");
    WorkbookError error;
    // Row 1 holds the items and column A the rooms, both as name and ID. A cell holds the teacher
    // number, or nothing where the item lacks that room, so 语文一 in 一号 shows 2 and 数学一 there shows
    // nothing.
    const auto grid = ReadFirstSheet((exports / "项目考场.xlsx").string(), &error);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->at(1, 2).Get<std::string>(), "语文一\r\n000");
    EXPECT_EQ(grid->at(2, 1).Get<std::string>(), "一号\r\n000");
    EXPECT_EQ(grid->at(2, 2).Get<double>(), 2);
    EXPECT_TRUE(grid->at(2, 3).IsNull());
    EXPECT_EQ(grid->at(3, 3).Get<double>(), 1);
    EXPECT_EQ(grid->at(3, 4).Get<double>(), 1);

    // Deleting the morning session empties its items and item rooms from the open views.
    sessions->List()->SelectRow(0);
    program.host.Answer(MsgResult::Yes);
    Click(*sessions, QStringLiteral("删除"));
    EXPECT_EQ(program.host.PendingAnswers(), 0u);
    EXPECT_EQ(Column(*items->List(), 1), Texts{"语文二"});
    EXPECT_EQ(items->ChangciCombo()->count(), 1);
    EXPECT_EQ(assign->XiangmuList()->count(), 1);
    EXPECT_EQ(Column(*assign->List(), 0), (Texts{"语文二", "语文二"}));

    // After reopening, the remaining item keeps ID 002, so IDs are not renumbered after a delete,
    // and its two item-room rows keep teacher number 1 for rooms 000 and 001.
    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& d = g_pCourseDoc->Data();
    ASSERT_EQ(d.ChangciInfo.working.GetCount(), 1);
    EXPECT_EQ(d.ChangciInfo.working.GetAt(0).name, "下午");
    ASSERT_EQ(d.XiangmuInfo.working.GetCount(), 1);
    const jgXiangmuInfo item = d.XiangmuInfo.working.GetAt(0);
    EXPECT_EQ(item.ID, "002");
    EXPECT_EQ(item.changci, d.ChangciInfo.working.GetAt(0).ID);
    EXPECT_EQ(item.subject, "000");
    ASSERT_EQ(d.KaochangInfo.working.GetCount(), 2);
    EXPECT_EQ(d.KaochangInfo.working.GetAt(1).name, "二号");
    Texts itemRooms;
    for (int i = 0; i < d.Xiangmu_Kaochang.working.GetCount(); ++i) {
        const jgXiangmu_Kaochang r = d.Xiangmu_Kaochang.working.GetAt(i);
        itemRooms.push_back(r.xiangmu + " " + r.kaochang + " " + std::to_string(r.teacher_num));
    }
    EXPECT_EQ(itemRooms, (Texts{"002 000 1", "002 001 1"}));
}

}  // namespace
