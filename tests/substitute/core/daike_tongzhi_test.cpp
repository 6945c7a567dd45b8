// Substitute notices: the page layout and drawing, the copied text, the single and merged
// notices with their fonts and refusals, and the page geometry.
#include "substitute/core/daike_tongzhi.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/comma_locale.h"
#include "support/fake_measurer.h"
#include "support/recording_canvas.h"
#include "support/school_builder.h"

namespace {

LogFont F(int height) {
    LogFont f;
    f.lfHeight = height;
    return f;
}

DAIKETONGZHIYEMIAN PageOf(const std::vector<std::pair<std::string, int>>& pieces, Rect area = {0, 0, 100, 1000}) {
    DAIKETONGZHIYEMIAN page;
    page.left = area.left, page.top = area.top, page.right = area.right, page.bottom = area.bottom;
    for (const auto& [text, height] : pieces) page.Append(text, F(height));
    return page;
}

std::pair<int, int> At(const DAIKETONGZHIYEMIAN& page, int i) { return {page.wendang[i].x, page.wendang[i].y}; }

using P = std::pair<int, int>;

// Title "AB" (30), then a body "abcdefg" that wraps after e, then "SG" and "DT" flush right.
DAIKETONGZHIYEMIAN Sample() { return PageOf({{"AB", 30}, {"\n", 20}, {"abcdefg\n", 20}, {"SG\n", 20}, {"DT", 20}}); }

TEST(DaikeTongzhiPage, LaysOutTitleBodyAndTheLastTwoLines) {
    DAIKETONGZHIYEMIAN page = Sample();
    page.Layout(FakeMeasurer());
    ASSERT_EQ(page.wendang.size(), 16u);
    EXPECT_EQ(At(page, 0), P(20, 0));
    EXPECT_EQ(At(page, 1), P(50, 0));
    const std::vector<P> body = {{0, 30}, {20, 30}, {40, 30}, {60, 30}, {80, 30}, {0, 50}, {20, 50}};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(At(page, 3 + i), body[i]) << i;  // e ends at the edge and stays
    EXPECT_EQ(At(page, 10), P(0, 70));   // a line break starts its line
    EXPECT_EQ(At(page, 11), P(30, 70));  // S
    EXPECT_EQ(At(page, 12), P(50, 70));  // G
    EXPECT_EQ(At(page, 14), P(30, 90));  // D
    EXPECT_EQ(At(page, 15), P(50, 90));  // T
    EXPECT_EQ(page.wendang[0].cx, 30);
    EXPECT_EQ(page.wendang[0].cy, 30);
    // The page-area form numbers the lines and the title, and zeroes the reserved ints.
    EXPECT_EQ(page.wendang[1].hang, 1);
    EXPECT_EQ(page.wendang[1].xuhao, 2);
    EXPECT_EQ(page.wendang[9].hang, 3);

    // The given-area form leaves the numbers and the page's own area alone.
    DAIKETONGZHIYEMIAN other = Sample();
    other.reserved1 = 7;
    other.Layout(FakeMeasurer(), Rect{10, 5, 110, 1000});
    EXPECT_EQ(At(other, 0), P(30, 5));
    EXPECT_EQ(other.wendang[1].hang, 0);
    EXPECT_EQ(other.reserved1, 7);
    EXPECT_EQ(other.right, 100);
    page.reserved1 = 7;
    page.Layout(FakeMeasurer());
    EXPECT_EQ(page.reserved1, 0);
}

TEST(DaikeTongzhiPage, EdgeShapes) {
    // One line without a break: centred, then flush right ending at right - 30.
    DAIKETONGZHIYEMIAN line = PageOf({{"xy", 10}});
    line.Layout(FakeMeasurer(), line.Area());
    EXPECT_EQ(At(line, 0), P(50, 0));
    EXPECT_EQ(At(line, 1), P(60, 0));

    // A first block that is a line break: no title, the body starts at the top.
    DAIKETONGZHIYEMIAN noTitle = PageOf({{"\nab\ncd\nef", 10}});
    noTitle.Layout(FakeMeasurer(), noTitle.Area());
    EXPECT_EQ(At(noTitle, 1), P(0, 0));
    EXPECT_EQ(At(noTitle, 2), P(10, 0));

    // Ending in a line break: the last line is empty and the line before it goes right.
    DAIKETONGZHIYEMIAN trailing = PageOf({{"T\nab\ncd\n", 10}});
    trailing.Layout(FakeMeasurer(), trailing.Area());
    EXPECT_EQ(At(trailing, 2), P(0, 10));   // ab stays
    EXPECT_EQ(At(trailing, 5), P(50, 20));  // c
    EXPECT_EQ(At(trailing, 6), P(60, 20));  // d

    // One unit past the right edge wraps; a block wider than the area goes alone on a line.
    DAIKETONGZHIYEMIAN wide = PageOf({{"T\n", 10}, {"a", 50}, {"b", 51}, {"c", 200}, {"\nS\nD", 10}});
    wide.Layout(FakeMeasurer(), wide.Area());
    EXPECT_EQ(At(wide, 2), P(0, 10));
    EXPECT_EQ(At(wide, 3), P(0, 61));   // b: the line grows by the tallest block so far
    EXPECT_EQ(At(wide, 4), P(0, 261));

    // Non-BMP characters stay whole; an empty page lays out and draws nothing.
    DAIKETONGZHIYEMIAN page;
    page.Append("a😀\r", F(10));
    ASSERT_EQ(page.wendang.size(), 3u);
    EXPECT_EQ(page.wendang[1].text, "😀");
    EXPECT_TRUE(page.wendang[2].IsLineBreak());
    DAIKETONGZHIYEMIAN empty;
    empty.Layout(FakeMeasurer());
    RecordingCanvas canvas;
    DrawDaikeTongzhi(canvas, empty, 1, 1);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(JoinNoticeText(empty), "");

    // Out-of-range blocks are empty; copies are deep.
    DAIKETONGZHIYEMIAN sample = Sample();
    for (int i : {-1, 16}) {
        const tagDAIKETONGZHIWENDANG b = sample.GetWendang(i);
        EXPECT_EQ(b.text, "");
        EXPECT_EQ(b.font.lfHeight, 0);
        EXPECT_EQ(b.x + b.y + b.cx + b.cy + b.hang + b.xuhao, 0);
    }
    DAIKETONGZHIYEMIAN copy = sample;
    copy.wendang[0].text = "Z";
    EXPECT_EQ(sample.GetWendang(0).text, "A");
}

TEST(DaikeTongzhiPage, NeverBreaksInsideADateOrANumber) {
    // The code points first..last of each text stay on one line, wherever the edge falls.
    const struct {
        const char* text;
        int first, last;
    } cases[] = {{"2025年9月15日", 0, 9},  {"2025年12月1日", 0, 9}, {"2025年10月10日", 0, 10},
                 {"-1年-1月-1日", 0, 8},   {"高一(10)班", 3, 4},    {"共计:12节", 3, 4}};
    for (const auto& c : cases)
        for (int lead = 0; lead < 15; ++lead) {
            DAIKETONGZHIYEMIAN page =
                PageOf({{"T\n" + std::string(static_cast<std::size_t>(lead), 'x') + c.text + "\nS\nD", 10}},
                       Rect{0, 0, 150, 1000});
            page.Layout(FakeMeasurer());
            const int at = 2 + lead + c.first;
            for (int i = at; i <= 2 + lead + c.last; ++i)
                EXPECT_EQ(page.wendang[i].y, page.wendang[at].y) << c.text << " after " << lead;
            for (const tagDAIKETONGZHIWENDANG& b : page.wendang) EXPECT_LE(b.x + b.cx, 150) << c.text << lead;
        }

    // A number wider than the area still breaks, at the edge.
    DAIKETONGZHIYEMIAN wide = PageOf({{"T\n1234567890123\nS\nD", 10}});
    wide.Layout(FakeMeasurer());
    EXPECT_EQ(At(wide, 11), P(90, 10));
    EXPECT_EQ(At(wide, 12), P(0, 20));
}

TEST(DaikeTongzhiPage, DrawsScaledAndJoinsTheText) {
    DAIKETONGZHIYEMIAN page = Sample();
    page.Layout(FakeMeasurer());
    RecordingCanvas plain;
    DrawDaikeTongzhi(plain, page, 1.0, 1.0);
    ASSERT_EQ(plain.calls.size(), 13u);  // line breaks are not drawn
    EXPECT_EQ(plain.calls[0].op, RecordingCanvas::Op::TextAt);
    EXPECT_EQ(plain.calls[0].rect.left, 20);
    EXPECT_EQ(plain.calls[12].text, "T");
    EXPECT_EQ(plain.calls[12].rect.left, 50);
    EXPECT_EQ(plain.calls[12].rect.top, 90);

    DAIKETONGZHIYEMIAN one;
    one.Append("字", F(22));
    one.wendang[0].x = 100, one.wendang[0].y = 40;
    one.wendang[0].font.lfWidth = 9;
    RecordingCanvas scaled;
    DrawDaikeTongzhi(scaled, one, 6.25, 6.25);
    ASSERT_EQ(scaled.calls.size(), 1u);
    EXPECT_EQ(scaled.calls[0].rect.left, 625);
    EXPECT_EQ(scaled.calls[0].rect.top, 250);
    EXPECT_EQ(scaled.calls[0].font.lfHeight, 137);
    EXPECT_EQ(scaled.calls[0].font.lfWidth, 0);

    EXPECT_EQ(JoinNoticeText(page), "AB\r\nabcdefg\r\nSG\r\nDT");
}

// 李四 takes the lessons of 张三 (病假 000, 事假 001); school 一中.
class DaikeTongzhiBuild : public ::testing::Test {
protected:
    void SetUp() override {
        doc.Week(5, 0, 4, 4, 0);
        ctx.school = doc.GetSchoolInfo();
        ctx.school.info.SchoolJiancheng = "一中";
        ctx.leaveTypes.Insert(jgQingjiaXingzhi{"000", "病假", ""});
        ctx.leaveTypes.Insert(jgQingjiaXingzhi{"001", "事假", ""});
        ctx.fonts = MakeDaikeTongzhiFonts();
        ctx.printDate = DateTime::FromFields(2024, 9, 10);
    }
    static jgDaike Rec(int day, Timeslice ts, const std::string& reason = "生病") {
        jgDaike r;
        r.DTeacher = "李四", r.qTeacher = "张三", r.yuanyin = reason, r.banji = "高一(1)班", r.subject = "语文";
        r.ts = ts, r.riqi = DateTime::FromFields(2024, 9, day), r.xingzhi = "000", r.banjiNum = 3;
        return r;
    }
    // The texts of the maximal runs of one font, with the font's height.
    static std::vector<std::pair<std::string, int>> Runs(const DAIKETONGZHIYEMIAN& page) {
        std::vector<std::pair<std::string, int>> out;
        const LogFont* last = nullptr;
        for (const tagDAIKETONGZHIWENDANG& b : page.wendang) {
            if (!last || !(b.font == *last)) out.push_back({"", b.font.lfHeight});
            out.back().first += b.text;
            last = &b.font;
        }
        return out;
    }

    SchoolDoc doc;
    DaikeTongzhiContext ctx;
};

TEST_F(DaikeTongzhiBuild, Fonts) {
    const DaikeTongzhiFonts f = MakeDaikeTongzhiFonts();
    const struct {
        LogFont font;
        int height;
        const char* face;
        int underline;
    } cases[] = {{f.title, 30, "黑体", 0}, {f.body, 24, "仿宋", 0},  {f.item, 22, "宋体", 1},
                 {f.font4, 22, "仿宋", 0}, {f.lesson, 24, "仿宋", 0}, {f.font6, 22, "宋体", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.font.lfHeight, c.height);
        EXPECT_EQ(c.font.lfFaceName, c.face);
        EXPECT_EQ(c.font.lfUnderline, c.underline);
        EXPECT_EQ(c.font.lfWidth, 0);
        EXPECT_EQ(c.font.lfWeight, 400);
        EXPECT_EQ(c.font.lfPitchAndFamily, 0x10);
    }
}

TEST_F(DaikeTongzhiBuild, SingleNoticeTextAndFonts) {
    const ScopedCommaLocale comma;
    DAIKETONGZHIYEMIAN page;
    page.left = 75, page.right = 718;
    page.reserved2 = 5;
    page.Append("old", F(1));
    MakeTongzhi(Rec(2, Ts(1, 2, 1)), ctx, page);
    EXPECT_EQ(JoinNoticeText(page),
              "代课通知\r\n李四 老师\r\n    因 张三 老师 生病。请您代上以下课程： 高一(1)班 星期一上午第2节 语文 。"
              "日期: 2024年9月2日 ，共计: 1 节，请假性质: 病假 。\r\n\r\n\r\n一中教导处\r\n2024年9月10日");
    EXPECT_EQ(page.left, 75);
    EXPECT_EQ(page.right, 718);
    EXPECT_EQ(page.reserved2, 0);
    const std::vector<std::pair<std::string, int>> runs = {
        {"代课通知\n", 30},
        {"李四", 22},
        {" 老师\n    因 ", 24},
        {"张三", 22},
        {" 老师 ", 24},
        {"生病", 22},
        {"。请您代上以下课程： ", 24},
        {"高一(1)班 星期一上午第2节 语文", 22},
        {" 。日期: ", 24},
        {"2024年9月2日", 22},
        {" ，共计: ", 24},
        {"1", 22},
        {" 节，请假性质: ", 24},
        {"病假", 22},
        {" 。\n\n\n一中教导处\n2024年9月10日", 24}};
    EXPECT_EQ(Runs(page), runs);
    EXPECT_EQ(page.wendang[0].font.lfFaceName, "黑体");
    EXPECT_EQ(page.wendang[5].font.lfUnderline, 1);

    // An invalid date gives -1 for each part.
    jgDaike bad = Rec(2, Ts(1, 2, 1));
    bad.riqi = DateTime::MakeInvalid();
    MakeTongzhi(bad, ctx, page);
    EXPECT_NE(JoinNoticeText(page).find("日期: -1年-1月-1日 "), std::string::npos);
}

TEST_F(DaikeTongzhiBuild, MergedNoticeAndRefusals) {
    DaikeIndex records;
    records.Insert(Rec(3, Ts(1, 1, 1)));
    records.Insert(Rec(2, Ts(2, 3, 2)));
    records.Insert(Rec(2, Ts(1, 4, 1)));
    DAIKETONGZHIYEMIAN page;
    ASSERT_EQ(MakeHebingTongzhi(page, records, ctx), std::nullopt);
    EXPECT_EQ(JoinNoticeText(page),
              "代课通知\r\n李四 老师\r\n      因 张三 老师 生病，请假性质: 病假 ，请您代上以下课程：\r\n"
              "      高一(1)班    星期一上午第4节    语文    2024年9月2日\r\n"
              "      高一(1)班    星期二下午第3节    语文    2024年9月2日\r\n"
              "      高一(1)班    星期一上午第1节    语文    2024年9月3日\r\n"
              "共计:3节。\r\n\r\n\r\n一中教导处\r\n2024年9月10日");
    // The lesson lines share the body's font; the count is a filled-in item.
    const auto runs = Runs(page);
    ASSERT_EQ(runs.size(), 11u);
    EXPECT_EQ(runs[6], (std::pair<std::string, int>{"，请假性质: ", 24}));
    EXPECT_EQ(runs[7], (std::pair<std::string, int>{"病假", 22}));
    EXPECT_EQ(runs[9], (std::pair<std::string, int>{"3", 22}));
    EXPECT_EQ(runs[10], (std::pair<std::string, int>{"节。\n\n\n一中教导处\n2024年9月10日", 24}));

    DaikeIndex one;
    one.Insert(Rec(2, Ts(1, 1, 1)));
    EXPECT_EQ(MakeHebingTongzhi(page, one, ctx), std::string("请选择至少两条记录."));
    EXPECT_TRUE(page.wendang.empty());
    EXPECT_EQ(MakeHebingTongzhi(page, DaikeIndex{}, ctx), std::string("请选择至少两条记录."));

    const auto differing = [&](auto change) {
        DaikeIndex two;
        two.Insert(Rec(2, Ts(1, 1, 1)));
        jgDaike r = Rec(3, Ts(1, 1, 1));
        change(r);
        two.Insert(r);
        return MakeHebingTongzhi(page, two, ctx);
    };
    const std::string mismatch = "合并打印时代课教师、被代课教师、代课性质与请假原因必须相同!";
    EXPECT_EQ(differing([](jgDaike& r) { r.yuanyin = "开会"; }), mismatch);
    EXPECT_EQ(differing([](jgDaike& r) { r.xingzhi = "001"; }), mismatch);
    EXPECT_EQ(differing([](jgDaike& r) { r.qTeacher = "王五"; }), mismatch);
    EXPECT_EQ(differing([](jgDaike& r) { r.DTeacher = "李四 "; }), mismatch);
    EXPECT_EQ(differing([](jgDaike& r) { r.beizhu = "x"; }), std::nullopt);
}

TEST_F(DaikeTongzhiBuild, LessonLinesStayWholeWhereTheyFit) {
    // A large school's longer texts with two-digit months and days, in fonts whose ASCII
    // characters are half as wide.
    DaikeIndex records;
    for (const auto& [month, day] : {std::pair{9, 15}, std::pair{10, 12}, std::pair{12, 25}}) {
        jgDaike r = Rec(2, Ts(3, 4, 2));
        r.banji = "高一(10)班", r.subject = "信息技术", r.riqi = DateTime::FromFields(2025, month, day);
        records.Insert(r);
    }
    FakeMeasurer measurer;
    measurer.halfWidthAscii = true;
    const Rect portrait{75, 75, 718, 1047};
    const auto layOut = [&](const Rect& area) {
        DAIKETONGZHIYEMIAN page;
        EXPECT_EQ(MakeHebingTongzhi(page, records, ctx), std::nullopt);
        page.Layout(measurer, area);
        return page;
    };
    // The blocks of lesson line k: from the line break that starts it to the next one.
    const auto lessonLine = [](const DAIKETONGZHIYEMIAN& page, int k) {
        std::vector<tagDAIKETONGZHIWENDANG> line;
        int seen = 0;
        for (const tagDAIKETONGZHIWENDANG& b : page.wendang) {
            if (b.IsLineBreak()) ++seen;
            if (seen == 3 + k) line.push_back(b);
        }
        return line;
    };

    // A4 upright and turned: one line each.
    for (const Rect& area : {portrait, Rect{75, 75, 1047, 718}}) {
        const DAIKETONGZHIYEMIAN page = layOut(area);
        for (int k = 0; k < 3; ++k) {
            const auto line = lessonLine(page, k);
            ASSERT_GT(line.size(), 30u);
            for (const tagDAIKETONGZHIWENDANG& b : line) {
                EXPECT_EQ(b.y, line.front().y) << area.right << " line " << k << " at " << b.text;
                EXPECT_LE(b.x + b.cx, area.right);
            }
        }
        // The text is the notice's; only the spacing was narrowed, and only where needed.
        EXPECT_NE(JoinNoticeText(page).find("      高一(10)班    星期三下午第4节    信息技术    2025年12月25日\r\n"),
                  std::string::npos);
        const bool roomy = area.right - area.left > 800;
        for (const tagDAIKETONGZHIWENDANG& b : lessonLine(page, 0)) {
            if (b.gap && roomy) {
                EXPECT_GT(b.cx, 0);
            }
        }
    }

    // Too narrow even with single spaces: the line wraps after a gap, each item whole.
    const DAIKETONGZHIYEMIAN narrow = layOut(Rect{10, 75, 330, 1047});
    for (int k = 0; k < 3; ++k) {
        const auto line = lessonLine(narrow, k);
        EXPECT_NE(line.front().y, line.back().y);
        for (std::size_t i = 2; i < line.size(); ++i) {
            if (!line[i].gap && !line[i - 1].gap) {
                EXPECT_EQ(line[i].y, line[i - 1].y) << k << " " << line[i].text;
            }
            EXPECT_LE(line[i].x + line[i].cx, 330);
        }
    }
}

TEST(DaikeTongzhiGeometry, OpeningAndAfterTheDialog) {
    // The view's settings: 297 x 210, margins 20, A4, turned to portrait at opening.
    COURSEBIAOYEMIAN y;
    y.direction = 1;
    const PageGeometry open = NoticeGeometry(y, 96, 96, true);
    EXPECT_EQ(open.W, 793);
    EXPECT_EQ(open.H, 1122);
    EXPECT_EQ(open.page, (Rect{75, 75, 718, 1047}));
    EXPECT_EQ(NoticeSheet(y, true), (PaperSize{210, 297}));

    // After the dialog the fields count as they are: A4 landscape.
    const PageGeometry after = NoticeGeometry(y, 96, 96, false);
    EXPECT_EQ(after.W, 1122);
    EXPECT_EQ(after.H, 793);
    EXPECT_EQ(after.page, (Rect{75, 75, 1047, 718}));
    EXPECT_EQ(NoticeSheet(y, false), (PaperSize{297, 210}));
    // Each axis on its own resolution.
    COURSEBIAOYEMIAN m = y;
    m.left = 10, m.top = 30;
    const PageGeometry mixed = NoticeGeometry(m, 96, 192, true);
    EXPECT_EQ(mixed.W, 793);
    EXPECT_EQ(mixed.H, 2245);
    EXPECT_EQ(mixed.page.left, 37);
    EXPECT_EQ(mixed.page.top, 226);
}

// The preview draws the page as laid out for print, scaled so that its whole width shows,
// reserving the vertical bar only when the scaled page runs longer than the pane.
TEST(DaikeTongzhiGeometry, PreviewScale) {
    const struct {
        int width, height;
        double scale;
    } cases[] = {
        {793, 1122, 1.0},                // the whole page fits
        {1600, 1200, 1.0},               // never enlarged
        {480, 800, 480.0 / 793},         // the page fits in height at that scale
        {480, 400, (480.0 - 17) / 793},  // longer than the pane: room for the bar
        {793, 600, (793.0 - 17) / 793},
        {300, 2000, 0.5},  // never below half: the pane scrolls sideways
        {0, 0, 0.5},       // not laid out yet
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NoticePreviewScale(793, 1122, c.width, c.height, 17), c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(NoticePreviewScale(0, 0, 480, 800, 17), 1.0);  // no paper yet
}

}  // namespace
