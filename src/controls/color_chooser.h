#pragma once
#include <functional>
#include <optional>

#include "document/style_settings.h"

class QWidget;

// Asks the user for a colour, starting at `initial`; nothing when cancelled. Tests
// answer through SetColorChooser in place of the system colour dialog.
std::optional<COLORREF> ChooseColor(COLORREF initial, QWidget* parent = nullptr);
// nullptr restores the system colour dialog.
void SetColorChooser(std::function<std::optional<COLORREF>(COLORREF initial)> chooser);
