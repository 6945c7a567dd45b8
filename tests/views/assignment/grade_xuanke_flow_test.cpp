// The grade course view in the running program on a fixture timetable: courses added,
// deleted and imported reach the file, and the engine schedules what they ask for.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/command_table.h"
#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "platform/workbook/workbook.h"
#include "support/generated_school.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "support/test_sheets.h"
#include "views/assignment/grade_xuanke_view.h"

namespace {

// Returns the first push button in the view whose text matches exactly, or null when none does;
// callers click the result without a check, so the text must match a button of the view.
QPushButton* Button(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Needs exactly one exact match; when the ASSERT fails it leaves only this helper, and the caller
// goes on.
void Choose(QListWidget& box, const QString& text) {
    const QList<QListWidgetItem*> found = box.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    box.setCurrentItem(found.front());
}

void Add(CGradeXuankeView& view, const QString& grade, const QString& subject, const QString& count,
         const QString& jiaoshi = {}) {
    Choose(*view.GradeBox(), grade);
    Choose(*view.SubjectBox(), subject);
    // Clears the classroom type before an optional pick, so a type chosen for an earlier course
    // does not carry over to one that asks for none.
    view.JiaoshiBox()->clearSelection();
    if (!jiaoshi.isEmpty()) Choose(*view.JiaoshiBox(), jiaoshi);
    view.CountEdit()->Edit()->setText(count);
    Button(view, QStringLiteral("增加"))->click();
}

// Flattens the working grade-course table, in table order, into "grade|subject|num|jiaoshi"
// strings; an empty classroom type leaves a trailing bar, as in "001|000|5|".
std::vector<std::string> GradeCourses(const CourseDocData& d) {
    std::vector<std::string> out;
    const GradeXuankeIndex& t = d.GradeXuanke.working;
    for (int i = 0; i < t.GetCount(); ++i) {
        const jgGradeXuanke& r = t.GetAt(i);
        out.push_back(r.grade + "|" + r.subject + "|" + std::to_string(r.num) + "|" + r.jiaoshi);
    }
    return out;
}

TEST(GradeXuankeFlow, CoursesEnteredInTheViewReachTheFileAndTheEngine) {
    ProgramFixture program;
    SchoolDoc school;
    // 初一 gets two classes and 初二 one, which the lesson counts below multiply by.
    school.Week(5, 0, 4, 4, 0);
    school.Grade("001", 2, "初一").Grade("002", 1, "初二");
    school.Class("00101").Class("00102").Class("00201");
    school.Subject("000", 1, "语文").Subject("001", 1, "数学").Subject("002", 1, "物理").Subject("003", 4, "自习");
    school.RoomType("000", "实验室").Room("0000001", 50).Room("0000002", 50);
    for (int t = 0; t < 7; ++t) school.Teacher("000" + std::to_string(t));
    // The only course there at start: 初一 语文, 5 a week.
    school.GradeCourse("001", "000", 5);
    ASSERT_TRUE(program.Start(school));

    auto* view = program.OpenView<CGradeXuankeView>(IDM_GRADEXUANKE);
    ASSERT_NE(view, nullptr);
    // With no grade chosen, the list shows that single preexisting row.
    EXPECT_EQ(view->List()->GetItemCount(), 1);
    Add(*view, QStringLiteral("初一"), QStringLiteral("数学 (正课)"), QStringLiteral("4"), QStringLiteral("实验室"));
    Add(*view, QStringLiteral("初一"), QStringLiteral("自习 (自习)"), QStringLiteral("2"));
    Add(*view, QStringLiteral("初二"), QStringLiteral("语文 (正课)"), QStringLiteral("3"));
    EXPECT_TRUE(program.host.messages.empty());
    // The grade box still holds 初二, so only its new 语文 row is listed.
    ASSERT_EQ(view->List()->GetItemCount(), 1);  // 初二's
    view->List()->SelectRow(0);
    // The answer is queued before the click, so the confirmation gets Yes; the check of pending
    // answers shows the question was asked.
    program.host.Answer(MsgResult::Yes);
    Button(*view, QStringLiteral("删除"))->click();
    EXPECT_EQ(program.host.PendingAnswers(), 0u);
    EXPECT_EQ(view->List()->GetItemCount(), 0);

    // A matrix: 初一 语文 is there already, 初一 物理 and 初二 语文 are new.
    Workbook wb = Workbook::create();
    // Row 1 holds the subject headers and column 1 the grade headers, each as "name\r\nID"; each
    // cell where they cross holds a count. 初二 物理 is left empty, so 初一 物理 3 and 初二 语文 6 are new,
    // and 初一 语文 already exists and keeps its 5.
    wb.setText(1, 2, "语文 (正课)\r\n000");
    wb.setText(1, 3, "物理 (正课)\r\n002");
    wb.setText(2, 1, "初一\r\n001");
    wb.setNumber(2, 2, 9);
    wb.setNumber(2, 3, 3);
    wb.setText(3, 1, "初二\r\n002");
    wb.setNumber(3, 2, 6);
    const std::string matrix = (program.File().parent_path() / "年级选课表.xlsx").string();
    // The save counts as done when it returns false.
    ASSERT_FALSE(wb.save(matrix));
    program.AnswerFileDialog(matrix);
    program.host.Clear();
    Button(*view, QStringLiteral("导入"))->click();
    ASSERT_EQ(program.host.messages.size(), 1u);
    EXPECT_EQ(program.host.messages[0].text, "共导入成功2门任课\r\n有1门任课已有");
    EXPECT_EQ(view->List()->GetItemCount(), 1);  // still by 初二
    // A sheet typed by hand: names without IDs, a count in full-width digits.
    const std::string byHand = (program.File().parent_path() / "年级选课(手填).xlsx").string();
    // 初二 语文 now exists, so this sheet adds only 数学 for 初二 and reports one course already there.
    ASSERT_FALSE(GridOf({{"年级", "语文", "数学"}, {"初二", 6.0, "\xEF\xBC\x94"}}).save(byHand));
    program.AnswerFileDialog(byHand);
    program.host.Clear();
    Button(*view, QStringLiteral("导入"))->click();
    ASSERT_EQ(program.host.messages.size(), 1u);
    EXPECT_EQ(program.host.messages[0].text, "共导入成功1门任课\r\n有1门任课已有");
    // A second click brings the open window forward.
    EXPECT_EQ(program.OpenView<CGradeXuankeView>(IDM_GRADEXUANKE), view);

    // The table checked below is the one read back from the saved file.
    ASSERT_TRUE(program.SaveAndReopen());
    // 001|001|4|000 keeps the ID of 实验室 chosen in the view.
    const std::vector<std::string> expected = {"001|000|5|", "001|001|4|000", "001|002|3|", "001|003|2|",
                                               "002|000|6|", "002|001|4|"};
    EXPECT_EQ(GradeCourses(g_pCourseDoc->Data()), expected);

    // Teachers for every regular course of every class; the engine then has those
    // lessons and each class's self-study lessons to place, and places them all.
    CCourseDoc& doc = *g_pCourseDoc;
    // These are copies, so adding teacher courses in the loop does not change what is iterated.
    const BanjiInfoIndex classes = doc.Data().BanjiInfo.working;
    const GradeXuankeIndex courses = doc.Data().GradeXuanke.working;
    int teacher = 0, assigned = 0, selfStudy = 0;
    for (int b = 0; b < classes.GetCount(); ++b) {
        const std::string banji = classes.GetAt(b).ID;
        for (int i = 0; i < courses.GetCount(); ++i) {
            const jgGradeXuanke& c = courses.GetAt(i);
            // A class ID starts with its grade's three-digit ID, so 00101 belongs to 001.
            if (c.grade != banji.substr(0, 3)) continue;
            // Self-study gets no teacher, but its lessons are still counted as lessons to place.
            if (c.subject == "003") {
                selfStudy += c.num;
                continue;
            }
            // Teachers are handed out in turn over 0000 to 0006.
            doc.AddTeacherXuanke(jgTeacherXuanke{"000" + std::to_string(teacher++ % 7), banji, c.subject, c.num}, 0);
            assigned += c.num;
        }
    }
    // 初一's two classes each take 语文 5, 数学 4 and 物理 3 (24); 初二's class takes 语文 6 and 数学 4 (10), so
    // 34 in all.
    EXPECT_EQ(assigned, 2 * (5 + 4 + 3) + 6 + 4);
    EXPECT_EQ(selfStudy, 2 * 2);
    CoursePaike engine(&doc);
    for (int b = 0; b < classes.GetCount(); ++b) engine.m_Banji.Insert(classes.GetAt(b));
    engine.SetRandom(std::make_unique<CountingRandom>());
    engine.Reset();
    engine.Run();
    // 34 taught lessons plus 4 of self-study gives 38, and all of them must be placed.
    EXPECT_EQ(engine.m_Progress.total.load(), assigned + selfStudy);
    EXPECT_EQ(engine.m_Progress.placed.load(), assigned + selfStudy);
    EXPECT_EQ(CheckRunInvariants(doc, engine), std::vector<std::string>{});
}

}  // namespace
