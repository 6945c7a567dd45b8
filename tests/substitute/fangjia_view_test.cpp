// The holiday view on a small school: the class tree, adding for ticked classes and picked
// periods, the refusal without a class, deleting, and hints from elsewhere.
#include "substitute/fangjia_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "controls/add_daike_course_ctrl.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc_hint.h"
#include "substitute/check_tree.h"
#include "support/qt/view_on_school_test.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"

namespace {

class FangjiaViewTest : public ViewOnSchoolTest<CFangjiaView> {
protected:
    void SetUp() override {
        ViewOnSchoolTest::SetUp();
        // A seven-day cycle from 2010-03-28 (day 1); grade 001 has classes 1 and 2, class 3 is missing.
        doc.Week(7, 0, 2, 0, 0).Grade("001", 3, "初一").Class("00101", 40, "初一1班").Class("00102", 40, "初一2班");
        Open();
    }
    void Tick(const QString& classText) {
        QTreeWidgetItem* grade = view.Tree()->topLevelItem(0);
        for (int i = 0; i < grade->childCount(); ++i)
            if (grade->child(i)->text(0) == classText) grade->child(i)->setCheckState(0, Qt::Checked);
    }
    void Pick(const Timeslice& ts) {
        const int i = view.Picker()->FindButton(ts.day, ts.period, ts.wubie);
        ASSERT_GE(i, 0);
        view.Picker()->buttons[static_cast<std::size_t>(i)]->selected = 1;
    }
    QPushButton* Button(const QString& text) const {
        for (QPushButton* b : view.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    std::vector<std::string> Row(int r) const {
        std::vector<std::string> out;
        for (int c = 0; c < 5; ++c) out.push_back(view.List()->GetItemText(r, c).toStdString());
        return out;
    }
};

TEST_F(FangjiaViewTest, AddsTheTickedClassesAtThePickedPeriods) {
    ASSERT_EQ(view.Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(view.Tree()->topLevelItem(0)->childCount(), 2);  // the missing class is left out
    EXPECT_EQ(view.Picker()->buttons.size(), 14u);

    Button(QStringLiteral("增加"))->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请至少选中一个班级.");
    EXPECT_EQ(doc.Data().Fangjia.working.GetCount(), 0);

    Tick(QStringLiteral("初一1班"));
    Tick(QStringLiteral("初一2班"));
    Pick(Ts(1, 2, 1));
    Pick(Ts(3, 1, 1));
    view.DateEdit()->setDate(QDate(2010, 3, 29));  // day 2: its cycle runs 3-28 .. 4-3
    view.ReasonEdit()->setPlainText(QStringLiteral("运动会\n全天"));
    view.RemarkEdit()->setText(QStringLiteral("补课另定"));
    Button(QStringLiteral("增加"))->click();
    ASSERT_EQ(doc.Data().Fangjia.working.GetCount(), 4);
    EXPECT_EQ(doc.Data().Fangjia.working.GetAt(0).yuanyin, "运动会\r\n全天");
    ASSERT_EQ(view.List()->GetItemCount(), 4);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"2010-3-28", "星期一上午第2节", "初一1班", "运动会\r\n全天", "补课另定"}));
    EXPECT_EQ(Row(3)[0], "2010-3-30");
    EXPECT_EQ(Row(3)[2], "初一2班");
    // The inputs stay; the same add again finds every row there already.
    Button(QStringLiteral("增加"))->click();
    EXPECT_EQ(doc.Data().Fangjia.working.GetCount(), 4);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(FangjiaViewTest, DeletesTheSelectedRowsWithoutAsking) {
    Tick(QStringLiteral("初一1班"));
    Pick(Ts(1, 1, 1));
    Pick(Ts(2, 1, 1));
    Pick(Ts(4, 2, 1));
    view.DateEdit()->setDate(QDate(2010, 3, 28));
    Button(QStringLiteral("增加"))->click();
    ASSERT_EQ(view.List()->GetItemCount(), 3);

    Button(QStringLiteral("删除"))->click();  // nothing selected: nothing happens
    EXPECT_EQ(doc.Data().Fangjia.working.GetCount(), 3);

    view.List()->SelectRow(0);
    view.List()->SelectRow(2, false);
    // One of them goes elsewhere before the delete: it is skipped.
    const jgFangjia gone = doc.Data().Fangjia.working.GetAt(2);
    doc.DeleteFangjia(gone, 0);
    Button(QStringLiteral("删除"))->click();
    ASSERT_EQ(doc.Data().Fangjia.working.GetCount(), 1);
    EXPECT_EQ(doc.Data().Fangjia.working.GetAt(0).ts, Ts(2, 1, 1));
    EXPECT_EQ(view.List()->GetItemCount(), 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FangjiaViewTest, HintsRebuildTreeAndPicker) {
    Tick(QStringLiteral("初一1班"));
    doc.Class("00103", 40, "初一3班");
    view.OnUpdate(nullptr, 0x07, nullptr);
    ASSERT_EQ(view.Tree()->topLevelItem(0)->childCount(), 3);
    EXPECT_TRUE(view.Tree()->CheckedIds().empty());  // the rebuild clears the ticks

    // A school commit sends many structure hints; the picker is rebuilt once after them.
    doc.Week(5, 0, 2, 0, 0);
    view.OnUpdate(nullptr, 0x1b, nullptr);
    view.OnUpdate(nullptr, 0x23, nullptr);
    EXPECT_EQ(view.Picker()->buttons.size(), 14u);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.Picker()->buttons.size(), 10u);

    // The view scrolls only below the least sizes of its tree, list and picker: not when
    // maximised on a laptop's screen.
    view.resize(600, 300);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
    view.resize(1024, 575);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    EXPECT_GE(view.Picker()->width(), view.Picker()->LeastWidth());
    view.resize(1100, 700);
    view.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/fangjia_view.png"));
}

}  // namespace
