#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>

#include "controls/control_geometry.h"

using namespace qor;

namespace {

TEST(ControlGeometry, LightenCapsEachChannel) {
    EXPECT_EQ(Lighten(RGB(200, 100, 0), 0.4), RGB(255, 140, 0));
    EXPECT_EQ(Lighten(RGB(100, 100, 100), 0.8), RGB(180, 180, 180));
    EXPECT_EQ(Lighten(RGB(200, 0, 138), 0.6), RGB(255, 0, 220));
    EXPECT_EQ(Lighten(RGB(163, 163, 209), 0.4), RGB(228, 228, 255));
    EXPECT_EQ(Lighten(RGB(0xF3, 0xF3, 0xF3), 0.4), RGB(255, 255, 255));
}

TEST(ControlGeometry, GradientSplits) {
    EXPECT_EQ(BackgroundSplit(300), 100);
    EXPECT_EQ(BackgroundSplit(301), 100);
    EXPECT_EQ(BackgroundSplit(2), 0);
    EXPECT_EQ(ButtonSplit(0, 30), 12);
    EXPECT_EQ(ButtonSplit(0, 23), 9);
    EXPECT_EQ(ButtonSplit(0, 0), 0);
}

TEST(ControlGeometry, ScrollStepsAreTenthsOfTheCanvas) {
    const ScrollSteps s = StepsForCanvas(QSize(700, 450));
    EXPECT_EQ(s.page, QSize(70, 45));
    EXPECT_EQ(s.line, QSize(7, 4));
    EXPECT_EQ(StepsForCanvas(QSize(0, 0)).line, QSize(0, 0));
    EXPECT_EQ(StepsForCanvas(QSize(95, 9)).page, QSize(9, 0));
}

TEST(ControlGeometry, MulDivRoundsHalfAwayFromZero) {
    EXPECT_EQ(MulDiv(-120, 10, 120), -10);
    EXPECT_EQ(MulDiv(-6, 10, 120), -1);   // -0.5
    EXPECT_EQ(MulDiv(6, 10, 120), 1);     // 0.5
    EXPECT_EQ(MulDiv(5, 10, 120), 0);     // 0.41
    EXPECT_EQ(MulDiv(-18, 10, 120), -2);  // -1.5
    EXPECT_EQ(MulDiv(2000000000, 10, 120), 166666667);
}

TEST(ControlGeometry, WheelSteps) {
    // Canvas 700 x 450: vertical line 4, page 45.
    struct Case {
        int delta, expected;
    } cases[] = {
        {120, -40},   // one notch up: ten lines, no cap upwards
        {240, -80},   // two notches up: no cap
        {-120, 40},   // one notch down: ten lines, within the page
        {-240, 45},   // two notches down: capped at one page
        {12, -45},    // rounds to -1 line: a whole page
        {-12, 4},     // rounds to +1 line
        {5, 0},       // rounds to no line
    };
    for (const Case& c : cases) EXPECT_EQ(WheelDisplacement(c.delta, 4, 45), c.expected) << c.delta;
    // The cap bites on the first notch when ten lines exceed a page.
    EXPECT_EQ(WheelDisplacement(-120, 7, 60), 60);
}

TEST(ControlGeometry, TipTextPieces) {
    EXPECT_EQ(SplitTipText("提示"), QStringList{"提示"});
    EXPECT_EQ(SplitTipText("a\r\n\r\nb"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitTipText("a\r\nb\r\n"), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitTipText("a\nb"), (QStringList{"a", "b"}));
    EXPECT_TRUE(SplitTipText("").isEmpty());
}

TEST(ControlGeometry, TipLayoutKeepsTheLastLineInsideTheBody) {
    const TipLayout one = LayoutTip({QSize(50, 16)}, 5);
    EXPECT_EQ(one.width, 70);
    EXPECT_EQ(one.height, 16 + 2 * 5);  // one line keeps the old height
    EXPECT_EQ(one.lines.at(0).top(), 5);

    // Three lines, the empty middle one measured as a blank.
    const TipLayout three = LayoutTip({QSize(40, 16), QSize(4, 16), QSize(80, 16)}, 5);
    EXPECT_EQ(three.width, 100);
    EXPECT_EQ(three.height, 3 * (16 + 5) + 5);
    ASSERT_EQ(three.lines.size(), 3u);
    EXPECT_EQ(three.lines[2].top(), 5 + 2 * 21);
    EXPECT_LE(three.lines[2].top() + three.lines[2].height(), three.height);
}

TEST(ControlGeometry, FitToScreenEdges) {
    const QSize screen(1024, 768);
    EXPECT_EQ(FitToScreen({100, 100}, {200, 50}, screen), QPoint(100, 100));
    EXPECT_EQ(FitToScreen({900, 100}, {200, 50}, screen), QPoint(824, 100));
    EXPECT_EQ(FitToScreen({100, 740}, {200, 50}, screen), QPoint(100, 718));
}

TEST(ControlGeometry, SpinSteps) {
    struct Case {
        const char* text;
        int d;
        double expected;
    } cases[] = {
        {"0.95", -1, 1.0},  {"1.00", -1, 1.0},  {"0.05", 1, 0.0}, {"0.50", 1, 0.4},
        {"", -1, 0.1},      {"", 1, 0.0},       {"1.2.3", -1, 0.0}, {"a1", -1, 0.0},
        {".5", -1, 0.0},    {"-", -1, 0.1},     {"+0.3", -1, 0.4},  {"7", 1, 1.0},
    };
    for (const Case& c : cases) {
        const auto v = SpinStep(QString::fromUtf8(c.text), 0.0, 1.0, 0.1, c.d);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_NEAR(*v, c.expected, 1e-9) << c.text << " d=" << c.d;
    }
    EXPECT_FALSE(SpinStep("0.5", 0.0, 1.0, 0.1, 0).has_value());
    // With maximum <= minimum the directions swap: d > 0 goes up.
    EXPECT_NEAR(*SpinStep("1", 1.0, 1.0, 0.5, 1), 1.0, 1e-9);
    EXPECT_NEAR(*SpinStep("0", 2.0, 0.0, 0.5, 1), 2.0, 1e-9);
    EXPECT_EQ(FormatSpinValue(0.999999), "1.00");
    EXPECT_EQ(FormatSpinValue(0.1 + 0.2), "0.30");
}

TEST(ControlGeometry, RadioGeometry) {
    const RadioGeometry small = RadioLayout(QSize(100, 12));
    EXPECT_EQ(small.circle, QRect(6, 0, 12, 12));
    EXPECT_EQ(small.text.left(), 6 + 20);
    EXPECT_EQ(small.dot, QRect(9, 3, 6, 6));

    // From 16 px the circle and the text are centred down the client.
    const RadioGeometry tall = RadioLayout(QSize(100, 30));
    EXPECT_EQ(tall.circle, QRect(0, 7, 15, 15));
    EXPECT_EQ(tall.text, QRect(20, 0, 100, 30));
    EXPECT_EQ(tall.dot, QRect(3, 10, 9, 9));
    EXPECT_EQ(RadioLayout(QSize(100, 61)).circle, QRect(0, 23, 15, 15));

    // A quarter of 1 or less shrinks by 2.
    EXPECT_EQ(RadioLayout(QSize(20, 6)).dot, QRect(5, 2, 2, 2));
}

TEST(ControlGeometry, ListRowHeightFromFont) {
    EXPECT_EQ(ListRowHeight(12), 18);
    EXPECT_EQ(ListRowHeight(16), 24);
    EXPECT_EQ(ListRowHeight(20), 30);
}

// The ink of `text` drawn as the controls draw it: one line centred down `band`.
QRect InkInBand(const QFontMetrics& fm, const QString& text, const QRect& band) {
    const int top = band.top() + (band.height() - fm.height()) / 2;
    return fm.tightBoundingRect(text).translated(band.left(), top + fm.ascent());
}

TEST(ControlGeometry, OptionsAndButtonsKeepTheInkOfTheirTextAtEveryFontSize) {
    // Line heights from about 10 to 60 px, in the program's own face and a Latin one.
    const QString text = QStringLiteral("任有当前年级Ag");
    for (const QString& family : {QApplication::font().family(), QStringLiteral("DejaVu Sans")})
        for (int pixels = 8; pixels <= 46; pixels += 2) {
            QFont font(family);
            font.setPixelSize(pixels);
            const QFontMetrics fm(font);
            SCOPED_TRACE(QStringLiteral("%1 %2 px, line %3").arg(family).arg(pixels).arg(fm.height()).toStdString());
            const int advance = fm.horizontalAdvance(text);
            const QRect glyphs = fm.tightBoundingRect(text);

            const QSize radio = RadioSizeForText(advance, fm.height(), fm.ascent(), glyphs.top(), glyphs.bottom());
            const RadioGeometry g = RadioLayout(radio);
            const QRect radioInk = InkInBand(fm, text, g.text);
            EXPECT_GE(radioInk.top(), 0);
            EXPECT_LE(radioInk.bottom(), radio.height() - 1);
            EXPECT_LE(g.text.left() + advance, radio.width());
            EXPECT_TRUE(QRect(QPoint(), radio).contains(g.circle));

            const int band = CentredLineHeight(fm.height(), fm.ascent(), glyphs.top(), glyphs.bottom());
            const QRect boxInk = InkInBand(fm, text, CheckBoxTextBand(QSize(20 + advance, band)));
            EXPECT_GE(boxInk.top(), 0);
            EXPECT_LE(boxInk.bottom(), band - 1);

            const QSize button = ButtonSizeForText(advance, TextBandHeight(fm, text));
            const QRect buttonInk = InkInBand(fm, text, ButtonTextBand(button));
            EXPECT_GE(buttonInk.top(), 5);
            EXPECT_LE(buttonInk.bottom(), button.height() - 6);
        }
}

TEST(ControlGeometry, RowsGrowToTheirTextsAndMakeWay) {
    EXPECT_EQ(GrowToFit(QRect(10, 10, 40, 14), QSize(60, 20)), QRect(10, 7, 60, 20));
    EXPECT_EQ(GrowToFit(QRect(10, 10, 40, 14), QSize(30, 0)), QRect(10, 10, 40, 14));
    // The first grows into the second, which moves along with the third; the fourth,
    // far enough off, stays.
    const std::vector<QRect> placed = {{0, 0, 50, 20}, {55, 0, 40, 20}, {100, 0, 40, 20}, {300, 0, 40, 20}};
    const std::vector<QRect> flowed = FlowRow(placed, {QSize(80, 20), QSize(), QSize(), QSize()}, 4);
    EXPECT_EQ(flowed[0], QRect(0, 0, 80, 20));
    EXPECT_EQ(flowed[1], QRect(84, 0, 40, 20));
    EXPECT_EQ(flowed[2], QRect(129, 0, 40, 20));
    EXPECT_EQ(flowed[3], QRect(329, 0, 40, 20));
    EXPECT_EQ(FlowRow(placed, {}, 4), placed);
    // A frame round the last two goes along and widens to keep its margin.
    EXPECT_EQ(FollowContents(QRect(95, -5, 250, 30), {placed[2], placed[3]}, {flowed[2], flowed[3]}),
              QRect(124, -5, 250, 30));
    EXPECT_EQ(FollowContents(QRect(95, -5, 250, 30), {placed[2], placed[3]},
                             {QRect(100, 0, 40, 20), QRect(300, 0, 90, 20)}),
              QRect(95, -5, 300, 30));
}

TEST(ControlGeometry, NameListsWidenToTheirWidestEntryUpToTheCap) {
    // An entry shows whole with 4 px at either side.
    EXPECT_TRUE(EntryShowsWhole(92, 100));
    EXPECT_FALSE(EntryShowsWhole(93, 100));
    // The entry, its margins, a 15 px scroll bar and a 1 px frame at either side.
    EXPECT_EQ(ListWidthFor(92, 15, 1), 92 + 8 + 15 + 2);
    EXPECT_EQ(NameListWidth(80, 92, 15, 1), 117);
    EXPECT_EQ(NameListWidth(80, 40, 15, 1), 80);  // never narrower than placed
    // A tree entry's indentation and check box count whole, its text up to the cap.
    EXPECT_EQ(NameEntryWidth(40, 92, 144), 132);
    EXPECT_EQ(NameEntryWidth(40, 300, 144), 184);
    // The first list grows by 30 and the second by 10: each moves along with what grew
    // before it, the area at the end by both.
    const std::vector<QRect> placed = {{2, 20, 80, 300}, {85, 20, 60, 300}, {150, 10, 500, 400}};
    EXPECT_EQ(WidenRow(placed, {110, 70}),
              (std::vector<QRect>{{2, 20, 110, 300}, {115, 20, 70, 300}, {190, 10, 500, 400}}));
    EXPECT_EQ(WidenRow(placed, {50, 60}), placed);
}

FloatingScene Scene(QRect screen, QRect served, std::vector<QRect> keepClear, std::vector<QRect> taken = {}) {
    FloatingScene scene;
    scene.screen = screen;
    scene.served = served;
    scene.keepClear = std::move(keepClear);
    scene.taken = std::move(taken);
    return scene;
}

TEST(ControlGeometry, FloatingWindowsOpenBesideOneAnother) {
    const QRect screen(0, 0, 1600, 1000);
    const QRect open(1000, 100, 300, 400);
    const auto place = [&](QRect wanted, const std::vector<QRect>& taken) {
        return PlaceFloating(wanted, Scene(screen, QRect(), {}, taken), 10).topLeft();
    };
    // Clear of the open one: it stays.
    EXPECT_EQ(place(QRect(100, 100, 300, 400), {open}), QPoint(100, 100));
    // On top of it: left of it, as high as it asked.
    EXPECT_EQ(place(QRect(950, 150, 300, 400), {open}), QPoint(690, 150));
    // No room on the left: right of it.
    EXPECT_EQ(place(QRect(100, 150, 300, 400), {QRect(50, 100, 300, 400)}), QPoint(360, 150));
    // Beside the first runs off the screen or onto the second: right of the second.
    const QRect first(10, 100, 300, 400);
    const QRect second(320, 100, 300, 400);
    EXPECT_EQ(place(QRect(320, 100, 300, 400), {first, second}), QPoint(630, 100));
    // Over a grid of empty cells, with a floating window at the screen's right edge: off the
    // grid, against that window rather than just beside the grid, so that the room left
    // between the grid and it stays whole for the next one.
    FloatingScene scene = Scene(screen, screen, {}, {QRect(1154, 0, 446, 300)});
    scene.emptyCells = {QRect(0, 0, 464, 1000)};
    EXPECT_EQ(PlaceFloating(QRect(300, 100, 444, 400), scene, 10).topLeft(), QPoint(700, 100));
    // A screen too small to stand apart: on the screen, over as little of the other as it can.
    EXPECT_EQ(PlaceFloating(QRect(0, 0, 300, 300), Scene(QRect(0, 0, 400, 400), QRect(), {}, {QRect(0, 0, 300, 300)}), 10),
              QRect(100, 100, 300, 300));
    // Wider than the room beside the other and allowed to be narrower: as narrow as the room,
    // rather than over the other as wide as it asked.
    EXPECT_EQ(PlaceFloating(QRect(100, 150, 700, 400), Scene(screen, QRect(), {}, {QRect(600, 0, 1000, 1000)}), 10,
                            QSize(400, 300)),
              QRect(0, 150, 590, 400));
}

TEST(ControlGeometry, FloatingWindowsLeaveTheControlsOfTheWindowTheyServe) {
    const QRect screen(0, 0, 1600, 1000);
    const QRect button(10, 10, 100, 30);
    const auto place = [&](QRect wanted, QRect served, std::vector<QRect> keepClear,
                           std::vector<QRect> taken = {}) {
        return PlaceFloating(wanted, Scene(screen, served, std::move(keepClear), std::move(taken)), 10).topLeft();
    };
    // Where it would open covers no control: it stays, over the served window or not.
    EXPECT_EQ(place(QRect(500, 300, 300, 200), QRect(0, 0, 1200, 1000), {button}), QPoint(500, 300));
    // Partly off the screen: moved onto it.
    EXPECT_EQ(place(QRect(1500, -20, 300, 200), QRect(0, 0, 1200, 1000), {button}), QPoint(1300, 0));
    // Over a control: beside the served window, as high as it asked.
    EXPECT_EQ(place(QRect(20, 20, 300, 200), QRect(0, 0, 1200, 1000), {button}), QPoint(1210, 20));
    // The served window fills the screen: where it covers no control, the one nearest.
    const QRect grid(0, 100, 1200, 900);
    const QRect tool(1300, 10, 100, 30);
    EXPECT_EQ(place(QRect(0, 0, 400, 300), screen, {grid, tool}), QPoint(1200, 50));
    // Every place covers a control: where it covers the least of them, against the screen's
    // edge rather than in the middle of the room.
    EXPECT_EQ(place(QRect(0, 0, 400, 300), screen, {button, QRect(0, 100, 1600, 900)}), QPoint(1200, 0));
    // Larger than the screen: cut to it.
    EXPECT_EQ(PlaceFloating(QRect(300, 300, 2000, 1200), Scene(screen, QRect(0, 0, 800, 600), {button}), 10), screen);
    EXPECT_EQ(PlaceFloating(QRect(300, 300, 400, 1200), Scene(screen, QRect(0, 0, 800, 600), {button}), 10),
              QRect(300, 0, 400, 1000));
}

TEST(ControlGeometry, AFrameIsKeptOnTheScreenMovedAsLittleAsItTakes) {
    const QRect screen(0, 0, 1600, 1000);
    const struct {
        QRect frame, kept;
    } cases[] = {
        {{100, 100, 400, 300}, {100, 100, 400, 300}},   // on the screen: stays
        {{1300, 750, 402, 258}, {1198, 742, 402, 258}},  // past the right and bottom edges
        {{-5, -20, 400, 300}, {0, 0, 400, 300}},         // past the left and top edges
        {{300, 400, 500, 1200}, {300, 0, 500, 1000}},    // taller than the screen: cut to it
    };
    for (const auto& c : cases) EXPECT_EQ(KeepOnScreen(c.frame, screen), c.kept) << c.frame.x() << "," << c.frame.y();
}

TEST(ControlGeometry, AMinimisedWindowIsAStripOfItsTitleAtItsCornerOnTheScreen) {
    // A 16 px font: the strip is 24 px high; a title 96 px wide takes 96 + 24 + 16 px.
    const QRect screen(0, 150, 1600, 850);
    const QMargins frame(4, 30, 4, 4);
    const struct {
        QPoint corner;
        int title;
        QMargins frame;
        QRect strip;
    } cases[] = {
        {{1200, 150}, 96, {}, {1200, 150, 136, 24}},           // at its corner, unframed
        {{1200, 150}, 96, frame, {1200, 150, 144, 58}},        // the frame round it
        {{1550, 990}, 96, frame, {1456, 942, 144, 58}},        // past the right and bottom edges
        {{-40, 20}, 96, frame, {0, 150, 144, 58}},             // above and left of the screen
        {{300, 400}, 2000, frame, {0, 400, 1600, 58}},         // a title wider than the screen
        {{300, 400}, 0, {}, {300, 400, 40, 24}},               // no title: the button alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleStripFrame(c.corner, c.title, 16, c.frame, screen), c.strip) << c.corner.x() << "," << c.title;
}

TEST(ControlGeometry, OverAFullScreenFloatingWindowsHideTheFewestFilledCellsAndNoControl) {
    // A maximised main window: the title bar and the ribbon on top; below them a view with
    // two choosers and a table whose rows fill its upper half.
    const QRect screen(0, 0, 1600, 1000);
    const QRect title(0, 0, 1600, 30), ribbon(0, 30, 1600, 120), choosers(10, 160, 400, 24);
    FloatingScene scene = Scene(screen, QRect(0, 150, 1600, 850), {title, ribbon, choosers});
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 8; ++column) scene.filledCells.emplace_back(10 + 150 * column, 200 + 20 * row, 150, 20);
    const QRect wanted(1200, 0, 400, 300);
    // Over the table's empty lower half, as near as it can be.
    const QRect placed = PlaceFloating(wanted, scene, 10);
    EXPECT_EQ(placed, QRect(1200, 610, 400, 300));

    // No empty part: over as few filled cells as it can, never over the title bar, the
    // ribbon or a chooser.
    for (int row = 20; row < 40; ++row)
        for (int column = 0; column < 8; ++column) scene.filledCells.emplace_back(10 + 150 * column, 200 + 20 * row, 150, 20);
    const QRect over = PlaceFloating(QRect(0, 0, 400, 300), scene, 10);
    // Right of the table but for its last 10 px, just below the ribbon: 13 cells of the last
    // column, where lower places hide 15 or 16.
    EXPECT_EQ(over, QRect(1200, 150, 400, 300));

    // A screen too small to keep everything in sight: over as little of it as it can.
    const QRect small(0, 0, 600, 200);
    EXPECT_EQ(PlaceFloating(QRect(0, 0, 300, 150), Scene(small, small, {QRect(0, 0, 600, 30), QRect(0, 30, 600, 100)}), 10),
              QRect(0, 50, 300, 150));
}

TEST(ControlGeometry, OnALowScreenFloatingWindowsShrinkBeforeTheyCoverTheBarsTabsOrChoosers) {
    // A maximised main window on a 1366 x 768 laptop screen: title bar, ribbon and the view's
    // tab strip on top, a row of choosers and buttons at the view's top left; 582 px of room
    // below the tab strip (with the gap).
    const QRect screen(0, 0, 1366, 768);
    const QRect title(0, 0, 1366, 30), ribbon(0, 30, 1366, 120), tabs(0, 150, 1366, 26), choosers(6, 180, 500, 24);
    const QRect view(0, 176, 1366, 592);
    const auto laptop = [&](std::vector<QRect> taken) {
        return Scene(screen, view, {title, ribbon, tabs, choosers}, std::move(taken));
    };
    // A mini timetable 608 px high that can shrink to 300 px, its content scrolling.
    const QRect mini(10, 10, 520, 608);
    const QSize least(520, 300);
    const QRect params(846, 186, 520, 300);
    const struct {
        const char* what;
        FloatingScene scene;
        QRect wanted;
        QSize least;
        QRect placed;
    } cases[] = {
        // Too high for the room below the tabs: as high as the room, against the screen's
        // right edge, not over the tab strip.
        {"shrunk below the tabs", laptop({}), mini, least, {846, 186, 520, 582}},
        // Another floating window at the right: clear of it and of the choosers, below them.
        {"shrunk beside another", laptop({params}), mini, least, {0, 214, 520, 554}},
        // Low enough to fit whole: whole, the nearest place against a screen edge clear of the
        // choosers.
        {"whole where it fits", laptop({}), QRect(10, 10, 520, 400), least, {0, 214, 520, 400}},
        // It cannot shrink: whole, over as little of the bars as it can (the tab strip and
        // the ribbon's lowest rows).
        {"a dialog keeps its size", laptop({}), mini, QSize(), {846, 160, 520, 608}},
        // A screen too low for even its least size: at its least size, over as little as it
        // can.
        {"no room at its least size",
         Scene(QRect(0, 0, 1366, 400), QRect(0, 176, 1366, 224), {title, ribbon, tabs, choosers}), mini, least,
         {846, 100, 520, 300}},
    };
    for (const auto& c : cases) {
        const QRect placed = PlaceFloating(c.wanted, c.scene, 10, c.least);
        EXPECT_EQ(placed, c.placed) << c.what;
        EXPECT_TRUE(c.scene.screen.contains(placed)) << c.what;
    }
}

TEST(ControlGeometry, FloatingWindowsKeepOffTheListBoxesWhereTheyCanStandWhole) {
    // A view with an item list at its left and an empty table area right of it.
    const QRect screen(0, 0, 1600, 1000);
    FloatingScene scene = Scene(screen, QRect(0, 150, 1600, 850), {QRect(0, 0, 1600, 150), QRect(10, 960, 100, 28)});
    scene.lists = {QRect(10, 190, 100, 760)};
    scene.filledCells = {QRect(10, 190, 100, 20), QRect(120, 160, 600, 20), QRect(120, 180, 600, 20)};
    // Opening over the list: right of it, over no entry of the table.
    EXPECT_EQ(PlaceFloating(QRect(20, 300, 640, 480), scene, 10), QRect(960, 300, 640, 480));
    // A list that fills the view forbids nothing: the window keeps its size and goes over no
    // entry, against the screen edge nearest to where it would open.
    scene.lists = {QRect(0, 150, 1600, 800)};
    EXPECT_EQ(PlaceFloating(QRect(20, 300, 640, 480), scene, 10, QSize(200, 200)), QRect(0, 300, 640, 480));
}

TEST(ControlGeometry, FloatingWindowsShrinkBeforeTheyCoverTheGridOrListsOfTheWindowTheyServe) {
    // A dialog at the screen's right: its title bar, a column of buttons, a list box of names
    // and a grid of lessons whose first column is filled; left of it a table of the view
    // behind it, with 290 px of room beside the dialog.
    const QRect screen(0, 0, 1000, 700);
    FloatingScene scene = Scene(screen, QRect(300, 0, 700, 700), {QRect(300, 0, 700, 30), QRect(850, 30, 150, 670)});
    scene.servedLists = {QRect(300, 30, 110, 670)};
    scene.servedGrids = {QRect(420, 30, 420, 670)};
    scene.lists = scene.servedLists;
    for (int row = 2; row < 35; ++row) scene.filledCells.emplace_back(300, 20 * row, 110, 20);
    for (int row = 0; row < 11; ++row) {
        scene.filledCells.emplace_back(430, 40 + 60 * row, 100, 50);
        for (int column = 1; column < 3; ++column) scene.emptyCells.emplace_back(430 + 130 * column, 40 + 60 * row, 100, 50);
    }
    for (int row = 0; row < 35; ++row) scene.filledCells.emplace_back(0, 20 * row, 280, 20);
    const struct {
        const char* what;
        QRect wanted;
        QSize least;
        QRect placed;
    } cases[] = {
        // Narrower than the room left of the dialog: made as narrow as the room, over the
        // view's table, not the list or the grid it serves.
        {"shrunk beside the dialog", {400, 100, 400, 300}, {250, 200}, {0, 100, 290, 300}},
        // No room at its least size: over the list rather than the grid, as large as it asked.
        {"over the list", {400, 100, 400, 300}, {350, 200}, {0, 100, 400, 300}},
        {"a dialog keeps its size", {400, 100, 400, 300}, QSize(), {0, 100, 400, 300}},
        // Too wide to keep off the grid: as large as it asked, over the fewest filled cells
        // (off the view's table, the dialog's first rows).
        {"over the grid", {400, 100, 500, 300}, {450, 200}, {290, 30, 500, 300}},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaceFloating(c.wanted, scene, 10, c.least), c.placed) << c.what;
}

TEST(ControlGeometry, OverTheGridItServesAFloatingWindowCoversItsFewestLessonsBeforeItKeepsOffItsLists) {
    // A laptop's screen under a maximised main window: 增加代课 at (203,272), its title bar,
    // the absent teachers' list at its left and the substitutes' list at its right above a
    // column of check boxes and buttons, between them the grid of the absent teacher's lessons,
    // every day filled; a mini timetable that can shrink to 519 x 272.
    const QRect screen(0, 0, 1366, 768);
    FloatingScene scene = Scene(screen, QRect(203, 272, 908, 437),
                                {QRect(0, 0, 1366, 166), QRect(0, 166, 1366, 27), QRect(12, 203, 930, 26),
                                 QRect(203, 272, 908, 30), QRect(1000, 560, 110, 140)});
    scene.servedLists = {QRect(210, 320, 140, 380), QRect(1000, 320, 110, 230)};
    scene.lists = scene.servedLists;
    scene.servedGrids = {QRect(360, 310, 630, 390)};
    for (int day = 0; day < 5; ++day)
        for (int period = 0; period < 8; ++period) scene.servedCells.emplace_back(420 + 114 * day, 340 + 45 * period, 112, 43);
    scene.filledCells = scene.servedCells;
    // Every place covers the grid; one between the lists covers every day: at the screen's left
    // edge, over the absent teachers' list, it covers five lessons of Monday, the least of them
    // at the screen's bottom.
    EXPECT_EQ(PlaceFloating(QRect(10, 60, 519, 420), scene, 10, QSize(519, 272)), QRect(0, 496, 519, 272));

    // A window as high as the grid, which fills the screen: of two places over as many lessons,
    // the one over the least of them, though it covers a list where the other does not; of two
    // places, the one over fewer lessons, though over more of their area.
    const struct {
        const char* what;
        std::vector<QRect> lists, lessons;
        int x;
    } cases[] = {
        {"the least of them", {QRect(0, 0, 100, 300)}, {QRect(150, 100, 400, 100)}, 0},
        // Over a part of the large one at the left rather than over the two small ones at the
        // right.
        {"the fewest", {}, {QRect(50, 50, 120, 200), QRect(560, 50, 40, 20), QRect(560, 250, 40, 20)}, 150},
    };
    for (const auto& c : cases) {
        FloatingScene grid = Scene(QRect(0, 0, 600, 300), QRect(0, 0, 600, 300), {});
        grid.servedLists = grid.lists = c.lists;
        grid.servedGrids = {grid.screen};
        grid.servedCells = c.lessons;
        EXPECT_EQ(PlaceFloating(QRect(100, 0, 400, 300), grid, 10), QRect(c.x, 0, 400, 300)) << c.what;
    }
}

TEST(ControlGeometry, OverADialogAFloatingWindowCoversTheWindowsBehindAndShrinksBeforeItCoversTheLessons) {
    // A laptop's screen under a maximised main window: its ribbon and tab strip, a row of
    // choosers and a row of buttons of the view behind; over them a dialog 900 x 403 at `at`
    // with its title bar, a chooser, a list and a check box at its left, a chooser, a list and a
    // column of check boxes and buttons at its right, between them the grid of the absent
    // teacher's lessons, every cell filled, and a row of inputs and a button below it. A mini
    // timetable 513 x 263 at least, that may shrink to 300 x 150 over the dialog.
    const QRect screen(0, 0, 1366, 768);
    const QSize least(513, 263), smallest(300, 150);
    const auto dialogAt = [&](QPoint at) {
        FloatingScene scene = Scene(screen, QRect(at, QSize(900, 403)), {});
        const auto in = [&](int x, int y, int w, int h) { return QRect(at + QPoint(x, y), QSize(w, h)); };
        scene.keepClear = {in(0, 0, 900, 25),    in(7, 30, 110, 24),  in(7, 363, 110, 20),
                           in(122, 335, 660, 60), in(787, 30, 106, 24), in(787, 283, 106, 115)};
        scene.behind = {QRect(0, 0, 1366, 166), QRect(0, 166, 1366, 27), QRect(12, 203, 930, 26),
                        QRect(12, 735, 500, 24)};
        scene.servedLists = {in(7, 58, 110, 300), in(787, 58, 106, 220)};
        scene.lists = scene.servedLists;
        scene.servedGrids = {in(122, 30, 660, 300)};
        for (int day = 0; day < 5; ++day)
            for (int period = 0; period < 8; ++period) scene.servedCells.push_back(in(162 + 124 * day, 60 + 33 * period, 122, 31));
        scene.filledCells = scene.servedCells;
        return scene;
    };
    const struct {
        const char* what;
        QPoint at;
        QRect placed;
    } cases[] = {
        // Room above the dialog at its least size: there, over the bars and as little of the
        // view's choosers as it can, rather than beside the dialog, narrower than its days.
        {"at the screen's left edge", {0, 272}, {853, 0, 513, 263}},
        {"at (203,272)", {203, 272}, {853, 0, 513, 263}},
        {"at the screen's right edge", {466, 272}, {853, 0, 513, 263}},
        // Centred: lower than its least size, as high as the room below the dialog's inputs
        // leaves it (more than above the dialog), over a little of the view's buttons to be
        // so high.
        {"centred", {233, 182}, {497, 587, 513, 181}},
    };
    for (const auto& c : cases) {
        const FloatingScene scene = dialogAt(c.at);
        const QRect placed = PlaceFloating(QRect(40, 60, 513, 420), scene, 10, least, smallest);
        EXPECT_EQ(placed, c.placed) << c.what;
        for (const std::vector<QRect>* clear : {&scene.keepClear, &scene.servedCells})
            EXPECT_TRUE(std::none_of(clear->begin(), clear->end(), [&](const QRect& r) { return r.intersects(placed); }))
                << c.what;
    }
}

TEST(ControlGeometry, AWindowMadeSmallerFillsTheRoomBetweenTheListsAndGridsItServes) {
    // A dialog that fills the screen: its title bar, a list box or a grid at its left and,
    // 310 px right of it, a grid or another list box reaching to the screen's right edge. A
    // window 400 px wide that may shrink fills the room between them, 290 px wide, as high as
    // it asked; with a narrow list box in that room too, the same where it cannot shrink so
    // far as to keep off that list.
    const QRect screen(0, 0, 1000, 700);
    const QRect left(0, 30, 110, 670), right(420, 30, 580, 670), between(200, 30, 50, 670);
    const struct {
        const char* what;
        std::vector<QRect> grids, lists;
        QSize least;
    } cases[] = {
        {"a list at the left, a grid at the right", {right}, {left}, {250, 200}},
        {"a list at either side", {}, {left, right}, {250, 200}},
        {"a grid at either side, a list between", {left, right}, {between}, {280, 200}},
    };
    for (const auto& c : cases) {
        FloatingScene scene = Scene(screen, screen, {QRect(0, 0, 1000, 30)});
        scene.servedGrids = c.grids;
        scene.servedLists = scene.lists = c.lists;
        EXPECT_EQ(PlaceFloating(QRect(300, 100, 400, 300), scene, 10, c.least), QRect(120, 100, 290, 300)) << c.what;
    }
}

// A window with no place at the size it asked that keeps what must stay in sight, and what the
// windows behind keep, in sight, made smaller down its ladder of sizes: at its least size where
// the room is just that large; else as wide as its least size but lower; else narrower, down to
// its smallest. Made smaller, it keeps off what the windows behind keep in sight, as large as
// the room between them.
TEST(ControlGeometry, AWindowMadeSmallerTakesTheFirstRungOfItsLadderThatHasRoom) {
    const QSize smallest(300, 150);
    const struct {
        const char* what;
        QRect screen;
        std::vector<QRect> keepClear, behind;
        QRect wanted;
        QSize least;
        QRect placed;
    } cases[] = {
        // The room above a block of controls is as high as its least size: there, against the
        // block, rather than off it by the gap and lower.
        {"at its least size", {0, 0, 1000, 700}, {{400, 200, 400, 400}}, {}, {0, 300, 500, 400}, {500, 200},
         {0, 0, 500, 200}},
        // Two columns of room joined by a band 150 high: along the band, as wide as it asked,
        // rather than in a column, narrower than its least size.
        {"as wide but lower", {0, 0, 800, 700}, {{330, 0, 140, 250}, {330, 420, 140, 280}}, {}, {0, 0, 800, 400},
         {400, 300}, {0, 260, 800, 150}},
        // A room 320 px wide: there, narrower than its least size, as high as it asked.
        {"the smallest", {0, 0, 1000, 700}, {{330, 0, 670, 700}}, {}, {100, 100, 600, 400}, {400, 300},
         {0, 100, 320, 400}},
        // Under a title bar, the windows behind keep two columns in sight 490 px apart: between
        // them, as high as it asked.
        {"off what the windows behind keep", {0, 0, 1000, 700}, {{0, 0, 1000, 30}},
         {{0, 30, 200, 670}, {710, 30, 290, 670}}, {100, 100, 600, 400}, {400, 250}, {210, 100, 490, 400}},
    };
    for (const auto& c : cases) {
        FloatingScene scene = Scene(c.screen, QRect(), c.keepClear);
        scene.behind = c.behind;
        EXPECT_EQ(PlaceFloating(c.wanted, scene, 10, c.least, smallest), c.placed) << c.what;
    }
}

TEST(ControlGeometry, AWindowMadeSmallerInACornerClearsTwoObstaclesAtDifferentDepths) {
    // From the bottom right corner of the screen, up and left, a window 700 x 500 at most
    // meets a row of buttons reaching in from the right edge and, beyond it, 300 px in, a row
    // of choosers, one 480 px and the other 180 px above the bottom. Each case is also checked
    // in the other three corners, mirrored.
    const QRect screen(0, 0, 1000, 800);
    const QRect deepButtons(700, 300, 300, 20), lowChoosers(300, 600, 390, 20);
    const QRect lowButtons(700, 600, 300, 20), deepChoosers(300, 300, 390, 20);
    const struct {
        const char* what;
        std::vector<QRect> obstacles;
        QSize least;
        std::optional<QRect> largest;
    } cases[] = {
        // Under the buttons 300 px wide and 470 px high, larger than 700 x 170 under both.
        {"the narrow, high place", {deepButtons, lowChoosers}, {200, 150}, QRect(700, 330, 300, 470)},
        {"the high place too narrow for its least size", {deepButtons, lowChoosers}, {350, 150},
         QRect(300, 630, 700, 170)},
        {"no place at its least size", {deepButtons, lowChoosers}, {350, 200}, std::nullopt},
        // The choosers further up change nothing: under the buttons, as wide as it may be.
        {"the lower one nearer", {lowButtons, deepChoosers}, {200, 150}, QRect(300, 630, 700, 170)},
    };
    const auto mirrored = [&](QRect r, bool across, bool down) {
        if (across) r.moveLeft(screen.right() - r.right());
        if (down) r.moveTop(screen.bottom() - r.bottom());
        return r;
    };
    for (const auto& c : cases)
        for (const bool right : {false, true})
            for (const bool down : {false, true}) {
                std::vector<QRect> there;
                for (const QRect& o : c.obstacles) there.push_back(mirrored(o, right, down));
                const QPoint corner(right ? 0 : 1000, down ? 0 : 800);
                const auto largest = LargestClearFrom(corner, right, down, QSize(700, 500), c.least, screen, there, 10);
                const auto expected = c.largest ? std::optional<QRect>(mirrored(*c.largest, right, down)) : std::nullopt;
                EXPECT_EQ(largest, expected) << c.what << (right ? ", rightwards" : ", leftwards")
                                             << (down ? " and down" : " and up");
            }
}

}  // namespace
