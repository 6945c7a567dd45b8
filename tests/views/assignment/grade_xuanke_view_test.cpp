// The grade course view on a small school: boxes, the two lists and the summary, add and
// delete with their messages, the hints of other views, and the workbook buttons.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>

#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc_hint.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/workbook/workbook_show.h"
#include "support/qt/view_on_school_test.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"
#include "views/assignment/grade_xuanke_view.h"

namespace {

using Texts = std::vector<std::string>;

Texts BoxTexts(const QListWidget& box) {
    Texts out;
    for (int i = 0; i < box.count(); ++i) out.push_back(box.item(i)->text().toStdString());
    return out;
}

void Choose(QListWidget& box, const QString& text) {
    const QList<QListWidgetItem*> found = box.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    box.setCurrentItem(found.front());  // as a click: the selection handler runs
}

// "col0 col1 col3 col4" of every row.
Texts Rows(const CQorListCtrl& list) {
    Texts out;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        std::string row = list.GetItemText(r, 0).toStdString();
        for (int c : {1, 2, 3, 4}) row += "|" + list.GetItemText(r, c).toStdString();
        out.push_back(row);
    }
    return out;
}

// Grades 001 初一, 002 初二, 003 初三 (no courses); subjects 000 语文, 001 数学, 002 英语
// (早读), 003 自习 (自习); classroom types 000 实验室, 001 机房. 初一 has 语文 5, 数学 4
// in the 实验室 and 英语 2, 初二 数学 6; a teacher of class 00101 takes 语文.
class GradeXuankeViewTest : public ViewOnSchoolTest<CGradeXuankeView> {
protected:
    void SetUp() override {
        ViewOnSchoolTest::SetUp();
        doc.Grade("001", 1, "初一").Grade("002", 1, "初二").Grade("003", 1, "初三");
        doc.Subject("000", 1, "语文").Subject("001", 1, "数学").Subject("002", 2, "英语").Subject("003", 4, "自习");
        doc.RoomType("000", "实验室").RoomType("001", "机房");
        doc.GradeCourse("001", "000", 5).GradeCourse("001", "001", 4, "000").GradeCourse("001", "002", 2);
        doc.GradeCourse("002", "001", 6);
        doc.Class("00101").Teacher("0000", "张三").Xuanke("0000", "00101", "000", 5);
        Open();
    }
    QPushButton* Button(const QString& text) const {
        for (QPushButton* b : view.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    Texts MessageTexts() const {
        Texts out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    const GradeXuankeIndex& Table() const { return doc.Data().GradeXuanke.working; }
};

const Texts kAllByGrade = {"初一|语文|正课|5|", "初一|数学|正课|4|实验室", "初一|英语|早读|2|", "初二|数学|正课|6|"};
const Texts kAllBySubject = {"语文|初一|正课|5|", "数学|初一|正课|4|实验室", "数学|初二|正课|6|",
                             "英语|初一|早读|2|"};

TEST_F(GradeXuankeViewTest, BoxesInTextOrderAndListsFilteredByTheirBox) {
    // The boxes stand in the order of their texts, not of IDs.
    EXPECT_EQ(BoxTexts(*view.GradeBox()), (Texts{"初一", "初三", "初二"}));
    EXPECT_EQ(BoxTexts(*view.SubjectBox()), (Texts{"数学 (正课)", "自习 (自习)", "英语 (早读)", "语文 (正课)"}));
    EXPECT_EQ(BoxTexts(*view.JiaoshiBox()), (Texts{"实验室", "机房"}));
    EXPECT_EQ(view.List()->horizontalHeaderItem(0)->text(), QStringLiteral("年级名称"));
    EXPECT_EQ(view.SubjectList()->horizontalHeaderItem(0)->text(), QStringLiteral("科目名称"));
    EXPECT_EQ(view.List()->columnWidth(3), 60);
    EXPECT_EQ(Rows(*view.List()), kAllByGrade);
    EXPECT_EQ(Rows(*view.SubjectList()), kAllBySubject);
    EXPECT_TRUE(view.SummaryEdit()->text().isEmpty());
    EXPECT_EQ(view.CountEdit()->Edit()->text(), QStringLiteral("0"));

    // A count typed before the grade is chosen gives way to the count last read.
    view.CountEdit()->Edit()->setText(QStringLiteral("9"));
    Choose(*view.GradeBox(), QStringLiteral("初一"));
    EXPECT_EQ(Rows(*view.List()), Texts(kAllByGrade.begin(), kAllByGrade.begin() + 3));
    EXPECT_EQ(view.SummaryEdit()->text().toStdString(),
              "初一已选课总节数:11 节,其中正课 9节,早读 2节,晚自习 0节,自习 0节.");
    EXPECT_EQ(view.CountEdit()->Edit()->text(), QStringLiteral("0"));
    EXPECT_EQ(Rows(*view.SubjectList()), kAllBySubject);

    // The subject narrows only its own list.
    Choose(*view.SubjectBox(), QStringLiteral("数学 (正课)"));
    EXPECT_EQ(Rows(*view.SubjectList()), Texts(kAllBySubject.begin() + 1, kAllBySubject.begin() + 3));
    EXPECT_EQ(view.List()->GetItemCount(), 3);

    // A grade without courses: an empty list and a summary of zeros.
    Choose(*view.GradeBox(), QStringLiteral("初三"));
    EXPECT_EQ(view.List()->GetItemCount(), 0);
    const QString zeros = QStringLiteral("初三已选课总节数:0 节,其中正课 0节,早读 0节,晚自习 0节,自习 0节.");
    EXPECT_EQ(view.SummaryEdit()->text(), zeros);
    // No grade: every row again, the summary kept.
    view.GradeBox()->clearSelection();
    EXPECT_EQ(Rows(*view.List()), kAllByGrade);
    EXPECT_EQ(view.SummaryEdit()->text(), zeros);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GradeXuankeViewTest, AddChecksInOrderThenAddsWithTheChosenClassroomType) {
    struct Step {
        const char* grade;
        const char* subject;
        const char* jiaoshi;
        const char* count;
        const char* message;  // nullptr: added
    };
    const Step steps[] = {
        {nullptr, "语文 (正课)", nullptr, "3", "请选择一个年级."},
        {"初二", nullptr, nullptr, "3", "请选择一门科目."},
        {"初二", "语文 (正课)", nullptr, "0", "设置的节数必须大于0."},
        {"初二", "语文 (正课)", nullptr, "", "请输入一个整数。"},
        {"初一", "数学 (正课)", "机房", "3", "要添加的选课已经存在."},
        {"初二", "语文 (正课)", nullptr, "3", nullptr},
        {"初二", "英语 (早读)", "机房", "25", nullptr},  // above the arrows' 20: accepted
    };
    for (const Step& s : steps) {
        view.GradeBox()->clearSelection();
        view.SubjectBox()->clearSelection();
        view.JiaoshiBox()->clearSelection();
        if (s.grade) Choose(*view.GradeBox(), QString::fromUtf8(s.grade));
        if (s.subject) Choose(*view.SubjectBox(), QString::fromUtf8(s.subject));
        if (s.jiaoshi) Choose(*view.JiaoshiBox(), QString::fromUtf8(s.jiaoshi));
        view.CountEdit()->Edit()->setText(QString::fromUtf8(s.count));
        const int before = Table().GetCount();
        host.Clear();
        Button(QStringLiteral("增加"))->click();
        if (s.message) {
            EXPECT_EQ(MessageTexts(), Texts{s.message}) << s.count;
            if (!host.messages.empty()) {
                EXPECT_EQ(host.messages[0].caption, "");
            }
            EXPECT_EQ(Table().GetCount(), before);
            EXPECT_TRUE(host.hints.empty());
        } else {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(Table().GetCount(), before + 1);
            EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_GRADEXUANKE_ADD});
            // Choices and the typed count stay for the next subject.
            EXPECT_EQ(view.CountEdit()->Edit()->text(), QString::fromUtf8(s.count));
            EXPECT_EQ(view.GradeBox()->selectedItems().size(), 1);
            EXPECT_EQ(view.SubjectBox()->selectedItems().size(), 1);
        }
    }
    EXPECT_EQ(Table().GetAt(Table().Find("001", "001")).jiaoshi, "000");  // refused, unchanged
    EXPECT_EQ(Table().GetAt(Table().Find("002", "000")).jiaoshi, "");
    const jgGradeXuanke& english = Table().GetAt(Table().Find("002", "002"));
    EXPECT_EQ(english.num, 25);
    EXPECT_EQ(english.jiaoshi, "001");
    // The grade list shows 初二's rows (its filter), the new one without a classroom type.
    EXPECT_EQ(Rows(*view.List()), (Texts{"初二|语文|正课|3|", "初二|数学|正课|6|", "初二|英语|早读|25|机房"}));
    EXPECT_EQ(Rows(*view.SubjectList()), (Texts{"英语|初一|早读|2|", "英语|初二|早读|25|机房"}));
}

TEST_F(GradeXuankeViewTest, DeleteAsksOnceThenDeletesEverySelectedRowWithOneHint) {
    host.Clear();
    Button(QStringLiteral("删除"))->click();
    EXPECT_EQ(MessageTexts(), Texts{"请在列表中至少选中一门选课!"});

    // 初一's three rows; a No keeps everything.
    for (int r : {0, 1, 2}) view.List()->SelectRow(r, r == 0);
    host.Clear();
    host.Answer(MsgResult::No);
    Button(QStringLiteral("删除"))->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "删除年级选课会删除与之相关 教师/班级选课  约束限制 已经排好的课程等!\n是否继续?");
    EXPECT_EQ(host.messages[0].caption, "警告");
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Table().GetCount(), 4);
    EXPECT_TRUE(host.hints.empty());
    EXPECT_EQ(view.List()->SelectedRows(), (std::vector<int>{0, 1, 2}));

    host.Clear();
    host.Answer(MsgResult::Yes);
    Button(QStringLiteral("删除"))->click();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(Table().GetCount(), 1);
    EXPECT_EQ(doc.Data().TeacherXuanke.working.GetCount(), 0);  // the dependant went too
    const std::vector<int> codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_GRADEXUANKE_DELETE), 1);
    EXPECT_EQ(codes.back(), HINT_GRADEXUANKE_DELETE);
    EXPECT_EQ(Rows(*view.List()), Texts{"初二|数学|正课|6|"});
    EXPECT_EQ(Rows(*view.SubjectList()), Texts{"数学|初二|正课|6|"});
}

TEST_F(GradeXuankeViewTest, ChangesMadeElsewhereShowAtOnce) {
    Choose(*view.GradeBox(), QStringLiteral("初二"));
    // Another table's hint changes nothing here.
    view.List()->SelectRow(0);
    view.OnUpdate(nullptr, HINT_TEACHERINFO_DELETE, nullptr);
    EXPECT_EQ(view.List()->SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(view.GradeBox()->selectedItems().size(), 1);

    // A grade renamed: lists first (the grade list still by the chosen grade), then the
    // box, whose refill drops the choice.
    doc.UpdateGradeInfo(jgGradeInfo{"001", "七年级", "七年级", 1}, 1);
    EXPECT_EQ(BoxTexts(*view.GradeBox()), (Texts{"七年级", "初三", "初二"}));
    EXPECT_TRUE(view.GradeBox()->selectedItems().empty());
    EXPECT_EQ(Rows(*view.List()), Texts{"初二|数学|正课|6|"});
    EXPECT_EQ(view.SubjectList()->GetItemText(0, 1), QStringLiteral("七年级"));

    // A subject deleted: its rows go through the document's 0x2e, its entry through 0x02.
    const jgSubjectInfo math = doc.Data().SubjectInfo.working.GetById("001");  // a copy: the row goes
    doc.DeleteSubjectInfo(math, 1);
    EXPECT_EQ(Rows(*view.List()), (Texts{"七年级|语文|正课|5|", "七年级|英语|早读|2|"}));
    EXPECT_EQ(Rows(*view.SubjectList()), (Texts{"语文|七年级|正课|5|", "英语|七年级|早读|2|"}));
    EXPECT_EQ(BoxTexts(*view.SubjectBox()), (Texts{"自习 (自习)", "英语 (早读)", "语文 (正课)"}));

    // A classroom type renamed shows in the lists and its box.
    doc.GradeCourse("002", "000", 1, "001");
    doc.UpdateJiaoshiInfo(jgJiaoshiInfo{"001", "微机房", "微机房"}, 1);
    EXPECT_EQ(BoxTexts(*view.JiaoshiBox()), (Texts{"实验室", "微机房"}));
    EXPECT_EQ(view.List()->GetItemText(2, 4), QStringLiteral("微机房"));
}

TEST_F(GradeXuankeViewTest, ExportThenImportThroughTheButtons) {
    TempDir dir;
    qputenv(kExportDirVariable, QByteArray::fromStdString(dir.path().string()));
    Button(QStringLiteral("导出"))->click();
    qunsetenv(kExportDirVariable);
    const std::filesystem::path file = dir / "年级选课表.xlsx";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(host.messages.empty());

    // The dialog's texts; Cancel ends quietly.
    QString title, okText;
    QStringList filters;
    std::optional<std::string> answer;
    CCourseFileDlg::SetSeam([&](QFileDialog& d) {
        title = d.windowTitle();
        okText = d.labelText(QFileDialog::Accept);
        filters = d.nameFilters();
        return answer;
    });
    Button(QStringLiteral("导入"))->click();
    EXPECT_EQ(title, QStringLiteral("导入年级选课"));
    EXPECT_EQ(okText, QStringLiteral("导入"));
    EXPECT_TRUE(filters.value(0).contains(QStringLiteral("*.xlsx")));
    EXPECT_TRUE(host.messages.empty());

    // Two courses gone, then the exported matrix brings them back: the lists follow.
    for (int r : {0, 3}) view.List()->SelectRow(r, r == 0);
    host.Answer(MsgResult::Yes);
    Button(QStringLiteral("删除"))->click();
    ASSERT_EQ(view.List()->GetItemCount(), 2);
    host.Clear();
    answer = file.string();
    Button(QStringLiteral("导入"))->click();
    CCourseFileDlg::SetSeam(nullptr);
    EXPECT_EQ(MessageTexts(), Texts{"共导入成功2门任课\r\n有2门任课已有"});
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_GRADEXUANKE_ADD});
    EXPECT_EQ(view.List()->GetItemCount(), 4);
    EXPECT_EQ(view.SubjectList()->GetItemCount(), 4);
}

TEST_F(GradeXuankeViewTest, ScrollsBelowItsMinimumSizeOnly) {
    view.resize(500, 300);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    view.resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.List()->width(), view.SubjectList()->width());
    // The lists stand above the summary, the buttons at the bottom.
    const auto top = [this](QWidget* w) { return w->mapTo(&view, QPoint()).y(); };
    EXPECT_LT(top(view.List()), top(view.SummaryEdit()));
    EXPECT_LT(top(view.SummaryEdit()), top(Button(QStringLiteral("增加"))));
    view.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/grade_xuanke_view.png"));
}

}  // namespace
