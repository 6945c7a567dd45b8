// The teacher course-assignment view on a small school: the selection chain, add, delete,
// the floating dialogs, the workbook round trip and the document's cascades.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cstdlib>

#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc_hint.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/workbook/workbook_show.h"
#include "support/qt/view_on_school_test.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"
#include "views/assignment/display_all_kecheng.h"
#include "views/assignment/display_gongzuoliang_dlg.h"
#include "views/assignment/teacher_xuanke_view.h"

namespace {

std::vector<std::string> Texts(const QListWidget& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.count(); ++i) out.push_back(box.item(i)->text().toStdString());
    return out;
}

// Joins the first four columns of each row with "|", as in "数学|李四|3|正课".
std::vector<std::string> Rows(const CQorListCtrl& list) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::string row;
        for (int c = 0; c < 4; ++c) row += (c ? "|" : "") + list.GetItemText(r, c).toStdString();
        out.push_back(row);
    }
    return out;
}

// Makes the first row with this exact text current. When no row matches, it records a failure but
// lets the test go on.
void Pick(QListWidget& box, const QString& text) {
    for (int i = 0; i < box.count(); ++i)
        if (box.item(i)->text() == text) {
            box.setCurrentRow(i);
            return;
        }
    ADD_FAILURE() << "no entry " << text.toStdString();
}

class TeacherXuankeViewTest : public ViewOnSchoolTest<CTeacherXuankeView> {
protected:
    void SetUp() override {
        ViewOnSchoolTest::SetUp();
        // Grade 001 has two classes. Its courses are 语文 5, 数学 4 and 自习 2 lessons; 英语 is not a
        // course of the grade.
        doc.Grade("001", 2, "初一");
        doc.Class("00101", 40, "初一(1)").Class("00102", 40, "初一(2)");
        doc.Subject("001", 1, "语文").Subject("002", 1, "数学").Subject("003", 4, "自习").Subject("004", 2, "英语");
        doc.GradeCourse("001", "001", 5).GradeCourse("001", "002", 4).GradeCourse("001", "003", 2);
        doc.Group("000", "语文组").Group("001", "数学组");
        doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "001").Teacher("0002", "王五", "001");
        // 王五 heads class 00102, which the cascade test relies on.
        doc.HeadTeacher("00102", "0002");
        // 李四 already teaches 3 of 数学's 4 lessons in 00101, leaving one free.
        doc.Xuanke("0001", "00101", "002", 3);
        // Opens the view only after the school is complete, so its lists start full.
        Open();
    }
    // Sorts the rows so that comparisons do not depend on the document's order.
    std::vector<std::string> Assignments() const {
        std::vector<std::string> out;
        const auto t = doc.GetTeacherXuankeList();
        for (int i = 0; i < t.GetCount(); ++i) {
            const jgTeacherXuanke r = t.GetAt(i);
            out.push_back(r.teacher + "|" + r.banji + "|" + r.subject + "|" + std::to_string(r.num));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(TeacherXuankeViewTest, SelectionChainFillsListsLabelsAndCount) {
    std::vector<std::string> groups;
    for (int i = 0; i < view.GroupFilter()->count(); ++i) groups.push_back(view.GroupFilter()->itemText(i).toStdString());
    std::vector<std::string> sorted = groups;
    std::sort(sorted.begin(), sorted.end());  // UTF-8 byte order is code point order
    EXPECT_EQ(groups, sorted);
    // Three entries for the two groups.
    EXPECT_EQ(groups.size(), 3u);
    EXPECT_EQ(view.GroupFilter()->currentIndex(), -1);
    std::vector<std::string> teachers = Texts(*view.TeacherBox());
    std::sort(teachers.begin(), teachers.end());
    EXPECT_EQ(teachers, (std::vector<std::string>{"张三", "李四", "王五"}));
    EXPECT_EQ(Texts(*view.BanjiBox()), (std::vector<std::string>{"初一(1)", "初一(2)"}));
    // No class is chosen yet, so no subject is offered.
    EXPECT_EQ(view.SubjectBox()->count(), 0);
    EXPECT_EQ(view.TeacherRows()->columnCount(), 4);

    // Free lessons: 语文 5 − 0 = 5, 数学 4 − 3 = 1, and 英语 has no grade course. Only subjects with a
    // free lesson are listed.
    Pick(*view.BanjiBox(), QStringLiteral("初一(1)"));
    // 数学 has one free lesson, 英语 none, self-study never.
    EXPECT_EQ(Texts(*view.SubjectBox()), (std::vector<std::string>{"数学 (正课)", "语文 (正课)"}));
    // The class rows list taken lessons and 自习 without a teacher.
    EXPECT_EQ(Rows(*view.BanjiRows()), (std::vector<std::string>{"数学|李四|3|正课", "自习||2|自习"}));
    EXPECT_EQ(view.BanjiLabel()->text(), QStringLiteral("班级:初一(1)  00101"));
    // With no subject chosen, the count box allows no lessons.
    EXPECT_EQ(view.CountBox()->maximum(), 0);

    Pick(*view.SubjectBox(), QStringLiteral("数学 (正课)"));
    EXPECT_EQ(view.CountBox()->minimum(), 1);
    // The range is 1 to the subject's free lessons; for 数学 that is 1.
    EXPECT_EQ(view.CountBox()->maximum(), 1);
    EXPECT_EQ(view.CountBox()->value(), 1);

    Pick(*view.TeacherBox(), QStringLiteral("李四"));
    EXPECT_EQ(view.TeacherLabel()->text(), QStringLiteral("教师:李四  0001"));
    EXPECT_EQ(Rows(*view.TeacherRows()), std::vector<std::string>{"数学|初一(1)|3|正课"});
    EXPECT_FALSE(view.TotalsEdit()->toPlainText().isEmpty());

    // The group filter refills the teachers only; list 1044 keeps its teacher.
    view.GroupFilter()->setCurrentIndex(view.GroupFilter()->findText(QStringLiteral("语文组")));
    // The signal is sent by hand because setCurrentIndex alone does not emit activated.
    Q_EMIT view.GroupFilter()->activated(view.GroupFilter()->currentIndex());
    EXPECT_EQ(Texts(*view.TeacherBox()), std::vector<std::string>{"张三"});
    EXPECT_EQ(view.TeacherRows()->GetItemCount(), 1);
}

TEST_F(TeacherXuankeViewTest, AddRefusesThenAddsAndDoubleClickTakesAllFreeLessons) {
    // 增加 needs a teacher, a class and a subject, and only reports otherwise.
    view.Button(QStringLiteral("增加"))->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kTeacherXuankeNoSelection);

    Pick(*view.TeacherBox(), QStringLiteral("张三"));
    Pick(*view.BanjiBox(), QStringLiteral("初一(1)"));
    Pick(*view.SubjectBox(), QStringLiteral("语文 (正课)"));
    view.CountBox()->setValue(2);
    host.Clear();
    view.Button(QStringLiteral("增加"))->click();
    EXPECT_TRUE(host.messages.empty());
    // 张三 takes 2 of 语文's 5 lessons, and 李四's row is unchanged.
    EXPECT_EQ(Assignments(), (std::vector<std::string>{"0000|00101|001|2", "0001|00101|002|3"}));
    EXPECT_EQ(Rows(*view.TeacherRows()), std::vector<std::string>{"语文|初一(1)|2|正课"});
    // The count is reset after each add.
    EXPECT_EQ(view.CountBox()->value(), 0);
    // 语文 stays listed with 3 lessons still free.
    EXPECT_EQ(Texts(*view.SubjectBox()), (std::vector<std::string>{"数学 (正课)", "语文 (正课)"}));

    // An existing assignment is never increased.
    Pick(*view.SubjectBox(), QStringLiteral("语文 (正课)"));
    host.Clear();
    view.Button(QStringLiteral("增加"))->click();
    EXPECT_EQ(host.messages.at(0).text, kTeacherXuankeExists);

    // A double click takes every free lesson: 数学's last one goes to 张三, and it leaves the list.
    Pick(*view.SubjectBox(), QStringLiteral("数学 (正课)"));
    // The double click takes the free lessons without touching the count box.
    Q_EMIT view.SubjectBox()->itemDoubleClicked(view.SubjectBox()->currentItem());
    EXPECT_EQ(Assignments(),
              (std::vector<std::string>{"0000|00101|001|2", "0000|00101|002|1", "0001|00101|002|3"}));
    // 数学 now has 0 free lessons, so it leaves the list.
    EXPECT_EQ(Texts(*view.SubjectBox()), std::vector<std::string>{"语文 (正课)"});
}

TEST_F(TeacherXuankeViewTest, DeletesCollectedRowsAfterTheWarning) {
    // 李四 now has two rows, in 00101 and 00102.
    doc.Xuanke("0001", "00102", "002", 4);
    Pick(*view.TeacherBox(), QStringLiteral("李四"));
    Pick(*view.BanjiBox(), QStringLiteral("初一(1)"));

    // With no teacher row selected, the delete only reports an error.
    view.Button(QStringLiteral("删除教师任课"))->click();
    EXPECT_EQ(host.messages.at(0).text, kTeacherXuankeNoTeacherRow);

    // The self-study row of list 1046 is never collected.
    host.Clear();
    // Row 1 of the class rows is the 自习 row.
    view.BanjiRows()->SelectRow(1);
    view.Button(QStringLiteral("删除班级任课"))->click();
    EXPECT_EQ(host.messages.at(0).text, kTeacherXuankeNoBanjiRow);

    host.Clear();
    view.TeacherRows()->SelectRow(0);
    // The second call adds row 1 to the selection rather than replacing it.
    view.TeacherRows()->SelectRow(1, false);
    host.Answer(MsgResult::No);
    // Answering No leaves both rows in place.
    view.Button(QStringLiteral("删除教师任课"))->click();
    EXPECT_EQ(Assignments().size(), 2u);

    host.Clear();
    view.TeacherRows()->SelectRow(0);
    view.TeacherRows()->SelectRow(1, false);
    host.Answer(MsgResult::Yes);
    view.Button(QStringLiteral("删除教师任课"))->click();
    // One question covers both rows.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kTeacherXuankeDeleteQuestion);
    EXPECT_TRUE(Assignments().empty());
    EXPECT_EQ(view.TeacherRows()->GetItemCount(), 0);
    // Only the 自习 row remains for the class.
    EXPECT_EQ(Rows(*view.BanjiRows()), std::vector<std::string>{"自习||2|自习"});
    const std::vector<int> codes = host.HintCodes();
    // Both rows go out under a single delete hint.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_TEACHERXUANKE_DELETE), 1);

    // 删除所有任课 asks even on an empty table and then sends nothing.
    host.Clear();
    host.Answer(MsgResult::Yes);
    view.Button(QStringLiteral("删除所有任课"))->click();
    EXPECT_EQ(host.messages.at(0).text, kTeacherXuankeDeleteAllQuestion);
    EXPECT_TRUE(host.HintCodes().empty());
}

TEST_F(TeacherXuankeViewTest, CheckBoxesAndDialogsAgree) {
    EXPECT_FALSE(view.WorkloadDialog()->isVisible());
    view.ShowWorkloadCheck()->click();
    EXPECT_TRUE(view.ShowWorkloadCheck()->isChecked());
    EXPECT_TRUE(view.WorkloadDialog()->isVisible());
    // At least the three teachers and the school are shown.
    EXPECT_GE(view.WorkloadDialog()->List()->GetItemCount(), 3);  // the teachers and the school
    view.ShowAllKechengCheck()->click();
    EXPECT_TRUE(view.AllKechengDialog()->isVisible());
    // Both dialogs open at the same size.
    EXPECT_EQ(view.AllKechengDialog()->size(), view.WorkloadDialog()->size());

    // Closing the dialog from its own side also clears its check box.
    Q_EMIT view.WorkloadDialog()->closeRequested();
    EXPECT_FALSE(view.WorkloadDialog()->isVisible());
    EXPECT_FALSE(view.ShowWorkloadCheck()->isChecked());
    // A second click on the check box hides the dialog again.
    view.ShowAllKechengCheck()->click();
    EXPECT_FALSE(view.AllKechengDialog()->isVisible());
    EXPECT_FALSE(view.ShowAllKechengCheck()->isChecked());
    view.ShowWorkloadCheck()->click();
    EXPECT_TRUE(view.WorkloadDialog()->isVisible());
    // Hidden so the dialog is not left on screen after the test.
    view.WorkloadDialog()->hide();
}

TEST_F(TeacherXuankeViewTest, CascadesWithTheLastRecordsSelectedLeaveConsistentLists) {
    Pick(*view.TeacherBox(), QStringLiteral("王五"));  // 0002, the last teacher, heads 00102
    Pick(*view.BanjiBox(), QStringLiteral("初一(2)"));
    // The group delete removes 0001 and 0002 (notify 0) before the teacher hint.
    doc.DeleteJiaoyanzuInfo(doc.GetJiaoyanzuInfoList().GetById("001"), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.GetBanzhurenList().GetCount(), 0);
    EXPECT_TRUE(Assignments().empty());
    // Only the remaining group's teacher is left.
    EXPECT_EQ(Texts(*view.TeacherBox()), std::vector<std::string>{"张三"});

    // Lowering the grade's class count removes the selected last class.
    Pick(*view.BanjiBox(), QStringLiteral("初一(2)"));
    jgGradeInfo grade = doc.GetGradeInfoList().GetById("001");
    grade.banjinum = 1;
    // One class remains, so 初一(2) is removed while selected and its rows are cleared.
    doc.UpdateGradeInfo(grade, 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Texts(*view.BanjiBox()), std::vector<std::string>{"初一(1)"});
    EXPECT_EQ(view.BanjiRows()->GetItemCount(), 0);
}

TEST_F(TeacherXuankeViewTest, ExportedGridImportsBack) {
    TempDir dir;
    // The exports go to the directory named by this variable. It is unset straight away so later
    // tests export elsewhere.
    setenv(kExportDirVariable, dir.path().c_str(), 1);
    view.Button(QStringLiteral("导出选课1"))->click();
    view.Button(QStringLiteral("导出工作量"))->click();
    unsetenv(kExportDirVariable);
    const auto file = dir / "教师选课表.xlsx";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(dir / "教师工作量.xlsx"));

    host.Answer(MsgResult::Yes);
    // The table is emptied so the import has something to bring back.
    view.Button(QStringLiteral("删除所有任课"))->click();
    ASSERT_TRUE(Assignments().empty());

    QString caption;
    // The file dialog is replaced: it records its title and returns the exported file.
    CCourseFileDlg::SetSeam([&](QFileDialog& d) -> std::optional<std::string> {
        caption = d.windowTitle();
        return file.string();
    });
    host.Clear();
    view.Button(QStringLiteral("导入选课1"))->click();
    // The real dialog is restored for later tests.
    CCourseFileDlg::SetSeam(nullptr);
    EXPECT_EQ(caption, QStringLiteral("导入教师选课"));
    ASSERT_EQ(host.messages.size(), 1u);
    // One assignment was imported and none was already present.
    EXPECT_EQ(host.messages[0].text, "共导入成功1门任课\r\n有0门任课已有");
    // The round trip restores 李四's single row exactly.
    EXPECT_EQ(Assignments(), std::vector<std::string>{"0001|00101|002|3"});
}

}  // namespace
