// The subject restriction view on a small school: lists, shows, writes of the grid and
// the limit band, hint refreshes, and the school or list changes that leave slots
// without a cell or selections naming a record that is gone.
#include "views/restrictions/subject_res_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include "controls/integer_edit.h"
#include "controls/restricted_ctrl.h"
#include "document/course_doc_hint.h"
#include "res_limit_view_fixture.h"
#include "support/qt/restriction_actions.h"
#include "views/restrictions/core/restriction_layout.h"
#include "views/restrictions/res_limit_band.h"

namespace {

class SubjectResViewTest : public ResLimitViewTest<CSubjectResView> {
protected:
    void BuildSchool() override {
        doc.Week(5, 0, 2, 2, 0).Grade("001", 0, "初一").Grade("002", 0, "初二").Grade("003", 0, "初三");
        doc.Subject("01", 1, "语文").Subject("02", 1, "数学").Subject("03", 3, "晚练");
        for (const char* g : {"001", "002", "003"}) doc.GradeCourse(g, "01", 5);
        doc.GradeCourse("001", "02", 5);
        auto& d = doc.Mut();
        d.SubjectResKepai.working.Insert(jgSubjectResKepai{"003", "01", Ts(1, 1, 1), 4});
        d.SubjectResKepai.working.Insert(jgSubjectResKepai{"002", "01", Ts(1, 1, 1), 2});
        d.SubjectResKepai.working.Insert(jgSubjectResKepai{"001", "02", Ts(2, 2, 2), 3});
        d.SubjectResDayNum.working.Insert(jgSubjectResDayNum{"003", "01", 1, 1, 2, 0, 3});
    }
};

TEST_F(SubjectResViewTest, SelectingASubjectShowsTheFirstGradeUnderTheWholeSchoolAndWritesNothing) {
    EXPECT_EQ(RowTexts(*view.SubjectList()), (QStringList{"语文 (正课)", "数学 (正课)", "晚练 (晚自习)"}));
    EXPECT_EQ(view.GradeList()->count(), 0);
    ASSERT_TRUE(PickEntry(*view.TypeCombo(), QStringLiteral("晚自习")));
    EXPECT_EQ(RowTexts(*view.SubjectList()), (QStringList{"晚练 (晚自习)"}));
    ASSERT_TRUE(PickRow(*view.SubjectList(), QStringLiteral("晚练 (晚自习)")));
    EXPECT_EQ(view.GradeList()->count(), 0);  // no course selection: no "全校"
    ASSERT_TRUE(PickEntry(*view.TypeCombo(), QStringLiteral("全部")));

    ASSERT_TRUE(PickRow(*view.SubjectList(), QStringLiteral("语文 (正课)")));
    EXPECT_EQ(RowTexts(*view.GradeList()), (QStringList{"全校", "初三", "初二", "初一"}));
    EXPECT_EQ(view.GradeList()->currentRow(), 0);
    EXPECT_EQ(Tag(Ts(1, 1, 1)), 4);  // 初三's tag
    EXPECT_EQ(view.Band()->XingqiCombo()->currentText(), QStringLiteral("全周"));
    EXPECT_EQ(view.Band()->MorEdit()->Edit()->text(), "1");
    EXPECT_EQ(view.Band()->DayEdit()->Edit()->text(), "3");
    ASSERT_TRUE(PickRow(*view.GradeList(), QStringLiteral("初二")));
    EXPECT_EQ(Tag(Ts(1, 1, 1)), 2);
    EXPECT_EQ(view.Band()->MorEdit()->Edit()->text(), "0");
    ASSERT_TRUE(PickEntry(*view.Band()->XingqiCombo(), QStringLiteral("星期二")));
    view.OnUpdate(nullptr, HINT_SUBJECTRESKEPAI_DELETE, nullptr);
    view.OnUpdate(nullptr, HINT_GRADEINFO_ADD + 2, nullptr);
    EXPECT_TRUE(host.hints.empty());
    EXPECT_FALSE(doc.IsChanged());
}

TEST_F(SubjectResViewTest, AClickUnderTheWholeSchoolWritesTheGridToEveryGradeWithOwnHintsSkipped) {
    CSubjectResView other;
    other.OnInitialUpdate();
    host.AddView(&other);
    ASSERT_TRUE(PickRow(*other.SubjectList(), QStringLiteral("语文 (正课)")));
    ASSERT_TRUE(PickRow(*other.GradeList(), QStringLiteral("初一")));
    ASSERT_TRUE(PickRow(*view.SubjectList(), QStringLiteral("语文 (正课)")));

    ASSERT_TRUE(ClickGridCell(*view.Grid(), Ts(3, 1, 2)));  // 0 → 不可排
    for (const char* g : {"001", "002", "003"}) {
        EXPECT_EQ(D().SubjectResKepai.working.GetTag(g, "01", Ts(3, 1, 2)), 4) << g;
        EXPECT_EQ(D().SubjectResKepai.working.GetTag(g, "01", Ts(1, 1, 1)), 4) << g;  // 初三's tag copied
    }
    EXPECT_EQ(D().SubjectResKepai.working.GetTag("001", "02", Ts(2, 2, 2)), 3);  // other subject untouched
    ASSERT_EQ(host.HintCodes(), (std::vector<int>{0x39, 0x3b}));
    for (const auto& h : host.hints) {
        EXPECT_EQ(h.sender, static_cast<QWidget*>(&view));
        EXPECT_EQ(h.object, static_cast<QWidget*>(&view));
    }
    EXPECT_EQ(GridCell(*other.Grid(), Ts(3, 1, 2))->tag, 4);  // the other view re-showed

    // Its own hints do not re-show this view; the document's do.
    view.Grid()->SetKepaiTag(3, 1, 2, 1);
    view.OnUpdate(&view, HINT_SUBJECTRESKEPAI_UPDATE, static_cast<QWidget*>(&view));
    EXPECT_EQ(Tag(Ts(3, 1, 2)), 1);
    view.OnUpdate(nullptr, HINT_SUBJECTRESKEPAI_DELETE, nullptr);
    EXPECT_EQ(Tag(Ts(3, 1, 2)), 4);

    // Back to 可排 deletes the rows.
    host.Clear();
    ASSERT_TRUE(SetGridTag(*view.Grid(), Ts(3, 1, 2), 0));
    EXPECT_EQ(D().SubjectResKepai.working.GetTag("002", "01", Ts(3, 1, 2)), 0);
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x3a, 0x3b}));
    host.RemoveView(&other);
}

TEST_F(SubjectResViewTest, LimitEditsWriteOnEveryUserChange) {
    // The fixture holds one daily-limit row of another subject.
    ASSERT_TRUE(PickRow(*view.SubjectList(), QStringLiteral("数学 (正课)")));
    CResLimitBand& band = *view.Band();
    TypeInto(*band.DayEdit(), QStringLiteral("12"));  // writes 1, then 12, for all five days
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x3d, 0x3f}));
    EXPECT_EQ(D().SubjectResDayNum.working.GetCount(), 1 + 5);
    EXPECT_EQ(SubjectDayLimits(D(), "001", "02", 5), (DayLimits{0, 0, 0, 12}));

    // A bad text shows the message and writes nothing; a sign is refused outright.
    host.Clear();
    band.DayEdit()->Edit()->clear();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请输入一个整数。");
    QTest::keyClicks(band.DayEdit()->Edit(), QStringLiteral("-"));
    EXPECT_TRUE(host.hints.empty());
    EXPECT_EQ(SubjectDayLimits(D(), "001", "02", 1).daynum, 12);
    TypeInto(*band.DayEdit(), QStringLiteral("0"));  // all four 0: the rows go
    EXPECT_EQ(D().SubjectResDayNum.working.GetCount(), 1);

    // 上午 wraps from 10 to 0 and deletes the row; the weekly period arrow stops at 20.
    ASSERT_TRUE(PickEntry(*band.XingqiCombo(), QStringLiteral("星期三")));
    TypeInto(*band.MorEdit(), QStringLiteral("10"));
    EXPECT_EQ(SubjectDayLimits(D(), "001", "02", 3).mornum, 10);
    EXPECT_EQ(D().SubjectResDayNum.working.GetCount(), 1 + 1);
    PressArrows(*band.MorEdit(), 1);
    EXPECT_EQ(band.MorEdit()->Edit()->text(), "0");
    EXPECT_EQ(D().SubjectResDayNum.working.GetCount(), 1);

    ASSERT_TRUE(PickEntry(*band.KejieWubieCombo(), QStringLiteral("下午")));
    EXPECT_EQ(EntryTexts(*band.KejieCombo()), (QStringList{"第1节", "第2节"}));
    EXPECT_EQ(band.KejieCombo()->currentIndex(), -1);
    TypeInto(*band.WeekKejieEdit(), QStringLiteral("19"));  // no period yet: nothing
    EXPECT_EQ(D().SubjectResWeekKejieNum.working.GetCount(), 0);
    ASSERT_TRUE(PickEntry(*band.KejieCombo(), QStringLiteral("第2节")));
    EXPECT_EQ(band.WeekKejieEdit()->Edit()->text(), "0");
    TypeInto(*band.WeekKejieEdit(), QStringLiteral("19"));
    PressArrows(*band.WeekKejieEdit(), 3);
    EXPECT_EQ(band.WeekKejieEdit()->Edit()->text(), "20");
    EXPECT_EQ(SubjectWeekKejieNum(D(), "001", "02", 2, 2), 20);

    ASSERT_TRUE(PickEntry(*band.WubieCombo(), QStringLiteral("上午")));
    TypeInto(*band.WeekWubieEdit(), QStringLiteral("7"));
    EXPECT_EQ(SubjectWeekWubieNum(D(), "001", "02", 1), 7);

    // A weekday hint puts the combo back on "全周"; a period-count hint clears the half-days.
    view.OnUpdate(nullptr, HINT_XINGQIINFO_ADD + 2, nullptr);
    EXPECT_EQ(band.XingqiCombo()->currentText(), QStringLiteral("全周"));
    view.OnUpdate(nullptr, HINT_SCHOOLINFO_ZAODUNUM + 1, nullptr);
    EXPECT_EQ(band.KejieWubieCombo()->currentIndex(), -1);
    EXPECT_EQ(band.WubieCombo()->currentIndex(), -1);
}

TEST_F(SubjectResViewTest, WorkingWidthHasAFloorAndGrowsWithTheWeekdays) {
    EXPECT_EQ(view.Content()->minimumWidth(), 900);
    EXPECT_GE(view.Content()->minimumHeight(), 500);
    for (int day = 6; day <= 16; ++day) doc.AddXingqiInfo(jgXingqiInfo{day, day, "D" + std::to_string(day), ""}, 1);
    EXPECT_EQ(view.Content()->minimumWidth(), RestrictionViewArea(16, 0).width);
    EXPECT_GT(RestrictionViewArea(16, 0).width, 900);
}

TEST_F(SubjectResViewTest, SlotsWithoutACellAreSkippedUntilTheGridCatchesUp) {
    doc.Mut().SubjectResKepai.working.Insert(jgSubjectResKepai{"003", "01", Ts(6, 1, 1), 3});
    ASSERT_TRUE(PickRow(*view.SubjectList(), QStringLiteral("语文 (正课)")));
    doc.AddTimesliceInfo(Ts(6, 1, 1));  // 0x28: day 6 has no cell yet
    ASSERT_TRUE(SetGridTag(*view.Grid(), Ts(1, 2, 1), 1));
    EXPECT_EQ(D().SubjectResKepai.working.GetTag("002", "01", Ts(1, 2, 1)), 1);
    EXPECT_EQ(D().SubjectResKepai.working.GetTag("002", "01", Ts(6, 1, 1)), 0);  // not written
    doc.AddXingqiInfo(jgXingqiInfo{6, 6, "星期六", "六"}, 1);
    ASSERT_NE(GridCell(*view.Grid(), Ts(6, 1, 1)), nullptr);
    EXPECT_EQ(Tag(Ts(6, 1, 1)), 3);

    // A slot of a third morning period before the count is raised.
    doc.AddTimesliceInfo(Ts(1, 3, 1));
    EXPECT_EQ(GridCell(*view.Grid(), Ts(1, 3, 1)), nullptr);
    ASSERT_TRUE(SetGridTag(*view.Grid(), Ts(1, 2, 1), 3));
    EXPECT_EQ(D().SubjectResKepai.working.GetTag("001", "01", Ts(1, 3, 1)), 0);
    doc.SetMorNum(3);
    EXPECT_NE(GridCell(*view.Grid(), Ts(1, 3, 1)), nullptr);
}

TEST_F(SubjectResViewTest, RecordsThatVanishAreNeitherShownNorWritten) {
    // The course selection of a grade goes: a click under "全校" no longer writes it.
    ASSERT_TRUE(PickRow(*view.SubjectList(), QStringLiteral("语文 (正课)")));
    doc.DeleteGradeXuanke(jgGradeXuanke{"002", "01", 5, ""}, 1);
    EXPECT_EQ(view.GradeList()->count(), 4);  // the list is not refilled
    ASSERT_TRUE(SetGridTag(*view.Grid(), Ts(4, 1, 1), 4));
    EXPECT_EQ(D().SubjectResKepai.working.GetTag("001", "01", Ts(4, 1, 1)), 4);
    EXPECT_EQ(D().SubjectResKepai.working.GetTag("002", "01", Ts(4, 1, 1)), 0);

    // The grade shown under "全校" goes.
    doc.DeleteGradeInfo(doc.GetGradeInfoList().GetById("003"), 1);
    EXPECT_EQ(RowTexts(*view.GradeList()), (QStringList{"全校", "初一"}));
    EXPECT_EQ(Tag(Ts(4, 1, 1)), 4);

    // The selected subject goes: nothing raises, nothing is written for it.
    host.Clear();
    doc.DeleteSubjectInfo(doc.GetSubjectInfoList().GetById("01"), 1);
    EXPECT_EQ(RowTexts(*view.SubjectList()), (QStringList{"数学 (正课)", "晚练 (晚自习)"}));
    EXPECT_EQ(view.GradeList()->count(), 0);
    ASSERT_TRUE(SetGridTag(*view.Grid(), Ts(5, 1, 1), 4));
    EXPECT_EQ(D().SubjectResKepai.working.GetTag("001", "01", Ts(5, 1, 1)), 0);
    EXPECT_EQ(D().SubjectResKepai.working.GetTag("001", "02", Ts(2, 2, 2)), 3);
}

}  // namespace
