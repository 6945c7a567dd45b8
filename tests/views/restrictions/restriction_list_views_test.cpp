// The five rule and pair views of the restrictions on a small school, all open on one
// document: fills, adds, deletes with one hint, and the document's cascades reaching them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc_hint.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "views/restrictions/core/rule_lists.h"
#include "views/restrictions/core/subject_day_huchi_rules.h"
#include "views/restrictions/core/subject_liantang_rules.h"
#include "views/restrictions/core/subject_quanxiao_rules.h"
#include "views/restrictions/core/teacher_kejie_huchi_rules.h"
#include "views/restrictions/core/zhengke_zaodu_rules.h"
#include "views/restrictions/subject_day_huchi_view.h"
#include "views/restrictions/subject_liantang_view.h"
#include "views/restrictions/subject_quanxiao_view.h"
#include "views/restrictions/teacher_kejie_huchi_view.h"
#include "views/restrictions/zhengke_zaodu_view.h"

namespace {

using Texts = std::vector<std::string>;

// Item texts of a list box, top to bottom.
Texts BoxTexts(const QListWidget& box) {
    Texts out;
    for (int i = 0; i < box.count(); ++i) out.push_back(box.item(i)->text().toStdString());
    return out;
}

// Joins a row's columns with "|", the same format RowTexts uses in the core tests, so expectations
// read alike.
Texts ListTexts(const CQorListCtrl& list) {
    Texts out;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::string line;
        for (int c = 0; c < list.columnCount(); ++c) line += (c ? "|" : "") + list.GetItemText(r, c).toStdString();
        out.push_back(line);
    }
    return out;
}

// The text must match exactly one item, so a missing or duplicated entry fails here instead of in
// a later expectation.
void Pick(QListWidget& box, const QString& text) {
    const QList<QListWidgetItem*> items = box.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    box.setCurrentItem(items.front());
}

// Clears first so that only the given rows end up selected.
void PickRows(CQorListCtrl& list, std::initializer_list<int> rows) {
    list.clearSelection();
    for (int r : rows) list.SelectRow(r, false);
}

// setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal is
// emitted by hand to reach the view's handler.
void Choose(QComboBox& combo, const QString& text) {
    const int index = combo.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo.setCurrentIndex(index);
    Q_EMIT combo.activated(index);
}

// Clicks the first push button in the view with this caption, and fails the test if there is none.
void Click(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Grades 初一 (001: Yuwen, Shuxue, Yingyu) and 初二 (002: Yuwen); subjects 001 Yuwen and
// 002 Shuxue (正课), 003 Yingyu and 005 Chenxi (早读), 004 Wanzixi (晚自习); groups 000 and
// 001; teachers 0000 Zed (000), 0001 Amy and 0002 Bob (001), 0003 Cid (000).
class RestrictionListViews : public ::testing::Test {
protected:
    // The school is built before the views open. g_pCourseDoc points at this document for the test
    // and is restored in TearDown. The views are registered with the host so document hints reach
    // them, and Clear drops what setup posted.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Grade("001", 1, "初一").Grade("002", 1, "初二");
        doc.Subject("001", 1, "Yuwen").Subject("002", 1, "Shuxue").Subject("003", 2, "Yingyu");
        doc.Subject("004", 3, "Wanzixi").Subject("005", 2, "Chenxi");
        doc.GradeCourse("001", "001", 5).GradeCourse("001", "002", 5).GradeCourse("001", "003", 2);
        doc.GradeCourse("002", "001", 5);
        doc.Group("000", "GroupA").Group("001", "GroupB");
        doc.Teacher("0000", "Zed", "000").Teacher("0001", "Amy", "001").Teacher("0002", "Bob", "001");
        doc.Teacher("0003", "Cid", "000");
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
        for (CEntryListView* v : Views()) {
            v->OnInitialUpdate();
            host.AddView(v);
        }
        host.Clear();
    }
    void TearDown() override {
        // Views are unregistered before the global document pointer is put back.
        for (CEntryListView* v : Views()) host.RemoveView(v);
        g_pCourseDoc = saved;
    }
    std::vector<CEntryListView*> Views() { return {&liantang, &dayHuchi, &quanxiao, &kejie, &zaodu}; }
    const CourseDocData& D() const { return doc.Data(); }
    // Empty when nothing was posted, so a check against a message constant fails instead of
    // crashing.
    std::string LastMessage() const { return host.messages.empty() ? std::string() : host.messages.back().text; }

    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    CSubjectLiantangView liantang;
    CSubjectResDayHuchiView dayHuchi;
    CSubjectResQuanxiaoView quanxiao;
    CTeacherKejieHuchiView kejie;
    CZhengkeZaoduView zaodu;
};

TEST_F(RestrictionListViews, LiantangSubjectsAddBadNumberAndDelete) {
    EXPECT_EQ(BoxTexts(*liantang.GradeBox()).size(), 2u);
    // The subject box stays empty until a grade is picked.
    EXPECT_TRUE(BoxTexts(*liantang.SubjectBox()).empty());
    Pick(*liantang.GradeBox(), QStringLiteral("初一"));
    EXPECT_EQ(BoxTexts(*liantang.SubjectBox()), (Texts{"Yuwen (正课)", "Shuxue (正课)", "Yingyu (早读)"}));
    Choose(*liantang.TypeFilter(), QStringLiteral("早读"));
    EXPECT_EQ(BoxTexts(*liantang.SubjectBox()), (Texts{"Yingyu (早读)"}));
    Choose(*liantang.TypeFilter(), QStringLiteral("全部"));

    // Add (初一, Yuwen, 2 periods, 2 runs); the same length again is refused.
    Click(liantang, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kLiantangNoSubject);
    Pick(*liantang.SubjectBox(), QStringLiteral("Yuwen (正课)"));
    liantang.NumEdit()->SetValue(2);
    liantang.CishuEdit()->SetValue(2);
    Click(liantang, QStringLiteral("增加"));
    // The same num with another cishu is refused as existing.
    liantang.CishuEdit()->SetValue(1);
    Click(liantang, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kLiantangExists);
    liantang.NumEdit()->SetValue(3);
    Click(liantang, QStringLiteral("增加"));
    EXPECT_EQ(ListTexts(*liantang.List()), (Texts{"初一|Yuwen[正课]|2|2", "初一|Yuwen[正课]|3|1"}));
    // Selections and edits stay after an add.
    EXPECT_EQ(liantang.SubjectBox()->currentItem()->text(), QStringLiteral("Yuwen (正课)"));

    // An emptied edit: the message, and nothing changes.
    host.Clear();
    // An emptied edit posts the integer prompt before any rule check runs. No hint is sent and the
    // table keeps its two rows.
    liantang.NumEdit()->Edit()->clear();
    Click(liantang, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), "请输入一个整数。");
    EXPECT_TRUE(host.hints.empty());
    EXPECT_EQ(D().SubjectLiantang.working.GetCount(), 2);

    // Three rows deleted with one hint.
    liantang.NumEdit()->SetValue(4);
    Click(liantang, QStringLiteral("增加"));
    host.Clear();
    Click(liantang, QStringLiteral("删除"));
    EXPECT_EQ(LastMessage(), kRuleNothingSelected);
    // Rows are 2|2, 3|1 and 4|1; deleting rows 0 and 2 leaves 3|1, with one hint for both.
    PickRows(*liantang.List(), {0, 2});
    Click(liantang, QStringLiteral("删除"));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_SUBJECTLIANTANG_DELETE}));
    EXPECT_EQ(ListTexts(*liantang.List()), (Texts{"初一|Yuwen[正课]|3|1"}));
}

TEST_F(RestrictionListViews, DeletedCourseSelectionLeavesListsAndRules) {
    doc.Liantang("001", "002", 1, 2);
    doc.AddSubjectResDayHuchi({"001", "002", "001"}, 1);
    liantang.FillList();
    Pick(*liantang.GradeBox(), QStringLiteral("初一"));
    Pick(*dayHuchi.GradeBox(), QStringLiteral("初一"));
    Pick(*liantang.SubjectBox(), QStringLiteral("Shuxue (正课)"));
    Pick(*dayHuchi.Subject1Box(), QStringLiteral("Shuxue (正课)"));
    Pick(*dayHuchi.Subject2Box(), QStringLiteral("Yingyu (早读)"));

    // Removing grade 001's selection of subject 002 cascades to both rules naming it. The views
    // learn of it through hints and empty their lists.
    doc.DeleteGradeXuanke({"001", "002", 5, ""}, 1);
    EXPECT_TRUE(liantang.List()->GetItemCount() == 0);
    EXPECT_TRUE(dayHuchi.List()->GetItemCount() == 0);
    // The subject left both views' lists; the grade stays selected.
    EXPECT_EQ(BoxTexts(*liantang.SubjectBox()), (Texts{"Yuwen (正课)", "Yingyu (早读)"}));
    EXPECT_EQ(BoxTexts(*dayHuchi.Subject1Box()), (Texts{"Yuwen (正课)", "Yingyu (早读)"}));
    EXPECT_EQ(liantang.GradeBox()->currentItem()->text(), QStringLiteral("初一"));
    liantang.NumEdit()->SetValue(2);
    liantang.CishuEdit()->SetValue(1);
    // The picked subject item went with the refill, so both adds report a missing subject and
    // nothing is written.
    Click(liantang, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kLiantangNoSubject);
    Click(dayHuchi, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kDayHuchiNoSubject1);
    EXPECT_EQ(D().SubjectLiantang.working.GetCount(), 0);
    EXPECT_EQ(D().SubjectResDayHuchi.working.GetCount(), 0);
}

TEST_F(RestrictionListViews, DayHuchiPairsEitherOrderAndGradeAddedOnce) {
    Pick(*dayHuchi.GradeBox(), QStringLiteral("初二"));
    // Grade 初二 offers only Yuwen, so subject 1's box follows the picked grade.
    EXPECT_EQ(BoxTexts(*dayHuchi.Subject1Box()), (Texts{"Yuwen (正课)"}));
    Pick(*dayHuchi.GradeBox(), QStringLiteral("初一"));
    Pick(*dayHuchi.Subject1Box(), QStringLiteral("Yuwen (正课)"));
    Pick(*dayHuchi.Subject2Box(), QStringLiteral("Yuwen (正课)"));
    Click(dayHuchi, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kDayHuchiSameSubject);
    Pick(*dayHuchi.Subject2Box(), QStringLiteral("Shuxue (正课)"));
    Click(dayHuchi, QStringLiteral("增加"));
    Pick(*dayHuchi.Subject1Box(), QStringLiteral("Shuxue (正课)"));
    Pick(*dayHuchi.Subject2Box(), QStringLiteral("Yuwen (正课)"));
    // The reversed pair of the one just added is refused as existing.
    Click(dayHuchi, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kDayHuchiExists);
    Pick(*dayHuchi.Subject2Box(), QStringLiteral("Yingyu (早读)"));
    Click(dayHuchi, QStringLiteral("增加"));
    EXPECT_EQ(ListTexts(*dayHuchi.List()),
              (Texts{"初一|Yuwen[正课]|Shuxue[正课]", "初一|Shuxue[正课]|Yingyu[早读]"}));

    // A grade added through the document reaches the grade boxes of both views through its hint.
    doc.AddGradeInfo({"003", "初三", "初三", 0}, 1);
    EXPECT_EQ(BoxTexts(*dayHuchi.GradeBox()).size(), 3u);
    EXPECT_EQ(BoxTexts(*liantang.GradeBox()).size(), 3u);

    host.Clear();
    PickRows(*dayHuchi.List(), {0, 1});
    Click(dayHuchi, QStringLiteral("删除"));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_SUBJECTRESDAYHUCHI_DELETE}));
    EXPECT_EQ(dayHuchi.List()->GetItemCount(), 0);
}

TEST_F(RestrictionListViews, DeletingSubjectAndGradeKeepsFillsWhole) {
    // Two grades take Yuwen, each with a rule and a pair naming it.
    doc.GradeCourse("002", "002", 4);
    doc.Liantang("001", "001", 1, 2).Liantang("002", "001", 1, 2).Liantang("001", "002", 1, 3);
    doc.Liantang("002", "002", 1, 2);
    doc.AddSubjectResDayHuchi({"001", "001", "002"}, 0);
    doc.AddSubjectResDayHuchi({"002", "002", "001"}, 0);
    doc.AddSubjectResDayHuchi({"001", "002", "003"}, 0);
    doc.AddSubjectResQuanxiao({"001", 2}, 0);
    liantang.FillList();
    dayHuchi.FillList();
    quanxiao.FillList();
    host.Clear();
    // Deleting Yuwen cascades to every rule naming it without posting a message. Left are the
    // Shuxue rows, shown 3|1 and 2|1 from their builder arguments, and the day pair Shuxue/Yingyu,
    // while the Yuwen whole-school row goes too.
    doc.DeleteSubjectInfo(jgSubjectInfo(D().SubjectInfo.working.GetById("001")), 1);
    EXPECT_TRUE(host.messages.empty()) << LastMessage();
    EXPECT_EQ(ListTexts(*liantang.List()), (Texts{"初一|Shuxue[正课]|3|1", "初二|Shuxue[正课]|2|1"}));
    EXPECT_EQ(ListTexts(*dayHuchi.List()), (Texts{"初一|Shuxue[正课]|Yingyu[早读]"}));
    EXPECT_EQ(quanxiao.List()->GetItemCount(), 0);

    // Deleting grade 001 then removes its remaining rules, leaving only grade 002's row.
    doc.DeleteGradeInfo(jgGradeInfo(D().GradeInfo.working.GetById("001")), 1);
    EXPECT_TRUE(host.messages.empty()) << LastMessage();
    EXPECT_EQ(ListTexts(*liantang.List()), (Texts{"初二|Shuxue[正课]|2|1"}));
    EXPECT_EQ(dayHuchi.List()->GetItemCount(), 0);
}

TEST_F(RestrictionListViews, QuanxiaoAddModifyAndDelete) {
    for (const char* s : {"Yuwen (正课)", "Shuxue (正课)", "Yingyu (早读)"}) {
        Pick(*quanxiao.SubjectBox(), QString::fromUtf8(s));
        quanxiao.LimitEdit()->SetValue(2);
        Click(quanxiao, QStringLiteral("增加"));
    }
    // Rows come in descending subject ID, the same order as QuanxiaoRows.
    EXPECT_EQ(ListTexts(*quanxiao.List()), (Texts{"Yingyu[早读]|2", "Shuxue[正课]|2", "Yuwen[正课]|2"}));
    // Yingyu is still picked with limit 2, so this add is refused as existing.
    Click(quanxiao, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kQuanxiaoExists);
    quanxiao.LimitEdit()->SetValue(0);
    Pick(*quanxiao.SubjectBox(), QStringLiteral("Wanzixi (晚自习)"));
    Click(quanxiao, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kQuanxiaoBadLimit);

    // 修改 acts on the limit list's row whatever the subject list shows.
    Click(quanxiao, QStringLiteral("修改"));
    EXPECT_EQ(LastMessage(), kQuanxiaoNoRow);
    // Row 1 is Shuxue. The limit is still 0, so 修改 is refused on the limit even though Wanzixi is
    // picked in the subject box.
    quanxiao.List()->SelectRow(1);
    Click(quanxiao, QStringLiteral("修改"));
    EXPECT_EQ(LastMessage(), kQuanxiaoBadLimit);
    quanxiao.LimitEdit()->Edit()->clear();
    host.Clear();
    Click(quanxiao, QStringLiteral("修改"));
    EXPECT_EQ(LastMessage(), "请输入一个整数。");
    EXPECT_TRUE(host.hints.empty());
    quanxiao.LimitEdit()->SetValue(7);
    // Only Shuxue's row changes to 7, confirming that 修改 follows the list selection.
    Click(quanxiao, QStringLiteral("修改"));
    EXPECT_EQ(ListTexts(*quanxiao.List()), (Texts{"Yingyu[早读]|2", "Shuxue[正课]|7", "Yuwen[正课]|2"}));

    host.Clear();
    quanxiao.List()->SelectRow(0);
    Click(quanxiao, QStringLiteral("删除"));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_SUBJECTRESQUANXIAO_DELETE}));
    EXPECT_EQ(quanxiao.List()->GetItemCount(), 2);
}

TEST_F(RestrictionListViews, KejieHuchiGroupsPairsAndDelete) {
    // No group is chosen at first, and teacher 1's box lists every teacher by name.
    EXPECT_EQ(kejie.Group1Filter()->currentIndex(), -1);
    EXPECT_EQ(BoxTexts(*kejie.Teacher1Box()), (Texts{"Amy", "Bob", "Cid", "Zed"}));
    Choose(*kejie.Group1Filter(), QStringLiteral("GroupA"));
    EXPECT_EQ(BoxTexts(*kejie.Teacher1Box()), (Texts{"Cid", "Zed"}));
    // The group 1 filter narrows only teacher 1's box.
    EXPECT_EQ(BoxTexts(*kejie.Teacher2Box()).size(), 4u);
    Pick(*kejie.Teacher1Box(), QStringLiteral("Zed"));
    Click(kejie, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kKejieHuchiNoTeacher2);
    for (const char* t : {"Amy", "Bob", "Cid"}) {
        Pick(*kejie.Teacher2Box(), QString::fromUtf8(t));
        Click(kejie, QStringLiteral("增加"));
    }
    Pick(*kejie.Teacher2Box(), QStringLiteral("Zed"));
    Click(kejie, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kKejieHuchiSameTeacher);
    EXPECT_EQ(ListTexts(*kejie.List()), (Texts{"Zed|Amy", "Zed|Bob", "Zed|Cid"}));

    // Adding a group refills both filters to four entries (全部 and three groups) and leaves neither
    // with a choice, even though GroupA was chosen before.
    doc.AddJiaoyanzuInfo({"002", "GroupC", "GroupC"}, 1);
    EXPECT_EQ(kejie.Group1Filter()->count(), 4);
    EXPECT_EQ(kejie.Group1Filter()->currentIndex(), -1);
    EXPECT_EQ(kejie.Group2Filter()->currentIndex(), -1);

    host.Clear();
    PickRows(*kejie.List(), {0, 1, 2});
    Click(kejie, QStringLiteral("删除"));
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{HINT_TEACHERRESKEJIEHUCHI_DELETE}));
    EXPECT_EQ(kejie.List()->GetItemCount(), 0);
}

TEST_F(RestrictionListViews, ZhengkeZaoduMessagesAndCascades) {
    // Each box holds a single subject type: regular subjects on the left, morning-reading ones on
    // the right.
    EXPECT_EQ(BoxTexts(*zaodu.ZhengkeBox()), (Texts{"Shuxue (正课)", "Yuwen (正课)"}));
    EXPECT_EQ(BoxTexts(*zaodu.ZaoduBox()), (Texts{"Chenxi (早读)", "Yingyu (早读)"}));
    Pick(*zaodu.ZhengkeBox(), QStringLiteral("Yuwen (正课)"));
    Pick(*zaodu.ZaoduBox(), QStringLiteral("Yingyu (早读)"));
    Click(zaodu, QStringLiteral("增加"));
    Pick(*zaodu.ZaoduBox(), QStringLiteral("Chenxi (早读)"));
    // Yuwen is already linked, so a second morning subject for it is refused.
    Click(zaodu, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kZaoduZhengkeTaken);
    Pick(*zaodu.ZhengkeBox(), QStringLiteral("Shuxue (正课)"));
    Pick(*zaodu.ZaoduBox(), QStringLiteral("Yingyu (早读)"));
    Click(zaodu, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kZaoduZaoduTaken);
    Pick(*zaodu.ZaoduBox(), QStringLiteral("Chenxi (早读)"));
    Click(zaodu, QStringLiteral("增加"));
    EXPECT_EQ(ListTexts(*zaodu.List()), (Texts{"Shuxue[正课]|Chenxi[早读]", "Yuwen[正课]|Yingyu[早读]"}));

    // Deleting a subject removes its link on either side.
    doc.DeleteSubjectInfo(jgSubjectInfo(D().SubjectInfo.working.GetById("005")), 1);
    EXPECT_EQ(ListTexts(*zaodu.List()), (Texts{"Yuwen[正课]|Yingyu[早读]"}));
    EXPECT_EQ(BoxTexts(*zaodu.ZaoduBox()), (Texts{"Yingyu (早读)"}));

    // With no morning-reading subject the box is empty and add names subject 2.
    doc.DeleteSubjectInfo(jgSubjectInfo(D().SubjectInfo.working.GetById("003")), 1);
    EXPECT_EQ(zaodu.List()->GetItemCount(), 0);
    EXPECT_TRUE(BoxTexts(*zaodu.ZaoduBox()).empty());
    Pick(*zaodu.ZhengkeBox(), QStringLiteral("Yuwen (正课)"));
    Click(zaodu, QStringLiteral("增加"));
    EXPECT_EQ(LastMessage(), kZaoduNoZaodu);
}

TEST_F(RestrictionListViews, OrphanRowsFillAndDelete) {
    // As a damaged file could hold them: a link and a teacher pair naming missing records.
    doc.ZhengkeZaodu("009", "003");
    doc.Mut().TeacherResKejieHuchi.working.Insert({"0000", "0999"});
    zaodu.FillList();
    kejie.FillList();
    // Missing records show as their IDs, and both rows can still be deleted without any message.
    EXPECT_EQ(ListTexts(*zaodu.List()), (Texts{"009|Yingyu[早读]"}));
    EXPECT_EQ(ListTexts(*kejie.List()), (Texts{"Zed|0999"}));
    zaodu.List()->SelectRow(0);
    Click(zaodu, QStringLiteral("删除"));
    kejie.List()->SelectRow(0);
    Click(kejie, QStringLiteral("删除"));
    EXPECT_EQ(zaodu.List()->GetItemCount(), 0);
    EXPECT_EQ(kejie.List()->GetItemCount(), 0);
    EXPECT_TRUE(host.messages.empty()) << LastMessage();
}

}  // namespace
