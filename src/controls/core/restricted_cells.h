#pragma once
// Rules of the restriction and school-period cells that need no window: tag steps, the
// restriction menu, the face entry and name of a tag, and the label fonts.
#include <string>

#include "document/style_settings.h"
#include "platform/drawing.h"

namespace cellcode {
constexpr int kRestrictionClick = 10034;       // x, y in the cell
constexpr int kRestrictionTagChanged = 10041;  // state = the new tag
constexpr int kSchoolToggled = 5455;           // state = the new yaopai
}  // namespace cellcode

namespace cellid {
constexpr int kRestrictionCell = 5050;  // CRestrictedButton
constexpr int kSchoolCell = 100;        // CSchoolTSButton
}  // namespace cellid

// Restriction menu commands in menu order.
namespace restrictmenu {
constexpr int kKepai = 4245;
constexpr int kBukepai = 4247;
constexpr int kYidingpai = 4248;
constexpr int kJinliangpai = 4249;
constexpr int kJinliangbupai = 4246;
constexpr int kOrder[5] = {kKepai, kBukepai, kYidingpai, kJinliangpai, kJinliangbupai};
}  // namespace restrictmenu

// One click: five-state 0 → 4 → 2 → 1 → 3 → 0 (others stay); two-state 0 → 2, else → 0.
int NextRestrictionTag(int tag, bool twoState);
// The tag a menu command sets, or -1 for another command.
int RestrictionMenuTag(int command);
// The menu text of a command ("" for another command).
std::string RestrictionMenuText(int command);
// The name of a tag ("" outside 0..4).
std::string RestrictionTagName(int tag);

// Face entry of a restriction cell: jingyong when disabled, else by tag (kepai for a tag
// outside 0..4).
const BtnYangshi& RestrictionFaceEntry(const CourseRBtnYangshi& style, bool disabled, int tag);

// 仿宋 of a restriction cell's name: h = client height / 1.5, w = h / 2.5, one shrink step
// when 8w + 8 exceeds the width.
LogFont RestrictionNameFont(int clientWidth, int clientHeight);

// Text rectangle of a school-period cell: the inner rectangle shrunk by a tenth of its
// width and height on each side.
Rect SchoolLabelRect(const Rect& inner);
// 黑体 height of a school-period label: text height / 1.3, refitted when n + 2 average
// characters are wider than the text rectangle.
int SchoolLabelFontHeight(const TextMeasurer& measurer, std::string_view label, const Rect& textRect);
LogFont SchoolLabelFont(int height);
