/*
 * Tests the two floating list dialogs a view owns: the teacher workload list and the
 * all-assignments grid, both built on CFloatingListDialog. Each is a hidden tool window parented
 * to the view, and closing it only emits closeRequested for the owner to act on. The workload
 * dialog keeps its sort column and direction in two globals; each new dialog resets them and
 * header clicks update them. The grid has one column per subject and one row per class, and
 * FillList rebuilds it when a subject is gone or a class added.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <memory>

#include "controls/qor_list_ctrl.h"
#include "support/school_builder.h"
#include "views/assignment/display_all_kecheng.h"
#include "views/assignment/display_gongzuoliang_dlg.h"

namespace {

QStringList ColumnTexts(const CQorListCtrl& list, int column) {
    QStringList out;
    for (int r = 0; r < list.GetItemCount(); ++r) out << list.GetItemText(r, column);
    return out;
}

QStringList Headers(const CQorListCtrl& list) {
    QStringList out;
    for (int c = 0; c < list.columnCount(); ++c) out << list.horizontalHeaderItem(c)->text();
    return out;
}

// Sends a press, with no release, synchronously to the widget.
void Key(QWidget& w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

class FloatingDialogs : public ::testing::Test {
protected:
    // Types: Math 1 (正课), Night 3 (晚自习), Read 2 (早读), Self 4 (自习). Abe has Math 2 and Read 3, Bea
    // Night 5, Cat Math 2 in class Two.
    void SetUp() override {
        doc.Subject("000", 1, "Math").Subject("001", 3, "Night").Subject("002", 2, "Read").Subject("003", 4, "Self");
        doc.Class("00101", 40, "One").Class("00102", 40, "Two");
        doc.Teacher("0000", "Abe").Teacher("0001", "Bea").Teacher("0002", "Cat");
        doc.Xuanke("0000", "00101", "000", 2).Xuanke("0000", "00101", "002", 3);
        doc.Xuanke("0001", "00101", "001", 5).Xuanke("0002", "00102", "000", 2);
    }
    SchoolDoc doc;
    QWidget view;
};

TEST_F(FloatingDialogs, ToolWindowsCreatedHiddenAndOwnedByTheView) {
    QPointer<CDisplayGongzuoliangDlg> work = new CDisplayGongzuoliangDlg(&doc, &view);
    QPointer<CDisplayAllKecheng> all = new CDisplayAllKecheng(&doc, &view);
    for (CFloatingListDialog* d :
         {static_cast<CFloatingListDialog*>(work.data()), static_cast<CFloatingListDialog*>(all.data())}) {
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->windowType(), Qt::Tool);
        EXPECT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(d->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(d->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(d->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_EQ(d->List()->selectionMode(), QAbstractItemView::SingleSelection);
    }
    EXPECT_EQ(work->windowTitle(), "教师工作量");
    EXPECT_EQ(all->windowTitle(), "总任课");
    // They die with their view.
    auto* owner = new QWidget;
    QPointer<CDisplayAllKecheng> owned = new CDisplayAllKecheng(&doc, owner);
    delete owner;
    EXPECT_TRUE(owned.isNull());
}

TEST_F(FloatingDialogs, CloseBoxAndEscOnlyAskTheOwner) {
    CDisplayGongzuoliangDlg dlg(&doc, &view);
    dlg.FillList();
    int requests = 0;
    QObject::connect(&dlg, &CFloatingListDialog::closeRequested, [&] { ++requests; });
    dlg.show();
    // The request goes out, but nothing hides the dialog, so close() reports failure.
    EXPECT_FALSE(dlg.close());  // close box
    EXPECT_TRUE(dlg.isVisible());
    Key(dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    Key(dlg, Qt::Key_Return);  // Enter does nothing
    EXPECT_TRUE(dlg.isVisible());
    // The close box and Esc each emitted one request, and Enter none.
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(dlg.List()->GetItemCount(), 4);

    // An owner that hides it on the request.
    QObject::connect(&dlg, &CFloatingListDialog::closeRequested, [&] { dlg.hide(); });
    // Both handlers run, and once the second one hides the dialog, close() succeeds; the rows
    // stay.
    EXPECT_TRUE(dlg.close());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(dlg.List()->GetItemCount(), 4);
}

TEST_F(FloatingDialogs, WorkloadSortsByTotalThenByClickedColumns) {
    // Stale values that the constructor must reset to column 4, descending.
    g_nGongzuoliangSortColumn = 1;
    g_bGongzuoliangSortDescending = 0;
    CDisplayGongzuoliangDlg dlg(&doc, &view);
    EXPECT_EQ(g_nGongzuoliangSortColumn, 4);
    EXPECT_EQ(g_bGongzuoliangSortDescending, 1);
    CQorListCtrl& list = *dlg.List();
    // Self-study, type 4, has no column.
    EXPECT_EQ(Headers(list), (QStringList{"教师", "正课", "晚自习", "早读", "总计"}));
    dlg.FillList();
    // Abe 2/0/3 = 5, Bea 0/5/0 = 5, Cat 2/0/0 = 2, school 4/5/3 = 12.
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"全校总计", "Abe", "Bea", "Cat"}));
    EXPECT_EQ(ColumnTexts(list, 4), (QStringList{"12", "5", "5", "2"}));
    EXPECT_EQ(ColumnTexts(list, 2), (QStringList{"5", "0", "5", "0"}));

    Q_EMIT list.HeaderClicked(4);  // same column: ascending
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"Cat", "Abe", "Bea", "全校总计"}));
    Q_EMIT list.HeaderClicked(1);  // 正课, descending; ties keep their order
    // Cat precedes Abe at 2 because the ascending sort had left Cat first.
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"全校总计", "Cat", "Abe", "Bea"}));
    Q_EMIT list.HeaderClicked(0);  // names, descending first
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"全校总计", "Cat", "Bea", "Abe"}));
    // The name column also starts descending, and the globals follow every click.
    EXPECT_EQ(g_nGongzuoliangSortColumn, 0);
    EXPECT_EQ(g_bGongzuoliangSortDescending, 1);

    // A refill keeps the state; a new dialog resets it.
    doc.Xuanke("0002", "00101", "002", 1);
    dlg.FillList();
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"全校总计", "Cat", "Bea", "Abe"}));
    // Cat's new Read lesson shows in row 1, since the name order is kept.
    EXPECT_EQ(list.GetItemText(1, 3), "1");
    CDisplayGongzuoliangDlg second(&doc, &view);
    EXPECT_EQ(g_nGongzuoliangSortColumn, 4);
    EXPECT_EQ(g_bGongzuoliangSortDescending, 1);
}

TEST_F(FloatingDialogs, SelectWorksWhileHiddenAndIgnoresUnknownNames) {
    CDisplayGongzuoliangDlg work(&doc, &view);
    work.FillList();
    work.SelectTeacher("Bea");
    EXPECT_FALSE(work.isVisible());
    // The rows are school, Abe, Bea, Cat, so Bea is row 2; selection works while hidden.
    EXPECT_EQ(work.List()->currentRow(), 2);
    EXPECT_EQ(work.List()->SelectedRows(), std::vector<int>{2});
    work.SelectTeacher("Nobody");
    EXPECT_EQ(work.List()->currentRow(), 2);
    work.SelectTeacher("Be");  // exact text only
    EXPECT_EQ(work.List()->SelectedRows(), std::vector<int>{2});

    // A row far down is scrolled into view.
    for (int i = 10; i < 70; ++i) doc.Teacher("00" + std::to_string(i), "T" + std::to_string(i));
    work.FillList();
    EXPECT_EQ(work.List()->verticalScrollBar()->value(), 0);
    work.SelectTeacher("T69");
    EXPECT_GT(work.List()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(work.List()->GetItemText(work.List()->currentRow(), 0), "T69");

    // Two classes of one name: the upper row.
    doc.Class("00103", 40, "Two");
    CDisplayAllKecheng all(&doc, &view);
    all.InitList();
    all.SelectBanji("Two");
    // The rows are One, Two (00102) and Two (00103), and the first match wins.
    EXPECT_EQ(all.List()->SelectedRows(), std::vector<int>{1});
}

TEST_F(FloatingDialogs, AllKechengGridAndItsRebuild) {
    CDisplayAllKecheng dlg(&doc, &view);
    EXPECT_EQ(dlg.List()->Header()->Factor(), 2);
    dlg.InitList();
    CQorListCtrl& list = *dlg.List();
    // Every subject, self-study included, gets a column under a blank corner header: name,
    // newline, type in brackets.
    EXPECT_EQ(Headers(list), (QStringList{"  ", "Math\n[正课]", "Night\n[晚自习]", "Read\n[早读]", "Self\n[自习]"}));
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"One", "Two"}));
    // A cell holds the teacher of that class and subject, or is blank when there is none.
    EXPECT_EQ(ColumnTexts(list, 1), (QStringList{"Abe", "Cat"}));
    EXPECT_EQ(ColumnTexts(list, 2), (QStringList{"Bea", ""}));
    EXPECT_EQ(ColumnTexts(list, 4), (QStringList{"", ""}));

    // A plain refill rewrites the cells.
    doc.Mut().TeacherXuanke.working.Insert(jgTeacherXuanke{"0002", "00102", "003", 1});
    dlg.FillList();
    EXPECT_EQ(ColumnTexts(list, 4), (QStringList{"", "Cat"}));

    // A subject gone without InitList: rebuilt, never written under the wrong header.
    doc.Mut().SubjectInfo.working.Delete("000");
    // With Math gone, Night shifts to column 1 and Self to column 3.
    dlg.FillList();
    EXPECT_EQ(Headers(list), (QStringList{"  ", "Night\n[晚自习]", "Read\n[早读]", "Self\n[自习]"}));
    EXPECT_EQ(ColumnTexts(list, 1), (QStringList{"Bea", ""}));
    EXPECT_EQ(ColumnTexts(list, 3), (QStringList{"", "Cat"}));

    // A class added: rebuilt with its row.
    doc.Mut().BanjiInfo.working.Insert(jgBanjiInfo{"00103", "Three", "Three", "", 40});
    dlg.FillList();
    EXPECT_EQ(ColumnTexts(list, 0), (QStringList{"One", "Two", "Three"}));

    // No subjects: no columns at all.
    for (const char* id : {"001", "002", "003"}) doc.Mut().SubjectInfo.working.Delete(id);
    dlg.InitList();
    // Without subjects there are no columns and also no rows, though three classes exist.
    EXPECT_EQ(list.columnCount(), 0);
    EXPECT_EQ(list.GetItemCount(), 0);
}

}  // namespace
