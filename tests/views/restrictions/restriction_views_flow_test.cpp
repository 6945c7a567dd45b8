// The restriction views in the running program on a fixture timetable: what a user enters
// reaches the file, comes back on reopening, and a scheduling run obeys it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include "app/child_frame.h"
#include "app/command_table.h"
#include "app/mdi_area.h"
#include "controls/integer_edit.h"
#include "controls/restricted_ctrl.h"
#include "document/course_doc.h"
#include "support/generated_school.h"
#include "support/qt/program_fixture.h"
#include "support/qt/restriction_actions.h"
#include "support/school_builder.h"
#include "views/restrictions/res_limit_band.h"
#include "views/restrictions/subject_res_view.h"
#include "views/restrictions/teacher_res_view.h"

namespace {

// Two grades of two classes, four subjects taught by four teachers.
void BuildSchool(SchoolDoc& s) {
    s.Week(5, 0, 4, 3, 0);
    s.Grade("001", 2, "初一").Grade("002", 2, "初二");
    s.Class("00101").Class("00102").Class("00201").Class("00202");
    s.Subject("01", 1, "语文").Subject("02", 1, "数学").Subject("03", 1, "英语").Subject("04", 1, "体育");
    s.Teacher("T1", "张").Teacher("T2", "李").Teacher("T3", "王").Teacher("T4", "赵");
    // Lessons per week for subjects 01 to 04 in order. The same counts feed both the grade courses
    // and each class's teacher assignment, so every class's assignments match its grade's course
    // load.
    const int nums[] = {6, 5, 5, 2};
    for (const char* g : {"001", "002"})
        for (int k = 0; k < 4; ++k) s.GradeCourse(g, "0" + std::to_string(k + 1), nums[k]);
    // Teacher Tk teaches subject 0k in every class: k = 0 gives T1 with "01", and k = 3 gives T4
    // with "04".
    for (const char* b : {"00101", "00102", "00201", "00202"})
        for (int k = 0; k < 4; ++k) s.Xuanke("T" + std::to_string(k + 1), b, "0" + std::to_string(k + 1), nums[k]);
}

// Rec is the decayed return type of GetAt, so a table that hands back a const reference still
// yields a vector of plain records, copied in index order from 0 to GetCount() - 1.
template <class Table, class Rec = std::decay_t<decltype(std::declval<Table>().GetAt(0))>>
std::vector<Rec> Rows(const Table& t) {
    std::vector<Rec> rows;
    for (int i = 0; i < t.GetCount(); ++i) rows.push_back(t.GetAt(i));
    return rows;
}

TEST(RestrictionViewsFlow, RestrictionsEnteredInTheViewsAreSavedReopenedAndObeyed) {
    ProgramFixture program;
    SchoolDoc school;
    BuildSchool(school);
    ASSERT_TRUE(program.Start(school));

    auto* subjects = program.OpenView<CSubjectResView>(IDM_SUBJECTRES);
    ASSERT_NE(subjects, nullptr);
    EXPECT_EQ(program.Frame()->MdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("科目限制"));
    // The grade list stays on 全校, as the next line asserts. Grid and band writes therefore go to
    // every grade that has this course, which is why both grades show up in the saved rows.
    ASSERT_TRUE(PickRow(*subjects->SubjectList(), QStringLiteral("语文 (正课)")));
    ASSERT_EQ(subjects->GradeList()->currentItem()->text(), QStringLiteral("全校"));
    ASSERT_TRUE(ClickGridCell(*subjects->Grid(), Ts(1, 1, 1)));  // 不可排
    ASSERT_TRUE(SetGridTag(*subjects->Grid(), Ts(2, 2, 1), 2));  // 一定排
    CResLimitBand& sb = *subjects->Band();
    // The weekday combo is left at its default, so this afternoon limit and the daily limit of 2
    // below are written for all five days of each grade.
    TypeInto(*sb.AftEdit(), QStringLiteral("1"));
    TypeInto(*sb.DayEdit(), QStringLiteral("2"));
    // Picking the half-day first fills the period combo, so 第4节 can only be chosen after 上午.
    ASSERT_TRUE(PickEntry(*sb.KejieWubieCombo(), QStringLiteral("上午")));
    ASSERT_TRUE(PickEntry(*sb.KejieCombo(), QStringLiteral("第4节")));
    TypeInto(*sb.WeekKejieEdit(), QStringLiteral("1"));
    ASSERT_TRUE(PickEntry(*sb.WubieCombo(), QStringLiteral("下午")));
    TypeInto(*sb.WeekWubieEdit(), QStringLiteral("2"));

    auto* teachers = program.OpenView<CTeacherResView>(IDM_TEACHERRES);
    ASSERT_NE(teachers, nullptr);
    EXPECT_EQ(program.Frame()->MdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("教师限制"));
    ASSERT_TRUE(PickRow(*teachers->TeacherList(), QStringLiteral("赵")));
    ASSERT_TRUE(ClickGridCell(*teachers->Grid(), Ts(1, 1, 1)));  // 不可排
    CResLimitBand& tb = *teachers->Band();
    TypeInto(*tb.MorEdit(), QStringLiteral("1"));
    TypeInto(*tb.DayEdit(), QStringLiteral("2"));
    ASSERT_TRUE(PickEntry(*tb.KejieWubieCombo(), QStringLiteral("上午")));
    ASSERT_TRUE(PickEntry(*tb.KejieCombo(), QStringLiteral("第1节")));
    TypeInto(*tb.WeekKejieEdit(), QStringLiteral("1"));
    ASSERT_TRUE(PickEntry(*tb.WubieCombo(), QStringLiteral("下午")));
    // The teacher band is filled the same way with different values, so the saved checks below can
    // tell the subject rows from the teacher rows.
    TypeInto(*tb.WeekWubieEdit(), QStringLiteral("5"));
    // The subject view's edits were not touched by the teacher view's hints.
    EXPECT_EQ(sb.DayEdit()->Edit()->text(), "2");
    // Nothing typed above raised a message box, which means every entry was a valid integer.
    EXPECT_TRUE(program.host.messages.empty());

    // From here the checks read only g_pCourseDoc as reopened from the file, so they cover the
    // save and load round trip and not the view's in-memory state.
    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& d = g_pCourseDoc->Data();
    std::vector<std::string> tags;
    // Each key is grade code plus subject code plus slot code, then ":" and the tag. Grade "001"
    // with subject "01" gives "00101", so these are not class codes. Sorting both lists makes the
    // check ignore storage order.
    for (const jgSubjectResKepai& r : Rows(d.SubjectResKepai.working))
        tags.push_back(r.grade + r.subject + std::to_string(r.ts.GetCode()) + ":" + std::to_string(r.tag));
    std::sort(tags.begin(), tags.end());
    const auto code = [](const Timeslice& ts) { return std::to_string(ts.GetCode()); };
    std::vector<std::string> expected = {"00101" + code(Ts(1, 1, 1)) + ":4", "00101" + code(Ts(2, 2, 1)) + ":2",
                                         "00201" + code(Ts(1, 1, 1)) + ":4", "00201" + code(Ts(2, 2, 1)) + ":2"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tags, expected);
    ASSERT_EQ(d.SubjectResDayNum.working.GetCount(), 10);  // 2 grades × 5 days
    for (const jgSubjectResDayNum& r : Rows(d.SubjectResDayNum.working)) {
        EXPECT_EQ(r.subject, "01");
        // Only the afternoon limit of 1 and the daily limit of 2 were typed, so the morning and
        // evening fields stay 0.
        EXPECT_EQ((DayLimits{r.mornum, r.aftnum, r.evenum, r.daynum}), (DayLimits{0, 1, 0, 2}));
    }
    ASSERT_EQ(d.SubjectResWeekKejieNum.working.GetCount(), 2);
    for (const jgSubjectResWeekKejieNum& r : Rows(d.SubjectResWeekKejieNum.working)) {
        // The weekly period limit is keyed by a slot with day 0, period 4, and half-day 1, which
        // is the 上午 pick.
        EXPECT_EQ(r.ts, (Timeslice{0, 4, 1}));
        EXPECT_EQ(r.num, 1);
    }
    ASSERT_EQ(d.SubjectResWeekWubieNum.working.GetCount(), 2);
    for (const jgSubjectResWeekWubieNum& r : Rows(d.SubjectResWeekWubieNum.working)) {
        // 下午 is stored as half-day 2.
        EXPECT_EQ(r.Wubie, 2);
        EXPECT_EQ(r.num, 2);
    }

    // Teacher rows have no grade, so the one clicked cell gives one row, where the subject click
    // gave one per grade.
    ASSERT_EQ(d.TeacherResKepai.working.GetCount(), 1);
    EXPECT_EQ(d.TeacherResKepai.working.Get("T4", Ts(1, 1, 1)).tag, 4);
    // One row per day, since the weekday combo again stayed on its default.
    ASSERT_EQ(d.TeacherResDayNum.working.GetCount(), 5);
    for (const jgTeacherResDayNum& r : Rows(d.TeacherResDayNum.working)) {
        EXPECT_EQ(r.teacher, "T4");
        EXPECT_EQ((DayLimits{r.mornum, r.aftnum, r.evenum, r.daynum}), (DayLimits{1, 0, 0, 2}));
    }
    ASSERT_EQ(d.TeacherResWeekKejieNum.working.GetCount(), 1);
    // 上午 第1节 in the teacher view is keyed as day 0, period 1, half-day 1.
    EXPECT_EQ(d.TeacherResWeekKejieNum.working.Get("T4", Timeslice{0, 1, 1}).num, 1);
    ASSERT_EQ(d.TeacherResWeekWubieNum.working.GetCount(), 1);
    EXPECT_EQ(TeacherWeekWubieNum(d, "T4", 2), 5);

    // The scheduling run uses the reopened document. CheckRunInvariants returns one string per
    // fault it finds, so an empty vector means none.
    const auto engine = RunWholeSchool(*g_pCourseDoc);
    EXPECT_EQ(CheckRunInvariants(*g_pCourseDoc, *engine), std::vector<std::string>{});
    // This is placed/total ≥ 0.9 in integers with no division. For example, a total of 72 needs at
    // least 65 placed, since 65 × 10 = 650 ≥ 648.
    EXPECT_GE(engine->m_Progress.placed.load() * 10, engine->m_Progress.total.load() * 9);
}

}  // namespace
