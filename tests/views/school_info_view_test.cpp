// The school view on a small school: opening, grid marks, pending edits and the commit.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "controls/school_ts_ctrl.h"
#include "document/course_doc_hint.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "views/entry/core/school_edit.h"
#include "views/entry/school_info_view.h"

namespace {

class SchoolInfoViewTest : public ::testing::Test {
protected:
    // The document is pointed at the host before the week is built. The global document is swapped
    // before OnInitialUpdate so the view opens on this school, and TearDown restores it.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        // The slot dropped here comes out as a 不排 cell in the grid.
        doc.Week(5, 0, 4, 2, 0).DropSlot(Timeslice{2, 3, 1});
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
        view.OnInitialUpdate();
        host.AddView(&view);
        // Messages and hints from opening are cleared, so each test counts only its own.
        host.Clear();
    }
    void TearDown() override {
        host.RemoveView(&view);
        g_pCourseDoc = saved;
    }
    // Finds a button by its caption and returns nullptr when no button has it.
    QPushButton* Button(const QString& text) const {
        for (QPushButton* b : view.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // FindButton gives a negative index when no cell exists for the slot, which becomes nullptr
    // here.
    CSchoolTSButton* Cell(int day, int period, int wubie) const {
        const int i = view.Grid()->FindButton(day, period, wubie);
        return i < 0 ? nullptr : view.Grid()->buttons[static_cast<std::size_t>(i)];
    }
    // Collects column c of every list row, top to bottom.
    std::vector<std::string> Column(int c) const {
        std::vector<std::string> out;
        for (int r = 0; r < view.List()->GetItemCount(); ++r) out.push_back(view.List()->GetItemText(r, c).toStdString());
        return out;
    }

    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    // Declared after host and doc, so it is destroyed before them.
    CSchoolInfoView view;
};

TEST_F(SchoolInfoViewTest, OpensOnTheDocumentAndAnUntouchedCommitSendsNothing) {
    EXPECT_EQ(view.SchoolNameEdit()->text().toStdString(), doc.GetSchoolInfo().info.SchoolName);
    // Edits 1 and 2 hold the morning and afternoon counts built by Week(5, 0, 4, 2, 0).
    EXPECT_EQ(view.KejieEdit(1)->Value(), 4);
    EXPECT_EQ(view.KejieEdit(2)->Value(), 2);
    EXPECT_EQ(view.DaysEdit()->Value(), 5);
    ASSERT_EQ(view.List()->columnCount(), 3);
    EXPECT_EQ(view.List()->horizontalHeaderItem(0)->text(), QStringLiteral("第几天"));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"第1天", "第2天", "第3天", "第4天", "第5天"}));
    // Each row carries its day number as data, so row 4 carries "5".
    EXPECT_EQ(view.List()->GetItemData(4).toString(), QStringLiteral("5"));
    EXPECT_EQ(view.DaySelector()->count(), 5);
    EXPECT_EQ(view.DaySelector()->currentIndex(), -1);
    // One cell per day and period; the dropped slot comes out 不排.
    EXPECT_EQ(view.Grid()->buttons.size(), 30u);
    ASSERT_NE(Cell(2, 3, 1), nullptr);
    EXPECT_EQ(Cell(2, 3, 1)->yaopai, 0);
    EXPECT_EQ(Cell(2, 2, 1)->yaopai, 1);
    // The period counts stop at 9.
    view.KejieEdit(0)->SetValue(9);
    view.KejieEdit(0)->stepBy(1);
    EXPECT_EQ(view.KejieEdit(0)->Value(), 9);
    view.KejieEdit(0)->SetValue(0);

    host.Clear();
    Button(QStringLiteral("确认更改"))->click();
    // The commit compares against the document and sends nothing when nothing differs.
    EXPECT_TRUE(host.hints.empty());
    EXPECT_TRUE(host.messages.empty());
    // Hints of other views do not reload the form.
    view.JianchengEdit()->setText(QStringLiteral("一中"));
    // A hint from another sender leaves the typed short name in place instead of reloading it from
    // the document.
    view.OnUpdate(nullptr, HINT_SCHOOLINFO_SCHOOLJIANCHENG, nullptr);
    EXPECT_EQ(view.JianchengEdit()->text(), QStringLiteral("一中"));
    Button(QStringLiteral("确认更改"))->click();
    // Only the changed field is committed, under its single hint.
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_SCHOOLINFO_SCHOOLJIANCHENG});
    EXPECT_EQ(doc.GetSchoolInfo().info.SchoolJiancheng, "一中");
}

TEST_F(SchoolInfoViewTest, CellsAndPeriodCountsStayPendingUntilTheCommit) {
    // A press toggles a cell's mark but only changes the pending slots.
    QTest::mousePress(Cell(1, 1, 1), Qt::LeftButton);  // 要排 -> 不排
    QTest::mousePress(Cell(2, 3, 1), Qt::LeftButton);  // 不排 -> 要排
    EXPECT_FALSE(ContainsTimeslice(view.Edit()->CurrentSlots(), Timeslice{1, 1, 1}));
    EXPECT_TRUE(ContainsTimeslice(view.Edit()->CurrentSlots(), Timeslice{2, 3, 1}));
    // The grid is rebuilt at once: 5 days × (3 + 2) = 25 cells.
    view.KejieEdit(1)->stepBy(-1);  // morning 4 -> 3
    EXPECT_EQ(view.Grid()->buttons.size(), 25u);
    EXPECT_EQ(Cell(1, 1, 1)->yaopai, 0);  // marks follow the current slots after the rebuild
    // The document keeps its old slots and morning count until the commit.
    EXPECT_TRUE(ContainsTimeslice(doc.GetSchoolInfo().slots, Timeslice{1, 1, 1}));
    EXPECT_EQ(doc.GetSchoolInfo().info.mornum, 4);
    EXPECT_TRUE(host.hints.empty());

    Button(QStringLiteral("确认更改"))->click();
    const SchoolStructure s = doc.GetSchoolInfo();
    EXPECT_EQ(s.info.mornum, 3);
    EXPECT_FALSE(ContainsTimeslice(s.slots, Timeslice{1, 1, 1}));
    EXPECT_TRUE(ContainsTimeslice(s.slots, Timeslice{2, 3, 1}));
    // With three morning periods, period 4 is gone from every day.
    for (int d = 1; d <= 5; ++d) EXPECT_FALSE(ContainsTimeslice(s.slots, Timeslice{d, 4, 1})) << d;
    // Nothing stays pending once the commit has written everything.
    EXPECT_TRUE(view.Edit()->NothingPending());
}

TEST_F(SchoolInfoViewTest, WeekdayCommandsAndDays) {
    // 增加 needs a day chosen in the selector and only reports an error otherwise.
    Button(QStringLiteral("增加"))->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请选择某一天");

    view.DaysEdit()->SetValue(6);
    // 设置天数 applies the days edit to the selector only.
    Button(QStringLiteral("设置天数"))->click();
    EXPECT_EQ(view.DaySelector()->count(), 6);
    view.DaySelector()->setCurrentIndex(5);
    view.XingqiNameEdit()->setText(QStringLiteral("星期六"));
    view.XingqiJianchengEdit()->setText(QStringLiteral("六"));
    Button(QStringLiteral("增加"))->click();
    ASSERT_EQ(view.List()->GetItemCount(), 6);
    EXPECT_EQ(Column(1).back(), "星期六");
    // Six days × 6 periods = 36 cells.
    EXPECT_EQ(view.Grid()->buttons.size(), 36u);

    view.List()->SelectRow(5);
    // 上移 swaps the row with the one above it, and the selection follows the moved row.
    Button(QStringLiteral("上移"))->click();
    EXPECT_EQ(Column(0)[4], "第6天");
    EXPECT_EQ(view.List()->SelectedRows(), std::vector<int>{4});

    Button(QStringLiteral("确认更改"))->click();
    const SchoolStructure s = doc.GetSchoolInfo();
    EXPECT_EQ(s.info.WeekDayNum, 6);
    ASSERT_EQ(s.xingqi.GetCount(), 6);
    // After the move, position 4 holds day 6.
    EXPECT_EQ(s.xingqi.GetAtByXuhao(4).tian, 6);
}

TEST_F(SchoolInfoViewTest, EmptiedDaysEditStopsTheCommit) {
    view.JianchengEdit()->setText(QStringLiteral("一中"));
    view.DaysEdit()->Edit()->clear();
    // An empty days edit stops the whole commit, so the short name typed above is not written
    // either.
    Button(QStringLiteral("确认更改"))->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请输入一个整数。");
    EXPECT_TRUE(host.hints.empty());
    EXPECT_EQ(doc.GetSchoolInfo().info.WeekDayNum, 5);
}

TEST_F(SchoolInfoViewTest, MinimumSizeFollowsTheCommittedStructure) {
    const int before = view.widget()->minimumHeight();
    EXPECT_GE(before, 500);
    // Nine steps are more than needed, so the count stops at 9.
    for (int i = 0; i < 9; ++i) view.KejieEdit(1)->stepBy(1);  // morning 4 -> 9
    for (int i = 0; i < 9; ++i) view.KejieEdit(2)->stepBy(1);  // afternoon 2 -> 9
    // Only the committed structure sets the minimum size; pending edits do not.
    EXPECT_EQ(view.widget()->minimumHeight(), before);          // pending edits leave it
    Button(QStringLiteral("确认更改"))->click();
    const int after = view.widget()->minimumHeight();
    EXPECT_GT(after, 500);
    EXPECT_GT(after, before);
    EXPECT_GE(view.widget()->minimumWidth(), 900);

    // Below the minimum the form scrolls; the shown view is kept for a developer to look at.
    view.resize(700, 400);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    // At the committed minimum height plus 20 there is nothing left to scroll vertically.
    view.resize(1000, after + 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    // The image is written under the directory given by QH_TEST_ARTIFACT_DIR.
    view.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/school_info_view.png"));
}

}  // namespace
