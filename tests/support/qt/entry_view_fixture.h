#pragma once
// A widget test of one entry view over a SchoolDoc that is the program's document for the
// test. The test's SetUp installs the host, fills the school and then opens the view.
#include <gtest/gtest.h>

#include <QPushButton>

#include <string>
#include <vector>

#include "controls/qor_list_ctrl.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"

template <class View>
class EntryViewFixture : public ::testing::Test {
protected:
    // The school becomes the program's document; the view takes it and gets the hints.
    void Open() {
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
        view.OnInitialUpdate();
        host.AddView(&view);
    }
    void TearDown() override {
        host.RemoveView(&view);
        g_pCourseDoc = saved;
    }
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

    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    View view;
};
