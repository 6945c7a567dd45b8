// The bell-schedule page and its edits: durations and shifts on day values, the layout,
// the drawing on a recording canvas, and the renumbering of inserts and deletes.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "document/course_doc_hint.h"
#include "printing/core/zuoxi_shijian_biao.h"
#include "printing/core/zuoxi_shijian_edit.h"
#include "support/fake_measurer.h"
#include "support/recording_canvas.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"

namespace {

using Op = RecordingCanvas::Op;

DateTime At(int h, int m, int day = 2) { return DateTime::FromFields(2024, 9, day, h, m); }

jgZuoxiShijian Item(int wubie, int xuhao, std::string name, DateTime s = At(8, 0), DateTime e = At(8, 45)) {
    jgZuoxiShijian r;
    r.wubie = wubie;
    r.xuhao = xuhao;
    r.xiangmu = std::move(name);
    r.dt_start = s;
    r.dt_end = e;
    return r;
}

// A table with n1, n2, n3 items in the three half-days.
ZuoxiShijianIndex Table(int n1, int n2, int n3) {
    ZuoxiShijianIndex t;
    const int counts[3] = {n1, n2, n3};
    for (int w = 1; w <= 3; ++w)
        for (int i = 0; i < counts[w - 1]; ++i) t.InsertSorted(Item(w, i, "第" + std::to_string(i + 1) + "节"));
    return t;
}

// Measures as a Chinese font on paper: an ideograph twice the font's character width.
const FakeMeasurer& PaperMeasurer() {
    static const FakeMeasurer m = [] {
        FakeMeasurer f;
        f.averageCharWidth = true;
        return f;
    }();
    return m;
}

tagZUOXISHIJIAN_BIAO LaidOut(const ZuoxiShijianIndex& t, const COURSEBIAOYEMIAN& s = ZuoxiScreenSettings(96, 96),
                             const std::string& school = "青禾中学") {
    tagZUOXISHIJIAN_BIAO page;
    ChushiHuaBiao(page, school, DateTime::FromFields(2024, 9, 2));
    GengxinBiao(page, t);
    RecalcLayout(page, s, PaperMeasurer());
    return page;
}

TEST(ZuoxiTime, DurationsDropWholeDaysAndKeepTheSign) {
    struct Case {
        DateTime start, end;
        int minutes;
    };
    const DateTime day0End = DateTime::FromDays(23.0 / 24 + 55.0 / 1440);
    const Case cases[] = {
        {At(7, 40), At(8, 25), 45},
        {At(23, 50), At(0, 10), -1420},
        {At(23, 50), At(0, 10, 3), 20},
        {At(8, 0), At(8, 0, 5), 0},              // whole days drop out
        {At(8, 0, 3), At(7, 0, 2), -60},         // and keep their sign
        {At(8, 0), DateTime::MakeInvalid(), 0},  // a damaged file
        {DateTime::MakeNull(), At(8, 0), 0},
        {DateTime::FromDays(23.0 / 24 + 50.0 / 1440), day0End, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZuoxiDurationMinutes(c.start, c.end), c.minutes) << c.start.Format("%Y-%m-%d %H:%M") << " "
                                                                    << c.end.Format("%Y-%m-%d %H:%M");
    EXPECT_EQ(ZuoxiHourMinute(At(7, 5)), "07:05");
    EXPECT_EQ(ZuoxiHourMinute(DateTime::MakeInvalid()), "");
    EXPECT_EQ(ZuoxiHourMinute(DateTime::MakeNull()), "");
}

TEST(ZuoxiTime, ShiftsCrossMidnightBothWays) {
    const DateTime late = ZuoxiShiftMinutes(At(23, 50), 30);
    EXPECT_EQ(late.Format("%Y-%m-%d %H:%M"), "2024-09-03 00:20");
    EXPECT_EQ(ZuoxiShiftMinutes(At(0, 10), -30).Format("%Y-%m-%d %H:%M"), "2024-09-01 23:40");
    EXPECT_EQ(ZuoxiShiftMinutes(At(8, 0), -360).Format("%H:%M"), "02:00");

    // Times kept without a date (day 0) run onto the days around 1899-12-30.
    const DateTime s = DateTime::FromDays(10.0 / 1440);  // 00:10
    const DateTime e = DateTime::FromDays(20.0 / 1440);  // 00:20
    const DateTime s2 = ZuoxiShiftMinutes(s, -30);
    const DateTime e2 = ZuoxiShiftMinutes(e, -30);
    EXPECT_EQ(s2.Format("%Y-%m-%d %H:%M"), "1899-12-29 23:40");
    EXPECT_EQ(e2.Format("%Y-%m-%d %H:%M"), "1899-12-29 23:50");
    EXPECT_EQ(ZuoxiDurationMinutes(s2, e2), 10);
    EXPECT_EQ(ZuoxiShiftMinutes(s2, 30).Format("%Y-%m-%d %H:%M"), "1899-12-30 00:10");
    EXPECT_EQ(ZuoxiDurationMinutes(s2, e), 40);

    EXPECT_FALSE(ZuoxiShiftMinutes(DateTime::MakeInvalid(), 30).IsValid());
    EXPECT_TRUE(ZuoxiShiftMinutes(DateTime::MakeNull(), 30).IsNull());
}

TEST(ZuoxiPage, TextsAndRows) {
    tagZUOXISHIJIAN_BIAO page;
    ChushiHuaBiao(page, "青禾中学", DateTime::FromFields(2024, 9, 2, 15, 30));
    EXPECT_EQ(page.str[0].str, "午\u3000别");
    EXPECT_EQ(page.str[1].str, "项\u3000目");
    EXPECT_EQ(page.str[2].str, "分\u3000钟");
    EXPECT_EQ(page.str[3].str, "起 止 时 间");
    EXPECT_EQ(page.str[4].str, "青禾中学作息时间表");
    EXPECT_EQ(page.str[5].str, "2024年09月02日 起执行");

    ZuoxiShijianIndex t = Table(1, 0, 2);
    t.InsertSorted(Item(0, 0, "早读"));
    t.InsertSorted(Item(4, 0, "夜宵"));
    GengxinBiao(page, t);
    EXPECT_EQ(page.wubie[0].xiangmu.size(), 1u);
    EXPECT_TRUE(page.wubie[1].xiangmu.empty());
    ASSERT_EQ(page.wubie[2].xiangmu.size(), 2u);
    EXPECT_EQ(page.wubie[2].xiangmu[1].str, "第2节");
    // Rebuilt, not appended.
    GengxinBiao(page, Table(1, 0, 0));
    EXPECT_TRUE(page.wubie[2].xiangmu.empty());
}

TEST(ZuoxiPage, LayoutAtTheScreenDefaults) {
    const COURSEBIAOYEMIAN s = ZuoxiScreenSettings(96, 96);
    EXPECT_EQ(s.width, 758);
    EXPECT_EQ(s.height, 1074);
    EXPECT_EQ(s.left, 75);
    EXPECT_EQ(s.top, 75);
    const tagZUOXISHIJIAN_BIAO p = LaidOut(Table(4, 4, 2));
    EXPECT_EQ(p.str[kZuoxiTitle].rct, (Rect{75, 75, 683, 159}));
    EXPECT_EQ(p.str[kZuoxiDate].rct, (Rect{75, 159, 683, 215}));
    EXPECT_EQ(p.str[0].rct, (Rect{75, 215, 176, 271}));
    EXPECT_EQ(p.str[1].rct, (Rect{176, 215, 277, 271}));
    EXPECT_EQ(p.str[2].rct, (Rect{277, 215, 378, 271}));
    EXPECT_EQ(p.str[3].rct, (Rect{378, 215, 682, 271}));
    EXPECT_EQ(p.wubie[0].rct, (Rect{75, 271, 176, 495}));
    EXPECT_EQ(p.wubie[0].xiangmu[1].rct, (Rect{176, 327, 277, 383}));
    EXPECT_EQ(p.str[kZuoxiBandWujian].rct, (Rect{75, 495, 682, 579}));
    EXPECT_EQ(p.wubie[1].rct, (Rect{75, 579, 176, 803}));
    EXPECT_EQ(p.str[kZuoxiBandKewai].rct, (Rect{75, 803, 682, 887}));
    EXPECT_EQ(p.wubie[2].rct, (Rect{75, 887, 176, 999}));

    // One more item shrinks every row.
    const tagZUOXISHIJIAN_BIAO more = LaidOut(Table(5, 4, 2));
    EXPECT_LT(more.wubie[1].xiangmu[0].rct.Height(), p.wubie[1].xiangmu[0].rct.Height());
    EXPECT_LT(more.str[kZuoxiTitle].rct.Height(), p.str[kZuoxiTitle].rct.Height());
}

TEST(ZuoxiPage, EmptyBlocksAndBands) {
    struct Case {
        int n1, n2, n3;
    };
    // The printable height is 924: a row is 924 / U, a band 1.5 rows when the block after it has rows.
    const Case cases[] = {{0, 0, 0}, {3, 0, 0}, {3, 0, 2}, {0, 2, 0}, {4, 4, 2}};
    for (const Case& c : cases) {
        const tagZUOXISHIJIAN_BIAO p = LaidOut(Table(c.n1, c.n2, c.n3));
        const double U = c.n1 + c.n2 + c.n3 + 3.5 + (c.n2 ? 1.5 : 0) + (c.n3 ? 1.5 : 0);
        const int t = static_cast<int>(1.5 * (924 / U));
        EXPECT_EQ(p.str[kZuoxiBandWujian].rct.Height(), c.n2 ? t : 0) << c.n1 << c.n2 << c.n3;
        EXPECT_EQ(p.str[kZuoxiBandKewai].rct.Height(), c.n3 ? t : 0) << c.n1 << c.n2 << c.n3;
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(p.wubie[b].rct.Height(), static_cast<int>(p.wubie[b].xiangmu.size()) * static_cast<int>(924 / U));
        // Each part starts where the one above ends.
        EXPECT_EQ(p.wubie[0].rct.top, p.str[0].rct.bottom);
        EXPECT_EQ(p.str[kZuoxiBandWujian].rct.top, p.wubie[0].rct.bottom);
        EXPECT_EQ(p.wubie[1].rct.top, p.str[kZuoxiBandWujian].rct.bottom);
        EXPECT_EQ(p.str[kZuoxiBandKewai].rct.top, p.wubie[1].rct.bottom);
        EXPECT_EQ(p.wubie[2].rct.top, p.str[kZuoxiBandKewai].rct.bottom);
    }
    const tagZUOXISHIJIAN_BIAO empty = LaidOut(Table(0, 0, 0));
    EXPECT_EQ(empty.str[kZuoxiTitle].rct, (Rect{75, 75, 683, 75 + 396}));
    const tagZUOXISHIJIAN_BIAO me = LaidOut(Table(3, 0, 2));
    EXPECT_EQ(me.str[kZuoxiBandKewai].rct.Height(), 138);

    // A printer at 600 dpi: 2 cm margins are 472 pixels.
    const COURSEBIAOYEMIAN printer = ZuoxiPrinterSettings(4760, 6814, 600, 600);
    EXPECT_EQ(printer.left, 472);
    EXPECT_EQ(printer.right, 472);
    EXPECT_EQ(printer.top, 472);
    EXPECT_EQ(printer.bottom, 472);
    EXPECT_EQ(LaidOut(Table(1, 1, 1), printer).str[kZuoxiTitle].rct.left, 472);
    // Scaled back to a 96 dpi screen, each value truncated.
    const COURSEBIAOYEMIAN back = ZuoxiScaleSettings(printer, 96, 96, 600, 600);
    EXPECT_EQ(back.width, 761);
    EXPECT_EQ(back.height, 1090);
    EXPECT_EQ(back.left, 75);
    EXPECT_EQ(back.bottom, 75);

    // Degenerate settings saturate instead of overflowing.
    COURSEBIAOYEMIAN huge;
    huge.width = huge.height = 2147483647;
    huge.left = huge.right = huge.top = huge.bottom = -2147483647;
    const tagZUOXISHIJIAN_BIAO h = LaidOut(Table(2, 2, 2), huge);
    EXPECT_EQ(h.str[kZuoxiTitle].rct.left, -2147483647);
}

TEST(ZuoxiPage, DrawingTextsFontsAndOutlines) {
    ZuoxiShijianIndex t;
    t.InsertSorted(Item(1, 0, "第一节", At(7, 40), At(8, 25)));
    t.InsertSorted(Item(1, 1, "第二节", At(23, 50), At(0, 10)));
    t.InsertSorted(Item(2, 0, "第五节", At(14, 0), At(14, 45)));
    t.InsertSorted(Item(3, 0, "晚一", At(19, 0), At(19, 50)));
    t.InsertSorted(Item(7, 0, "别处"));
    const tagZUOXISHIJIAN_BIAO p = LaidOut(t);
    RecordingCanvas c;
    DrawZuoxiShijianBiao(c, p);

    // Title and date line first, without outlines.
    ASSERT_GE(c.calls.size(), 3u);
    EXPECT_EQ(c.calls[0].op, Op::Text);
    EXPECT_EQ(c.calls[0].text, "青禾中学作息时间表");
    EXPECT_EQ(c.calls[0].align, TextAlign::BottomCenter);
    EXPECT_EQ(c.calls[0].font.lfFaceName, "黑体");
    EXPECT_EQ(c.calls[0].font.lfWidth, static_cast<int>(608 * 0.025));
    EXPECT_EQ(c.calls[1].op, Op::Text);
    EXPECT_EQ(c.calls[1].text, "2024年09月02日 起执行   ");
    EXPECT_EQ(c.calls[1].align, TextAlign::BottomRight);
    EXPECT_EQ(c.calls[1].font.lfWidth, static_cast<int>(608 * 0.014));

    // Every other text sits on the outline drawn just before it (or before its group).
    const std::vector<std::string> texts = c.Texts();
    for (const char* want : {"午\u3000别", "项\u3000目", "分\u3000钟", "起 止 时 间", "07:40－08:25", "45", "-1420",
                             "第二节", "\u3000\u3000午\u3000\u3000间\u3000\u3000休\u3000\u3000息\u3000\u3000",
                             "\u3000\u3000课\u3000\u3000外\u3000\u3000活\u3000\u3000动\u3000\u3000", "上", "下",
                             "晚", "自", "习"})
        EXPECT_NE(c.FindText(want), nullptr) << want;
    EXPECT_EQ(c.FindText("别处"), nullptr);
    for (std::size_t i = 2; i < c.calls.size(); ++i) {
        if (c.calls[i].op != Op::Text) continue;
        std::size_t j = i;
        while (j > 0 && c.calls[j - 1].op == Op::Text) --j;
        ASSERT_GT(j, 0u) << c.calls[i].text;
        EXPECT_EQ(c.calls[j - 1].op, Op::Rectangle) << c.calls[i].text;
    }

    // Fonts: width = cell width x factor, height 2.5 x width, weight 400.
    struct FontCase {
        const char* text;
        const char* face;
        double factor;
    };
    const FontCase fonts[] = {{"午\u3000别", "黑体", 0.1},   {"项\u3000目", "仿宋", 0.1}, {"起 止 时 间", "仿宋", 0.034},
                              {"第一节", "仿宋", 0.08},     {"07:40－08:25", "仿宋", 0.028}, {"45", "仿宋", 0.08},
                              {"上", "仿宋", 0.1},          {"晚", "仿宋", 0.08}};
    for (const FontCase& f : fonts) {
        const RecordingCanvas::Call* call = c.FindText(f.text);
        ASSERT_NE(call, nullptr) << f.text;
        const int cellWidth = call->rect.Width();
        EXPECT_EQ(call->font.lfFaceName, f.face) << f.text;
        EXPECT_EQ(call->font.lfWidth, static_cast<int>(cellWidth * f.factor)) << f.text;
        EXPECT_EQ(call->font.lfHeight, static_cast<int>(call->font.lfWidth * 2.5)) << f.text;
        EXPECT_EQ(call->font.lfWeight, 400);
        EXPECT_EQ(call->font.lfPitchAndFamily, 0x20);
        EXPECT_EQ(call->align, TextAlign::Center);
    }
    const RecordingCanvas::Call* band = c.FindText("\u3000\u3000午\u3000\u3000间\u3000\u3000休\u3000\u3000息\u3000\u3000");
    EXPECT_EQ(band->rect, p.str[kZuoxiBandWujian].rct);
    EXPECT_EQ(band->font.lfWidth, static_cast<int>(607 * 0.015));
    EXPECT_EQ(c.FindText("07:40－08:25")->rect.left, p.str[3].rct.left);
    EXPECT_EQ(c.FindText("45")->rect.left, p.str[2].rct.left);

    // Block 2's three strips.
    const Rect& b2 = p.wubie[2].rct;
    const int y = b2.top, z = b2.bottom, h = z - y;
    const int s = y + static_cast<int>(h / 3.5);
    EXPECT_EQ(c.FindText("晚")->rect, (Rect{b2.left, y, b2.right, y + static_cast<int>(h / 3.0)}));
    EXPECT_EQ(c.FindText("自")->rect, (Rect{b2.left, s, b2.right, z - (z - s) / 3}));
    EXPECT_EQ(c.FindText("习")->rect, (Rect{b2.left, y + static_cast<int>(2.0 * h / 3.0), b2.right, z}));
    // 上 and 午 share one font, in the two halves.
    const Rect& b0 = p.wubie[0].rct;
    EXPECT_EQ(c.FindText("上")->rect, (Rect{b0.left, b0.top, b0.right, b0.top + b0.Height() / 2}));
}

TEST(ZuoxiPage, ZeroHeightPartsDrawNothing) {
    RecordingCanvas c;
    DrawZuoxiShijianBiao(c, LaidOut(Table(2, 0, 0)));
    EXPECT_EQ(c.FindText("下"), nullptr);
    EXPECT_EQ(c.FindText("晚"), nullptr);
    EXPECT_EQ(c.FindText("\u3000\u3000午\u3000\u3000间\u3000\u3000休\u3000\u3000息\u3000\u3000"), nullptr);
    EXPECT_EQ(c.FindText("\u3000\u3000课\u3000\u3000外\u3000\u3000活\u3000\u3000动\u3000\u3000"), nullptr);
    // Four heads, the morning block, and three cells per row.
    EXPECT_EQ(c.Count(Op::Rectangle), 4 + 1 + 2 * 3);
    for (const RecordingCanvas::Call& call : c.calls) EXPECT_FALSE(call.rect.IsEmpty()) << call.text;

    // A page never laid out draws nothing.
    RecordingCanvas blank;
    DrawZuoxiShijianBiao(blank, tagZUOXISHIJIAN_BIAO{});
    EXPECT_TRUE(blank.calls.empty());
}

// The drawn texts grouped by the outline drawn before them; the title and the date line,
// drawn before any outline, each make a group of their own in the printable area.
struct DrawnCell {
    Rect cell;
    std::string text;  // the lines joined
    std::vector<RecordingCanvas::Call> lines;
};

std::vector<DrawnCell> DrawnCells(const RecordingCanvas& c, const COURSEBIAOYEMIAN& s) {
    const Rect printable{s.left, s.top, s.width - s.right, s.height - s.bottom};
    std::vector<DrawnCell> out;
    bool outlined = false;
    for (const RecordingCanvas::Call& call : c.calls) {
        if (call.op == Op::Rectangle) {
            out.push_back({call.rect, {}, {}});
            outlined = true;
        } else if (call.op == Op::Text) {
            if (!outlined) out.push_back({printable, {}, {}});
            out.back().text += call.text;
            out.back().lines.push_back(call);
        }
    }
    return out;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

TEST(ZuoxiPage, LongNamesFitTheirCellsAndShortOnesKeepTheirSizes) {
    const std::string longSchool = "北京市海淀区中国人民大学附属中学(集团)第二分校";  // 24 characters
    const std::string longItem = "上午第1节(含眼保健操)";                             // 12 characters
    const std::string seven = "第一节课眼保健";
    ZuoxiShijianIndex t;
    t.InsertSorted(Item(1, 0, "第1节", At(7, 40), At(8, 25)));
    t.InsertSorted(Item(1, 1, longItem));
    t.InsertSorted(Item(1, 2, "第1节课(含课间眼保健操)"));
    t.InsertSorted(Item(1, 3, seven));
    t.InsertSorted(Item(2, 0, longItem));
    t.InsertSorted(Item(3, 0, "晚自习"));
    const FakeMeasurer& m = PaperMeasurer();
    const COURSEBIAOYEMIAN screen = ZuoxiScreenSettings(96, 96);
    const COURSEBIAOYEMIAN printer = ZuoxiPrinterSettings(4760, 6814, 600, 600);
    for (const COURSEBIAOYEMIAN& s : {screen, printer}) {
        for (const std::string& school : {std::string("青禾中学"), longSchool}) {
            SCOPED_TRACE(std::to_string(s.width) + " " + school);
            const tagZUOXISHIJIAN_BIAO page = LaidOut(t, s, school);
            RecordingCanvas c;
            DrawZuoxiShijianBiao(c, page);
            const std::vector<DrawnCell> cells = DrawnCells(c, s);

            // Every text whole, inside its cell and no larger than the place it is drawn in.
            for (const DrawnCell& d : cells)
                for (const RecordingCanvas::Call& line : d.lines) {
                    const TextExtent e = m.Measure(line.font, line.text);
                    EXPECT_LE(e.cx, line.rect.Width()) << line.text;
                    EXPECT_LE(e.cy, line.rect.Height()) << line.text;
                    EXPECT_TRUE(Inside(line.rect, d.cell)) << line.text;
                }
            auto find = [&](const std::string& text) -> const DrawnCell* {
                for (const DrawnCell& d : cells)
                    if (d.text == text) return &d;
                return nullptr;
            };
            const DrawnCell* title = find(school + "作息时间表");
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->lines.size(), 1u);
            const int titleSize = static_cast<int>(page.str[kZuoxiTitle].rct.Width() * 0.025);
            if (school == longSchool) {
                EXPECT_LT(title->lines[0].font.lfWidth, titleSize);
            } else {
                EXPECT_EQ(title->lines[0].font.lfWidth, titleSize);  // the short title keeps its size
            }

            // Names: the short one at its size; seven characters on one line at no less than
            // three quarters of it; twelve and more on two lines.
            const int nameSize = static_cast<int>(page.wubie[0].xiangmu[0].rct.Width() * 0.08);
            const DrawnCell* shortName = find("第1节");
            ASSERT_NE(shortName, nullptr);
            ASSERT_EQ(shortName->lines.size(), 1u);
            EXPECT_EQ(shortName->lines[0].font.lfWidth, nameSize);
            EXPECT_EQ(shortName->lines[0].rect, page.wubie[0].xiangmu[0].rct);
            const DrawnCell* sevenName = find(seven);
            ASSERT_NE(sevenName, nullptr);
            ASSERT_EQ(sevenName->lines.size(), 1u);
            EXPECT_LT(sevenName->lines[0].font.lfWidth, nameSize);
            EXPECT_GE(sevenName->lines[0].font.lfWidth, static_cast<int>(0.75 * nameSize));
            for (const std::string& name : {longItem, std::string("第1节课(含课间眼保健操)")}) {
                const DrawnCell* d = find(name);
                ASSERT_NE(d, nullptr) << name;
                EXPECT_EQ(d->lines.size(), 2u) << name;
            }
            // The other cells keep their sizes.
            const RecordingCanvas::Call* head = c.FindText("项\u3000目");
            ASSERT_NE(head, nullptr);
            EXPECT_EQ(head->font.lfWidth, static_cast<int>(head->rect.Width() * 0.1));
            const RecordingCanvas::Call* time = c.FindText("07:40－08:25");
            ASSERT_NE(time, nullptr);
            EXPECT_EQ(time->font.lfWidth, static_cast<int>(time->rect.Width() * 0.028));
        }
    }
}

// The drawn part of the page whose cell is `r`, or nullptr.
const ZuoxiDrawnCell* DrawnAt(const tagZUOXISHIJIAN_BIAO& page, const Rect& r) {
    for (const ZuoxiDrawnCell& d : page.drawn)
        if (d.rct == r) return &d;
    return nullptr;
}

TEST(ZuoxiPage, NamesBreakOutsideNumbersLatinWordsAndBrackets) {
    struct Case {
        const char* name;
        const char* first;
        const char* second;
    };
    // Each name is too wide for three quarters of its size on one line, and but for the
    // last, breaking it at its middle would cut what its case names.
    const Case cases[] = {
        {"课外活动1500米长跑", "课外活动", "1500米长跑"},         // a number
        {"英语Reading早读时间", "英语Reading", "早读时间"},        // a Latin word
        {"升旗仪式(全体师生)", "升旗仪式", "(全体师生)"},         // no line ends with an opening bracket
        {"(全体师生)升旗仪式", "(全体师生)", "升旗仪式"},         // nor starts with a closing one
        {"（全体师生）升旗仪式", "（全体师生）", "升旗仪式"},     // nor breaks inside a bracket
        {"第1节课(含课间眼保健操)", "第1节课", "(含课间眼保健操)"},  // though the lines are less even
        {"(全体师生升旗仪式)", "(全体师生", "升旗仪式)"},         // a name all in brackets breaks inside them
    };
    ZuoxiShijianIndex t;
    int xuhao = 0;
    for (const Case& c : cases) t.InsertSorted(Item(1, xuhao++, c.name));
    const tagZUOXISHIJIAN_BIAO page = LaidOut(t);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ZuoxiDrawnCell* d = DrawnAt(page, page.wubie[0].xiangmu[i].rct);
        ASSERT_NE(d, nullptr) << cases[i].name;
        ASSERT_EQ(d->lines.size(), 2u) << cases[i].name;
        EXPECT_EQ(d->lines[0].str, cases[i].first) << cases[i].name;
        EXPECT_EQ(d->lines[1].str, cases[i].second) << cases[i].name;
    }
}

// Each drawn text, measured with `m`, keeps a fortieth of its place's width and height
// free on each side: its place is its cell (the two lines of a cell together), or its
// strip in a half-day block.
void ExpectInsideTheMargin(const tagZUOXISHIJIAN_BIAO& page, const TextMeasurer& m) {
    for (const ZuoxiDrawnCell& d : page.drawn) {
        const bool strips = d.rct == page.wubie[0].rct || d.rct == page.wubie[1].rct || d.rct == page.wubie[2].rct;
        const int lines = strips ? 1 : static_cast<int>(d.lines.size());
        for (const ZuoxiTextLine& line : d.lines) {
            const Rect& place = strips ? line.rct : d.rct;
            EXPECT_LE(m.Measure(d.lf, line.str).cx, place.Width() - 2 * (place.Width() / 40)) << line.str;
            EXPECT_LE(lines * d.lf.lfHeight, place.Height() - 2 * (place.Height() / 40)) << line.str;
        }
    }
}

TEST(ZuoxiPage, TextsKeepAFortiethOfTheirCellFree) {
    // A name shrunk on one line, one on two lines and a title shrunk to its line; with
    // 41 rows the heads and the two-line names on paper are held by the rows' height.
    ZuoxiShijianIndex t;
    t.InsertSorted(Item(1, 0, "第一节课眼保健"));
    t.InsertSorted(Item(1, 1, "第1节课(含课间眼保健操)"));
    t.InsertSorted(Item(3, 0, "晚自习"));
    for (int i = 0; i < 38; ++i) t.InsertSorted(Item(2, i, "第" + std::to_string(i + 1) + "节"));
    const std::string school = "北京市海淀区中国人民大学附属中学(集团)第二分校";
    for (const COURSEBIAOYEMIAN& s : {ZuoxiScreenSettings(96, 96), ZuoxiPrinterSettings(4760, 6814, 600, 600)}) {
        SCOPED_TRACE(s.width);
        ExpectInsideTheMargin(LaidOut(t, s, school), PaperMeasurer());
    }
}

TEST(ZuoxiPage, AMeasurerNotLinearInTheSizeGetsTheLargestFittingFont) {
    // Every character 10 pixels wider at any size: from 15 the title's linear shrink steps
    // land on 7, then 6, and only 5 fits.
    FakeMeasurer m;
    m.averageCharWidth = true;
    m.extraPerUnit = 10;
    const std::string school = "北京市海淀区中国人民大学附属中学(集团)第二分校";
    tagZUOXISHIJIAN_BIAO page;
    ChushiHuaBiao(page, school, DateTime::FromFields(2024, 9, 2));
    GengxinBiao(page, Table(4, 4, 2));
    RecalcLayout(page, ZuoxiScreenSettings(96, 96), m);
    ExpectInsideTheMargin(page, m);

    const ZuoxiDrawnCell* title = DrawnAt(page, page.str[kZuoxiTitle].rct);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->lines.size(), 1u);
    const int room = page.str[kZuoxiTitle].rct.Width() - 2 * (page.str[kZuoxiTitle].rct.Width() / 40);
    LogFont larger = title->lf;
    larger.lfWidth += 1;
    EXPECT_EQ(title->lf.lfWidth, 5);
    EXPECT_GT(m.Measure(larger, title->lines[0].str).cx, room);
}

// ---- edits ----

class ZuoxiEdit : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
    }
    const ZuoxiShijianIndex& Working() const { return doc.Data().ZuoxiShijian.working; }
    // The names of a half-day in place order, checking the places run 0..n-1.
    std::vector<std::string> Names(int wubie) const {
        std::vector<std::string> out;
        for (const ZuoxiListRow& r : ZuoxiListRows(Working(), wubie)) {
            EXPECT_EQ(r.key.xuhao, static_cast<int>(out.size())) << r.name;
            out.push_back(r.name);
        }
        return out;
    }
    void Insert(const std::string& name, std::optional<int> selected = std::nullopt, bool before = true,
                int wubie = 1) {
        std::optional<jgZuoxiShijian> sel;
        if (selected) sel = Item(wubie, *selected, "");
        ZuoxiInsert(doc, wubie, name, At(8, 0), At(8, 45), sel, before);
    }

    ScriptedHost host;
    SchoolDoc doc;
    int viewTag = 0;
};

TEST_F(ZuoxiEdit, InsertsRenumberTheHalfDay) {
    Insert("A");
    Insert("B");
    Insert("C");
    EXPECT_EQ(Names(1), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(host.hints.size(), 3u);
    for (const ScriptedHost::Hint& h : host.hints) {
        EXPECT_EQ(h.hint, HINT_ZUOXISHIJIAN_ADD);
        EXPECT_EQ(h.object, nullptr);
    }
    host.Clear();

    Insert("X", 1, true);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"A", "X", "B", "C"}));
    Insert("Y", 2, false);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"A", "X", "B", "Y", "C"}));
    Insert("Z", 4, false);  // after the last
    Insert("W", 0, true);   // before the first
    EXPECT_EQ(Names(1), (std::vector<std::string>{"W", "A", "X", "B", "Y", "C", "Z"}));
    // Only the new items announce themselves.
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_ZUOXISHIJIAN_ADD, HINT_ZUOXISHIJIAN_ADD,
                                                  HINT_ZUOXISHIJIAN_ADD, HINT_ZUOXISHIJIAN_ADD}));

    // Other half-days keep their places; a selection no longer there counts as none.
    Insert("下1", std::nullopt, true, 2);
    Insert("下0", 0, true, 2);
    Insert("下2", 9, true, 2);
    EXPECT_EQ(Names(2), (std::vector<std::string>{"下0", "下1", "下2"}));
    EXPECT_EQ(Names(1).size(), 7u);

    // Saved rows that moved are pending updates; new places pending inserts.
    EXPECT_EQ(doc.Data().ZuoxiShijian.inserts.GetCount(), 10);
}

TEST_F(ZuoxiEdit, DeleteMovesTheLaterItemsDown) {
    for (const char* n : {"A", "B", "C", "D"}) Insert(n);
    Insert("P", std::nullopt, true, 2);
    host.Clear();
    ZuoxiDelete(doc, Item(1, 0, ""), &viewTag);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"B", "C", "D"}));
    ZuoxiDelete(doc, Item(1, 2, ""), &viewTag);  // the last
    EXPECT_EQ(Names(1), (std::vector<std::string>{"B", "C"}));
    ZuoxiDelete(doc, Item(1, 0, ""), &viewTag);
    ZuoxiDelete(doc, Item(1, 0, ""), &viewTag);
    EXPECT_TRUE(Names(1).empty());
    EXPECT_EQ(Names(2), (std::vector<std::string>{"P"}));
    // Without a selection only the hint goes out.
    ZuoxiDelete(doc, std::nullopt, &viewTag);
    EXPECT_EQ(Names(2), (std::vector<std::string>{"P"}));
    ASSERT_EQ(host.hints.size(), 5u);
    for (const ScriptedHost::Hint& h : host.hints) {
        EXPECT_EQ(h.hint, HINT_ZUOXISHIJIAN_ADD);
        EXPECT_EQ(h.sender, nullptr);
        EXPECT_EQ(h.object, &viewTag);
    }
}

TEST_F(ZuoxiEdit, ModifyAndShift) {
    Insert("A");
    Insert("B");
    Insert("P", std::nullopt, true, 2);
    host.Clear();
    ZuoxiModify(doc, Item(1, 1, ""), "第\"2\"节", At(23, 50), At(23, 55));
    const std::vector<ZuoxiListRow> rows = ZuoxiListRows(Working(), 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "第\"2\"节");
    EXPECT_EQ(rows[1].start, "23:50");
    EXPECT_EQ(rows[1].minutes, "5 分钟");
    EXPECT_EQ(rows[0].minutes, "45 分钟");
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0].hint, HINT_ZUOXISHIJIAN_UPDATE);
    EXPECT_EQ(host.hints[0].object, nullptr);
    host.Clear();

    EXPECT_TRUE(ZuoxiShiftAllowed(360));
    EXPECT_TRUE(ZuoxiShiftAllowed(-360));
    EXPECT_FALSE(ZuoxiShiftAllowed(361));
    EXPECT_FALSE(ZuoxiShiftAllowed(-361));
    ZuoxiShift(doc, 1, 30, &viewTag);
    const std::vector<ZuoxiListRow> shifted = ZuoxiListRows(Working(), 1);
    EXPECT_EQ(shifted[0].start, "08:30");
    EXPECT_EQ(shifted[1].start, "00:20");
    EXPECT_EQ(shifted[1].end, "00:25");
    EXPECT_EQ(shifted[1].minutes, "5 分钟");
    EXPECT_EQ(ZuoxiListRows(Working(), 2)[0].start, "08:00");
    ZuoxiShift(doc, 3, -30, &viewTag);  // an empty half-day still sends its hint
    ASSERT_EQ(host.hints.size(), 2u);
    for (const ScriptedHost::Hint& h : host.hints) {
        EXPECT_EQ(h.hint, HINT_ZUOXISHIJIAN_UPDATE);
        EXPECT_EQ(h.object, &viewTag);
    }
    EXPECT_TRUE(ZuoxiListRows(Working(), 3).empty());

    // A damaged item lists empty times and 0 minutes, and a shift leaves it so.
    ZuoxiInsert(doc, 3, "坏", DateTime::MakeInvalid(), DateTime::MakeNull(), std::nullopt, true);
    ZuoxiShift(doc, 3, 10, &viewTag);
    const std::vector<ZuoxiListRow> damaged = ZuoxiListRows(Working(), 3);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].start, "");
    EXPECT_EQ(damaged[0].end, "");
    EXPECT_EQ(damaged[0].minutes, "0 分钟");
}

}  // namespace
