// The combined-class lesson view on a small school: the selection chain, the count, add,
// delete and the document's cascades.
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
#include "views/assignment/core/hebanke_rules.h"
#include "views/assignment/hebanke_view.h"

namespace {

using namespace assignment_view_steps;

// Grade 001 with classes 00101, 00102 (数学 5, 语文 3 a week), grade 002 with 00201
// (数学 5). Groups 语文组 (张三), 数学组 (李四, 王五).
class HebankeViewTest : public ViewOnSchoolTest<CHebankeView> {
protected:
    void SetUp() override {
        ViewOnSchoolTest::SetUp();
        doc.Grade("001", 2, "初一").Grade("002", 1, "初二");
        doc.Class("00101", 40, "初一(1)").Class("00102", 40, "初一(2)").Class("00201", 40, "初二(1)");
        doc.Subject("001", 1, "语文").Subject("002", 1, "数学").Subject("003", 4, "自习").Subject("004", 2, "英语");
        doc.GradeCourse("001", "001", 3).GradeCourse("001", "002", 5).GradeCourse("002", "002", 5);
        doc.Group("000", "语文组").Group("001", "数学组");
        doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "001").Teacher("0002", "王五", "001");
        doc.RoomType("000", "机房").RoomType("001", "实验室");
        doc.Xuanke("0001", "00101", "002", 2);
        Open();
    }
};

TEST_F(HebankeViewTest, FiltersListsAndCount) {
    EXPECT_EQ(ComboTexts(*view.SubjectTypeFilter()), (Texts{"全部", "早读", "正课", "晚自习", "自习"}));
    EXPECT_EQ(view.SubjectTypeFilter()->currentIndex(), -1);
    EXPECT_EQ(view.GroupFilter()->currentIndex(), -1);
    EXPECT_EQ(view.GroupFilter()->count(), 3);
    EXPECT_EQ(view.GroupFilter()->itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(view.TeacherBox()->count(), 3);
    EXPECT_EQ(view.SubjectBox()->count(), 4);
    EXPECT_EQ(view.BanjiBox()->count(), 0);
    EXPECT_EQ(view.JiaoshiBox()->count(), 2);
    EXPECT_EQ(view.TeacherRows()->columnCount(), 5);
    EXPECT_EQ(view.SchoolRows()->columnCount(), 6);

    Choose(*view.GroupFilter(), QStringLiteral("语文组"));
    EXPECT_EQ(BoxTexts(*view.TeacherBox()), Texts{"张三"});
    Choose(*view.GroupFilter(), QStringLiteral("全部"));
    EXPECT_EQ(view.TeacherBox()->count(), 3);
    Choose(*view.SubjectTypeFilter(), QStringLiteral("早读"));
    EXPECT_EQ(BoxTexts(*view.SubjectBox()), Texts{"英语 (早读)"});
    Choose(*view.SubjectTypeFilter(), QStringLiteral("正课"));
    ASSERT_EQ(view.SubjectBox()->count(), 2);

    // Classes across grades; 00101 has 3 of 数学 left, the others 5.
    Pick(*view.SubjectBox(), QStringLiteral("数学 (正课)"));
    EXPECT_EQ(BoxTexts(*view.BanjiBox()), (Texts{"初一(1)", "初一(2)", "初二(1)"}));
    Pick(*view.BanjiBox(), QStringLiteral("初二(1)"));
    Pick(*view.BanjiBox(), QStringLiteral("初一(1)"), true);
    EXPECT_EQ(view.CountBox()->minimum(), 0);
    EXPECT_EQ(view.CountBox()->maximum(), 3);
    EXPECT_EQ(view.CountBox()->value(), 3);
    view.BanjiBox()->clearSelection();
    EXPECT_EQ(view.CountBox()->maximum(), 0);
    EXPECT_EQ(view.CountBox()->value(), 0);

    // A new subject refills the classes with none selected; the count waits for them.
    Pick(*view.BanjiBox(), QStringLiteral("初二(1)"));
    EXPECT_EQ(view.CountBox()->value(), 5);
    Pick(*view.SubjectBox(), QStringLiteral("语文 (正课)"));
    EXPECT_EQ(BoxTexts(*view.BanjiBox()), (Texts{"初一(1)", "初一(2)"}));
    EXPECT_TRUE(view.BanjiBox()->selectedItems().isEmpty());
    EXPECT_EQ(view.CountBox()->value(), 5);

    // A class whose lessons are all handed out leaves, and comes back on 0x52.
    doc.Xuanke("0000", "00102", "001", 3);
    host.UpdateAllViews(HINT_TEACHERXUANKE_ADD, nullptr, nullptr);
    EXPECT_EQ(BoxTexts(*view.BanjiBox()), Texts{"初一(1)"});
    doc.DeleteTeacherXuanke(doc.GetTeacherXuankeList().GetAt(doc.GetTeacherXuankeList().Find("0000", "00102", "001")), 1);
    EXPECT_EQ(BoxTexts(*view.BanjiBox()), (Texts{"初一(1)", "初一(2)"}));
}

TEST_F(HebankeViewTest, AddShowsTheLessonInBothListsAndDeleteUsesTheSchoolList) {
    view.AddButton()->click();
    EXPECT_EQ(host.messages.at(0).text, kHebankeNoSubject);

    Pick(*view.TeacherBox(), QStringLiteral("李四"));
    EXPECT_EQ(view.TeacherLabel()->text(), QStringLiteral("教师: 李四"));
    Pick(*view.SubjectBox(), QStringLiteral("数学 (正课)"));
    Pick(*view.BanjiBox(), QStringLiteral("初二(1)"));
    host.Clear();
    view.AddButton()->click();
    EXPECT_EQ(host.messages.at(0).text, kHebankeTooFewClasses);

    Pick(*view.BanjiBox(), QStringLiteral("初一(2)"), true);
    Pick(*view.JiaoshiBox(), QStringLiteral("机房"));
    view.CountBox()->setValue(4);
    host.Clear();
    view.AddButton()->click();
    EXPECT_TRUE(host.messages.empty());
    // Short names are the full ones here; each is followed by a blank.
    EXPECT_EQ(Rows(*view.TeacherRows()), Texts{"000|数学-正课|初一(2) 初二(1) |机房|4"});
    EXPECT_EQ(Rows(*view.SchoolRows()), Texts{"000|李四|数学-正课|初一(2) 初二(1) |机房|4"});
    EXPECT_EQ(BoxTexts(*view.BanjiBox()), (Texts{"初一(1)", "初一(2)", "初二(1)"}));
    EXPECT_EQ(view.CountBox()->value(), 0);

    // A second lesson without room type, then delete: the teacher's list plays no part.
    Pick(*view.BanjiBox(), QStringLiteral("初一(1)"));
    Pick(*view.BanjiBox(), QStringLiteral("初一(2)"), true);
    view.JiaoshiBox()->clearSelection();
    view.AddButton()->click();
    ASSERT_EQ(view.SchoolRows()->GetItemCount(), 2);
    EXPECT_EQ(Rows(*view.SchoolRows())[1], "001|李四|数学-正课|初一(1) 初一(2) ||1");
    view.TeacherRows()->SelectRow(0);
    host.Clear();
    view.DeleteButton()->click();
    EXPECT_EQ(host.messages.at(0).text, kHebankeNothingSelected);

    host.Clear();
    view.SchoolRows()->SelectRow(0);
    view.SchoolRows()->SelectRow(1, false);
    view.DeleteButton()->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(view.SchoolRows()->GetItemCount(), 0);
    EXPECT_EQ(view.TeacherRows()->GetItemCount(), 0);
    EXPECT_EQ(doc.GetHebankeList().GetTCount(), 0);
    const std::vector<int> codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_HEBANKE_DELETE), 1);
}

TEST_F(HebankeViewTest, CascadesWithTheLastRecordsSelectedLeaveConsistentLists) {
    doc.Hebanke({"000", "0002", "002", 1, 2, ""}, {"00101", "00102"});
    view.OnUpdate(nullptr, HINT_HEBANKE_ADD, nullptr);
    Pick(*view.TeacherBox(), QStringLiteral("王五"));  // the last teacher
    ASSERT_EQ(view.TeacherRows()->GetItemCount(), 1);
    Pick(*view.SubjectBox(), QStringLiteral("数学 (正课)"));
    Pick(*view.BanjiBox(), QStringLiteral("初二(1)"));  // the last class

    // The group delete removes its teachers (and their lessons) before the teacher hint.
    doc.DeleteJiaoyanzuInfo(doc.GetJiaoyanzuInfoList().GetById("001"), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(BoxTexts(*view.TeacherBox()), Texts{"张三"});
    EXPECT_EQ(view.TeacherRows()->GetItemCount(), 0);
    EXPECT_EQ(view.SchoolRows()->GetItemCount(), 0);

    // Lowering a grade's class count removes the selected last class.
    Pick(*view.BanjiBox(), QStringLiteral("初二(1)"));
    jgGradeInfo grade = doc.GetGradeInfoList().GetById("002");
    grade.banjinum = 0;
    doc.UpdateGradeInfo(grade, 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(BoxTexts(*view.BanjiBox()), (Texts{"初一(1)", "初一(2)"}));
    EXPECT_EQ(view.CountBox()->value(), 0);
}

TEST_F(HebankeViewTest, DeletedRoomTypeShowsAnEmptyCell) {
    // 机房 is required by no grade course, so its delete keeps the combined lesson.
    doc.Hebanke({"000", "0000", "002", 1, 2, "000"}, {"00101", "00102"});
    view.OnUpdate(nullptr, HINT_HEBANKE_ADD, nullptr);
    ASSERT_EQ(Rows(*view.SchoolRows()), Texts{"000|张三|数学-正课|初一(1) 初一(2) |机房|1"});
    doc.DeleteJiaoshiInfo(doc.GetJiaoshiInfoList().GetById("000"), 1);
    host.UpdateAllViews(HINT_HEBANKE_DELETE, nullptr, nullptr);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Rows(*view.SchoolRows()), Texts{"000|张三|数学-正课|初一(1) 初一(2) ||1"});
    EXPECT_EQ(BoxTexts(*view.JiaoshiBox()), Texts{"实验室"});
}

}  // namespace
