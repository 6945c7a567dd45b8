/*
 * Drives the automatic scheduling dialog through its numbered controls. The grade and class tree
 * picks which classes a run covers, and check and radio buttons write options into the engine. The
 * run button starts a run the controller can wait for, and the save button copies the run's
 * lessons into the document. The fixture's school needs 9 lessons: 3 语文 for each of three classes.
 */
#include "scheduling/paike_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "document/course_doc_hint.h"
#include "scheduling/core/paike_run_controller.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"

namespace {

// Two grades, three classes, a few lessons to place.
struct PaikeDlgTest : ::testing::Test {
    PaikeDlgTest() {
        doc.Week(5, 0, 4, 4, 0).Grade("G01", 2, "高一").Grade("G02", 1, "高二");
        doc.Class("G0101", 40, "一班").Class("G0102", 40, "二班").Class("G0201", 40, "一班");
        doc.Subject("S01", 1, "语文").Teacher("T01", "张老师").Teacher("T02", "李老师");
        doc.GradeCourse("G01", "S01", 3).GradeCourse("G02", "S01", 3);
        doc.Xuanke("T01", "G0101", "S01", 3).Xuanke("T01", "G0102", "S01", 3).Xuanke("T02", "G0201", "S01", 3);
        doc.SetHost(&host);
        host.Install();
    }
    // Controls are looked up by numeric id. The cast gives nullptr if the control is not a button.
    QAbstractButton* Button(CPaikeDlg& d, int id) { return qobject_cast<QAbstractButton*>(d.Control(id)); }

    SchoolDoc doc;
    ScriptedHost host;
};

TEST_F(PaikeDlgTest, GradeBoxesTickTheirClassesAndSelectAllToggles) {
    CPaikeDlg d(nullptr, &doc);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("电脑自动排课"));
    QTreeWidget* tree = d.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("高一"));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_TRUE(d.GetCheckedBanji().empty());

    // Ticking a grade ticks both of its classes. Unticking one class afterwards leaves the grade
    // itself checked.
    tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(d.GetCheckedBanji(), (std::vector<std::string>{"G0101", "G0102"}));
    tree->topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);  // a class alone
    EXPECT_EQ(d.GetCheckedBanji(), std::vector<std::string>{"G0101"});
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked);

    // 1064 selects every class in both grades and relabels itself. A second click clears them all
    // and restores the label.
    Button(d, 1064)->click();
    EXPECT_EQ(d.GetCheckedBanji().size(), 3u);
    EXPECT_EQ(Button(d, 1064)->text(), QStringLiteral("取消所有班级"));
    Button(d, 1064)->click();
    EXPECT_TRUE(d.GetCheckedBanji().empty());
    EXPECT_EQ(Button(d, 1064)->text(), QStringLiteral("选中所有班级"));
}

TEST_F(PaikeDlgTest, OptionsFollowTheControls) {
    CPaikeDlg d(nullptr, &doc);
    CoursePaike& e = d.Controller().Engine();
    // These are the options' default states. Each click below is followed by the engine value it
    // sets.
    for (int id : {1098, 1101, 1107, 1105, 1167, 1051, 1117}) EXPECT_TRUE(Button(d, id)->isChecked()) << id;
    for (int id : {1112, 1113, 1110, 1122}) EXPECT_FALSE(Button(d, id)->isChecked()) << id;
    Button(d, 1112)->click();
    EXPECT_EQ(e.m_nTeacherDay.load(), 3);
    Button(d, 1108)->click();
    EXPECT_EQ(e.m_nZaodu.load(), 0);
    Button(d, 1169)->click();
    EXPECT_EQ(e.m_nSpeed.load(), 3);
    Button(d, 1110)->click();
    // 1110 toggles, writing 1 and then 0.
    EXPECT_EQ(e.m_bAddZaoduNum.load(), 1);
    Button(d, 1110)->click();
    EXPECT_EQ(e.m_bAddZaoduNum.load(), 0);
    EXPECT_TRUE(Button(d, 1051)->isChecked());
    Button(d, 1051)->click();
    EXPECT_EQ(e.m_bKeepExisting.load(), 0);
    Button(d, 1117)->click();
    EXPECT_EQ(e.m_bRaiseSuccessRate.load(), 0);
}

TEST_F(PaikeDlgTest, RunShowsTheReportAndSaveTakesTheLessonsOver) {
    CPaikeDlg d(nullptr, &doc);
    Button(d, 1064)->click();
    Button(d, 1096)->click();
    // The run goes on apart from the dialog. Waiting for its end and then polling fills the report
    // box c1078.
    d.Controller().WaitForRunEnd();
    d.PollProgress();
    const QString log = d.findChild<QPlainTextEdit*>(QStringLiteral("c1078"))->toPlainText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("已完成排课/总节数:9 / 9\n\n排课完成!完成度:100%\n"))) << log.toStdString();
    // The document holds no lessons until save button 1012 is clicked. The click adds all 9 and
    // sends a single HINT_COURSEALL_ADD.
    EXPECT_EQ(doc.Data().CourseAll.working.GetCount(), 0);
    Button(d, 1012)->click();
    EXPECT_EQ(doc.Data().CourseAll.working.GetCount(), 9);
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_COURSEALL_ADD});
}

TEST_F(PaikeDlgTest, EnterNeverClosesEscAndTheCloseBoxWaitForTheRun) {
    const auto press = [](QWidget& w, int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &e);
    };
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "close box");
        // Cleared each round so exactly one refusal message is expected.
        host.Clear();
        CPaikeDlg d(nullptr, &doc);
        d.show();
        // Return leaves this dialog open.
        press(d, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        // While a run is marked as going, both Esc and the close box are refused with a message
        // and the dialog stays open.
        d.Controller().Engine().m_Progress.running = 1;  // a run in progress
        if (esc) press(d, Qt::Key_Escape);
        else d.close();
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "电脑正在排课中,请稍后再操作.");
        d.Controller().Engine().m_Progress.running = 0;
        if (esc) press(d, Qt::Key_Escape);
        else d.close();
        EXPECT_FALSE(d.isVisible());
    }
}

TEST_F(PaikeDlgTest, SmallWindowsScrollOverTheMinimumLayout) {
    CPaikeDlg d(nullptr, &doc);
    // A 300×200 window is smaller than the layout, so the tree's parent canvas keeps at least
    // 640×480 and scrolls. The run button's bottom edge lands at y 470.
    d.resize(300, 200);
    d.show();
    QWidget* canvas = d.Tree()->parentWidget();
    EXPECT_GE(canvas->width(), 640);
    EXPECT_EQ(canvas->height(), 480);
    EXPECT_EQ(d.Control(1096)->geometry().bottom() + 1, 470);
}

}  // namespace
