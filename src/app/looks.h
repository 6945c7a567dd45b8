#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "controls/core/contrast.h"

// The program's looks, picked by command id 205-219 and kept in the settings.

inline constexpr int kFirstLookId = 205;
inline constexpr int kLastLookId = 219;
inline constexpr int kDefaultLookId = 215;
inline constexpr int kWindows7LookId = 219;

// A stored id outside 205-219 counts as the default.
int NormalizeLookId(int stored);

enum class LookStyle {
    Base,            // 205
    OfficeXp,        // 206
    Windows,         // 207
    Office2003,      // 208
    Vs2005,          // 209
    Vs2008,          // 210
    Office2007Blue,  // 215
    Office2007Black, // 216
    Office2007Silver,// 217
    Office2007Aqua,  // 218
    Windows7,        // 219
};

struct LookMenuItem {
    int id;
    std::string_view label;
};
// The radio items of the look menu, in order (215-219).
const std::vector<LookMenuItem>& LookMenuItems();

struct Look {
    int id;
    LookStyle style;
    bool windows7Ribbon;  // ribbon drawn in its Windows 7 look, application button as a tab
};

// Resolves ids to looks. 211-214 keep the Office 2007 style in use, which is the blue
// one until another has been picked in this run.
class LookSelector {
public:
    Look Select(int id);

private:
    LookStyle office2007_ = LookStyle::Office2007Blue;
};

// Colours of one look, as 0xRRGGBB.
struct LookColors {
    std::uint32_t ribbonBack;     // behind the category tabs
    std::uint32_t pageTop;        // panel area, gradient top
    std::uint32_t pageBottom;     // panel area, gradient bottom
    std::uint32_t panelBorder;
    std::uint32_t panelCaption;   // panel name text
    std::uint32_t text;           // button and tab text
    std::uint32_t activeTab;      // selected category tab
    std::uint32_t appButton;      // application button face
    std::uint32_t appButtonText;
    std::uint32_t mdiTabBack;     // row of the child window tabs
    std::uint32_t mdiTab;
    std::uint32_t mdiActiveTab;
    std::uint32_t mdiTabText;
};

LookColors ColorsOf(LookStyle style);

