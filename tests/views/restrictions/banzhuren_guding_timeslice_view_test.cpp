// The head-teacher fixed periods on the two-state grid: real clicks write the marks with
// one hint naming the view, a second view follows, and the grid keeps up with new days
// and periods.
#include <gtest/gtest.h>

#include "controls/restricted_button.h"
#include "controls/restricted_ctrl.h"
#include "document/course_doc_hint.h"
#include "support/qt/restriction_actions.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "views/restrictions/banzhuren_guding_timeslice_view.h"

namespace {

int TagOf(CBanzhuren_guding_timeslice_View& view, const Timeslice& ts) {
    CRestrictedButton* cell = GridCell(*view.Grid(), ts);
    return cell ? cell->tag : -1;
}

class GudingTimesliceView : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Week(5, 0, 2, 2, 0).HeadTeacherSlot(Ts(2, 1, 2));
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
        for (CBanzhuren_guding_timeslice_View* v : {&view, &other}) {
            v->resize(1000, 700);
            v->OnInitialUpdate();
            host.AddView(v);
        }
        host.Clear();
    }
    void TearDown() override {
        host.RemoveView(&view);
        host.RemoveView(&other);
        g_pCourseDoc = saved;
    }
    const TimesliceList& Marks() const { return doc.Data().Banzhuren_guding_timeslice.working; }

    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    CBanzhuren_guding_timeslice_View view;
    CBanzhuren_guding_timeslice_View other;
};

TEST_F(GudingTimesliceView, ClicksWriteMarksAndTellOtherViews) {
    EXPECT_EQ(TagOf(view, Ts(2, 1, 2)), 2);
    EXPECT_EQ(TagOf(view, Ts(1, 1, 1)), 0);

    ASSERT_TRUE(ClickGridCell(*view.Grid(), Ts(1, 1, 1)));
    EXPECT_EQ(Marks(), (TimesliceList{Ts(1, 1, 1), Ts(2, 1, 2)}));
    ASSERT_EQ(host.HintCodes(), (std::vector<int>{HINT_BANZHUREN_GUDING_TIMESLICE}));
    const void* self = static_cast<QWidget*>(&view);
    EXPECT_EQ(host.hints[0].sender, self);
    EXPECT_EQ(host.hints[0].object, self);
    EXPECT_EQ(TagOf(other, Ts(1, 1, 1)), 2);

    // The clicking view skips its own hint; the same hint from elsewhere shows the list.
    doc.Mut().Banzhuren_guding_timeslice.working.push_back(Ts(5, 2, 2));
    view.OnUpdate(nullptr, HINT_BANZHUREN_GUDING_TIMESLICE, const_cast<void*>(self));
    EXPECT_EQ(TagOf(view, Ts(5, 2, 2)), 0);
    view.OnUpdate(nullptr, HINT_BANZHUREN_GUDING_TIMESLICE, nullptr);
    EXPECT_EQ(TagOf(view, Ts(5, 2, 2)), 2);
    doc.Mut().Banzhuren_guding_timeslice.working.pop_back();
    other.OnUpdate(nullptr, HINT_BANZHUREN_GUDING_TIMESLICE, nullptr);
    view.OnUpdate(nullptr, HINT_BANZHUREN_GUDING_TIMESLICE, nullptr);

    // A second click removes the slot, with the same hint.
    host.Clear();
    ASSERT_TRUE(ClickGridCell(*view.Grid(), Ts(1, 1, 1)));
    EXPECT_EQ(Marks(), (TimesliceList{Ts(2, 1, 2)}));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_BANZHUREN_GUDING_TIMESLICE}));
    EXPECT_EQ(TagOf(other, Ts(1, 1, 1)), 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GudingTimesliceView, UnscheduledMarkIsKeptAndNeitherShownNorWritten) {
    doc.DeleteTimesliceInfo(Ts(2, 1, 2));
    EXPECT_EQ(Marks(), (TimesliceList{Ts(2, 1, 2)}));
    ASSERT_NE(GridCell(*view.Grid(), Ts(2, 1, 2)), nullptr);
    EXPECT_FALSE(GridCell(*view.Grid(), Ts(2, 1, 2))->isEnabled());
    host.Clear();
    ASSERT_TRUE(ClickGridCell(*view.Grid(), Ts(3, 1, 1)));
    EXPECT_EQ(Marks(), (TimesliceList{Ts(2, 1, 2), Ts(3, 1, 1)}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GudingTimesliceView, GridFollowsNewDaysAndPeriods) {
    // The school view commits the slot before the weekday: nothing raises meanwhile.
    doc.AddBanzhuren_guding_timeslice(Ts(6, 1, 1));
    doc.AddTimesliceInfo(Ts(6, 1, 1));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(GridCell(*view.Grid(), Ts(6, 1, 1)), nullptr);
    ASSERT_TRUE(ClickGridCell(*view.Grid(), Ts(1, 2, 1)));
    EXPECT_EQ(Marks(), (TimesliceList{Ts(1, 2, 1), Ts(2, 1, 2), Ts(6, 1, 1)}));
    doc.AddXingqiInfo({6, 6, "星期六", "六"}, 1);
    EXPECT_EQ(TagOf(view, Ts(6, 1, 1)), 2);
    EXPECT_EQ(TagOf(other, Ts(6, 1, 1)), 2);

    // An evening period: the slot first, then the count.
    doc.AddTimesliceInfo(Ts(1, 1, 3));
    EXPECT_EQ(GridCell(*view.Grid(), Ts(1, 1, 3)), nullptr);
    doc.SetEveNum(1);
    ASSERT_TRUE(ClickGridCell(*view.Grid(), Ts(1, 1, 3)));
    EXPECT_TRUE(ContainsTimeslice(Marks(), Ts(1, 1, 3)));
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
