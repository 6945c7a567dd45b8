// The combined-class and odd/even-week lesson views in the running program on a fixture
// timetable: lessons added and deleted reach the file, and the engine places them.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QSpinBox>

#include <tuple>

#include "app/command_table.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "support/generated_school.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "views/assignment/danshuangke_view.h"
#include "views/assignment/hebanke_view.h"

namespace {

// This step is stricter than the shared one: the text must match exactly one entry, so a label
// shown twice fails. ASSERT_EQ returns from this helper only, so the test goes on after the
// failure is recorded.
void Pick(QListWidget& box, const QString& text, bool add = false) {
    const QList<QListWidgetItem*> found = box.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // With add set, the entry joins the selection already there; otherwise it becomes the current
    // item, as a plain click picks it.
    if (add)
        found.front()->setSelected(true);
    else
        box.setCurrentItem(found.front());
}

// Flattens each combined lesson of the working block to id|teacher|subject|num|banjishu|jiaoshi|
// followed by its classes, each with a trailing comma. A lesson with no room type leaves that
// field empty, as in "001|0002|001|1|2||00101,00102,".
std::vector<std::string> HebankeRows(const CourseDocData& d) {
    std::vector<std::string> out;
    const HebankeIndex& h = d.Hebanke.working;
    for (int i = 0; i < h.GetTCount(); ++i) {
        const jgHebankeT t = h.GetTAt(i);
        std::string row = t.id + "|" + t.teacher + "|" + t.subject + "|" + std::to_string(t.num) + "|" +
                          std::to_string(t.banjishu) + "|" + t.jiaoshi + "|";
        // The class rows of one lesson are read from the first to the last row carrying its id.
        // When FindFirstBById gives -1, the loop runs no step.
        for (int k = h.FindFirstBById(t.id); k >= 0 && k <= h.FindLastBById(t.id); ++k) row += h.GetBAt(k).banji + ",";
        out.push_back(row);
    }
    return out;
}

// Two grades of two classes; 语文 and 数学 (regular), 英语 (morning reading), 自习.
void BuildSchool(SchoolDoc& school) {
    school.Week(5, 1, 4, 4, 0);
    school.Grade("001", 2, "初一").Grade("002", 2, "初二");
    school.Class("00101", 40, "初一(1)").Class("00102", 40, "初一(2)");
    school.Class("00201", 40, "初二(1)").Class("00202", 40, "初二(2)");
    // The second field is the subject's kind; the views label kinds 1, 2 and 4 as 正课, 早读 and 自习.
    school.Subject("000", 1, "语文").Subject("001", 1, "数学").Subject("002", 2, "英语").Subject("003", 4, "自习");
    school.Group("000", "文科组");
    school.Teacher("0000", "张三", "000").Teacher("0001", "李四", "000").Teacher("0002", "王五", "000");
    school.RoomType("000", "机房").Room("0000001", 80);
    for (const char* g : {"001", "002"}) {
        school.GradeCourse(g, "000", 4).GradeCourse(g, "001", 4).GradeCourse(g, "002", 2).GradeCourse(g, "003", 2);
    }
    // 张三 already teaches 2 of the 4 语文 lessons of 初一(1). That leaves the 2 that cap the first
    // combined lesson below.
    school.Xuanke("0000", "00101", "000", 2).Xuanke("0001", "00201", "001", 4);
}

TEST(CombinedOddEvenFlow, CombinedLessonsReachTheFileAndTheEngine) {
    ProgramFixture program;
    SchoolDoc school;
    BuildSchool(school);
    ASSERT_TRUE(program.Start(school));

    auto* hebanke = program.OpenView<CHebankeView>(IDM_HEBANKE);
    ASSERT_NE(hebanke, nullptr);
    // Each call picks the teacher, the subject and the classes (the first alone, the rest added to
    // it), then sets the count and clicks Add.
    auto addCombined = [&](const QString& teacher, const QString& subject, std::vector<QString> classes,
                           const QString& jiaoshi, int count) {
        Pick(*hebanke->TeacherBox(), teacher);
        Pick(*hebanke->SubjectBox(), subject);
        for (std::size_t i = 0; i < classes.size(); ++i) Pick(*hebanke->BanjiBox(), classes[i], i > 0);
        // The room box keeps its selection between calls; without clearing it, 王五's lesson would
        // take 机房 from the call before.
        hebanke->JiaoshiBox()->clearSelection();
        if (!jiaoshi.isEmpty()) Pick(*hebanke->JiaoshiBox(), jiaoshi);
        hebanke->CountBox()->setValue(count);
        hebanke->AddButton()->click();
    };
    // 语文 of 初一(1) has 2 left: the count is bounded by it.
    addCombined(QStringLiteral("李四"), QStringLiteral("语文 (正课)"),
                {QStringLiteral("初一(1)"), QStringLiteral("初二(2)")}, QStringLiteral("机房"), 3);
    addCombined(QStringLiteral("王五"), QStringLiteral("数学 (正课)"),
                {QStringLiteral("初一(1)"), QStringLiteral("初一(2)")}, {}, 1);
    addCombined(QStringLiteral("张三"), QStringLiteral("英语 (早读)"),
                {QStringLiteral("初二(1)"), QStringLiteral("初二(2)")}, {}, 2);
    EXPECT_TRUE(program.host.messages.empty());
    ASSERT_EQ(hebanke->SchoolRows()->GetItemCount(), 3);
    // The school list is in teacher order: 张三's 英语 lesson "002" stands first.
    ASSERT_EQ(hebanke->SchoolRows()->GetItemText(0, 0), QStringLiteral("002"));
    // Deleting the selected row removes 张三's 英语 lesson. The file should then hold only lessons 000
    // and 001, whose ids are not renumbered.
    hebanke->SchoolRows()->SelectRow(0);
    hebanke->DeleteButton()->click();
    EXPECT_EQ(hebanke->SchoolRows()->GetItemCount(), 2);

    // The rows below come from the reopened document, so they show what the file kept.
    ASSERT_TRUE(program.SaveAndReopen());
    // 李四's 语文 lesson holds 2, not the 3 asked for, and room type 000 (机房); 王五's 数学 lesson has no
    // room type.
    EXPECT_EQ(HebankeRows(g_pCourseDoc->Data()),
              (std::vector<std::string>{"000|0001|000|2|2|000|00101,00202,", "001|0002|001|1|2||00101,00102,"}));
}

// Flattens each odd/even lesson to id|banji|num, then adds one subject/teacher/ds group per half
// in the order of its rows. A half with no teacher reads like "003//2".
std::vector<std::string> DanshuangkeRows(const CourseDocData& d) {
    std::vector<std::string> out;
    const DanshuangkeIndex& t = d.Danshuangke.working;
    for (int i = 0; i < t.GetBCount(); ++i) {
        const jgDanshuangKeB b = t.GetBAt(i);
        std::string row = b.id + "|" + b.banji + "|" + std::to_string(b.num);
        for (int k = t.FindFirstTById(b.id); k >= 0 && k <= t.FindLastTById(b.id); ++k) {
            const jgDanshuangKeT h = t.GetTAt(k);
            row += "|" + h.subject + "/" + h.teacher + "/" + std::to_string(h.ds);
        }
        out.push_back(row);
    }
    return out;
}

TEST(CombinedOddEvenFlow, OddEvenLessonsReachTheFileAndTheEngine) {
    ProgramFixture program;
    SchoolDoc school;
    BuildSchool(school);
    ASSERT_TRUE(program.Start(school));

    // One combined lesson with a classroom type, through its view.
    auto* hebanke = program.OpenView<CHebankeView>(IDM_HEBANKE);
    ASSERT_NE(hebanke, nullptr);
    Pick(*hebanke->TeacherBox(), QStringLiteral("王五"));
    Pick(*hebanke->SubjectBox(), QStringLiteral("数学 (正课)"));
    Pick(*hebanke->BanjiBox(), QStringLiteral("初一(1)"));
    Pick(*hebanke->BanjiBox(), QStringLiteral("初一(2)"), true);
    Pick(*hebanke->JiaoshiBox(), QStringLiteral("机房"));
    hebanke->CountBox()->setValue(2);
    hebanke->AddButton()->click();

    auto* view = program.OpenView<CDanshuangkeView>(IDM_DANSHUANGKE);
    ASSERT_NE(view, nullptr);
    // Each call picks the class. For each half it then picks the subject, clears the teacher box
    // and picks a teacher unless none is given, and sets the count, which the odd or even button
    // stores. Finally it adds the pair.
    auto addPair = [&](const QString& banji, const QString& odd, const QString& oddTeacher, const QString& even,
                       const QString& evenTeacher, int count) {
        Pick(*view->BanjiBox(), banji);
        for (const auto& [subject, teacher, button] :
             {std::tuple{odd, oddTeacher, view->SetOddButton()}, std::tuple{even, evenTeacher, view->SetEvenButton()}}) {
            Pick(*view->SubjectBox(), subject);
            view->TeacherBox()->clearSelection();
            if (!teacher.isEmpty()) Pick(*view->TeacherBox(), teacher);
            view->CountBox()->setValue(count);
            button->click();
        }
        view->AddButton()->click();
    };
    // A regular odd half with a self-study even half; then one more, deleted again.
    addPair(QStringLiteral("初一(2)"), QStringLiteral("语文 (正课)"), QStringLiteral("张三"),
            QStringLiteral("自习 (自习)"), {}, 1);
    addPair(QStringLiteral("初二(2)"), QStringLiteral("数学 (正课)"), QStringLiteral("李四"),
            QStringLiteral("语文 (正课)"), QStringLiteral("王五"), 2);
    EXPECT_TRUE(program.host.messages.empty());
    ASSERT_EQ(view->SchoolRows()->GetItemCount(), 2);
    // Row 1 holds the 初二(2) pair; after the delete, only the 初一(2) pair reaches the file.
    view->SchoolRows()->SelectRow(1);
    view->DeleteButton()->click();
    EXPECT_EQ(view->SchoolRows()->GetItemCount(), 1);

    ASSERT_TRUE(program.SaveAndReopen());
    CCourseDoc& doc = *g_pCourseDoc;
    EXPECT_EQ(DanshuangkeRows(doc.Data()), std::vector<std::string>{"000|00102|1|000/0000/1|003//2"});
    EXPECT_EQ(HebankeRows(doc.Data()), std::vector<std::string>{"000|0002|001|2|2|000|00101,00102,"});

    // The engine places the combined lesson in both classes at one slot and the odd/even
    // lesson as lessons of its class.
    const BanjiInfoIndex classes = doc.Data().BanjiInfo.working;
    // The engine works on the reopened document with every class inserted and a CountingRandom as
    // its random source; Reset comes before Run.
    CoursePaike engine(&doc);
    for (int b = 0; b < classes.GetCount(); ++b) engine.m_Banji.Insert(classes.GetAt(b));
    engine.SetRandom(std::make_unique<CountingRandom>());
    engine.Reset();
    engine.Run();
    // Teacher assignments 2 + 4, self-study 2 in each of four classes, combined 2, odd/even 1.
    EXPECT_EQ(engine.m_Progress.total.load(), 6 + 8 + 2 + 1);
    EXPECT_EQ(engine.m_Progress.placed.load(), engine.m_Progress.total.load());
    EXPECT_EQ(CheckRunInvariants(doc, engine), std::vector<std::string>{});
    int combined = 0, oddEven = 0;
    const CourseAllIndex& lessons = engine.m_pWorkDoc->Data().CourseAll.working;
    for (int i = 0; i < lessons.GetCount(); ++i) {
        // Type 2 marks a combined lesson and type 3 an odd/even one in the work document's lesson
        // list.
        combined += lessons.GetAtById(i).type == 2;
        oddEven += lessons.GetAtById(i).type == 3;
    }
    // The 2 combined lessons stand once in each of the two 初一 classes, which gives 4 entries.
    EXPECT_EQ(combined, 2 * 2);
    EXPECT_EQ(oddEven, 2);  // one lesson per week half
}

}  // namespace
