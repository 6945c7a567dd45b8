#pragma once
// A subject or teacher restriction view opened on a small school the test builds: the
// host installed and the school the current document while the test runs.
#include <gtest/gtest.h>

#include "controls/restricted_ctrl.h"
#include "support/qt/restriction_actions.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"

template <class View>
class ResLimitViewTest : public ::testing::Test {
protected:
    // Fills `doc` before the view opens on it.
    virtual void BuildSchool() = 0;

    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        BuildSchool();
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
        view.OnInitialUpdate();
        host.AddView(&view);
    }
    void TearDown() override {
        host.RemoveView(&view);
        g_pCourseDoc = saved;
    }
    int Tag(const Timeslice& ts) { return GridCell(*view.Grid(), ts)->tag; }
    const CourseDocData& D() const { return doc.Data(); }

    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    View view;
};
