/*
 * Shows the bell schedule of one chosen half-day in a list and the whole schedule as a page in a
 * preview beside it. The document's working ZuoxiShijian table feeds both: GengxinList fills the
 * list filtered by half-day, and GengxinBiao rebuilds the page, lays it out with screen metrics
 * and repaints the preview. Button handlers read the controls into members and call the Zuoxi free
 * functions on the document; they do not refresh the view themselves, OnUpdate does that on the
 * three zuoxi hints. OnInitialUpdate must run first: it creates the preview and the list columns,
 * and Relayout does nothing until those columns exist. Printing lays the page out at printer
 * resolution, draws it, then rescales the settings back to the screen.
 */
#include "printing/zuoxi_shijian_view.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>

#include "controls/control_geometry.h"
#include "controls/exception_guard.h"
#include "controls/integer_edit.h"
#include "controls/qor_button.h"
#include "controls/qor_date_time_edit.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "controls/text_fit.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/host.h"
#include "platform/qt/print_service.h"
#include "platform/qt/qt_measurer.h"
#include "platform/qt/qt_text.h"
#include "printing/core/zuoxi_shijian_edit.h"
#include "printing/zuoxishijian_yuelan_view.h"

namespace {

// Floors in pixels for the virtual size and for Relayout; each of the four list columns starts 100
// px wide.
constexpr int kMinCanvasWidth = 900;
constexpr int kMinCanvasHeight = 480;
constexpr int kColumnWidth = 100;

// Process-wide resolution overrides, read on every ScreenDpiX or ScreenDpiY call; 0 or less falls
// back to the view's logical DPI.
int g_screenDpiX = 0;
int g_screenDpiY = 0;

}  // namespace

CZuoxiShijianView::CZuoxiShijianView(QWidget* parent)
    : CQorFormView(parent),
      m_editGroup(new QGroupBox(QStringLiteral("项目信息设置"), Content())),
      m_printGroup(new QGroupBox(QStringLiteral("打印"), Content())),
      m_wubie(new QComboBox(Content())),
      m_name(new QLineEdit(Content())),
      m_start(new CQorTimeEdit(Content())),
      m_end(new CQorTimeEdit(Content())),
      m_date(new CQorDateEdit(Content())),
      m_print(new CQorButton(QStringLiteral("打印"), Content())),
      m_list(new CQorListCtrl(Content())),
      m_insertGroup(new QGroupBox(Content())),
      m_insert(new CQorButton(QStringLiteral("插入"), Content())),
      m_before(new CQorCheckBox(QStringLiteral("前面插入"), Content())),
      m_modify(new CQorButton(QStringLiteral("修改"), Content())),
      m_delete(new CQorButton(QStringLiteral("删除"), Content())),
      m_shiftGroup(new QGroupBox(Content())),
      m_earlier(new CQorButton(QStringLiteral("提前"), Content())),
      m_minutes(new CIntegerEdit(Content())),
      m_minutesLabel(new CQorStatic(QStringLiteral("分钟"), Content())),
      m_later(new CQorButton(QStringLiteral("推迟"), Content())),
      m_previewPlace(new QWidget(Content())) {
    setObjectName(QStringLiteral("CZuoxiShijianView"));
    Place(m_editGroup, 5, 0, 195, 36);
    Place(new CQorStatic(QStringLiteral("午别"), Content()), 16, 10, 27, 8);
    Place(m_wubie, 8, 20, 42, 12);
    Place(new CQorStatic(QStringLiteral("项目"), Content()), 71, 10, 21, 8);
    Place(m_name, 55, 20, 42, 12);
    Place(new CQorStatic(QStringLiteral("开始时间"), Content()), 107, 10, 35, 8);
    Place(m_start, 102, 20, 42, 12);
    Place(new CQorStatic(QStringLiteral("结束时间"), Content()), 154, 10, 31, 8);
    Place(m_end, 149, 20, 42, 12);
    Place(m_printGroup, 205, 0, 106, 36);
    Place(new CQorStatic(QStringLiteral("执行日期"), Content()), 221, 10, 40, 8);
    Place(m_date, 213, 20, 52, 12);
    Place(m_print, 267, 11, 35, 21);
    Place(m_list, 4, 39, 308, 140);
    Place(m_insertGroup, 14, 193, 90, 22);
    Place(m_insert, 20, 200, 37, 13);
    Place(m_before, 60, 200, 39, 13);
    Place(m_modify, 108, 202, 37, 13);
    Place(m_delete, 148, 201, 37, 13);
    Place(m_shiftGroup, 187, 191, 125, 22);
    Place(m_earlier, 190, 200, 37, 13);
    Place(m_minutes, 228, 200, 26, 13);
    Place(m_minutesLabel, 257, 202, 14, 13);
    Place(m_later, 272, 200, 37, 13);
    Place(m_previewPlace, 316, 1, 36, 31);
    // The placeholder only marks where the preview goes; OnInitialUpdate copies its geometry to
    // the real preview.
    m_previewPlace->hide();
    // The bottom row grows where its texts need it, its frames go along, and the preview
    // stands right of whatever the row now reaches.
    const std::vector<QWidget*> row = {m_insert, m_before, m_modify, m_delete, m_earlier, m_minutes, m_minutesLabel,
                                       m_later};
    // FitRow gives back the row's earlier rectangles: entries 0 and 1 belong to the insert frame,
    // entries 4 to 7 (earlier, minutes, label, later) to the shift frame, and modify and delete
    // have no frame.
    const std::vector<QRect> before = qor::FitRow(row, 4);
    qor::FollowRow(*m_insertGroup, {before[0], before[1]}, {m_insert, m_before});
    qor::FollowRow(*m_shiftGroup, {before.begin() + 4, before.end()}, {row.begin() + 4, row.end()});
    // The preview moves only when it is within 4 px of the farther right edge of the shift frame
    // and the list. For example, a right edge of 600 and a preview at x 590 move the preview to
    // 605.
    const int rowRight = std::max(m_shiftGroup->geometry().right(), m_list->geometry().right());
    if (m_previewPlace->x() <= rowRight + 4) m_previewPlace->move(rowRight + 5, m_previewPlace->y());
    // The frames are siblings of the controls inside them, so they are lowered to stay beneath
    // them.
    for (QGroupBox* g : {m_editGroup, m_printGroup, m_insertGroup, m_shiftGroup}) g->lower();

    m_name->setObjectName(QStringLiteral("项目"));
    // Shifts run from 0 to 360 minutes.
    m_minutes->SetRange(0, 360);
    m_minutes->SetValue(0);
    m_list->SetSingleSelection(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setShowGrid(true);
    // Selected rows white on blue: this list's palette only.
    QPalette pal = m_list->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        // The same colours are set for the inactive group so the selection looks the same when the
        // list loses focus.
        pal.setColor(g, QPalette::Highlight, QColor(0, 0, 225));
        pal.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    m_list->setPalette(pal);
    SetVirtualSize(kMinCanvasWidth, kMinCanvasHeight);
    // Resizes of the content are caught in eventFilter and passed to Relayout.
    Content()->installEventFilter(this);

    // Only a user's choice of half-day refills the list.
    connect(m_wubie, &QComboBox::activated, this, GuardSlot([this](int) { GengxinList(); }));
    connect(m_insert, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedInsert(); }));
    connect(m_modify, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedModify(); }));
    connect(m_delete, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedDelete(); }));
    connect(m_earlier, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedEarlier(); }));
    connect(m_later, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedLater(); }));
    connect(m_print, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedPrint(); }));
    // The checkbox writes the flag at once; ReadMembers also reads it back before insert, modify
    // and shift.
    connect(m_before, &QCheckBox::clicked, this, GuardSlot([this](bool on) { m_insertBefore = on ? 1 : 0; }));
    connect(m_list, &QTableWidget::itemSelectionChanged, this, GuardSlot([this] { ShowSelected(); }));
    // A click on an already selected row does not change the selection, yet it still resets the
    // name, flag and minutes controls from the held members.
    connect(m_list, &QTableWidget::cellClicked, this, GuardSlot([this](int, int) { PushMembers(); }));
    // Date changes only rewrite the page's date line.
    connect(m_date, &QDateEdit::dateChanged, this, GuardSlot([this](const QDate&) { OnDateChanged(); }));
}

CZuoxiShijianView::~CZuoxiShijianView() = default;

void CZuoxiShijianView::SetScreenDpi(int dpiX, int dpiY) {
    g_screenDpiX = dpiX;
    g_screenDpiY = dpiY;
}

int CZuoxiShijianView::ScreenDpiX() const { return g_screenDpiX > 0 ? g_screenDpiX : logicalDpiX(); }
int CZuoxiShijianView::ScreenDpiY() const { return g_screenDpiY > 0 ? g_screenDpiY : logicalDpiY(); }
QtMeasurer CZuoxiShijianView::ScreenMeasurer() const { return QtMeasurer(nullptr, ScreenDpiX(), ScreenDpiY()); }

void CZuoxiShijianView::Place(QWidget* w, int x, int y, int cx, int cy) {
    w->setGeometry(qor::DluToPixels(QRect(x, y, cx, cy), font()));
}

// Order matters: the document and screen settings come first, the columns make Relayout active,
// the preview is created at the placeholder, and the page is initialised with the school name
// (empty without a document) and today's date, then filled from the table.
void CZuoxiShijianView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    m_pDoc = g_pCourseDoc;
    m_settings = ZuoxiScreenSettings(ScreenDpiX(), ScreenDpiY());

    m_list->AddColumn(QStringLiteral("项目"), kColumnWidth, Qt::AlignCenter);
    m_list->AddColumn(QStringLiteral("起始时间"), kColumnWidth, Qt::AlignCenter);
    m_list->AddColumn(QStringLiteral("终止时间"), kColumnWidth, Qt::AlignCenter);
    m_list->AddColumn(QStringLiteral("分钟"), kColumnWidth, Qt::AlignCenter);

    m_preview = new CZuoxishijianYuelanView(Content());
    m_preview->setGeometry(m_previewPlace->geometry());
    m_preview->show();

    const DateTime today = DateTime::Now();
    {
        // Blocked so that setting today's date does not run OnDateChanged before the page is
        // initialised.
        const QSignalBlocker block(m_date);
        m_date->setDate(ToQDate(today));
    }
    ChushiHuaBiao(m_page, m_pDoc ? m_pDoc->GetSchoolInfo().info.SchoolName : std::string(), today);
    GengxinBiao();

    // The preview gets the page's screen size, and its scroll area is 60 px wider and 50 px
    // taller.
    m_preview->setGeometry(m_previewPlace->x(), m_previewPlace->y(), m_settings.width, m_settings.height);
    m_preview->SetScrollSizes(m_settings.width + 60, m_settings.height + 50);
    m_preview->SetPage(&m_page);

    {
        const QSignalBlocker block(m_wubie);
        m_wubie->addItem(QStringLiteral("上午"), 1);
        m_wubie->addItem(QStringLiteral("下午"), 2);
        m_wubie->addItem(QStringLiteral("晚上"), 3);
        // No half-day is chosen, so Wubie gives 0 and the list stays empty until the user picks
        // one.
        m_wubie->setCurrentIndex(-1);
    }
    m_insertBefore = 1;
    PushMembers();
    // This is the first layout that takes effect, since the list now has columns.
    Relayout(Content()->size());
}

void CZuoxiShijianView::OnUpdate(ViewHandle, int hint, void*) {
    // Any other hint is ignored.
    if (hint != HINT_ZUOXISHIJIAN_ADD && hint != HINT_ZUOXISHIJIAN_DELETE && hint != HINT_ZUOXISHIJIAN_UPDATE) return;
    GengxinBiao();
    GengxinList();
}

int CZuoxiShijianView::Wubie() const {
    // Gives the item data 1, 2 or 3 for morning, afternoon or evening, and 0 when nothing with
    // text is chosen.
    if (m_wubie->currentIndex() < 0 || m_wubie->currentText().isEmpty()) return 0;
    return m_wubie->currentData().toInt();
}

void CZuoxiShijianView::GengxinList() {
    // Blocked so that emptying and refilling the list does not fire itemSelectionChanged into
    // ShowSelected.
    const QSignalBlocker block(m_list);
    m_list->DeleteAllItems();
    const int wubie = Wubie();
    if (wubie == 0 || !m_pDoc) return;
    for (const ZuoxiListRow& r : ZuoxiListRows(m_pDoc->Data().ZuoxiShijian.working, wubie)) {
        // Each row carries its key as a QPoint, x the half-day and y the sequence number, which
        // SelectedKey reads back.
        const int row = m_list->InsertItem(m_list->GetItemCount(), ToQString(r.name),
                                           QVariant(QPoint(r.key.wubie, r.key.xuhao)));
        m_list->SetItemText(row, 1, ToQString(r.start));
        m_list->SetItemText(row, 2, ToQString(r.end));
        m_list->SetItemText(row, 3, ToQString(r.minutes));
        for (int c = 0; c < 4; ++c)
            if (QTableWidgetItem* item = m_list->item(row, c)) item->setTextAlignment(Qt::AlignCenter);
    }
    // The list ends with no selection, so SelectedKey is empty until the user picks a row.
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
}

void CZuoxiShijianView::GengxinBiao() {
    // Without a document the page is not refilled, but it is still laid out and repainted.
    if (m_pDoc) ::GengxinBiao(m_page, m_pDoc->Data().ZuoxiShijian.working);
    RecalcLayout(m_page, m_settings, ScreenMeasurer());
    // The preview is null until OnInitialUpdate creates it.
    if (m_preview) m_preview->Canvas()->update();
}

std::optional<jgZuoxiShijian> CZuoxiShijianView::SelectedKey() const {
    // The list allows one selection, so only the first selected row is used; a row without data
    // gives no key.
    const std::vector<int> rows = m_list->SelectedRows();
    if (rows.empty()) return std::nullopt;
    const QVariant data = m_list->GetItemData(rows.front());
    if (!data.isValid()) return std::nullopt;
    const QPoint key = data.toPoint();
    jgZuoxiShijian k;
    k.wubie = key.x();
    k.xuhao = key.y();
    return k;
}

void CZuoxiShijianView::ShowSelected() {
    const std::optional<jgZuoxiShijian> key = SelectedKey();
    if (!key || !m_pDoc) return;
    const ZuoxiShijianIndex& table = m_pDoc->Data().ZuoxiShijian.working;
    const int at = table.Find(*key);
    // A key no longer in the table leaves the edits as they were.
    if (at < 0) return;
    const jgZuoxiShijian item = table.GetAt(at);
    m_xiangmu = item.xiangmu;
    m_start->SetDateTime(item.dt_start);
    m_end->SetDateTime(item.dt_end);
    PushMembers();
}

void CZuoxiShijianView::PushMembers() {
    m_name->setText(ToQString(m_xiangmu));
    m_before->setChecked(m_insertBefore != 0);
    m_minutes->SetValue(m_shiftMinutes);
}

// The shift minutes are not read here; Shift reads them itself.
void CZuoxiShijianView::ReadMembers() {
    m_xiangmu = ToStdString(m_name->text());
    m_insertBefore = m_before->isChecked() ? 1 : 0;
}

// Insert needs a half-day, a non-empty name and a document, and otherwise returns silently. The
// selected row's key, if any, is the anchor, and the flag chooses the side it goes.
void CZuoxiShijianView::OnBnClickedInsert() {
    ReadMembers();
    const int wubie = Wubie();
    if (wubie == 0 || m_xiangmu.empty() || !m_pDoc) return;
    ZuoxiInsert(*m_pDoc, wubie, m_xiangmu, m_start->GetDateTime(), m_end->GetDateTime(), SelectedKey(),
                m_insertBefore != 0);
}

// A missing half-day or name returns silently; only a missing selection shows a message.
void CZuoxiShijianView::OnBnClickedModify() {
    ReadMembers();
    if (Wubie() == 0 || m_xiangmu.empty() || !m_pDoc) return;
    const std::optional<jgZuoxiShijian> key = SelectedKey();
    if (!key) {
        HostMessage(kZuoxiNoSelectionText);
        return;
    }
    ZuoxiModify(*m_pDoc, *key, m_xiangmu, m_start->GetDateTime(), m_end->GetDateTime());
}

void CZuoxiShijianView::OnBnClickedDelete() {
    if (!m_pDoc) return;
    const std::optional<jgZuoxiShijian> key = SelectedKey();
    if (!key) HostMessage(kZuoxiNoSelectionText);
    ZuoxiDelete(*m_pDoc, key, this);
}

void CZuoxiShijianView::OnBnClickedEarlier() { Shift(-1); }
void CZuoxiShijianView::OnBnClickedLater() { Shift(1); }

// The sign is -1 for earlier and 1 for later, so 15 minutes earlier passes -15. Invalid text in
// the minutes edit returns silently.
void CZuoxiShijianView::Shift(int sign) {
    ReadMembers();
    const std::optional<int> minutes = m_minutes->Read();
    if (!minutes) return;
    // The value is kept even when refused, so PushMembers shows it again. The limit is checked
    // before the half-day, so the message appears even when no half-day is chosen.
    m_shiftMinutes = *minutes;
    if (!ZuoxiShiftAllowed(m_shiftMinutes)) {
        HostMessage(kZuoxiShiftTooLargeText);
        return;
    }
    const int wubie = Wubie();
    if (wubie == 0 || !m_pDoc) return;
    ZuoxiShift(*m_pDoc, wubie, sign * m_shiftMinutes, this);
}

void CZuoxiShijianView::OnDateChanged() {
    m_page.str[kZuoxiDate].str = ZuoxiDateLine(FromQDate(m_date->date()));
    GengxinBiao();
}

// Prints one A4 page, 210 by 297 mm, not full-page.
void CZuoxiShijianView::OnBnClickedPrint() {
    PrintJobSpec request;
    request.jobName = "作息时间表";
    request.widthMm = 210;
    request.heightMm = 297;
    request.fullPage = false;
    std::unique_ptr<PrintJob> job = PrintService::Begin(request, this);
    // With no job, the settings and the page stay as they were.
    if (!job) return;
    const Rect area = job->PaintRect();
    m_settings = ZuoxiPrinterSettings(area.Width(), area.Height(), job->DpiX(), job->DpiY());
    // The page's fonts are in device pixels, so the screen's metrics measure the printer's too.
    RecalcLayout(m_page, m_settings, QtMeasurer(nullptr, job->DpiX(), job->DpiY()));
    DrawZuoxiShijianBiao(job->GetCanvas(), m_page);
    job->End();

    // After printing, the settings are scaled back to screen resolution and the page is laid out
    // again. The scroll size here equals the page size, without the 60 and 50 px margins added in
    // OnInitialUpdate.
    m_settings = ZuoxiScaleSettings(m_settings, ScreenDpiX(), ScreenDpiY(), job->DpiX(), job->DpiY());
    RecalcLayout(m_page, m_settings, ScreenMeasurer());
    m_preview->SetScrollSizes(m_settings.width, m_settings.height);
    m_preview->SetPage(&m_page);
}

bool CZuoxiShijianView::eventFilter(QObject* watched, QEvent* event) {
    // Resize events are still passed on to the base class.
    if (watched == Content() && event->type() == QEvent::Resize) Relayout(Content()->size());
    return CQorFormView::eventFilter(watched, event);
}

void CZuoxiShijianView::Relayout(QSize size) {
    if (m_list->columnCount() == 0) return;  // not yet initialised
    // For example, content of 1000 by 400 gives W 1000 and H 480. Buttons then end 30 px above 480
    // and frames 25 px above it. A list at y 60 becomes 340 high, and the preview reaches 10 px
    // from the right and 15 px from the bottom. Only the list's height changes, and every size is
    // clamped at 0.
    const int W = std::max(size.width(), kMinCanvasWidth);
    const int H = std::max(size.height(), kMinCanvasHeight);
    for (QWidget* w : {static_cast<QWidget*>(m_insert), static_cast<QWidget*>(m_before),
                       static_cast<QWidget*>(m_modify), static_cast<QWidget*>(m_delete),
                       static_cast<QWidget*>(m_earlier), static_cast<QWidget*>(m_minutes), m_minutesLabel,
                       static_cast<QWidget*>(m_later)})
        w->move(w->x(), H - 30 - w->height());
    for (QGroupBox* g : {m_insertGroup, m_shiftGroup}) g->move(g->x(), H - 25 - g->height());
    m_list->setGeometry(m_list->x(), m_list->y(), m_list->width(), std::max(0, H - 80 - m_list->y()));
    if (m_preview)
        m_preview->setGeometry(m_preview->x(), m_preview->y(), std::max(0, W - 10 - m_preview->x()),
                               std::max(0, H - 15 - m_preview->y()));
}
