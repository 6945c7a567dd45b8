// The substitute view and its add dialog on a small school.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <algorithm>

#include "controls/add_daike_course_button.h"
#include "controls/add_daike_course_ctrl.h"
#include "controls/control_geometry.h"
#include "controls/modal.h"
#include "controls/qor_button.h"
#include "controls/qor_virtual_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc_hint.h"
#include "substitute/add_daike_dlg.h"
#include "substitute/core/daike_add.h"
#include "substitute/core/daike_list.h"
#include "substitute/daike_view.h"
#include "substitute/select_qingjia_xingzhi_dlg.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"

namespace {

template <class Group, class Rec>
void InsertBoth(Group& g, const Rec& r) {
    g.stored.Insert(r);
    g.working.Insert(r);
}

// The date part of now, so records made with it fall on the same day as the view's end date, which
// opens on today.
DateTime Today() { return DateTime::Now().DatePart(); }

// Term start 2024-09-02 13:28; Ann (语文组) teaches 一班 on Monday 1 and 2, Bob (数学组)
// and Cid (no group) are free. Leave types 病假 (000) and 事假 (001).
class DaikeViewTest : public ::testing::Test {
protected:
    // The host is installed before the document is given it, so hints the document sends during
    // setup and the tests reach the host.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Week(5, 0, 4, 4, 0);
        // Both the stored and the working school get the same term start with a time of day on it;
        // the first test relies on that time to check that the first day of term is still listed.
        for (SchoolStructure* s : {&doc.Mut().storedSchool, &doc.Mut().workingSchool})
            s->info.KaixueRiqi = DateTime::FromFields(2024, 9, 2, 13, 28, 0);
        doc.Group("000", "语文组").Group("001", "数学组");
        doc.Teacher("0000", "Ann", "000").Teacher("0001", "Bob", "001").Teacher("0002", "Cid", "");
        doc.Class("00101", 40, "一班").Subject("001", 1, "语文");
        doc.Lesson("00001", "00101", "001", "0000", Ts(1, 1, 1));
        doc.Lesson("00002", "00101", "001", "0000", Ts(1, 2, 1));
        doc.Xuanke("0001", "00101", "001", 1);
        // InsertBoth puts each leave type into both the stored and the working index, so the
        // document holds it in both copies from the start.
        InsertBoth(doc.Mut().QingjiaXingzhi, jgQingjiaXingzhi{"000", "病假", ""});
        InsertBoth(doc.Mut().QingjiaXingzhi, jgQingjiaXingzhi{"001", "事假", ""});
        // The global document pointer is kept here and restored in TearDown, so the view reads
        // this test's document and later tests do not keep a pointer to it.
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
    }
    void TearDown() override {
        // The view leaves the host before it is destroyed, so the host holds no pointer to a
        // deleted view; clearing the modal runner drops any lambda that captured this test's
        // locals.
        if (view) host.RemoveView(view.get());
        view.reset();
        SetModalRunner(nullptr);
        g_pCourseDoc = saved;
    }
    // Builds one record for 一班 and 语文, with its week number taken from the school info for riqi,
    // and inserts it into both copies; rowId tells apart records that share every other key field.
    void Record(const std::string& q, const std::string& d, const DateTime& riqi, Timeslice ts,
                const std::string& type = "000", RowId rowId = {}) {
        jgDaike r;
        r.qTeacher = q, r.DTeacher = d, r.riqi = riqi, r.ts = ts, r.xingzhi = type, r.banji = "一班", r.subject = "语文";
        r.rowId = rowId;
        // zhouci follows riqi through the school info, so the week matches the date even when riqi
        // is invalid or null.
        r.zhouci = doc.GetSchoolInfo().GetZhouci(riqi);
        InsertBoth(doc.Mut().Daike, r);
    }
    void Open() {
        // OnInitialUpdate builds the controls and fills the list before the view is added to the
        // host, which is what lets it receive hints.
        view = std::make_unique<CDaikeView>();
        view->OnInitialUpdate();
        host.AddView(view.get());
    }
    // The text of column c for every list row, top to bottom.
    std::vector<std::string> Column(int c) const {
        std::vector<std::string> out;
        for (int r = 0; r < view->List()->GetItemCount(); ++r) out.push_back(view->List()->GetItemText(r, c).toStdString());
        return out;
    }
    // The list's rows as the user reads them, each after its item data's absent teacher.
    static std::vector<std::string> ListRows(const CDaikeView& v) {
        std::vector<std::string> out;
        for (int r = 0; r < v.List()->GetItemCount(); ++r) {
            // The first element of the row's item data list; value(0) gives an empty variant, and
            // so an empty string, when the list is empty.
            std::string row = v.List()->GetItemData(r).toList().value(0).toString().toStdString();
            for (int c = 0; c < v.List()->ColumnCount(); ++c) row += "|" + v.List()->GetItemText(r, c).toStdString();
            out.push_back(row);
        }
        return out;
    }
    static std::vector<std::string> Items(const QListWidget& l) {
        std::vector<std::string> out;
        for (int i = 0; i < l.count(); ++i) out.push_back(l.item(i)->text().toStdString());
        return out;
    }
    static std::vector<std::string> Items(const QComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.count(); ++i) out.push_back(c.itemText(i).toStdString());
        return out;
    }
    // Makes the last item whose text matches the current row; the list is left as it was when no
    // item matches.
    static void Pick(QListWidget& l, const QString& text) {
        for (int i = 0; i < l.count(); ++i)
            if (l.item(i)->text() == text) l.setCurrentRow(i);
    }
    // setCurrentIndex on its own does not emit activated, so the signal is emitted here as well to
    // act like a user's pick.
    static void Choose(QComboBox& c, int index) {
        c.setCurrentIndex(index);
        Q_EMIT c.activated(index);
    }

    // Collects the hints and messages the view and document send, so the tests can check them and
    // clear them between steps.
    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    std::unique_ptr<CDaikeView> view;
};

TEST_F(DaikeViewTest, OpensOnTheTermStartWithEveryLeaveTypeChosen) {
    // Lands on the first day of term; the term start itself also carries 13:28.
    Record("Ann", "Bob", DateTime::FromFields(2024, 9, 2), Ts(1, 1, 1));
    Record("Ann", "Cid", Today(), Ts(1, 2, 1), "001");
    Record("Ann", "Cid", Today().AddDays(1), Ts(1, 1, 1));  // not listed until the end moves
    Open();
    // The start filter opens on the term start's date, not on today.
    EXPECT_EQ(view->StartEdit()->date(), QDate(2024, 9, 2));
    EXPECT_EQ(view->EndEdit()->date(), QDate::currentDate());
    // The substitute filter offers 全部 first, then every teacher.
    EXPECT_EQ(Items(*view->DTeacherCombo()), (std::vector<std::string>{"全部", "Ann", "Bob", "Cid"}));
    EXPECT_EQ(view->DTeacherCombo()->currentIndex(), 0);
    EXPECT_EQ(view->QTeacherCombo()->currentIndex(), 0);
    const QingjiaXingzhiIndex types = doc.GetQingjiaXingzhiList();
    EXPECT_EQ(Items(*view->XingzhiCombo()), (std::vector<std::string>{"自定义...", "全部", types.GetAtByPinyin(1).quancheng,
                                                                      types.GetAtByPinyin(0).quancheng}));
    // No entry shows as current, yet every leave type is chosen.
    EXPECT_EQ(view->XingzhiCombo()->currentIndex(), -1);
    // Both leave types of the document count as chosen.
    EXPECT_EQ(view->ChosenXingzhi().GetCount(), 2);
    ASSERT_EQ(view->List()->ColumnCount(), 8);
    EXPECT_EQ(view->List()->columnWidth(2), 245);
    // The first day of term is listed although the term start carries 13:28.
    EXPECT_EQ(Column(1).size(), 2u);
    // Column 0 holds the substitute teacher, and the day-one record comes before today's.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Bob", "Cid"}));
    EXPECT_EQ(Column(4)[0], "2024-09-02");
    EXPECT_EQ(Column(5), (std::vector<std::string>{"病假", "事假"}));

    // One leave type, then the substitute filter, then the end date moved on.
    Choose(*view->XingzhiCombo(), view->XingzhiCombo()->findText(QStringLiteral("病假")));
    EXPECT_EQ(Column(0), std::vector<std::string>{"Bob"});
    Choose(*view->XingzhiCombo(), 1);  // 全部
    // Index 3 is Cid, after 全部, Ann and Bob.
    Choose(*view->DTeacherCombo(), 3);  // Cid
    EXPECT_EQ(Column(0), std::vector<std::string>{"Cid"});
    // Moving the end date to tomorrow brings in the record made for tomorrow.
    view->EndEdit()->setDate(QDate::currentDate().addDays(1));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Cid", "Cid"}));
    // A teacher hint resets both teacher filters.
    view->OnUpdate(nullptr, HINT_TEACHERINFO_UPDATE, nullptr);
    EXPECT_EQ(view->DTeacherCombo()->currentIndex(), 0);
    // With the substitute filter back on 全部 and the end date at tomorrow, all three records are
    // listed.
    EXPECT_EQ(Column(0).size(), 3u);
}

TEST_F(DaikeViewTest, CustomLeaveTypesThroughThePicker) {
    Record("Ann", "Bob", DateTime::FromFields(2024, 9, 3), Ts(2, 1, 1), "000");
    Record("Ann", "Cid", DateTime::FromFields(2024, 9, 4), Ts(3, 1, 1), "001");
    Open();
    int runs = 0;
    // Stands in for running the picker modally: it fills the dialog, unticks the first row and
    // accepts.
    SetModalRunner([&](QDialog& d) {
        ++runs;
        auto& dlg = dynamic_cast<CSelectQingjiaXingzhiDlg&>(d);
        dlg.Fill();
        EXPECT_EQ(dlg.List()->item(0, 0)->checkState(), Qt::Checked);  // every type chosen
        dlg.List()->item(0, 0)->setCheckState(Qt::Unchecked);         // 001 unticked
        dlg.accept();
        return static_cast<int>(QDialog::Accepted);
    });
    // Index 0 is 自定义..., which opens the picker through the modal runner.
    Choose(*view->XingzhiCombo(), 0);
    EXPECT_EQ(runs, 1);
    // Only 000 is left chosen, so only Bob's 病假 record is listed.
    EXPECT_EQ(view->ChosenXingzhi().GetCount(), 1);
    EXPECT_EQ(Column(0), std::vector<std::string>{"Bob"});
    // Every row is unticked but the dialog is rejected, so the choice made before must stay.
    SetModalRunner([&](QDialog& d) {
        auto& dlg = dynamic_cast<CSelectQingjiaXingzhiDlg&>(d);
        dlg.Fill();
        for (int r = 0; r < dlg.List()->rowCount(); ++r) dlg.List()->item(r, 0)->setCheckState(Qt::Unchecked);
        return static_cast<int>(QDialog::Rejected);
    });
    Choose(*view->XingzhiCombo(), 0);
    // Rejecting keeps the single type chosen the first time.
    EXPECT_EQ(view->ChosenXingzhi().GetCount(), 1);
    EXPECT_EQ(Column(0), std::vector<std::string>{"Bob"});
}

// While the leave-type filter stands at 全部 every leave type of the document is chosen: a
// new school's first type, a second one, a renamed one and a deleted one; records of a new
// type are listed as they come. A choice made through 自定义... stays as it was made.
TEST_F(DaikeViewTest, UnderAllTheChosenLeaveTypesFollowTheDocuments) {
    // Emptied before Open, so the view starts with no leave type at all.
    doc.Mut().QingjiaXingzhi.Clear();
    Open();
    EXPECT_EQ(view->ChosenXingzhi().GetCount(), 0);
    // Adds one record through AddDaikeRecords with the view's add dialog, the same path the
    // dialog's add button takes.
    const auto add = [&](const std::string& type, int day) {
        jgDaike r;
        r.qTeacher = "Ann", r.DTeacher = "Bob", r.riqi = DateTime::FromFields(2024, 9, day), r.ts = Ts(1, 1, 1);
        r.banji = "一班", r.subject = "语文", r.zhouci = 1;
        DaikeIndex one;
        one.Insert(r);
        AddDaikeRecords(doc, one, type, "病", "", r.DTeacher, view->AddDialog());
    };
    doc.AddQingjiaXingzhi(jgQingjiaXingzhi{"000", "病假", ""}, 1);
    add("000", 2);
    // The first type of the school is chosen as soon as it is added, and its record is listed.
    EXPECT_EQ(Column(5), std::vector<std::string>{"病假"});
    doc.AddQingjiaXingzhi(jgQingjiaXingzhi{"001", "事假", ""}, 1);
    add("001", 9);
    EXPECT_EQ(Column(5), (std::vector<std::string>{"病假", "事假"}));
    // A rename shows in the list without any new choice being made.
    doc.UpdateQingjiaXingzhi(jgQingjiaXingzhi{"001", "私事假", ""}, 1);
    EXPECT_EQ(Column(5), (std::vector<std::string>{"病假", "私事假"}));
    doc.DeleteQingjiaXingzhi(jgQingjiaXingzhi{"000", "病假", ""}, 1);
    // Deleting 000 drops it from the choice, and its record leaves the list.
    EXPECT_EQ(view->ChosenXingzhi().GetCount(), 1);
    EXPECT_EQ(Column(5), std::vector<std::string>{"私事假"});

    // Chosen through the picker: 001 alone, whatever types come later.
    doc.AddQingjiaXingzhi(jgQingjiaXingzhi{"002", "婚假", ""}, 1);
    SetModalRunner([&](QDialog& d) {
        auto& dlg = dynamic_cast<CSelectQingjiaXingzhiDlg&>(d);
        dlg.Fill();
        // Ticks a row only when its name column reads 私事假, which is 001 after the rename.
        for (int r = 0; r < dlg.List()->rowCount(); ++r)
            dlg.List()->item(r, 0)->setCheckState(dlg.List()->item(r, 1)->text() == QStringLiteral("私事假")
                                                      ? Qt::Checked
                                                      : Qt::Unchecked);
        dlg.accept();
        return static_cast<int>(QDialog::Accepted);
    });
    Choose(*view->XingzhiCombo(), 0);
    ASSERT_EQ(view->ChosenXingzhi().GetCount(), 1);
    // 产假 comes after the picker's choice, so it is not chosen and its record stays hidden.
    doc.AddQingjiaXingzhi(jgQingjiaXingzhi{"003", "产假", ""}, 1);
    add("003", 10);
    EXPECT_EQ(view->ChosenXingzhi().GetCount(), 1);
    EXPECT_EQ(Column(5), std::vector<std::string>{"私事假"});
    // Going back to 全部 chooses every type again, so the 产假 record shows.
    Choose(*view->XingzhiCombo(), 1);  // 全部
    EXPECT_EQ(Column(5), (std::vector<std::string>{"私事假", "产假"}));
}

// Two records of one key that another program wrote, with other substitutes: 删除 of
// either row takes that record from the list and the document, and the other stays.
TEST_F(DaikeViewTest, DeletingOneRecordOfAKeyHeldTwiceTakesTheOneChosen) {
    // Runs once for each row, so deleting either record of the shared key is checked.
    for (const std::string chosen : {"Bob", "Cid"}) {
        SCOPED_TRACE(chosen);
        doc.Mut().Daike.Clear();
        // The two records differ only in rowId and substitute, so only the row's own record may
        // go.
        Record("Ann", "Bob", DateTime::FromFields(2024, 9, 3), Ts(2, 1, 1), "000", 1);
        Record("Ann", "Cid", DateTime::FromFields(2024, 9, 3), Ts(2, 1, 1), "000", 2);
        Open();
        ASSERT_EQ(Column(0), (std::vector<std::string>{"Bob", "Cid"}));
        view->List()->SelectRow(chosen == "Bob" ? 0 : 1);
        view->OnBnClickedShanchu();
        const std::string other = chosen == "Bob" ? "Cid" : "Bob";
        EXPECT_EQ(Column(0), std::vector<std::string>{other});
        const DaikeIndex& working = doc.Data().Daike.working;
        ASSERT_EQ(working.GetCount(), 1);
        EXPECT_EQ(working.GetAt(0).DTeacher, other);
        // Each pass removes its view from the host before the next Open replaces it.
        host.RemoveView(view.get());
    }
}

// A record whose stored date is no date (or that has none) is listed, and 删除 of its row
// takes it by its row number.
TEST_F(DaikeViewTest, DeletingARecordWithoutADateTakesIt) {
    // Runs for an invalid date and for a null date.
    for (const DateTime& riqi : {DateTime::MakeInvalid(), DateTime::MakeNull()}) {
        SCOPED_TRACE(riqi.IsNull() ? "null" : "invalid");
        doc.Mut().Daike.Clear();
        Record("Ann", "Bob", riqi, Ts(2, 1, 1), "000", 1);
        Record("Ann", "Cid", DateTime::FromFields(2024, 9, 3), Ts(2, 1, 1), "000", 2);
        Open();
        // Bob's row is found by searching, since the test does not fix where a dateless record
        // sorts.
        const std::vector<std::string> listed = Column(0);
        const auto bob = std::find(listed.begin(), listed.end(), "Bob");
        ASSERT_NE(bob, listed.end());
        view->List()->SelectRow(static_cast<int>(bob - listed.begin()));
        view->OnBnClickedShanchu();
        EXPECT_EQ(Column(0), std::vector<std::string>{"Cid"});
        const DaikeIndex& working = doc.Data().Daike.working;
        ASSERT_EQ(working.GetCount(), 1);
        EXPECT_EQ(working.GetAt(0).DTeacher, "Cid");
        host.RemoveView(view.get());
    }
}

TEST_F(DaikeViewTest, DeletingSelectedRowsSendsOneHint) {
    // Seven records, one a day from 2024-09-02 to 2024-09-08.
    for (int d = 2; d <= 8; ++d) Record("Ann", "Bob", DateTime::FromFields(2024, 9, d), Ts(1, 1, 1));
    Open();
    ASSERT_EQ(view->List()->GetItemCount(), 7);
    // Clears what Open sent, so only the deletion's hints are counted.
    host.Clear();
    // Selects rows 0, 2, 3, 5 and 6 on top of each other; rows 1 and 4, the 3rd and the 6th, are
    // what must remain.
    for (int r : {0, 2, 3, 5, 6}) view->List()->SelectRow(r, false);
    view->OnBnClickedShanchu();
    // Five deletions send a single HINT_DAIKE_DELETE.
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_DAIKE_DELETE});
    EXPECT_EQ(Column(4), (std::vector<std::string>{"2024-09-03", "2024-09-06"}));
    EXPECT_EQ(doc.Data().Daike.working.GetCount(), 2);
    host.Clear();
    // With nothing selected, 删除 sends no hint and shows no message.
    view->OnBnClickedShanchu();  // nothing selected
    EXPECT_TRUE(host.hints.empty());
    EXPECT_TRUE(host.messages.empty());
}

// A record added through the add dialog's path or deleted through the document changes the
// list by that row: the list then shows what a new filter pass shows, row for row, and the
// rows selected stay selected. A record that ties a listed one in the substitute order
// takes a new filter pass, as every hint did before.
TEST_F(DaikeViewTest, OneRecordAddedOrDeletedChangesTheListAsAFilterPassWould) {
    // Day d gets Ann when d is odd and Bob when even, Bob as substitute when d divides by 3 and
    // Cid otherwise, and 001 on day 6 only. Day 6, for example, is Bob for Bob with type 001.
    for (int d = 2; d <= 9; ++d)
        Record(d % 2 ? "Ann" : "Bob", d % 3 ? "Cid" : "Bob", DateTime::FromFields(2024, 9, d), Ts(1, d % 4 + 1, 1),
               d == 6 ? "001" : "000");
    Open();
    // Each selected row as its absent teacher, month-day and timeslice code, so selections can be
    // compared across steps.
    const auto selected = [&] {
        std::vector<std::string> out;
        for (const DaikeKey& k : view->SelectedKeys())
            out.push_back(k.qTeacher + k.riqi.Format("%m-%d") + std::to_string(k.ts.GetCode()));
        return out;
    };
    const auto make = [](const std::string& q, const std::string& d, const DateTime& riqi, Timeslice ts) {
        jgDaike r;
        r.qTeacher = q, r.DTeacher = d, r.riqi = riqi, r.ts = ts, r.banji = "一班", r.subject = "语文", r.zhouci = 1;
        return r;
    };
    const auto add = [&](const jgDaike& r) {
        DaikeIndex one;
        one.Insert(r);
        AddDaikeRecords(doc, one, "000", "病", "", r.DTeacher, view->AddDialog());
    };
    // Row 1 is selected alone, then row 4 is added without clearing the selection.
    view->List()->SelectRow(1);
    view->List()->SelectRow(4, false);
    std::vector<std::string> keep = selected();
    ASSERT_EQ(keep.size(), 2u);
    // refilters marks the step after which no row is expected to stay selected.
    struct Step {
        const char* name;
        std::function<void()> act;
        bool refilters;
    } const steps[] = {
        {"added in the middle", [&] { add(make("Cid", "Bob", DateTime::FromFields(2024, 9, 5), Ts(2, 1, 1))); }, false},
        {"added past the end date", [&] { add(make("Cid", "Bob", Today().AddDays(3), Ts(2, 1, 1))); }, false},
        {"deleted, not selected", [&] { doc.DeleteDaike(view->ShownDaike().GetAtByDTeacher(0), 1); }, false},
        {"deleted, selected",
         [&] {
             const DaikeIndex sel = view->GetSelectedDaike();
             doc.DeleteDaike(sel.GetAt(0), 1);
             // After the deletion only one of the two selected keys can remain, and keep becomes
             // that one.
             keep = {selected().back()};
         },
         false},
        {"tying a listed row", [&] {
             // A new record with the same substitute, date and timeslice as a listed one ties it
             // in substitute order.
             const jgDaike listed = view->ShownDaike().GetAtByDTeacher(2);
             add(make("Cid", listed.DTeacher, listed.riqi, listed.ts));
         }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // A view built on the same document but never added to the host gives the rows that a full
        // filter pass lists.
        CDaikeView fresh;
        fresh.OnInitialUpdate();
        EXPECT_EQ(ListRows(*view), ListRows(fresh));
        EXPECT_EQ(selected(), step.refilters ? std::vector<std::string>{} : keep);
    }
}

// 删除 of more rows than the list takes out one by one: the list shows what a new filter
// pass shows, and the rows that stay are not selected.
TEST_F(DaikeViewTest, DeletingManyRowsListsWhatAFilterPassLists) {
    // Ninety records over 23 days, four a day from 2024-09-02; every fifth one is of type 001.
    for (int k = 0; k < 90; ++k)
        Record(k % 3 ? "Ann" : "Bob", k % 2 ? "Cid" : "Bob", DateTime::FromFields(2024, 9, 2).AddDays(k / 4),
               Ts(k % 4 + 1, k % 3 + 1, 1), k % 5 ? "000" : "001");
    Open();
    ASSERT_EQ(view->List()->GetItemCount(), 90);
    // r steps by 1, or by 2 when r divides by 7, so 10 to 14 are selected, then 16 to 20, then 22,
    // and so on below 70.
    for (int r = 10; r < 70; r += r % 7 ? 1 : 2) view->List()->SelectRow(r, false);
    const std::size_t selected = view->List()->SelectedRows().size();
    // Confirms this count makes the view take a full filter pass rather than removing rows one by
    // one.
    ASSERT_TRUE(DaikeDeleteRefilters(selected, 90));
    view->OnBnClickedShanchu();
    EXPECT_EQ(doc.Data().Daike.working.GetCount(), 90 - static_cast<int>(selected));
    CDaikeView fresh;
    fresh.OnInitialUpdate();
    EXPECT_EQ(ListRows(*view), ListRows(fresh));
    // After a full pass no row remains selected.
    EXPECT_TRUE(view->List()->SelectedRows().empty());
}

// Names as long as schools give them show whole in the two teacher filters; a name past
// twelve characters is the filter's tooltip while it is chosen.
TEST_F(DaikeViewTest, TeacherFiltersShowTheChosenNameWhole) {
    // Longer than the name limit, so it has to show as a tooltip.
    const std::string tooLong = "阿卜杜热合曼·买买提江·艾力";
    doc.Teacher("0003", "T-G6-Geography-04", "").Teacher("0004", "阿卜杜热合曼", "").Teacher("0005", tooLong, "");
    Open();
    for (QComboBox* combo : {view->DTeacherCombo(), view->QTeacherCombo()}) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.subControls = QStyle::SC_All;
        // The width of the combo's edit field as its style lays it out.
        const int field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
        // The widest name the filter must show whole: the character limit times the advance of a
        // single CJK character in the combo's font.
        const int most = qor::kNameListMostChars * combo->fontMetrics().horizontalAdvance(QChar(0x4E2D));
        for (int i = 0; i < combo->count(); ++i) {
            combo->setCurrentIndex(i);
            const QString name = combo->itemText(i);
            SCOPED_TRACE(name.toStdString());
            const int advance = combo->fontMetrics().horizontalAdvance(name);
            // A name that fits the limit must show whole and leave no tooltip; a wider one becomes
            // the tooltip while it is chosen.
            if (advance <= most) {
                EXPECT_TRUE(qor::EntryShowsWhole(advance, field)) << advance << " px in " << field;
                EXPECT_EQ(combo->toolTip(), QString());
            } else {
                EXPECT_EQ(combo->toolTip(), name);
            }
        }
        // The over-long name is still offered, not left out.
        EXPECT_GE(combo->findText(QString::fromStdString(tooLong)), 0);
    }
}

// The view scrolls only where its least layout does not fit: not on a laptop's screen (a
// maximised view there is 1024 x 575 at the least).
TEST_F(DaikeViewTest, ScrollsBelowItsMinimumCanvasOnly) {
    Open();
    // Smaller than the view's least layout, so both scroll bars must have range.
    view->resize(800, 200);
    view->show();
    // Lets the resize and layout run before the scroll bars are read.
    QCoreApplication::processEvents();
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    for (const QSize size : {QSize(1024, 575), QSize(1500, 600)}) {
        view->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << size.width();
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << size.width();
    }
}

TEST_F(DaikeViewTest, DialogFillsAndKeepsItsInput) {
    Open();
    // The view builds its add dialog up front and keeps it hidden until 增加.
    CAddDaikeDlg* dlg = view->AddDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Items(*dlg->WubieCombo()), (std::vector<std::string>{"上午", "下午"}));
    // The period combo stays empty until a half-day is chosen; 下午 then offers four.
    EXPECT_EQ(dlg->JieciCombo()->count(), 0);
    Choose(*dlg->WubieCombo(), 1);
    EXPECT_EQ(dlg->JieciCombo()->count(), 4);
    EXPECT_EQ(dlg->XingqiCombo()->currentIndex(), 0);
    // The absent-teacher group filter offers 全部, then each group in the document.
    EXPECT_EQ(Items(*dlg->QingjiaGroupCombo()), (std::vector<std::string>{"全部", "语文组", "数学组"}));
    EXPECT_FALSE(dlg->MergeCheck()->isChecked());
    EXPECT_FALSE(dlg->IgnoreCheck()->isChecked());
    EXPECT_FALSE(dlg->SameGroupCheck()->isChecked());
    EXPECT_TRUE(dlg->SameClassCheck()->isChecked());
    EXPECT_TRUE(dlg->SchedulableCheck()->isChecked());

    // The group boxes filter their own list only.
    Choose(*dlg->QingjiaGroupCombo(), 2);  // 数学组
    EXPECT_EQ(Items(*dlg->QingjiaTeacherList()), std::vector<std::string>{"Bob"});
    EXPECT_EQ(Items(*dlg->DaikeTeacherList()), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
    Choose(*dlg->QingjiaGroupCombo(), 0);

    // The absent teacher's week, marks, then hide and show.
    view->OnBnClickedZengjia();
    EXPECT_TRUE(dlg->isVisible());
    Pick(*dlg->QingjiaTeacherList(), QStringLiteral("Ann"));
    CAddDaikeCourseButton* mon1 = dlg->Cell(Ts(1, 1, 1));
    ASSERT_NE(mon1, nullptr);
    EXPECT_EQ(mon1->GetKejieText()[0].str[0], "语文");
    EXPECT_EQ(mon1->GetCourseAll().id, "00001");
    // Marks the Monday-1 lesson cell.
    mon1->selected = 1;
    dlg->ReasonEdit()->setPlainText(QStringLiteral("病"));
    // reject only hides the dialog, so the marks, the reason and the chosen teacher are all still
    // there when it is shown again.
    dlg->reject();
    EXPECT_FALSE(dlg->isVisible());
    view->OnBnClickedZengjia();
    EXPECT_EQ(mon1->selected, 1);
    EXPECT_EQ(dlg->ReasonEdit()->toPlainText(), QStringLiteral("病"));
    EXPECT_EQ(dlg->QingjiaTeacherList()->currentItem()->text(), QStringLiteral("Ann"));

    // A lesson hint redraws the grid and clears the marks.
    view->OnUpdate(nullptr, 121, nullptr);
    EXPECT_EQ(mon1->selected, 0);
    // Manual input clears and disables the grid; back enables it.
    mon1->selected = 1;
    // Switching to manual input shows the manual row, clears the cell marks and disables the grid;
    // a second click restores the grid.
    dlg->ManualCheck()->click();
    EXPECT_TRUE(dlg->ManualRow()->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->Grid()->isEnabled());
    EXPECT_EQ(mon1->selected, 0);
    dlg->ManualCheck()->click();
    EXPECT_TRUE(dlg->Grid()->isEnabled());
    EXPECT_FALSE(dlg->ManualRow()->isVisibleTo(dlg));

    // The chosen group deleted: its entry lists every teacher, nothing raises.
    Choose(*dlg->DaikeGroupCombo(), 2);  // 数学组
    EXPECT_EQ(Items(*dlg->DaikeTeacherList()), std::vector<std::string>{"Bob"});
    // Deletes group 001 while the substitute group filter still points at its entry.
    doc.DeleteJiaoyanzuInfo(doc.GetJiaoyanzuInfoList().GetById("001"), 1);
    // Choosing index 2 again does not raise, and Bob, the deleted group's member, drops out of the
    // listed teachers.
    Choose(*dlg->DaikeGroupCombo(), 2);
    EXPECT_EQ(Items(*dlg->DaikeTeacherList()), (std::vector<std::string>{"Ann", "Cid"}));
    dlg->hide();
}

TEST_F(DaikeViewTest, DialogAddsRecordsThatTheViewListsAtOnce) {
    Open();
    CAddDaikeDlg* dlg = view->AddDialog();
    view->OnBnClickedZengjia();
    // Today's date is used so that the new record falls within the view's date filters.
    dlg->DateEdit()->setDate(QDate::currentDate());
    host.Clear();
    // With no absent teacher chosen, adding shows exactly one message and adds nothing.
    dlg->AddButton()->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请选择请假(被代课)教师!");
    Pick(*dlg->QingjiaTeacherList(), QStringLiteral("Ann"));
    dlg->Cell(Ts(1, 1, 1))->selected = 1;
    host.Clear();
    // Filtering with Ann's Monday-1 lesson marked offers Bob alone and shows no message.
    dlg->FilterButton()->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Items(*dlg->DaikeTeacherList()), std::vector<std::string>{"Bob"});
    Pick(*dlg->DaikeTeacherList(), QStringLiteral("Bob"));
    // Index 0 of the dialog's leave-type combo; its item data is what the record stores.
    Choose(*dlg->XingzhiCombo(), 0);
    dlg->ReasonEdit()->setPlainText(QStringLiteral("看病\n半天"));
    dlg->RemarkEdit()->setText(QStringLiteral("备注"));
    host.Clear();
    dlg->AddButton()->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_DAIKE_ADD});
    ASSERT_EQ(doc.Data().Daike.working.GetCount(), 1);
    const jgDaike r = doc.Data().Daike.working.GetAt(0);
    // The newline typed into the reason is stored as CR LF.
    EXPECT_EQ(r.yuanyin, "看病\r\n半天");
    EXPECT_EQ(r.DTeacher, "Bob");
    EXPECT_EQ(r.xingzhi, dlg->XingzhiCombo()->itemData(0).toString().toStdString());
    // Moved back to day 1 of today's cycle, so listed at once; the dialog keeps its input.
    EXPECT_EQ(view->List()->GetItemCount(), 1);
    // The cell mark survives the add, so the same add can be tried again at once.
    EXPECT_EQ(dlg->Cell(Ts(1, 1, 1))->selected, 1);
    host.Clear();
    // Adding the same lesson again is refused with a message that starts with the duplicate notice
    // and the absent teacher's name.
    dlg->AddButton()->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind("您选择的代课项目已经存在\r\nAnn ", 0), 0u);
    view->resize(1366, 480);
    view->show();
    QCoreApplication::processEvents();
    // Screenshots of the view and the dialog are saved to the test artifact directory.
    view->grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/daike_view.png"));
    dlg->grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/add_daike_dlg.png"));
    dlg->hide();
}

}  // namespace
