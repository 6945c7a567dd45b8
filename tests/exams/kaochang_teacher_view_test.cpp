// The invigilation table view on a small plan: pickers, the two table modes, hints, the
// arrangement dialog through the modal runner, and the export.
#include "exams/kaochang_teacher_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "controls/modal.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc_hint.h"
#include "exams/pian_jiankao_dlg.h"
#include "platform/workbook/workbook_show.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Sessions P (items X with rooms r1 and r2, then Y with r3) and Q (item Z with r1).
void PQPlan(SchoolDoc& doc) {
    doc.Teacher("T1", "张三").Teacher("T2", "李四").Teacher("T3", "王五");
    doc.Changci("01", "P", DateTime::FromFields(2024, 6, 1), 8, 0, 10, 0);
    doc.Changci("02", "Q", DateTime::FromFields(2024, 6, 2), 14, 30, 16, 0);
    doc.Xiangmu("Y", "01", "", "Y", 9, 0, 10, 0).Xiangmu("X", "01", "", "X", 8, 0, 9, 30);
    doc.Xiangmu("Z", "02", "", "Z", 14, 30, 16, 0);
    doc.Kaochang("K1", "r1").Kaochang("K2", "r2").Kaochang("K3", "r3");
    doc.XiangmuKaochang("X", "K1", 2).XiangmuKaochang("X", "K2", 1).XiangmuKaochang("Y", "K3", 1);
    doc.XiangmuKaochang("Z", "K1", 1);
    doc.KaochangTeacher("X", "K1", "T2").KaochangTeacher("X", "K1", "T1").KaochangTeacher("Z", "K1", "T3");
}

class KaochangTeacherViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        PQPlan(doc);
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
        view.OnInitialUpdate();
        host.AddView(&view);
    }
    void TearDown() override {
        SetModalRunner(nullptr);
        host.RemoveView(&view);
        g_pCourseDoc = saved;
    }
    Rows TableRows() const {
        Rows out;
        const CQorListCtrl* t = view.Table();
        for (int r = 0; r < t->GetItemCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < t->columnCount(); ++c) row.push_back(t->GetItemText(r, c).toStdString());
            out.push_back(row);
        }
        return out;
    }
    std::vector<std::string> Headers() const {
        std::vector<std::string> out;
        for (int c = 0; c < view.Table()->columnCount(); ++c)
            out.push_back(view.Table()->horizontalHeaderItem(c)->text().toStdString());
        return out;
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        for (int i = 0; i < view.XiangmuList()->count(); ++i)
            out.push_back(view.XiangmuList()->item(i)->text().toStdString());
        return out;
    }
    // The user picks combo entry i.
    void ChooseSession(int i) {
        view.ChangciCombo()->setCurrentIndex(i);
        Q_EMIT view.ChangciCombo()->activated(i);
    }
    int Count218() const {
        const std::vector<int> codes = host.HintCodes();
        return static_cast<int>(std::count(codes.begin(), codes.end(), HINT_KAOCHANG_TEACHER_ADD));
    }

    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    CKaochangTeacherView view;
};

const Rows kAllRows = {
    {"P", "X", "r1", "张三 李四 ", "2人"},
    {"P", "X", "r2", "", "1人"},
    {"P", "Y", "r3", "", "1人"},
    {"Q", "Z", "r1", "王五 ", "1人"},
};
const std::vector<std::string> kFive = {"场次", "项目", "考场", "教师", "应有监考人数"};

TEST_F(KaochangTeacherViewTest, PickersNarrowTheItemsAndAnItemNarrowsTheTable) {
    QComboBox* combo = view.ChangciCombo();
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(combo->itemData(0).toInt(), -100);
    EXPECT_EQ(combo->itemData(2).toString(), QStringLiteral("02"));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(Headers(), kFive);
    EXPECT_EQ(view.Table()->columnWidth(4), 120);
    EXPECT_EQ(TableRows(), kAllRows);

    // A session lists its items only; the table keeps every item until one is chosen.
    ChooseSession(2);
    EXPECT_EQ(Items(), std::vector<std::string>{"Z"});
    EXPECT_EQ(TableRows(), kAllRows);
    view.XiangmuList()->setCurrentRow(0);
    EXPECT_EQ(Headers(), (std::vector<std::string>{"考场", "教师", "应有监考人数"}));
    EXPECT_EQ(TableRows(), (Rows{{"r1", "王五 ", "1人"}}));

    // Another choice drops the item: five columns again; 全部 lists every item in ID order.
    ChooseSession(0);
    EXPECT_EQ(Items(), (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(Headers(), kFive);
    EXPECT_EQ(TableRows(), kAllRows);
}

TEST_F(KaochangTeacherViewTest, HintsRebuildWhatChanged) {
    ChooseSession(1);
    view.XiangmuList()->setCurrentRow(0);  // X
    ASSERT_EQ(TableRows().size(), 2u);

    // A new duty: the table follows, the selection stays.
    doc.KaochangTeacher("X", "K2", "T3");
    view.OnUpdate(nullptr, HINT_KAOCHANG_TEACHER_ADD, nullptr);
    EXPECT_EQ(TableRows(), (Rows{{"r1", "张三 李四 ", "2人"}, {"r2", "王五 ", "1人"}}));

    // A session hint rebuilds the combo without a choice; the item list keeps its entries.
    view.OnUpdate(nullptr, HINT_CHANGCIINFO_ADD, nullptr);
    EXPECT_EQ(view.ChangciCombo()->currentIndex(), -1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(Headers().size(), 3u);

    // An item hint refills the list unfiltered now, and drops the item.
    view.OnUpdate(nullptr, HINT_XIANGMUINFO_ADD, nullptr);
    EXPECT_EQ(Items(), (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(Headers(), kFive);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(KaochangTeacherViewTest, DeletingTheSelectedItemOrSessionKeepsTheViewSound) {
    ChooseSession(1);  // P, then deleted with its items
    view.XiangmuList()->setCurrentRow(1);  // Y
    doc.DeleteChangciInfo(doc.Data().ChangciInfo.working.GetById("01"), 1);
    EXPECT_TRUE(host.messages.empty());
    // The item hint comes before the session's and finds the chosen session gone: no filter.
    EXPECT_EQ(view.ChangciCombo()->count(), 2);
    EXPECT_EQ(Items(), std::vector<std::string>{"Z"});
    EXPECT_EQ(Headers(), kFive);
    EXPECT_EQ(TableRows(), (Rows{{"Q", "Z", "r1", "王五 ", "1人"}}));

    view.XiangmuList()->setCurrentRow(0);  // Z, the last item
    ASSERT_EQ(Headers().size(), 3u);
    doc.DeleteXiangmuInfo(doc.Data().XiangmuInfo.working.GetById("Z"), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Headers(), kFive);
    EXPECT_TRUE(Items().empty());
    EXPECT_TRUE(TableRows().empty());
}

TEST_F(KaochangTeacherViewTest, ArrangementRebuildsTheTableWhateverTheDialogDid) {
    // Closed without a run: 218 once, from the view.
    SetModalRunner([](QDialog&) { return 0; });
    view.ArrangeButton()->click();
    EXPECT_EQ(Count218(), 1);

    // A run: 218 at its completion, once more when the dialog returns.
    doc.XiangmuTeacher("Y", "T3").XiangmuTeacher("Z", "T1");
    host.Clear();
    bool finished = false;
    SetModalRunner([&](QDialog& d) {
        auto& dlg = dynamic_cast<CPianJiankaoDlg&>(d);
        QEventLoop loop;
        QObject::connect(&dlg, &CPianJiankaoDlg::RunFinished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        host.Answer(MsgResult::Yes);
        dlg.StartButton()->click();
        if (!finished) loop.exec();
        return 0;
    });
    view.ArrangeButton()->click();
    ASSERT_TRUE(finished);
    EXPECT_EQ(Count218(), 2);
    // The old duties are gone; Y and Z have their only paired teacher.
    EXPECT_EQ(TableRows(), (Rows{{"P", "X", "r1", "", "2人"},
                                 {"P", "X", "r2", "", "1人"},
                                 {"P", "Y", "r3", "王五 ", "1人"},
                                 {"Q", "Z", "r1", "张三 ", "1人"}}));

    view.resize(800, 500);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/kaochang_teacher_view.png")));
}

TEST_F(KaochangTeacherViewTest, ExportSavesTheChartOrRefuses) {
    TempDir dir;
    setenv(kExportDirVariable, dir.path().c_str(), 1);
    view.ExportButton()->click();
    EXPECT_TRUE(std::filesystem::exists(dir / "监考表.xlsx"));
    EXPECT_TRUE(host.messages.empty());

    // No item left: the refusal, no file.
    for (const char* id : {"X", "Y", "Z"}) doc.DeleteXiangmuInfo(doc.Data().XiangmuInfo.working.GetById(id), 1);
    view.ExportButton()->click();
    unsetenv(kExportDirVariable);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请至少要设置好场次 项目等信息!");
    EXPECT_FALSE(std::filesystem::exists(dir / "监考表 (2).xlsx"));
}

}  // namespace
