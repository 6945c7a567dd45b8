// The two exported sheets saved as the program hands them to the user, read back by our
// reader and by openpyxl.
#include <gtest/gtest.h>

#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_show.h"
#include "substitute/core/keshi_tongji.h"
#include "substitute/core/subject_fenbu.h"
#include "support/openpyxl_check.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

// The workbook is saved into the temporary folder and handed to a recording opener. The checks use
// EXPECT, so a failed save still returns a path and the test carries on.
std::string Saved(const Workbook& wb, const char* name, const TempDir& dir) {
    FolderTargetChooser chooser(dir.path().string());
    RecordingOpener opener;
    std::string path;
    EXPECT_EQ(showWorkbook(wb, name, chooser, opener, &path), ShowOutcome::Opened);
    // Exactly one open call is expected, with the same path that showWorkbook reported.
    EXPECT_EQ(opener.opened, std::vector<std::string>{path});
    return path;
}

// Absolute cell of a sheet read from row 1, column 1.
CellValue At(const WorkbookSheet& sheet, int row, int col) {
    // The reader stores cells counted from the sheet's first used cell. If the origin were row 2,
    // column 1, then At(2, 1) would read at(1, 1).
    return sheet.at(row - sheet.originRow() + 1, col - sheet.originCol() + 1);
}

TEST(SubstituteWorkbooks, StatisticsReadBack) {
    ScriptedHost host;
    // The scripted host is installed before saving and stays in place for the whole test.
    host.Install();
    TempDir dir;
    std::vector<jgKejieTongji> rows(2);
    // Row 1 holds headers and data starts at row 2. The name goes in column A, and the next four
    // fields go in B to E, so D2 holds 2.5.
    rows[0] = {"张三", 7, 2, 2.5, 11.5, 0};
    rows[1] = {"李四", 12, 0, 0, 12, 0};
    const std::string path = Saved(BuildKeshiTongjiWorkbook(rows), "课时统计.xlsx", dir);
    EXPECT_EQ(std::filesystem::path(path).filename().string(), "课时统计.xlsx");
    const auto sheet = ReadFirstSheet(path, nullptr);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(At(*sheet, 1, 4).Get<std::string>(), "晚自习节数");
    EXPECT_EQ(At(*sheet, 2, 1).Get<std::string>(), "张三");
    EXPECT_EQ(At(*sheet, 2, 4).Get<double>(), 2.5);
    EXPECT_EQ(At(*sheet, 3, 2).Get<double>(), 12.0);
    // The Python check runs against the saved file. A nonzero return code fails the test and
    // prints what the script wrote.
    const PythonRun run = RunOpenpyxlCheck(dir.path(), path, R"PY(
check("freeze", ws.freeze_panes, "A2")
check("B3", ws["B3"].value, 12)
check("align", [ws[c].alignment.horizontal for c in ("A1", "C1", "A2", "B2", "C2", "D2", "E2")],
      ["center", "center", "center", "center", None, None, "center"])
check("format", ws["C2"].number_format, "General")
for c in ("A1", "E1", "C3", "E3"):
    b = ws[c].border
    check(c + " borders", [(s.style, s.color.rgb if s.color is not None else None) for s in (b.left, b.right, b.top, b.bottom)],
          [("thin", "FF000000")] * 4)
    check(c + " shrink", ws[c].alignment.shrink_to_fit, True)
check("A4 border", ws["A4"].border.left.style, None)
)PY");
    EXPECT_EQ(run.rc, 0) << run.output;
}

// The layout is the same as in FullWeek: a 5-day week with one reading period, 4 morning, 4
// afternoon and 2 evening periods, and six classes at Tuesday, morning 3.
TEST(SubstituteWorkbooks, DistributionReadBack) {
    ScriptedHost host;
    host.Install();
    TempDir dir;
    SchoolDoc doc;
    doc.Week(5, 1, 4, 4, 2);
    std::vector<jgSubjectFenbu> list(1);
    list[0].ts = Ts(2, 3, 1);
    for (int i = 1; i <= 6; ++i)
        list[0].banjiInfo.Insert(jgBanjiInfo{"0010" + std::to_string(i), "", "A" + std::to_string(i), "", 40});
    const std::string path = Saved(BuildSubjectFenbuWorkbook(doc.GetSchoolInfo(), list), "科目分布.xlsx", dir);
    const auto sheet = ReadFirstSheet(path, nullptr);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(At(*sheet, 9, 2).Get<std::string>(), "午 间 休 息");
    EXPECT_EQ(At(*sheet, 14, 2).Get<std::string>(), "课 外 活 动");
    EXPECT_EQ(At(*sheet, 7, 4).Get<std::string>(), "A1 A2 A3 A4 A5 \r\nA6 ");
    EXPECT_EQ(At(*sheet, 3, 3).Get<std::string>(), "星期一");
    // The widths set as 5, 15 and 20 read back 0.71 wider in openpyxl. G16 has a thin border with
    // no RGB colour, while the statistics sheet uses black (FF000000). This sheet has no frozen
    // pane.
    const PythonRun run = RunOpenpyxlCheck(dir.path(), path, R"PY(
check("merges", sorted(str(r) for r in ws.merged_cells.ranges),
      sorted(["A1:G1", "A2:G2", "A3:B3", "A4:B4", "A5:A8", "A9:G9", "A10:A13", "A14:G14", "A15:A16"]))
check("heights", [ws.row_dimensions[r].height for r in (1, 3, 4, 5, 9, 16)], [20, 30, 50, 50, 20, 50])
check("hidden", ws.row_dimensions[17].hidden, True)
check("A3", text("A3"), "           星期\r\n课节")
check("A3 diagonal", (ws["A3"].border.diagonalDown, ws["A3"].border.diagonal.style), (True, "thin"))
check("A3 align", ws["A3"].alignment.horizontal, "left")
check("A1 font", (ws["A1"].font.name, ws["A1"].font.sz), ("黑体", 20))
check("C3 font", (ws["C3"].font.name, ws["C3"].font.sz), ("仿宋", 12))
check("D7 font", (ws["D7"].font.name, ws["D7"].font.sz), ("仿宋", 8))
check("D7 wrap", ws["D7"].alignment.wrap_text, True)
b = ws["G16"].border
check("G16 borders", [(s.style, s.color.rgb if s.color is not None and s.color.type == "rgb" else None)
                      for s in (b.left, b.right, b.top, b.bottom)], [("thin", None)] * 4)
check("widths", [round(ws.column_dimensions[c].width, 2) for c in "ABG"], [5.71, 15.71, 20.71])
check("freeze", ws.freeze_panes, None)
)PY");
    EXPECT_EQ(run.rc, 0) << run.output;
}

}  // namespace
