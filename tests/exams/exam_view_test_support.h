#pragma once
// Small helpers of the exam view tests: texts of the pickers, choosing and picking entries,
// buttons by caption.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <string>
#include <vector>

namespace exam_view_test {

inline std::vector<std::string> Texts(const QListWidget& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.count(); ++i) out.push_back(box.item(i)->text().toStdString());
    return out;
}

inline std::vector<std::string> Texts(const QComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.count(); ++i) out.push_back(combo.itemText(i).toStdString());
    return out;
}

// Chooses an entry as the user does: the selection, then `activated`.
inline void Choose(QComboBox& combo, const QString& text) {
    const int index = combo.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo.setCurrentIndex(index);
    Q_EMIT combo.activated(index);
}

// Selects exactly the entries with these texts (each must be there once).
inline void Pick(QListWidget& box, std::initializer_list<QString> texts) {
    box.clearSelection();
    for (const QString& text : texts) {
        const auto items = box.findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        items.front()->setSelected(true);
    }
}

inline QPushButton* Button(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

}  // namespace exam_view_test
