// A lesson naming a subject, teacher, class or classroom missing from its table, met by the
// commands that act on one lesson: picking it in 人工调课, showing its class, teacher or
// classroom from the cell menu, adding a substitute for it, counting its subject's spread.
// Each names the fault once in Chinese under "错误提示" and changes nothing; a move onto it
// is refused with the same words in the tip.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>

#include "app/command_table.h"
#include "controls/add_daike_course_button.h"
#include "controls/display_course_button.h"
#include "controls/display_course_ctrl.h"
#include "controls/menu_exec.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "platform/globals.h"
#include "scheduling/core/tiaoke_pick.h"
#include "scheduling/tiaoke_view.h"
#include "substitute/add_daike_dlg.h"
#include "substitute/daike_view.h"
#include "substitute/subject_fenbu_view.h"
#include "support/qt/program_fixture.h"
#include "support/qt/window_walker.h"
#include "support/school_builder.h"

namespace {

// Lesson 00009 of the walk's school on Wednesday's first period, 初一(1)班 with 张伟 (语文),
// with one reference broken.
struct BrokenLesson {
    const char* name;
    const char* banji;
    const char* subject;
    const char* teacher;
    const char* room;
    // The exact text expected both in the one error message box and from CheckCell when the lesson
    // is the target of a move.
    const char* message;
};

// Apart from the broken field, each case uses the lesson's working references: class 00101,
// subject 001 and teacher 0001. The message names the field and the bad id, so each of the four
// messages is distinct.
const BrokenLesson kSubject{"subject", "00101", "099", "0001", "", "课程表数据有误: 课程 00009 的科目 099 不存在."};
const BrokenLesson kTeacher{"teacher", "00101", "001", "0099", "", "课程表数据有误: 课程 00009 的教师 0099 不存在."};
const BrokenLesson kClass{"class", "00109", "001", "0001", "", "课程表数据有误: 课程 00009 的班级 00109 不存在."};
const BrokenLesson kRoom{"room", "00101", "001", "0001", "00199", "课程表数据有误: 课程 00009 的教室 00199 不存在."};

// The one slot every command acts on. Cell looks it up in the 人工调课 grid, and the substitute dialog
// looks it up through its own Cell.
const Timeslice kSlot = Ts(3, 1, 1);

// Builds the named school, adds lesson 00009 with the broken reference, and sets the term start
// and one leave type in both the stored and the working copy. The ASSERT inside this void helper
// only returns from the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as
// well.
void StartWith(ProgramFixture& program, const BrokenLesson& b) {
    SchoolDoc school;
    BuildNamedSchool(school);
    jgCourseAll l;
    // Comma expressions, so all five fields are set in one statement from the case.
    l.id = "00009", l.banji = b.banji, l.subject = b.subject, l.teacher = b.teacher, l.JiaoshiBanji = b.room;
    l.ts = kSlot, l.type = 1;
    school.Lesson(l);
    // Wednesday 2026-09-09 is day 3 of the term's first week; one leave type.
    for (SchoolStructure* s : {&school.Mut().storedSchool, &school.Mut().workingSchool})
        s->info.KaixueRiqi = DateTime::FromFields(2026, 9, 7);
    // Both copies get the leave type so that the substitute dialog can find 病假 by its text.
    for (QingjiaXingzhiIndex* t : {&school.Mut().QingjiaXingzhi.stored, &school.Mut().QingjiaXingzhi.working})
        t->Insert(jgQingjiaXingzhi{"000", "病假", ""});
    // From here IsChanged is false, so any change made by a refused command shows up in the final
    // check.
    school.MarkSaved();
    ASSERT_TRUE(program.Start(school));
}

// setCurrentIndex alone does not emit activated, so the signal is emitted by hand to make the view
// load the chosen timetable. A missing id fails with that id in the message.
void Choose(QComboBox& box, const std::string& id) {
    const int i = box.findData(QString::fromStdString(id));
    ASSERT_GE(i, 0) << id;
    box.setCurrentIndex(i);
    Q_EMIT box.activated(i);
}

// Exactly one item may match the text. Two matches would make the pick ambiguous, so that case
// fails too.
void Pick(QListWidget& list, const QString& text) {
    const auto found = list.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list.setCurrentItem(found.front());
}

// 人工调课 showing the broken lesson: its class's timetable, or 张伟's when the class is gone.
CTiaokeView* OpenTiaoke(ProgramFixture& program, const BrokenLesson& b) {
    // A view that fails to open gives nullptr, and callers check for it.
    auto* view = program.OpenView<CTiaokeView>(IDM_TIAOKE);
    if (!view) return nullptr;
    // Only kClass has class 00109, which no chooser can show, so the lesson is reached through
    // teacher 0001's timetable instead. The comparison is by content, not by pointer.
    if (b.banji == std::string(kClass.banji)) Choose(*view->TeacherChooser(), "0001");
    else Choose(*view->BanjiChooser(), "00101");
    return view;
}

// FindButton gives a negative index when the grid has no button for the slot, which becomes
// nullptr here.
CDisplayCourseButton* Cell(CTiaokeView& view, const Timeslice& ts) {
    const int i = view.Grid()->FindButton(ts.day, ts.period, ts.wubie);
    return i < 0 ? nullptr : view.Grid()->buttons[static_cast<std::size_t>(i)];
}

// One command on the broken lesson, with its own check that nothing came of it.
using Command = std::function<void(ProgramFixture&, const BrokenLesson&)>;

// The first click on a cell normally picks its lesson. Here nothing may be picked and the stage
// stays at none, while the caller checks for the one message.
void PickForAMove(ProgramFixture& program, const BrokenLesson& b) {
    CTiaokeView* view = OpenTiaoke(program, b);
    ASSERT_NE(view, nullptr);
    CDisplayCourseButton* cell = Cell(*view, kSlot);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->lesson.id, "00009");
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_EQ(view->Picked(), nullptr);
    EXPECT_EQ(view->Stage(), tiaoke::kStageNone);
}

// The cell menu's command that shows the record the lesson lacks.
Command ShowFromTheMenu(int command) {
    return [command](ProgramFixture& program, const BrokenLesson& b) {
        CTiaokeView* view = OpenTiaoke(program, b);
        ASSERT_NE(view, nullptr);
        CDisplayCourseButton* cell = Cell(*view, kSlot);
        ASSERT_NE(cell, nullptr);
        const int mode = view->Mode();
        // The hook answers the menu with the command without showing it. It is cleared straight
        // after, so no later right-click is answered by it.
        qor::SetCellMenuHook([command](QMenu&, QPoint) { return command; });
        QTest::mouseClick(cell, Qt::RightButton);
        qor::SetCellMenuHook(nullptr);
        // Showing a record would open a small timetable of a class, teacher or classroom, or
        // switch the view's mode; neither may happen.
        const CGuanliXiaokebiao& minis = view->Xiaokebiao();
        EXPECT_TRUE(minis.banjis.empty() && minis.teachers.empty() && minis.jiaoshiBanjis.empty());
        EXPECT_EQ(view->Mode(), mode);
    };
}

// Counts the substitute records first, then fills the dialog as a user would: the teacher on
// leave, the broken lesson's cell, the lesson's date, the leave type and a substitute. Adding must
// leave the count unchanged.
void AddSubstitute(ProgramFixture& program, const BrokenLesson&) {
    const int records = g_pCourseDoc->Data().Daike.working.GetCount();
    auto* view = program.OpenView<CDaikeView>(IDM_DAIKE);
    ASSERT_NE(view, nullptr);
    view->OnBnClickedZengjia();
    CAddDaikeDlg* dlg = view->AddDialog();
    ASSERT_NE(dlg, nullptr);
    Pick(*dlg->QingjiaTeacherList(), QStringLiteral("张伟"));
    CAddDaikeCourseButton* cell = dlg->Cell(kSlot);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->lesson.id, "00009");
    // Marks the cell chosen directly rather than by a click.
    cell->selected = 1;
    dlg->DateEdit()->setDate(QDate(2026, 9, 9));
    dlg->XingzhiCombo()->setCurrentIndex(dlg->XingzhiCombo()->findText(QStringLiteral("病假")));
    dlg->SameClassCheck()->setChecked(false);
    Pick(*dlg->DaikeTeacherList(), QStringLiteral("王秀英"));
    dlg->AddButton()->click();
    EXPECT_EQ(g_pCourseDoc->Data().Daike.working.GetCount(), records);
}

// Counting the spread of 语文 touches the broken lesson; the result list must stay empty.
void CountSubjectSpread(ProgramFixture& program, const BrokenLesson&) {
    auto* view = program.OpenView<CSubjectFenbuView>(IDM_SUBJECTFENBU);
    ASSERT_NE(view, nullptr);
    Pick(*view->SubjectList(), QStringLiteral("语文[正课]"));
    view->CountButton()->click();
    EXPECT_TRUE(view->FenbuList().empty());
}

// One row of the parameter table: a label for the command, the broken lesson it meets and the code
// that runs it.
struct FaultCase {
    const char* command;
    const BrokenLesson* broken;
    Command run;
};

// gtest uses this to print a parameter in failure output, e.g. "pick of a lesson without its
// teacher".
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.command << " of a lesson without its " << c.broken->name; }

class LessonFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LessonFaults, TheFaultIsNamedOnceAndNothingChanges) {
    const FaultCase& c = GetParam();
    ProgramFixture program;
    ASSERT_NO_FATAL_FAILURE(StartWith(program, *c.broken));
    // Counting starts after start-up, so messages from loading the school are not counted against
    // the command.
    const std::size_t before = program.host.messages.size();
    ASSERT_NO_FATAL_FAILURE(c.run(program, *c.broken));
    // Exactly one more message, so a fault reported twice, or not at all, fails.
    ASSERT_EQ(program.host.messages.size(), before + 1);
    EXPECT_EQ(program.host.messages.back().text, c.broken->message);
    EXPECT_EQ(program.host.messages.back().caption, "错误提示");
    EXPECT_FALSE(g_pCourseDoc->IsChanged());
}

// The name generator joins label and field, e.g. pick_subject and add_substitute_class. Each pair
// in the table is distinct, so the names are unique as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    EveryCommandOnTheLesson, LessonFaults,
    ::testing::Values(FaultCase{"pick", &kSubject, PickForAMove}, FaultCase{"pick", &kTeacher, PickForAMove},
                      FaultCase{"pick", &kClass, PickForAMove}, FaultCase{"pick", &kRoom, PickForAMove},
                      FaultCase{"show_teacher", &kTeacher, ShowFromTheMenu(tiaoke::kCmdViewTeacher)},
                      FaultCase{"show_class", &kClass, ShowFromTheMenu(tiaoke::kCmdViewBanji)},
                      FaultCase{"go_to_class", &kClass, ShowFromTheMenu(tiaoke::kCmdGotoBanji)},
                      FaultCase{"show_room", &kRoom, ShowFromTheMenu(tiaoke::kCmdViewJiaoshiBanji)},
                      FaultCase{"add_substitute", &kSubject, AddSubstitute},
                      FaultCase{"add_substitute", &kClass, AddSubstitute},
                      FaultCase{"subject_spread", &kClass, CountSubjectSpread}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        return std::string(info.param.command) + "_" + info.param.broken->name;
    });

// A lesson picked in 人工调课 cannot be swapped with the broken one: its cell is refused and
// the tip names the fault.
TEST(LessonFaultsAsTarget, TheBrokenCellIsRefusedWithTheFault) {
    // A fresh program for each broken field, so one case cannot leave a pick or a change behind
    // for the next.
    for (const BrokenLesson* b : {&kSubject, &kTeacher, &kClass, &kRoom}) {
        SCOPED_TRACE(b->name);
        ProgramFixture program;
        ASSERT_NO_FATAL_FAILURE(StartWith(program, *b));
        CTiaokeView* view = OpenTiaoke(program, *b);
        ASSERT_NE(view, nullptr);
        // Lesson 00001 on day 1 is a sound lesson to pick first.
        CDisplayCourseButton* picked = Cell(*view, Ts(1, 1, 1));
        CDisplayCourseButton* broken = Cell(*view, kSlot);
        ASSERT_TRUE(picked && broken);
        ASSERT_EQ(picked->lesson.id, "00001");
        const std::size_t before = program.host.messages.size();
        QTest::mouseClick(picked, Qt::LeftButton);
        ASSERT_EQ(view->Picked(), picked);
        EXPECT_EQ(broken->drawState, 3);
        // With a lesson picked, the tip for the broken cell carries the same words as the error
        // message.
        EXPECT_EQ(view->CheckCell(broken->lesson), b->message);
        QTest::mouseClick(broken, Qt::LeftButton);
        // The refusal is shown only in the tip, so clicking the broken cell adds no message box.
        EXPECT_EQ(program.host.messages.size(), before);
        EXPECT_FALSE(g_pCourseDoc->IsChanged());
    }
}

}  // namespace
