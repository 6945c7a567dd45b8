// The whole-school sheets on the worked example (5 days, 1 + 4 + 3 + 0 periods, 3 classes),
// the texts of one class at one slot, and schools without classes or periods.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/exception.h"
#include "printing/core/school_workbooks.h"
#include "support/school_builder.h"

namespace {

// Cells that hold anything but a string read as empty, so both null and non-string cells compare
// equal to "".
std::string Text(const Workbook& wb, int row, int col) {
    const CellValue v = wb.value(row, col);
    return v.Is<std::string>() ? v.Get<std::string>() : std::string();
}

// Only an exact merged range counts; a range inside a larger merge does not match.
bool Merged(const Workbook& wb, int r1, int c1, int r2, int c2) {
    return std::find(wb.merges().begin(), wb.merges().end(), CellRange(r1, c1, r2, c2)) != wb.merges().end();
}

// type and the last two fields default so most lessons need only id, class, subject, teacher and
// slot.
jgCourseAll L(const std::string& id, const std::string& banji, const std::string& subject, const std::string& teacher,
              Timeslice ts, int type, int ds = 0, const std::string& room = {}) {
    jgCourseAll l;
    l.id = id;
    l.banji = banji;
    l.subject = subject;
    l.teacher = teacher;
    l.ts = ts;
    l.type = type;
    l.ds = ds;
    l.JiaoshiBanji = room;
    return l;
}

class SchoolSheets : public ::testing::Test {
protected:
    void SetUp() override {
        // Five days of 1 + 4 + 3 + 0 periods make 8 periods a day, which fixes the row and column
        // counts checked below.
        doc.Week(5, 1, 4, 3, 0);
        doc.Class("00101", 40, "一班").Class("00102", 40, "二班").Class("00201", 40, "三班");
        doc.Subject("S1", 1, "语文").Subject("S2", 1, "数学").Subject("S3", 4, "自习");
        doc.Teacher("T1", "张三").Teacher("T2", "李四");
        doc.Room("R0101", 50, "实验楼101");
        // The room's third field is left empty, which the first CellTexts case expects to show the
        // full name 实验楼101 in brackets.
        doc.Mut().JiaoshiBanjiInfo.working.Update(jgJiaoshiBanjiInfo{"R0101", "实验楼101", "", 50});
        doc.Lesson(L("00001", "00101", "S1", "T1", Ts(1, 1, 1), 1, 0, "R0101"));
        doc.Lesson(L("00002", "00101", "S2", "T2", Ts(1, 2, 1), 3, 0));
        doc.Lesson(L("00003", "00102", "S2", "T2", Ts(1, 1, 1), 2));
        doc.Lesson(L("00004", "00201", "S2", "T2", Ts(1, 1, 1), 2));
        doc.Lesson(L("00005", "00102", "S3", "", Ts(5, 3, 2), 4));
        doc.Lesson(L("00006", "00201", "S1", "T1", Ts(2, 1, 0), 3, 1));
        doc.Lesson(L("00007", "00201", "S2", "T2", Ts(2, 1, 0), 3, 0));
    }
    SchoolDoc doc;
};

TEST_F(SchoolSheets, CellTexts) {
    using T = SchoolCellTexts;
    struct Case {
        std::string banji;
        Timeslice ts;
        std::optional<T> texts;
    };
    const Case cases[] = {
        {"00101", Ts(1, 1, 1), T{"语文[实验楼101] ", "张三 "}},    // room without a short name
        {"00101", Ts(1, 2, 1), T{" 数学", " 李四(双)"}},            // only the even week
        {"00102", Ts(1, 1, 1), T{"数学 ", "李四(合班) "}},          // combined class
        {"00101", Ts(3, 1, 1), std::nullopt},                      // no lesson
        {"00102", Ts(5, 3, 2), T{"自习 ", " "}},                    // self-study
        {"00201", Ts(2, 1, 0), T{"语文 数学", "张三(单) 李四(双)"}},  // the odd week first
    };
    // Each result pairs a subject line with a teacher line. Type 3 lessons put an odd half before
    // a single space and an even half after it, so an even-only lesson starts with the space;
    // other types end with a trailing space.
    for (const Case& c : cases) EXPECT_EQ(SchoolCellTextsFor(doc, c.banji, c.ts), c.texts) << c.banji;
}

TEST_F(SchoolSheets, ClassesAcross) {
    Workbook wb = Workbook::create();
    // Column A holds weekdays, B half-days, C periods and D on the classes. With 2 rows per
    // period, each weekday takes 8 × 2 = 16 rows plus a separator row across A to F.
    WriteClassesAcross(wb, doc, 2, 12);
    EXPECT_EQ(wb.freeze(), (CellPos{2, 4}));
    EXPECT_EQ(Text(wb, 1, 4), "一班");
    EXPECT_EQ(Text(wb, 1, 6), "三班");
    EXPECT_TRUE(Merged(wb, 2, 1, 17, 1));
    EXPECT_EQ(Text(wb, 2, 1), "星期一");
    EXPECT_TRUE(Merged(wb, 2, 2, 3, 3));
    EXPECT_EQ(Text(wb, 2, 2), "早 读");
    EXPECT_TRUE(Merged(wb, 4, 2, 11, 2));
    EXPECT_EQ(Text(wb, 4, 2), "上\r\n\r\n午");
    EXPECT_TRUE(Merged(wb, 4, 3, 5, 3));
    EXPECT_EQ(Text(wb, 4, 3), "第1节");
    EXPECT_TRUE(Merged(wb, 12, 2, 17, 2));
    EXPECT_TRUE(Merged(wb, 18, 1, 18, 6));
    // Day 5 starts at 2 + 4 × 17 = 70 and ends at 85, with its separator at 86.
    EXPECT_TRUE(Merged(wb, 70, 1, 85, 1));
    EXPECT_TRUE(Merged(wb, 86, 1, 86, 6));
    // The last table cell is bordered in black and shrinks its text. The separator row after it
    // and the column past the last class have no border.
    EXPECT_TRUE(wb.style(85, 6).border);
    EXPECT_EQ(wb.style(85, 6).borderColor, XlColor::FromExcel(0));
    EXPECT_TRUE(wb.style(85, 6).shrink);
    EXPECT_FALSE(wb.style(86, 6).border);
    EXPECT_FALSE(wb.style(1, 7).border);
    EXPECT_EQ(wb.columnWidth(1), 6.0);
    EXPECT_EQ(wb.columnWidth(2), 6.0);
    EXPECT_EQ(wb.columnWidth(3), 10.0);
    EXPECT_EQ(wb.columnWidth(4), 12.0);
    EXPECT_EQ(Text(wb, 4, 4), "语文[实验楼101] ");
    EXPECT_EQ(Text(wb, 5, 4), "张三 ");
    EXPECT_EQ(Text(wb, 5, 5), "李四(合班) ");
    EXPECT_EQ(Text(wb, 6, 4), " 数学");
    // Class 00102 has no lesson at day 1, period 2, so its cell stays null rather than holding an
    // empty string.
    EXPECT_TRUE(wb.value(6, 5).IsNull());
}

TEST_F(SchoolSheets, SchoolAffairsLog) {
    Workbook wb = Workbook::create();
    // With 3 rows per period, a weekday takes 24 rows (2 to 25) and day 5 starts at 2 + 4 × 25 =
    // 102. The class column width follows the last argument, 8.
    WriteClassesAcross(wb, doc, 3, 8);
    EXPECT_TRUE(Merged(wb, 2, 1, 25, 1));
    EXPECT_TRUE(Merged(wb, 2, 2, 4, 3));
    EXPECT_TRUE(Merged(wb, 5, 2, 16, 2));
    EXPECT_TRUE(Merged(wb, 5, 3, 7, 3));
    EXPECT_TRUE(Merged(wb, 26, 1, 26, 6));
    EXPECT_TRUE(Merged(wb, 102, 1, 125, 1));
    EXPECT_TRUE(wb.style(125, 6).border);
    EXPECT_FALSE(wb.style(126, 6).border);
    EXPECT_EQ(wb.columnWidth(4), 8.0);
    EXPECT_EQ(Text(wb, 5, 4), "语文[实验楼101] ");
    EXPECT_EQ(Text(wb, 6, 4), "张三 ");
    // The third row of each period is left blank.
    EXPECT_TRUE(wb.value(7, 4).IsNull());  // room for the log
}

TEST_F(SchoolSheets, ClassesDown) {
    Workbook wb = Workbook::create();
    // Classes run down in pairs of rows from row 4. Each weekday takes 8 period columns plus a
    // 2-wide spacer column merged down all rows, 9 columns in all.
    WriteClassesDown(wb, doc);
    EXPECT_EQ(wb.freeze(), (CellPos{4, 2}));
    EXPECT_TRUE(Merged(wb, 4, 1, 5, 1));
    EXPECT_TRUE(Merged(wb, 8, 1, 9, 1));
    EXPECT_EQ(Text(wb, 8, 1), "三班");
    EXPECT_TRUE(Merged(wb, 1, 2, 1, 9));
    EXPECT_TRUE(Merged(wb, 2, 2, 3, 2));
    EXPECT_EQ(Text(wb, 2, 2), "早 读");
    EXPECT_TRUE(Merged(wb, 2, 3, 2, 6));
    EXPECT_EQ(Text(wb, 2, 3), "上 午");
    EXPECT_EQ(Text(wb, 3, 3), "第1节");
    EXPECT_EQ(Text(wb, 3, 6), "第4节");
    EXPECT_TRUE(Merged(wb, 2, 7, 2, 9));
    EXPECT_TRUE(Merged(wb, 1, 10, 9, 10));
    EXPECT_EQ(wb.columnWidth(10), 2.0);
    // Day 5 covers 2 + 4 × 9 = 38 to 45, and its spacer is column 46.
    EXPECT_TRUE(Merged(wb, 1, 38, 1, 45));   // AL1:AS1
    EXPECT_TRUE(Merged(wb, 1, 46, 9, 46));   // AT1:AT9
    EXPECT_TRUE(wb.style(9, 45).border);
    EXPECT_FALSE(wb.style(9, 46).border);
    EXPECT_EQ(wb.columnWidth(1), 12.0);
    // Period columns get no explicit width.
    EXPECT_FALSE(wb.columnWidth(3));
    EXPECT_EQ(Text(wb, 4, 3), "语文[实验楼101] ");
    EXPECT_EQ(Text(wb, 5, 3), "张三 ");
}

TEST(SchoolSheetsEdges, NoClassesAndNoPeriods) {
    SchoolDoc none;
    none.Week(2, 0, 2, 0, 0);
    Workbook across = Workbook::create();
    // Without classes, the across sheet's separator spans only A to C, and the down sheet's spacer
    // covers just the three header rows.
    WriteClassesAcross(across, none, 2, 12);
    EXPECT_TRUE(Merged(across, 6, 1, 6, 3));  // the separator spans A to C
    EXPECT_TRUE(across.style(5, 3).border);
    Workbook down = Workbook::create();
    WriteClassesDown(down, none);
    EXPECT_TRUE(Merged(down, 1, 4, 3, 4));

    SchoolDoc noPeriods;
    noPeriods.Week(5, 0, 0, 0, 0).Class("00101", 40, "一班");
    // Without periods no weekday block is written: no merges and no borders. The class header and
    // the freeze position are still set.
    for (int r : {2, 3}) {
        Workbook wb = Workbook::create();
        WriteClassesAcross(wb, noPeriods, r, 12);
        EXPECT_EQ(Text(wb, 1, 4), "一班");
        EXPECT_TRUE(wb.merges().empty());
        EXPECT_FALSE(wb.style(1, 1).border);
        EXPECT_EQ(wb.freeze(), (CellPos{2, 4}));
    }
    Workbook wb = Workbook::create();
    WriteClassesDown(wb, noPeriods);
    EXPECT_EQ(Text(wb, 4, 1), "一班");
    EXPECT_EQ(wb.merges().size(), 1u);
    EXPECT_FALSE(wb.style(1, 1).border);
}

TEST_F(SchoolSheets, AMissingSubjectRaises) {
    doc.Lesson(L("00009", "00102", "S9", "T1", Ts(4, 1, 1), 1));
    Workbook wb = Workbook::create();
    // A lesson whose subject id has no record makes the whole sheet write throw
    // InvalidArgException.
    EXPECT_THROW(WriteClassesAcross(wb, doc, 2, 12), InvalidArgException);
}

}  // namespace
