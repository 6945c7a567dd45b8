#pragma once
// A user's actions on a restriction view, for the view and end-to-end tests: tags set
// through a cell's own menu command or a real click, values typed into an integer edit,
// entries picked in lists and combos (their change signals run, as for a user), and a
// scheduling run on the open timetable.
#include <QString>

#include <memory>

#include "model/timeslice.h"

class CCourseDoc;
class CIntegerEdit;
class CRestrictedButton;
class CRestrictedCtrl;
class CoursePaike;
class QComboBox;
class QListWidget;

// The cell of a slot, or nullptr when the grid has none.
CRestrictedButton* GridCell(CRestrictedCtrl& grid, const Timeslice& ts);
// Sets a slot's tag (0..4) through the cell's menu command; false when the slot has no cell.
bool SetGridTag(CRestrictedCtrl& grid, const Timeslice& ts, int tag);
// A left click on the slot's cell; false when the slot has no cell.
bool ClickGridCell(CRestrictedCtrl& grid, const Timeslice& ts);
// Selects the edit's whole text and types `text` key by key over it (the first key
// replaces the selection).
void TypeInto(CIntegerEdit& edit, const QString& text);
// Arrow steps as the user presses them (negative: down).
void PressArrows(CIntegerEdit& edit, int steps);
// Selects the first row / entry with exactly this text; false when there is none.
bool PickRow(QListWidget& list, const QString& text);
bool PickEntry(QComboBox& combo, const QString& text);
// The texts of a list's rows / a combo's entries, in order.
QStringList RowTexts(const QListWidget& list);
QStringList EntryTexts(const QComboBox& combo);

// A whole scheduling run on `doc` with every class ticked and a counting generator.
std::unique_ptr<CoursePaike> RunWholeSchool(CCourseDoc& doc);
