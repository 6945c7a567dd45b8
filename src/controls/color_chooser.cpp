/*
 * Picks a colour through an installed chooser when there is one, otherwise through the Qt colour
 * dialog.
 */
#include "controls/color_chooser.h"

#include <QColorDialog>

namespace {
std::function<std::optional<COLORREF>(COLORREF)>& Chooser() {
    static std::function<std::optional<COLORREF>(COLORREF)> chooser;
    return chooser;
}
}  // namespace

std::optional<COLORREF> ChooseColor(COLORREF initial, QWidget* parent) {
    if (Chooser()) return Chooser()(initial);
    const QColor chosen =
        QColorDialog::getColor(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), parent);
    // A cancelled dialog gives an invalid colour, which comes back as nothing.
    if (!chosen.isValid()) return std::nullopt;
    return RGB(chosen.red(), chosen.green(), chosen.blue());
}

void SetColorChooser(std::function<std::optional<COLORREF>(COLORREF)> chooser) { Chooser() = std::move(chooser); }
