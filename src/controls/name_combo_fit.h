#pragma once
// Drop-down lists of names that show the chosen name whole, as a report list's name column
// does (NameColumnWidth): the combo box widens to its widest entry, up to
// kNameListMostChars; a chosen entry it still cuts is its tooltip.
class QComboBox;

namespace qor {

// Fixes `combo` at the width that shows its entries whole, never narrower than `placed` px,
// and tips the chosen entry; called after each fill.
void FitNameCombo(QComboBox& combo, int placed);
// From now on the chosen entry of `combo` is its tooltip while the combo cuts it.
void TipCutNameChoice(QComboBox& combo);

}  // namespace qor
