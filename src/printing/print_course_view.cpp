/*
 * Builds the timetable print form: three filtered lists pick a record, the preview control shows
 * its page, and the buttons print it, write it to a workbook, or write the three whole-school
 * workbooks. OnInitialUpdate loads the saved page, font, display and ratio settings, sets up the
 * preview page and fills the combos and lists. A list choice goes through ShowSelection, which
 * records m_kind and m_shownId. HighlightShown then keeps only that entry selected, and the print
 * paths use m_kind to decide which list to collect. Layout runs in two stages: PlaceLists widens
 * the list columns and moves what stands right of them, and Relayout stretches the preview and
 * stacks the two groups at the bottom whenever the content widget is resized.
 */
#include "printing/print_course_view.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <tuple>

#include "controls/child_window.h"
#include "controls/control_geometry.h"
#include "controls/exception_guard.h"
#include "controls/modal.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "controls/qor_tooltip_ctrl.h"
#include "controls/text_fit.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/host.h"
#include "platform/qt/print_service.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "printing/core/page_texts.h"
#include "printing/core/print_lists.h"
#include "printing/core/print_settings.h"
#include "printing/core/school_workbooks.h"
#include "printing/core/timetable_workbook.h"
#include "printing/print_course_ctrl.h"
#include "printing/set_course_biao_daying_info.h"
#include "printing/set_course_biao_daying_yemian.h"
#include "views/entry_items.h"

namespace {

// Smallest canvas size; Relayout never lays out below it, and PlaceLists adds the preview's shift
// to the width.
constexpr int kMinCanvasWidth = 800;
constexpr int kMinCanvasHeight = 480;
// Least gap between two controls of a row that grew to show their texts.
constexpr int kTextGap = 4;

// Tooltips attached to their buttons in OnInitialUpdate.
const char* const kBiaoCanshuTip = "设置课程表的标题 字体 以及表格各项的大小.";
const char* const kPrintTip =
    "当勾选\"打印全部\"时:\r\n如果右边显示的是某班级的课表,那么将打印班级列表框里所有班级的课表,"
    "\r\n如果右边显示的是教师课表,则打印左边教师列表框中所有教师的课表."
    "\r\n当勾选\"到Excel\"时:\r\n那么将不用打印机打印课程表,而是把课程表按照当前的设置输出到Excel.";
const char* const kYemianTip = "设置纸张大小,以及页边距.";

// The chosen filter record, or empty for all.
std::string FilterId(const QComboBox& combo) {
    // Any choice that is not a record gives the empty id.
    const EntryChoice c = CurrentEntry(combo);
    return c.kind == EntryChoice::Record ? c.id : std::string();
}

// The id goes under Qt::UserRole, where ListIds reads it back. Signals are blocked so that
// clearing and refilling does not reach ShowSelection. The list ends with nothing selected; each
// caller then runs HighlightShown to reselect the shown entry.
void ShowEntries(QListWidget& list, const std::vector<PrintListEntry>& entries) {
    const QSignalBlocker block(&list);
    list.clear();
    for (const PrintListEntry& e : entries) {
        auto* item = new QListWidgetItem(ToQString(e.text), &list);
        item->setData(Qt::UserRole, ToQString(e.id));
    }
    list.setCurrentRow(-1);
    list.clearSelection();
}

// Sets a box from a stored int field without emitting its signals; any nonzero value checks it.
void SetCheck(CQorCheckBox* box, int flag) {
    const QSignalBlocker block(box);
    box->setChecked(flag != 0);
}

}  // namespace

// Every child is created on Content() in the initializer, so Qt parentage ties its lifetime to the
// view.
CPrintCourseView::CPrintCourseView(QWidget* parent)
    : CQorFormView(parent),
      m_grade(new QComboBox(Content())),
      m_jiaoyanzu(new QComboBox(Content())),
      m_jiaoshi(new QComboBox(Content())),
      m_banjiList(new QListWidget(Content())),
      m_teacherList(new QListWidget(Content())),
      m_jiaoshiBanjiList(new QListWidget(Content())),
      m_preview(new CPrintCourseCtrl(Content())),
      m_onlySubject(new CQorCheckBox(QStringLiteral("只显示科目"), Content())),
      m_zongjieshu(new CQorCheckBox(QStringLiteral("显示节数"), Content())),
      m_renjiao(new CQorCheckBox(QStringLiteral("显示任教学科"), Content())),
      m_wanzixi(new CQorCheckBox(QStringLiteral("晚自习只显示教师"), Content())),
      m_printGroup(new QGroupBox(QStringLiteral("打印"), Content())),
      m_biaoCanshu(new CQorButton(QStringLiteral("设置表参数"), Content())),
      m_yemianButton(new CQorButton(QStringLiteral("页面设置"), Content())),
      m_print(new CQorButton(QStringLiteral("打印课程表"), Content())),
      m_printAll(new CQorCheckBox(QStringLiteral("打印全部"), Content())),
      m_toExcel(new CQorCheckBox(QStringLiteral("打印到Excel"), Content())),
      m_exportGroup(new QGroupBox(QStringLiteral("导出总课表"), Content())),
      m_hengxiang(new CQorButton(QStringLiteral("班级横向"), Content())),
      m_shuxiang(new CQorButton(QStringLiteral("班级竖向"), Content())),
      m_rizhi(new CQorButton(QStringLiteral("校务日志"), Content())) {
    setObjectName(QStringLiteral("CPrintCourseView"));
    auto* banjiLabel = new CQorStatic(QStringLiteral("班级"), Content());
    auto* teacherLabel = new CQorStatic(QStringLiteral("教师"), Content());
    auto* jiaoshiLabel = new CQorStatic(QStringLiteral("教室"), Content());
    // Coordinates are dialog units; Place converts them with the view's font.
    Place(banjiLabel, 13, 1, 18, 9);
    Place(teacherLabel, 62, 1, 18, 9);
    Place(jiaoshiLabel, 113, 1, 18, 9);
    Place(m_grade, 2, 11, 50, 12);
    Place(m_jiaoyanzu, 54, 11, 41, 12);
    Place(m_jiaoshi, 97, 11, 46, 12);
    Place(m_banjiList, 2, 22, 50, 104);
    Place(m_teacherList, 54, 22, 41, 116);
    Place(m_jiaoshiBanjiList, 97, 22, 46, 116);
    Place(m_preview, 146, 11, 257, 131);
    Place(m_onlySubject, 145, 1, 46, 8);
    Place(m_zongjieshu, 196, 1, 41, 8);
    Place(m_renjiao, 243, 1, 56, 8);
    Place(m_wanzixi, 302, 1, 69, 8);
    Place(m_printGroup, 1, 145, 144, 32);
    Place(m_biaoCanshu, 6, 149, 44, 14);
    Place(m_yemianButton, 51, 149, 44, 14);
    Place(m_print, 96, 150, 44, 14);
    Place(m_printAll, 7, 166, 36, 9);
    Place(m_toExcel, 54, 166, 52, 9);
    Place(m_exportGroup, 3, 181, 140, 30);
    Place(m_hengxiang, 6, 192, 44, 14);
    Place(m_shuxiang, 51, 192, 44, 14);
    Place(m_rizhi, 97, 192, 44, 14);
    // A text that needs more room than its place gets it; the rest of its row makes way.
    const std::vector<QWidget*> flags = {m_onlySubject, m_zongjieshu, m_renjiao, m_wanzixi};
    qor::FitRow(flags, kTextGap);
    // Boxes pushed above the top are clamped to y 0, and the lowest bottom among them is kept.
    int flagsBottom = 0;
    for (QWidget* w : flags) {
        if (w->y() < 0) w->move(w->x(), 0);
        flagsBottom = std::max(flagsBottom, w->geometry().bottom());
    }
    // The preview moves below the boxes if they overlap it, e.g. a flags bottom of 30 puts a
    // preview top of 28 at 31.
    if (m_preview->y() <= flagsBottom) m_preview->move(m_preview->x(), flagsBottom + 1);
    // Each row of the print group grows to its texts, and FollowRow lets the group frame go along.
    for (const std::vector<QWidget*>& row :
         {std::vector<QWidget*>{m_biaoCanshu, m_yemianButton, m_print}, std::vector<QWidget*>{m_printAll, m_toExcel}})
        qor::FollowRow(*m_printGroup, qor::FitRow(row, kTextGap), row);
    const std::vector<QWidget*> exports = {m_hengxiang, m_shuxiang, m_rizhi};
    qor::FollowRow(*m_exportGroup, qor::FitRow(exports, kTextGap), exports);
    // Both groups are lowered so their frames stay behind the buttons and boxes they hold,
    // whatever the creation order.
    m_printGroup->lower();
    m_exportGroup->lower();
    for (QListWidget* list : {m_banjiList, m_teacherList, m_jiaoshiBanjiList})
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The lists widen to their names; the filters above them, the lists right of them, the
    // preview and the display boxes over it make way.
    for (auto [list, combo, label] : {std::tuple<QListWidget*, QComboBox*, QWidget*>{m_banjiList, m_grade, banjiLabel},
                                      {m_teacherList, m_jiaoyanzu, teacherLabel},
                                      {m_jiaoshiBanjiList, m_jiaoshi, jiaoshiLabel}})
        m_columns.push_back({list, combo, label, list->geometry(), combo->geometry(), label->geometry(), list->width()});
    // Snapshots taken for the same reason: PlaceLists moves the preview and the boxes relative to
    // these.
    m_previewPlaced = m_preview->geometry();
    for (QWidget* w : flags) m_flagsPlaced.emplace_back(w, w->geometry());
    m_minCanvasWidth = kMinCanvasWidth;
    // The index is captured by value; m_columns is not resized afterwards, so it stays valid for
    // the callback.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        qor::KeepNamesWhole(*m_columns[i].list, [this, i](int width) {
            m_columns[i].width = width;
            PlaceLists();
        });
    SetVirtualSize(m_minCanvasWidth, kMinCanvasHeight);
    // Content resizes reach eventFilter, which runs Relayout.
    Content()->installEventFilter(this);

    // activated fires only on a user choice, so refilling a combo does not refill its list.
    connect(m_grade, &QComboBox::activated, this, GuardSlot([this](int) { FillBanjiList(); }));
    connect(m_jiaoyanzu, &QComboBox::activated, this, GuardSlot([this](int) { FillTeacherList(); }));
    connect(m_jiaoshi, &QComboBox::activated, this, GuardSlot([this](int) { FillJiaoshiBanjiList(); }));
    // A click counts as a choice even on the entry already selected: another list may be shown.
    connect(m_banjiList, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeBanji(); }));
    connect(m_banjiList, &QListWidget::itemClicked, this,
            GuardSlot([this](QListWidgetItem*) { OnLbnSelchangeBanji(); }));
    connect(m_teacherList, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeTeacher(); }));
    connect(m_teacherList, &QListWidget::itemClicked, this,
            GuardSlot([this](QListWidgetItem*) { OnLbnSelchangeTeacher(); }));
    connect(m_jiaoshiBanjiList, &QListWidget::itemSelectionChanged, this,
            GuardSlot([this] { OnLbnSelchangeJiaoshiBanji(); }));
    connect(m_jiaoshiBanjiList, &QListWidget::itemClicked, this,
            GuardSlot([this](QListWidgetItem*) { OnLbnSelchangeJiaoshiBanji(); }));
    // clicked fires only on user toggles, so SetCheck in OnInitialUpdate neither saves nor
    // refreshes.
    for (CQorCheckBox* box : {m_onlySubject, m_zongjieshu, m_renjiao, m_wanzixi})
        connect(box, &QCheckBox::clicked, this, GuardSlot([this](bool) { OnDisplayFlagClicked(); }));
    connect(m_print, &QPushButton::clicked, this, GuardSlot([this](bool) { OnPrint(); }));
    connect(m_biaoCanshu, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedBiaoCanshu(); }));
    connect(m_yemianButton, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedYemianShezhi(); }));
    connect(m_hengxiang, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedBanjiHengxiang(); }));
    connect(m_rizhi, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedXiaowuRizhi(); }));
    connect(m_shuxiang, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedBanjiShuxiang(); }));
}

CPrintCourseView::~CPrintCourseView() = default;

// Converts dialog units with the current font, so the layout scales with it.
void CPrintCourseView::Place(QWidget* w, int x, int y, int cx, int cy) {
    w->setGeometry(qor::DluToPixels(QRect(x, y, cx, cy), font()));
}

void CPrintCourseView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    // Set first: the three list fills return early without a document, and the combo fills and
    // ShowSelection dereference it.
    m_pDoc = g_pCourseDoc;
    const auto ini = CourseIniPath();
    COURSEBIAOBILI bili;
    LoadYemian(ini, m_yemian);
    LoadBiaoFont(ini, m_font);
    LoadPrintCanshu(ini, m_canshu);
    LoadBiaoBili(ini, bili);

    // The page rect comes from the saved page settings at the preview's DPI; the table is
    // initialised inside it before the fonts are applied and fitted.
    CPrintCourseDoc& page = m_preview->Page();
    const PageGeometry g = PageRectFor(m_yemian, m_preview->DpiX(), m_preview->DpiY());
    page.bili = bili;
    page.yemian = m_yemian;
    page.ChushiHuaBiao(m_pDoc->GetSchoolInfo(), g.page.left, g.page.top, g.page.right, g.page.bottom);
    m_preview->SetScrollSizes(g.W, g.H);
    page.font = m_font;
    m_preview->FitFonts();
    m_preview->Canvas()->update();

    // Each combo is filled before its list, because the list fill reads the combo's current filter
    // through FilterId.
    FillJiaoyanzuCombo();
    FillTeacherList();
    FillGradeCombo();
    FillBanjiList();
    FillJiaoshiCombo();
    FillJiaoshiBanjiList();

    // Restores the saved display flags; SetCheck blocks signals, so OnDisplayFlagClicked does not
    // run here.
    SetCheck(m_onlySubject, m_canshu.onlysubject);
    SetCheck(m_zongjieshu, m_canshu.zongjieshu);
    SetCheck(m_renjiao, m_canshu.renjiaoxueke);
    SetCheck(m_wanzixi, m_canshu.wanzixiteacher);
    m_preview->SetPrintCanshu(m_canshu);

    m_tooltip->AddTool(m_biaoCanshu, QString::fromUtf8(kBiaoCanshuTip));
    m_tooltip->AddTool(m_print, QString::fromUtf8(kPrintTip));
    m_tooltip->AddTool(m_yemianButton, QString::fromUtf8(kYemianTip));
    // First layout at the current content size; later layouts come from eventFilter.
    Relayout(Content()->size());
}

void CPrintCourseView::OnUpdate(ViewHandle, int hint, void*) {
    // Each hint family refills only the widget built from that table; all other hints are ignored.
    switch (hint) {
    case HINT_BANJIINFO_ADD:
    case HINT_BANJIINFO_DELETE:
    case HINT_BANJIINFO_UPDATE: FillBanjiList(); break;
    case HINT_TEACHERINFO_ADD:
    case HINT_TEACHERINFO_DELETE:
    case HINT_TEACHERINFO_UPDATE: FillTeacherList(); break;
    case HINT_JIAOSHIBANJIINFO_ADD:
    case HINT_JIAOSHIBANJIINFO_DELETE:
    case HINT_JIAOSHIBANJIINFO_UPDATE: FillJiaoshiBanjiList(); break;
    case HINT_JIAOSHIINFO_ADD:
    case HINT_JIAOSHIINFO_DELETE:
    case HINT_JIAOSHIINFO_UPDATE: FillJiaoshiCombo(); break;
    default: break;
    }
}

void CPrintCourseView::SetChangedTables(const BanjiInfoIndex& banji, const TeacherInfoIndex& teachers,
                                        const JiaoshiBanjiInfoIndex& rooms) {
    // The stored indexes restrict the three list fills; m_onlyChanged is never cleared, so the
    // restriction lasts for the view's life.
    m_changedBanji = banji;
    m_changedTeacher = teachers;
    m_changedJiaoshiBanji = rooms;
    m_onlyChanged = true;
    FillBanjiList();
    FillTeacherList();
    FillJiaoshiBanjiList();
}

void CPrintCourseView::FillGradeCombo() {
    // Each combo lists the working names in PinyinAtTop order under a leading 全部 entry.
    FillNameCombo(*m_grade, m_pDoc->Data().GradeInfo.working, NameFillOrder::PinyinAtTop, QStringLiteral("全部"));
}

void CPrintCourseView::FillJiaoyanzuCombo() {
    FillNameCombo(*m_jiaoyanzu, m_pDoc->Data().JiaoyanzuInfo.working, NameFillOrder::PinyinAtTop,
                  QStringLiteral("全部"));
}

void CPrintCourseView::FillJiaoshiCombo() {
    FillNameCombo(*m_jiaoshi, m_pDoc->Data().JiaoshiInfo.working, NameFillOrder::PinyinAtTop, QStringLiteral("全部"));
}

void CPrintCourseView::FillBanjiList() {
    if (!m_pDoc) return;
    const CourseDocData& d = m_pDoc->Data();
    // Built from the working classes, restricted by the grade filter and, in change-log mode, by
    // m_changedBanji.
    ShowEntries(*m_banjiList, BanjiListEntries(d.BanjiInfo.working, d.GradeInfo.working, FilterId(*m_grade),
                                               m_onlyChanged ? &m_changedBanji : nullptr));
    // Reselects the shown entry if it is still listed.
    HighlightShown();
}

void CPrintCourseView::FillTeacherList() {
    if (!m_pDoc) return;
    const CourseDocData& d = m_pDoc->Data();
    ShowEntries(*m_teacherList, TeacherListEntries(d.TeacherInfo.working, d.JiaoyanzuInfo.working,
                                                   FilterId(*m_jiaoyanzu),
                                                   m_onlyChanged ? &m_changedTeacher : nullptr));
    HighlightShown();
}

void CPrintCourseView::FillJiaoshiBanjiList() {
    if (!m_pDoc) return;
    const CourseDocData& d = m_pDoc->Data();
    ShowEntries(*m_jiaoshiBanjiList,
                JiaoshiBanjiListEntries(d.JiaoshiBanjiInfo.working, d.JiaoshiInfo.working, FilterId(*m_jiaoshi),
                                        m_onlyChanged ? &m_changedJiaoshiBanji : nullptr));
    HighlightShown();
}

void CPrintCourseView::OnLbnSelchangeBanji() { ShowSelection(kPrintBanji, *m_banjiList); }
void CPrintCourseView::OnLbnSelchangeTeacher() { ShowSelection(kPrintTeacher, *m_teacherList); }
void CPrintCourseView::OnLbnSelchangeJiaoshiBanji() { ShowSelection(kPrintJiaoshiBanji, *m_jiaoshiBanjiList); }

// Choosing the kind and id already shown does nothing. An empty or vanished id restores the
// highlight of what the page shows, so a list never keeps a selection the page does not show.
void CPrintCourseView::ShowSelection(int kind, const QListWidget& list) {
    const std::string id = SelectedEntryId(list);
    if (kind == m_kind && id == m_shownId) return;
    if (id.empty() || !PrintEntryExists(*m_pDoc, kind, id)) {
        HighlightShown();
        return;
    }
    // Filled on a copy: an entry that cannot be shown leaves the page and the highlight.
    CPrintCourseDoc page = m_preview->Page();
    try {
        FillPageFor(*m_pDoc, kind, id, page);
    } catch (...) {
        HighlightShown();
        throw;
    }
    m_preview->Page() = std::move(page);
    m_kind = kind;
    m_shownId = id;
    HighlightShown();
    RefreshPage();
}

// With m_kind 0, before anything is shown, all three lists are cleared.
void CPrintCourseView::HighlightShown() {
    SelectEntryById(*m_banjiList, m_kind == kPrintBanji ? m_shownId : std::string());
    SelectEntryById(*m_teacherList, m_kind == kPrintTeacher ? m_shownId : std::string());
    SelectEntryById(*m_jiaoshiBanjiList, m_kind == kPrintJiaoshiBanji ? m_shownId : std::string());
}

void CPrintCourseView::RefreshPage() {
    // Recomputes the RecalcKejieLayout cells with the preview's least cell line, refits the fonts
    // and repaints.
    m_preview->Page().RecalcKejieLayout(m_preview->LeastCellLine());
    m_preview->FitFonts();
    m_preview->Canvas()->update();
}

void CPrintCourseView::OnDisplayFlagClicked() {
    // All four boxes are read, not only the clicked one, so the stored fields always match the
    // boxes; the result is saved at once.
    m_canshu.onlysubject = m_onlySubject->isChecked() ? 1 : 0;
    m_canshu.zongjieshu = m_zongjieshu->isChecked() ? 1 : 0;
    m_canshu.renjiaoxueke = m_renjiao->isChecked() ? 1 : 0;
    m_canshu.wanzixiteacher = m_wanzixi->isChecked() ? 1 : 0;
    m_preview->SetPrintCanshu(m_canshu);
    RefreshPage();
    SavePrintCanshu(CourseIniPath(), m_canshu);
}

void CPrintCourseView::ApplyBiaoCanshu(const std::string& term, const DateTime& date, const COURSEBIAOFONT& font,
                                       const COURSEBIAOBILI& bili) {
    CPrintCourseDoc& page = m_preview->Page();
    // The date is kept as text for the page and as a value; OnBnClickedBiaoCanshu opens the dialog
    // with the value.
    page.futitle.dateText = DateText(date);
    page.futitle.date = date;
    page.bili = bili;
    // Layout is redone inside the existing page rect; only ApplyYemian changes that rect.
    page.RecalcLayout(page.page.left, page.page.top, page.page.right, page.page.bottom);
    page.RecalcKejieLayout(m_preview->LeastCellLine());
    // School name followed by the term, e.g. name "A" and term "B" give "AB".
    page.zhutitle.str = m_pDoc->GetSchoolInfo().info.SchoolName + term;
    m_font = font;
    page.font = font;
    m_preview->FitFonts();
    RefreshPage();
    // Font and ratios are saved; the term and the date are not.
    const auto ini = CourseIniPath();
    SaveBiaoFont(ini, m_font);
    SaveBiaoBili(ini, page.bili);
}

void CPrintCourseView::ApplyYemian(const COURSEBIAOYEMIAN& yemian) {
    m_yemian = yemian;
    CPrintCourseDoc& page = m_preview->Page();
    page.yemian = yemian;
    // A new paper size changes the preview's scroll size and the layout rect before the cells are
    // recomputed.
    const PageGeometry g = PageRectFor(m_yemian, m_preview->DpiX(), m_preview->DpiY());
    m_preview->SetScrollSizes(g.W, g.H);
    page.RecalcLayout(g.page.left, g.page.top, g.page.right, g.page.bottom);
    RefreshPage();
    SaveYemian(CourseIniPath(), m_yemian);
}

void CPrintCourseView::OnBnClickedBiaoCanshu() {
    const CPrintCourseDoc& page = m_preview->Page();
    // The dialog opens with the school's CourseName as its term, the page's date, and the preview
    // DPI for converting chosen fonts.
    CSetCourseBiaoDayingInfo dialog(m_pDoc->GetSchoolInfo().info.CourseName, page.futitle.date, m_font, page.bili,
                                    m_preview->DpiY(), this);
    // On cancel, nothing changes.
    if (RunModal(dialog) != QDialog::Accepted) return;
    ApplyBiaoCanshu(dialog.Term(), dialog.Date(), dialog.Font(), dialog.Bili());
}

void CPrintCourseView::OnBnClickedYemianShezhi() {
    CSetCourseBiaoDayingYemian dialog(m_yemian, this);
    if (RunModal(dialog) != QDialog::Accepted) return;
    ApplyYemian(dialog.Yemian());
}

void CPrintCourseView::OnPrint() {
    // 打印到Excel decides the path; each path reads 打印全部 itself.
    if (m_toExcel->isChecked())
        PrintToExcel();
    else
        PrintToPrinter();
}

void CPrintCourseView::PrintToExcel() {
    // The workbook is complete before it is handed over; a failing entry hands nothing over.
    Workbook wb = Workbook::create();
    {
        // The wait cursor is scoped so that it ends before the workbook is shown.
        const WaitCursorGuard wait;
        const std::vector<CPrintCourseDoc> pages = CollectPages(*m_pDoc, m_preview->Page(), m_printAll->isChecked(),
                                                                m_kind, ListIds(m_kind), m_preview->Measurer());
        // The last collected page serves as the template, or the preview page when nothing was
        // collected; the preview DPI sets the Excel font scale.
        WriteTimetablePages(wb, pages.empty() ? m_preview->Page() : pages.back(), pages,
                            ExcelFontScale(m_preview->DpiY()));
    }
    ShowWorkbookToUser(wb, "课程表.xlsx", this);
}

void CPrintCourseView::OnBnClickedBanjiHengxiang() {
    // The three whole-school workbooks read only the document; the selection and the settings play
    // no part.
    Workbook wb = Workbook::create();
    WriteClassesAcross(wb, *m_pDoc, 2, 12);
    ShowWorkbookToUser(wb, "班级横向.xlsx", this);
}

void CPrintCourseView::OnBnClickedXiaowuRizhi() {
    Workbook wb = Workbook::create();
    WriteClassesAcross(wb, *m_pDoc, 3, 8);
    ShowWorkbookToUser(wb, "校务日志.xlsx", this);
}

void CPrintCourseView::OnBnClickedBanjiShuxiang() {
    Workbook wb = Workbook::create();
    WriteClassesDown(wb, *m_pDoc);
    ShowWorkbookToUser(wb, "班级竖向.xlsx", this);
}

// Ids follow the list's current order and contents, so filters and change-log mode also limit
// 打印全部. A kind matching no list, such as 0 before anything is shown, gives no ids.
std::vector<std::string> CPrintCourseView::ListIds(int kind) const {
    const QListWidget* list = kind == kPrintBanji     ? m_banjiList
                              : kind == kPrintTeacher ? m_teacherList
                              : kind == kPrintJiaoshiBanji ? m_jiaoshiBanjiList
                                                           : nullptr;
    std::vector<std::string> ids;
    if (!list) return ids;
    for (int i = 0; i < list->count(); ++i) ids.push_back(ToStdString(list->item(i)->data(Qt::UserRole).toString()));
    return ids;
}

void CPrintCourseView::PrintToPrinter() {
    // Every page is filled and fitted before the job begins, so a failing entry leaves no file.
    std::vector<CPrintCourseDoc> pages;
    std::string jobName;
    const bool all = m_printAll->isChecked();
    if (!all) {
        // A single print takes a copy of the preview page, so the printer layout below leaves the
        // preview untouched; the job name is the page's futitle name followed by " 课程表".
        pages.push_back(m_preview->Page());
        jobName = pages.front().futitle.name + " 课程表";
    } else {
        const WaitCursorGuard wait;
        pages = CollectPages(*m_pDoc, m_preview->Page(), true, m_kind, ListIds(m_kind), m_preview->Measurer());
        jobName = PrintAllJobName(m_kind);
    }
    // Nothing to print: no job is started.
    if (pages.empty()) return;

    PrintJobSpec request;
    request.jobName = jobName;
    // Paper size in millimetres from the page settings.
    request.widthMm = m_yemian.width;
    request.heightMm = m_yemian.height;
    request.fullPage = true;
    std::unique_ptr<PrintJob> job = PrintService::Begin(request, this);
    // A null job ends printing without drawing.
    if (!job) return;
    const PageGeometry g = PageRectFor(m_yemian, job->DpiX(), job->DpiY());
    // Scales drawing from preview pixels to printer pixels, e.g. 600 dpi over 96 gives 6.25; a
    // nonpositive preview DPI falls back to 1.0.
    const double scale = m_preview->DpiY() > 0 ? static_cast<double>(job->DpiY()) / m_preview->DpiY() : 1.0;
    const int leastLine = LeastCellLine(m_preview->Measurer(), job->DpiY());
    {
        const WaitCursorGuard wait;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // A failed page break aborts the whole job.
            if (i > 0 && !job->NewPage()) {
                job->Abort();
                return;
            }
            CPrintCourseDoc& page = pages[i];
            // Each page is laid out again in printer coordinates before drawing.
            page.RecalcLayout(g.page.left, g.page.top, g.page.right, g.page.bottom);
            page.RecalcKejieLayout(leastLine);
            DrawCourseBiao(job->GetCanvas(), page, m_canshu, scale);
        }
    }
    job->End();
}

bool CPrintCourseView::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the content widget relayout; every event still goes on to the base filter.
    if (watched == Content() && event->type() == QEvent::Resize) Relayout(Content()->size());
    return CQorFormView::eventFilter(watched, event);
}

void CPrintCourseView::PlaceLists() {
    // The placed column rects come first, then the placed preview, which WidenRow moves by however
    // much the lists grew.
    std::vector<QRect> placed;
    std::vector<int> widths;
    for (const ListColumn& c : m_columns) {
        placed.push_back(c.listPlaced);
        widths.push_back(c.width);
    }
    placed.push_back(m_previewPlaced);
    const std::vector<QRect> row = qor::WidenRow(placed, widths);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const ListColumn& c = m_columns[i];
        // The list takes its new x and width but keeps y and height, which Relayout owns. The
        // combo moves and grows by the same amounts. The label moves by half the growth more to
        // stay centred, e.g. shift 10 and growth 20 move it 20.
        const int shift = row[i].left() - c.listPlaced.left();
        const int growth = row[i].width() - c.listPlaced.width();
        c.list->setGeometry(row[i].left(), c.list->y(), row[i].width(), c.list->height());
        c.combo->setGeometry(c.comboPlaced.translated(shift, 0).adjusted(0, 0, growth, 0));
        c.label->setGeometry(c.labelPlaced.translated(shift + growth / 2, 0));
    }
    // Preview and display boxes move by the same shift, and the minimum canvas widens by it, e.g.
    // shift 30 gives 830.
    const int shift = row.back().left() - m_previewPlaced.left();
    m_preview->move(row.back().left(), m_preview->y());
    for (const auto& [w, at] : m_flagsPlaced) w->move(at.left() + shift, w->y());
    m_minCanvasWidth = kMinCanvasWidth + shift;
    SetVirtualSize(m_minCanvasWidth, kMinCanvasHeight);
    Relayout(Content()->size());
}

void CPrintCourseView::Relayout(QSize size) {
    // Sizes below the minimum canvas lay out as the minimum.
    const int W = std::max(size.width(), m_minCanvasWidth);
    const int H = std::max(size.height(), kMinCanvasHeight);
    const QRect pv = m_preview->geometry();
    // The preview fills to a 20 px margin on the right and bottom, never below zero size.
    m_preview->setGeometry(pv.left(), pv.top(), std::max(0, W - 20 - pv.left()), std::max(0, H - 20 - pv.top()));

    // The export box at the bottom with its buttons.
    const int exportBottom = H - 20;
    const int exportButtonsTop = exportBottom - 5 - m_hengxiang->height();
    for (QWidget* b : {static_cast<QWidget*>(m_rizhi), static_cast<QWidget*>(m_shuxiang),
                       static_cast<QWidget*>(m_hengxiang)})
        b->move(b->x(), exportButtonsTop);
    const int exportTop = exportButtonsTop - 25;
    m_exportGroup->setGeometry(m_exportGroup->x(), exportTop, m_exportGroup->width(), exportBottom - exportTop);

    // The print box above it.
    const int printBottom = exportTop - 5;
    const int checksTop = printBottom - 5 - m_printAll->height();
    m_printAll->move(m_printAll->x(), checksTop);
    // Placed by its own height so the two boxes share a bottom even if their heights differ.
    m_toExcel->move(m_toExcel->x(), printBottom - 5 - m_toExcel->height());
    const int printButtonsTop = checksTop - 4 - m_print->height();
    for (QWidget* b : {static_cast<QWidget*>(m_print), static_cast<QWidget*>(m_yemianButton),
                       static_cast<QWidget*>(m_biaoCanshu)})
        b->move(b->x(), printButtonsTop);
    // 25 px over the buttons leaves room for the group title.
    const int printTop = printButtonsTop - 25;
    m_printGroup->setGeometry(m_printGroup->x(), printTop, m_printGroup->width(), printBottom - printTop);

    // The lists run down to 5 px above the print group.
    for (QListWidget* list : {m_teacherList, m_banjiList, m_jiaoshiBanjiList})
        list->setGeometry(list->x(), list->y(), list->width(), std::max(0, printTop - 5 - list->y()));
}

CPrintCourseView* OpenChangedTimetablePrint() {
    // QPointer turns the return into nullptr if the view is destroyed by the time OpenChildWindow
    // returns.
    QPointer<CPrintCourseView> view = new CPrintCourseView;
    if (!OpenChildWindow(QStringLiteral("打印变动课程表"), view)) return nullptr;
    return view;
}
