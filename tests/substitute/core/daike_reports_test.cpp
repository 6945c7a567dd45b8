// Statistics parameters, the substitute reports, the exchange sheet and its import plan.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/format.h"
#include "platform/profile.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_show.h"
#include "substitute/core/daike_reports.h"
#include "substitute/core/daike_tongji_canshu.h"
#include "support/openpyxl_check.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

// Every test date falls in 2024, so the exported sheet shows dates such as "2024-09-02".
DateTime D(int m, int d, int h = 0) { return DateTime::FromFields(2024, m, d, h); }

// Fills every field the reports and the exchange sheet read. The class list is passed through
// unchanged.
jgDaike Rec(const std::string& q, const std::string& d, const DateTime& riqi, Timeslice ts,
            const std::string& type, const std::string& banji = "一班", int zhouci = 1) {
    jgDaike r;
    r.qTeacher = q, r.DTeacher = d, r.riqi = riqi, r.ts = ts, r.xingzhi = type, r.banji = banji;
    r.subject = "语文", r.yuanyin = "生病", r.beizhu = "无", r.zhouci = zhouci;
    // banjiNum is one more than the number of commas: "一班,二班,三班" has two commas, so 3, and a
    // single class gives 1.
    r.banjiNum = 1 + static_cast<int>(std::count(banji.begin(), banji.end(), ','));
    return r;
}

// The IDs are inserted with "002" first, yet the totals header puts 001's name before 002's, so
// report columns do not follow insertion order.
QingjiaXingzhiIndex Types() {
    QingjiaXingzhiIndex t;
    t.Insert({"002", "事假", ""});
    t.Insert({"001", "病假", ""});
    return t;
}

// The detail report and the import plan take this structure to write a Timeslice as text and to
// check slot codes.
SchoolStructure School() {
    SchoolDoc doc;
    doc.Week(5, 0, 4, 4, 0);
    return doc.GetSchoolInfo();
}

// Teacher A: two records of 001, one of three classes; teacher B: one record of 002.
DaikeIndex WorkedExample() {
    // B's record has zhouci 0, which the detail report prints as "第0周". Each record has its own
    // date.
    DaikeIndex shown;
    shown.Insert(Rec("A", "C", D(9, 2), Ts(1, 1, 1), "001"));
    shown.Insert(Rec("A", "D", D(9, 3), Ts(2, 2, 1), "001", "一班,二班,三班"));
    shown.Insert(Rec("B", "C", D(9, 4), Ts(3, 1, 2), "002", "二班", 0));
    return shown;
}

// Gives a sentinel for non-text cells, so a number where text is expected fails the comparison
// instead of throwing.
std::string Text(const Workbook& wb, int row, int col) {
    const CellValue v = wb.value(row, col);
    return v.Is<std::string>() ? v.Get<std::string>() : std::string("<not text>");
}
// -999 is the sentinel for a cell that does not hold a double.
double Number(const Workbook& wb, int row, int col) {
    const CellValue v = wb.value(row, col);
    return v.Is<double>() ? v.Get<double>() : -999.0;
}

// The chooser points into the temp directory and the opener only records, so nothing is launched.
// If the outcome is not Opened, the failure is recorded and the path is whatever showWorkbook left
// in it.
std::string Saved(const Workbook& wb, const char* name, const TempDir& dir) {
    FolderTargetChooser chooser(dir.path().string());
    RecordingOpener opener;
    std::string path;
    EXPECT_EQ(showWorkbook(wb, name, chooser, opener, &path), ShowOutcome::Opened);
    return path;
}

TEST(DaikeTongjiCanshu, ParametersFileAndWeights) {
    TempDir dir;
    const auto ini = dir / "Course.ini";
    DaikeIndex three;
    three.Insert(Rec("A", "C", D(9, 2), Ts(1, 1, 1), "001", "一班,二班,三班"));

    // No file: 0 and mode 1, a record of three classes weighs 1.
    DaikeTongjiCanshu p;
    // With no file, the fields end at xishu 0 and fangshi 1.
    LoadDaikeTongjiCanshu(ini, p);
    EXPECT_EQ(p.xishu, 0.0);
    EXPECT_EQ(p.fangshi, 1);
    EXPECT_DOUBLE_EQ(three.CountQingjiaJieshu("A", "", p.xishu, p.fangshi), 1.0);

    // 0.5 with mode 2: written as 50 and 2 (coefficient first), read back, three classes 2.5.
    {
        // A second section is written first, so the save can be shown to keep it: left=15 is read
        // back after saving.
        std::ofstream out(ini);
        out << "[Print_canshu]\r\nleft=15\r\n";
    }
    SaveDaikeTongjiCanshu(ini, {0.5, 2});
    std::ifstream in(ini);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // find returns npos, the largest size_t, for a missing key, so these ordering checks alone
    // would pass with fangshi absent; the next check catches that case.
    EXPECT_LT(file.find("[jgDaike_TongjiCanshu]"), file.find("xishu=50"));
    EXPECT_LT(file.find("xishu=50"), file.find("fangshi=2"));
    EXPECT_NE(file.find("fangshi=2"), std::string::npos) << file;
    EXPECT_EQ(GetProfileInt(ini, "Print_canshu", "left", 0), 15);
    DaikeTongjiCanshu back;
    LoadDaikeTongjiCanshu(ini, back);
    EXPECT_DOUBLE_EQ(back.xishu, 0.5);
    EXPECT_EQ(back.fangshi, 2);
    // With 0.5 and mode 2, one record of three classes weighs 2.5, that is 3 * 0.5 + 1.
    EXPECT_DOUBLE_EQ(three.CountQingjiaJieshu("A", "", back.xishu, back.fangshi), 2.5);

    // Hundredths toward zero, sign kept; the largest storable value survives.
    const struct {
        double typed;
        int stored;
        double read;
    } cases[] = {{0.257, 25, 0.25}, {0.29, 29, 0.29}, {-0.5, -50, -0.5}, {1.234, 123, 1.23},
                 {-21474836, -2147483600, -21474836}};
    for (const auto& c : cases) {
        SaveDaikeTongjiCanshu(ini, {c.typed, 3});
        // Reading the raw integer shows the stored form, not just the round trip.
        EXPECT_EQ(GetProfileInt(ini, "jgDaike_TongjiCanshu", "xishu", 0), c.stored) << c.typed;
        DaikeTongjiCanshu r;
        LoadDaikeTongjiCanshu(ini, r);
        EXPECT_DOUBLE_EQ(r.xishu, c.read) << c.typed;
    }

    // A mode outside 1-3 from the file weighs combined records 0; missing keys keep values.
    WriteProfileString(ini, "jgDaike_TongjiCanshu", "fangshi", "7");
    LoadDaikeTongjiCanshu(ini, p);
    EXPECT_EQ(p.fangshi, 7);
    EXPECT_DOUBLE_EQ(three.CountQingjiaJieshu("A", "", p.xishu, p.fangshi), 0.0);
    DaikeTongjiCanshu held{0.29, 3};
    // Loading from a file that does not exist leaves whatever values the struct already held.
    LoadDaikeTongjiCanshu(dir / "none.ini", held);
    EXPECT_DOUBLE_EQ(held.xishu, 0.29);
    EXPECT_EQ(held.fangshi, 3);
}

TEST(DaikeReports, DetailListsOfTheWorkedExample) {
    const DaikeIndex shown = WorkedExample();
    // true groups by absent teacher, so column 1 holds qTeacher. With 0.5 and mode 1, A's
    // three-class record weighs 2, so A's total is 1 + 2 = 3.
    const Workbook wb = BuildDaikeDetailReport(shown, true, Types(), School(), {0.5, 1});
    // Freezing at row 2, column 1 keeps the header row in view.
    EXPECT_EQ(wb.freeze(), (CellPos{2, 1}));
    const char* headers[] = {"请假教师", "代课教师", "课程内容", "原因", "代课日期", "代课性质", "周次", "备注", "合计"};
    // Column 9 is 6 wide here but 12 when there is no record.
    const double widths[] = {8, 8, 35, 35, 12, 8, 8, 8, 6};
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(Text(wb, 1, c), headers[c - 1]);
        EXPECT_EQ(wb.columnWidth(c), widths[c - 1]) << c;
        EXPECT_EQ(wb.style(1, c).hAlign, HAlign::Center);
    }
    EXPECT_EQ(Text(wb, 2, 1), "A");
    EXPECT_EQ(Text(wb, 2, 2), "C");
    // The content cell joins the slot text built from the school structure, the class list and the
    // subject.
    EXPECT_EQ(Text(wb, 3, 3), "星期二上午第2节 一班,二班,三班 语文");
    EXPECT_EQ(Text(wb, 3, 4), "生病");
    // The date is stored as a day number with a date format, not as text.
    EXPECT_EQ(Number(wb, 2, 5), D(9, 2).GetDays());
    EXPECT_EQ(wb.style(2, 5).numberFormat, "yyyy-mm-dd");
    // xingzhi holds the ID; the report writes the leave type's name.
    EXPECT_EQ(Text(wb, 2, 6), "病假");
    EXPECT_EQ(Text(wb, 4, 6), "事假");
    EXPECT_EQ(Text(wb, 2, 7), "第1周");
    EXPECT_EQ(Text(wb, 4, 7), "第0周");
    EXPECT_EQ(Text(wb, 2, 8), "无");
    // The only merge covers A's two rows in the total column; B's single row is not merged.
    EXPECT_EQ(wb.merges(), (std::vector<CellRange>{CellRange(2, 9, 3, 9)}));
    EXPECT_EQ(Number(wb, 2, 9), 3.0);
    EXPECT_EQ(Number(wb, 4, 9), 1.0);
    EXPECT_EQ(wb.style(2, 9).vAlign, VAlign::Center);
    EXPECT_EQ(wb.style(2, 3).hAlign, std::nullopt);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 9; ++c) {
            // Every cell of the header and the three data rows is bordered and shrinks to fit; the
            // check on row 5 shows the border stops at the last record.
            EXPECT_TRUE(wb.style(r, c).border && wb.style(r, c).shrink) << r << "," << c;
            EXPECT_EQ(wb.style(r, c).borderColor, XlColor::FromExcel(0));
        }
    EXPECT_FALSE(wb.style(5, 1).border);

    // By substitute: C's two records (two absent teachers) form one group, D's the other.
    const Workbook bySub = BuildDaikeDetailReport(shown, false, Types(), School(), {0.5, 1});
    EXPECT_EQ(Text(bySub, 1, 1), "代课教师");
    EXPECT_EQ(Text(bySub, 1, 9), "合计(节数)");
    EXPECT_EQ(Text(bySub, 2, 1) + Text(bySub, 2, 2) + Text(bySub, 3, 2) + Text(bySub, 4, 1), "CABD");
    EXPECT_EQ(bySub.merges(), (std::vector<CellRange>{CellRange(2, 9, 3, 9)}));
    EXPECT_EQ(Number(bySub, 2, 9), 2.0);
    EXPECT_EQ(Number(bySub, 4, 9), 2.0);

    // A mode outside 1-3: the combined record weighs 0.
    EXPECT_EQ(Number(BuildDaikeDetailReport(shown, true, Types(), School(), {0.5, 9}), 2, 9), 1.0);
}

TEST(DaikeReports, TotalsOfTheWorkedExample) {
    DaikeIndex shown = WorkedExample();
    // The totals report takes no school structure, since it prints no slot text.
    const Workbook wb = BuildDaikeTotalsReport(shown, true, Types(), {0.5, 1});
    EXPECT_EQ(wb.freeze(), (CellPos{2, 1}));
    // The first column names the grouping teacher, then comes one column per leave type, then the
    // total.
    EXPECT_EQ(Text(wb, 1, 1) + Text(wb, 1, 2) + Text(wb, 1, 3) + Text(wb, 1, 4), "请假教师病假事假总节数");
    EXPECT_EQ(wb.columnWidth(1), 12.0);
    EXPECT_EQ(wb.columnWidth(4), 8.0);
    EXPECT_EQ(Text(wb, 2, 1), "A");
    EXPECT_EQ((std::vector<double>{Number(wb, 2, 2), Number(wb, 2, 3), Number(wb, 2, 4)}), (std::vector<double>{3, 0, 3}));
    EXPECT_EQ(Text(wb, 3, 1), "B");
    EXPECT_EQ((std::vector<double>{Number(wb, 3, 2), Number(wb, 3, 3), Number(wb, 3, 4)}), (std::vector<double>{0, 1, 1}));
    EXPECT_EQ(wb.style(3, 3).hAlign, HAlign::Center);
    EXPECT_TRUE(wb.style(3, 4).border);
    // Unlike the detail report, totals cells are bordered but do not shrink.
    EXPECT_FALSE(wb.style(3, 4).shrink);
    EXPECT_FALSE(wb.style(4, 1).border);
    EXPECT_FALSE(wb.style(1, 5).border);

    // A substitute of two absent teachers is listed once; 2.5 stays a number.
    shown.Insert(Rec("B", "C", D(9, 5), Ts(4, 1, 1), "001", "一班,二班"));
    const Workbook bySub = BuildDaikeTotalsReport(shown, false, Types(), {0.5, 2});
    EXPECT_EQ(Text(bySub, 1, 1), "代课教师");
    EXPECT_EQ(Text(bySub, 2, 1) + Text(bySub, 3, 1), "CD");
    // C and D are the only substitutes, so row 4 stays empty.
    EXPECT_EQ(bySub.value(4, 1).IsNull(), true);
    EXPECT_EQ(Number(bySub, 2, 2), 3.0);  // 1 + (2 * 0.5 + 1)
    EXPECT_EQ(Number(bySub, 2, 3), 1.0);
    // C's total is 3 under 001 plus 1 under 002.
    EXPECT_EQ(Number(bySub, 2, 4), 4.0);
    EXPECT_EQ(Number(bySub, 3, 4), 2.5);  // 3 * 0.5 + 1
}

TEST(DaikeReports, NoRecordGivesTheHeaderOnly) {
    const DaikeIndex none;
    // Default parameters, since no record needs weighing.
    const Workbook detail = BuildDaikeDetailReport(none, true, Types(), School(), {});
    EXPECT_EQ(detail.columnWidth(9), 12.0);
    EXPECT_TRUE(detail.merges().empty());
    EXPECT_TRUE(detail.style(1, 9).border && detail.style(1, 9).shrink);
    EXPECT_FALSE(detail.style(2, 1).border);
    const Workbook totals = BuildDaikeTotalsReport(none, false, Types(), {});
    // One column per leave type appears even with no record.
    EXPECT_EQ(Text(totals, 1, 2) + Text(totals, 1, 3) + Text(totals, 1, 4), "病假事假总节数");
    EXPECT_TRUE(totals.style(1, 4).border);
    EXPECT_FALSE(totals.style(2, 1).border);
    // The exchange sheet has ten columns, the last one bordered even without data.
    const Workbook exchange = BuildDaikeExchangeSheet(none, Types());
    EXPECT_EQ(Text(exchange, 1, 10), "备注");
    EXPECT_TRUE(exchange.style(1, 10).border);
}

TEST(DaikeReports, UnknownLeaveTypeRaisesBeforeAnythingIsSaved) {
    DaikeIndex shown;
    shown.Insert(Rec("A", "C", D(9, 2), Ts(1, 1, 1), "009"));
    // Builders that turn the ID "009" into a name throw before any workbook exists to be shown;
    // the totals builder completes for this record.
    EXPECT_THROW(BuildDaikeDetailReport(shown, true, Types(), School(), {}), InvalidArgException);
    EXPECT_THROW(BuildDaikeExchangeSheet(shown, Types()), InvalidArgException);
    EXPECT_NO_THROW(BuildDaikeTotalsReport(shown, true, Types(), {}));
}

// The exchange sheet saved, checked by openpyxl, read back by the plan.
TEST(DaikeExchange, WrittenSheetReadsBackToTheSameRecords) {
    ScriptedHost host;
    host.Install();
    TempDir dir;
    DaikeIndex shown = WorkedExample();
    // The class "101" looks like a number, and the hour 14 tests that the time of day survives the
    // round trip. Sorted by substitute, this record lands in sheet row 4.
    shown.Insert(Rec("E", "C", D(9, 6, 14), Ts(5, 3, 2), "002", "101"));
    const std::string path = Saved(BuildDaikeExchangeSheet(shown, Types()), "代课数据.xlsx", dir);
    // The script checks the slot code written as a number (111), the date format, text format on
    // the leave-type column, and centring on some columns. It also checks thin borders on the
    // corner cells of the data block and none on row 6.
    const PythonRun run = RunOpenpyxlCheck(dir.path(), path, R"PY(
check("freeze", ws.freeze_panes, "A2")
check("headers", [ws.cell(1, c).value for c in range(1, 11)],
      ["代课教师", "请假教师", "班级", "课节", "科目", "原因", "代课日期", "代课性质", "周次", "备注"])
check("widths", [int(ws.column_dimensions[c].width) for c in "ABCDEFGHIJ"], [8, 8, 12, 8, 12, 35, 12, 8, 8, 8])
check("row 2", [ws.cell(2, c).value for c in (1, 2, 3, 4, 8, 9)], ["C", "A", "一班", 111, "病假", 1])
check("date", ws["G2"].value.strftime("%Y-%m-%d"), "2024-09-02")
check("formats", [ws["G2"].number_format, ws["H2"].number_format, ws["D2"].number_format],
      ["yyyy-mm-dd", "@", "General"])
check("align", [ws[c].alignment.horizontal for c in ("A2", "B2", "C2", "D2", "G2", "H2", "I2", "J2")],
      ["center", "center", None, None, "center", "center", "center", "center"])
check("text class", ws["C4"].value, "101")
for c in ("A1", "J1", "A5", "J5"):
    b = ws[c].border
    check(c + " border", [(s.style, s.color.rgb) for s in (b.left, b.right, b.top, b.bottom)], [("thin", "FF0000AA")] * 4)
check("A6 border", ws["A6"].border.left.style, None)
check("merges", list(ws.merged_cells.ranges), [])
)PY");
    EXPECT_EQ(run.rc, 0) << run.output;

    const auto sheet = ReadFirstSheet(path, nullptr);
    ASSERT_TRUE(sheet);
    // Into the timetable it came from: every row present.
    const DaikeImportPlan same = PlanDaikeImport(*sheet, Types(), shown, School());
    EXPECT_EQ(same.added, 0);
    EXPECT_EQ(same.present, 4);
    // With no rejected row, the summary has only the two count lines, joined by CRLF.
    EXPECT_EQ(DaikeImportSummary(same), "共导入成功0门代课\r\n有4门代课已有");
    // Into an empty table: every field back, in substitute order.
    const DaikeImportPlan fresh = PlanDaikeImport(*sheet, Types(), DaikeIndex{}, School());
    ASSERT_EQ(fresh.added, 4);
    ASSERT_EQ(fresh.records.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const jgDaike& got = fresh.records[static_cast<std::size_t>(i)];
        const jgDaike want = shown.GetAtByDTeacher(i);
        EXPECT_EQ(got.DTeacher + got.qTeacher + got.banji + got.subject + got.yuanyin + got.beizhu + got.xingzhi,
                  want.DTeacher + want.qTeacher + want.banji + want.subject + want.yuanyin + want.beizhu + want.xingzhi);
        EXPECT_EQ(got.ts.GetCode(), want.ts.GetCode());
        EXPECT_TRUE(got.riqi == want.riqi) << i;
        EXPECT_EQ(got.zhouci, want.zhouci);
        EXPECT_EQ(got.banjiNum, want.banjiNum);
        // leixing is 0 on every imported record.
        EXPECT_EQ(got.leixing, 0);
    }
}

// Dates another program wrote as text, year first, are read as those dates; an ambiguous
// or a nonsense text passes its row over, told after the counts.
TEST(DaikeExchange, TextDatesInTheYearFirstSpellings) {
    TempDir dir;
    // Year-first spellings with dash, slash, dot or 年月日 separators, with and without leading
    // zeros, some with a time to minutes or seconds.
    const char* const spellings[] = {
        "2024-10-15", "2024/10/15", "2024.10.15", "2024年10月15日", "2024-9-3", "2024/09/03",
        "2024.9.03",  "2024年9月3日", "2024.11.05 08:30", "2024年11月5日 8:30:15",
    };
    const char* const days[] = {
        "2024-10-15 00:00:00", "2024-10-15 00:00:00", "2024-10-15 00:00:00", "2024-10-15 00:00:00",
        "2024-09-03 00:00:00", "2024-09-03 00:00:00", "2024-09-03 00:00:00", "2024-09-03 00:00:00",
        "2024-11-05 08:30:00", "2024-11-05 08:30:15",
    };
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "代课教师");
    int r = 2;
    // Only columns 1-4, 7 and 8 are written; the import accepts rows with subject, reason, week
    // and remark left empty.
    const auto row = [&](int code, const std::string& date) {
        wb.setText(r, 1, "C");
        wb.setText(r, 2, "A");
        wb.setText(r, 3, "一班");
        wb.setNumber(r, 4, code);
        wb.setText(r, 7, date);
        wb.setText(r, 8, "病假");
        ++r;
    };
    // Each row gets its own slot code, so no two rows share slot, date and absent teacher.
    const int codes[] = {111, 112, 113, 114, 121, 122, 123, 124, 211, 212};
    for (int k = 0; k < 10; ++k) row(codes[k], spellings[k]);
    // Month-first text is refused, and so is a month of 13. These become sheet rows 12 and 13, the
    // numbers the summary reports.
    row(213, "3/1/2025");
    row(214, "2024年13月1日");
    const std::string path = (dir / "dates.xlsx").string();
    // A true result from save stops the test before reading back.
    ASSERT_FALSE(wb.save(path));
    const auto sheet = ReadFirstSheet(path, nullptr);
    ASSERT_TRUE(sheet);
    const DaikeImportPlan plan = PlanDaikeImport(*sheet, Types(), DaikeIndex{}, School());
    // Rejected rows add no record; the other ten keep sheet order.
    ASSERT_EQ(plan.records.size(), 10u);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(plan.records[static_cast<std::size_t>(k)].riqi.Format("%Y-%m-%d %H:%M:%S"), days[k]) << spellings[k];
    EXPECT_EQ(DaikeImportSummary(plan),
              "共导入成功10门代课\r\n有0门代课已有\r\n有2行未导入:第12行 代课日期\"3/1/2025\"不是有效日期;"
              "第13行 代课日期\"2024年13月1日\"不是有效日期");
}

// A school whose evenings are Monday to Thursday only: Friday evening is within its days and
// its evening's number of periods, but no period its timetable has, so a row on it is told.
TEST(DaikeExchange, AnEveningTheSchoolDoesNotHaveIsNoPeriod) {
    TempDir dir;
    SchoolDoc doc;
    // Only the Friday evening slot is dropped, so Thursday's 431 and Monday's 131 stay valid while
    // 531, in sheet row 3, is refused.
    doc.Week(5, 0, 4, 4, 1).DropSlot(Ts(5, 1, 3));
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "代课教师");
    const int codes[] = {431, 531, 131};
    for (int k = 0; k < 3; ++k) {
        const int r = k + 2;
        wb.setText(r, 1, "C");
        wb.setText(r, 2, "A");
        wb.setText(r, 3, "一班");
        wb.setNumber(r, 4, codes[k]);
        // The dates are 2024-10-14, 15 and 16.
        wb.setText(r, 7, "2024-10-1" + FormatInt(k + 4));
        wb.setText(r, 8, "病假");
    }
    const std::string path = (dir / "evenings.xlsx").string();
    ASSERT_FALSE(wb.save(path));
    const auto sheet = ReadFirstSheet(path, nullptr);
    ASSERT_TRUE(sheet);
    const DaikeImportPlan plan = PlanDaikeImport(*sheet, Types(), DaikeIndex{}, doc.GetSchoolInfo());
    std::vector<int> got;
    for (const jgDaike& r : plan.records) got.push_back(r.ts.GetCode());
    EXPECT_EQ(got, (std::vector<int>{431, 131}));
    EXPECT_EQ(DaikeImportSummary(plan), "共导入成功2门代课\r\n有0门代课已有\r\n有1行未导入:第3行 课节\"531\"不是有效课节");
}

// A sheet written cell by cell, starting at (top, left), as a user may prepare one.
struct SheetCase {
    const char* name;
    // A null CellValue leaves its cell empty.
    std::vector<std::vector<CellValue>> rows;  // data rows, columns A..J
    int added;
    int present;
    // zhouci is the value after import, so a week of 2.6 appears as 3.
    std::vector<std::string> check;  // per added record: DTeacher|qTeacher|banji|banjiNum|code|xingzhi|zhouci
    int top = 1;
    int left = 1;
};

// Subject, reason and remark are fixed. Integer arguments are written as numbers.
std::vector<CellValue> Row(CellValue a, CellValue b, CellValue c, CellValue code, CellValue date, CellValue type,
                           CellValue week = 2) {
    return {a, b, c, code, "语文", "病", date, type, week, "备"};
}

TEST(DaikeExchange, ImportPlanOfSheetCases) {
    ScriptedHost host;
    host.Install();
    TempDir dir;
    // Date cells are written as day numbers, as the exported sheet stores them.
    const double d = D(9, 3).GetDays();
    DaikeIndex existing;
    // Absent teacher Old at slot 111 on 9/3 is the record the "duplicates" case's third row
    // matches.
    existing.Insert(Rec("Old", "X", D(9, 3), Ts(1, 1, 1), "001"));
    // Cases: 婚假 is not a known type, while " 病 假 " with blanks finds 001. An empty class is
    // refused. "一班," counts 2 classes. Number cells become text such as "101" and "7". A second
    // row at the same slot and date for absent teacher A counts as present rather than added. "明天"
    // and an empty date are refused.
    const SheetCase cases[] = {
        {"header only", {}, 0, 0, {}},
        {"an unknown leave type, a known one typed with blanks",
         {Row("C", "A", "一班", 111, d, "婚假"), Row("C", "A", "一班", 112, d, " 病 假 ")},
         1,
         0,
         {"C|A|一班|1|112|001|2"}},
        {"empty class", {Row("C", "A", "", 111, d, "病假")}, 0, 0, {}},
        {"trailing comma and slot codes; 5 is day 0, of no week",
         {Row("C", "A", "一班,", 312, d, "病假"), Row("C", "B", "一班,二班", 124, d, "事假"),
          Row("C", "B", "一班", 5, d, "事假")},
         2,
         0,
         {"C|A|一班,|2|312|001|2", "C|B|一班,二班|2|124|002|2"}},
        {"used range from C3", {Row("C", "A", "一班", 213, d, "病假")}, 1, 0, {"C|A|一班|1|213|001|2"}, 3, 3},
        {"numbers in name and week columns", {Row(101.0, "A", 7.0, 111, d, "病假", 2.6)}, 1, 0, {"101|A|7|1|111|001|3"}},
        {"duplicates and an existing record",
         {Row("C", "A", "一班", 111, d, "病假"), Row("D", "A", "二班", 111, d, "事假"),
          Row("C", "Old", "一班", 111, d, "病假")},
         1,
         2,
         {"C|A|一班|1|111|001|2"}},
        {"text date and an invalid date",
         {Row("C", "A", "一班", 111, "2024-09-04", "病假"), Row("C", "B", "一班", 111, "明天", "病假"),
          Row("C", "B", "一班", 111, CellValue(), "病假")},
         1,
         0,
         {"C|A|一班|1|111|001|2"}},
    };
    for (const SheetCase& c : cases) {
        Workbook wb = Workbook::create();
        // The header text is only a placeholder, so the plan here does not depend on header
        // wording.
        for (int col = 0; col < 10; ++col) wb.setText(c.top, c.left + col, "h");
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            for (std::size_t col = 0; col < c.rows[r].size(); ++col) {
                const int row = c.top + 1 + static_cast<int>(r);
                const int cc = c.left + static_cast<int>(col);
                const CellValue& v = c.rows[r][col];
                // Each value is written with its own type; a null value matches no branch and
                // leaves the cell empty.
                if (v.Is<std::string>()) wb.setText(row, cc, v.Get<std::string>());
                else if (v.Is<double>()) wb.setNumber(row, cc, v.Get<double>());
                else if (v.Is<std::int64_t>()) wb.setNumber(row, cc, static_cast<double>(v.Get<std::int64_t>()));
            }
        const std::string path = (dir / (std::string(c.name) + ".xlsx")).string();
        ASSERT_FALSE(wb.save(path)) << c.name;
        const auto sheet = ReadFirstSheet(path, nullptr);
        ASSERT_TRUE(sheet) << c.name;
        // Each case is planned against the same existing record.
        const DaikeImportPlan plan = PlanDaikeImport(*sheet, Types(), existing, School());
        EXPECT_EQ(plan.added, c.added) << c.name;
        EXPECT_EQ(plan.present, c.present) << c.name;
        std::vector<std::string> got;
        for (const jgDaike& r : plan.records)
            got.push_back(r.DTeacher + "|" + r.qTeacher + "|" + r.banji + "|" + std::to_string(r.banjiNum) + "|" +
                          std::to_string(r.ts.GetCode()) + "|" + r.xingzhi + "|" + std::to_string(r.zhouci));
        EXPECT_EQ(got, c.check) << c.name;
    }
}

// Two leave types of one name: the name alone is told and names neither, as a shared name is
// in every import; the name with the ID after it, or the ID alone, names that one.
TEST(DaikeExchange, ALeaveTypeNameTwoShareIsToldUnlessItsIdFollows) {
    ScriptedHost host;
    host.Install();
    TempDir dir;
    QingjiaXingzhiIndex types;
    // Two IDs share one name, so a plain name in the leave-type column cannot choose between them.
    types.Insert({"007", "病假", ""});
    types.Insert({"003", "病假", ""});
    DaikeIndex shown;
    shown.Insert(Rec("A", "C", D(9, 2), Ts(1, 1, 1), "003"));
    // The export writes the name alone, which is the ambiguous form on reading back.
    Workbook wb = BuildDaikeExchangeSheet(shown, types);
    ASSERT_EQ(Text(wb, 2, 8), "病假");
    for (int r = 3; r <= 4; ++r)
        for (int c = 1; c <= 7; ++c) wb.setText(r, c, Text(wb, 2, c));
    wb.setNumber(3, 4, 112);
    // Name followed by the ID, then the ID alone: both forms choose one type.
    wb.setText(3, 8, "病假 007");
    wb.setNumber(4, 4, 113);
    wb.setText(4, 8, "003");
    wb.setNumber(3, 7, D(9, 2).GetDays());
    wb.setNumber(4, 7, D(9, 2).GetDays());
    const std::string path = (dir / "x.xlsx").string();
    ASSERT_FALSE(wb.save(path));
    const auto sheet = ReadFirstSheet(path, nullptr);
    ASSERT_TRUE(sheet);
    const DaikeImportPlan plan = PlanDaikeImport(*sheet, types, DaikeIndex{}, School());
    std::vector<std::string> got;
    for (const jgDaike& r : plan.records) got.push_back(FormatInt(r.ts.GetCode()) + " " + r.xingzhi);
    // Row 2, with the shared name alone, adds nothing.
    EXPECT_EQ(got, (std::vector<std::string>{"112 007", "113 003"}));
    EXPECT_EQ(DaikeImportSummary(plan), "共导入成功2门代课\r\n有0门代课已有\r\n有1行未导入:第2行 请假性质\"病假\"有多个,"
                                        "请在名称后写上编号");
}

}  // namespace
