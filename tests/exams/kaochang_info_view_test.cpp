// The rooms view: add, rename and delete through its buttons, the import runner the
// whole way (cancel, missing, damaged and good files), the export, and the saved rows.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <fstream>

#include "app/command_table.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/kaochang_info_view.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_reader.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"
#include "support/test_sheets.h"

namespace {

// Clicks the first button with this caption. A missing caption is recorded as a test failure
// instead of dereferencing null.
void Click(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b->click();
    ADD_FAILURE() << "no button " << text.toStdString();
}

std::vector<std::string> Rows(CQorListCtrl& list) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r)
        out.push_back(list.GetItemText(r, 0).toStdString() + " " + list.GetItemText(r, 1).toStdString());
    return out;
}

std::vector<std::string> Texts(const ProgramHost& host) {
    std::vector<std::string> out;
    for (const auto& m : host.messages) out.push_back(m.text);
    return out;
}

// Counts the hints with this code, because one import is expected to send its add hint only once.
int HintCount(const ProgramHost& host, int code) {
    int n = 0;
    for (const auto& h : host.hints) n += h.hint == code;
    return n;
}

// Starts on three rooms with the ID 002 free and one item room on 001, and checks that adding,
// renaming, importing and deleting rooms each reach the saved file.
TEST(KaochangInfoViewFlow, RoomsAddedRenamedImportedAndDeletedReachTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0).Subject("S1", 1, "语文");
    school.Changci("000", "上午", DateTime::FromFields(2024, 6, 3), 9, 0, 11, 0);
    school.Xiangmu("000", "000", "S1", "语文", 9, 0, 11, 0);
    school.Kaochang("000", "一号").Kaochang("001", "二号").Kaochang("003", "四号");
    school.XiangmuKaochang("000", "001", 2);
    ASSERT_TRUE(program.Start(school));

    auto* view = program.OpenView<CKaochangInfoView>(IDM_KAOCHANGINFO);
    ASSERT_NE(view, nullptr);
    CQorListCtrl& list = *view->List();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"000 一号", "001 二号", "003 四号"}));

    view->NameEdit()->setText(QStringLiteral("三号"));
    Click(*view, QStringLiteral("增加"));
    EXPECT_TRUE(program.host.messages.empty());
    EXPECT_EQ(view->NameEdit()->text(), QStringLiteral("三号"));
    // The new room takes 002, the free ID between 001 and 003, and so appears third in ID order.
    // The edit keeps the typed name.
    EXPECT_EQ(Rows(list)[2], "002 三号");

    // Selecting a row does not fill the edit; renaming to a taken name is refused.
    list.SelectRow(0);
    // Selecting a row leaves 三号 in the edit, so the next modify tries to rename 000 to a name that
    // 002 already has.
    EXPECT_EQ(view->NameEdit()->text(), QStringLiteral("三号"));
    Click(*view, QStringLiteral("修改"));
    EXPECT_EQ(Texts(program.host), std::vector<std::string>{"您输入的考场名称已经存在!"});
    program.host.Clear();
    list.SelectRow(0);
    view->NameEdit()->setText(QStringLiteral("甲"));
    Click(*view, QStringLiteral("修改"));
    EXPECT_TRUE(program.host.messages.empty());
    EXPECT_EQ(Rows(list)[0], "000 甲");

    // The import runner: cancel, a missing file, damaged files, then a good one.
    TempDir dir;
    const std::string text = (dir / "text.xlsx").string();
    std::ofstream(text) << "not a workbook";
    const std::string xls = (dir / "old.xls").string();
    std::ofstream(xls, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');
    const std::string missing = (dir / "missing.xlsx").string();
    // The change flag is saved here so the test can show that the refused imports below leave it
    // as it was.
    const int changed = g_pCourseDoc->IsChanged();
    program.host.Clear();
    // A nullopt answer acts as a cancelled dialog: nothing is said and nothing is imported.
    program.AnswerFileDialog(std::nullopt);
    Click(*view, QStringLiteral("导入"));
    EXPECT_TRUE(program.host.messages.empty());
    const std::pair<std::string, std::string> cases[] = {{missing, missing + " 不存在!"},
                                                         {text, kWorkbookNotWorkbookText},
                                                         {xls, "ADO访问出错:读取工作簿 文件内容无效:" + xls}};
    for (const auto& [path, said] : cases) {
        program.host.Clear();
        program.AnswerFileDialog(path);
        Click(*view, QStringLiteral("导入"));
        ASSERT_EQ(program.host.messages.size(), 1u) << path;
        // rfind from position 0 tests only a prefix, so a message may carry more text after the
        // expected start.
        EXPECT_EQ(program.host.messages[0].text.rfind(said, 0), 0u) << program.host.messages[0].text;
        EXPECT_TRUE(program.host.hints.empty()) << path;
    }
    EXPECT_EQ(g_pCourseDoc->IsChanged(), changed);
    EXPECT_EQ(list.GetItemCount(), 4);

    // A list as offices make it: a title, a blank row, the header, the rooms.
    const std::string good = (dir / "考场信息.xlsx").string();
    // 五 号 comes in as 五号 and the number 101.0 as the name 101, taking IDs 004 and 005. 二号 already
    // exists, while the title row and the header row are both reported as skipped, and the whole
    // import sends one add hint.
    ASSERT_FALSE(GridOf({{"2025年秋季期中考试考场"}, {}, {"考场名称"}, {"五 号"}, {"二号"}, {101.0}}).save(good));
    program.host.Clear();
    program.AnswerFileDialog(good);
    Click(*view, QStringLiteral("导入"));
    EXPECT_EQ(Texts(program.host), std::vector<std::string>{"共导入成功2位考场\r\n有1位考场已有\r\n"
                                                            "有2行未导入:第1行不是导出所写的表头,没有导入;请在数据上面加上表头;第3行 是表头"});
    EXPECT_EQ(HintCount(program.host, HINT_KAOCHANGINFO_ADD), 1);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"000 甲", "001 二号", "002 三号", "003 四号", "004 五号", "005 101"}));

    // Export: the names in ID order.
    TempDir exports;
    setenv("QH_EXPORT_DIR", exports.path().c_str(), 1);
    Click(*view, QStringLiteral("导出"));
    unsetenv("QH_EXPORT_DIR");
    WorkbookError error;
    const auto sheet = ReadFirstSheet((exports / "考场信息.xlsx").string(), &error);
    ASSERT_TRUE(sheet);
    // Seven rows: the header, then the six room names.
    EXPECT_EQ(sheet->rowCount(), 7);
    EXPECT_EQ(sheet->at(1, 1).Get<std::string>(), "考场名称");
    EXPECT_EQ(sheet->at(7, 1).Get<std::string>(), "101");

    // Deleting 二号 takes its item room with it.
    program.host.Clear();
    list.SelectRow(1);
    // Rows 1 (001 二号) and 5 (005 101) are selected together, and the queued Yes answers the delete
    // question.
    list.SelectRow(5, false);
    program.host.Answer(MsgResult::Yes);
    Click(*view, QStringLiteral("删除"));
    EXPECT_EQ(program.host.PendingAnswers(), 0u);
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(program.OpenView<CKaochangInfoView>(IDM_KAOCHANGINFO), view);

    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& data = g_pCourseDoc->Data();
    const KaochangInfoIndex& rooms = data.KaochangInfo.working;
    std::vector<std::string> saved;
    for (int i = 0; i < rooms.GetCount(); ++i) saved.push_back(rooms.GetAt(i).ID + " " + rooms.GetAt(i).name);
    EXPECT_EQ(saved, (std::vector<std::string>{"000 甲", "002 三号", "003 四号", "004 五号"}));
    // 001 held the plan's only item room, so deleting it leaves the item-room table empty.
    EXPECT_EQ(data.Xiangmu_Kaochang.working.GetCount(), 0);
}

}  // namespace
