// The odd/even-week lesson view on a small school: the selection chain, the temporary
// setting, add, delete and the document's cascades.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>

#include <algorithm>

#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc_hint.h"
#include "views/assignment/assignment_view_steps.h"
#include "views/assignment/danshuangke_view.h"

namespace {

using namespace assignment_view_steps;

// Grades 初一 (00101, 00102: 数学 3, 语文 4, 自习 2 a week) and 初二 (00201, no courses).
// Teachers 张三 (语文组), 李四 and 王五 (数学组).
class DanshuangkeViewTest : public ViewOnSchoolTest<CDanshuangkeView> {
protected:
    // The base SetUp runs first, and Open comes only after the whole school is built.
    void SetUp() override {
        ViewOnSchoolTest::SetUp();
        doc.Grade("001", 2, "初一").Grade("002", 1, "初二");
        doc.Class("00101", 40, "初一(1)").Class("00102", 40, "初一(2)").Class("00201", 40, "初二(1)");
        doc.Subject("001", 1, "语文").Subject("002", 1, "数学").Subject("003", 4, "自习");
        doc.GradeCourse("001", "001", 4).GradeCourse("001", "002", 3).GradeCourse("001", "003", 2);
        doc.Group("000", "语文组").Group("001", "数学组");
        doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "001").Teacher("0002", "王五", "001");
        Open();
    }
    // Sets a half from the boxes, the count as the spin proposes it unless given.
    void SetHalf(bool odd, const QString& subject, const QString& teacher, int count = -1) {
        Pick(*view.SubjectBox(), subject);
        view.TeacherBox()->clearSelection();
        if (!teacher.isEmpty()) Pick(*view.TeacherBox(), teacher);
        if (count >= 0) view.CountBox()->setValue(count);
        (odd ? view.SetOddButton() : view.SetEvenButton())->click();
    }
};

TEST_F(DanshuangkeViewTest, ClassChainAndTemporaryList) {
    // The filter starts unselected although its first entry is 全部, so every class is listed.
    EXPECT_EQ(view.GradeFilter()->currentIndex(), -1);
    EXPECT_EQ(view.GradeFilter()->itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(BoxTexts(*view.BanjiBox()), (Texts{"初一(1)", "初一(2)", "初二(1)"}));
    EXPECT_EQ(view.SubjectBox()->count(), 0);
    EXPECT_EQ(view.LinshiRows()->GetItemCount(), 0);
    Choose(*view.GradeFilter(), QStringLiteral("初二"));
    EXPECT_EQ(BoxTexts(*view.BanjiBox()), Texts{"初二(1)"});
    Pick(*view.BanjiBox(), QStringLiteral("初二(1)"));
    EXPECT_EQ(view.SubjectBox()->count(), 0);  // no grade courses
    Choose(*view.GradeFilter(), QStringLiteral("全部"));

    Pick(*view.BanjiBox(), QStringLiteral("初一(1)"));
    EXPECT_EQ(view.BanjiLabel()->text(), QStringLiteral("班级:初一(1)"));
    EXPECT_EQ(view.SubjectBox()->count(), 3);
    Choose(*view.SubjectTypeFilter(), QStringLiteral("自习"));
    EXPECT_EQ(BoxTexts(*view.SubjectBox()), Texts{"自习 (自习)"});
    Choose(*view.SubjectTypeFilter(), QStringLiteral("全部"));
    Pick(*view.SubjectBox(), QStringLiteral("数学 (正课)"));
    // The spin spans the 3 weekly 数学 lessons and proposes all of them.
    EXPECT_EQ(view.CountBox()->minimum(), 1);
    EXPECT_EQ(view.CountBox()->maximum(), 3);
    EXPECT_EQ(view.CountBox()->value(), 3);

    SetHalf(true, QStringLiteral("数学 (正课)"), QStringLiteral("李四"), 2);
    SetHalf(false, QStringLiteral("自习 (自习)"), QStringLiteral("张三"), 2);
    EXPECT_TRUE(host.messages.empty());
    // A row reads class|half|subject[type]|teacher|count; the 自习 half drops 张三.
    EXPECT_EQ(Rows(*view.LinshiRows()), (Texts{"初一(1)|单|数学[正课]|李四|2", "初一(1)|双|自习[自习]||2"}));

    // Another class empties the setting; a teacher-assignment hint keeps it.
    host.UpdateAllViews(HINT_TEACHERXUANKE_ADD, nullptr, nullptr);
    // The setting holds one count, still 2 after the hint.
    EXPECT_EQ(view.Setting().count, 2);
    Pick(*view.BanjiBox(), QStringLiteral("初一(2)"));
    EXPECT_EQ(Rows(*view.LinshiRows()), (Texts{"初一(2)|单|||", "初一(2)|双|||"}));
    EXPECT_EQ(view.Setting().count, 0);
}

TEST_F(DanshuangkeViewTest, AddFillsTheListsAndDeleteUsesTheSchoolList) {
    Pick(*view.BanjiBox(), QStringLiteral("初一(1)"));
    view.AddButton()->click();
    // With neither half set, the add is refused.
    EXPECT_EQ(host.messages.at(0).text, kDanshuangkeIncomplete);

    SetHalf(true, QStringLiteral("语文 (正课)"), QStringLiteral("张三"), 2);
    SetHalf(false, QStringLiteral("数学 (正课)"), QStringLiteral("李四"), 2);
    host.Clear();
    view.AddButton()->click();
    EXPECT_TRUE(host.messages.empty());
    // A successful add empties the temporary list and shows the pair in the class list and, with
    // its class name, in the school list. The first pair gets id 000.
    EXPECT_EQ(Rows(*view.LinshiRows()), (Texts{"初一(1)|单|||", "初一(1)|双|||"}));
    EXPECT_EQ(Rows(*view.BanjiRows()), Texts{"000|张三 语文[正课]|李四 数学[正课]|2"});
    EXPECT_EQ(Rows(*view.SchoolRows()), Texts{"000|初一(1)|张三 语文[正课]|李四 数学[正课]|2"});
    // 数学 has 1 left, 语文 2.
    Pick(*view.SubjectBox(), QStringLiteral("数学 (正课)"));
    EXPECT_EQ(view.CountBox()->maximum(), 1);

    SetHalf(true, QStringLiteral("自习 (自习)"), {}, 1);
    SetHalf(false, QStringLiteral("数学 (正课)"), QStringLiteral("王五"), 1);
    view.AddButton()->click();
    ASSERT_EQ(view.SchoolRows()->GetItemCount(), 2);
    // The second pair gets id 001, and its self-study half shows no teacher.
    EXPECT_EQ(Rows(*view.SchoolRows())[1], "001|初一(1)|自习[自习]|王五 数学[正课]|1");

    view.BanjiRows()->SelectRow(0);
    host.Clear();
    // Delete reads only the school list's selection, so a selected class row alone is refused.
    view.DeleteButton()->click();
    EXPECT_EQ(host.messages.at(0).text, kDanshuangkeNothingSelected);
    host.Clear();
    view.SchoolRows()->SelectRow(0);
    view.SchoolRows()->SelectRow(1, false);
    // Both selected pairs go, with a single HINT_DANSHUANGKE_DELETE.
    view.DeleteButton()->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(view.SchoolRows()->GetItemCount(), 0);
    EXPECT_EQ(view.BanjiRows()->GetItemCount(), 0);
    const std::vector<int> codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_DANSHUANGKE_DELETE), 1);
}

TEST_F(DanshuangkeViewTest, CascadesAndStaleFilters) {
    doc.Danshuangke({"000", "00102", 1}, {"000", "0002", "002", 1, ""}, {"000", "0000", "001", 2, ""});
    // The add hint makes the view show the pair inserted straight into the document.
    view.OnUpdate(nullptr, HINT_DANSHUANGKE_ADD, nullptr);
    Pick(*view.BanjiBox(), QStringLiteral("初一(2)"));
    Pick(*view.TeacherBox(), QStringLiteral("王五"));  // the last teacher
    ASSERT_EQ(view.BanjiRows()->GetItemCount(), 1);
    SetHalf(false, QStringLiteral("数学 (正课)"), QStringLiteral("王五"), 1);
    ASSERT_EQ(view.Setting().evenTeacher, "0002");

    // The group delete removes its teachers and their lessons before the teacher hint;
    // the half of the deleted teacher goes.
    doc.DeleteJiaoyanzuInfo(doc.GetJiaoyanzuInfoList().GetById("001"), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(BoxTexts(*view.TeacherBox()), Texts{"张三"});
    // The pair that named 王五 leaves the school list, and the whole setting, count included,
    // returns to its default.
    EXPECT_EQ(view.SchoolRows()->GetItemCount(), 0);
    EXPECT_EQ(view.Setting(), DanshuangkeSetting{});
    EXPECT_EQ(Rows(*view.LinshiRows())[1], "初一(2)|双|||");

    // A deleted grade's filter entry lists no class; lowering a class count removes the
    // selected last class.
    Pick(*view.BanjiBox(), QStringLiteral("初一(2)"));
    jgGradeInfo grade = doc.GetGradeInfoList().GetById("001");
    grade.banjinum = 1;
    // Grade 001 drops to one class, which removes the selected 初一(2), and the subject box empties
    // with it.
    doc.UpdateGradeInfo(grade, 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(BoxTexts(*view.BanjiBox()), (Texts{"初一(1)", "初二(1)"}));
    EXPECT_EQ(view.SubjectBox()->count(), 0);
    doc.DeleteGradeInfo(doc.GetGradeInfoList().GetById("002"), 1);
    Choose(*view.GradeFilter(), QStringLiteral("初二"));
    EXPECT_EQ(view.BanjiBox()->count(), 0);
}

TEST_F(DanshuangkeViewTest, DeletedSubjectClearsItsHalf) {
    Pick(*view.BanjiBox(), QStringLiteral("初一(1)"));
    SetHalf(true, QStringLiteral("自习 (自习)"), {}, 2);
    SetHalf(false, QStringLiteral("语文 (正课)"), QStringLiteral("张三"), 2);
    // Deleting 自习 clears only the odd half; the even half keeps 张三 and 2.
    doc.DeleteSubjectInfo(doc.GetSubjectInfoList().GetById("003"), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Rows(*view.LinshiRows()), (Texts{"初一(1)|单|||", "初一(1)|双|语文[正课]|张三|2"}));
    host.Clear();
    view.AddButton()->click();
    // With one half gone, the add is refused again.
    EXPECT_EQ(host.messages.at(0).text, kDanshuangkeIncomplete);
}

}  // namespace
