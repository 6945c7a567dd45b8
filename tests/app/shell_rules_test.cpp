// Rules of the shell that need no window: the command table and its dispatch, the ribbon
// content, the looks and the background computation.
#include <gtest/gtest.h>

#include <set>

#include "app/command_table.h"
#include "app/looks.h"
#include "app/mdi_background.h"
#include "app/ribbon_layout.h"

namespace {

// Collects pointers to the table entries of one kind, in table order.
std::vector<const CommandInfo*> OfKind(CommandKind kind) {
    std::vector<const CommandInfo*> out;
    for (const CommandInfo& c : CommandTable())
        if (c.kind == kind) out.push_back(&c);
    return out;
}

TEST(CommandTable, CountsIdsAndTitles) {
    EXPECT_EQ(OfKind(CommandKind::View).size(), 38u);
    EXPECT_EQ(OfKind(CommandKind::Modal).size(), 4u);
    EXPECT_EQ(OfKind(CommandKind::File).size(), 4u);
    EXPECT_EQ(OfKind(CommandKind::Exit).size(), 1u);
    EXPECT_EQ(OfKind(CommandKind::About).size(), 1u);

    std::set<int> ids;
    std::set<std::string_view> titles;
    int differing = 0;
    for (const CommandInfo& c : CommandTable()) {
        // insert returns false in second for a repeated id, so any duplicate fails and names the
        // command.
        EXPECT_TRUE(ids.insert(c.id).second) << c.name;
        // Only views are checked for a timetable and for unique titles, because dispatch matches
        // open windows by title.
        if (c.kind != CommandKind::View) continue;
        EXPECT_TRUE(c.needsTimetable) << c.name;
        EXPECT_TRUE(titles.insert(c.windowTitle).second) << "two views share " << c.windowTitle;
        // Counts the views whose ribbon label is not their window title.
        if (c.label != c.windowTitle) ++differing;
    }
    EXPECT_EQ(differing, 19);  // ribbon label and window title differ
    EXPECT_TRUE(FindCommand(IDM_PAIKE)->needsTimetable);
    for (int id : {IDM_SETZHUTI, IDM_SET_COURSECTRL_COLOR, IDM_USERINFO, ID_APP_ABOUT})
        EXPECT_FALSE(FindCommand(id)->needsTimetable) << id;
    EXPECT_EQ(FindCommand(IDM_SCHOOLINFO)->windowTitle, "学校/课节/学期");
    EXPECT_EQ(FindCommand(IDM_BANZHUREN_GUDING_TIMESLICE)->windowTitle, "设置班主任规定课节必须有课");
    EXPECT_EQ(FindCommand(IDM_KAOCHANGTEACHER)->id, 32858);
    // An unknown id yields nullptr.
    EXPECT_EQ(FindCommand(12345), nullptr);
}

TEST(RibbonLayout, HoldsEveryCommandOnce) {
    const auto& categories = RibbonCategories();
    std::vector<std::string_view> names;
    for (const auto& c : categories) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"信息录入", "选课", "限制设置", "排课调课", "打印",
                                                    "代课/放假/课时统计", "监考表", "系统"}));
    std::multiset<int> placed;
    int separators = 0, lookMenus = 0;
    for (const auto& c : categories)
        for (const auto& p : c.panels)
            for (const auto& item : p.items) {
                if (item.kind == RibbonItemKind::Separator) ++separators;
                if (item.kind == RibbonItemKind::LookMenu) ++lookMenus;
                if (item.kind == RibbonItemKind::Button) placed.insert(item.id);
            }
    // Application-menu commands and ID_APP_EXIT are added, so the multiset covers every place this
    // count looks for a command.
    for (int id : ApplicationMenuCommands()) placed.insert(id);
    placed.insert(ID_APP_EXIT);
    EXPECT_EQ(separators, 1);
    EXPECT_EQ(lookMenus, 1);
    for (const CommandInfo& c : CommandTable()) EXPECT_EQ(placed.count(c.id), 1u) << c.name;
    // The per-id count only looks at table ids, so matching sizes also rules out placed ids that
    // are not in the table.
    EXPECT_EQ(placed.size(), CommandTable().size());
    // 监考表: eight unnamed panels of one button each.
    for (const auto& p : categories[6].panels) {
        EXPECT_TRUE(p.name.empty());
        EXPECT_EQ(p.items.size(), 1u);
    }
    EXPECT_EQ(categories[6].panels.size(), 8u);
}

TEST(Dispatch, RefusesActivatesCreatesOrRuns) {
    const std::vector<std::string> open = {"教师信息", "科目信息"};
    struct Case {
        int id;
        bool timetable;
        std::vector<std::string> titles;
        DispatchAction action;
        std::size_t window;
    };
    // A view without a timetable is refused even when its window is open. With a timetable, it is
    // activated at the index of the exactly matching title, or created. Non-view commands run
    // without a timetable, but IDM_PAIKE needs one.
    const Case cases[] = {
        {IDM_SUBJECTINFO, false, {}, DispatchAction::Refuse, 0},
        {IDM_SUBJECTINFO, false, open, DispatchAction::Refuse, 0},
        {IDM_PAIKE, false, {}, DispatchAction::Refuse, 0},
        {IDM_SUBJECTINFO, true, {}, DispatchAction::Create, 0},
        {IDM_SUBJECTINFO, true, open, DispatchAction::Activate, 1},
        // The title, not the label, identifies the window; the match is exact.
        {IDM_SCHOOLINFO, true, {"学校/学期/课节"}, DispatchAction::Create, 0},
        {IDM_SCHOOLINFO, true, {"学校/课节/学期 "}, DispatchAction::Create, 0},
        {IDM_SCHOOLINFO, true, {"x", "学校/课节/学期"}, DispatchAction::Activate, 1},
        {IDM_PAIKE, true, {}, DispatchAction::Run, 0},
        {IDM_SETZHUTI, false, {}, DispatchAction::Run, 0},
        {IDM_USERINFO, false, {}, DispatchAction::Run, 0},
        {ID_APP_ABOUT, false, {}, DispatchAction::Run, 0},
        {IDM_SAVE, false, {}, DispatchAction::Run, 0},
        {ID_APP_EXIT, false, {}, DispatchAction::Run, 0},
    };
    for (const Case& c : cases) {
        // Each case id must be in the table, because the result of FindCommand is dereferenced.
        const DispatchDecision d = DecideDispatch(*FindCommand(c.id), c.timetable, c.titles);
        EXPECT_EQ(d.action, c.action) << c.id;
        // The window index is only checked when the action is Activate.
        if (c.action == DispatchAction::Activate) {
            EXPECT_EQ(d.window, c.window) << c.id;
        }
    }
}

TEST(Dispatch, PlaceholderNamesLabelAndId) {
    const std::string text = PlaceholderText(*FindCommand(IDM_SCHOOLINFO));
    // The placeholder uses the ribbon label, which differs from the window title checked for this
    // id.
    EXPECT_NE(text.find("学校/学期/课节"), std::string::npos);
    EXPECT_NE(text.find("32782"), std::string::npos);
    EXPECT_NE(text.find("尚未完成"), std::string::npos);
}

TEST(Looks, StoredIdsAndOffice2007Memory) {
    // Stored ids 205 to 219 are kept, while 204, 220, 0 and -1 all become 215.
    for (auto [stored, expected] : std::vector<std::pair<int, int>>{
             {205, 205}, {210, 210}, {212, 212}, {219, 219}, {204, 215}, {220, 215}, {0, 215}, {-1, 215}})
        EXPECT_EQ(NormalizeLookId(stored), expected) << stored;

    // The selector remembers the Office 2007 variant: 213 gives Blue before any is picked, 217
    // picks Silver, and 211 and 214 then give Silver too.
    LookSelector selector;
    EXPECT_EQ(selector.Select(213).style, LookStyle::Office2007Blue);  // none picked yet
    EXPECT_EQ(selector.Select(217).style, LookStyle::Office2007Silver);
    EXPECT_EQ(selector.Select(211).style, LookStyle::Office2007Silver);
    EXPECT_EQ(selector.Select(219).style, LookStyle::Windows7);
    EXPECT_TRUE(selector.Select(219).windows7Ribbon);
    EXPECT_EQ(selector.Select(214).style, LookStyle::Office2007Silver);
    EXPECT_EQ(selector.Select(207).style, LookStyle::Windows);
    // Only 219 turns on the Windows 7 ribbon.
    for (int id = 205; id <= 218; ++id) EXPECT_FALSE(selector.Select(id).windows7Ribbon) << id;

    std::vector<int> items;
    for (const auto& i : LookMenuItems()) items.push_back(i.id);
    EXPECT_EQ(items, (std::vector<int>{215, 216, 217, 218, 219}));
    EXPECT_EQ(LookMenuItems().back().label, "Windows 7(&D)");
}

// Ribbon tab labels read in every look; a look whose colours read keeps them.
TEST(Looks, TabLabelsReadOnTheRibbon) {
    for (LookStyle style : {LookStyle::Base, LookStyle::OfficeXp, LookStyle::Windows, LookStyle::Office2003,
                            LookStyle::Vs2005, LookStyle::Vs2008, LookStyle::Office2007Blue, LookStyle::Office2007Black,
                            LookStyle::Office2007Silver, LookStyle::Office2007Aqua, LookStyle::Windows7}) {
        const LookColors c = ColorsOf(style);
        SCOPED_TRACE(static_cast<int>(style));
        // Text on the ribbon back and on the active tab needs a contrast ratio of at least 4.5.
        // Both ends of the page gradient need at least 3.0 against colours chosen for the bottom
        // end.
        EXPECT_GE(ContrastRatio(c.ribbonBack, ReadableOn(c.ribbonBack, c.text)), 4.5);
        EXPECT_GE(ContrastRatio(c.activeTab, ReadableOn(c.activeTab, c.text)), 4.5);
        for (std::uint32_t page : {c.pageTop, c.pageBottom}) {
            EXPECT_GE(ContrastRatio(page, ReadableOn(c.pageBottom, c.panelCaption)), 3.0);
            EXPECT_GE(ContrastRatio(page, ReadableOn(c.pageBottom, c.text)), 3.0);
        }
    }
    // The contact link's olive text on its olive face takes the contrasting colour.
    EXPECT_LT(ContrastRatio(0x323C14, 0x5A5014), 4.5);
    EXPECT_EQ(ReadableOn(0x323C14, 0x5A5014), 0xFFFFFFu);
    // Swaps the red and blue bytes: 0x00143C32 becomes 0x323C14.
    EXPECT_EQ(SwapRedBlue(0x00143C32u), 0x323C14u);
    const LookColors blue = ColorsOf(LookStyle::Office2007Blue);
    // The blue look's text already reads and is kept, while the black look's text is replaced by
    // white.
    EXPECT_EQ(ReadableOn(blue.ribbonBack, blue.text), blue.text);
    const LookColors black = ColorsOf(LookStyle::Office2007Black);
    EXPECT_EQ(ReadableOn(black.ribbonBack, black.text), 0xFFFFFFu);
    // Black on white gives a ratio of 21, the top of the range.
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
}

TEST(MdiBackground, GradientColoursAndSplit) {
    const BackgroundTheme theme;  // RGB(0,138,138) → RGB(64,64,64)
    // The split is at a third of the height: 601 / 3 gives 200 with integer division. The middle
    // colour is the theme's start and the bottom is its end.
    const BgGradient g = BackgroundGradient({0, 0, 800, 601}, theme);
    EXPECT_EQ(g.split, 200);
    EXPECT_EQ(g.top, 0xDCDC00u);  // RGB(0,220,220)
    EXPECT_EQ(g.middle, 0x8A8A00u);
    EXPECT_EQ(g.bottom, 0x404040u);
    // 200 + 120 is held at 255; 1 + 0 stays 1; 5 + 3.
    EXPECT_EQ(LightenColor(0x0501C8u), 0x0801FFu);
}

TEST(MdiBackground, TextsAndGeometry) {
    // Empty names leave only the prefixes.
    const BgTexts empty = BackgroundTexts("", "");
    EXPECT_EQ(empty.course, "当前操作的课程表 :");
    EXPECT_EQ(empty.location, "存储位置:");
    const BgTexts full = BackgroundTexts("初三下", "/home/a/课表.qh");
    EXPECT_EQ(full.course, "当前操作的课程表 :初三下");
    EXPECT_EQ(full.location, "存储位置:/home/a/课表.qh");

    const BgTextLayout l = LayoutBackgroundTexts({0, 0, 800, 600}, 150, 20, 100, 18);
    // The course line's bottom equals the location line's top at 567, so the two stack at the left
    // margin of 10.
    EXPECT_EQ(l.location, (BgRect{10, 567, 110, 590}));
    EXPECT_EQ(l.course, (BgRect{10, 542, 170, 567}));
    // The contact block ends 10 from the right edge (790) and 30 from the bottom (570).
    EXPECT_EQ(ContactBlockRect({0, 0, 800, 600}), (BgRect{690, 550, 790, 570}));
}

TEST(MdiBackground, PicturePath) {
    BackgroundTheme theme;
    // With no picture set, the default is bk.bmp in the program folder. A set pictureFile is used
    // as it stands.
    EXPECT_EQ(BackgroundPicturePath(theme, "/opt/qh"), std::filesystem::path("/opt/qh/bk.bmp"));
    theme.pictureFile = "/pics/秋.bmp";
    EXPECT_EQ(BackgroundPicturePath(theme, "/opt/qh"), std::filesystem::path("/pics/秋.bmp"));
}

}  // namespace
