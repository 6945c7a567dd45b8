#pragma once
// A subject or teacher restriction view opened on a small school the test builds: the
// host installed and the school the current document while the test runs.
#include "controls/restricted_ctrl.h"
#include "support/qt/restriction_actions.h"
#include "support/qt/view_on_school_test.h"

template <class View>
class ResLimitViewTest : public ViewOnSchoolTest<View> {
protected:
    using ViewOnSchoolTest<View>::doc;
    using ViewOnSchoolTest<View>::view;

    // Fills `doc` before the view opens on it.
    virtual void BuildSchool() = 0;

    void SetUp() override {
        ViewOnSchoolTest<View>::SetUp();
        BuildSchool();
        this->Open();
    }
    int Tag(const Timeslice& ts) { return GridCell(*view.Grid(), ts)->tag; }
    const CourseDocData& D() const { return doc.Data(); }
};
