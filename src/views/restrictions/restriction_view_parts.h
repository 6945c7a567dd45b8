#pragma once
// Widgets the rule and pair views of the restrictions share: their list boxes, the
// subject-type filter, captioned columns, and the add step that shows a check's refusal
// or writes its record.
#include <QString>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "views/assignment/core/grade_xuanke_rules.h"
#include "views/entry/core/entry_rules.h"
#include "views/restrictions/core/restriction_lists.h"

class QComboBox;
class QListWidget;
class QVBoxLayout;
class QWidget;

// A single-selection list box with an object name.
QListWidget* MakeRuleBox(QWidget* parent, const char* name, int width);
// Refills a sorted box: each entry placed by its shown text.
void FillSortedBox(QListWidget& box, const std::vector<BoxEntry>& entries);
// "全部", "早读", "正课", "晚自习", "自习" with their values; nothing selected.
void FillTypeFilter(QComboBox& combo);
// The type a filter combo lets through; nothing for none selected or "全部".
std::optional<int> TypeFilterValue(const QComboBox& combo);
// Record entries of the shared restriction lists as list-box entries.
std::vector<BoxEntry> AsBoxEntries(const std::vector<ResListItem>& items);
// A caption over a column of widgets.
QVBoxLayout* CaptionedColumn(QWidget* parent, const QString& caption, std::initializer_list<QWidget*> widgets);

// Shows the check's message, or hands its record to `add`.
template <class Rec, class Add>
bool WriteOrTell(const std::variant<std::string, Rec>& checked, Add add) {
    if (const std::string* message = std::get_if<std::string>(&checked)) {
        Tell(*message);
        return false;
    }
    add(std::get<Rec>(checked));
    return true;
}
