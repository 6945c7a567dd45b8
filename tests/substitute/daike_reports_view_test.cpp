// The substitute view's statistics parameters, export menu and import, offscreen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include <fstream>

#include "controls/modal.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_virtual_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc_hint.h"
#include "platform/globals.h"
#include "platform/profile.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_show.h"
#include "substitute/daike_step_tongji_dlg.h"
#include "substitute/daike_view.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

// Puts one record into both the stored and the working block, so it starts as saved with no
// pending change.
template <class Group, class Rec>
void InsertBoth(Group& g, const Rec& r) {
    g.stored.Insert(r);
    g.working.Insert(r);
}

// Every date in this file is in 2024.
DateTime D(int m, int d) { return DateTime::FromFields(2024, m, d); }

// Ann is absent twice (one lesson of three classes), Bob once; Cid substitutes.
class DaikeReportsViewTest : public ::testing::Test {
protected:
    // Builds the document and points the global document and application directory at it and at a
    // temporary directory. The view reads this document, and Course.ini is written under dir.
    // TearDown restores both globals.
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Week(5, 0, 4, 4, 0);
        for (SchoolStructure* s : {&doc.Mut().storedSchool, &doc.Mut().workingSchool})
            s->info.KaixueRiqi = DateTime::FromFields(2024, 9, 2);
        doc.Teacher("0000", "Ann").Teacher("0001", "Bob").Teacher("0002", "Cid");
        InsertBoth(doc.Mut().QingjiaXingzhi, jgQingjiaXingzhi{"000", "病假", ""});
        InsertBoth(doc.Mut().QingjiaXingzhi, jgQingjiaXingzhi{"001", "事假", ""});
        Record("Ann", D(9, 2), Ts(1, 1, 1), "000", "一班");
        Record("Ann", D(9, 3), Ts(2, 1, 1), "000", "一班,二班,三班");
        Record("Bob", D(9, 4), Ts(3, 1, 1), "001", "二班");
        savedDoc = g_pCourseDoc;
        g_pCourseDoc = &doc;
        savedDir = g_strAppDir;
        g_strAppDir = dir.path();
    }
    void TearDown() override {
        // The view leaves the host before it is destroyed. The runner, the file-dialog seam and
        // the export variable are cleared so no later test inherits them.
        if (view) host.RemoveView(view.get());
        view.reset();
        SetModalRunner(nullptr);
        CCourseFileDlg::SetSeam(nullptr);
        g_pCourseDoc = savedDoc;
        g_strAppDir = savedDir;
        unsetenv(kExportDirVariable);
    }
    void Record(const std::string& q, const DateTime& riqi, Timeslice ts, const std::string& type,
                const std::string& banji) {
        jgDaike r;
        r.qTeacher = q, r.DTeacher = "Cid", r.riqi = riqi, r.ts = ts, r.xingzhi = type, r.banji = banji;
        // banjiNum is one more than the number of commas, so "一班,二班,三班" gives 3. Cid substitutes
        // in every record.
        r.subject = "语文", r.banjiNum = 1 + static_cast<int>(std::count(banji.begin(), banji.end(), ','));
        r.zhouci = 1;
        InsertBoth(doc.Mut().Daike, r);
    }
    void Open() {
        // Each call builds a new view, and OnInitialUpdate reads the parameters from Course.ini
        // under dir.
        view = std::make_unique<CDaikeView>();
        view->OnInitialUpdate();
        host.AddView(view.get());
    }
    // Runs 统计参数 with `act` playing the user.
    void EditParameters(const std::function<int(CDaikeStepTongjiDlg&)>& act) {
        // The runner stays installed until the next call replaces it or TearDown clears it.
        SetModalRunner([act](QDialog& d) { return act(static_cast<CDaikeStepTongjiDlg&>(d)); });
        view->TongjiCanshuButton()->click();
    }
    std::string IniText() const {
        // Reads the whole file. A missing file gives an empty string.
        std::ifstream in(dir / "Course.ini");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    ViewTestHost host;
    SchoolDoc doc;
    TempDir dir;
    std::unique_ptr<CDaikeView> view;
    CCourseDoc* savedDoc = nullptr;
    std::filesystem::path savedDir;
};

TEST_F(DaikeReportsViewTest, ParametersDialogShowsEditsAndKeepsThem) {
    Open();
    EXPECT_EQ(view->DaoruButton()->text(), QStringLiteral("导入"));
    EXPECT_EQ(view->DaochuButton()->text(), QStringLiteral("导出/统计"));
    EXPECT_EQ(view->TongjiCanshuButton()->text(), QStringLiteral("统计参数"));
    // No file: 0 with the first mode.
    EditParameters([](CDaikeStepTongjiDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设置统计参数"));
        EXPECT_EQ(d.m_xishuEdit->text(), QStringLiteral("0"));
        EXPECT_TRUE(d.m_fangshiRadios[0]->isChecked());
        EXPECT_EQ(d.m_fangshiRadios[1]->text(), QStringLiteral("%*(班级数)+1"));
        d.m_xishuEdit->setText(QStringLiteral("0.5"));
        d.m_fangshiRadios[1]->click();
        d.m_okButton->click();
        return d.result();
    });
    EXPECT_DOUBLE_EQ(view->TongjiCanshu().xishu, 0.5);
    EXPECT_EQ(view->TongjiCanshu().fangshi, 2);
    // The coefficient 0.5 is stored as 50 hundredths.
    EXPECT_EQ(GetProfileInt(dir / "Course.ini", "jgDaike_TongjiCanshu", "xishu", 0), 50);
    EXPECT_EQ(GetProfileInt(dir / "Course.ini", "jgDaike_TongjiCanshu", "fangshi", 0), 2);
    // The coefficient key is written before the mode key.
    EXPECT_LT(IniText().find("xishu=50"), IniText().find("fangshi=2"));

    // Closed with the close box after another radio: nothing changes or is written.
    const std::string before = IniText();
    EditParameters([](CDaikeStepTongjiDlg& d) {
        d.show();
        d.m_fangshiRadios[2]->click();
        d.m_xishuEdit->setText(QStringLiteral("9"));
        // Closing by the close box does not accept the dialog, so the values typed above are
        // dropped.
        EXPECT_TRUE(d.close());
        return d.result();
    });
    EXPECT_EQ(view->TongjiCanshu().fangshi, 2);
    EXPECT_DOUBLE_EQ(view->TongjiCanshu().xishu, 0.5);
    EXPECT_EQ(IniText(), before);

    // Esc cancels as well.
    EditParameters([](CDaikeStepTongjiDlg& d) {
        d.show();
        d.m_fangshiRadios[0]->click();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &esc);
        // Esc hides the dialog, and the mode chosen before it is not kept.
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    EXPECT_EQ(view->TongjiCanshu().fangshi, 2);

    // A reopened view reads the file.
    host.RemoveView(view.get());
    Open();
    EXPECT_DOUBLE_EQ(view->TongjiCanshu().xishu, 0.5);
    EXPECT_EQ(view->TongjiCanshu().fangshi, 2);
}

TEST_F(DaikeReportsViewTest, RefusedCoefficientsKeepTheDialogOpenAndTheFile) {
    // A mode of 7 is written before the view opens. The view takes it as it stands, although no
    // radio matches it, as the loop below asserts.
    WriteProfileString(dir / "Course.ini", "jgDaike_TongjiCanshu", "fangshi", "7");
    Open();
    EXPECT_EQ(view->TongjiCanshu().fangshi, 7);
    const std::string before = IniText();
    // Each refused text leaves the dialog open after OK and gives one message. The test then
    // closes the dialog by hand so the runner can return.
    for (const char* refused : {"abc", "0,5", "0.5abc", "", "1e12", "inf", "1e400"}) {
        EditParameters([&](CDaikeStepTongjiDlg& d) {
            for (CQorRadio* r : d.m_fangshiRadios) EXPECT_FALSE(r->isChecked());
            d.show();
            d.m_xishuEdit->setText(QString::fromUtf8(refused));
            d.m_okButton->click();
            EXPECT_TRUE(d.isVisible()) << refused;
            d.close();
            return d.result();
        });
        ASSERT_EQ(host.messages.size(), 1u) << refused;
        EXPECT_EQ(host.messages[0].text, "请输入一个数字。");
        host.Clear();
        // Course.ini is left exactly as it was before the refused entry.
        EXPECT_EQ(IniText(), before) << refused;
    }
    // The largest storable coefficient is taken, negative and all.
    EditParameters([](CDaikeStepTongjiDlg& d) {
        // The surrounding spaces are accepted. −21474836 × 100 = −2147483600 fits in an int, whose
        // least value is −2147483648. The mode stays 7 because no radio was clicked.
        d.m_xishuEdit->setText(QStringLiteral(" -21474836 "));
        d.m_okButton->click();
        return d.result();
    });
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(GetProfileInt(dir / "Course.ini", "jgDaike_TongjiCanshu", "xishu", 0), -2147483600);
    EXPECT_EQ(GetProfileInt(dir / "Course.ini", "jgDaike_TongjiCanshu", "fangshi", 0), 7);
}

TEST_F(DaikeReportsViewTest, MenuCommandsWriteTheirWorkbooks) {
    Open();
    // Coefficient 0.5 with the second mode, so the totals use banjiNum × 0.5 + 1 for a multi-class
    // record.
    SetModalRunner([](QDialog& d) {
        auto& dlg = static_cast<CDaikeStepTongjiDlg&>(d);
        dlg.m_xishuEdit->setText(QStringLiteral("0.5"));
        dlg.m_fangshiRadios[1]->click();
        dlg.m_okButton->click();
        return dlg.result();
    });
    // Calls the handler directly rather than through the button.
    view->OnBnClickedTongjiCanshu();
    TempDir out;
    setenv(kExportDirVariable, out.path().c_str(), 1);
    // All six commands write into the same directory, and none of them sends a message.
    for (int id : {4044, 4043, 4045, 4042, 4049, 4000}) view->OnMenuCommand(id);
    EXPECT_TRUE(host.messages.empty());
    for (const char* name : {"请假教师情况.xlsx", "代课教师情况.xlsx", "代课数据.xlsx", "统计请假节数.xlsx"})
        EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
    // The view's parameters weigh the totals: Ann 1 + (3 * 0.5 + 1).
    const auto sheet = ReadFirstSheet((out / "统计请假节数.xlsx").string(), nullptr);
    ASSERT_TRUE(sheet);
    // Ann's 病假 column holds 1 + 2.5 = 3.5. Her total in column 4 is the same because she has no
    // 事假. Bob's 事假 in row 3 is 1.
    EXPECT_EQ(sheet->at(2, 1).Get<std::string>(), "Ann");
    EXPECT_EQ(sheet->at(2, 2).Get<double>(), 3.5);
    EXPECT_EQ(sheet->at(2, 4).Get<double>(), 3.5);
    EXPECT_EQ(sheet->at(3, 3).Get<double>(), 1.0);
    const auto bySub = ReadFirstSheet((out / "统计代课节数.xlsx").string(), nullptr);
    ASSERT_TRUE(bySub);
    // One header row and one row for Cid, the only substitute. His total is 3.5 + 1 = 4.5.
    EXPECT_EQ(bySub->rowCount(), 2);
    EXPECT_EQ(bySub->at(2, 4).Get<double>(), 4.5);

    // A record whose leave type is gone: the guard tells it, nothing is saved.
    doc.Mut().QingjiaXingzhi.working.Delete("001");
    TempDir none;
    // A fresh, empty directory, so any file the command wrote would show.
    setenv(kExportDirVariable, none.path().c_str(), 1);
    view->OnMenuCommand(4044);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(none.path()));
}

TEST_F(DaikeReportsViewTest, ImportAddsNewRecordsAndTellsTheCounts) {
    Open();
    TempDir out;
    setenv(kExportDirVariable, out.path().c_str(), 1);
    view->OnMenuCommand(4045);
    const std::string file = (out / "代课数据.xlsx").string();
    ASSERT_TRUE(std::filesystem::exists(file));
    // The seam answers in turn: cancel, a path that does not exist, then the exported file. at()
    // throws on a fourth call.
    std::vector<std::optional<std::string>> answers = {std::nullopt, file + ".missing", file};
    std::size_t asked = 0;
    CCourseFileDlg::SetSeam([&](QFileDialog& d) -> std::optional<std::string> {
        // Title and accept label are checked on every call.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("导入代课"));
        EXPECT_EQ(d.labelText(QFileDialog::Accept), QStringLiteral("导入"));
        return answers.at(asked++);
    });
    // Cancel, then a missing file: nothing changes.
    view->DaoruButton()->click();
    EXPECT_TRUE(host.messages.empty());
    view->DaoruButton()->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, file + ".missing 不存在!");
    host.Clear();
    // Into the same records: all present, one hint.
    view->DaoruButton()->click();
    ASSERT_EQ(host.messages.size(), 1u);
    // The file was exported from the same three records, so none is added and all three are
    // present.
    EXPECT_EQ(host.messages[0].text, "共导入成功0门代课\r\n有3门代课已有");
    EXPECT_EQ(host.messages[0].caption, "");
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_DAIKE_ADD});
    // The record count is unchanged by the import.
    EXPECT_EQ(doc.Data().Daike.working.GetCount(), 3);
}

TEST_F(DaikeReportsViewTest, UnreadableWorkbooksChangeNothing) {
    Open();
    // A .xlsx whose short content the reader cannot open.
    std::ofstream(dir / "broken.xlsx") << "PK\x03\x04 not a zip";
    {
        std::ofstream xls(dir / "old.xls", std::ios::binary);
        // An eight-byte header followed by 504 zero bytes, under a .xls name.
        const unsigned char ole[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        xls.write(reinterpret_cast<const char*>(ole), sizeof ole);
        xls << std::string(504, '\0');
    }
    for (const char* name : {"broken.xlsx", "old.xls"}) {
        // Each pass answers the file dialog with one of the two paths. Each must give exactly one
        // exclamation message under 错误提示, send no hint and leave the three records alone.
        CCourseFileDlg::SetSeam([&](QFileDialog&) -> std::optional<std::string> { return (dir / name).string(); });
        view->OnBnClickedDaoru();
        ASSERT_EQ(host.messages.size(), 1u) << name;
        EXPECT_EQ(host.messages[0].caption, "错误提示");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_TRUE(host.hints.empty());
        EXPECT_EQ(doc.Data().Daike.working.GetCount(), 3);
        host.Clear();
    }
}

}  // namespace
