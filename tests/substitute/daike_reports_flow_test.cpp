// Statistics parameters, reports, the exchange round trip and the availability check in
// the running program: act, save, reopen, read rows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "app/command_table.h"
#include "controls/add_daike_course_button.h"
#include "controls/add_daike_course_ctrl.h"
#include "controls/modal.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_virtual_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/globals.h"
#include "platform/profile.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_show.h"
#include "substitute/check_teacher_view.h"
#include "substitute/daike_step_tongji_dlg.h"
#include "substitute/core/daike_reports.h"
#include "substitute/daike_view.h"
#include "support/course_doc_rows.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

// Puts one record into both the stored and the working block of a group, so the program starts
// with it present as saved and as edited alike, with no pending change.
template <class Group, class Rec>
void InsertBoth(Group& g, const Rec& r) {
    g.stored.Insert(r);
    g.working.Insert(r);
}

// Term from 2024-09-02, five days; 张老师 teaches Mon 1 and Mon 2, 李老师 Mon 1, 王老师
// nothing. 张老师 was absent three times (one lesson of two classes), 李老师 once.
void BuildSchool(SchoolDoc& school) {
    school.Week(5, 0, 4, 4, 0);
    // The term start goes into both copies of the school structure, so the saved and the edited
    // school agree from the start.
    for (SchoolStructure* s : {&school.Mut().storedSchool, &school.Mut().workingSchool})
        s->info.KaixueRiqi = DateTime::FromFields(2024, 9, 2);
    school.Group("000", "语文组").Group("001", "数学组");
    school.Teacher("0000", "张老师", "000").Teacher("0001", "李老师", "001").Teacher("0002", "王老师", "000");
    school.Class("00101", 40, "一班").Class("00102", 40, "二班");
    school.Subject("001", 1, "语文").Subject("002", 1, "数学");
    school.Lesson("00001", "00101", "001", "0000", Ts(1, 1, 1));
    school.Lesson("00002", "00101", "001", "0000", Ts(1, 2, 1));
    school.Lesson("00003", "00102", "002", "0001", Ts(1, 1, 1));
    // Two leave types, "000" and "001". The records below name them by code in xingzhi, and the
    // totals sheet later heads its columns with their names.
    InsertBoth(school.Mut().QingjiaXingzhi, jgQingjiaXingzhi{"000", "病假", ""});
    InsertBoth(school.Mut().QingjiaXingzhi, jgQingjiaXingzhi{"001", "事假", ""});
    const struct {
        const char *q, *d, *banji, *type;
        int day, code;
    } records[] = {{"张老师", "王老师", "一班", "000", 9, 111},
                   {"张老师", "王老师", "一班,二班", "000", 10, 212},
                   {"张老师", "李老师", "一班", "001", 11, 311},
                   {"李老师", "王老师", "二班", "001", 12, 411}};
    // Every record is for 语文 with the same reason and remark and zhouci 2. Only the teachers,
    // classes, leave type, day in September and slot code differ.
    for (const auto& r : records) {
        jgDaike d;
        d.qTeacher = r.q, d.DTeacher = r.d, d.banji = r.banji, d.xingzhi = r.type, d.subject = "语文";
        d.yuanyin = "生病", d.beizhu = "备注", d.riqi = DateTime::FromFields(2024, 9, r.day);
        d.ts.SetCode(r.code);
        // Each of these characters takes three bytes in UTF-8, so byte 6 is the terminator of "一班"
        // or "二班" and a comma only in "一班,二班". That gives banjiNum 2 just for the two-class
        // record.
        d.banjiNum = r.banji[6] == ',' ? 2 : 1;
        d.zhouci = 2;
        InsertBoth(school.Mut().Daike, d);
    }
}

// Collects the column 0 text of every row, in list order. The availability check uses it for
// teacher names.
std::vector<std::string> Names(const CQorListCtrl& list) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemText(r, 0).toStdString());
    return out;
}

// Sets the statistics parameters through the dialog, exports the totals and the exchange sheet,
// deletes everything, imports it back and checks that both the records and the parameters survive
// a save and reopen.
TEST(DaikeReportsFlow, ParametersTotalsAndTheExchangeRoundTrip) {
    ProgramFixture program;
    SchoolDoc school;
    BuildSchool(school);
    ASSERT_TRUE(program.Start(school));
    auto* view = program.OpenView<CDaikeView>(IDM_DAIKE);
    ASSERT_NE(view, nullptr);
    // The view lists all four records built above.
    ASSERT_EQ(view->List()->GetItemCount(), 4);

    // 统计参数: 0.5 and "%*(班级数)+1".
    SetModalRunner([](QDialog& d) {
        auto& dlg = static_cast<CDaikeStepTongjiDlg&>(d);
        dlg.m_xishuEdit->setText(QStringLiteral("0.5"));
        dlg.m_fangshiRadios[1]->click();
        dlg.m_okButton->click();
        return dlg.result();
    });
    view->TongjiCanshuButton()->click();
    SetModalRunner(nullptr);

    TempDir out;
    // Both exports write into the temporary directory named by this variable. It is unset
    // afterwards so nothing later writes there.
    setenv(kExportDirVariable, out.path().c_str(), 1);
    view->OnMenuCommand(4049);
    view->OnMenuCommand(4045);
    unsetenv(kExportDirVariable);
    // An empty message list means neither command reported a problem.
    EXPECT_TRUE(program.host.messages.empty());
    const auto totals = ReadFirstSheet((out / "统计代课节数.xlsx").string(), nullptr);
    ASSERT_TRUE(totals);
    // 李老师 1 (事假); 王老师 1 + (2 * 0.5 + 1) of 病假 and 1 of 事假.
    EXPECT_EQ(totals->at(1, 2).Get<std::string>() + totals->at(1, 3).Get<std::string>(), "病假事假");
    EXPECT_EQ(totals->at(2, 1).Get<std::string>(), "李老师");
    // 李老师's only substitution is the 事假 lesson of 09-11, which gives a total of 1 in column 4.
    EXPECT_EQ(totals->at(2, 4).Get<double>(), 1.0);
    EXPECT_EQ(totals->at(3, 1).Get<std::string>(), "王老师");
    // 王老师's 病假 column: the one-class record counts 1 and the two-class record 2 × 0.5 + 1 = 2, so
    // 3. Column 4 adds the 事假 lesson for 4.
    EXPECT_EQ(totals->at(3, 2).Get<double>(), 3.0);
    EXPECT_EQ(totals->at(3, 3).Get<double>(), 1.0);
    EXPECT_EQ(totals->at(3, 4).Get<double>(), 4.0);

    // Every record deleted, then imported back from the exchange sheet.
    for (int r = 0; r < view->List()->GetItemCount(); ++r) view->List()->SelectRow(r, false);
    view->OnBnClickedShanchu();
    ASSERT_EQ(view->List()->GetItemCount(), 0);
    // Pre-answers the file dialog with the exchange sheet exported above.
    program.AnswerFileDialog((out / "代课数据.xlsx").string());
    view->DaoruButton()->click();
    ASSERT_EQ(program.host.messages.size(), 1u);
    // The table is empty after the delete, so all four records count as added and none as already
    // present.
    EXPECT_EQ(program.host.messages[0].text, "共导入成功4门代课\r\n有0门代课已有");
    program.host.Clear();
    EXPECT_EQ(view->List()->GetItemCount(), 4);

    // The checks below read the records and the parameters back from the saved file.
    ASSERT_TRUE(program.SaveAndReopen());
    program.host.Clear();
    const DaikeIndex& d = g_pCourseDoc->Data().Daike.working;
    ASSERT_EQ(d.GetCount(), 4);
    // In this data, position 1 of the working index holds the two-class record of 09-10.
    const jgDaike combined = d.GetAt(1);
    EXPECT_EQ(combined.qTeacher + combined.DTeacher + combined.banji + combined.xingzhi, "张老师王老师一班,二班000");
    EXPECT_EQ(combined.banjiNum, 2);
    EXPECT_EQ(combined.ts.GetCode(), 212);
    EXPECT_EQ(combined.riqi.Format("%Y-%m-%d %H:%M:%S"), "2024-09-10 00:00:00");
    EXPECT_EQ(combined.zhouci, 2);
    EXPECT_EQ(combined.yuanyin + combined.beizhu + combined.subject, "生病备注语文");
    const std::filesystem::path ini = g_strAppDir / "Course.ini";
    // The coefficient is kept as a whole number of hundredths, so 0.5 becomes 50. The second mode
    // is kept as 2.
    EXPECT_EQ(GetProfileInt(ini, "jgDaike_TongjiCanshu", "xishu", 0), 50);
    EXPECT_EQ(GetProfileInt(ini, "jgDaike_TongjiCanshu", "fangshi", 0), 2);

    // The reopened view starts with the kept parameters.
    auto* again = program.OpenView<CDaikeView>(IDM_DAIKE);
    ASSERT_NE(again, nullptr);
    EXPECT_DOUBLE_EQ(again->TongjiCanshu().xishu, 0.5);
    EXPECT_EQ(again->TongjiCanshu().fangshi, 2);
}

// Both orders of a block of substitute records, as texts.
std::vector<std::string> Orders(const DaikeIndex& t) {
    // The block's own order comes first, then the same records ordered by substitute, so a
    // difference in either index shows.
    std::vector<std::string> out = BlockTexts<kDaike>(t);
    for (int i = 0; i < t.GetCount(); ++i) out.push_back(RowText(t.GetAtByDTeacher(i)));
    return out;
}
std::vector<std::vector<std::string>> Blocks(const TableBlocks<DaikeIndex>& g) {
    // Covers what is saved, what is edited, and each kind of pending change.
    return {Orders(g.stored), Orders(g.working), Orders(g.inserts), Orders(g.deletes), Orders(g.updates)};
}

// 导入 adds the sheet's records in one step: the blocks, the hint and the message are those
// of adding the planned records one by one, and the saved file holds the same rows.
TEST(DaikeReportsFlow, ImportAddsWhatOneByOneAddsWould) {
    // Builds a one-class 语文 record under leave type 000. Only the two teachers, the day, the slot
    // code and the remark vary.
    const auto rec = [](const char* q, const char* d, int day, int code, const char* remark) {
        jgDaike r;
        r.qTeacher = q, r.DTeacher = d, r.banji = "一班", r.banjiNum = 1, r.subject = "语文", r.xingzhi = "000";
        r.yuanyin = "生病", r.beizhu = remark, r.riqi = DateTime::FromFields(2024, 9, day), r.zhouci = 3;
        r.ts.SetCode(code);
        return r;
    };
    const jgDaike a = rec("王老师", "李老师", 13, 111, "甲"), b = rec("王老师", "张老师", 13, 112, "乙");
    // 王老师 substitutes on 09-12 at 411 already (for 李老师): this ties that row.
    const jgDaike tie = rec("张老师", "王老师", 12, 411, "丙");
    const struct Case {
        const char* name;
        bool held;                  // the school's four records stored and held
        int deleteFirst;            // a held record deleted in the view first (row), or -1
        std::vector<jgDaike> rows;  // of the sheet
        // added and present are the counts the import plan must report for this sheet.
        int added, present;
    } cases[] = {
        {"empty table", false, -1, {a, b, tie}, 3, 0},
        {"existing records", true, -1, {a, b, tie}, 3, 0},
        {"duplicates within the sheet", true, -1, {a, rec("王老师", "张老师", 13, 111, "又"), b, a}, 2, 2},
        {"records equal to existing ones", true, -1, {rec("张老师", "李老师", 9, 111, "新"), a}, 1, 1},
        // Row 0 lists 张老师's 09-11 record, substituted by 李老师.
        {"a stored record deleted and imported again", true, 0, {rec("张老师", "李老师", 11, 311, "新"), a}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case runs in a fresh program on its own copy of the school.
        ProgramFixture program;
        SchoolDoc school;
        BuildSchool(school);
        // For the empty-table case the records are cleared before the program starts, so the view
        // opens with none.
        if (!c.held) school.Mut().Daike.Clear();
        ASSERT_TRUE(program.Start(school));
        auto* view = program.OpenView<CDaikeView>(IDM_DAIKE);
        ASSERT_NE(view, nullptr);
        if (c.deleteFirst >= 0) {
            view->List()->SelectRow(c.deleteFirst);
            view->OnBnClickedShanchu();
            // Leaves exactly one pending delete for the import to meet.
            ASSERT_EQ(g_pCourseDoc->Data().Daike.deletes.GetCount(), 1);
        }
        TempDir dir;
        const std::string file = (dir / "代课数据.xlsx").string();
        DaikeIndex sheetRows;
        for (const jgDaike& r : c.rows) sheetRows.Insert(r);
        // The sheet is written with the document's leave types, so its type column can be read
        // back by the same list.
        ASSERT_FALSE(BuildDaikeExchangeSheet(sheetRows, g_pCourseDoc->GetQingjiaXingzhiList()).save(file));

        // The reference: the same plan added one by one to a copy of the document.
        SchoolDoc reference;
        // The reference starts as a copy of the live data, pending delete included, so both sides
        // begin equal.
        reference.Mut() = g_pCourseDoc->Data();
        const auto sheet = ReadFirstSheet(file, nullptr);
        ASSERT_TRUE(sheet);
        const DaikeImportPlan plan =
            PlanDaikeImport(*sheet, reference.GetQingjiaXingzhiList(), reference.Data().Daike.working,
                            reference.WorkingSchool());
        // Adding the planned records one at a time gives the state the single-step import must
        // reach.
        for (const jgDaike& r : plan.records) reference.AddDaike(r, 0);
        EXPECT_EQ(plan.added, c.added);
        EXPECT_EQ(plan.present, c.present);

        program.host.Clear();
        program.AnswerFileDialog(file);
        view->DaoruButton()->click();
        // Exactly one hint, HINT_DAIKE_ADD, is sent, however many records the sheet adds.
        EXPECT_EQ(program.host.HintCodes(), std::vector<int>{HINT_DAIKE_ADD});
        ASSERT_EQ(program.host.messages.size(), 1u);
        EXPECT_EQ(program.host.messages[0].text, DaikeImportSummary(plan));
        EXPECT_EQ(Blocks(g_pCourseDoc->Data().Daike), Blocks(reference.Data().Daike));
        if (c.deleteFirst >= 0) {
            // The pending delete is gone; the stored row takes the sheet's values as an update.
            EXPECT_EQ(g_pCourseDoc->Data().Daike.deletes.GetCount(), 0);
            ASSERT_EQ(g_pCourseDoc->Data().Daike.updates.GetCount(), 1);
            EXPECT_EQ(g_pCourseDoc->Data().Daike.updates.GetAt(0).beizhu, "新");
        }
        // The list shows every working record, as many as the reference holds.
        EXPECT_EQ(view->List()->GetItemCount(), reference.Data().Daike.working.GetCount());

        ASSERT_TRUE(program.SaveAndReopen());
        // After saving and reopening, the file's rows match the reference in both orders.
        EXPECT_EQ(Orders(g_pCourseDoc->Data().Daike.working), Orders(reference.Data().Daike.working));
    }
}

TEST(DaikeReportsFlow, AvailabilityOfTwoMarkedPeriods) {
    ProgramFixture program;
    SchoolDoc school;
    BuildSchool(school);
    ASSERT_TRUE(program.Start(school));
    auto* view = program.OpenView<CCheckTeacherView>(IDM_CHECKTEACHER);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget()->windowTitle(), QStringLiteral("检测课节有课的教师"));
    // Marks Monday's first two periods: 张老师 teaches both, 李老师 only the first, 王老师 neither.
    for (const Timeslice& ts : {Ts(1, 1, 1), Ts(1, 2, 1)}) {
        const int i = view->Picker()->FindButton(ts.day, ts.period, ts.wubie);
        ASSERT_GE(i, 0);
        view->Picker()->buttons[static_cast<std::size_t>(i)]->selected = 1;
    }
    view->CheckButton()->click();
    // 李老师, who teaches in one of the two marked periods, is in neither list.
    EXPECT_EQ(Names(*view->YoukeList()), std::vector<std::string>{"张老师"});
    EXPECT_EQ(Names(*view->WukeList()), std::vector<std::string>{"王老师"});
    // Column 1 of the list with lessons shows the teacher's group name.
    EXPECT_EQ(view->YoukeList()->GetItemText(0, 1), QStringLiteral("语文组"));
    EXPECT_TRUE(program.host.messages.empty());
}

}  // namespace
