#include <gtest/gtest.h>

#include "printing/core/page_fixture.h"
#include "support/fake_measurer.h"
#include "support/recording_canvas.h"

namespace {

using Op = RecordingCanvas::Op;

CPrintCourseDoc SubtitlePage(double total) {
    CPrintCourseDoc p;
    p.futitle.rct = Rect{0, 100, 1000, 130};
    p.futitle.name = "  班级: 一班";
    p.futitle.subjects = " 任教科目:语文 ";
    p.futitle.total = total;
    p.futitle.date = DateTime::FromFields(2026, 3, 1);
    return p;
}

TEST(DrawCourseBiao, SubtitlePiecesFollowTheFlags) {
    RecordingCanvas c;
    DrawCourseBiao(c, SubtitlePage(30), PRINTCANSHU{}, 1.0);
    ASSERT_EQ(c.Texts(), (std::vector<std::string>{"  班级: 一班", " 任教科目:语文 ", "总节数:30节", "2026年3月1日"}));
    EXPECT_EQ(c.calls[0].rect, (Rect{15, 100, 300, 130}));
    EXPECT_EQ(c.calls[0].align, TextAlign::Left);
    EXPECT_EQ(c.calls[1].rect, (Rect{300, 100, 590, 130}));
    EXPECT_EQ(c.calls[2].rect, (Rect{600, 100, 810, 130}));
    EXPECT_EQ(c.calls[3].rect, (Rect{810, 100, 950, 130}));
    EXPECT_EQ(c.calls[3].align, TextAlign::Right);

    // The flags passed decide, not the page's own.
    CPrintCourseDoc p = SubtitlePage(30.5);
    p.canshu.zongjieshu = 0;
    RecordingCanvas withFraction;
    DrawCourseBiao(withFraction, p, PRINTCANSHU{}, 1.0);
    EXPECT_NE(withFraction.FindText("总节数:30.50节"), nullptr);

    PRINTCANSHU off;
    off.zongjieshu = 0;
    off.renjiaoxueke = 0;
    RecordingCanvas bare;
    DrawCourseBiao(bare, SubtitlePage(30), off, 1.0);
    EXPECT_EQ(bare.Texts(), (std::vector<std::string>{"  班级: 一班", "2026年3月1日"}));

    CPrintCourseDoc invalid = SubtitlePage(0);
    invalid.futitle.date = DateTime::MakeInvalid();
    RecordingCanvas c2;
    DrawCourseBiao(c2, invalid, off, 1.0);
    EXPECT_NE(c2.FindText("-1年-1月-1日"), nullptr);
}

TEST(DrawCourseBiao, CornerDiagonalAndWords) {
    CPrintCourseDoc p;
    p.head.rct = Rect{0, 0, 100, 60};
    RecordingCanvas c;
    DrawCourseBiao(c, p, PRINTCANSHU{}, 1.0);
    ASSERT_EQ(c.calls.size(), 4u);
    EXPECT_EQ(c.calls[0].op, Op::Rectangle);
    EXPECT_EQ(c.calls[1].op, Op::Line);
    EXPECT_EQ(c.calls[1].rect, (Rect{0, 0, 100, 59}));
    EXPECT_EQ(c.calls[2].text, "星期");
    EXPECT_EQ(c.calls[2].rect, (Rect{50, 5, 100, 30}));
    EXPECT_EQ(c.calls[3].text, "课节");
    EXPECT_EQ(c.calls[3].rect, (Rect{5, 30, 50, 55}));
}

TEST(DrawCourseBiao, TableOfABuiltPage) {
    CPrintCourseDoc p = BuiltPage(2, 1, 2, 0, 0);
    const STR3_RCT pair[2] = {Block("语文", "张三(单)"), Block("数学", "李四(双)")};
    p.SetKejieText(Timeslice{1, 1, 1}, pair, 3);
    p.RecalcKejieLayout(0);
    FakeMeasurer m;
    p.FitFonts(m);
    RecordingCanvas c;
    DrawCourseBiao(c, p, PRINTCANSHU{}, 1.0);

    // One morning-reading period: one box with "早 读", no half words.
    const RecordingCanvas::Call* zaodu = c.FindText("早 读");
    ASSERT_NE(zaodu, nullptr);
    EXPECT_EQ(zaodu->rect, p.wubieCol[0].rct);
    EXPECT_EQ(c.FindText(" 早 "), nullptr);
    EXPECT_NE(c.FindText(" 上 "), nullptr);
    EXPECT_NE(c.FindText(" 午 "), nullptr);

    // The pair: both blocks, side by side, without a line between them.
    EXPECT_NE(c.FindText("张三(单)"), nullptr);
    EXPECT_NE(c.FindText("李四(双)"), nullptr);
    EXPECT_EQ(c.FindText("李四(双)")->rect.left, c.FindText("张三(单)")->rect.right);
    EXPECT_EQ(c.Count(Op::Line), 1);  // the corner's diagonal only

    // Every cell is a box; the empty ones carry no text.
    const int boxes = c.Count(Op::Rectangle);
    EXPECT_EQ(boxes, 1 /*corner*/ + 2 /*heads*/ + 1 /*zaodu*/ + 1 + 2 /*morning*/ + 6 /*cells*/);
    EXPECT_EQ(c.Texts().size(), 1u /*title*/ + 1 /*total*/ + 1 /*date*/ + 2 + 2 + 1 + 2 + 2 + 4);
}

TEST(DrawCourseBiao, NeverBuiltPageDrawsNothing) {
    RecordingCanvas c;
    DrawCourseBiao(c, CPrintCourseDoc{}, PRINTCANSHU{}, 1.0);
    EXPECT_TRUE(c.calls.empty());
}

TEST(DrawCourseBiao, PrinterScaleMultipliesHeights) {
    CPrintCourseDoc p;
    p.zhutitle.str = "课程表";
    p.zhutitle.rct = Rect{0, 0, 100, 40};
    p.zhutitle.lf.lfHeight = 32;
    p.zhutitle.lf.lfWidth = 7;
    COURSEBIAOKEJIE cell;
    cell.type = 1;
    cell.rct = Rect{0, 50, 100, 100};
    cell.text[0] = Block("语文");
    cell.text[0].rct[0] = Rect{0, 50, 100, 100};
    cell.text[0].lf[0].lfHeight = -16;
    p.kejie.push_back(cell);
    RecordingCanvas c;
    DrawCourseBiao(c, p, PRINTCANSHU{}, 600.0 / 96.0);
    EXPECT_EQ(c.FindText("课程表")->font.lfHeight, 200);
    EXPECT_EQ(c.FindText("课程表")->font.lfWidth, 0);
    EXPECT_EQ(c.FindText("语文")->font.lfHeight, 100);
}

// A class's page on A4 with as many periods a day as schools give, fitted on the screen
// and printed at 600 dpi: where the cell is high enough, the teacher and the room under
// the subject print at 6 pt or more; where it is not, they are never larger than the
// subject. Every line's font stays inside its line.
TEST(DrawCourseBiao, LinesUnderTheSubjectPrintAtSixPointsWhereTheCellAllows) {
    const struct {
        int z, m, a, e;
        bool room;
        bool sixPoints;
    } cases[] = {
        {1, 4, 4, 2, false, true}, {1, 4, 4, 2, true, true},  {1, 5, 4, 3, false, true},
        {1, 5, 4, 3, true, true},  {2, 5, 5, 4, true, true},  {2, 6, 6, 6, false, true},
        {2, 6, 6, 6, true, false},
    };
    const FakeMeasurer screen;
    const int sixAt600 = 6 * 600 / 72;  // the fake font's cell height is its character height
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z + c.m + c.a + c.e << " periods, room " << c.room);
        CPrintCourseDoc page = BuiltPage(5, c.z, c.m, c.a, c.e);
        const STR3_RCT lesson[2] = {Block("语文", "张三", c.room ? "[101]" : "")};
        page.SetKejieText(Timeslice{1, 1, 1}, lesson, 1);
        page.RecalcKejieLayout(LeastCellLine(screen, 96));
        page.FitFonts(screen);

        const PageGeometry printer = PageRectFor(COURSEBIAOYEMIAN{}, 600, 600);
        page.RecalcLayout(printer.page.left, printer.page.top, printer.page.right, printer.page.bottom);
        page.RecalcKejieLayout(LeastCellLine(screen, 600));
        RecordingCanvas printed;
        DrawCourseBiao(printed, page, page.canshu, 600.0 / 96.0);
        const RecordingCanvas::Call* subject = printed.FindText("语文");
        ASSERT_NE(subject, nullptr);
        std::vector<const RecordingCanvas::Call*> under = {printed.FindText("张三")};
        if (c.room) under.push_back(printed.FindText("[101]"));
        for (const RecordingCanvas::Call* line : under) {
            ASSERT_NE(line, nullptr);
            if (c.sixPoints) {
                EXPECT_GE(line->font.lfHeight, sixAt600) << line->text;
            }
            EXPECT_LE(line->font.lfHeight, subject->font.lfHeight) << line->text;
        }
        for (const RecordingCanvas::Call* line : {subject, under.front(), under.back()})
            EXPECT_LE(line->font.lfHeight, line->rect.Height()) << line->text;
    }
}

}  // namespace
