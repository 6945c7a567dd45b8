// The teacher restriction view on a small school: the group filter and teacher list, the
// "全部" copy to every listed teacher, the limit band, and a group deleted with the
// selected teacher in it.
#include "views/restrictions/teacher_res_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include "controls/integer_edit.h"
#include "controls/restricted_ctrl.h"
#include "document/course_doc_hint.h"
#include "res_limit_view_fixture.h"
#include "support/qt/restriction_actions.h"
#include "views/restrictions/res_limit_band.h"

namespace {

class TeacherResViewTest : public ResLimitViewTest<CTeacherResView> {
protected:
    void BuildSchool() override {
        doc.Week(5, 0, 2, 2, 0).Group("1", "A").Group("2", "B");
        doc.Teacher("T1", "c", "2").Teacher("T2", "a", "1").Teacher("T3", "b", "2").Teacher("T4", "d", "1");
        auto& d = doc.Mut();
        d.TeacherResKepai.working.Insert(jgTeacherResKepai{"T2", Ts(1, 1, 1), 4});
        d.TeacherResKepai.working.Insert(jgTeacherResKepai{"T3", Ts(1, 1, 1), 1});
        d.TeacherResKepai.working.Insert(jgTeacherResKepai{"T4", Ts(2, 1, 1), 3});
        d.TeacherResDayNum.working.Insert(jgTeacherResDayNum{"T3", 1, 2, 0, 0, 4});
    }
};

// The view opens with no group and no teacher chosen. Within group B the list is ordered by name,
// not by ID: T3 "b" comes before T1 "c".
TEST_F(TeacherResViewTest, GroupFilterAndTheAllEntryCopyToEveryListedTeacher) {
    EXPECT_EQ(EntryTexts(*view.GroupCombo()), (QStringList{"全部", "B", "A"}));
    EXPECT_EQ(view.GroupCombo()->currentIndex(), -1);
    EXPECT_EQ(RowTexts(*view.TeacherList()), (QStringList{"全部", "a", "b", "c", "d"}));
    EXPECT_TRUE(view.TeacherList()->selectedItems().isEmpty());

    ASSERT_TRUE(PickEntry(*view.GroupCombo(), QStringLiteral("B")));
    EXPECT_EQ(RowTexts(*view.TeacherList()), (QStringList{"全部", "b", "c"}));
    ASSERT_TRUE(PickRow(*view.TeacherList(), QStringLiteral("全部")));
    // Under "全部", the grid shows the first listed teacher's row. T3 has tag 1 at this slot, while
    // T2, in the other group, has 4.
    EXPECT_EQ(Tag(Ts(1, 1, 1)), 1);  // b, the first listed
    EXPECT_EQ(view.Band()->DayEdit()->Edit()->text(), "4");
    // Choosing a group and a row only loads the view and sends no hint.
    EXPECT_TRUE(host.hints.empty());

    // Under "全部", one click writes the whole grid as shown to every teacher in the filter. That
    // includes b's tag 1 at Ts(1,1,1), so T1, which had no rows, gains it too.
    ASSERT_TRUE(ClickGridCell(*view.Grid(), Ts(3, 2, 2)));
    for (const char* t : {"T1", "T3"}) {
        EXPECT_EQ(D().TeacherResKepai.working.Get(t, Ts(3, 2, 2)).tag, 4) << t;
        EXPECT_EQ(D().TeacherResKepai.working.Get(t, Ts(1, 1, 1)).tag, 1) << t;
    }
    EXPECT_EQ(D().TeacherResKepai.working.Get("T2", Ts(1, 1, 1)).tag, 4);  // group A untouched
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x5d, 0x5f}));
    // Every hint names the view itself as its sender.
    for (const auto& h : host.hints) EXPECT_EQ(h.object, static_cast<QWidget*>(&view));

    // "全部" × "全周": one keystroke writes two teachers × five days.
    host.Clear();
    // "全周" applies the band's values to every day of the week at once.
    ASSERT_TRUE(PickEntry(*view.Band()->XingqiCombo(), QStringLiteral("全周")));
    TypeInto(*view.Band()->AftEdit(), QStringLiteral("3"));
    // Two teachers × five days gives 10 rows. T3's seeded day row is replaced rather than added,
    // or the count would be 11.
    EXPECT_EQ(D().TeacherResDayNum.working.GetCount(), 10);
    // T1 had no day row before, so every value it now holds came from the band.
    EXPECT_EQ(TeacherDayLimits(D(), "T1", 5), (DayLimits{2, 3, 0, 4}));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x61, 0x63}));

    // A group named "全部" filters nothing.
    doc.AddJiaoyanzuInfo(jgJiaoyanInfo{"3", "全部", "全部"}, 1);
    // Group "3" shares its name with the fixed first entry, so the combo now holds two entries
    // reading "全部".
    ASSERT_EQ(view.GroupCombo()->count(), 4);
    // The group is chosen by its data, because its text would also match the fixed entry.
    view.GroupCombo()->setCurrentIndex(view.GroupCombo()->findData(QStringLiteral("3")));
    // Five rows: the "全部" row plus all four teachers, even though group "3" has no members.
    EXPECT_EQ(view.TeacherList()->count(), 5);
}

TEST_F(TeacherResViewTest, NoTeachersInTheFilterWritesNothing) {
    doc.AddJiaoyanzuInfo(jgJiaoyanInfo{"3", "C", "C"}, 1);
    host.Clear();
    // Group C has no teachers, so "全部" covers an empty set.
    ASSERT_TRUE(PickEntry(*view.GroupCombo(), QStringLiteral("C")));
    EXPECT_EQ(RowTexts(*view.TeacherList()), (QStringList{"全部"}));
    ASSERT_TRUE(PickRow(*view.TeacherList(), QStringLiteral("全部")));
    ASSERT_TRUE(ClickGridCell(*view.Grid(), Ts(1, 2, 1)));
    // The grid itself still takes the click.
    EXPECT_EQ(Tag(Ts(1, 2, 1)), 4);
    TypeInto(*view.Band()->DayEdit(), QStringLiteral("3"));
    EXPECT_TRUE(host.hints.empty());
    // The counts are the three seeded tags and the one seeded day row, so neither the click nor
    // the typed value reached the document.
    EXPECT_EQ(D().TeacherResKepai.working.GetCount(), 3);
    EXPECT_EQ(D().TeacherResDayNum.working.GetCount(), 1);
}

TEST_F(TeacherResViewTest, DeletingTheSelectedTeachersGroupShowsAndWritesNothingForThem) {
    ASSERT_TRUE(PickRow(*view.TeacherList(), QStringLiteral("d")));  // T4, the group's highest ID
    EXPECT_EQ(Tag(Ts(2, 1, 1)), 3);
    // Group "1" holds T2 and T4, so both leave the list together with the group.
    doc.DeleteJiaoyanzuInfo(doc.GetJiaoyanzuInfoList().GetById("1"), 1);
    EXPECT_EQ(RowTexts(*view.TeacherList()), (QStringList{"全部", "b", "c"}));
    EXPECT_EQ(EntryTexts(*view.GroupCombo()), (QStringList{"全部", "B"}));
    EXPECT_EQ(Tag(Ts(2, 1, 1)), 3);  // still d's tags, never another teacher's
    EXPECT_EQ(Tag(Ts(1, 1, 1)), 0);
    // Setting a tag for d, whose group is gone, writes no row.
    ASSERT_TRUE(SetGridTag(*view.Grid(), Ts(4, 1, 1), 2));
    EXPECT_EQ(D().TeacherResKepai.working.GetCount(), 1);  // b's row only
}

TEST_F(TeacherResViewTest, OwnHintsSkippedAndSlotsWithoutACellLeftAlone) {
    // This row sits on day 6, which the week does not have yet.
    doc.Mut().TeacherResKepai.working.Insert(jgTeacherResKepai{"T2", Ts(6, 1, 1), 2});
    ASSERT_TRUE(PickRow(*view.TeacherList(), QStringLiteral("a")));
    EXPECT_EQ(Tag(Ts(1, 1, 1)), 4);
    // The slot exists in the document, but the grid gets no cell for it until a sixth weekday is
    // added.
    doc.AddTimesliceInfo(Ts(6, 1, 1));  // day 6 has no cell yet
    // Writing the grid covers only slots that have a cell. T2's day-6 row is therefore kept, not
    // overwritten or deleted.
    ASSERT_TRUE(SetGridTag(*view.Grid(), Ts(1, 2, 1), 3));
    EXPECT_EQ(D().TeacherResKepai.working.Get("T2", Ts(1, 2, 1)).tag, 3);
    EXPECT_EQ(D().TeacherResKepai.working.Get("T2", Ts(6, 1, 1)).tag, 2);  // neither written nor deleted

    // The grid is changed directly, without writing the document.
    view.Grid()->SetKepaiTag(1, 2, 1, 1);
    // A hint sent by the view itself does not reload the grid, so the direct change stays.
    view.OnUpdate(&view, HINT_TEACHERRESKEPAI_UPDATE, static_cast<QWidget*>(&view));
    EXPECT_EQ(Tag(Ts(1, 2, 1)), 1);
    // A hint from any other sender reloads the grid from the document, which still holds 3.
    view.OnUpdate(nullptr, HINT_TEACHERRESKEPAI_DELETE, nullptr);
    EXPECT_EQ(Tag(Ts(1, 2, 1)), 3);

    // Adding the weekday creates cells for day 6, and they show the row kept earlier.
    doc.AddXingqiInfo(jgXingqiInfo{6, 6, "星期六", "六"}, 1);
    ASSERT_NE(GridCell(*view.Grid(), Ts(6, 1, 1)), nullptr);
    EXPECT_EQ(Tag(Ts(6, 1, 1)), 2);
    // Seven entries: the six days and "全周".
    EXPECT_EQ(view.Band()->XingqiCombo()->count(), 7);
}

}  // namespace
