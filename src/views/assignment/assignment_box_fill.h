#pragma once
// Fills of the list and combo boxes of the course-assignment views from the core's box
// entries: each item carries its record's identifier, an entry for all -100. Fills run
// with the box's signals blocked and leave nothing selected.
#include <QComboBox>
#include <QListWidget>

#include <optional>
#include <string>
#include <vector>

#include "views/assignment/core/grade_xuanke_rules.h"

// The list box in the entries' order.
void FillBoxEntries(QListWidget& box, const std::vector<BoxEntry>& entries);
// The combo by position in the entries' order; an empty identifier is the entry for all.
void FillComboEntries(QComboBox& combo, const std::vector<BoxEntry>& entries);
// The identifier of the list box's selected entry; empty when none.
std::string SelectedBoxId(const QListWidget& box);
// The filter a combo stands for: nothing for no entry or the entry for all, else the ID.
std::optional<std::string> ComboFilter(const QComboBox& combo);
