// The availability view on a small school, offscreen.
#include <gtest/gtest.h>

#include <QComboBox>

#include "controls/add_daike_course_button.h"
#include "controls/add_daike_course_ctrl.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "substitute/check_teacher_view.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"

namespace {

// Ann teaches Mon 1 and Mon 2, Bob Mon 1; Cid and Dee nothing. Groups Alpha and Beta.
class CheckTeacherViewTest : public ::testing::Test {
protected:
    // SetUp runs in a fixed order. The host is installed and given to the document before any data
    // is built. The fixture's doc replaces g_pCourseDoc before the view is created and
    // initialised, so the view sees this school. The view is added to the host only after
    // OnInitialUpdate.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        // Five-day cycle with 0 + 4 + 4 + 0 periods, the same pattern the core tests describe as
        // days and period counts.
        doc.Week(5, 0, 4, 4, 0);
        doc.Group("000", "Alpha").Group("001", "Beta");
        doc.Teacher("0000", "Ann", "000").Teacher("0001", "Bob", "001").Teacher("0002", "Cid", "000");
        doc.Teacher("0003", "Dee", "001");
        doc.Class("00101", 40, "一班").Class("00102", 40, "二班").Subject("001", 1, "语文");
        doc.Lesson("00001", "00101", "001", "0000", Ts(1, 1, 1));
        doc.Lesson("00002", "00101", "001", "0000", Ts(1, 2, 1));
        doc.Lesson("00003", "00102", "001", "0001", Ts(1, 1, 1));
        // The previous global document is kept here and put back in TearDown, so later tests do
        // not see a pointer to this fixture's destroyed doc.
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
        view = std::make_unique<CCheckTeacherView>();
        view->OnInitialUpdate();
        host.AddView(view.get());
    }
    // Undoes SetUp in reverse. The view is detached and destroyed while g_pCourseDoc still points
    // at this doc; only then is the global pointer restored.
    void TearDown() override {
        host.RemoveView(view.get());
        view.reset();
        g_pCourseDoc = saved;
    }
    // Marks a slot the way a pick leaves it, by setting the picker cell's selected flag directly.
    // If FindButton gives a negative index, the fatal assertion only leaves this helper; the
    // calling test goes on.
    void Mark(const Timeslice& ts) {
        const int i = view->Picker()->FindButton(ts.day, ts.period, ts.wubie);
        ASSERT_GE(i, 0);
        view->Picker()->buttons[static_cast<std::size_t>(i)]->selected = 1;
    }
    // Turns a list into "column0|column1" strings, here teacher name and group name, in the list's
    // own row order. A whole list can then be compared in one expectation.
    static std::vector<std::string> Rows(const CQorListCtrl& list) {
        std::vector<std::string> out;
        for (int r = 0; r < list.GetItemCount(); ++r)
            out.push_back((list.GetItemText(r, 0) + "|" + list.GetItemText(r, 1)).toStdString());
        return out;
    }
    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    std::unique_ptr<CCheckTeacherView> view;
};

TEST_F(CheckTeacherViewTest, CheckFillsBothListsAndFiltersEachOnItsOwn) {
    EXPECT_EQ(view->CheckButton()->text(), QStringLiteral("检  测"));
    EXPECT_EQ(view->Picker()->windowTitle(), QStringLiteral("课节选择"));
    for (QComboBox* c : {view->YoukeCombo(), view->WukeCombo()}) {
        // Three entries: the all entry, whose data is -100, plus one per group.
        ASSERT_EQ(c->count(), 3);
        EXPECT_EQ(c->itemText(0), QStringLiteral("全部"));
        EXPECT_EQ(c->itemData(0).toInt(), -100);
        // Beta comes first, so the groups are not in the order they were added. Index 2 is Alpha,
        // which the free-list filter below relies on.
        EXPECT_EQ(c->itemText(1), QStringLiteral("Beta"));
        EXPECT_EQ(c->itemData(1).toString(), QStringLiteral("001"));
        EXPECT_EQ(c->currentIndex(), -1);
    }
    EXPECT_EQ(view->YoukeList()->GetItemCount(), 0);

    Mark(Ts(1, 1, 1));
    view->CheckButton()->click();
    EXPECT_EQ(Rows(*view->YoukeList()), (std::vector<std::string>{"Ann|Alpha", "Bob|Beta"}));
    EXPECT_EQ(Rows(*view->WukeList()), (std::vector<std::string>{"Cid|Alpha", "Dee|Beta"}));
    // Row data carries the teacher id: row 1 of the busy list is Bob, 0001.
    EXPECT_EQ(view->YoukeList()->GetItemData(1).toString(), QStringLiteral("0001"));
    EXPECT_TRUE(host.messages.empty());

    // Each combo filters only its own list, so the free list keeps both rows.
    view->YoukeCombo()->setCurrentIndex(1);  // Beta
    EXPECT_EQ(Rows(*view->YoukeList()), std::vector<std::string>{"Bob|Beta"});
    EXPECT_EQ(Rows(*view->WukeList()).size(), 2u);
    view->WukeCombo()->setCurrentIndex(2);  // Alpha
    EXPECT_EQ(Rows(*view->WukeList()), std::vector<std::string>{"Cid|Alpha"});
    EXPECT_EQ(Rows(*view->YoukeList()), std::vector<std::string>{"Bob|Beta"});
    // Index 0, the all entry, removes the busy list's filter again.
    view->YoukeCombo()->setCurrentIndex(0);
    EXPECT_EQ(Rows(*view->YoukeList()).size(), 2u);

    // Two periods: Bob teaches only the first and drops out of both lists.
    view->WukeCombo()->setCurrentIndex(0);
    // Mon 1 is still marked from before, so this check asks for both periods. The free combo was
    // reset to all first, so its list is unfiltered.
    Mark(Ts(1, 2, 1));
    view->CheckButton()->click();
    EXPECT_EQ(Rows(*view->YoukeList()), std::vector<std::string>{"Ann|Alpha"});
    EXPECT_EQ(Rows(*view->WukeList()), (std::vector<std::string>{"Cid|Alpha", "Dee|Beta"}));

    // Shows the view at a fixed size and saves a screenshot to the artifact directory. Only the
    // success of the save is checked.
    view->resize(1400, 800);
    view->show();
    EXPECT_TRUE(view->grab().toImage().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/check_teacher_view.png")));
}

TEST_F(CheckTeacherViewTest, NothingMarkedIsToldAndKeepsTheLastResult) {
    Mark(Ts(1, 1, 1));
    view->CheckButton()->click();
    // Clears the only marked cell, so the second click has no period to check.
    view->Picker()->buttons[static_cast<std::size_t>(view->Picker()->FindButton(1, 1, 1))]->selected = 0;
    view->CheckButton()->click();
    // The empty check gives exactly one message with an empty caption. The two lists still hold
    // the first click's two rows each.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请在左边的课程表里至少选中一节课。");
    EXPECT_EQ(host.messages[0].caption, "");
    EXPECT_EQ(Rows(*view->YoukeList()).size(), 2u);
    EXPECT_EQ(Rows(*view->WukeList()).size(), 2u);
}

TEST_F(CheckTeacherViewTest, SelectingATeacherShowsOneMiniTimetable) {
    Mark(Ts(1, 1, 1));
    view->CheckButton()->click();
    // Selecting a row in either list replaces the mini timetable's only teacher: Ann for busy row
    // 0, then Dee for free row 1.
    view->YoukeList()->SelectRow(0);
    ASSERT_EQ(view->Xiaokebiao().TeacherCount(), 1);
    EXPECT_EQ(view->Xiaokebiao().teachers[0].key, "0000");
    view->WukeList()->SelectRow(1);
    ASSERT_EQ(view->Xiaokebiao().TeacherCount(), 1);
    EXPECT_EQ(view->Xiaokebiao().teachers[0].key, "0003");
}

// A period added while the view is open has no cell: the check skips it instead of failing.
TEST_F(CheckTeacherViewTest, SlotAddedAfterOpeningIsSkipped) {
    // After the view is built, the document gains a Mon 5 slot. The picker never made a cell for
    // it, as the negative FindButton result shows.
    doc.SetMorNum(5);
    doc.AddTimesliceInfo(Ts(1, 5, 1));
    EXPECT_LT(view->Picker()->FindButton(1, 5, 1), 0);
    Mark(Ts(1, 1, 1));
    view->CheckButton()->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Rows(*view->YoukeList()).size(), 2u);
    EXPECT_EQ(Rows(*view->WukeList()).size(), 2u);
}

// A cycle of many days: the view scrolls sideways before its picker is narrower than all
// its days whole.
TEST_F(CheckTeacherViewTest, ItsLeastAreaHoldsEveryDayOfThePicker) {
    // Rebuilds the view for a 12-day cycle in SetUp's order: detach, destroy, change the document,
    // create, initialise, attach.
    host.RemoveView(view.get());
    view.reset();
    doc.Week(12, 0, 4, 4, 0);
    view = std::make_unique<CCheckTeacherView>();
    view->OnInitialUpdate();
    host.AddView(view.get());
    // The picker's left edge in Content's coordinates is added to its least width. The sum must
    // fit in Content's minimum width.
    const QPoint at = view->Picker()->mapTo(view->Content(), QPoint(0, 0));
    EXPECT_GE(view->Content()->minimumWidth(), at.x() + view->Picker()->LeastWidth());
}

}  // namespace
