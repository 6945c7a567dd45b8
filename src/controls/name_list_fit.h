#pragma once
// Lists of names (list boxes, trees) that show every name whole. Whenever a list's entries
// change it is measured with its own font and widened to its widest entry, up to
// kNameListMostChars (the arithmetic is NameListWidth of control_geometry); an entry it
// still cuts carries its whole text as its tooltip, so that no name is cut silently.
#include <functional>

class QAbstractItemView;

namespace qor {

// The width `list`, placed `placed` px wide, takes to show its entries whole.
int NameListNeed(const QAbstractItemView& list, int placed);
// Gives each entry that `list` cuts at its present width its whole text as tooltip, and
// takes that tooltip from the entries it shows whole.
void MarkCutEntries(QAbstractItemView& list);
// From now on, whenever the entries of `list` change, hands `place` the width the list is
// to take (never less than its width now) and then marks the entries it still cuts; marks
// them again whenever it is resized. Without `place` the list's least width becomes that
// width (a list of fixed width stays fixed, at the new width) and its layout makes way.
// The measuring runs once the events of a refill are handled.
void KeepNamesWhole(QAbstractItemView& list, std::function<void(int width)> place = {});

}  // namespace qor
