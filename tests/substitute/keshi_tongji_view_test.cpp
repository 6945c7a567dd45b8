// The lesson statistic on a small school: the opening state, the count between two dates,
// a teacher deleted while the view is open, the parameters and the export.
#include "substitute/keshi_tongji_view.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "controls/modal.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "platform/globals.h"
#include "platform/profile.h"
#include "platform/workbook/workbook_show.h"
#include "substitute/check_tree.h"
#include "substitute/kejie_tongji_canshu_dlg.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

// The fixture points g_strAppDir at a temporary directory and g_pCourseDoc at the built school;
// TearDown restores both and clears the modal runner, so profile writes and document lookups stay
// inside each test.
class KeshiTongjiViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        savedDir = g_strAppDir;
        g_strAppDir = dir.path();
        // The host is set before the school is built, so the document reports its messages to this
        // host.
        doc.SetHost(&host);
        // A seven-day cycle from the term start, 2010-03-28 (day 1).
        doc.Week(7, 0, 2, 0, 0).Grade("001", 1).Class("00101").Subject("01", 1, "语文");
        doc.Group("000", "语文组").Group("001", "数学组");
        doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "000").Teacher("0002", "王五", "001");
        doc.Lesson("00001", "00101", "01", "0000", Ts(1, 1, 1));
        doc.Lesson("00002", "00101", "01", "0001", Ts(1, 2, 1));
        doc.Lesson("00003", "00101", "01", "0002", Ts(2, 1, 1));
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
        // OnInitialUpdate is called only after g_pCourseDoc points at this school; the opening
        // test expects the tree and a first count to be built from it at once.
        view.OnInitialUpdate();
        host.AddView(&view);
    }
    void TearDown() override {
        host.RemoveView(&view);
        g_pCourseDoc = saved;
        g_strAppDir = savedDir;
        SetModalRunner(nullptr);
    }
    // Both days fall in March 2010, where the 28th is cycle day 1; for example, Dates(28, 31)
    // covers days 1 to 4.
    void Dates(int startDay, int endDay) {
        view.StartEdit()->setDate(QDate(2010, 3, startDay));
        view.EndEdit()->setDate(QDate(2010, 3, endDay));
    }
    // Teacher name -> the four counts as shown.
    std::map<std::string, std::vector<std::string>> Shown() const {
        std::map<std::string, std::vector<std::string>> out;
        // Rows are keyed by the teacher name in column 0; columns 1 to 4 hold 正课, 早读, 晚自习 and 总节数,
        // in that order.
        for (int r = 0; r < view.List()->GetItemCount(); ++r)
            for (int c = 1; c < 5; ++c)
                out[view.List()->GetItemText(r, 0).toStdString()].push_back(view.List()->GetItemText(r, c).toStdString());
        return out;
    }

    TempDir dir;
    std::filesystem::path savedDir;
    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    CKeshiTongjiView view;
};

TEST_F(KeshiTongjiViewTest, OpensWithEveryTeacherAndCountsBetweenTheDates) {
    EXPECT_EQ(view.StartEdit()->date(), QDate(2010, 3, 28));
    // Two groups at the top level, and all three teachers start ticked.
    ASSERT_EQ(view.Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(view.Tree()->CheckedIds().size(), 3u);
    EXPECT_EQ(view.List()->GetItemCount(), 3);  // counted from the term start at once

    const std::vector<std::string> columns = {"教师", "正课", "早读", "晚自习", "总节数"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(view.List()->horizontalHeaderItem(c)->text().toStdString(), columns[c]);

    Dates(28, 28);  // day 1 only
    view.CountButton()->click();
    auto shown = Shown();
    // Day 1 holds 张三's lesson in period 1 and 李四's in period 2, so each counts 1 in 正课 and in 总节数;
    // 王五's lesson is on day 2.
    EXPECT_EQ(shown["张三"], (std::vector<std::string>{"1", "0", "0", "1"}));
    EXPECT_EQ(shown["李四"], (std::vector<std::string>{"1", "0", "0", "1"}));
    EXPECT_EQ(shown["王五"], (std::vector<std::string>{"0", "0", "0", "0"}));

    Dates(28, 31);  // days 1..4, and the end before the start gives zeros
    view.CountButton()->click();
    EXPECT_EQ(Shown()["王五"], (std::vector<std::string>{"1", "0", "0", "1"}));
    // With the start after the end, nothing is counted and every teacher shows zeros.
    Dates(29, 28);
    view.CountButton()->click();
    EXPECT_EQ(Shown()["张三"], (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(KeshiTongjiViewTest, TeachersGoneSinceTheOpeningAreSkipped) {
    // The tree is built once; a deleted teacher whose ID sorts first is left out of the count.
    doc.Mut().TeacherInfo.working.Delete("0000");
    // Days 1 and 2 hold one lesson each for 李四 and 王五; the deleted teacher's row is absent, not
    // zeroed.
    Dates(28, 29);
    view.CountButton()->click();
    auto shown = Shown();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.count("张三"), 0u);
    EXPECT_EQ(shown["李四"], (std::vector<std::string>{"1", "0", "0", "1"}));
    EXPECT_EQ(shown["王五"], (std::vector<std::string>{"1", "0", "0", "1"}));

    // An unticked teacher is not counted.
    for (int g = 0; g < view.Tree()->topLevelItemCount(); ++g)
        for (int t = 0; t < view.Tree()->topLevelItem(g)->childCount(); ++t) {
            QTreeWidgetItem* item = view.Tree()->topLevelItem(g)->child(t);
            if (item->text(0) == QStringLiteral("王五")) item->setCheckState(0, Qt::Unchecked);
        }
    view.CountButton()->click();
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(KeshiTongjiViewTest, ParametersAreKeptAndTheResultsExported) {
    // The runner stands in for running the dialog modally: it unticks 放假, types 0.57, picks the
    // third formula, accepts, and hands back the dialog's result.
    SetModalRunner([](QDialog& d) {
        auto& dlg = static_cast<CKejieTongji_Canshu_Dlg&>(d);
        dlg.m_fangjiaCheck->setChecked(false);
        dlg.m_xishuSpin->Buddy()->setText(QStringLiteral("0.57"));
        dlg.m_formulaRadios[2]->click();
        dlg.m_okButton->click();
        return dlg.result();
    });
    view.CanshuButton()->click();
    EXPECT_EQ(view.Canshu().fangjia, 0);
    EXPECT_EQ(view.Canshu().heban_fangshi, kHebanPlain);
    EXPECT_DOUBLE_EQ(view.Canshu().heban_xishu, 0.57);
    // The accepted parameters are written to Course.ini in the app directory, and the coefficient
    // is stored as an integer in hundredths, so 0.57 reads back as 57.
    const std::filesystem::path ini = dir / "Course.ini";
    EXPECT_EQ(GetProfileInt(ini, "keshitongji_canshu", "heban_xishu", -1), 57);
    EXPECT_EQ(GetProfileInt(ini, "keshitongji_canshu", "fangjia", -1), 0);
    EXPECT_EQ(GetProfileInt(ini, "keshitongji_canshu", "heban_fangshi", -1), kHebanPlain);

    TempDir out;
    // The export directory is taken from this environment variable and unset right after the
    // click, so later tests do not inherit it.
    setenv(kExportDirVariable, out.path().c_str(), 1);
    view.ExportButton()->click();
    unsetenv(kExportDirVariable);
    EXPECT_TRUE(std::filesystem::exists(out / "课时统计.xlsx"));
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
