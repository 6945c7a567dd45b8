// The bell-schedule window through the shell: list edits with their hints, save and
// reopen, the effective date, the resize rules, and printing to PDF (checked with poppler).
#include "printing/zuoxi_shijian_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "controls/integer_edit.h"
#include "controls/qor_date_time_edit.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/print_service.h"
#include "platform/workbook/workbook_show.h"
#include "printing/zuoxishijian_yuelan_view.h"
#include "support/qt/pdf_text.h"
#include "support/qt/program_fixture.h"
#include "support/school_builder.h"

namespace {

namespace fs = std::filesystem;

// Stands in for a file dialog the user cancels, counting how often it was asked.
struct NoFile : WorkbookTargetChooser {
    std::optional<std::string> chooseTarget(const std::string&) override {
        ++asked;
        return std::nullopt;
    }
    int asked = 0;
};

class ZuoxiViewFlow : public ::testing::Test {
protected:
    // The print, screen-dpi and clock settings are static and outlive the view, so they are pinned
    // here; the fixed clock gives every new item and the effective date the same day.
    void SetUp() override {
        school.Week(5, 0, 4, 4, 2);
        school.Mut().workingSchool.info.SchoolName = "明德中学";
        PrintService::Reset();
        CZuoxiShijianView::SetScreenDpi(96, 96);
        DateTime::SetClockForTesting([] { return 1725271200LL; });  // 2024-09-02 10:00 UTC
    }
    // Restores the static defaults so later tests see no leftover PDF forcing, dpi or clock.
    void TearDown() override {
        PrintService::Reset();
        CZuoxiShijianView::SetScreenDpi(0, 0);
        DateTime::SetClockForTesting({});
    }
    CZuoxiShijianView* Open() { return program.OpenView<CZuoxiShijianView>(IDM_ZUOXISHIJIAN); }

    // setCurrentIndex does not emit activated, so the signal is raised by hand after the index is
    // set, as a user's pick would.
    static void Choose(CZuoxiShijianView* v, const QString& text) {
        const int i = v->WubieCombo()->findText(text);
        ASSERT_GE(i, 0);
        v->WubieCombo()->setCurrentIndex(i);
        Q_EMIT v->WubieCombo()->activated(i);
    }
    static void Enter(CZuoxiShijianView* v, const QString& name, QTime start, QTime end) {
        v->NameEdit()->setText(name);
        v->StartEdit()->setTime(start);
        v->EndEdit()->setTime(end);
    }
    // Inserts default to 08:00–08:45, a 45-minute item.
    static void Insert(CZuoxiShijianView* v, const QString& name, QTime start = QTime(8, 0),
                       QTime end = QTime(8, 45)) {
        Enter(v, name, start, end);
        v->InsertButton()->click();
    }
    static QStringList Column(CZuoxiShijianView* v, int column) {
        QStringList out;
        for (int r = 0; r < v->List()->GetItemCount(); ++r) out << v->List()->GetItemText(r, column);
        return out;
    }
    // The names of a half-day in the working table, in place order, checking the places.
    static std::vector<std::string> Places(int wubie) {
        std::vector<std::string> out;
        const ZuoxiShijianIndex& t = g_pCourseDoc->Data().ZuoxiShijian.working;
        for (int i = 0; i < t.GetCount(); ++i) {
            const jgZuoxiShijian r = t.GetAt(i);
            if (r.wubie != wubie) continue;
            // Fails when an item's xuhao differs from its position among this half-day's rows, so
            // the places must run 0, 1, 2 … in table order with no gap or repeat.
            EXPECT_EQ(r.xuhao, static_cast<int>(out.size())) << r.xiangmu;
            out.push_back(r.xiangmu);
        }
        return out;
    }

    ProgramFixture program;
    SchoolDoc school;
};

TEST_F(ZuoxiViewFlow, EditsRenumberAndSurviveSaving) {
    ASSERT_TRUE(program.Start(school));
    CZuoxiShijianView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(program.Frame()->FindChildFrame(QStringLiteral("作息时间"))->widget(), view);
    // No half-day is chosen at first; the third entry carries id 3, the id family Places and
    // FindFirstByWubie use below.
    EXPECT_EQ(view->WubieCombo()->currentIndex(), -1);
    EXPECT_EQ(view->WubieCombo()->count(), 3);
    EXPECT_EQ(view->WubieCombo()->itemData(2).toInt(), 3);
    EXPECT_EQ(view->List()->columnCount(), 4);
    EXPECT_EQ(view->List()->horizontalHeaderItem(1)->text(), QStringLiteral("起始时间"));
    EXPECT_TRUE(view->BeforeBox()->isChecked());
    EXPECT_EQ(view->StartEdit()->displayFormat(), QStringLiteral("HH:mm"));

    // Without a half-day nothing is inserted and nothing said.
    Insert(view, QStringLiteral("早操"));
    EXPECT_TRUE(Places(1).empty());
    EXPECT_TRUE(program.host.messages.empty());

    Choose(view, QStringLiteral("上午"));
    // Clears earlier messages and hints so the counts below cover only the three inserts.
    program.host.Clear();
    Insert(view, QStringLiteral("A"), QTime(7, 40), QTime(8, 25));
    Insert(view, QStringLiteral("B"));
    Insert(view, QStringLiteral("C"));
    EXPECT_EQ(Places(1), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Column(view, 0), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Column(view, 1).front(), QStringLiteral("07:40"));
    // 07:40 to 08:25 is 45 minutes.
    EXPECT_EQ(Column(view, 3).front(), QStringLiteral("45 分钟"));
    ASSERT_EQ(program.host.hints.size(), 3u);
    for (const ScriptedHost::Hint& h : program.host.hints) {
        EXPECT_EQ(h.hint, HINT_ZUOXISHIJIAN_ADD);
        // Inserts send their hint with no object.
        EXPECT_EQ(h.object, nullptr);
    }
    // After an insert no row stays selected.
    EXPECT_TRUE(view->List()->SelectedRows().empty());
    // An empty name inserts nothing.
    Insert(view, QString());
    EXPECT_EQ(Places(1).size(), 3u);

    // Before place 1, then (unticked) after place 2.
    view->List()->SelectRow(1);
    EXPECT_EQ(view->NameEdit()->text(), QStringLiteral("B"));  // the selection shows its item
    // A click on a row puts back what the view holds, replacing what was typed.
    view->NameEdit()->setText(QStringLiteral("typed"));
    Q_EMIT view->List()->cellClicked(1, 0);
    EXPECT_EQ(view->NameEdit()->text(), QStringLiteral("B"));
    // With BeforeBox ticked the new item goes before the selected place 1, so B moves to place 2.
    Insert(view, QStringLiteral("X"));
    EXPECT_EQ(Places(1), (std::vector<std::string>{"A", "X", "B", "C"}));
    // The click unticks the box, so Y then goes after the selected B.
    view->BeforeBox()->click();
    view->List()->SelectRow(2);
    Insert(view, QStringLiteral("Y"));
    EXPECT_EQ(Places(1), (std::vector<std::string>{"A", "X", "B", "Y", "C"}));

    // Deleting place 0 keeps the order of the rest.
    program.host.Clear();
    view->List()->SelectRow(0);
    // Deletion sends HINT_ZUOXISHIJIAN_ADD, not a separate delete code, with the view as its
    // object.
    view->DeleteButton()->click();
    EXPECT_EQ(Places(1), (std::vector<std::string>{"X", "B", "Y", "C"}));
    ASSERT_EQ(program.host.hints.size(), 1u);
    EXPECT_EQ(program.host.hints[0].hint, HINT_ZUOXISHIJIAN_ADD);
    EXPECT_EQ(program.host.hints[0].object, static_cast<void*>(view));

    // Modify and delete without a selection: the message, and delete still sends its hint.
    program.host.Clear();
    Enter(view, QStringLiteral("Z"), QTime(9, 0), QTime(9, 10));
    view->ModifyButton()->click();
    // Both buttons show the same message; only delete also sends its hint.
    view->DeleteButton()->click();
    ASSERT_EQ(program.host.messages.size(), 2u);
    EXPECT_EQ(program.host.messages[0].text, "请再列表中选中一个项目.");
    EXPECT_EQ(program.host.messages[1].text, "请再列表中选中一个项目.");
    EXPECT_EQ(program.host.HintCodes(), std::vector<int>{HINT_ZUOXISHIJIAN_ADD});
    EXPECT_EQ(Places(1).size(), 4u);

    // Modify: name and times, place kept; an item with a double quote in its name.
    program.host.Clear();
    // Row 3 is C; its place 3 is kept while the name and times change.
    view->List()->SelectRow(3);
    Enter(view, QStringLiteral("第1节\"课\""), QTime(23, 50), QTime(23, 55));
    view->ModifyButton()->click();
    EXPECT_EQ(Places(1), (std::vector<std::string>{"X", "B", "Y", "第1节\"课\""}));
    ASSERT_EQ(program.host.hints.size(), 1u);
    EXPECT_EQ(program.host.hints[0].hint, HINT_ZUOXISHIJIAN_UPDATE);
    EXPECT_EQ(program.host.hints[0].object, nullptr);
    // 23:50 to 23:55 gives 5 minutes.
    EXPECT_EQ(Column(view, 3).back(), QStringLiteral("5 分钟"));

    // The afternoon lists only its own items.
    Choose(view, QStringLiteral("下午"));
    EXPECT_EQ(view->List()->GetItemCount(), 0);
    Insert(view, QStringLiteral("P"), QTime(14, 0), QTime(14, 45));
    EXPECT_EQ(Column(view, 0), QStringList{QStringLiteral("P")});
    Choose(view, QStringLiteral("上午"));
    EXPECT_EQ(view->List()->GetItemCount(), 4);

    // Shifts: 30 later runs past midnight, 360 is carried out, 361 refused, an empty box too.
    program.host.Clear();
    view->MinutesEdit()->Edit()->setText(QStringLiteral("30"));
    // 23:50 + 30 wraps to 00:20 and 23:55 + 30 to 00:25, and the duration stays 5 minutes across
    // midnight.
    view->LaterButton()->click();
    EXPECT_EQ(Column(view, 1).back(), QStringLiteral("00:20"));
    EXPECT_EQ(Column(view, 2).back(), QStringLiteral("00:25"));
    EXPECT_EQ(Column(view, 3).back(), QStringLiteral("5 分钟"));
    ASSERT_EQ(program.host.hints.size(), 1u);
    EXPECT_EQ(program.host.hints[0].hint, HINT_ZUOXISHIJIAN_UPDATE);
    // A shift sends UPDATE with the view as object, unlike Modify, which sends it with none.
    EXPECT_EQ(program.host.hints[0].object, static_cast<void*>(view));
    view->MinutesEdit()->Edit()->setText(QStringLiteral("360"));
    // 360 is accepted: X, inserted at 08:00 and moved to 08:30, goes back 6 hours to 02:30.
    view->EarlierButton()->click();
    EXPECT_EQ(Column(view, 1).front(), QStringLiteral("02:30"));
    view->MinutesEdit()->Edit()->setText(QStringLiteral("361"));
    // 361 is refused as too large and the empty box as not an integer; neither changes a row nor
    // sends a hint.
    view->LaterButton()->click();
    view->MinutesEdit()->Edit()->setText(QString());
    view->LaterButton()->click();
    ASSERT_EQ(program.host.messages.size(), 2u);
    EXPECT_EQ(program.host.messages[0].text, "您设置的提前量有误,数值太大了.");
    EXPECT_EQ(program.host.messages[1].text, "请输入一个整数。");
    EXPECT_EQ(program.host.hints.size(), 2u);
    EXPECT_EQ(Column(view, 1).front(), QStringLiteral("02:30"));
    const ZuoxiShijianIndex& t = g_pCourseDoc->Data().ZuoxiShijian.working;
    // Shifts touch only the chosen half-day: the afternoon's P keeps 14:00.
    const jgZuoxiShijian p = t.GetAt(t.FindFirstByWubie(2));
    EXPECT_EQ(p.dt_start.Format("%H:%M"), "14:00");

    // The page follows: four morning rows and one afternoon row.
    EXPECT_EQ(view->Page().wubie[0].xiangmu.size(), 4u);
    EXPECT_EQ(view->Page().wubie[1].xiangmu.size(), 1u);
    // Six inserts (A, B, C, X, Y, P) less the deleted A leave five pending inserts, which saving
    // clears.
    EXPECT_EQ(g_pCourseDoc->Data().ZuoxiShijian.inserts.GetCount(), 5);

    ASSERT_TRUE(program.SaveAndReopen());
    // Messages from reopening are dropped before checking what was read back.
    program.host.messages.clear();
    EXPECT_EQ(Places(1), (std::vector<std::string>{"X", "B", "Y", "第1节\"课\""}));
    EXPECT_EQ(Places(2), (std::vector<std::string>{"P"}));
    const ZuoxiShijianIndex& back = g_pCourseDoc->Data().ZuoxiShijian.working;
    const jgZuoxiShijian last = back.GetAt(back.FindLastByWubie(1));
    // The start keeps the fixed clock's date; 23:50 + 30 − 360 minutes gives 18:20.
    EXPECT_EQ(last.dt_start.Format("%Y-%m-%d %H:%M"), "2024-09-02 18:20");
    EXPECT_EQ(last.dt_end.Format("%H:%M"), "18:25");
    EXPECT_EQ(g_pCourseDoc->Data().ZuoxiShijian.inserts.GetCount(), 0);
}

TEST_F(ZuoxiViewFlow, EffectiveDatePreviewAndResize) {
    ASSERT_TRUE(program.Start(school));
    CZuoxiShijianView* view = Open();
    ASSERT_NE(view, nullptr);
    // The effective date starts at the fixed clock's day.
    EXPECT_EQ(view->DateEdit()->date(), QDate(2024, 9, 2));
    EXPECT_EQ(view->Page().str[kZuoxiTitle].str, "明德中学作息时间表");
    EXPECT_EQ(view->Page().str[kZuoxiDate].str, "2024年09月02日 起执行");
    EXPECT_EQ(view->Settings().width, 758);
    EXPECT_EQ(view->Settings().left, 75);
    // The title spans from the left margin to width minus right margin: 758 − 75 = 683.
    EXPECT_EQ(view->Page().str[kZuoxiTitle].rct, (Rect{75, 75, 683, 75 + 396}));
    // The preview draws the view's own page object, not a copy.
    EXPECT_EQ(view->Preview()->Page(), &view->Page());
    EXPECT_EQ(view->Preview()->TotalSize(), QSize(818, 1124));

    // Selected rows white on blue, in this list only.
    EXPECT_EQ(view->List()->palette().color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 225));
    EXPECT_EQ(view->List()->palette().color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_NE(QApplication::palette().color(QPalette::Highlight), QColor(0, 0, 225));

    view->DateEdit()->setDate(QDate(2025, 3, 1));
    EXPECT_EQ(view->Page().str[kZuoxiDate].str, "2025年03月01日 起执行");

    // An evening item: the 课外活动 band opens, 午间休息 stays closed.
    Choose(view, QStringLiteral("晚上"));
    // Insert uses the default 08:00–08:45 times here.
    Insert(view, QStringLiteral("晚自习"));
    EXPECT_EQ(view->Page().wubie[2].xiangmu.size(), 1u);
    // A band of height 0 is closed.
    EXPECT_GT(view->Page().str[kZuoxiBandKewai].rct.Height(), 0);
    EXPECT_EQ(view->Page().str[kZuoxiBandWujian].rct.Height(), 0);
    EXPECT_FALSE(view->Preview()->Canvas()->grab().isNull());  // the preview paints the page

    // Smaller than 900 x 480 the form scrolls; the controls keep their distances from the bottom.
    view->resize(600, 400);
    QCoreApplication::processEvents();
    const QSize canvas = view->Content()->size();
    EXPECT_EQ(canvas, QSize(900, 480));
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    for (QWidget* w : {static_cast<QWidget*>(view->InsertButton()), static_cast<QWidget*>(view->BeforeBox()),
                       static_cast<QWidget*>(view->ModifyButton()), static_cast<QWidget*>(view->DeleteButton()),
                       static_cast<QWidget*>(view->EarlierButton()), static_cast<QWidget*>(view->MinutesEdit()),
                       static_cast<QWidget*>(view->LaterButton())})
        EXPECT_EQ(w->geometry().bottom() + 1, 480 - 30);
    // The two group boxes end 25 pixels above the bottom, the list 80, and the preview 10 from the
    // right and 15 from the bottom.
    EXPECT_EQ(view->InsertGroup()->geometry().bottom() + 1, 480 - 25);
    EXPECT_EQ(view->ShiftGroup()->geometry().bottom() + 1, 480 - 25);
    EXPECT_EQ(view->List()->geometry().bottom() + 1, 480 - 80);
    EXPECT_EQ(view->Preview()->geometry().right() + 1, 900 - 10);
    EXPECT_EQ(view->Preview()->geometry().bottom() + 1, 480 - 15);

    // A larger window grows the content, and the list and preview follow its new edges.
    view->resize(1400, 900);
    QCoreApplication::processEvents();
    const QSize big = view->Content()->size();
    EXPECT_GE(big.width(), 900);
    EXPECT_EQ(view->List()->geometry().bottom() + 1, big.height() - 80);
    EXPECT_EQ(view->Preview()->geometry().right() + 1, big.width() - 10);
}

TEST_F(ZuoxiViewFlow, PrintsOneA4PageToPdf) {
    ASSERT_TRUE(program.Start(school));
    CZuoxiShijianView* view = Open();
    ASSERT_NE(view, nullptr);
    Choose(view, QStringLiteral("上午"));
    Insert(view, QStringLiteral("早读课"), QTime(7, 40), QTime(8, 25));
    Choose(view, QStringLiteral("下午"));
    Insert(view, QStringLiteral("午睡后"), QTime(14, 0), QTime(14, 40));
    program.host.Clear();

    // A cancelled file choice prints nothing and changes nothing.
    auto none = std::make_shared<NoFile>();
    // The chooser returns no file, as a cancelled dialog would.
    PrintService::SetPdfTargetChooser(none);
    // ForcePdf with no path leaves the file choice to the chooser.
    PrintService::ForcePdf();
    const COURSEBIAOYEMIAN before = view->Settings();
    view->PrintButton()->click();
    EXPECT_EQ(none->asked, 1);
    // A cancelled print leaves the settings and preview size as they were and shows no message.
    EXPECT_EQ(view->Settings().width, before.width);
    EXPECT_EQ(view->Preview()->TotalSize(), QSize(818, 1124));
    EXPECT_TRUE(program.host.messages.empty());
    // Drops the chooser before the print forced to a fixed path.
    PrintService::SetPdfTargetChooser(nullptr);

    const fs::path pdf = fs::path(program.File()).parent_path() / "bell.pdf";
    PrintService::ForcePdf(pdf.string());
    view->PrintButton()->click();
    ASSERT_TRUE(fs::exists(pdf));
    // The one message says where the page went.
    ASSERT_EQ(program.host.messages.size(), 1u);
    EXPECT_NE(program.host.messages[0].text.find(pdf.string()), std::string::npos);
    const QString text = PdfText(pdf);
    // The durations appear as bare numbers, 45 and 40, beside time ranges joined with a full-width
    // dash.
    for (const char* expected : {"明德中学作息时间表", "起执行", "早读课", "07:40－08:25", "45", "午睡后", "14:00－14:40",
                                 "40"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    const QString info = PdfInfo(pdf);
    // Accepts both forms the info text takes for an A4 page: fractional 595.x × 841.x or rounded
    // 595 × 842 points.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595\\.\\d+ x 841\\.\\d+ pts|"
                                                                "Page size:\\s+595 x 842 pts"))))
        << info.toStdString();

    // The preview now has the printed sheet's proportions: A4 less the printable margins.
    const COURSEBIAOYEMIAN& s = view->Settings();
    // After printing, the settings take the printed sheet's size and the preview matches it.
    EXPECT_EQ(view->Preview()->TotalSize(), QSize(s.width, s.height));
    // 290 / 203 ≈ 1.4286, allowed to differ by 0.02.
    EXPECT_NEAR(static_cast<double>(s.height) / s.width, 290.0 / 203.0, 0.02);
    EXPECT_EQ(s.left, 75);
    // The title still ends at the right margin of the new width.
    EXPECT_EQ(view->Page().str[kZuoxiTitle].rct.right, s.width - s.right);
}

TEST_F(ZuoxiViewFlow, LongNamesStayInsideTheSheetAndTheirColumn) {
    // A school name long enough to test that the title still fits the sheet.
    const std::string name = "深圳市南山区外国语学校(集团)科华学校附属实验中学";
    school.Mut().workingSchool.info.SchoolName = name;
    ASSERT_TRUE(program.Start(school));
    CZuoxiShijianView* view = Open();
    ASSERT_NE(view, nullptr);
    Choose(view, QStringLiteral("上午"));
    const QString item = QStringLiteral("第1节课(含课间眼保健操)");
    Insert(view, item, QTime(7, 50), QTime(8, 35));
    Insert(view, QStringLiteral("第2节"), QTime(8, 45), QTime(9, 30));
    const fs::path pdf = fs::path(program.File()).parent_path() / "bell.pdf";
    PrintService::ForcePdf(pdf.string());
    view->PrintButton()->click();
    ASSERT_TRUE(fs::exists(pdf));
    // Words of page 1 with their x positions in points.
    const std::vector<PdfWord> words = PdfWords(pdf, 1);
    auto find = [&](const QString& text) -> const PdfWord* {
        for (const PdfWord& w : words)
            if (w.text == text) return &w;
        return nullptr;
    };

    // The title whole, within the 2 cm margins of the A4 sheet.
    const double margin = 72.0 * 2 / 2.54;
    const PdfWord* title = find(QString::fromStdString(name) + QStringLiteral("作息时间表"));
    EXPECT_NE(title, nullptr);
    if (title) {
        EXPECT_GE(title->xMin, margin);
        EXPECT_LE(title->xMax, 595.0 - margin);
    }

    // The long item whole in the 项目 column, whose heads are centred in their columns.
    const PdfWord* xiang = find(QStringLiteral("项"));
    const PdfWord* mu = find(QStringLiteral("目"));
    const PdfWord* fen = find(QStringLiteral("分"));
    const PdfWord* zhong = find(QStringLiteral("钟"));
    ASSERT_TRUE(xiang && mu && fen && zhong);
    // centre is the middle of the 项目 heading and column the distance from it to the middle of the
    // 分钟 heading; each piece of the item must lie within half of that on either side.
    const double centre = (xiang->xMin + mu->xMax) / 2;
    const double column = (fen->xMin + zhong->xMax) / 2 - centre;
    QString joined;
    for (const PdfWord& w : words) {
        // One-character words are left out; only pieces of two or more characters that occur in
        // the item are checked.
        if (w.text.size() < 2 || !item.contains(w.text)) continue;
        joined += w.text;
        EXPECT_GE(w.xMin, centre - column / 2) << w.text.toStdString();
        EXPECT_LE(w.xMax, centre + column / 2) << w.text.toStdString();
    }
    // The kept pieces, joined in reading order, must rebuild the whole item, so none was cut off
    // or dropped.
    EXPECT_EQ(joined, item);
}

}  // namespace
