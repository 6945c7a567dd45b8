#pragma once
// Rules of the page-setup and table-settings dialogs: the paper list, the checks of OK and
// the font a font chooser returns, as a LogFont.
#include <optional>
#include <string>
#include <string_view>

#include "platform/drawing.h"
#include "printing/core/print_course_doc.h"

inline constexpr const char* kNoPaperText = "请选择纸张类型!";
inline constexpr const char* kNoPaperCaption = "提示";
inline constexpr const char* kMarginsTooLargeText = "页边距超出了纸张大小!";
inline constexpr const char* kNotNumberText = "请输入一个数字。";
inline constexpr const char* kBadRatioText = "比值必须是不小于0的数字!";

// The paper kinds in the order they are inserted at the top of the list.
struct PaperEntry {
    const char* text;
    int kind;
};
inline constexpr PaperEntry kPaperEntries[] = {{"16k", 13}, {"A3", 8}, {"A4", 9}};

// Whether the margins leave a page on the record's sheet.
bool MarginsFit(const COURSEBIAOYEMIAN& y);

// The number a dialog edit holds (blanks around allowed, no locale); nothing when the text
// is not a number. A number too large for a double gives infinity.
std::optional<double> ParseDialogNumber(std::string_view text);
// A ratio the table can use: finite and not below 0.
bool RatioAccepted(double v);

// What a font chooser returns.
struct ChosenFont {
    std::string family;
    double pointSize = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};
// The slot's font after the choice: height from the points at the screen's DPI, weight,
// style and face (cut to 31 UTF-16 units); the other fields stay.
LogFont LogFontFromChosen(const LogFont& base, const ChosenFont& chosen, int dpiY);
