#pragma once
// Fills of the list and combo boxes of the course-assignment views from the core's box
// entries: each item carries its record's identifier, an entry for all -100. Fills run
// with the box's signals blocked and leave nothing selected. Also the pieces the views
// build their boxes, row lists and button rows from.
#include <QComboBox>
#include <QListWidget>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "views/assignment/core/grade_xuanke_rules.h"

class CQorButton;
class CQorListCtrl;
class QHBoxLayout;
class QLayout;
class QSpinBox;
class QVBoxLayout;

// The list box in the entries' order.
void FillBoxEntries(QListWidget& box, const std::vector<BoxEntry>& entries);
// The combo by position in the entries' order; an empty identifier is the entry for all.
void FillComboEntries(QComboBox& combo, const std::vector<BoxEntry>& entries);
// The identifier of the list box's selected entry; empty when none.
std::string SelectedBoxId(const QListWidget& box);
// The filter a combo stands for: nothing for no entry or the entry for all, else the ID.
std::optional<std::string> ComboFilter(const QComboBox& combo);

// The fixed subject-type filter ("全部" first), nothing selected.
void FillSubjectTypeFilter(QComboBox& combo);
// The subject type the filter stands for; the entry for all when nothing is selected.
int SubjectTypeFilterValue(const QComboBox& combo);

// A list box of the given width, single or extended selection.
QListWidget* MakeChoiceBox(QWidget* parent, int width, bool extended = false);
// A column: the caption, the optional filter above the box, the box taking the height.
QVBoxLayout* CaptionedBox(const QString& caption, QWidget* parent, QWidget* top, QWidget* body);
// A row list with the centred columns, single or multiple selection.
CQorListCtrl* MakeRowList(QWidget* parent, std::span<const ListColumn> columns, bool multiple = true);
// The lesson count box: read-only text, arrows that step within its range (0..0 at first).
void SetUpCountBox(QSpinBox& count);
// A row of the buttons at the views' button size, then a stretch.
QHBoxLayout* MakeButtonRow(const std::vector<CQorButton*>& buttons);
// The content's layout: the body over a sunken rule over the button row.
void LayOutOverButtons(QWidget* content, QLayout* body, QLayout* buttons);

// Refills the row list, each row carrying its ID (may be empty) as item data, with its
// signals blocked and nothing selected after. Every row has its first text.
void FillIdRows(CQorListCtrl& list, const std::vector<std::string>& ids,
                const std::vector<std::vector<std::string>>& texts);
// The same from rows of an id and texts.
template <class Row>
void FillIdRows(CQorListCtrl& list, const std::vector<Row>& rows) {
    std::vector<std::string> ids;
    std::vector<std::vector<std::string>> texts;
    ids.reserve(rows.size());
    texts.reserve(rows.size());
    for (const Row& r : rows) {
        ids.push_back(r.id);
        texts.push_back(r.texts);
    }
    FillIdRows(list, ids, texts);
}
// The item-data IDs of the row list's selected rows, in row order.
std::vector<std::string> SelectedRowIds(const CQorListCtrl& list);
