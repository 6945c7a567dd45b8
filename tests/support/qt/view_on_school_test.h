#pragma once
// A widget test of one view over a SchoolDoc that is the program's document while the test
// runs. SetUp installs the host; a test fills `doc` in its own SetUp (after calling this
// one) and then calls Open.
#include <gtest/gtest.h>

#include "support/qt/view_test_host.h"
#include "support/school_builder.h"

template <class View>
class ViewOnSchoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
    }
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

    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    View view;
};
