// Rich text cells written in memory: the same file as libxlsxwriter's own rich-text writer
// byte for byte, the same refusals, and no temporary file per cell.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "platform/workbook/rich_string_writer.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/workbook_reader.h"
#include "support/library_rich_strings.h"
#include "support/openpyxl_check.h"
#include "support/temp_dir.h"

namespace {

// A text whose characters [start, start + length) take `font`, over a cell font of 宋体 10.
void SetRich(Workbook& wb, int row, int col, std::string_view text, int start, int length, const FontSpec& font) {
    wb.setFont(CellRange(row, col), FontSpec{"宋体", 10.0, {}});
    wb.setText(row, col, text);
    wb.setCharactersFont(row, col, start, length, font);
}

// Cells that reach every branch of the fragment writer and of the shared-string table.
Workbook RichSample() {
    Workbook wb = Workbook::create();
    const FontSpec big{{}, 14.0, true};
    SetRich(wb, 1, 1, "语文\n张三", 1, 2, big);
    // Blanks at either end of a fragment, and a fragment of blanks only.
    SetRich(wb, 2, 1, "  教师: 张三  ", 3, 6, FontSpec{"黑体", 12.0, {}});
    SetRich(wb, 3, 1, "ab   ", 3, 3, big);
    // Markup characters, a carriage return, a literal escape, a tab.
    SetRich(wb, 4, 1, "a<b & \"c\" > 'd'", 2, 5, big);
    SetRich(wb, 5, 1, "上\r\n午\t_x0041_", 2, 2, big);
    // Runs that set only the weight, without a cell font underneath.
    wb.setText(6, 1, "一二三四");
    wb.setCharactersFont(6, 1, 2, 1, FontSpec{{}, {}, true});
    wb.setCharactersFont(6, 1, 4, 1, FontSpec{{}, {}, false});
    // A surrogate pair at a run's end; the same rich text twice; a rich cell with a style.
    SetRich(wb, 7, 1, "𠀀x𠀀", 1, 1, big);
    SetRich(wb, 8, 1, "语文\n张三", 1, 2, big);
    SetRich(wb, 8, 2, "语文\n张三", 1, 2, big);
    wb.setBorders(CellRange(8, 2));
    wb.setHorizontalAlignment(CellRange(8, 2), HAlign::Center);
    // Plain texts beside rich ones, equal to one of their fragments.
    wb.setText(9, 1, "语文");
    wb.setText(9, 2, "张三");
    return wb;
}

// Saves `wb` both ways into `dir` and compares the files part by part.
void ExpectSameFileBothWays(const Workbook& wb, const TempDir& dir, const std::string& what) {
    const std::string ours = (dir / "ours.xlsx").string();
    const std::string library = (dir / "library.xlsx").string();
    ASSERT_FALSE(wb.save(ours)) << what;
    ASSERT_FALSE(SaveWithLibraryRichStrings(wb, library)) << what;
    const PythonRun run = RunXlsxPartsComparison(dir.path(), ours, library);
    EXPECT_EQ(run.rc, 0) << what << "\n" << run.output;
}

// Files created in `tmpdir` while `save` runs with TMPDIR pointing there.
int FilesCreatedIn(const TempDir& tmpdir, const std::function<void()>& save) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(fd, 0);
    if (fd < 0) return -1;
    const int watch = inotify_add_watch(fd, tmpdir.path().c_str(), IN_CREATE);
    EXPECT_GE(watch, 0);
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", tmpdir.path().c_str(), 1);
    save();
    if (old) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
    int created = 0;
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if (event->mask & IN_Q_OVERFLOW) ADD_FAILURE() << "inotify queue overflow";
            if (event->mask & IN_CREATE) ++created;
            p += sizeof(inotify_event) + event->len;
        }
    }
    close(fd);
    return created;
}

TEST(WorkbookRichText, SameFileAsTheLibrarysOwnWriter) {
    TempDir dir;
    ExpectSameFileBothWays(RichSample(), dir, "sample");

    // A plain text equal to a rich cell's markup, once before and once after that cell:
    // whichever comes first decides whether the shared entry is rich.
    Workbook probe = Workbook::create();
    SetRich(probe, 1, 1, "语文\n张三", 1, 2, FontSpec{{}, 14.0, true});
    const std::string probePath = (dir / "probe.xlsx").string();
    ASSERT_FALSE(probe.save(probePath));
    const std::vector<std::string> entries = SharedStringEntries(dir.path(), probePath);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].rfind("<r>", 0), 0u) << entries[0];
    for (int plainRow : {1, 3}) {
        Workbook wb = Workbook::create();
        SetRich(wb, 2, 1, "语文\n张三", 1, 2, FontSpec{{}, 14.0, true});
        wb.setText(plainRow, 1, entries[0]);
        ExpectSameFileBothWays(wb, dir, "plain text equal to the markup in row " + std::to_string(plainRow));
    }
}

TEST(WorkbookRichText, TextInOneFormatIsAPlainStringWithThatFont) {
    // A run over the whole text, runs that all give one font, a run in the cell's own font.
    Workbook wb = Workbook::create();
    const FontSpec big{{}, 14.0, true};
    wb.setText(1, 1, "语文");
    wb.setCharactersFont(1, 1, 1, 2, big);
    wb.setText(2, 1, "语文\n张三");
    wb.setCharactersFont(2, 1, 1, 3, big);
    wb.setCharactersFont(2, 1, 4, 2, big);
    SetRich(wb, 3, 1, "数学", 1, 1, FontSpec{"宋体", 10.0, {}});
    TempDir dir;
    const std::string path = (dir / "plain.xlsx").string();
    ASSERT_FALSE(wb.save(path));
    const std::vector<std::string> entries = SharedStringEntries(dir.path(), path);
    ASSERT_EQ(entries.size(), 3u);
    for (const std::string& entry : entries) EXPECT_EQ(entry.rfind("<t>", 0), 0u) << entry;
    const PythonRun run = RunOpenpyxlCheck(dir.path(), path, R"PY(
for cell in ("A1", "A2"):
    check(cell, (ws[cell].font.sz, ws[cell].font.b), (14, True))
check("A3", (ws["A3"].font.name, ws["A3"].font.sz, ws["A3"].font.b), ("宋体", 10, False))
)PY");
    EXPECT_EQ(run.rc, 0) << run.output;
}

TEST(WorkbookRichText, LengthLimitIsTheLibrarys) {
    // The limit counts the markup of all fragments. Find where it lies for this cell's
    // fonts from the markup of a short text, then save texts on either side of it.
    TempDir dir;
    const FontSpec bold{{}, {}, true};
    auto cell = [&](std::size_t length) {
        Workbook wb = Workbook::create();
        wb.setText(1, 1, std::string(length, 'a'));
        wb.setCharactersFont(1, 1, 1, 1, bold);
        return wb;
    };
    const std::string probePath = (dir / "probe.xlsx").string();
    ASSERT_FALSE(cell(10).save(probePath));
    const std::vector<std::string> entries = SharedStringEntries(dir.path(), probePath);
    ASSERT_EQ(entries.size(), 1u);
    const std::size_t markup = entries[0].size() - 10;
    const std::size_t longest = 32767 - markup;

    ExpectSameFileBothWays(cell(longest), dir, "markup at the limit");
    const std::string tooLong = (dir / "too-long.xlsx").string();
    const auto ours = cell(longest + 1).save(tooLong);
    const auto library = SaveWithLibraryRichStrings(cell(longest + 1), tooLong);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(library);
    EXPECT_EQ(WorkbookErrorText(*ours), WorkbookErrorText(*library));
    EXPECT_FALSE(std::filesystem::exists(tooLong));
}

// Rows of rich text cells.
Workbook RichCells(int n) {
    Workbook wb = Workbook::create();
    for (int row = 1; row <= n; ++row) {
        wb.setText(row, 1, "语文\n张三" + std::to_string(row));
        wb.setCharactersFont(row, 1, 1, 2, FontSpec{{}, 14.0, true});
    }
    return wb;
}

}  // namespace

TEST(WorkbookRichText, NoTemporaryFilePerCell) {
    if (!RichStringWriter::BuiltWithInMemoryWriter())
        GTEST_SKIP() << "built with libxlsxwriter's own rich-text writer (another release, or QH_XLSX_LIBRARY_RICH_TEXT)";
    // libxlsxwriter puts its temporary files in TMPDIR: count those a save creates there.
    TempDir out;
    TempDir tmp;
    const Workbook few = RichCells(2);
    const Workbook many = RichCells(300);
    const int forFew = FilesCreatedIn(tmp, [&] { ASSERT_FALSE(few.save((out / "few.xlsx").string())); });
    const int forMany = FilesCreatedIn(tmp, [&] { ASSERT_FALSE(many.save((out / "many.xlsx").string())); });
    // The package's parts still go through temporary files: the count shows the watch works.
    EXPECT_GT(forFew, 0);
    EXPECT_EQ(forMany, forFew);

    WorkbookError error;
    const auto sheet = ReadFirstSheet((out / "many.xlsx").string(), &error);
    ASSERT_TRUE(sheet) << WorkbookErrorText(error);
    EXPECT_EQ(sheet->at(300, 1).Get<std::string>(), "语文\n张三300");
}

// A library of another release than the headers': every rich cell goes through the
// library's own call (a temporary file each), and the file is the same.
TEST(WorkbookRichText, AnotherLoadedLibraryReleaseGetsTheLibrarysOwnWriter) {
    EXPECT_TRUE(RichStringWriter::LibraryIsBuiltVersion());
    TempDir out;
    TempDir tmp;
    const Workbook few = RichCells(2);
    const Workbook many = RichCells(300);
    const std::string ours = (out / "ours.xlsx").string();
    ASSERT_FALSE(many.save(ours));
    {
        const LoadedXlsxVersion other(OtherXlsxVersion());
        EXPECT_FALSE(RichStringWriter::LibraryIsBuiltVersion());
        const int forFew = FilesCreatedIn(tmp, [&] { ASSERT_FALSE(few.save((out / "few.xlsx").string())); });
        const int forMany = FilesCreatedIn(tmp, [&] { ASSERT_FALSE(many.save((out / "library.xlsx").string())); });
        EXPECT_GE(forMany, forFew + 298);
    }
    EXPECT_TRUE(RichStringWriter::LibraryIsBuiltVersion());
    const PythonRun run = RunXlsxPartsComparison(out.path(), ours, (out / "library.xlsx").string());
    EXPECT_EQ(run.rc, 0) << run.output;
}
