#pragma once
// What the assignment view tests share: the boxes and row lists read as texts, an entry
// picked and a filter chosen as the user does; the views open through ViewOnSchoolTest.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include <string>
#include <vector>

#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "support/qt/view_on_school_test.h"

namespace assignment_view_steps {

using Texts = std::vector<std::string>;

inline Texts BoxTexts(const QListWidget& box) {
    Texts out;
    for (int i = 0; i < box.count(); ++i) out.push_back(box.item(i)->text().toStdString());
    return out;
}

inline Texts ComboTexts(const QComboBox& combo) {
    Texts out;
    for (int i = 0; i < combo.count(); ++i) out.push_back(combo.itemText(i).toStdString());
    return out;
}

inline Texts Rows(const CQorListCtrl& list) {
    Texts out;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::string row;
        for (int c = 0; c < list.columnCount(); ++c) row += (c ? "|" : "") + list.GetItemText(r, c).toStdString();
        out.push_back(row);
    }
    return out;
}

// Selects the entry alone, or adds it to the selection.
inline void Pick(QListWidget& box, const QString& text, bool add = false) {
    for (int i = 0; i < box.count(); ++i)
        if (box.item(i)->text() == text) {
            if (add)
                box.item(i)->setSelected(true);
            else
                box.setCurrentRow(i);
            return;
        }
    ADD_FAILURE() << "no entry " << text.toStdString();
}

inline void Choose(QComboBox& combo, const QString& text) {
    combo.setCurrentIndex(combo.findText(text));
    Q_EMIT combo.activated(combo.currentIndex());
}

}  // namespace assignment_view_steps
