/*
 * Tests the Qt print backends: turning LogFont records into Qt fonts, the measurer at a pinned
 * resolution, the canvas drawing rectangles and text into images, and the print service writing
 * PDF files. PrintService is shared by the whole process. Each PrintServiceTest points its output
 * somewhere with ForcePdf before Begin, and TearDown calls Reset so that a forced target is not
 * carried into the next test. A job runs Begin, then drawing on GetCanvas with optional NewPage
 * calls, then End or Abort. The PDF tests read the written file back to check its MediaBox, its
 * page objects and the messages collected by an installed ScriptedHost.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <regex>

#include "platform/file_replace.h"
#include "platform/qt/print_service.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_measurer.h"
#include "platform/workbook/workbook_show.h"
#include "printing/core/print_course_doc.h"
#include "printing/core/print_settings.h"
#include "printing/core/course_fill.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/non_regular_files.h"
#include "support/recording_canvas.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

// Sets only the height and the face; every other field keeps its LogFont default, so each test
// changes just the fields it is about.
LogFont Font(int height, std::string face = "黑体") {
    LogFont lf;
    lf.lfHeight = height;
    lf.lfFaceName = std::move(face);
    return lf;
}

// A positive height is checked as the line height: QFontMetrics height must land within one pixel
// of it for sizes from 12 up to 1500. A negative height is taken as the pixel size (-16 gives 16),
// and zero also gives 16.
TEST(QtFonts, HeightsFromLogFonts) {
    for (int cell : {12, 25, 42, 97, 260, 1500}) {
        const QFont f = FontFromLogFont(Font(cell));
        EXPECT_LE(std::abs(QFontMetrics(f).height() - cell), 1) << cell;
    }
    EXPECT_EQ(FontFromLogFont(Font(-16)).pixelSize(), 16);
    EXPECT_EQ(FontFromLogFont(Font(0)).pixelSize(), 16);
    LogFont bold = Font(-20);
    bold.lfWeight = 700;
    bold.lfItalic = 1;
    EXPECT_EQ(FontFromLogFont(bold).weight(), QFont::Bold);
    EXPECT_TRUE(FontFromLogFont(bold).italic());
    // A height far beyond any real size is clamped to 16384 pixels instead of being passed to Qt.
    EXPECT_EQ(FontFromLogFont(Font(-2000000000)).pixelSize(), 16384);  // hand-edited settings

    // A character width of half a CJK advance leaves the font unstretched.
    LogFont narrow = Font(-40);
    // The width is set to half the font's advance for a CJK ideograph. For example, an advance of
    // 40 gives lfWidth 20, and the stretch must stay within 3 of 100.
    const int advance = QFontMetrics(FontFromLogFont(narrow)).horizontalAdvance(QChar(0x4E2D));
    narrow.lfWidth = advance / 2;
    EXPECT_NEAR(FontFromLogFont(narrow).stretch(), 100, 3);
}

TEST(QtFonts, WindowsFacesMapToMingAndHeiFaces) {
    // The substitutions must be installed before QFontInfo resolves the faces; otherwise the
    // Windows face names would not reach the expected Ming and Hei families.
    InstallFontSubstitutions();
    const struct {
        const char* face;
        const char* family;
    } cases[] = {{"宋体", "AR PL UMing CN"},      {"仿宋", "AR PL UMing CN"},      {"楷体", "AR PL UMing CN"},
                 {"仿宋_GB2312", "AR PL UMing CN"}, {"楷体_GB2312", "AR PL UMing CN"}, {"黑体", "WenQuanYi Micro Hei"}};
    // QFontInfo reports the family that was actually matched, not the family that was requested,
    // so the check follows the substitution through.
    for (const auto& c : cases) {
        const QFontInfo info(FontFromLogFont(Font(-20, c.face)));
        EXPECT_EQ(info.family().toStdString(), c.family) << c.face;
    }
}

TEST(QtMeasurerTest, MeasuresAtPinnedResolution) {
    // No paint device and a fixed 96 x 96 dpi, so measurements do not depend on the screen.
    // Measuring the same text twice must give an equal extent.
    const QtMeasurer m(nullptr, 96, 96);
    const TextExtent e = m.Measure(Font(-20), "中文中文");
    EXPECT_GT(e.cx, 60);
    EXPECT_GE(e.cy, 20);
    EXPECT_EQ(m.Measure(Font(-20), "中文中文"), e);
    EXPECT_EQ(m.DpiY(), 96);

    // Fitting a real page with it keeps every cell line inside its rectangle.
    CPrintCourseDoc page;
    // One cell holding one line of text in a 120 x 30 rectangle. FitFonts must pick a positive
    // height whose measured width is at most 120.
    COURSEBIAOKEJIE cell;
    cell.type = 1;
    cell.text[0].str[0] = "信息技术与通用技术";
    cell.text[0].rct[0] = Rect{0, 0, 120, 30};
    page.kejie.push_back(cell);
    page.FitFonts(m);
    const LogFont& lf = page.kejie[0].text[0].lf[0];
    EXPECT_GT(lf.lfHeight, 0);
    EXPECT_LE(m.Measure(lf, cell.text[0].str[0]).cx, 120);
}

// A mid gray fill makes both the black outline and the white interior stand out from untouched
// pixels.
QImage Blank(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(128, 128, 128));
    return img;
}

// Rectangles follow the GDI rule that right and bottom are excluded. For {2,3,10,8} the outline
// lies on columns 2 and 9 and rows 3 and 7, and column 10 and row 8 stay gray. {12,12,12,18} has
// zero width, so pixel (12,14) must stay gray.
TEST(QtCanvasTest, RectangleCoversGdiPixels) {
    QImage img = Blank(20, 20);
    {
        QPainter p(&img);
        QtCanvas c(p);
        c.Rectangle(Rect{2, 3, 10, 8});
        c.Rectangle(Rect{12, 12, 12, 18});  // empty: nothing
    }
    auto at = [&](int x, int y) { return img.pixelColor(x, y); };
    const QColor gray(128, 128, 128);
    EXPECT_EQ(at(2, 3), QColor(Qt::black));
    EXPECT_EQ(at(9, 7), QColor(Qt::black));
    EXPECT_EQ(at(5, 5), QColor(Qt::white));
    EXPECT_EQ(at(10, 5), gray);
    EXPECT_EQ(at(5, 8), gray);
    EXPECT_EQ(at(1, 5), gray);
    EXPECT_EQ(at(12, 14), gray);
}

// Ten 24-pixel characters cannot fit in the 40 x 30 box. Every non-white pixel must still fall
// inside [20,60) x [10,40), so the drawing is clipped to the box.
TEST(QtCanvasTest, TextStaysInsideItsRectangle) {
    QImage img(200, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        QtCanvas c(p);
        c.Text(Rect{20, 10, 60, 40}, "一二三四五六七八九十", Font(-24), TextAlign::Center);
    }
    int inside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y) == QColor(Qt::white)) continue;
            const bool in = x >= 20 && x < 60 && y >= 10 && y < 40;
            EXPECT_TRUE(in) << x << "," << y;
            // Stops at the first stray pixel so one failure does not flood the output. The count
            // checked afterwards proves that something was drawn at all.
            if (!in) return;
            ++inside;
        }
    EXPECT_GT(inside, 0);
}

// The page box of the first page, in millimetres.
QSizeF PdfPageMm(const std::string& bytes) {
    // Takes the first MediaBox and converts its four numbers from points to millimetres. For
    // example, a width of 841.89 pt times 25.4/72 gives 297 mm. With no MediaBox the result is an
    // empty size, which fails every later NEAR check.
    static const std::regex box(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
    std::smatch m;
    if (!std::regex_search(bytes, m, box)) return {};
    const double w = std::stod(m[3].str()) - std::stod(m[1].str());
    const double h = std::stod(m[4].str()) - std::stod(m[2].str());
    return QSizeF(w * 25.4 / 72, h * 25.4 / 72);
}

// TearDown resets the service so that ForcePdf and chooser settings do not carry into other tests.
// dir is a fresh temporary directory for each test.
class PrintServiceTest : public ::testing::Test {
protected:
    void TearDown() override { PrintService::Reset(); }
    TempDir dir;
};

// The sheets are given in millimetres, width first, including a portrait A4. The job must report
// 600 dpi, where the 6-pixel tolerance on PaintRect is 0.25 mm.
TEST_F(PrintServiceTest, PdfSheetIsTheSheetLaidOut) {
    const struct {
        const char* file;
        double w, h;
    } sheets[] = {{"a4.pdf", 297, 210}, {"a3.pdf", 420, 297}, {"16k.pdf", 270, 195}, {"a4p.pdf", 210, 297}};
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.file);
        const std::string path = (dir / s.file).string();
        PrintService::ForcePdf(path);
        auto job = PrintService::Begin(PrintJobSpec{"  班级: 一班 课程表", s.w, s.h, true}, nullptr);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->DpiX(), 600);
        EXPECT_EQ(job->DpiY(), 600);
        COURSEBIAOYEMIAN y;
        y.width = static_cast<int>(s.w);
        y.height = static_cast<int>(s.h);
        const PageGeometry g = PageRectFor(y, job->DpiX(), job->DpiY());
        EXPECT_NEAR(job->PaintRect().right, g.W, 6);  // named sizes are defined in points
        job->GetCanvas().Rectangle(g.page);
        ASSERT_TRUE(job->End());
        // The written page size must match the sheet that was laid out within 0.5 mm, in both
        // directions.
        const QSizeF mm = PdfPageMm(ReadFileBytes(path));
        EXPECT_NEAR(mm.width(), s.w, 0.5);
        EXPECT_NEAR(mm.height(), s.h, 0.5);
    }
}

// A3 chosen before a restart comes back with paper kind 9 but 420 x 297 mm: the sheet
// printed is still the sheet laid out.
TEST_F(PrintServiceTest, A3AfterARestartPrintsOnA3) {
    COURSEBIAOYEMIAN chosen;
    chosen.width = 420;
    chosen.height = 297;
    chosen.paper = 8;
    // This round trip through Course.ini stores paper 8 and reads paper 9 back. The assert pins
    // that, so the rest of the test really prints with a paper kind that disagrees with 420 x 297.
    SaveYemian(dir / "Course.ini", chosen);
    COURSEBIAOYEMIAN y;
    LoadYemian(dir / "Course.ini", y);
    ASSERT_EQ(y.paper, 9);

    const std::string path = (dir / "restart.pdf").string();
    PrintService::ForcePdf(path);
    // Only the width and height reach the job spec, and the resulting MediaBox must still be A3
    // landscape.
    auto job = PrintService::Begin(PrintJobSpec{"x", double(y.width), double(y.height), true}, nullptr);
    ASSERT_NE(job, nullptr);
    job->GetCanvas().Line(0, 0, 10, 10);
    ASSERT_TRUE(job->End());
    const QSizeF mm = PdfPageMm(ReadFileBytes(path));
    EXPECT_NEAR(mm.width(), 420, 0.5);
    EXPECT_NEAR(mm.height(), 297, 0.5);
}

TEST_F(PrintServiceTest, ChooserCancelAndFailure) {
    ScriptedHost host;
    // Installing the host captures every message as data, so the test can check that a cancel
    // shows none and a failure shows exactly one.
    host.Install();

    // A cancelled choice begins nothing and says nothing.
    struct Cancel : WorkbookTargetChooser {
        std::optional<std::string> chooseTarget(const std::string& name) override {
            asked = name;
            return std::nullopt;
        }
        std::string asked;
    };
    auto cancel = std::make_shared<Cancel>();
    PrintService::SetPdfTargetChooser(cancel);
    // ForcePdf without a path leaves the target to the chooser. The chooser is offered the trimmed
    // title with ".pdf" added, and returning nullopt makes Begin return null.
    PrintService::ForcePdf();
    EXPECT_EQ(PrintService::Begin(PrintJobSpec{" 所有班级课表 ", 297, 210, true}, nullptr), nullptr);
    EXPECT_EQ(cancel->asked, "所有班级课表.pdf");
    EXPECT_TRUE(host.messages.empty());
    // The default name is trimmed, and ':' and '/' become '_'. So "  班级: 1/2 " becomes "班级_
    // 1_2.pdf"; the space after the colon is kept.
    EXPECT_EQ(PrintService::DefaultPdfName("  班级: 1/2 "), "班级_ 1_2.pdf");

    // An unwritable file: one message naming it, no job.
    const std::string bad = (dir / "missing" / "x.pdf").string();
    PrintService::ForcePdf(bad);
    EXPECT_EQ(PrintService::Begin(PrintJobSpec{"x", 297, 210, true}, nullptr), nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(bad), std::string::npos);

    // An aborted job leaves no file.
    const std::string partial = (dir / "partial.pdf").string();
    PrintService::ForcePdf(partial);
    auto job = PrintService::Begin(PrintJobSpec{"x", 297, 210, true}, nullptr);
    ASSERT_NE(job, nullptr);
    job->GetCanvas().Line(0, 0, 100, 100);
    job->Abort();
    EXPECT_FALSE(std::filesystem::exists(partial));
}

// A PDF's place that is no regular file is refused before the PDF engine opens it (a FIFO
// would block that open for ever, a device would take the pages), and a dropped job leaves
// the file already at its place as it was, with no part file beside it.
TEST_F(PrintServiceTest, APdfPlaceThatIsNoRegularFileIsRefusedAndADroppedJobKeepsTheFileThere) {
    ScriptedHost host;
    host.Install();
    // Each attempt runs in a child process, whose returned string is empty on success or describes
    // the first mismatch. NodeIdentity taken before and after shows that the node itself was left
    // untouched.
    for (const NonRegularTarget& t : MakeNonRegularTargets(dir.path(), ".pdf")) {
        SCOPED_TRACE(t.what);
        const std::string before = NodeIdentity(t.node);
        EXPECT_EQ(RunInChild([&]() -> std::string {
                      PrintService::ForcePdf(t.name.string());
                      if (PrintService::Begin(PrintJobSpec{"x", 297, 210, true}, nullptr)) return "a job began";
                      if (host.messages.size() != 1) return "messages: " + std::to_string(host.messages.size());
                      const std::string& text = host.messages[0].text;
                      if (text.find(t.name.string()) == std::string::npos ||
                          text.find(ReplaceFailureText(kReplaceNotRegularTarget)) == std::string::npos)
                          return "message: " + text;
                      return {};
                  }),
                  "");
        EXPECT_EQ(NodeIdentity(t.node), before);
    }

    // An existing file with known bytes: after Abort it must read back unchanged. No directory
    // entry may contain "~qh-part~".
    const auto kept = dir / "kept.pdf";
    WriteFileBytes(kept, "earlier pages");
    PrintService::ForcePdf(kept.string());
    auto job = PrintService::Begin(PrintJobSpec{"x", 297, 210, true}, nullptr);
    ASSERT_NE(job, nullptr);
    job->GetCanvas().Line(0, 0, 100, 100);
    job->Abort();
    EXPECT_EQ(ReadFileBytes(kept), "earlier pages");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("~qh-part~"), std::string::npos) << entry.path();
}

// Pages that went into a PDF instead of to a printer: the user is told once where the file
// is, whatever the number of pages; an aborted job and a headless run say nothing.
TEST_F(PrintServiceTest, APdfJobSaysOnceWhereItsFileIs) {
    ScriptedHost host;
    host.Install();
    const std::string path = (dir / "所有班级课表.pdf").string();
    PrintService::ForcePdf(path);
    auto job = PrintService::Begin(PrintJobSpec{"所有班级课表", 297, 210, true}, nullptr);
    ASSERT_NE(job, nullptr);
    // Three pages, with NewPage only between them. No message may appear before End, whatever the
    // page count.
    for (int page = 0; page < 3; ++page) {
        if (page > 0) {
            ASSERT_TRUE(job->NewPage());
        }
        job->GetCanvas().Line(0, 0, 100, 100);
    }
    EXPECT_TRUE(host.messages.empty());
    ASSERT_TRUE(job->End());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(path), std::string::npos);
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
    EXPECT_TRUE(std::filesystem::exists(path));

    host.Clear();
    // A second job on the same forced target that is aborted must leave the host silent.
    auto aborted = PrintService::Begin(PrintJobSpec{"x", 297, 210, true}, nullptr);
    ASSERT_NE(aborted, nullptr);
    aborted->Abort();
    EXPECT_TRUE(host.messages.empty());

    const TempDir out;
    // The variable is unset right after Begin, yet the file still appears under out, so the target
    // directory is fixed at Begin. Unsetting it early keeps it out of other tests. With the last
    // spec field false, End shows no message.
    setenv(kExportDirVariable, out.path().c_str(), 1);
    PrintService::ForcePdf();
    auto headless = PrintService::Begin(PrintJobSpec{"作息时间表", 210, 297, false}, nullptr);
    unsetenv(kExportDirVariable);
    ASSERT_NE(headless, nullptr);
    headless->GetCanvas().Line(0, 0, 10, 10);
    ASSERT_TRUE(headless->End());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(std::filesystem::exists(out / "作息时间表.pdf"));
}

// A filled class page: fitted on the pinned screen, drawn on an image at 96 dpi and
// printed into a PDF at 600 dpi with the font scale.
TEST_F(PrintServiceTest, ClassPageOnScreenAndInPdf) {
    SchoolDoc doc;
    // A one-class school with one subject, teacher and room, and a single lesson at timeslice
    // {1,1,1} that the checks below read back.
    doc.Week(5, 1, 4, 4, 2).Subject("S01", 1, "语文").Teacher("T01", "张三").Class("10101", 40, "高一(1)班");
    doc.Room("R01", 50, "实验楼101");
    jgCourseAll l;
    l.id = "00001";
    l.banji = "10101";
    l.subject = "S01";
    l.teacher = "T01";
    l.ts = Timeslice{1, 1, 1};
    l.type = 1;
    l.JiaoshiBanji = "R01";
    doc.Lesson(l);

    const COURSEBIAOYEMIAN sheet;
    // The default sheet laid out at 96 dpi, the resolution the on-screen page is fitted for.
    const PageGeometry screen = PageRectFor(sheet, 96, 96);
    CPrintCourseDoc page;
    page.ChushiHuaBiao(doc.WorkingSchool(), screen.page.left, screen.page.top, screen.page.right, screen.page.bottom);
    PrintCourseB(doc, "10101", page);
    const QtMeasurer m(nullptr, 96, 96);
    // The cell layout is recomputed from the measurer's least line height before FitFonts. Each of
    // the lesson cell's three lines must then measure no wider than its own rectangle.
    page.RecalcKejieLayout(LeastCellLine(m, 96));
    page.FitFonts(m);
    for (const STR3_RCT& b : {page.GetKejie(l.ts).text[0]})
        for (int i = 0; i < 3; ++i) EXPECT_LE(m.Measure(b.lf[i], b.str[i]).cx, b.rct[i].Width()) << b.str[i];

    QImage img(screen.W, screen.H, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        QtCanvas c(p);
        DrawCourseBiao(c, page, page.canshu, 1.0);
    }
    // The image is saved as a test artifact for inspection. A non-white pixel at the heading's
    // top-left corner shows that the heading was drawn.
    img.save(QString::fromUtf8(QH_TEST_ARTIFACT_DIR) + QStringLiteral("/class_page.png"));
    EXPECT_NE(img.pixelColor(page.head.rct.left, page.head.rct.top), QColor(Qt::white));

    const std::string path = (dir / "class.pdf").string();
    PrintService::ForcePdf(path);
    auto job = PrintService::Begin(PrintJobSpec{page.futitle.name + " 课程表", 297, 210, true}, nullptr);
    ASSERT_NE(job, nullptr);
    const PageGeometry printer = PageRectFor(sheet, job->DpiX(), job->DpiY());
    // A copy is laid out again for the printer, so the screen page stays as fitted. The scale
    // 600/96 = 6.25 enlarges the screen fonts for the printer.
    CPrintCourseDoc copy = page;
    copy.RecalcLayout(printer.page.left, printer.page.top, printer.page.right, printer.page.bottom);
    copy.RecalcKejieLayout(LeastCellLine(m, job->DpiY()));
    DrawCourseBiao(job->GetCanvas(), copy, copy.canshu, job->DpiY() / 96.0);
    // The teacher and the room under the subject print in characters of 6 pt or more.
    RecordingCanvas printed;
    // The same drawing is replayed into a RecordingCanvas to see the fonts used. At 600 dpi, 6 pt
    // is 6 * 600 / 72 = 50 pixels.
    DrawCourseBiao(printed, copy, copy.canshu, job->DpiY() / 96.0);
    for (const char* under : {"张三", "[实验楼101]"}) {
        const RecordingCanvas::Call* call = printed.FindText(under);
        ASSERT_NE(call, nullptr) << under;
        EXPECT_GE(FontFromLogFont(call->font).pixelSize(), 6 * job->DpiY() / 72) << under;
    }
    ASSERT_TRUE(job->End());
    const std::string bytes = ReadFileBytes(path);
    // The [^s] keeps "/Type /Pages" out of the count, so only page objects are matched, and there
    // must be exactly one.
    const std::regex pageObject(R"(/Type\s*/Page[^s])");
    EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), pageObject), std::sregex_iterator()), 1);
}

}  // namespace
