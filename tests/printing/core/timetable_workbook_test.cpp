// The timetable pages in a workbook: widths, heights, merges, the corner, the subtitle's runs,
// the cell texts and their alignment, a school without morning periods, two pages read back
// from the saved file, and a small school's every page saved as libxlsxwriter itself writes it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/workbook/workbook_reader.h"
#include "printing/core/page_fixture.h"
#include "printing/core/print_lists.h"
#include "printing/core/print_settings.h"
#include "printing/core/timetable_workbook.h"
#include "printing/print_school.h"
#include "support/fake_measurer.h"
#include "support/library_rich_strings.h"
#include "support/openpyxl_check.h"
#include "support/temp_dir.h"

namespace {

// Any value that is not a string, a blank cell included, reads as an empty string, so a test
// cannot tell a missing cell from an empty text.
std::string Text(const Workbook& wb, int row, int col) {
    const CellValue v = wb.value(row, col);
    return v.Is<std::string>() ? v.Get<std::string>() : std::string();
}

bool Merged(const Workbook& wb, int r1, int c1, int r2, int c2) {
    // Only an exact range counts. A larger merge that covers these cells does not match.
    const CellRange want(r1, c1, r2, c2);
    return std::find(wb.merges().begin(), wb.merges().end(), want) != wb.merges().end();
}

// The weight defaults to 400, the normal weight. Tests pass 700 where they need a bold run.
LogFont Font(int height, const std::string& face = "宋体", int weight = 400) {
    LogFont lf;
    lf.lfHeight = height;
    lf.lfFaceName = face;
    lf.lfWeight = weight;
    return lf;
}

// The fixture page, cells laid out and fonts fitted, 96 dpi.
CPrintCourseDoc FittedPage(int days, int z, int m, int a, int e) {
    // The layout is recalculated before the fonts are fitted with the fake measurer, the same
    // order the two-page test uses when it edits cells.
    CPrintCourseDoc page = BuiltPage(days, z, m, a, e);
    page.RecalcKejieLayout(0);
    page.FitFonts(FakeMeasurer());
    return page;
}

TEST(TimetableWorkbook, PageGeometry) {
    // The arguments are 7 days, 1 morning-reading period, 4 morning, 4 afternoon and 2 evening
    // periods. That gives 2 label columns plus 7 day columns, 9 in all.
    const CPrintCourseDoc page = FittedPage(7, 1, 4, 4, 2);
    Workbook wb = Workbook::create();
    WriteTimetablePages(wb, page, {page}, ExcelFontScale(96));
    const double k = kExcelColumnPerPixel;
    // Column widths are pixel widths times kExcelColumnPerPixel: 42 and 68 pixels for the two
    // label columns and 122 pixels for each day.
    EXPECT_NEAR(*wb.columnWidth(1), 42 * k, 1e-9);
    EXPECT_NEAR(*wb.columnWidth(2), 68 * k, 1e-9);
    for (int c = 3; c <= 9; ++c) EXPECT_NEAR(*wb.columnWidth(c), 122 * k, 1e-9) << c;
    // Column 10 is past the last day, so no width is set on it.
    EXPECT_FALSE(wb.columnWidth(10));
    EXPECT_NEAR(*wb.rowHeight(1), 38.09, 0.01);
    EXPECT_NEAR(*wb.rowHeight(5), 30.76, 0.01);
    // The rows are title, owner line, heading, 1 morning-reading, 4 morning, noon break, 4
    // afternoon, after school and 2 evening: 3+1+4+1+4+1+2 = 16.
    EXPECT_EQ(TimetablePageRows(page), 16);
    // The row just after a page's 16 rows is set to zero height. In the two-page test the next
    // page starts at row N+2, one row after this one.
    EXPECT_EQ(*wb.rowHeight(17), 0);

    EXPECT_TRUE(Merged(wb, 1, 1, 1, 9));
    EXPECT_TRUE(Merged(wb, 2, 1, 2, 9));
    EXPECT_TRUE(Merged(wb, 3, 1, 3, 2));
    EXPECT_TRUE(Merged(wb, 4, 1, 4, 2));    // the one morning-reading period
    EXPECT_TRUE(Merged(wb, 5, 1, 8, 1));    // morning
    EXPECT_TRUE(Merged(wb, 9, 1, 9, 9));    // noon break
    EXPECT_TRUE(Merged(wb, 10, 1, 13, 1));  // afternoon
    EXPECT_TRUE(Merged(wb, 14, 1, 14, 9));  // after school
    EXPECT_TRUE(Merged(wb, 15, 1, 16, 1));  // evening

    // The corner cell holds the weekday label padded with spaces, a CRLF, then the period label.
    // It is left-aligned and has a down diagonal, so the two labels sit on either side of the
    // line.
    EXPECT_EQ(Text(wb, 3, 1), "          星期\r\n课节");
    EXPECT_EQ(wb.style(3, 1).hAlign, HAlign::Left);
    EXPECT_TRUE(wb.style(3, 1).diagonalDown);
    EXPECT_TRUE(wb.style(16, 9).border);
    // The title and owner rows carry no border; the grid from the heading down to the last cell
    // does.
    EXPECT_FALSE(wb.style(2, 1).border);
    EXPECT_EQ(Text(wb, 3, 3), "星期一");
    EXPECT_EQ(Text(wb, 4, 1), "早 读");
    EXPECT_FALSE(wb.style(4, 1).font.bold.has_value());
    EXPECT_EQ(Text(wb, 5, 1), "上\r\n\r\n午");
    EXPECT_EQ(Text(wb, 5, 2), "第1节");
    EXPECT_EQ(Text(wb, 9, 1), page.wujian.str);
    EXPECT_EQ(Text(wb, 15, 1), "晚\r\n\r\n上");
    EXPECT_EQ(Text(wb, 1, 1), page.zhutitle.str);
    // A page whose owner name, subjects and total were never set writes an empty owner line.
    EXPECT_EQ(Text(wb, 2, 1), "");  // no owner line yet
}

TEST(TimetableWorkbook, SubtitleRuns) {
    struct Case {
        std::string subjects;
        double total;
        int totalStart;
    };
    // The owner line is 8 units long, the subjects 9.
    for (const Case& c : {Case{"", 12.5, 8 + 43}, Case{" 任教科目:语文 ", 8, 8 + 23 + 9 + 5}}) {
        CPrintCourseDoc page = FittedPage(5, 0, 4, 4, 0);
        page.futitle.name = "  教师: 张三";
        page.futitle.subjects = c.subjects;
        page.futitle.total = c.total;
        page.futitle.date = DateTime::FromFields(2026, 9, 1);
        // Only the fourth font is bold (700). The total's run uses it, which is why the test
        // checks that run's bold flag.
        for (int i = 0; i < 4; ++i) page.futitle.lf[i] = Font(20 + i, "黑体", i == 3 ? 700 : 400);
        Workbook wb = Workbook::create();
        // At a font scale of 0.75 the first font's height of 20 becomes the 15.0 point size
        // checked on the first run.
        WriteTimetablePages(wb, page, {page}, 0.75);
        const std::string text = Text(wb, 2, 1);
        // The total is cast to int, so the 12.5 case prints 12.
        const std::string total = "总节数:" + std::to_string(static_cast<int>(c.total));
        EXPECT_NE(text.find(total + " 节"), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - std::string("2026年9月1日").size()), "2026年9月1日");
        const auto runs = wb.runs(2, 1);
        // With no subjects there are three runs; with subjects a fourth run is inserted before the
        // total. That is why the total's run index moves from 1 to 2.
        ASSERT_EQ(runs.size(), c.subjects.empty() ? 3u : 4u);
        EXPECT_EQ(runs[0].start, 3);
        EXPECT_EQ(runs[0].length, 8);
        EXPECT_EQ(runs[0].font.size, 15.0);
        const RichRun& totalRun = runs[c.subjects.empty() ? 1 : 2];
        EXPECT_EQ(totalRun.start, c.totalStart);
        EXPECT_EQ(totalRun.length, static_cast<int>(WorkbookTextLength(total)));
        EXPECT_EQ(totalRun.font.bold, true);
        if (!c.subjects.empty()) {
            EXPECT_EQ(runs[1].start, 8 + 23);
        }
        EXPECT_EQ(runs.back().length, static_cast<int>(WorkbookTextLength("2026年9月1日")));
    }
}

TEST(TimetableWorkbook, CellTextsRunsAndAlignment) {
    // A line with a zero-width rectangle is treated as having no room on the page and is left out
    // of the cell text. The font height 16+i gives each line of a block its own size.
    const auto line = [](COURSEBIAOKEJIE& c, int b, int i, std::string s, bool placed = true) {
        c.text[b].str[i] = std::move(s);
        c.text[b].rct[i] = placed ? Rect{0, 0, 50, 20} : Rect{0, 0, 0, 20};
        c.text[b].lf[i] = Font(16 + i);
    };
    Workbook wb = Workbook::create();
    COURSEBIAOKEJIE ordinary;
    ordinary.type = 1;
    line(ordinary, 0, 0, "语文");
    line(ordinary, 0, 1, "张三");
    line(ordinary, 0, 2, "[实1]", false);  // no room on the page
    WriteKejieToExcel(wb, 1, 1, ordinary, 0.75);
    EXPECT_EQ(Text(wb, 1, 1), "语文\n张三");
    ASSERT_EQ(wb.runs(1, 1).size(), 2u);
    EXPECT_EQ(wb.runs(1, 1)[1].start, 3);
    EXPECT_EQ(wb.runs(1, 1)[1].length, 3);
    // The second line's font height of 17, times the 0.75 scale, gives 12.75 points.
    EXPECT_EQ(wb.runs(1, 1)[1].font.size, 12.75);
    EXPECT_TRUE(wb.style(1, 1).wrap);

    COURSEBIAOKEJIE oddOnly;
    oddOnly.type = 3;
    line(oddOnly, 0, 0, "语文");
    line(oddOnly, 0, 1, "张三(单)");
    WriteKejieToExcel(wb, 2, 1, oddOnly, 1);
    // A type-3 cell with only the first block filled is left-aligned. One with only the second
    // block filled is right-aligned, and one with both has its blocks joined side by side line by
    // line, with no alignment set.
    EXPECT_EQ(wb.style(2, 1).hAlign, HAlign::Left);

    COURSEBIAOKEJIE evenOnly;
    evenOnly.type = 3;
    line(evenOnly, 1, 0, "数学");
    line(evenOnly, 1, 1, "李四(双)");
    WriteKejieToExcel(wb, 3, 1, evenOnly, 1);
    EXPECT_EQ(Text(wb, 3, 1), "数学\n李四(双)");
    EXPECT_EQ(wb.style(3, 1).hAlign, HAlign::Right);

    COURSEBIAOKEJIE pair = oddOnly;
    line(pair, 1, 0, "数学");
    line(pair, 1, 1, "李四(双)");
    WriteKejieToExcel(wb, 4, 1, pair, 1);
    EXPECT_EQ(Text(wb, 4, 1), "语文 数学\n张三(单) 李四(双)");
    EXPECT_FALSE(wb.style(4, 1).hAlign.has_value());

    COURSEBIAOKEJIE selfStudy;
    selfStudy.type = 4;
    line(selfStudy, 0, 0, "自习");
    // A type-4 cell skips its second line, so "ignored" never appears in the text.
    line(selfStudy, 0, 1, "ignored");
    line(selfStudy, 0, 2, "[实1]");
    WriteKejieToExcel(wb, 5, 1, selfStudy, 1);
    EXPECT_EQ(Text(wb, 5, 1), "自习\n[实1]");

    // A default, empty cell still gets the wrap style but no text and no runs.
    WriteKejieToExcel(wb, 6, 1, COURSEBIAOKEJIE{}, 1);
    EXPECT_EQ(Text(wb, 6, 1), "");
    EXPECT_TRUE(wb.runs(6, 1).empty());
    EXPECT_TRUE(wb.style(6, 1).wrap);
}

TEST(TimetableWorkbook, FontsStayInExcelsRange) {
    // A zero or negative height leaves the size unset. Heights whose scaled size would pass 409
    // are held at 409, and very small ones are raised to at least 1.
    EXPECT_FALSE(ExcelFont(Font(0), 0.75).size.has_value());
    EXPECT_FALSE(ExcelFont(Font(-21), 0.75).size.has_value());
    EXPECT_EQ(ExcelFont(Font(100000), 0.75).size, 409.0);
    EXPECT_EQ(ExcelFont(Font(1), 0.75).size, 1.0);
    // An empty face name leaves the font name unset rather than writing an empty name.
    EXPECT_FALSE(ExcelFont(Font(10, ""), 1).name.has_value());
    // A zero dpi gives a scale of 1; 96 dpi gives 0.75.
    EXPECT_EQ(ExcelFontScale(0), 1.0);
    EXPECT_EQ(ExcelFontScale(96), 0.75);
}

TEST(TimetableWorkbook, SchoolWithoutMorningKeepsItsLabelColumn) {
    // With no morning periods, the first column takes its width from the afternoon label
    // rectangle, and the second column gets the rest of the heading's width.
    const CPrintCourseDoc page = FittedPage(5, 0, 0, 4, 2);
    ASSERT_GT(page.wubieCol[2].rct.Width(), 0);
    Workbook wb = Workbook::create();
    WriteTimetablePages(wb, page, {page}, 0.75);
    EXPECT_NEAR(*wb.columnWidth(1), page.wubieCol[2].rct.Width() * kExcelColumnPerPixel, 1e-9);
    EXPECT_NEAR(*wb.columnWidth(2), (page.head.rct.Width() - page.wubieCol[2].rct.Width()) * kExcelColumnPerPixel,
                1e-9);
    EXPECT_GT(*wb.columnWidth(1), 1);
    // Afternoon from row 4, the after-school row, the evening.
    EXPECT_TRUE(Merged(wb, 4, 1, 7, 1));
    EXPECT_TRUE(Merged(wb, 8, 1, 8, 7));
    EXPECT_EQ(Text(wb, 8, 1), page.kewai.str);
    EXPECT_TRUE(Merged(wb, 9, 1, 10, 1));

    // No weekday at all: the label columns only, nothing raises.
    const CPrintCourseDoc empty = FittedPage(0, 0, 4, 0, 0);
    Workbook none = Workbook::create();
    WriteTimetablePages(none, empty, {empty}, 0.75);
    EXPECT_FALSE(none.columnWidth(3));
}

TEST(TimetableWorkbook, NothingCollectedKeepsTheColumnWidths) {
    const CPrintCourseDoc page = FittedPage(7, 1, 4, 4, 2);
    Workbook wb = Workbook::create();
    // With an empty page list no cell is written, but the column widths still come from the layout
    // page.
    WriteTimetablePages(wb, page, {}, 0.75);
    EXPECT_TRUE(wb.cells().empty());
    EXPECT_TRUE(wb.columnWidth(1));
    EXPECT_TRUE(wb.columnWidth(9));
}

TEST(TimetableWorkbook, TwoPagesSavedAndReadBack) {
    CPrintCourseDoc first = FittedPage(5, 0, 4, 4, 0);
    STR3_RCT blocks[2];
    blocks[0].str[0] = "语文";
    blocks[0].str[1] = "张三";
    first.futitle.name = "  班级: 一班";
    // Only the first block's two strings are set. Changing the first string before each later call
    // puts a different subject in each cell while keeping the same teacher.
    first.SetKejieText(Timeslice{1, 1, 1}, blocks, 1);
    first.RecalcKejieLayout(0);
    first.FitFonts(FakeMeasurer());
    CPrintCourseDoc second = first;
    second.futitle.name = "  班级: 二班";
    blocks[0].str[0] = "数学";
    second.SetKejieText(Timeslice{1, 1, 1}, blocks, 1);
    blocks[0].str[0] = "英语";
    second.SetKejieText(Timeslice{5, 4, 2}, blocks, 1);
    second.RecalcKejieLayout(0);
    second.FitFonts(FakeMeasurer());

    Workbook wb = Workbook::create();
    // The second page supplies the column and row layout, and both pages are written one below the
    // other.
    WriteTimetablePages(wb, second, {first, second}, 0.75);
    const int N = TimetablePageRows(first);
    // Five days with 4 morning and 4 afternoon periods and no morning-reading or evening rows: 3
    // head rows, 8 period rows and the noon row.
    ASSERT_EQ(N, 3 + 8 + 1);
    TempDir dir;
    const std::string path = (dir / "课程表.xlsx").string();
    // save returns an error only on failure, so no value means the file was written.
    ASSERT_FALSE(wb.save(path).has_value());
    WorkbookError error;
    const auto sheet = ReadFirstSheet(path, &error);
    ASSERT_TRUE(sheet) << error.description;
    const auto at = [&](int row, int col) {
        // The sheet is indexed from its own origin, so workbook rows and columns are shifted to
        // 1-based sheet coordinates.
        const CellValue v = sheet->at(row - sheet->originRow() + 1, col - sheet->originCol() + 1);
        return v.Is<std::string>() ? v.Get<std::string>() : std::string();
    };
    // The second page's title row is N+2, one row past the first page's N rows and the zero-height
    // separator.
    for (int R : {1, N + 2}) {
        EXPECT_EQ(at(R, 1), first.zhutitle.str) << R;
        EXPECT_EQ(at(R + 2, 1), "          星期\r\n课节") << R;
        EXPECT_EQ(at(R + 2, 3), "星期一") << R;
        EXPECT_EQ(at(R + 3, 2), "第1节") << R;
    }
    EXPECT_EQ(at(2, 1).find("    班级: 一班"), 0u);
    EXPECT_EQ(at(N + 3, 1).find("    班级: 二班"), 0u);
    EXPECT_EQ(at(4, 3), "语文\n张三");
    // Row N+5 is the second page's first period row and column 3 its first day, where the second
    // page's first cell holds the math entry.
    EXPECT_EQ(at(N + 5, 3), "数学\n张三");
    // Afternoon period 4 of day 5: after the four morning rows and the noon break.
    EXPECT_EQ(at(N + 2 + 2 + 4 + 1 + 4, 7), "英语\n张三");
}

TEST(TimetableWorkbook, SmallSchoolFileIsTheLibrarysOwnAndReadsBack) {
    SchoolDoc school;
    BuildPrintSchool(school);
    const PageGeometry screen = PageRectFor(COURSEBIAOYEMIAN{}, 96, 96);
    CPrintCourseDoc shown;
    shown.ChushiHuaBiao(school.GetSchoolInfo(), screen.page.left, screen.page.top, screen.page.right,
                        screen.page.bottom);
    const CourseDocData& data = school.Data();
    auto ids = [](const auto& table) {
        std::vector<std::string> out;
        for (int i = 0; i < table.GetCount(); ++i) out.push_back(table.GetAt(i).ID);
        return out;
    };
    // Every class, teacher and classroom page: ordinary, combined-class and odd/even cells.
    std::vector<CPrintCourseDoc> pages;
    // Pages are collected for each class, teacher and classroom ID in the document's working
    // tables and appended in that order.
    for (const auto& [kind, list] : {std::pair{kPrintBanji, ids(data.BanjiInfo.working)},
                                     std::pair{kPrintTeacher, ids(data.TeacherInfo.working)},
                                     std::pair{kPrintJiaoshiBanji, ids(data.JiaoshiBanjiInfo.working)}}) {
        for (CPrintCourseDoc& page : CollectPages(school, shown, true, kind, list, FakeMeasurer()))
            pages.push_back(std::move(page));
    }
    // The built school yields six pages in total across the three kinds.
    ASSERT_EQ(pages.size(), 3u + 2u + 1u);
    Workbook wb = Workbook::create();
    // The last page collected serves as the layout for the whole sheet.
    WriteTimetablePages(wb, pages.back(), pages, ExcelFontScale(96));
    const auto rich = std::count_if(wb.cells().begin(), wb.cells().end(),
                                    [](const auto& entry) { return !entry.second.runs.empty(); });
    // More than six cells must carry rich-text runs, so the comparison below covers rich strings
    // and not only plain ones.
    ASSERT_GT(rich, 6);

    TempDir dir;
    const std::string ours = (dir / "ours.xlsx").string();
    const std::string library = (dir / "library.xlsx").string();
    ASSERT_FALSE(wb.save(ours).has_value());
    // The same workbook is also saved through the library's own rich-string path. The comparison
    // script exits with 0 only when the two files' parts match.
    ASSERT_FALSE(SaveWithLibraryRichStrings(wb, library).has_value());
    const PythonRun same = RunXlsxPartsComparison(dir.path(), ours, library);
    EXPECT_EQ(same.rc, 0) << same.output;

    WorkbookError error;
    const auto sheet = ReadFirstSheet(ours, &error);
    ASSERT_TRUE(sheet) << error.description;
    ASSERT_EQ(sheet->originRow(), 1);
    ASSERT_EQ(sheet->originCol(), 1);
    for (const auto& [key, cell] : wb.cells()) {
        // A cell key packs the row above bit 16 and the column in the low 16 bits.
        const int row = static_cast<int>(key >> 16);
        const int col = static_cast<int>(key & 0xFFFF);
        const CellValue got = sheet->at(row, col);
        // The sheet holds texts only; an empty one, like a cell with a style alone, is blank.
        ASSERT_FALSE(cell.value.Is<double>());
        // Non-empty texts must read back unchanged. Empty texts and style-only cells must read
        // back as null.
        if (cell.value.Is<std::string>() && !cell.value.Get<std::string>().empty())
            EXPECT_EQ(got.Is<std::string>() ? got.Get<std::string>() : "<not text>", cell.value.Get<std::string>())
                << row << "," << col;
        else
            EXPECT_TRUE(got.IsNull()) << row << "," << col;
    }
}

}  // namespace

