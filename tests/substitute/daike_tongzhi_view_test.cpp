// The substitute view's notices: the preview following the selection, the copy, the page
// setup, and both prints into PDF (read back with poppler); end to end through 代课管理.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QRegularExpression>

#include <filesystem>
#include <map>
#include <vector>

#include "app/command_table.h"
#include "controls/modal.h"
#include "controls/qor_button.h"
#include "controls/qor_virtual_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "platform/qt/print_service.h"
#include "printing/set_course_biao_daying_yemian.h"
#include "substitute/daike_view.h"
#include "substitute/print_daike_tongzhi_ctrl.h"
#include "support/qt/pdf_text.h"
#include "support/qt/program_fixture.h"
#include "support/qt/view_test_host.h"
#include "support/school_builder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Puts one record into both the stored and the working block, so it starts as saved with no
// pending change.
template <class Group, class Rec>
void InsertBoth(Group& g, const Rec& r) {
    g.stored.Insert(r);
    g.working.Insert(r);
}

// The notice for row 0 alone. It ends with the school's signature line and the print date the
// fixture sets. \r\n separates the lines.
const char* const kSingle =
    "代课通知\r\n李四 老师\r\n    因 张三 老师 生病。请您代上以下课程： 高一(1)班 星期一上午第2节 语文 。"
    "日期: 2024年9月2日 ，共计: 1 节，请假性质: 病假 。\r\n\r\n\r\n一中教导处\r\n2024年9月10日";

// 李四 takes three lessons of 张三 (sick), 王五 one (a meeting); school 一中, term from 2024-09-02.
void BuildNoticeSchool(SchoolDoc& doc) {
    doc.Week(5, 0, 4, 4, 0);
    for (SchoolStructure* s : {&doc.Mut().storedSchool, &doc.Mut().workingSchool}) {
        s->info.KaixueRiqi = DateTime::FromFields(2024, 9, 2);
        // The short school name appears in the signature line 一中教导处.
        s->info.SchoolJiancheng = "一中";
    }
    doc.Group("000", "语文组");
    // 王五 belongs to no group.
    doc.Teacher("0000", "张三", "000").Teacher("0001", "李四", "000").Teacher("0002", "王五", "");
    doc.Class("00101", 40, "高一(1)班").Subject("001", 1, "语文");
    InsertBoth(doc.Mut().QingjiaXingzhi, jgQingjiaXingzhi{"000", "病假", ""});
    InsertBoth(doc.Mut().QingjiaXingzhi, jgQingjiaXingzhi{"001", "事假", ""});
    // Every record is 张三's 语文 lesson in the one class under leave type 000. Only the substitute,
    // the day, the slot and the reason vary.
    const auto record = [&](const char* sub, int day, Timeslice ts, const char* reason) {
        jgDaike r;
        r.qTeacher = "张三", r.DTeacher = sub, r.banji = "高一(1)班", r.subject = "语文", r.yuanyin = reason;
        r.xingzhi = "000", r.ts = ts, r.riqi = DateTime::FromFields(2024, 9, day), r.banjiNum = 1;
        r.zhouci = 1;
        InsertBoth(doc.Mut().Daike, r);
    };
    record("李四", 2, Ts(1, 2, 1), "生病");
    record("李四", 3, Ts(2, 1, 1), "生病");
    record("李四", 4, Ts(3, 3, 2), "生病");
    // The only record with a different substitute and reason, which the merge refusals rely on.
    record("王五", 5, Ts(4, 1, 1), "开会");
}

// The text of the page the preview holds, joined. It is empty when nothing is shown.
std::string Shown(const CDaikeView& view) { return JoinNoticeText(view.Preview()->GetYemian()); }

// The paper as the preview's canvas shows it, at the preview's scale.
QSize ShownPaper(const CPrintDaikeTongzhiCtrl& preview, QSize paper) {
    // Both sides are truncated to whole pixels, as the preview's own size is compared.
    return QSize(static_cast<int>(paper.width() * preview.Scale()), static_cast<int>(paper.height() * preview.Scale()));
}

// The page's lines from top to bottom, blanks left out, as a reader compares them.
QStringList PreviewLines(const DAIKETONGZHIYEMIAN& page) {
    // Keyed by y, so lines come out top to bottom. Blocks on the same y are joined in page order.
    std::map<int, QString> lines;
    for (const tagDAIKETONGZHIWENDANG& b : page.wendang)
        if (!b.IsLineBreak()) lines[b.y] += QString::fromStdString(b.text);
    QStringList out;
    for (auto& [y, text] : lines)
        if (!text.remove(QRegularExpression(QStringLiteral("\\s"))).isEmpty()) out << text;
    return out;
}

class DaikeTongzhiView : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        BuildNoticeSchool(doc);
        saved = g_pCourseDoc;
        g_pCourseDoc = &doc;
        PrintService::Reset();
        view = std::make_unique<CDaikeView>();
        // The DPI is set before OnInitialUpdate so the first layout already uses 96 dpi. A4 is
        // then 793 × 1122 pixels, from 210 mm and 297 mm at 96 per 25.4 mm, truncated.
        view->Preview()->SetDpi(96, 96);
        view->OnInitialUpdate();
        host.AddView(view.get());
        // A fixed print date, so every notice ends with 2024年9月10日.
        view->PrintDateEdit()->setDate(QDate(2024, 9, 10));
        view->resize(1400, 700);
    }
    void TearDown() override {
        host.RemoveView(view.get());
        view.reset();
        SetModalRunner(nullptr);
        PrintService::Reset();
        g_pCourseDoc = saved;
    }
    // Selects exactly these rows in one step, as a shift-click does.
    void Select(const std::vector<int>& rows) {
        CQorVirtualListCtrl* list = view->List();
        QItemSelection selection;
        // Each row is selected across all its columns. An empty vector leaves only the clear,
        // which deselects everything.
        for (int r : rows) selection.select(list->model()->index(r, 0), list->model()->index(r, list->ColumnCount() - 1));
        list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Gives an empty string when there is no message yet.
    std::string LastMessage() const { return host.messages.empty() ? "" : host.messages.back().text; }
    fs::path Pdf(const char* name) const { return dir.path() / name; }

    ViewTestHost host;
    SchoolDoc doc;
    CCourseDoc* saved = nullptr;
    std::unique_ptr<CDaikeView> view;
    TempDir dir;
};

TEST_F(DaikeTongzhiView, PreviewFollowsTheSelectionAndCopies) {
    ASSERT_EQ(view->List()->GetItemCount(), 4);
    EXPECT_EQ(view->Preview()->TotalSize(), ShownPaper(*view->Preview(), QSize(793, 1122)));
    const DAIKETONGZHIYEMIAN empty = view->Preview()->GetYemian();
    // The area is the paper less a 75-pixel margin on each side: 793 − 75 = 718 and 1122 − 75 =
    // 1047.
    EXPECT_EQ(empty.Area(), (Rect{75, 75, 718, 1047}));
    EXPECT_EQ(view->Preview()->focusPolicy(), Qt::NoFocus);

    // Right after opening the copy is empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    view->FuzhiButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    ASSERT_EQ(host.messages.size(), 1u);
    // Copying with nothing shown still sends one message under the 复制成功 caption, with empty text.
    EXPECT_EQ(host.messages[0].text, "");
    EXPECT_EQ(host.messages[0].caption, "复制成功");

    // One row shows its notice at once; a second row waits for 刷新阅览.
    Select({0});
    EXPECT_EQ(Shown(*view), kSingle);
    const DAIKETONGZHIYEMIAN page = view->Preview()->GetYemian();
    EXPECT_EQ(page.wendang.front().y, 75);
    // The last block ends 30 pixels short of the area's right edge, at 688.
    EXPECT_EQ(page.wendang.back().x + page.wendang.back().cx, 718 - 30);
    Select({0, 1});
    EXPECT_EQ(Shown(*view), kSingle);
    view->ShuaxinButton()->click();
    const std::string merged = Shown(*view);
    // The merged notice is laid out differently from kSingle. It is more indented, names the leave
    // type before the lessons and counts two lessons.
    EXPECT_EQ(merged.rfind("代课通知\r\n李四 老师\r\n      因 张三 老师 生病，请假性质: 病假 ，", 0), 0u);
    EXPECT_NE(merged.find("共计:2节。"), std::string::npos);

    // The copy takes what the preview shows, not the selection.
    Select({2, 3});
    host.Clear();
    view->FuzhiButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), merged);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, merged);
    EXPECT_EQ(host.messages[0].caption, "复制成功");

    // Refusals leave the preview as it was.
    host.Clear();
    // Rows 2 and 3 differ in substitute and reason.
    view->ShuaxinButton()->click();  // 李四 and 王五
    EXPECT_EQ(LastMessage(), "合并打印时代课教师、被代课教师、代课性质与请假原因必须相同!");
    EXPECT_EQ(host.messages.back().caption, "");
    view->List()->clearSelection();
    view->ShuaxinButton()->click();
    EXPECT_EQ(LastMessage(), "请选择至少两条记录.");
    // The last refusal still leaves the merged notice shown.
    EXPECT_EQ(Shown(*view), merged);
}

// The preview shows no record that the list no longer lists: a filter that hides it or a
// delete empties the preview; a filter that keeps it listed keeps it.
TEST_F(DaikeTongzhiView, PreviewShowsOnlyListedRecords) {
    const auto choose = [&](QComboBox& combo, const QString& text) {
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. The
        // signal is emitted by hand so the view's filter handler runs.
        combo.setCurrentIndex(combo.findText(text));
        Q_EMIT combo.activated(combo.currentIndex());
    };
    Select({0});
    ASSERT_EQ(Shown(*view), kSingle);
    choose(*view->DTeacherCombo(), QStringLiteral("李四"));
    EXPECT_EQ(Shown(*view), kSingle);
    choose(*view->DTeacherCombo(), QStringLiteral("王五"));
    EXPECT_EQ(Shown(*view), "");
    // An emptied preview keeps the page area.
    EXPECT_EQ(view->Preview()->GetYemian().Area(), (Rect{75, 75, 718, 1047}));

    // Clears the filter and shows row 0's notice again before the delete.
    choose(*view->DTeacherCombo(), QStringLiteral("全部"));
    Select({0});
    ASSERT_EQ(Shown(*view), kSingle);
    view->OnBnClickedShanchu();
    ASSERT_EQ(view->List()->GetItemCount(), 3);
    EXPECT_EQ(Shown(*view), "");
    // A merged notice goes with any of its records.
    Select({0, 1});
    view->ShuaxinButton()->click();
    ASSERT_NE(Shown(*view).find("共计:2节"), std::string::npos);
    view->List()->clearSelection();
    // The delete goes through the document, with nothing selected in the list, and the merged
    // preview still clears.
    doc.DeleteDaike(view->ShownDaike().GetAtByDTeacher(1), 1);
    EXPECT_EQ(Shown(*view), "");
}

TEST_F(DaikeTongzhiView, PageSetupLaysThePageOutAgain) {
    Select({0});
    int runs = 0;
    // This runner rejects the dialog and counts how often it runs. Nothing changes, and direction
    // stays 1 with the portrait page.
    SetModalRunner([&](QDialog& d) {
        ++runs;
        d.reject();
        return d.result();
    });
    view->YemianButton()->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(view->Preview()->TotalSize(), ShownPaper(*view->Preview(), QSize(793, 1122)));
    EXPECT_EQ(view->TongzhiYemian().direction, 1);

    // This runner checks that portrait is selected, then picks landscape and confirms.
    SetModalRunner([](QDialog& d) {
        auto* page = qobject_cast<CSetCourseBiaoDayingYemian*>(&d);
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(page->ZongxiangRadio()->isChecked());
            page->HengxiangRadio()->click();
            page->OnOK();
        }
        return d.result();
    });
    view->YemianButton()->click();
    // Landscape A4 is 297 × 210 mm. The canvas becomes 1122 × 793 and the area 75, 75, 1047, 718.
    EXPECT_EQ(view->TongzhiYemian().width, 297);
    EXPECT_EQ(view->TongzhiYemian().height, 210);
    EXPECT_EQ(view->Preview()->TotalSize(), ShownPaper(*view->Preview(), QSize(1122, 793)));
    const DAIKETONGZHIYEMIAN page = view->Preview()->GetYemian();
    EXPECT_EQ(page.Area(), (Rect{75, 75, 1047, 718}));
    EXPECT_EQ(JoinNoticeText(page), kSingle);
    EXPECT_EQ(page.wendang.back().x + page.wendang.back().cx, 1047 - 30);
}

TEST_F(DaikeTongzhiView, PrintsIntoPdfAndRefusesFirst) {
    // Each refusal comes before any file is touched.
    const struct {
        std::vector<int> rows;
        bool merged;
        const char* message;
    } refusals[] = {{{}, false, "请至少选中一条代课记录!"},
                    {{}, true, "请选中2条以上的代课记录!"},
                    {{0}, true, "请选中2条以上的代课记录!"},
                    {{2, 3}, true, "合并打印时代课教师、被代课教师、代课性质与请假原因必须相同!"}};
    for (const auto& c : refusals) {
        // The forced path is set before each try, so any print at all would create the file.
        const fs::path none = Pdf("none.pdf");
        PrintService::ForcePdf(none.string());
        Select(c.rows);
        host.Clear();
        (c.merged ? view->HebingButton() : view->ZhutiaoButton())->click();
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_FALSE(fs::exists(none)) << c.message;
    }

    // One page per record, in substitute, date and slot order; the preview stays.
    Select({0});
    const std::string before = Shown(*view);
    // Rows are given out of order. The preview keeps row 0's notice, since a multi-row selection
    // waits for 刷新阅览.
    Select({2, 0, 1});
    const fs::path each = Pdf("each.pdf");
    PrintService::ForcePdf(each.string());
    host.Clear();
    view->ZhutiaoButton()->click();
    // Three pages, one message saying where they went.
    ASSERT_EQ(host.messages.size(), 1u) << LastMessage();
    EXPECT_NE(LastMessage().find(each.string()), std::string::npos) << LastMessage();
    ASSERT_TRUE(fs::exists(each));
    const QString info = PdfInfo(each);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3")))) << info.toStdString();
    // The PDF pages are A4 in points.
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)"))) << info.toStdString();
    // The slots of rows 0, 1 and 2, in the order the pages must show them.
    const char* const slots[] = {"星期一上午第2节", "星期二上午第1节", "星期三下午第3节"};
    for (int p = 1; p <= 3; ++p) {
        const QString text = PdfText(each, p);
        EXPECT_TRUE(text.contains(QString::fromUtf8(slots[p - 1]))) << p << " " << text.toStdString();
        // The page reads in lines, as printed.
        const QStringList lines = PdfLines(each, p);
        for (const char* line : {"代课通知", "李四 老师", "一中教导处", "2024年9月10日"})
            EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << lines.join('\n').toStdString();
    }
    EXPECT_EQ(Shown(*view), before);

    // The merged notice on one page.
    const fs::path merged = Pdf("merged.pdf");
    PrintService::ForcePdf(merged.string());
    // The same three rows make one merged page, with a line for each lesson and 共计:3节.
    view->HebingButton()->click();
    ASSERT_TRUE(fs::exists(merged));
    EXPECT_TRUE(PdfInfo(merged).contains(QRegularExpression(QStringLiteral("Pages:\\s+1"))));
    const QStringList lines = PdfLines(merged, 1);
    for (const char* line : {"代课通知", "李四 老师", "高一(1)班 星期一上午第2节 语文 2024年9月2日",
                             "高一(1)班 星期二上午第1节 语文 2024年9月3日", "高一(1)班 星期三下午第3节 语文 2024年9月4日",
                             "共计:3节。", "一中教导处", "2024年9月10日"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << lines.join('\n').toStdString();
    EXPECT_EQ(Shown(*view), before);
}

TEST_F(DaikeTongzhiView, FormKeepsTheGroupsAtTheBottomAndStretchesThePreview) {
    // The first: the view in a main window maximised on a 1600 x 1000 screen.
    for (const QSize size : {QSize(1600, 807), QSize(1700, 900), QSize(1900, 1000)}) {
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
        const QSize content = view->Content()->size();
        ASSERT_GE(content.width(), 1366);
        const QRect preview = view->Preview()->geometry();
        // The preview keeps a 10-pixel gap to the right and bottom edges. The group holding the
        // print buttons sits 20 pixels above the bottom.
        EXPECT_EQ(content.width() - (preview.right() + 1), 10);
        EXPECT_EQ(content.height() - (preview.bottom() + 1), 10);
        const QRect group = view->ZhutiaoButton()->parentWidget()->geometry();
        EXPECT_EQ(content.height() - (group.bottom() + 1), 20);
        EXPECT_LT(view->List()->geometry().bottom(), group.top());
        EXPECT_LT(view->List()->geometry().right(), preview.left());
        // Nothing narrowed: the filter fields as wide as they are set, the buttons as they ask.
        const std::vector<QWidget*> fields = {view->DTeacherCombo(), view->QTeacherCombo(), view->XingzhiCombo(),
                                              view->StartEdit(), view->EndEdit()};
        for (QWidget* w : fields) EXPECT_EQ(w->width(), w->maximumWidth()) << size.width();
        for (CQorButton* b : {view->ZhutiaoButton(), view->HebingButton(), view->ShuaxinButton(), view->YemianButton(),
                              view->FuzhiButton(), view->DaoruButton(), view->DaochuButton(), view->TongjiCanshuButton()})
            EXPECT_EQ(b->width(), b->sizeHint().width()) << size.width();
    }
}

// The preview shows the lines of the printed page, the page scaled to the preview's width:
// a lesson line that the page holds whole is whole in a narrow preview too.
TEST_F(DaikeTongzhiView, PreviewShowsThePrintedLinesScaledToItsWidth) {
    Select({0, 1, 2});
    view->ShuaxinButton()->click();
    CPrintDaikeTongzhiCtrl* preview = view->Preview();
    // At this size the preview's viewport is narrower than the paper, so the page is scaled down.
    view->resize(1590, 850);  // the preview as on a maximised 1600 x 1000 screen
    view->show();
    QCoreApplication::processEvents();
    const int shown = preview->viewport()->width();
    ASSERT_LT(shown, 600);
    EXPECT_LT(preview->Scale(), 1.0);
    EXPECT_LE(preview->TotalSize().width(), shown);  // nothing to scroll sideways

    const fs::path merged = Pdf("merged.pdf");
    PrintService::ForcePdf(merged.string());
    view->HebingButton()->click();
    ASSERT_TRUE(fs::exists(merged));
    QStringList printed = PdfLines(merged, 1);
    // Whitespace is stripped from the printed lines so they compare with PreviewLines.
    printed.replaceInStrings(QRegularExpression(QStringLiteral("\\s")), QString());
    const QStringList lines = PreviewLines(preview->GetYemian());
    EXPECT_EQ(lines.join('\n').toStdString(), printed.join('\n').toStdString());
    EXPECT_TRUE(lines.contains(QStringLiteral("高一(1)班星期一上午第2节语文2024年9月2日"))) << lines.join('\n').toStdString();

    // As wide as the paper: the page at its size, laid out the same.
    const DAIKETONGZHIYEMIAN narrow = preview->GetYemian();
    // A viewport at least as wide as the paper shows it at scale 1.
    view->resize(2400, 1300);
    QCoreApplication::processEvents();
    ASSERT_GE(preview->viewport()->width(), 793);
    EXPECT_EQ(preview->Scale(), 1.0);
    EXPECT_EQ(preview->TotalSize(), QSize(793, 1122));
    const DAIKETONGZHIYEMIAN wide = preview->GetYemian();
    // Block positions are the same at both scales, so the layout is in page units and only the
    // drawing scales.
    ASSERT_EQ(wide.wendang.size(), narrow.wendang.size());
    for (std::size_t i = 0; i < wide.wendang.size(); ++i)
        EXPECT_EQ(std::pair(wide.wendang[i].x, wide.wendang[i].y), std::pair(narrow.wendang[i].x, narrow.wendang[i].y)) << i;
    EXPECT_EQ(wide.wendang.back().x + wide.wendang.back().cx, 718 - 30);
}

TEST_F(DaikeTongzhiView, Screenshot) {
    Select({0, 1, 2});
    view->ShuaxinButton()->click();
    view->resize(1400, 700);
    view->show();
    QCoreApplication::processEvents();
    const QString dir = QStringLiteral(QH_TEST_ARTIFACT_DIR);
    // The image goes into the artifact directory; only a successful save is checked.
    EXPECT_TRUE(view->grab().toImage().save(dir + "/daike_view_notice.png"));
}

TEST(DaikeTongzhiFlow, MergedNoticeThroughTheShell) {
    ProgramFixture program;
    SchoolDoc school;
    BuildNoticeSchool(school);
    ASSERT_TRUE(program.Start(school));
    PrintService::Reset();
    auto* view = program.OpenView<CDaikeView>(IDM_DAIKE);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->List()->GetItemCount(), 4);
    view->PrintDateEdit()->setDate(QDate(2024, 9, 10));

    // The second call, with false, adds row 1 to row 0.
    view->List()->SelectRow(0);
    view->List()->SelectRow(1, false);
    view->ShuaxinButton()->click();
    view->FuzhiButton()->click();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("代课通知\r\n李四 老师\r\n")));
    EXPECT_TRUE(copied.endsWith(QStringLiteral("共计:2节。\r\n\r\n\r\n一中教导处\r\n2024年9月10日")))
        << copied.toStdString();
    ASSERT_FALSE(program.host.messages.empty());
    EXPECT_EQ(program.host.messages.back().caption, "复制成功");

    // The PDF is written next to the program's file.
    const fs::path pdf = program.File().parent_path() / "merged.pdf";
    PrintService::ForcePdf(pdf.string());
    view->HebingButton()->click();
    // Resetting right after the print keeps later prints from going to this file.
    PrintService::Reset();
    ASSERT_TRUE(fs::exists(pdf));
    const QString text = PdfText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("星期二上午第1节"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("共计:2节"))) << text.toStdString();

    // Notices change no record.
    ASSERT_TRUE(program.SaveAndReopen());
    EXPECT_EQ(g_pCourseDoc->Data().Daike.working.GetCount(), 4);
    EXPECT_EQ(g_pCourseDoc->Data().Daike.stored.GetCount(), 4);
}

}  // namespace
