// The item-rooms view: its lists filled from the timetable, rooms given to an item and
// taken away through its buttons, the grid exported and imported, an item deleted under
// its selection, a screenshot, and the rows in the saved file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <fstream>

#include "app/command_table.h"
#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/xiangmu_kaochang_view.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_reader.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

using Texts = std::vector<std::string>;

// Clicks the first button whose text matches exactly, or records a failure if there is none.
void Click(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b->click();
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Texts of a QListWidget's items in display order.
Texts BoxTexts(const QListWidget& box) {
    Texts out;
    for (int i = 0; i < box.count(); ++i) out.push_back(box.item(i)->text().toStdString());
    return out;
}

// Selects the one item with exactly this text, without clearing other selected items. The test
// fails if the text is missing or appears more than once.
void SelectInBox(QListWidget& box, const QString& text) {
    const auto found = box.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    found.front()->setSelected(true);
}

// Joins columns 0 to 3 of each row with "|": item, room, session and count text.
Texts Rows(CQorListCtrl& list) {
    Texts out;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::string line = list.GetItemText(r, 0).toStdString();
        for (int c = 1; c < 4; ++c) line += "|" + list.GetItemText(r, c).toStdString();
        out.push_back(line);
    }
    return out;
}

// Only the texts of the recorded messages, in order.
Texts Messages(const ProgramHost& host) {
    Texts out;
    for (const auto& m : host.messages) out.push_back(m.text);
    return out;
}

class XiangmuKaochangViewTest : public ::testing::Test {
protected:
    // Items 000 and 001 share session 000, and item 002 sits in session 001. Room 000 serves item
    // 000 with 2 people and item 002 with 1, and each of these has one Kaochang_Teacher row. Rooms
    // 001 and 002 are used by no item.
    void SetUp() override {
        SchoolDoc school;
        school.Week(5, 0, 4, 2, 0).Teacher("0000", "张").Teacher("0001", "李");
        school.Subject("S1", 1, "语文").Subject("S2", 1, "数学");
        school.Changci("000", "上午", DateTime::FromFields(2024, 6, 3), 9, 0, 11, 0);
        school.Changci("001", "下午", DateTime::FromFields(2024, 6, 3), 14, 0, 16, 0);
        school.Xiangmu("000", "000", "S1", "语文", 9, 0, 11, 0);
        school.Xiangmu("001", "000", "S2", "数学", 9, 0, 11, 0);
        school.Xiangmu("002", "001", "S2", "物理", 14, 0, 16, 0);
        school.Kaochang("000", "一号").Kaochang("001", "二号").Kaochang("002", "三号");
        school.XiangmuKaochang("000", "000", 2).XiangmuKaochang("002", "000", 1);
        school.KaochangTeacher("000", "000", "0000").KaochangTeacher("002", "000", "0001");
        ASSERT_TRUE(program.Start(school));
        view = program.OpenView<CXiangmuKaochangView>(IDM_XIANGMUKAOCHANG);
        ASSERT_NE(view, nullptr);
    }

    ProgramFixture program;
    CXiangmuKaochangView* view = nullptr;
};

TEST_F(XiangmuKaochangViewTest, RoomsGivenAndTakenReachTheFile) {
    QComboBox& combo = *view->ChangciCombo();
    // There are three entries: the all-entry first, then the two sessions. None is current when
    // the view opens.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(BoxTexts(*view->XiangmuList()), (Texts{"语文", "数学", "物理"}));
    EXPECT_EQ(BoxTexts(*view->KaochangList()), (Texts{"一号", "二号", "三号"}));
    EXPECT_TRUE(view->XiangmuList()->selectedItems().isEmpty());
    EXPECT_EQ(Rows(*view->List()), (Texts{"语文|一号|上午|2 人", "物理|一号|下午|1 人"}));
    // The people count starts at 1.
    EXPECT_EQ(view->NumberEdit()->Value(), 1);

    // Choosing session 000 narrows the item list to that session's two items.
    combo.setCurrentIndex(1);
    Q_EMIT combo.activated(1);
    EXPECT_EQ(BoxTexts(*view->XiangmuList()), (Texts{"语文", "数学"}));

    // 数学 gets 一号 (already 语文's in this session) and 二号: only 二号 is added.
    SelectInBox(*view->XiangmuList(), QStringLiteral("数学"));
    // An item that has no room yet shows an empty list, because the list follows the item
    // selection.
    EXPECT_TRUE(Rows(*view->List()).empty());
    SelectInBox(*view->KaochangList(), QStringLiteral("一号"));
    SelectInBox(*view->KaochangList(), QStringLiteral("二号"));
    view->NumberEdit()->SetValue(3);
    Click(*view, QStringLiteral("增加"));
    EXPECT_TRUE(program.host.messages.empty());
    EXPECT_EQ(Rows(*view->List()), Texts{"数学|二号|上午|3 人"});

    // An emptied number: the message, and nothing changes.
    SelectInBox(*view->KaochangList(), QStringLiteral("三号"));
    // An emptied count stops the add on the integer message. There are still three
    // Xiangmu_Kaochang rows and no hint.
    view->NumberEdit()->Edit()->clear();
    program.host.Clear();
    Click(*view, QStringLiteral("增加"));
    EXPECT_EQ(Messages(program.host), Texts{"请输入一个整数。"});
    EXPECT_TRUE(program.host.hints.empty());
    EXPECT_EQ(g_pCourseDoc->Data().Xiangmu_Kaochang.working.GetCount(), 3);

    // Deleting 物理's room takes its duty, not 语文's in the same room.
    view->XiangmuList()->clearSelection();
    ASSERT_EQ(view->List()->GetItemCount(), 3);
    view->List()->SelectRow(2);
    EXPECT_EQ(view->List()->GetItemText(2, 0), QStringLiteral("物理"));
    program.host.Clear();
    program.host.Answer(MsgResult::Yes);
    // Answered Yes, the delete removes only 物理's row. 语文's row in the same room stays.
    Click(*view, QStringLiteral("删除"));
    EXPECT_EQ(program.host.PendingAnswers(), 0u);
    EXPECT_EQ(Rows(*view->List()), (Texts{"语文|一号|上午|2 人", "数学|二号|上午|3 人"}));
    EXPECT_EQ(program.OpenView<CXiangmuKaochangView>(IDM_XIANGMUKAOCHANG), view);

    const QString artifacts = QStringLiteral(QH_TEST_ARTIFACT_DIR);
    // Resized to 800 by 420 before the picture is taken.
    view->resize(800, 420);
    EXPECT_TRUE(view->grab().toImage().save(artifacts + "/xiangmu_kaochang_view.png"));

    // After reopening, the rows read as changci/xiangmu kaochang teacher_num: 语文's 2 in room 000,
    // then 数学's 3 in room 001. The one Kaochang_Teacher row left belongs to item 000.
    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& data = g_pCourseDoc->Data();
    Texts saved;
    const Xiangmu_KaochangIndex& t = data.Xiangmu_Kaochang.working;
    for (int i = 0; i < t.GetCount(); ++i) {
        const jgXiangmu_Kaochang r = t.GetAt(i);
        saved.push_back(r.changci + "/" + r.xiangmu + " " + r.kaochang + " " + std::to_string(r.teacher_num));
    }
    EXPECT_EQ(saved, (Texts{"000/000 000 2", "000/001 001 3"}));
    ASSERT_EQ(data.Kaochang_Teacher.working.GetCount(), 1);
    EXPECT_EQ(data.Kaochang_Teacher.working.GetAt(0).xiangmu, "000");
}

TEST_F(XiangmuKaochangViewTest, GridExportedAndImportedBack) {
    TempDir exports;
    // Export writes into the directory in QH_EXPORT_DIR, which is unset right after.
    setenv("QH_EXPORT_DIR", exports.path().c_str(), 1);
    Click(*view, QStringLiteral("导出"));
    unsetenv("QH_EXPORT_DIR");
    const std::string path = (exports / "项目考场.xlsx").string();
    WorkbookError error;
    // The grid's first row holds item headings, each a name, a CRLF and an id, with 物理 in column
    // 4. Column 1 holds the rooms in the same way. Inner cells hold people counts, and a cell is
    // empty where the room does not serve that item, as at 一号 and 数学.
    const auto sheet = ReadFirstSheet(path, &error);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->at(1, 4).Get<std::string>(), "物理\r\n002");
    EXPECT_EQ(sheet->at(2, 1).Get<std::string>(), "一号\r\n000");
    EXPECT_EQ(sheet->at(2, 2).Get<double>(), 2);
    EXPECT_TRUE(sheet->at(2, 3).IsNull());

    // Back into the same timetable: nothing new, no hint.
    program.host.Clear();
    // Importing the grid back with every row still in place adds nothing, counts 2 as present and
    // sends no hint.
    program.AnswerFileDialog(path);
    Click(*view, QStringLiteral("导入"));
    EXPECT_EQ(Messages(program.host), Texts{"共导入成功0 条,\r\n有2条已有"});
    EXPECT_TRUE(program.host.hints.empty());

    // Without its item rooms the grid brings them back.
    program.host.Answer(MsgResult::Yes);
    view->List()->SelectRow(0);
    // The false argument keeps row 0 selected, so a single delete removes both rows.
    view->List()->SelectRow(1, false);
    Click(*view, QStringLiteral("删除"));
    ASSERT_EQ(view->List()->GetItemCount(), 0);
    program.host.Clear();
    program.AnswerFileDialog(path);
    // Now both rows come back with one ADD hint, and the list matches the start.
    Click(*view, QStringLiteral("导入"));
    EXPECT_EQ(Messages(program.host), Texts{"共导入成功2 条,\r\n有0条已有"});
    ASSERT_EQ(program.host.hints.size(), 1u);
    EXPECT_EQ(program.host.hints[0].hint, HINT_XIANGMU_KAOCHANG_ADD);
    EXPECT_EQ(Rows(*view->List()), (Texts{"语文|一号|上午|2 人", "物理|一号|下午|1 人"}));

    // A text file and a cut-short .xls change nothing.
    const std::string text = (exports / "text.xlsx").string();
    std::ofstream(text) << "not a workbook";
    const std::string xls = (exports / "old.xls").string();
    // The .xls holds 8 given bytes and 504 zero bytes, the same cut-short file as in the counts
    // view test.
    std::ofstream(xls, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');
    // The modified flag is taken before the bad imports so it can be compared after them.
    const int changed = g_pCourseDoc->IsChanged();
    for (const std::string& bad : {text, xls}) {
        program.host.Clear();
        program.AnswerFileDialog(bad);
        Click(*view, QStringLiteral("导入"));
        ASSERT_EQ(program.host.messages.size(), 1u);
        // The .xls message must start with the prefix and the path; the text file's message must
        // start with kWorkbookNotWorkbookText.
        EXPECT_EQ(program.host.messages[0].text.rfind(bad == xls ? "ADO访问出错:读取工作簿 文件内容无效:" + xls
                                                                 : std::string(kWorkbookNotWorkbookText), 0),
                  0u);
        EXPECT_TRUE(program.host.hints.empty());
    }
    // Neither refused file changes the modified flag or the two restored rows.
    EXPECT_EQ(g_pCourseDoc->IsChanged(), changed);
    EXPECT_EQ(g_pCourseDoc->Data().Xiangmu_Kaochang.working.GetCount(), 2);
}

TEST_F(XiangmuKaochangViewTest, DeletingTheSelectedItemShowsEveryRow) {
    // With 物理 selected, the list shows only its row.
    SelectInBox(*view->XiangmuList(), QStringLiteral("物理"));
    EXPECT_EQ(Rows(*view->List()), Texts{"物理|一号|下午|1 人"});
    program.host.Clear();
    // Item 002 is deleted from the doc with no message. It leaves the item list, and with its
    // selection gone, the list shows every remaining row.
    g_pCourseDoc->DeleteXiangmuInfo(g_pCourseDoc->GetXiangmuInfoList().GetById("002"), 1);
    EXPECT_TRUE(program.host.messages.empty());
    EXPECT_EQ(BoxTexts(*view->XiangmuList()), (Texts{"语文", "数学"}));
    EXPECT_EQ(Rows(*view->List()), Texts{"语文|一号|上午|2 人"});
}

}  // namespace
