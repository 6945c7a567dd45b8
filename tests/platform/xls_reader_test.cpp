// The .xls reader: the same sheet as the .xlsx reader from the same workbook, and a
// Chinese reason, never a crash or an endless read, for every damaged or hostile file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/format.h"
#include "platform/workbook/workbook_reader.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/openpyxl_check.h"
#include "support/temp_dir.h"
#include "support/workbook_outcome.h"
#include "support/xls_file_builder.h"

namespace {

const std::filesystem::path kData = std::filesystem::path(QH_TEST_SOURCE_DIR) / "platform" / "data";

// A reason the user can read: a refusal's own text, or Chinese first.
bool ChineseReason(const WorkbookError& e) {
    return e.refusal != WorkbookRefusal::None ||
           (!e.systemText.empty() && static_cast<unsigned char>(e.systemText[0]) >= 0x80);
}

struct RecordAt {
    std::size_t at;  // of the record's header in the file
    std::uint16_t type;
    std::size_t size;
};

// The records of an xlwt workbook, whose stream lies whole from the first sector on.
std::vector<RecordAt> Records(const std::string& file) {
    std::vector<RecordAt> out;
    for (std::size_t at = 512; at + 4 <= file.size();) {
        const RecordAt r{at, Get16(file, at), Get16(file, at + 2)};
        if (r.type == 0 && r.size == 0) break;
        out.push_back(r);
        at += 4 + r.size;
    }
    return out;
}

const RecordAt& Find(const std::vector<RecordAt>& records, std::uint16_t type, int nth = 0) {
    for (const RecordAt& r : records)
        if (r.type == type && nth-- == 0) return r;
    ADD_FAILURE() << "no record " << type;
    return records.front();
}

class XlsReader : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveXlwt(dir_.path())) GTEST_SKIP() << "python3-xlwt is missing (scripts/common.sh installs it)";
    }

    // Runs a Python body that writes its workbook to `out`.
    std::string Python(const std::string& name, const std::string& body) {
        const std::string path = (dir_ / name).string();
        const PythonRun run =
            RunPython(dir_.path(), "import datetime, sys, openpyxl, xlwt\nout = sys.argv[1]\n" + body, {path});
        EXPECT_EQ(run.rc, 0) << run.output;
        return path;
    }

    // Two worksheets: texts (shared strings), numbers, a phone number, dates, a boolean, an
    // error, a formatted blank cell.
    std::string Sample() {
        return ReadFileBytes(Python("sample.xls", R"PY(
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("教师")
for c, t in enumerate(["教师全称", "简称", "教研组", "电话"]):
    ws.write(0, c, t)
ws.write(1, 0, "张三"); ws.write(1, 1, "张"); ws.write(1, 2, "语文组"); ws.write(1, 3, 13800138000)
ws.write(2, 0, "李四"); ws.write(2, 3, 12.5); ws.write(2, 4, 7)
ws.write(3, 0, datetime.datetime(2024, 3, 5, 8, 30), xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm"))
ws.write(3, 1, datetime.date(2024, 3, 5), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
ws.write(3, 2, True)
ws.row(3).set_cell_error(3, 0x2A)
ws.write(5, 5, None, xlwt.easyxf("borders: left thin"))
wb.add_sheet("二").write(0, 0, "x")
wb.save(out)
)PY"));
    }

    TempDir dir_;
    WorkbookError error_;
};

TEST_F(XlsReader, GivesTheSheetTheXlsxReaderGives) {
    const std::string xlsx = Python("same.xlsx", R"PY(
from openpyxl.styles import Border, Side
wb = openpyxl.Workbook()
ws = wb.active
ws["B3"] = "教师\r\n全称"; ws["C3"] = 13800138000; ws["D3"] = True; ws["E3"] = False
ws["F3"] = datetime.datetime(2024, 3, 5, 8, 30, 15); ws["F3"].number_format = "yyyy-mm-dd hh:mm:ss"
ws["G3"] = datetime.date(2024, 3, 5); ws["G3"].number_format = "yyyy-mm-dd"
ws["H3"] = datetime.time(18, 45); ws["H3"].number_format = "hh:mm"
ws["B4"] = -12.5; ws["C4"] = 0; ws["D4"] = "" ; ws["E4"] = "  空格 "
ws["B5"] = "#DIV/0!"; ws["B5"].data_type = "e"
ws["I7"].border = Border(left=Side(style="thin"))
wb.create_sheet("second")["A1"] = "not read"
wb.save(out)
)PY");
    const std::string xls = (dir_ / "same.xls").string();
    const PythonRun run = ConvertXlsxToXls(dir_.path(), xlsx, xls);
    ASSERT_EQ(run.rc, 0) << run.output;

    const std::optional<WorkbookSheet> a = ReadFirstSheet(xlsx, &error_);
    ASSERT_TRUE(a) << WorkbookErrorText(error_);
    const std::optional<WorkbookSheet> b = ReadFirstSheet(xls, &error_);
    ASSERT_TRUE(b) << WorkbookErrorText(error_);
    EXPECT_EQ(SheetTexts(*b), SheetTexts(*a));

    EXPECT_EQ(b->originRow(), 3);
    EXPECT_EQ(b->originCol(), 2);
    EXPECT_EQ(b->rowCount(), 3);  // not to the formatted blank I7, which holds no value
    EXPECT_EQ(b->colCount(), 7);
    EXPECT_EQ(b->at(1, 1).Get<std::string>(), "教师\r\n全称");
    EXPECT_EQ(b->at(1, 2).Get<double>(), 13800138000.0);
    EXPECT_EQ(b->at(1, 3).Get<bool>(), true);
    EXPECT_EQ(b->at(1, 4).Get<bool>(), false);
    EXPECT_EQ(b->at(1, 5).Get<DateTime>(), DateTime::FromFields(2024, 3, 5, 8, 30, 15));
    EXPECT_EQ(b->at(1, 6).Get<DateTime>(), DateTime::FromFields(2024, 3, 5));
    EXPECT_EQ(b->at(1, 7).Get<DateTime>(), DateTime::FromFields(1899, 12, 31, 18, 45));  // as Excel counts
    EXPECT_EQ(b->at(2, 1).Get<double>(), -12.5);
    EXPECT_EQ(b->at(2, 4).Get<std::string>(), "  空格 ");
    EXPECT_EQ(b->at(3, 1).Get<CellValue::Error>().code, "#DIV/0!");
}

TEST_F(XlsReader, DatesOfThe1904SystemAndOutOfRange) {
    const std::string path = Python("1904.xls", R"PY(
wb = xlwt.Workbook()
wb.set_dates_1904(True)
ws = wb.add_sheet("s")
date = xlwt.easyxf(num_format_str="yyyy-mm-dd")
ws.write(0, 0, 0, date)
ws.write(0, 1, 44000.5, xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm"))
ws.write(0, 2, 9000000, date)
wb.save(out)
)PY");
    const std::optional<WorkbookSheet> s = ReadFirstSheet(path, &error_);
    ASSERT_TRUE(s) << WorkbookErrorText(error_);
    EXPECT_EQ(s->at(1, 1).Get<DateTime>(), DateTime::FromFields(1904, 1, 1));
    EXPECT_EQ(s->at(1, 2).Get<DateTime>(), DateTime::FromDays(44000.5 + 1462));
    // Past the year 9999 a date stays the number, as from an .xlsx.
    EXPECT_EQ(s->at(1, 3).Get<double>(), 9000000.0);
}

// LibreOffice keeps a small workbook in the compound file's small-stream container; this one
// is the program's teacher export saved as .xls by LibreOffice.
TEST_F(XlsReader, ReadsTheTeacherExportSavedByLibreOffice) {
    const std::filesystem::path data = std::filesystem::path(QH_TEST_SOURCE_DIR) / "platform" / "data";
    const std::optional<WorkbookSheet> a = ReadFirstSheet((data / "teachers.xlsx").string(), &error_);
    ASSERT_TRUE(a) << WorkbookErrorText(error_);
    const std::optional<WorkbookSheet> b = ReadFirstSheet((data / "teachers_libreoffice.xls").string(), &error_);
    ASSERT_TRUE(b) << WorkbookErrorText(error_);
    EXPECT_EQ(SheetTexts(*b), SheetTexts(*a));
    EXPECT_EQ(b->at(2, 1).Get<std::string>(), "张三");
}

// Workbooks that offices save and that hold what a workbook may hold: a text cell whose
// shared string is empty; a sheet with a chart beside it (saved as .xls by LibreOffice
// from teachers_chart.xlsx, a bar chart written by openpyxl); strings long enough to run
// the shared strings over two CONTINUE records; formulas (a teacher list whose short
// names, groups and phone numbers are formulas, beside formulas giving a number, a date,
// a boolean, an empty text, an error and 5,000 characters: written by openpyxl, saved
// as .xlsx and as .xls by LibreOffice, which keeps the values it computed). Each reads
// as its .xlsx twin.
TEST_F(XlsReader, ReadsWhatOfficesSaveAsTheXlsxTwin) {
    Python("twins", R"PY(
import re, zipfile
from xlwt import Cell
def twin(name, rows):
    book = openpyxl.Workbook()
    sheet = book.active
    for row in rows:
        sheet.append(row)
    book.save(name + ".xlsx")
    # openpyxl writes an empty text as a cell without its text: give it one.
    with zipfile.ZipFile(name + ".xlsx") as z:
        parts = {i: z.read(i) for i in z.infolist()}
    with zipfile.ZipFile(name + ".xlsx", "w") as z:
        for info, data in parts.items():
            if info.filename == "xl/worksheets/sheet1.xml":
                data = re.sub(rb'(<c r="[A-Z]+[0-9]+" t="inlineStr">)(</c>)', rb"\1<is><t></t></is>\2", data)
            z.writestr(info, data)
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("教师")
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if v == "":  # xlwt writes an empty text as a blank cell: a shared string of its own
                style = book.add_style(xlwt.Style.default_style)
                sheet.row(r).insert_cell(c, Cell.StrCell(r, c, style, book.add_str("")))
            else:
                sheet.write(r, c, v)
    book.save(name + ".xls")
import os
os.chdir(os.path.dirname(out))
twin("empty", [["教师全称", "简称", "教研组", "电话", "备注"], ["张三", "张", "语文组", "13800138000", ""],
               ["李四", "李", "数学组", "", "班主任"]])
han = "".join(chr(0x4E00 + i * 7 % 20000) for i in range(4000))
letters = "".join(chr(ord("a") + i % 26) for i in range(9000))
twin("long", [["长文", han], ["字母", letters], ["尾", "完"]])
)PY");
    const std::string dir = dir_.path().string() + "/";
    const std::string chart = (kData / "teachers_chart").string();
    const std::string formula = (kData / "teachers_formula_libreoffice").string();
    // The .xls files hold what they stand for: CONTINUE records after the shared strings, a
    // chart's BOF record (BIFF8, chart) inside the sheet.
    int continued = 0;
    for (const BiffRecord& r : BiffRecordsOf(XlsWorkbookStreamOf(ReadFileBytes(dir + "long.xls"))))
        continued = r.type == 0x00FC ? 0 : continued + (r.type == 0x003C);
    EXPECT_GE(continued, 2);
    EXPECT_NE(ReadFileBytes(chart + "_libreoffice.xls").find(std::string("\x09\x08\x10\x00\x00\x06\x20\x00", 8)),
              std::string::npos);

    for (const auto& [xlsx, xls] : {std::pair{dir + "empty.xlsx", dir + "empty.xls"},
                                    std::pair{dir + "long.xlsx", dir + "long.xls"},
                                    std::pair{chart + ".xlsx", chart + "_libreoffice.xls"},
                                    std::pair{formula + ".xlsx", formula + ".xls"}}) {
        SCOPED_TRACE(xls);
        const std::optional<WorkbookSheet> a = ReadFirstSheet(xlsx, &error_);
        ASSERT_TRUE(a) << WorkbookErrorText(error_);
        const std::optional<WorkbookSheet> b = ReadFirstSheet(xls, &error_);
        ASSERT_TRUE(b) << WorkbookErrorText(error_);
        EXPECT_EQ(SheetTexts(*b), SheetTexts(*a));
        EXPECT_GE(b->storedCells(), 6u);
    }
    EXPECT_EQ(ReadFirstSheet(dir + "empty.xls", &error_)->at(2, 5).Get<std::string>(), "");
    const std::optional<WorkbookSheet> longs = ReadFirstSheet(dir + "long.xls", &error_);
    EXPECT_EQ(longs->at(1, 2).Get<std::string>().size(), 3u * 4000);
    EXPECT_EQ(longs->at(2, 2).Get<std::string>().size(), 9000u);
    EXPECT_EQ(longs->at(3, 2).Get<std::string>(), "完");
    const std::optional<WorkbookSheet> formulas = ReadFirstSheet(formula + ".xls", &error_);
    EXPECT_EQ(formulas->at(2, 3).Get<std::string>(), "语文组");
    EXPECT_EQ(formulas->at(3, 9).Get<std::string>().size(), 3u * 5000);
}

// Crafted files answered by what they hold, not by what they declare: an empty sheet whose
// size record declares 4,294,967,295 rows and no column; 517 dates in the year 9800. Read
// in a bounded child, so that a read that follows the declared size fails the test.
TEST_F(XlsReader, CraftedFilesAreReadByTheCellsTheyHold) {
    EXPECT_EQ(ReadOutcomeInChild((kData / "crafted_dimension.xls").string()),
              std::vector<std::string>{"origin 1,1 size 1x1"});

    const std::vector<std::string> dates = ReadOutcomeInChild((kData / "crafted_dates.xls").string());
    ASSERT_EQ(dates.size(), 1u + 517u) << testing::PrintToString(dates);
    EXPECT_EQ(dates[0], "origin 1,1 size 52x10");
    const double first = DateTime::FromFields(9800, 1, 1, 8, 30).GetDays();
    EXPECT_EQ(dates[1], "1,1 d:" + FormatFixed(first, 8));
    EXPECT_EQ(dates[517], "52,7 d:" + FormatFixed(first + 516, 8));
}

TEST_F(XlsReader, DamagedAndHostileFilesGetAChineseReason) {
    const std::string good = Sample();
    const std::vector<RecordAt> records = Records(good);
    ASSERT_EQ(Find(records, 0x0809).at, 512u);
    const std::size_t fat = (Get16(good, 76) + 1) * 512;  // the only allocation sector
    const std::size_t dir = (Get16(good, 48) + 1) * 512;

    struct Case {
        const char* name;
        std::string bytes;
        std::string said;  // the refusal's text, or the reason of a damaged file ("": any)
    };
    std::vector<Case> cases;
    for (std::size_t length : {std::size_t{8}, std::size_t{100}, std::size_t{512}, std::size_t{1023},
                               std::size_t{2048}, good.size() / 2, good.size() - 1})
        cases.push_back({"cut short", good.substr(0, length), ""});
    {
        std::string b = good;
        Put16(b, Find(records, 0x005C).at, 0x002F);  // the writer's name becomes a password record
        cases.push_back({"password record", b, kWorkbookEncryptedText});
        b = good;
        const auto name = [&](const std::u16string& n) {
            for (std::size_t i = 0; i < 32; ++i) Put16(b, dir + 128 + 2 * i, i < n.size() ? n[i] : 0);
            Put16(b, dir + 128 + 64, static_cast<unsigned>(2 * n.size() + 2));
        };
        name(u"EncryptedPackage");
        cases.push_back({"encrypted .xlsx", b, kWorkbookEncryptedText});
        name(u"WordDocument");
        cases.push_back({"another kind of compound file", b, kWorkbookNotWorkbookText});
    }
    {
        std::string b = good;
        Put32(b, fat + 4 * 3, 0);  // the stream's fourth sector leads back to its first
        cases.push_back({"looping sector chain", b, "工作簿数据的扇区链无效(文件不完整或已损坏)"});
        b = good;
        Put16(b, dir + 128 + 64, 0xFFFF);
        cases.push_back({"directory name past its entry", b, "复合文档的目录项无效"});
        b = good;
        Put32(b, 72, 0xFFFFFFFF);
        cases.push_back({"endless allocation index", b, "复合文档的分配表索引过长"});
    }
    {
        std::string b = good;
        const RecordAt& label = Find(records, 0x00FD);
        Put16(b, label.at, 0x0204);  // a text cell whose length runs past its record
        Put16(b, label.at + 4 + 6, 0x7FFF);
        cases.push_back({"text cell past its record", b, "文字单元格记录不完整"});
        b = good;
        Put16(b, Find(records, 0x000A).at, 0x0001);  // the first sheet's end is lost
        cases.push_back({"sheet without its end", b, "工作簿的记录结构无效"});
    }
    {
        // Enough names for the shared strings to go on in CONTINUE records; the string split
        // over the second of them made longer than what follows it.
        const std::string many = ReadFileBytes(Python("many.xls", R"PY(
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("名单")
for i in range(1200):
    ws.write(i, 0, "教师第%d位" % i)
wb.save(out)
)PY"));
        const std::vector<RecordAt> manyRecords = Records(many);
        const RecordAt& cont = Find(manyRecords, 0x003C);
        std::size_t at = cont.at + 4;
        while (at + 3 + 2 * Get16(many, at) <= cont.at + 4 + cont.size) at += 3 + 2 * Get16(many, at);
        ASSERT_EQ(many[at + 2], '\x01');  // two-byte characters, no runs
        std::string b = many;
        Put16(b, at, 0x7FFF);
        cases.push_back({"shared string past the records after its own", b, "共享字符串表不完整"});
    }
    cases.push_back({"text renamed .xls", "教师全称,简称\n张三,张\n", kWorkbookNotWorkbookText});
    cases.push_back({"empty", "", kWorkbookNotWorkbookText});

    const std::string path = (dir_ / "in.xls").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.bytes);
        const std::vector<std::string> got = ReadOutcomeInChild(path);
        ASSERT_EQ(got.size(), 2u) << testing::PrintToString(got);
        EXPECT_EQ(got[0], "refused");
        EXPECT_GE(static_cast<unsigned char>(got[1][0]), 0x80) << got[1];
        if (!c.said.empty()) {
            EXPECT_EQ(got[1], c.said);
        }
    }

    // Too large to be read in memory (a sparse file).
    const std::string big = (dir_ / "big.xls").string();
    WriteFileBytes(big, good);
    std::filesystem::resize_file(big, kWorkbookMaxXlsBytes + 1);
    EXPECT_FALSE(ReadFirstSheet(big, &error_));
    EXPECT_EQ(error_.description, "文件内容过大:" + big);
}

// Each byte of a workbook changed in turn (one of its bits flipped, or every other byte set
// to all ones, for lengths past their records): the file is read or refused with a Chinese
// reason that names it as damaged, and nothing else happens (the sanitized build reports any
// read outside a buffer). The reads run in a bounded child, so that one without end fails.
TEST_F(XlsReader, EveryChangedByteEndsInASheetOrAChineseReason) {
    const std::string path = (dir_ / "changed.xls").string();
    for (const std::string& good : {Sample(), ReadFileBytes(kData / "teachers_libreoffice.xls"),
                                    ReadFileBytes(kData / "teachers_chart_libreoffice.xls")}) {
        const std::string failure = RunInChild(
            [&]() -> std::string {
                int read = 0;
                int refused = 0;
                for (std::size_t at = 0; at < good.size(); ++at) {
                    std::string b = good;
                    b[at] = static_cast<char>(at % 2 ? 0xFF : good[at] ^ (1 << (at / 2 % 8)));
                    std::filesystem::remove(path);  // a new file: emptying one costs the disk a flush
                    WriteFileBytes(path, b);
                    WorkbookError error;
                    if (ReadFirstSheet(path, &error)) {
                        ++read;
                        continue;
                    }
                    ++refused;
                    if (!ChineseReason(error) ||
                        (error.refusal == WorkbookRefusal::None && error.description != "文件内容无效:" + path))
                        return "byte " + FormatInt(static_cast<long long>(at)) + ": " + WorkbookErrorText(error);
                }
                return read > 0 && refused > 0 ? "" : "read " + FormatInt(read) + ", refused " + FormatInt(refused);
            },
            std::nullopt, std::chrono::minutes(10));
        EXPECT_EQ(failure, "");
    }
}

}  // namespace
