#pragma once
// A widget test of one entry view: the view on the test's school, with its buttons by text
// and its list's columns.
#include <QPushButton>

#include <string>
#include <vector>

#include "controls/qor_list_ctrl.h"
#include "support/qt/view_on_school_test.h"

template <class View>
class EntryViewFixture : public ViewOnSchoolTest<View> {
protected:
    using ViewOnSchoolTest<View>::view;

    QPushButton* Button(const QString& text) const {
        for (QPushButton* b : view.template findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // Column `c` of the view's list, top row first.
    std::vector<std::string> Column(int c) const {
        std::vector<std::string> out;
        for (int r = 0; r < view.List()->GetItemCount(); ++r) out.push_back(view.List()->GetItemText(r, c).toStdString());
        return out;
    }
};
