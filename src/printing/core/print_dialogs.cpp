/*
 * Checks and conversions behind the print dialogs: page margins against the sheet, numbers typed
 * into edits, accepted ratios, and a chooser's font turned into a LogFont.
 */
#include "printing/core/print_dialogs.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text.h"

bool MarginsFit(const COURSEBIAOYEMIAN& y) {
    // The sums are taken in long long so large margins cannot overflow; margins that exactly fill
    // the sheet fail. For example, 20 + 20 < 297 passes.
    return static_cast<long long>(y.left) + y.right < y.width && static_cast<long long>(y.top) + y.bottom < y.height;
}

std::optional<double> ParseDialogNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars takes no leading '+', so one is dropped here; trailing text is rejected below.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (end != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too small rounds to 0, too large is infinite.
        const auto e = text.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-') return 0.0;
        return (text.front() == '-' ? -1 : 1) * std::numeric_limits<double>::infinity();
    }
    if (ec != std::errc()) return std::nullopt;
    return v;
}

bool RatioAccepted(double v) { return std::isfinite(v) && v >= 0; }

LogFont LogFontFromChosen(const LogFont& base, const ChosenFont& chosen, int dpiY) {
    LogFont lf = base;
    // Points become device units at dpiY, stored negated. For example, 12 pt at 96 DPI gives -16.
    lf.lfHeight = -static_cast<int>(std::lround(chosen.pointSize * dpiY / 72.0));
    lf.lfWeight = chosen.weight;
    lf.lfItalic = chosen.italic ? 1 : 0;
    lf.lfUnderline = chosen.underline ? 1 : 0;
    lf.lfStrikeOut = chosen.strikeOut ? 1 : 0;
    std::u16string face = Utf8ToUtf16(chosen.family);
    if (face.size() > 31) face.resize(31);
    lf.lfFaceName = Utf16ToUtf8(face);
    return lf;
}
