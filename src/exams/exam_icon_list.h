#pragma once
// The icon lists of the exam pair views (item teachers, room classes): one 32 x 32 icon
// per row, several rows selectable, each entry carrying its row's key.
#include <string>
#include <vector>

#include "views/entry/core/entry_rules.h"

class QListWidget;
class QWidget;

QListWidget* MakeExamIconList(QWidget* parent);
// Refills the list from the rows (label the first text, item data the key), signals
// blocked, nothing selected.
void FillExamIconList(QListWidget& list, const std::vector<EntryRow>& rows);
// The keys of the selected entries in list order.
std::vector<std::string> SelectedIconKeys(const QListWidget& list);
