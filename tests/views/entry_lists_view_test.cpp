// The grade, class, classroom-type, classroom, subject and teacher views on a small school:
// what the widgets add to their core steps (selection, combos, integer edits, sort, layout).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc_hint.h"
#include "platform/hanziku.h"
#include "support/hanziku_fixture.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"
#include "views/entry/banji_info_view.h"
#include "views/entry/core/counted_entry.h"
#include "views/entry/core/teacher_entry.h"
#include "views/entry/grade_info_view.h"
#include "views/entry/jiaoshi_banji_info_view.h"
#include "views/entry/jiaoshi_info_view.h"
#include "views/entry/subject_info_view.h"
#include "views/entry/teacher_info_view.h"

namespace {

using Texts = std::vector<std::string>;

QPushButton* Button(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Collects column c of every row in display order, so the result reflects the list's current sort.
Texts Column(CQorListCtrl& list, int c) {
    Texts out;
    for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemText(r, c).toStdString());
    return out;
}

int RowOf(CQorListCtrl& list, const QString& id) {
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemData(r).toString() == id) return r;
    return -1;
}

// A view over a SchoolDoc that is the program's document for the test.
template <class View>
class ViewOn {
public:
    // The order matters. The host is installed first, then the document points at it, then the
    // global document is swapped in before OnInitialUpdate reads it. The view is registered last
    // so that hints reach it.
    explicit ViewOn(SchoolDoc& doc) : saved_(g_pCourseDoc) {
        host.Install();
        doc.SetHost(&host);
        g_pCourseDoc = &doc;
        view.OnInitialUpdate();
        host.AddView(&view);
    }
    // The view is unregistered before the previous global document is restored. The view member,
    // declared after host, is destroyed before it.
    ~ViewOn() {
        host.RemoveView(&view);
        g_pCourseDoc = saved_;
    }
    // Returns the text of every message box raised since the host was last cleared.
    Texts Messages() const {
        Texts out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    ViewTestHost host;
    View view;

private:
    // Holds the document the program had before this test, so the destructor can restore it.
    CCourseDoc* saved_;
};

TEST(GradeInfoViewTest, ColumnsSelectionAndAnEmptiedCount) {
    SchoolDoc doc;
    doc.Grade("000", 3, "高一").Grade("001", 2, "高二");
    ViewOn<CGradeInfoView> v(doc);
    CQorListCtrl& list = *v.view.List();
    ASSERT_EQ(list.columnCount(), 4);
    EXPECT_EQ(list.horizontalHeaderItem(3)->text(), QStringLiteral("班级数"));
    EXPECT_EQ(list.columnWidth(3), 80);
    // Grades are listed highest id first.
    EXPECT_EQ(Column(list, 0), (Texts{"001", "000"}));
    // Row 1 is grade 000, so selecting it fills the edits with 高一 and count 3.
    list.SelectRow(1);
    EXPECT_EQ(v.view.FullNameEdit()->text(), QStringLiteral("高一"));
    EXPECT_EQ(v.view.CountEdit()->Value(), 3);

    // An emptied count: the message, and the add stops with nothing changed.
    v.view.FullNameEdit()->setText(QStringLiteral("高三"));
    // Clearing the line edit leaves the count with no integer at all, unlike SetValue(0), which is
    // checked next.
    v.view.CountEdit()->Edit()->clear();
    Button(v.view, QStringLiteral("增加"))->click();
    EXPECT_EQ(v.Messages(), Texts{"请输入一个整数。"});
    EXPECT_EQ(doc.GetGradeInfoList().GetCount(), 2);
    EXPECT_TRUE(v.host.hints.empty());

    // Count 0 refused; 2 adds the grade and its classes, the names empty, the count kept.
    v.host.Clear();
    v.view.CountEdit()->SetValue(0);
    Button(v.view, QStringLiteral("增加"))->click();
    EXPECT_EQ(v.Messages(), Texts{kCountMustBePositiveText});
    v.view.CountEdit()->SetValue(2);
    Button(v.view, QStringLiteral("增加"))->click();
    // The new grade takes the highest id and so lists first. The builder made no classes, so the 2
    // counted next are all the new grade's.
    EXPECT_EQ(Column(list, 1), (Texts{"高三", "高二", "高一"}));
    EXPECT_EQ(doc.GetBanjiInfoList().GetCount(), 2);
    // After an add, the names are emptied for the next entry but the count is kept.
    EXPECT_TRUE(v.view.FullNameEdit()->text().isEmpty());
    EXPECT_EQ(v.view.CountEdit()->Value(), 2);
    // Class hints leave the list alone.
    list.SelectRow(0);
    v.view.OnUpdate(nullptr, HINT_BANJIINFO_ADD, nullptr);
    EXPECT_EQ(list.SelectedRows(), std::vector<int>{0});
}

TEST(BanjiInfoViewTest, AscendingRowsPupilsFromTheRecordAndModify) {
    SchoolDoc doc;
    // The classes are given in descending order, yet the list shows them ascending.
    doc.Class("00102", 0, "高一(2)班").Class("00101", 45, "高一(1)班");
    ViewOn<CBanjiInfoView> v(doc);
    CQorListCtrl& list = *v.view.List();
    EXPECT_EQ(Column(list, 0), (Texts{"00101", "00102"}));
    // A pupil count of 0 shows as an empty cell.
    EXPECT_EQ(Column(list, 3), (Texts{"45", ""}));
    // There are no add or delete buttons here; classes only come from a grade's count.
    EXPECT_EQ(Button(v.view, QStringLiteral("增加")), nullptr);
    EXPECT_EQ(Button(v.view, QStringLiteral("删除")), nullptr);
    list.SelectRow(1);
    // The empty cell still loads into the edit as 0.
    EXPECT_EQ(v.view.PupilsEdit()->Value(), 0);
    list.SelectRow(0);
    EXPECT_EQ(v.view.PupilsEdit()->Value(), 45);
    // A negative count is stored as given. Column 3 then shows nothing, the same as for 0.
    v.view.PupilsEdit()->SetValue(-3);
    Button(v.view, QStringLiteral("修改"))->click();
    EXPECT_EQ(doc.GetBanjiInfoList().GetById("00101").num, -3);
    EXPECT_EQ(Column(list, 3), (Texts{"", ""}));
}

TEST(JiaoshiViewsTest, TypeCountsReachTheOpenRoomViewAndAnEmptiedCapacityStops) {
    SchoolDoc doc;
    ViewOn<CJiaoshiInfoView> types(doc);
    // The classroom view is built without ViewOn but registered on the same host, so it hears the
    // type view's hints. It is unregistered at the end, before it goes out of scope.
    CJiaoshiBanjiInfoView rooms;
    rooms.OnInitialUpdate();
    types.host.AddView(&rooms);

    types.view.FullNameEdit()->setText(QStringLiteral("实验室"));
    types.view.ShortNameEdit()->setText(QStringLiteral("实验"));
    types.view.CountEdit()->SetValue(120);  // typed beyond the arrows
    Button(types.view, QStringLiteral("增加"))->click();
    EXPECT_EQ(Column(*types.view.List(), 3), Texts{"120"});
    // One room is made per unit of the count, so 120 rooms. The first is named from the type's
    // full name with "(1)".
    EXPECT_EQ(rooms.List()->GetItemCount(), 120);
    EXPECT_EQ(rooms.List()->GetItemText(0, 1), QStringLiteral("实验室(1)"));

    // An emptied capacity: the message, nothing changed.
    CQorListCtrl& list = *rooms.List();
    list.SelectRow(RowOf(list, QStringLiteral("00002")));
    // A newly generated room starts with capacity 0.
    EXPECT_EQ(rooms.CapacityEdit()->Value(), 0);
    rooms.CapacityEdit()->Edit()->clear();
    types.host.Clear();
    // With an emptied capacity, the modify raises the integer message and sends no hint.
    Button(rooms, QStringLiteral("修改"))->click();
    EXPECT_EQ(types.Messages(), Texts{"请输入一个整数。"});
    EXPECT_TRUE(types.host.hints.empty());
    rooms.CapacityEdit()->SetValue(45);
    Button(rooms, QStringLiteral("修改"))->click();
    EXPECT_EQ(list.GetItemText(RowOf(list, QStringLiteral("00002")), 3), QStringLiteral("45"));
    // Changing a room's capacity leaves the type's count as it was.
    EXPECT_EQ(Column(*types.view.List(), 3), Texts{"120"});
    types.host.RemoveView(&rooms);
}

TEST(SubjectInfoViewTest, TypeComboSelectsByExactType) {
    SchoolDoc doc;
    doc.Subject("000", 3, "晚自习课").Subject("001", 4, "自习").Subject("002", 9, "怪");
    ViewOn<CSubjectInfoView> v(doc);
    QComboBox& type = *v.view.TypeCombo();
    // The combo has four entries. Item index i carries type i+1 as its data, so item 2 is type 3.
    ASSERT_EQ(type.count(), 4);
    EXPECT_EQ(type.itemText(2), QStringLiteral("晚自习"));
    EXPECT_EQ(type.itemData(2).toInt(), 3);
    EXPECT_FALSE(type.toolTip().isEmpty());
    // Nothing is selected until a row is chosen.
    EXPECT_EQ(type.currentIndex(), -1);
    CQorListCtrl& list = *v.view.List();
    list.SelectRow(RowOf(list, QStringLiteral("000")));
    // Subject 000 is named 晚自习课, but the combo follows its type, 3, and so shows 晚自习. Subject 001
    // (type 4) shows 自习 the same way.
    EXPECT_EQ(type.currentText(), QStringLiteral("晚自习"));
    list.SelectRow(RowOf(list, QStringLiteral("001")));
    EXPECT_EQ(type.currentText(), QStringLiteral("自习"));
    // A type outside 1..4 selects nothing, so modify asks for a type.
    list.SelectRow(RowOf(list, QStringLiteral("002")));
    EXPECT_EQ(type.currentIndex(), -1);
    Button(v.view, QStringLiteral("修改"))->click();
    EXPECT_EQ(v.Messages(), Texts{"请选择科目类型!"});
    // The refused modify leaves the stored type 9 untouched.
    EXPECT_EQ(doc.GetSubjectInfoList().GetById("002").type, 9);
}

class TeacherInfoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTeacherSort();
        // This writes a character table giving the pinyin of every character used in the teacher
        // names. Loading it lets the full-name sort go by pinyin: li, wang, zhang.
        WriteBinaryFile(dir / "HanziKu.dat", HanziKuBytes({{u'三', u"san"},
                                                           {u'五', u"wu"},
                                                           {u'四', u"si"},
                                                           {u'张', u"zhang"},
                                                           {u'李', u"li"},
                                                           {u'王', u"wang"}}));
        ASSERT_TRUE(LoadHanziKu(dir / "HanziKu.dat"));
        // 语文 is the first part of 语文组, which tests that the group combo matches by id and never by
        // name.
        doc.Group("000", "语文").Group("001", "语文组");
        doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "001").Teacher("0002", "王五", "");
        // Update rewrites each builder teacher with a phone number. Teacher 0002 has an empty
        // group.
        TeacherInfoIndex& t = doc.Mut().TeacherInfo.working;
        t.Update(jgTeacherInfo{"0000", "张三", "张三", "000", "222"});
        t.Update(jgTeacherInfo{"0001", "李四", "李四", "001", "333"});
        t.Update(jgTeacherInfo{"0002", "王五", "王五", "", "111"});
    }
    void TearDown() override {
        g_HanziKu.clear();
        ResetTeacherSort();
    }
    TempDir dir;
    SchoolDoc doc;
};

TEST_F(TeacherInfoViewTest, GroupEntryByExactIdAndNoneWithoutAGroup) {
    ViewOn<CTeacherInfoView> v(doc);
    QComboBox& group = *v.view.GroupCombo();
    // The combo lists one item per group, and item 1 carries id 001 as its data.
    ASSERT_EQ(group.count(), 2);
    EXPECT_EQ(group.itemData(1).toString(), QStringLiteral("001"));
    CQorListCtrl& list = *v.view.List();
    // Teachers are listed highest id first. Column 4 shows the group name, which is empty for
    // 0002.
    EXPECT_EQ(Column(list, 4), (Texts{"", "语文组", "语文"}));

    // 语文 is not taken for 语文组 (nor the reverse): modify keeps the teacher's group.
    list.SelectRow(RowOf(list, QStringLiteral("0000")));
    EXPECT_EQ(group.currentText(), QStringLiteral("语文"));
    EXPECT_EQ(v.view.PhoneEdit()->text(), QStringLiteral("222"));
    v.view.PhoneEdit()->setText(QStringLiteral("999"));
    Button(v.view, QStringLiteral("修改"))->click();
    // The modify takes the group from the combo's id, so 张三 stays in 000 and only the phone
    // changes.
    EXPECT_EQ(doc.GetTeacherInfoList().GetById("0000").jiaoyanzu, "000");
    EXPECT_EQ(doc.GetTeacherInfoList().GetById("0000").phone, "999");

    // No group: nothing selected, and modify asks for a group instead of guessing.
    list.SelectRow(RowOf(list, QStringLiteral("0002")));
    EXPECT_EQ(group.currentIndex(), -1);
    Button(v.view, QStringLiteral("修改"))->click();
    EXPECT_EQ(v.Messages(), Texts{"请选择教研组!"});
    // The refused modify leaves 0002's empty group as it was.
    EXPECT_EQ(doc.GetTeacherInfoList().GetById("0002").jiaoyanzu, "");

    // Group hints: 0x14 refills the combo only, 0x15 the list too.
    doc.UpdateJiaoyanzuInfo(jgJiaoyanInfo{"001", "语文教研组", ""}, 1);
    EXPECT_EQ(group.itemText(1), QStringLiteral("语文教研组"));
    EXPECT_EQ(Column(list, 4)[1], "语文教研组");

    // Add keeps the telephone and the group; names emptied.
    group.setCurrentIndex(1);
    v.view.FullNameEdit()->setText(QStringLiteral("赵六"));
    v.view.PhoneEdit()->setText(QStringLiteral("123"));
    Button(v.view, QStringLiteral("增加"))->click();
    // The new teacher takes id 0003 and the id of the selected combo item.
    EXPECT_EQ(doc.GetTeacherInfoList().GetById("0003").jiaoyanzu, "001");
    EXPECT_TRUE(v.view.FullNameEdit()->text().isEmpty());
    EXPECT_EQ(v.view.PhoneEdit()->text(), QStringLiteral("123"));
    // The phone and group stay for the next add; only the names are emptied.
    EXPECT_EQ(group.currentIndex(), 1);
}

TEST_F(TeacherInfoViewTest, ColumnSortAndTheRefillRestoringIdOrder) {
    // The view is made on the heap so it can be deleted mid-test, which restores the global
    // document before a second view is made.
    auto* v = new ViewOn<CTeacherInfoView>(doc);
    CQorListCtrl& list = *v->view.List();
    // The list starts in descending id order.
    EXPECT_EQ(Column(list, 0), (Texts{"0002", "0001", "0000"}));
    Q_EMIT list.HeaderClicked(1);  // 全称 ascending: li, wang, zhang
    EXPECT_EQ(Column(list, 1), (Texts{"李四", "王五", "张三"}));
    Q_EMIT list.HeaderClicked(3);  // 电话 descending, then ascending
    EXPECT_EQ(Column(list, 3), (Texts{"333", "222", "111"}));
    Q_EMIT list.HeaderClicked(3);
    EXPECT_EQ(Column(list, 3), (Texts{"111", "222", "333"}));
    // After the phone sort, row 0 is 0002, whose phone is 111.
    EXPECT_EQ(list.GetItemData(0).toString(), QStringLiteral("0002"));
    // A teacher update hint refills the list, putting it back in descending id order.
    v->view.OnUpdate(nullptr, HINT_TEACHERINFO_UPDATE, nullptr);
    EXPECT_EQ(Column(list, 0), (Texts{"0002", "0001", "0000"}));
    delete v;

    // The state outlives the view: the next view's click on 电话 turns it descending.
    ViewOn<CTeacherInfoView> next(doc);
    Q_EMIT next.view.List()->HeaderClicked(3);
    EXPECT_EQ(Column(*next.view.List(), 3), (Texts{"333", "222", "111"}));
}

TEST_F(TeacherInfoViewTest, ScreenshotsOfTheTeacherAndGradeViews) {
    {
        ViewOn<CTeacherInfoView> v(doc);
        v.view.resize(800, 500);
        v.view.show();
        QCoreApplication::processEvents();
        v.view.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/teacher_info_view.png"));
    }
    // The grades are added only after the teacher view is gone, so only the grade view shows them.
    doc.Grade("000", 3, "高一").Grade("001", 2, "高二");
    ViewOn<CGradeInfoView> g(doc);
    g.view.resize(800, 500);
    g.view.show();
    QCoreApplication::processEvents();
    // Only the second save is checked; the first screenshot's result is ignored.
    EXPECT_TRUE(g.view.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/grade_info_view.png")));
}

}  // namespace
