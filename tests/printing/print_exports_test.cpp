// The print window's workbooks and dialogs through the shell: the timetable workbook of one page
// and of every listed teacher, the three whole-school sheets, a lesson naming a missing subject
// or teacher that every command names and that hands nothing over, and the two dialogs'
// results on the page.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include <cstdlib>
#include <filesystem>

#include "app/command_table.h"
#include "controls/modal.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "platform/globals.h"
#include "platform/profile.h"
#include "platform/workbook/workbook_reader.h"
#include "printing/core/timetable_workbook.h"
#include "printing/print_course_ctrl.h"
#include "printing/print_course_view.h"
#include "printing/print_school.h"
#include "printing/set_course_biao_daying_info.h"
#include "printing/set_course_biao_daying_yemian.h"
#include "support/qt/program_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Fails unless the text matches exactly one entry; a failed ASSERT here returns only from this
// helper, so the calling test goes on running.
void SelectEntry(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->setCurrentItem(found.front());
}

class PrintExports : public ::testing::Test {
protected:
    // Builds the print school before each test and points exports at a fresh temporary directory
    // through QH_EXPORT_DIR, overwriting any value already set.
    void SetUp() override {
        BuildPrintSchool(school);
        setenv("QH_EXPORT_DIR", exports.path().c_str(), 1);
    }
    // The environment variable and the modal runner are process-wide, so they are reset for the
    // next test.
    void TearDown() override {
        unsetenv("QH_EXPORT_DIR");
        SetModalRunner(nullptr);
    }
    CPrintCourseView* Open() {
        // Opens the print view by its command id and fixes the preview at 96 dpi so the pixel
        // sizes checked below are stable.
        auto* view = program.OpenView<CPrintCourseView>(IDM_PRINTCOURSE);
        if (view) view->Preview()->SetDpi(96, 96);
        return view;
    }
    // Takes 1-based sheet coordinates and makes them relative to the sheet's origin: with
    // originRow 1, row 1 maps to index 1. Cells that are not strings read as empty.
    std::string At(const WorkbookSheet& s, int row, int col) const {
        const CellValue v = s.at(row - s.originRow() + 1, col - s.originCol() + 1);
        return v.Is<std::string>() ? v.Get<std::string>() : std::string();
    }
    // Returns nothing when the file is missing or unreadable; the error detail is dropped.
    std::optional<WorkbookSheet> Read(const std::string& name) const {
        WorkbookError error;
        return ReadFirstSheet((exports / name).string(), &error);
    }

    TempDir exports;
    ProgramFixture program;
    SchoolDoc school;
};

TEST_F(PrintExports, TimetableAndWholeSchoolWorkbooks) {
    ASSERT_TRUE(program.Start(school));
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    SelectEntry(view->TeacherList(), QStringLiteral("李老师"));
    // With ToExcelBox ticked, PrintButton writes 课程表.xlsx into the export directory.
    view->ToExcelBox()->click();
    view->PrintButton()->click();
    auto one = Read("课程表.xlsx");
    ASSERT_TRUE(one);
    EXPECT_EQ(At(*one, 1, 1), "青禾中学2026学年第一学期课程表");
    EXPECT_EQ(At(*one, 2, 1).find("    教师: 李老师"), 0u);
    // Removed so that the next Read sees the print-all workbook, not this one.
    fs::remove(exports / "课程表.xlsx");

    view->PrintAllBox()->click();
    view->PrintButton()->click();
    auto all = Read("课程表.xlsx");
    ASSERT_TRUE(all);
    // Teacher pages start every N + 1 rows: the first teacher's heading is at row 2, the second at
    // N + 3, and a third would begin at 2N + 4.
    const int N = TimetablePageRows(view->Preview()->Page());
    EXPECT_EQ(At(*all, 2, 1).find("    教师: 李老师"), 0u);
    EXPECT_EQ(At(*all, N + 3, 1).find("    教师: 张老师"), 0u);
    EXPECT_EQ(At(*all, 2 * N + 4, 1), "");  // no third page: 王老师 has no lessons

    // Each of these three buttons writes its own workbook at once, with no PrintButton step.
    view->HengxiangButton()->click();
    view->RizhiButton()->click();
    view->ShuxiangButton()->click();
    auto across = Read("班级横向.xlsx");
    auto log = Read("校务日志.xlsx");
    auto down = Read("班级竖向.xlsx");
    ASSERT_TRUE(across && log && down);
    EXPECT_EQ(At(*across, 1, 4), "高一(1)班");
    EXPECT_EQ(At(*across, 2, 1), "星期一");
    EXPECT_EQ(At(*log, 1, 6), "高二(1)班");
    EXPECT_EQ(At(*down, 4, 1), "高一(1)班");
    EXPECT_EQ(At(*down, 1, 2), "星期一");
}

// A lesson of 高二(1)班 whose subject or teacher is not in its table.
struct BrokenLesson {
    // Subject and teacher ids given to lesson 00009; one of the two is absent from the school.
    const char* subject;
    const char* teacher;
    // The exact message every command must show.
    const char* message;
};
// Names the case in test listings by its two ids.
void PrintTo(const BrokenLesson& c, std::ostream* os) { *os << c.subject << '/' << c.teacher; }

// Reuses the fixture's setup, so each parameter starts from a fresh school with the broken lesson
// added.
class PrintExportsOfBrokenData : public PrintExports, public ::testing::WithParamInterface<BrokenLesson> {};

TEST_P(PrintExportsOfBrokenData, EveryCommandNamesTheFaultOnceAndWritesNothing) {
    const BrokenLesson& c = GetParam();
    // Lesson 00009 goes to class 00201 at Ts(4, 1, 1), beside the valid lesson 00006.
    school.Lesson(PrintLesson("00009", "00201", c.subject, c.teacher, Ts(4, 1, 1), 1));
    ASSERT_TRUE(program.Start(school));
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    // 高一(1)班 is picked first so that a valid page exists to compare against.
    SelectEntry(view->BanjiList(), QStringLiteral("高一(1)班"));
    const std::string shown = view->Preview()->Page().futitle.name;
    // Each command must add exactly one message with the expected text and caption; an ASSERT
    // failing here ends only the lambda.
    const auto expectTheFault = [&](std::size_t before, const char* command) {
        ASSERT_EQ(program.host.messages.size(), before + 1) << command;
        EXPECT_EQ(program.host.messages.back().text, c.message) << command;
        EXPECT_EQ(program.host.messages.back().caption, "错误提示") << command;
    };

    // Choosing the class: the page and the highlight stay with the class shown before.
    std::size_t before = program.host.messages.size();
    SelectEntry(view->BanjiList(), QStringLiteral("高二(1)班"));
    expectTheFault(before, "choose");
    EXPECT_EQ(view->Preview()->Page().futitle.name, shown);
    ASSERT_EQ(view->BanjiList()->selectedItems().size(), 1);
    EXPECT_EQ(view->BanjiList()->selectedItems().front()->text(), QStringLiteral("高一(1)班"));

    // With both boxes ticked, PrintButton takes the all-pages Excel path.
    view->ToExcelBox()->click();
    view->PrintAllBox()->click();
    before = program.host.messages.size();
    view->PrintButton()->click();
    expectTheFault(before, "print all to Excel");
    const struct {
        QPushButton* button;
        const char* command;
    } sheets[] = {{view->HengxiangButton(), "班级横向"},
                  {view->RizhiButton(), "校务日志"},
                  {view->ShuxiangButton(), "班级竖向"}};
    for (const auto& sheet : sheets) {
        before = program.host.messages.size();
        sheet.button->click();
        expectTheFault(before, sheet.command);
    }
    // No command may leave a file behind, not even a partial one.
    EXPECT_TRUE(fs::is_empty(exports.path()));
    EXPECT_EQ(view->Preview()->Page().futitle.name, shown);
}

// One run per missing id: subject S99, then teacher T99.
INSTANTIATE_TEST_SUITE_P(
    MissingSubjectOrTeacher, PrintExportsOfBrokenData,
    ::testing::Values(BrokenLesson{"S99", "T02", "课程表数据有误: 课程 00009 的科目 S99 不存在."},
                      BrokenLesson{"S02", "T99", "课程表数据有误: 课程 00009 的教师 T99 不存在."}));

TEST_F(PrintExports, DialogResultsReachThePageAndCourseIni) {
    ASSERT_TRUE(program.Start(school));
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Preview()->Page().zhutitle.str, "青禾中学2026学年第一学期课程表");
    // Replaces the modal loop: the runner edits whichever of the two dialogs is shown, then
    // accepts it without user input.
    SetModalRunner([](QDialog& d) {
        if (auto* info = qobject_cast<CSetCourseBiaoDayingInfo*>(&d)) info->RatioSpin(6)->Buddy()->setText("1.50");
        if (auto* page = qobject_cast<CSetCourseBiaoDayingYemian*>(&d)) page->ZongxiangRadio()->click();
        d.accept();
        return d.result();
    });
    view->BiaoCanshuButton()->click();
    EXPECT_EQ(view->Preview()->Page().zhutitle.str, "青禾中学2026学年第一学期");
    EXPECT_EQ(view->Preview()->Page().bili.kejieHeight, 1.5);
    const fs::path ini = g_strAppDir / "Course.ini";
    // Course.ini keeps the ratio times 100 as an integer, so 1.5 is stored as 150.
    EXPECT_EQ(GetProfileInt(ini, "coursebiao_bili", "kejieHeight", 0), 150);

    view->YemianButton()->click();
    EXPECT_EQ(view->Yemian().width, 210);
    EXPECT_EQ(view->Yemian().height, 297);
    // At 96 dpi, 210 mm is 210 / 25.4 × 96 = 793.7 and 297 mm is 1122.5, both truncated; the
    // page's right edge sits 75 pixels in.
    EXPECT_EQ(view->Preview()->TotalSize(), QSize(793, 1122));
    EXPECT_EQ(view->Preview()->Page().page.right, 793 - 75);
    EXPECT_EQ(GetProfileInt(ini, "yemian", "width", 0), 210);
}

}  // namespace
