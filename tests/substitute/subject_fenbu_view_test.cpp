// The distribution view on a small school: lists, the count into the grid, the refusals,
// the cell tip and the export.
#include "substitute/subject_fenbu_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include <cstdlib>
#include <filesystem>

#include "controls/cell_event.h"
#include "controls/core/cell_codes.h"
#include "controls/display_course_ctrl.h"
#include "controls/qor_button.h"
#include "controls/qor_tooltip_ctrl.h"
#include "platform/workbook/workbook_show.h"
#include "support/qt/view_on_school_test.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

// A two-day cycle with grades 001 and 002 and classes 00101, 00102 and 00201; 语文 (type 1) is
// assigned to both grades and 英语 (type 2) to none; two 语文 lessons sit at day 1 period 1 and one at
// day 2 period 2.
class SubjectFenbuViewTest : public ViewOnSchoolTest<CSubjectFenbuView> {
protected:
    void SetUp() override {
        ViewOnSchoolTest::SetUp();
        doc.Week(2, 0, 2, 0, 0).Grade("001").Grade("002");
        doc.Class("00101").Class("00102").Class("00201");
        doc.Subject("01", 1, "语文").Subject("02", 2, "英语");
        doc.Mut().GradeXuanke.working.Insert(jgGradeXuanke{"001", "01", 5, ""});
        doc.Mut().GradeXuanke.working.Insert(jgGradeXuanke{"002", "01", 5, ""});
        doc.Lesson("00001", "00101", "01", "T1", Ts(1, 1, 1));
        doc.Lesson("00002", "00201", "01", "T2", Ts(1, 1, 1));
        doc.Lesson("00003", "00102", "01", "T1", Ts(2, 2, 1));
        Open();
    }
    // Returns the grid button showing that timeslice, or nullptr if there is none.
    CDisplayCourseButton* Cell(const Timeslice& ts) const {
        for (CDisplayCourseButton* b : view.Grid()->buttons)
            if (b->GetTimeslice() == ts) return b;
        return nullptr;
    }
    // Asserts exactly one exact match; making it current refills the grade list.
    void SelectSubject(const QString& text) {
        const auto found = view.SubjectList()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        view.SubjectList()->setCurrentItem(found.front());
    }
    // Gathers class IDs from every distribution row at that timeslice, in row order and then list
    // order.
    std::vector<std::string> Classes(const Timeslice& ts) const {
        std::vector<std::string> ids;
        for (const jgSubjectFenbu& row : view.FenbuList())
            if (row.ts == ts)
                for (int i = 0; i < row.banjiInfo.GetCount(); ++i) ids.push_back(row.banjiInfo.GetAt(i).ID);
        return ids;
    }
};

TEST_F(SubjectFenbuViewTest, ListsFollowTypeAndSubject) {
    // Five types, none chosen at the start; both subjects are listed with their type in brackets,
    // and grades appear only once a subject is chosen.
    ASSERT_EQ(view.TypeCombo()->count(), 5);
    EXPECT_EQ(view.TypeCombo()->currentIndex(), -1);
    EXPECT_EQ(view.SubjectList()->count(), 2);
    EXPECT_EQ(view.GradeList()->count(), 0);

    SelectSubject(QStringLiteral("语文[正课]"));
    // 全校 comes first, followed by the two grades, and row 0 is current, so a count covers the
    // whole school.
    ASSERT_EQ(view.GradeList()->count(), 3);
    EXPECT_EQ(view.GradeList()->item(0)->text(), QStringLiteral("全校"));
    EXPECT_EQ(view.GradeList()->currentRow(), 0);

    // A new type refills the subjects, none selected; the grades stay.
    view.TypeCombo()->setCurrentIndex(1);  // 早读
    // Type index 1 lists only the subjects of that type, here 英语.
    ASSERT_EQ(view.SubjectList()->count(), 1);
    EXPECT_EQ(view.SubjectList()->item(0)->text(), QStringLiteral("英语[早读]"));
    EXPECT_TRUE(view.SubjectList()->selectedItems().isEmpty());
    EXPECT_EQ(view.GradeList()->count(), 3);
}

TEST_F(SubjectFenbuViewTest, CountFillsTheGridForTheChosenGrades) {
    SelectSubject(QStringLiteral("语文[正课]"));
    view.CountButton()->click();
    EXPECT_TRUE(host.messages.empty());
    // Four rows, one for each timeslice of the two-day, two-period grid.
    EXPECT_EQ(view.FenbuList().size(), 4u);
    EXPECT_EQ(Classes(Ts(1, 1, 1)), (std::vector<std::string>{"00101", "00201"}));
    EXPECT_EQ(Classes(Ts(2, 2, 1)), (std::vector<std::string>{"00102"}));
    ASSERT_NE(Cell(Ts(1, 1, 1)), nullptr);
    const auto text = Cell(Ts(1, 1, 1))->GetKejieText();
    // The first text line of the day 1 period 1 cell shows the class total "共2班" in its third
    // string, and the second line stays empty.
    EXPECT_EQ(text[0].str[2], "共2班");
    EXPECT_EQ(text[1].str[0], "");
    EXPECT_EQ(Cell(Ts(1, 1, 1))->layoutKind, 1);

    // One grade: only its classes.
    view.GradeList()->setCurrentRow(2);  // the lower ID comes last
    view.CountButton()->click();
    // Row 2 is grade 001, so only its class 00101 is left at that slot.
    EXPECT_EQ(Classes(Ts(1, 1, 1)), (std::vector<std::string>{"00101"}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SubjectFenbuViewTest, NoSubjectOrAGoneOneIsRefused) {
    view.CountButton()->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请选择一个科目..");

    SelectSubject(QStringLiteral("语文[正课]"));
    doc.Mut().SubjectInfo.working.Delete("01");
    // A subject deleted from the working table after it was selected is refused with the same
    // message, and the old results are cleared.
    view.CountButton()->click();
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, "请选择一个科目..");
    EXPECT_TRUE(view.FenbuList().empty());

    // A subject without grade assignments lists no grades: the count stops silently.
    SelectSubject(QStringLiteral("英语[早读]"));
    EXPECT_EQ(view.GradeList()->count(), 0);
    view.CountButton()->click();
    // No new message is added: the count stays at 2.
    EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(SubjectFenbuViewTest, HoverShowsTheTipOfAFilledCellOnly) {
    SelectSubject(QStringLiteral("语文[正课]"));
    view.CountButton()->click();
    view.resize(900, 600);
    view.show();

    // The last three values match the cell's own timeslice; day 2 period 1 holds no lesson, so no
    // tip is pending.
    CellEvent empty{cellcode::kMouseEnter, 0, Cell(Ts(2, 1, 1)), 2, 1, 1};
    Q_EMIT view.Grid()->cellEvent(empty);
    EXPECT_FALSE(view.CellTip()->ShowPending());

    CDisplayCourseButton* cell = Cell(Ts(1, 1, 1));
    CellEvent filled{cellcode::kMouseEnter, 0, cell, 1, 1, 1};
    Q_EMIT view.Grid()->cellEvent(filled);
    // A filled cell schedules the tip with the text from FenbuTooltipText, placed at the cell's
    // top-right corner in global coordinates, 30 pixels up, and clamped at 0 on both axes.
    EXPECT_TRUE(view.CellTip()->ShowPending());
    EXPECT_TRUE(view.CellTip()->m_ownerPositioned);
    EXPECT_EQ(view.CellTip()->m_text.toStdString(), FenbuTooltipText(view.FenbuList(), Ts(1, 1, 1)));
    EXPECT_EQ(view.CellTip()->m_showX, std::max(0, cell->mapToGlobal(QPoint(cell->width(), 0)).x()));
    EXPECT_EQ(view.CellTip()->m_showY, std::max(0, cell->mapToGlobal(QPoint(0, 0)).y() - 30));
}

TEST_F(SubjectFenbuViewTest, ExportWritesTheWorkbook) {
    TempDir dir;
    // The export writes 科目分布.xlsx into the directory named by the variable, which is unset right
    // after the click.
    setenv(kExportDirVariable, dir.path().c_str(), 1);
    SelectSubject(QStringLiteral("语文[正课]"));
    view.CountButton()->click();
    view.ExportButton()->click();
    unsetenv(kExportDirVariable);
    EXPECT_TRUE(std::filesystem::exists(dir / "科目分布.xlsx"));
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
