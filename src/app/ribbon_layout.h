#pragma once
#include <string_view>
#include <vector>

// The content of the ribbon: categories, panels and their items, in order. Labels come
// from the command table.

enum class RibbonItemKind { Button, Separator, LookMenu };

struct RibbonItem {
    RibbonItemKind kind;
    int id = 0;  // command id of a button
};

struct RibbonPanel {
    std::string_view name;  // empty for an unnamed panel
    std::vector<RibbonItem> items;
};

struct RibbonCategory {
    std::string_view name;
    std::vector<RibbonPanel> panels;
};

const std::vector<RibbonCategory>& RibbonCategories();

// Caption of the application button and its menu.
inline constexpr std::string_view kApplicationMenuName = "文件";
// The menu's items (new, open, save, back up); exit sits on its bottom panel.
const std::vector<int>& ApplicationMenuCommands();

// The menu button of the looks and its key tip.
inline constexpr std::string_view kLookMenuLabel = "设置主题";
inline constexpr char kLookMenuKeyTip = 'S';
inline constexpr char kApplicationKeyTip = 'F';
