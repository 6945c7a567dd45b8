// The substitute view's notices: the preview, its page, the copy and the two prints.
#include <QClipboard>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

#include "controls/exception_guard.h"
#include "controls/modal.h"
#include "controls/qor_button.h"
#include "controls/qor_date_time_edit.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "platform/host.h"
#include "platform/qt/print_service.h"
#include "platform/qt/qt_text.h"
#include "printing/set_course_biao_daying_yemian.h"
#include "substitute/daike_view.h"
#include "substitute/print_daike_tongzhi_ctrl.h"

// Receives the constructor's column, whose last item is the bottom row of groups. The separator
// goes above that row, and the print group before that row's closing stretch. The column then sits
// at the left of a new outer layout on Content(), with the preview at its right.
void CDaikeView::BuildNoticeControls(QVBoxLayout& column, QHBoxLayout& groups) {
    m_preview = new CPrintDaikeTongzhiCtrl(Content());
    m_printDate = new CQorDateEdit(Content());
    // Starts at today; TongzhiContext reads it each time a notice is made.
    m_printDate->setDate(QDate::currentDate());
    m_printDate->setFixedWidth(110);

    auto* separator = new QFrame(Content());
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedHeight(2);
    // count() - 1 is read again after each insert, so spacing 5, the separator and spacing 7 land
    // in that order just above the bottom row.
    column.insertSpacing(column.count() - 1, 5);
    column.insertWidget(column.count() - 1, separator);
    column.insertSpacing(column.count() - 1, 7);

    auto* group = new QGroupBox(QStringLiteral("打印通知书"), Content());
    auto* row = new QHBoxLayout(group);
    const auto button = [&](const char* text) {
        auto* b = new CQorButton(QString::fromUtf8(text), group);
        row->addWidget(b);
        return b;
    };
    m_zhutiao = button("逐条打印");
    m_hebing = button("合并打印");
    m_shuaxin = button("刷新阅览");
    m_yemianBtn = button("页面设置");
    m_fuzhi = button("复制通知");
    row->addSpacing(8);
    row->addWidget(new CQorStatic(QStringLiteral("打印日期"), group));
    // Moved from Content() into the group so that it sits in the group's row.
    m_printDate->setParent(group);
    row->addWidget(m_printDate);
    groups.insertWidget(groups.count() - 1, group);  // before the closing stretch

    // The list and the groups at the left; the preview stretches to 10 from the right and
    // bottom edges.
    auto* outer = new QHBoxLayout(Content());
    outer->setContentsMargins(0, 0, 10, 0);
    outer->setSpacing(0);
    // Stretch 0 for the column and 1 for the preview, so extra width goes to the preview.
    outer->addLayout(&column, 0);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->setContentsMargins(0, 10, 0, 10);
    previewColumn->addWidget(m_preview);
    // The least preview: a strip of the page at half size, scrolling sideways.
    m_preview->setMinimumWidth(100);
    outer->addLayout(previewColumn, 1);

    // A single selected row refreshes the preview at once; a wider selection waits for 刷新阅览.
    connect(this, &CDaikeView::SingleRowSelected, this, GuardSlot([this] { GengxinTongzhi(); }));
    connect(m_shuaxin, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedShuaxinYuelan(); }));
    connect(m_yemianBtn, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedYemianShezhi(); }));
    connect(m_fuzhi, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedFuzhiTongzhi(); }));
    connect(m_zhutiao, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedZhutiaoDayin(); }));
    connect(m_hebing, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedHebingDayin(); }));
}

// Called from OnInitialUpdate once the preview exists. The page direction and the opening flag are
// set before the first geometry.
void CDaikeView::InitTongzhi() {
    m_tongzhiFonts = MakeDaikeTongzhiFonts();
    m_tongzhiYemian.direction = 1;
    m_yemianAtOpening = true;
    ApplyTongzhiGeometry();
}

void CDaikeView::ApplyTongzhiGeometry() {
    // Sizes are converted for the preview's own dpi, so they must be applied again after any
    // change to m_tongzhiYemian or the opening flag.
    const PageGeometry g = NoticeGeometry(m_tongzhiYemian, m_preview->DpiX(), m_preview->DpiY(), m_yemianAtOpening);
    m_preview->SetPaperSize(g.W, g.H);
    m_preview->SetMargins(g.page.left, g.page.top, g.page.right, g.page.bottom);
}

DaikeTongzhiContext CDaikeView::TongzhiContext() const {
    DaikeTongzhiContext ctx;
    ctx.fonts = m_tongzhiFonts;
    // Without a document the context holds only the fonts and the print date.
    if (m_pDoc) {
        ctx.school = m_pDoc->GetSchoolInfo();
        ctx.leaveTypes = m_pDoc->GetQingjiaXingzhiList();
    }
    ctx.printDate = FromQDate(m_printDate->date());
    return ctx;
}

// Built on a copy of the preview's current page. One selected record makes a single notice; none
// or several go to MakeHebingTongzhi. Its refusal text is shown and leaves both the preview and
// m_previewed as they were.
void CDaikeView::GengxinTongzhi() {
    DAIKETONGZHIYEMIAN page = m_preview->GetYemian();
    const DaikeIndex selected = GetSelectedDaike();
    const DaikeTongzhiContext ctx = TongzhiContext();
    if (selected.GetCount() == 1) {
        MakeTongzhi(selected.GetAtByDTeacher(0), ctx, page);
    } else if (const std::optional<std::string> refusal = MakeHebingTongzhi(page, selected, ctx)) {
        HostMessage(*refusal);
        return;
    }
    m_preview->SetYemian(page);
    // Remembered so that DropUnlistedPreview can clear the preview once any of these records
    // leaves the list.
    m_previewed = selected;
}

void CDaikeView::DropUnlistedPreview() {
    // Nothing happens when the preview holds no records or ListsEvery finds them all in m_shown.
    if (m_previewed.GetCount() == 0 || ListsEvery(m_shown, m_previewed)) return;
    DAIKETONGZHIYEMIAN page = m_preview->GetYemian();
    page.Clear();
    m_preview->SetYemian(page);
    m_previewed = DaikeIndex();
}

// Only an accepted page dialog changes the page. It also ends the opening state, so geometry and
// sheet size from then on take the page as set.
void CDaikeView::OnBnClickedYemianShezhi() {
    CSetCourseBiaoDayingYemian dialog(m_tongzhiYemian, this);
    if (RunModal(dialog) != QDialog::Accepted) return;
    m_tongzhiYemian = dialog.Yemian();
    m_yemianAtOpening = false;
    ApplyTongzhiGeometry();
}

void CDaikeView::OnBnClickedFuzhiTongzhi() {
    // Copies the text of whatever the preview holds, then shows that text in a message.
    const std::string text = JoinNoticeText(m_preview->GetYemian());
    QGuiApplication::clipboard()->setText(ToQString(text));
    HostMessage(text, "复制成功");
}

// Refuses an empty selection. Otherwise it makes one page per selected record, each built on a
// copy of the preview's page.
void CDaikeView::OnBnClickedZhutiaoDayin() {
    const DaikeIndex selected = GetSelectedDaike();
    if (selected.GetCount() == 0) {
        HostMessage("请至少选中一条代课记录!");
        return;
    }
    const DaikeTongzhiContext ctx = TongzhiContext();
    std::vector<DAIKETONGZHIYEMIAN> pages;
    for (int i = 0; i < selected.GetCount(); ++i) {
        DAIKETONGZHIYEMIAN page = m_preview->GetYemian();
        MakeTongzhi(selected.GetAtByDTeacher(i), ctx, page);
        pages.push_back(std::move(page));
    }
    PrintTongzhi("逐条打印代课通知", pages);
}

void CDaikeView::OnBnClickedHebingDayin() {
    const DaikeIndex selected = GetSelectedDaike();
    // A merged notice needs at least two records; a refusal from MakeHebingTongzhi stops before
    // anything prints.
    if (selected.GetCount() < 2) {
        HostMessage("请选中2条以上的代课记录!");
        return;
    }
    DAIKETONGZHIYEMIAN page = m_preview->GetYemian();
    if (const std::optional<std::string> refusal = MakeHebingTongzhi(page, selected, TongzhiContext())) {
        HostMessage(*refusal);
        return;
    }
    PrintTongzhi("合并打印代课通知", {page});
}

// Pages are laid out with the preview's screen measurer and drawn scaled by the printer-to-preview
// dpi ratio, so print and preview break lines alike. For example, 600 dpi over 96 gives a scale of
// 6.25.
void CDaikeView::PrintTongzhi(const std::string& jobName, const std::vector<DAIKETONGZHIYEMIAN>& built) {
    // Laid out on the screen before the job begins; the printer only scales the layout.
    std::vector<DAIKETONGZHIYEMIAN> pages = built;
    const QtMeasurer screen = m_preview->Measurer();
    for (DAIKETONGZHIYEMIAN& page : pages) page.Layout(screen);

    // Taken from the same page settings and opening flag as ApplyTongzhiGeometry, so the sheet
    // matches the preview's paper.
    const PaperSize sheet = NoticeSheet(m_tongzhiYemian, m_yemianAtOpening);
    PrintJobSpec request;
    request.jobName = jobName;
    request.widthMm = sheet.width;
    request.heightMm = sheet.height;
    request.fullPage = true;
    std::unique_ptr<PrintJob> job = PrintService::Begin(request, this);
    // When Begin gives no job, nothing is printed.
    if (!job) return;
    const double sx = static_cast<double>(job->DpiX()) / m_preview->DpiX();
    const double sy = static_cast<double>(job->DpiY()) / m_preview->DpiY();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A new page starts before every page but the first; if that fails, the whole job is
        // aborted.
        if (i > 0 && !job->NewPage()) {
            job->Abort();
            return;
        }
        DrawDaikeTongzhi(job->GetCanvas(), pages[i], sx, sy);
    }
    job->End();
}
