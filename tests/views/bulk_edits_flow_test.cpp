// A delete of many rows in the running program with the views an office has open: each view
// hears each hint once, the lists show what is left, and the file holds it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <map>

#include "app/child_frame.h"
#include "app/command_table.h"
#include "controls/document_view.h"
#include "controls/exception_guard.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "scheduling/tiaoke_view.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "views/assignment/banzhuren_view.h"
#include "views/assignment/teacher_xuanke_view.h"
#include "views/entry/jiaoyan_info_view.h"
#include "views/entry/teacher_info_view.h"

namespace {

QPushButton* ButtonOf(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Two groups of three teachers who teach and head the classes of one grade, with lessons.
void BuildGroupsSchool(SchoolDoc& s) {
    // The second argument after the ID is three, matching the three classes added to 高一.
    s.Week(5, 0, 4, 2, 0);
    s.Grade("001", 3, "高一").Class("00101", 40, "高一(1)").Class("00102", 40, "高一(2)").Class("00103", 40, "高一(3)");
    s.Subject("001", 1, "语文").Subject("002", 1, "数学");
    s.GradeCourse("001", "001", 4).GradeCourse("001", "002", 4);
    s.Group("000", "语文组").Group("001", "数学组").Group("002", "英语组");
    s.Teacher("0000", "张三", "000").Teacher("0001", "李四", "000").Teacher("0002", "王五", "000");
    s.Teacher("0003", "赵六", "001").Teacher("0004", "钱七", "001").Teacher("0005", "孙八", "001");
    s.Teacher("0006", "周九", "002");
    int lesson = 0;
    const char* const classes[] = {"00101", "00102", "00103"};
    for (int c = 0; c < 3; ++c) {
        // For class c the 语文 teacher is 000c and the 数学 teacher is 000(3+c); c = 1 gives 0001 and
        // 0004. Group 002's 周九 teaches nothing.
        const std::string chinese = "000" + std::to_string(c);
        const std::string maths = "000" + std::to_string(3 + c);
        s.Xuanke(chinese, classes[c], "001", 4).Xuanke(maths, classes[c], "002", 4);
        // Each class is headed by its 语文 teacher, so all three head teachers are in group 000.
        s.HeadTeacher(classes[c], chinese);
        for (int k = 0; k < 4; ++k) {
            // Lesson IDs count up from 00000 in five digits, giving 24 lessons in all. The first
            // timeslot argument varies with k, so a subject's four lessons differ in it.
            s.Lesson(FormatZeroPadded(lesson++, 5), classes[c], "001", chinese, Ts(1 + k, 1, 1));
            s.Lesson(FormatZeroPadded(lesson++, 5), classes[c], "002", maths, Ts(1 + k, 2, 1));
        }
    }
}

TEST(BulkEditsFlow, DeletingGroupsTellsEveryOpenViewOnceAndTheFileHoldsWhatIsLeft) {
    ProgramFixture program;
    SchoolDoc school;
    BuildGroupsSchool(school);
    ASSERT_TRUE(program.Start(school));
    auto* teachers = program.OpenView<CTeacherInfoView>(IDM_TEACHERINFO);
    auto* xuanke = program.OpenView<CTeacherXuankeView>(IDM_TEACHERXUANKE);
    auto* banzhuren = program.OpenView<CBanzhurenView>(IDM_BANZHUREN);
    auto* tiaoke = program.OpenView<CTiaokeView>(IDM_TIAOKE);
    auto* groups = program.OpenView<CJiaoyanInfoView>(IDM_JIAOYANZUINFO);
    ASSERT_TRUE(teachers && xuanke && banzhuren && tiaoke && groups);
    // Picks the first class so the schedule view has a class chosen when the delete arrives.
    tiaoke->BanjiChooser()->setCurrentIndex(0);
    ASSERT_EQ(teachers->List()->GetItemCount(), 7);
    ASSERT_EQ(tiaoke->TeacherChooser()->count(), 7);

    // The two groups with teachers: 12 assignments, 24 lessons, 3 head teachers go too.
    groups->List()->SelectRow(1);
    // SelectRow(2, false) adds to the row 1 selection, so both groups are taken in one click.
    groups->List()->SelectRow(2, false);
    program.host.Clear();
    program.host.Answer(MsgResult::Yes);
    ButtonOf(*groups, QStringLiteral("删除"))->click();
    EXPECT_EQ(program.host.PendingAnswers(), 0u);

    std::map<int, int> heard;
    // Counts how many times each hint code reached the host. Every code must appear once, so a
    // delete of many rows must not repeat a hint per row.
    for (int code : program.host.HintCodes()) ++heard[code];
    for (const auto& [code, times] : heard) EXPECT_EQ(times, 1) << "hint " << code;
    for (int code : {HINT_JIAOYANZUINFO_DELETE, HINT_TEACHERINFO_DELETE, HINT_TEACHERXUANKE_DELETE,
                     HINT_COURSEALL_DELETE, HINT_BANZHUREN_DELETE})
        EXPECT_EQ(heard[code], 1) << "hint " << code;
    // The host's wait depth is back to zero after the command.
    EXPECT_EQ(program.host.waitDepth, 0);

    // Every open view shows what is left.
    EXPECT_EQ(groups->List()->GetItemCount(), 1);
    // Only 周九 of 英语组 is left, in the teacher list and in the schedule view's teacher chooser
    // alike.
    EXPECT_EQ(teachers->List()->GetItemCount(), 1);
    EXPECT_EQ(tiaoke->TeacherChooser()->count(), 1);
    const CourseDocData& live = g_pCourseDoc->Data();
    // Checked in memory before saving: every lesson and every head teacher went with the two
    // groups.
    EXPECT_EQ(live.CourseAll.working.GetCount(), 0);
    EXPECT_EQ(live.Banzhuren.working.GetCount(), 0);

    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& data = g_pCourseDoc->Data();
    ASSERT_EQ(data.JiaoyanzuInfo.working.GetCount(), 1);
    EXPECT_EQ(data.JiaoyanzuInfo.working.GetAt(0).ID, "002");
    ASSERT_EQ(data.TeacherInfo.working.GetCount(), 1);
    EXPECT_EQ(data.TeacherInfo.working.GetAt(0).ID, "0006");
    EXPECT_EQ(data.TeacherXuanke.working.GetCount(), 0);
    EXPECT_EQ(data.CourseAll.working.GetCount(), 0);
    EXPECT_EQ(data.Banzhuren.working.GetCount(), 0);
    // Classes and grade courses belong to no group, so all 3 classes and 2 grade courses stay.
    EXPECT_EQ(data.BanjiInfo.working.GetCount(), 3);
    EXPECT_EQ(data.GradeXuanke.working.GetCount(), 2);
}

// Counts the hints it hears; fails on one code when given one.
class ProbeView : public QWidget, public DocumentView {
public:
    explicit ProbeView(int failOn) : failOn_(failOn) {}
    // Counts every hint it hears, then throws when the hint equals failOn_. With the default of 0,
    // it throws only on a hint whose code is 0.
    void OnUpdate(ViewHandle, int hint, void*) override {
        ++heard[hint];
        if (hint == failOn_) throw InvalidArgException("视图出错");
    }
    std::map<int, int> heard;

private:
    int failOn_;
};

ProbeView* OpenProbe(ProgramFixture& program, const QString& title, int failOn = 0) {
    // Wraps the probe in a child frame with the given title and adds it to the program's main
    // frame, as OpenView does for real views.
    auto* frame = new CChildFrame;
    auto* view = new ProbeView(failOn);
    frame->setWidget(view);
    frame->setWindowTitle(title);
    program.Frame()->AddChildFrame(frame);
    return view;
}

// A view that fails on a hint, opened before the others: every other view still hears every
// code once, the failure is reported and the program goes on; the same for a delete of many
// rows with no outer batch.
TEST(BulkEditsFlow, AViewThatFailsOnAHintIsReportedAndTheOthersHearEveryCode) {
    ProgramFixture program;
    SchoolDoc school;
    BuildGroupsSchool(school);
    ASSERT_TRUE(program.Start(school));
    // Opened first, this probe throws on the teacher delete hint.
    ProbeView* failing = OpenProbe(program, QStringLiteral("failing"), HINT_TEACHERINFO_DELETE);
    auto* teachers = program.OpenView<CTeacherInfoView>(IDM_TEACHERINFO);
    auto* tiaoke = program.OpenView<CTiaokeView>(IDM_TIAOKE);
    auto* groups = program.OpenView<CJiaoyanInfoView>(IDM_JIAOYANZUINFO);
    // Opened last, this probe never throws and so records what a sound view hears.
    ProbeView* probe = OpenProbe(program, QStringLiteral("probe"));
    ASSERT_TRUE(teachers && tiaoke && groups);
    tiaoke->BanjiChooser()->setCurrentIndex(0);

    // Checks that the listed codes and every other code reached the sound probe once, and that the
    // failing probe heard the same codes despite its throw. It also checks that the failure's text
    // closed the messages and the wait depth is zero, then resets both probes and the host for the
    // next step.
    const auto expectHeardOnceAndReported = [&](std::initializer_list<int> codes) {
        for (int code : codes) EXPECT_EQ(probe->heard[code], 1) << "hint " << code;
        for (const auto& [code, times] : probe->heard) EXPECT_EQ(times, 1) << "hint " << code;
        EXPECT_EQ(failing->heard, probe->heard);
        ASSERT_FALSE(program.host.messages.empty());
        // The report is the fixed prefix followed by the exception's own text.
        EXPECT_EQ(program.host.messages.back().text, "程序内部错误: 视图出错");
        EXPECT_EQ(program.host.waitDepth, 0);
        probe->heard.clear();
        failing->heard.clear();
        program.host.Clear();
    };
    groups->List()->SelectRow(1);
    groups->List()->SelectRow(2, false);
    program.host.Clear();
    probe->heard.clear();
    failing->heard.clear();
    program.host.Answer(MsgResult::Yes);
    ButtonOf(*groups, QStringLiteral("删除"))->click();
    expectHeardOnceAndReported({HINT_JIAOYANZUINFO_DELETE, HINT_TEACHERINFO_DELETE, HINT_TEACHERXUANKE_DELETE,
                                HINT_COURSEALL_DELETE, HINT_BANZHUREN_DELETE});
    EXPECT_EQ(teachers->List()->GetItemCount(), 1);
    EXPECT_EQ(tiaoke->TeacherChooser()->count(), 1);

    // The last teacher, by a command that opens no batch of its own.
    Guarded([] { g_pCourseDoc->DeleteTeacherInfoMany({g_pCourseDoc->Data().TeacherInfo.working.GetAt(0)}, 1); });
    expectHeardOnceAndReported({HINT_TEACHERINFO_DELETE});
    EXPECT_EQ(teachers->List()->GetItemCount(), 0);
    EXPECT_EQ(tiaoke->TeacherChooser()->count(), 0);

    ASSERT_TRUE(program.SaveAndReopen());
    // The teacher delete is in the file, and 英语组 stays as the only group.
    EXPECT_EQ(g_pCourseDoc->Data().TeacherInfo.working.GetCount(), 0);
    EXPECT_EQ(g_pCourseDoc->Data().JiaoyanzuInfo.working.GetCount(), 1);
}

}  // namespace
