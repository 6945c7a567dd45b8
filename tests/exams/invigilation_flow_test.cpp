// The invigilation table in the running program: arrange through the view's dialog, check
// the rows and the rules, export, save, reopen.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

#include "app/command_table.h"
#include "controls/modal.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "exams/core/invigilation_table.h"
#include "exams/kaochang_teacher_view.h"
#include "exams/pian_jiankao_dlg.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_show.h"
#include "support/course_doc_rows.h"
#include "support/invigilation_check.h"
#include "support/qt/program_fixture.h"
#include "support/temp_dir.h"

namespace {

// Returns a cell's text, or an empty string for any other kind of value, so a cell holding no text
// on either side still compares as empty text.
std::string Cell(const WorkbookSheet& sheet, int row, int col) {
    const CellValue v = sheet.at(row, col);
    return v.Is<std::string>() ? std::get<std::string>(v.value) : std::string();
}

// Starts the program on a generated plan with one duty already in place, arranges through the
// view's dialog, then checks the document against the invariants, the view's rows, the exported
// workbook and the reopened file.
TEST(InvigilationFlow, ArrangeExportSaveReopen) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 2, 0);
    GenerateExamPlan(school, ExamPlanShape{}, 7);
    // Old duties the run replaces.
    const jgXiangmu_Kaochang first = school.Data().Xiangmu_Kaochang.working.GetAt(0);
    // Gives the first teacher the first item-room pair, so the run starts with an existing duty
    // that it has to replace.
    school.KaochangTeacher(first.xiangmu, first.kaochang, school.Data().TeacherInfo.working.GetAt(0).ID);
    ASSERT_TRUE(program.Start(school));

    auto* view = program.OpenView<CKaochangTeacherView>(IDM_KAOCHANGTEACHER);
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->Table()->GetItemCount(), 0);

    JiankaoOptions options;
    int placed = -1;
    std::string log;
    // The runner presses start with a Yes queued for the question the start asks. It then waits in
    // a local loop that ends on RunFinished or after the 30-second timer, so a run that never
    // finishes fails the test instead of hanging it.
    SetModalRunner([&](QDialog& d) {
        auto& dlg = dynamic_cast<CPianJiankaoDlg&>(d);
        bool finished = false;
        QEventLoop loop;
        QObject::connect(&dlg, &CPianJiankaoDlg::RunFinished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        program.host.Answer(MsgResult::Yes);
        dlg.StartButton()->click();
        // If the run already finished inside the click, the signal has fired and the loop would
        // only wait for the timer.
        if (!finished) loop.exec();
        EXPECT_TRUE(finished);
        // Options, the placed count and the log are read while the dialog is still reachable,
        // before reject closes it.
        options = dlg.Options();
        placed = dlg.Controller().Engine().m_Progress.placed.load();
        log = dlg.Controller().Engine().m_Progress.GetLog();
        dlg.reject();
        return 0;
    });
    view->ArrangeButton()->click();
    SetModalRunner(nullptr);
    // No answer is left queued, so the question the run asks was asked and answered.
    EXPECT_EQ(program.host.PendingAnswers(), 0u);

    const CourseDocData& data = g_pCourseDoc->Data();
    EXPECT_GT(data.Kaochang_Teacher.working.GetCount(), 0);
    // An empty vector means that none of the invariant checks found a violation.
    EXPECT_EQ(CheckInvigilationInvariants(JiankaoTables::Of(*g_pCourseDoc), data.Kaochang_Teacher.working, options,
                                          placed, log),
              std::vector<std::string>{});
    // The table shows the arranged rows.
    const InvigilationTable expected = InvigilationRows(data, std::nullopt);
    // Rows are expected unfiltered (nullopt) and compared over their first five columns.
    ASSERT_EQ(view->Table()->GetItemCount(), static_cast<int>(expected.rows.size()));
    for (int r = 0; r < view->Table()->GetItemCount(); ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(view->Table()->GetItemText(r, c).toStdString(), expected.rows[r][c]) << r << "," << c;

    // The export reads back as the chart of the arranged table.
    TempDir out;
    // The variable sends the export into the temporary directory, and it is removed again right
    // after the click.
    setenv(kExportDirVariable, out.path().c_str(), 1);
    view->ExportButton()->click();
    unsetenv(kExportDirVariable);
    WorkbookError error;
    const std::optional<WorkbookSheet> sheet = ReadFirstSheet((out / "监考表.xlsx").string(), &error);
    ASSERT_TRUE(sheet.has_value());
    const Workbook built = std::get<Workbook>(BuildInvigilationSheet(data));
    // Rows 1 to 6 and columns 1 to 8 of the freshly built chart are compared by text with the file
    // read back.
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 8; ++c) {
            const CellValue v = built.value(r, c);
            EXPECT_EQ(Cell(*sheet, r, c), v.Is<std::string>() ? std::get<std::string>(v.value) : std::string())
                << r << "," << c;
        }

    // The duties are sorted as text before saving, so a different row order after the reload does
    // not matter.
    const std::vector<std::string> duties = SortedTexts<kKaochang_Teacher>(data.Kaochang_Teacher.working);
    ASSERT_TRUE(program.SaveAndReopen());
    EXPECT_EQ(SortedTexts<kKaochang_Teacher>(g_pCourseDoc->Data().Kaochang_Teacher.working), duties);
}

}  // namespace
