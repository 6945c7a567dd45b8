// Leave types and substitute records in the running program: act, save, reopen, read rows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/command_table.h"
#include "controls/add_daike_course_button.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_virtual_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "substitute/add_daike_dlg.h"
#include "substitute/daike_view.h"
#include "substitute/qingjia_xingzhi_info_view.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"

namespace {

void Pick(QListWidget& l, const QString& text) {
    // If several items match, the last one stays selected. If none match, the selection is left as
    // it was, with no failure.
    for (int i = 0; i < l.count(); ++i)
        if (l.item(i)->text() == text) l.setCurrentRow(i);
}
void Choose(QComboBox& c, const QString& text) {
    const int i = c.findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c.setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted here to reach
    // handlers that listen only for user choices.
    Q_EMIT c.activated(i);
}

TEST(DaikeFlow, RecordsAddedAndDeletedReachTheFile) {
    ProgramFixture program;
    SchoolDoc school;
    school.Week(5, 0, 4, 4, 0);
    // The start date is set on both the stored and the working school structures.
    for (SchoolStructure* s : {&school.Mut().storedSchool, &school.Mut().workingSchool})
        s->info.KaixueRiqi = DateTime::FromFields(2024, 9, 2, 13, 28, 0);
    school.Group("000", "语文组");
    school.Teacher("0000", "张老师", "000").Teacher("0001", "李老师", "000").Teacher("0002", "王老师", "");
    school.Class("00101", 40, "一班").Class("00102", 40, "二班");
    school.Subject("001", 1, "语文").Subject("002", 1, "数学");
    school.Room("001", 50, "101教室");
    jgCourseAll l;
    l.id = "00001", l.banji = "00101", l.subject = "001", l.teacher = "0000", l.ts = Ts(1, 1, 1), l.type = 1;
    l.JiaoshiBanji = "001";
    school.Lesson(l);
    // Lessons 00002 and 00003 form a combined lesson (hebanid "001") for both classes at Ts(1, 2,
    // 1), taught by 0000.
    school.Hebanke(jgHebankeT{"001", "0000", "002", 1, 2, ""}, {"00101", "00102"});
    for (const char* c : {"00101", "00102"}) {
        jgCourseAll h;
        h.id = c[4] == '1' ? "00002" : "00003", h.banji = c, h.subject = "002", h.teacher = "0000";
        h.ts = Ts(1, 2, 1), h.type = 2, h.hebanid = "001";
        school.Lesson(h);
    }
    school.Danshuangke(jgDanshuangKeB{"001", "00101", 1}, jgDanshuangKeT{"001", "0000", "001", 1, ""},
                       jgDanshuangKeT{"001", "0002", "002", 2, ""});
    // At Ts(2, 1, 1), class 00101 has a two-lesson pair: ds 1 is 语文 taught by 0000, and ds 2 is 数学
    // taught by 0002.
    for (int ds : {1, 2}) {
        jgCourseAll o;
        o.id = ds == 1 ? "00004" : "00005", o.banji = "00101", o.subject = ds == 1 ? "001" : "002";
        o.teacher = ds == 1 ? "0000" : "0002", o.ts = Ts(2, 1, 1), o.type = 3, o.ds = ds, o.DanshuangID = "001";
        school.Lesson(o);
    }
    // The program must start on this school before any view can be opened.
    ASSERT_TRUE(program.Start(school));

    // Two leave types.
    auto* types = program.OpenView<CQingjiaXingzhiInfoView>(IDM_QINGJIAXINGZHIINFO);
    ASSERT_NE(types, nullptr);
    for (const char* name : {"病假", "事假"}) {
        types->FullNameEdit()->setText(QString::fromUtf8(name));
        types->OnBnClickedAdd();
    }
    EXPECT_EQ(types->List()->GetItemCount(), 2);

    auto* view = program.OpenView<CDaikeView>(IDM_DAIKE);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->List()->GetItemCount(), 0);
    view->OnBnClickedZengjia();
    CAddDaikeDlg* dlg = view->AddDialog();
    ASSERT_TRUE(dlg && dlg->isVisible());

    // Thursday 2024-09-12 is day 1 of week 3 (cycles of five days): an odd week.
    Pick(*dlg->QingjiaTeacherList(), QStringLiteral("张老师"));
    // Three slots are selected, and the add makes one record for each of them, so the list grows
    // to 3. The combined lesson gives a single record for both classes.
    for (const Timeslice& ts : {Ts(1, 1, 1), Ts(1, 2, 1), Ts(2, 1, 1)}) dlg->Cell(ts)->selected = 1;
    dlg->DateEdit()->setDate(QDate(2024, 9, 12));
    Choose(*dlg->XingzhiCombo(), QStringLiteral("病假"));
    dlg->ReasonEdit()->setPlainText(QStringLiteral("看病"));
    // Reason and remark are checked on saved record 0 only.
    dlg->RemarkEdit()->setText(QStringLiteral("上午"));
    Pick(*dlg->DaikeTeacherList(), QStringLiteral("李老师"));
    dlg->AddButton()->click();
    // An empty message list means that adding raised no warning or error.
    EXPECT_TRUE(program.host.messages.empty());
    EXPECT_EQ(view->List()->GetItemCount(), 3);

    // One lesson by hand: Monday 2024-09-16 is day 5.
    dlg->ManualCheck()->click();
    dlg->BanjiCombo()->setEditText(QStringLiteral("二班"));
    dlg->SubjectCombo()->setCurrentIndex(dlg->SubjectCombo()->findText(QStringLiteral("数学[正课]")));
    Choose(*dlg->XingqiCombo(), QStringLiteral("星期五"));
    Choose(*dlg->WubieCombo(), QStringLiteral("上午"));
    Choose(*dlg->JieciCombo(), QStringLiteral("3"));
    dlg->DateEdit()->setDate(QDate(2024, 9, 16));
    Choose(*dlg->XingzhiCombo(), QStringLiteral("事假"));
    dlg->AddButton()->click();
    EXPECT_TRUE(program.host.messages.empty());
    ASSERT_EQ(view->List()->GetItemCount(), 4);

    // Delete the first row (Monday 1 on 09-12).
    EXPECT_EQ(view->List()->GetItemText(0, 2), QStringLiteral("星期一上午第1节 一班 语文"));
    view->List()->SelectRow(0);
    view->OnBnClickedShanchu();
    EXPECT_EQ(view->List()->GetItemCount(), 3);

    // The checks below read the document reloaded from the saved file, through g_pCourseDoc.
    ASSERT_TRUE(program.SaveAndReopen());
    const CourseDocData& data = g_pCourseDoc->Data();
    const QingjiaXingzhiIndex& q = data.QingjiaXingzhi.working;
    ASSERT_EQ(q.GetCount(), 2);
    // Leave types get three-digit IDs from "000" in the order they were added, and records refer
    // to them by ID.
    EXPECT_EQ(q.GetAt(0).ID + q.GetAt(0).quancheng, "000病假");
    EXPECT_EQ(q.GetAt(1).ID + q.GetAt(1).quancheng, "001事假");
    const DaikeIndex& d = data.Daike.working;
    ASSERT_EQ(d.GetCount(), 3);
    struct Row {
        int day, code;
        std::string banji, subject, xingzhi;
        int banjiNum, zhouci;
    } const rows[] = {{12, 112, "一班,二班", "数学", "000", 2, 3},
                      {13, 211, "一班", "语文", "000", 1, 3},
                      {16, 513, "二班", "数学[正课]", "001", 1, 3}};
    for (int i = 0; i < 3; ++i) {
        const jgDaike r = d.GetAt(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(r.qTeacher, "张老师");
        EXPECT_EQ(r.DTeacher, "李老师");
        // The stored date is midnight of the chosen day. The time of the start date does not carry
        // over.
        EXPECT_EQ(r.riqi.Format("%Y-%m-%d %H:%M:%S"), "2024-09-" + std::to_string(rows[i].day) + " 00:00:00");
        EXPECT_EQ(r.ts.GetCode(), rows[i].code);
        EXPECT_EQ(r.banji, rows[i].banji);
        EXPECT_EQ(r.subject, rows[i].subject);
        EXPECT_EQ(r.xingzhi, rows[i].xingzhi);
        EXPECT_EQ(r.banjiNum, rows[i].banjiNum);
        EXPECT_EQ(r.zhouci, rows[i].zhouci);
    }
    EXPECT_EQ(d.GetAt(0).yuanyin, "看病");
    EXPECT_EQ(d.GetAt(0).beizhu, "上午");
}

}  // namespace
