/*
 * Builds and runs the teacher-assignment (教师选课) form. A group combo filters the teacher box;
 * choosing a teacher refills that teacher's rows, label and the totals text, choosing a class
 * refills the class's rows, the subject box, the remaining lesson count and the totals, and
 * choosing or double-clicking a subject resets the count or adds at once. Document hints become
 * steps from TeacherXuankeStepsFor, run one by one by RunStep. Two floating dialogs, made in
 * OnInitialUpdate, are toggled by check boxes and refilled only while their shown flag is set. The
 * rows each list shows are kept in m_teacherRows and m_banjiRows, and each list item's data
 * indexes them so deletes read back whole rows.
 */
#include "views/assignment/teacher_xuanke_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "controls/qor_tooltip_ctrl.h"
#include "document/course_doc.h"
#include "platform/host.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "platform/workbook/workbook_error.h"
#include "views/assignment/assignment_box_fill.h"
#include "views/assignment/core/assignment_boxes.h"
#include "views/assignment/core/course_assignment_rules.h"
#include "views/assignment/display_all_kecheng.h"
#include "views/assignment/display_gongzuoliang_dlg.h"
#include "views/entry_items.h"

CTeacherXuankeView::CTeacherXuankeView(QWidget* parent)
    : CQorFormView(parent),
      m_group(new QComboBox(Content())),
      m_teacher(MakeChoiceBox(Content(), 90)),
      m_banji(MakeChoiceBox(Content(), 110)),
      m_subject(MakeChoiceBox(Content(), 110)),
      m_count(new QSpinBox(Content())),
      m_showWorkload(new CQorCheckBox(QStringLiteral("显示工作量"), Content())),
      m_showAllKecheng(new CQorCheckBox(QStringLiteral("显示总任课"), Content())),
      m_teacherLabel(new CQorStatic(QStringLiteral("教师:"), Content())),
      m_banjiLabel(new CQorStatic(QStringLiteral("班级:"), Content())),
      m_teacherList(MakeRowList(Content(), kTeacherXuankeTeacherColumns)),
      m_banjiList(MakeRowList(Content(), kTeacherXuankeBanjiColumns)),
      m_totals(new QPlainTextEdit(Content())) {
    setObjectName(QStringLiteral("CTeacherXuankeView"));
    m_group->setFixedWidth(90);
    SetUpCountBox(*m_count);
    // The totals box only displays text produced by XuankeTotalsText.
    m_totals->setReadOnly(true);
    m_totals->setFixedHeight(44);

    auto* top = new QHBoxLayout;
    top->addLayout(CaptionedBox(QStringLiteral("教师"), Content(), m_group, m_teacher));
    top->addLayout(CaptionedBox(QStringLiteral("班级"), Content(), nullptr, m_banji));
    top->addLayout(CaptionedBox(QStringLiteral("科目"), Content(), nullptr, m_subject));

    auto* right = new QVBoxLayout;
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("节数"), Content()));
    countRow->addWidget(m_count);
    countRow->addSpacing(20);
    countRow->addWidget(m_showWorkload);
    countRow->addWidget(m_showAllKecheng);
    countRow->addStretch(1);
    right->addLayout(countRow);
    auto* box = new QGroupBox(QStringLiteral("任课显示"), Content());
    auto* lists = new QGridLayout(box);
    lists->addWidget(m_teacherLabel, 0, 0);
    lists->addWidget(m_banjiLabel, 0, 1);
    lists->addWidget(m_teacherList, 1, 0);
    lists->addWidget(m_banjiList, 1, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    right->addWidget(box, 1);
    right->addWidget(m_totals);
    top->addLayout(right, 1);

    // The button row is empty here; AddButton fills m_buttons below and the loop adds them to this
    // row.
    auto* buttons = new QHBoxLayout;
    LayOutOverButtons(Content(), top, buttons);

    AddButton(QStringLiteral("增加"), &CTeacherXuankeView::OnBnClickedAdd);
    AddButton(QStringLiteral("删除教师任课"), &CTeacherXuankeView::OnBnClickedDeleteTeacherXuanke);
    AddButton(QStringLiteral("删除班级任课"), &CTeacherXuankeView::OnBnClickedDeleteBanjiXuanke);
    AddButton(QStringLiteral("删除所有任课"), &CTeacherXuankeView::OnBnClickedDeleteAll);
    // These four need a mode argument, so they get no handler from AddButton and are connected
    // below with their mode.
    CQorButton* import1 = AddButton(QStringLiteral("导入选课1"), nullptr);
    CQorButton* import2 = AddButton(QStringLiteral("导入选课2"), nullptr);
    CQorButton* export1 = AddButton(QStringLiteral("导出选课1"), nullptr);
    CQorButton* export2 = AddButton(QStringLiteral("导出选课2"), nullptr);
    AddButton(QStringLiteral("导出工作量"), &CTeacherXuankeView::OnBnClickedExportGongzuoliang);
    // Buttons appear in the order they were made.
    for (CQorButton* b : m_buttons) buttons->addWidget(b);
    buttons->addStretch(1);
    connect(import1, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedImport(XuankeGridMode::WithCounts); }));
    connect(import2, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedImport(XuankeGridMode::TeachersOnly); }));
    connect(export1, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedExport(XuankeGridMode::WithCounts); }));
    connect(export2, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedExport(XuankeGridMode::TeachersOnly); }));
    m_tooltip->AddTool(import1, ToQString(kTeacherXuankeImport1Tip));
    m_tooltip->AddTool(import2, ToQString(kTeacherXuankeImport2Tip));
    m_tooltip->AddTool(export1, ToQString(kTeacherXuankeExport1Tip));
    m_tooltip->AddTool(export2, ToQString(kTeacherXuankeExport2Tip));

    // The chain runs on the user's choices only: every fill blocks the box's signals.
    connect(m_teacher, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeTeacher(); }));
    connect(m_banji, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeBanji(); }));
    connect(m_subject, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeSubject(); }));
    connect(m_subject, &QListWidget::itemDoubleClicked, this, GuardSlot([this](QListWidgetItem*) { OnLbnDblclkSubject(); }));
    connect(m_group, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeJiaoyanzu(); }));
    // clicked, not toggled, fires only on the user's click, so the setChecked calls in the toggle
    // handlers do not re-enter them.
    connect(m_showWorkload, &QCheckBox::clicked, this, GuardSlot([this](bool) { OnBnClickedShowGongzuoliang(); }));
    connect(m_showAllKecheng, &QCheckBox::clicked, this, GuardSlot([this](bool) { OnBnClickedShowAllKecheng(); }));
    SetVirtualSize(1024, 350);
}

CTeacherXuankeView::~CTeacherXuankeView() = default;

// Every button is 96 by 30 and is kept in m_buttons so Button can find it by text; a null handler
// leaves it unconnected for the caller to wire.
CQorButton* CTeacherXuankeView::AddButton(const QString& text, void (CTeacherXuankeView::*handler)()) {
    auto* b = new CQorButton(text, Content());
    b->setFixedSize(96, 30);
    m_buttons.push_back(b);
    if (handler) connect(b, &QPushButton::clicked, this, GuardSlot([this, handler](bool) { (this->*handler)(); }));
    return b;
}

// Exact text match, first button made wins; null when no button has that text.
CQorButton* CTeacherXuankeView::Button(const QString& text) const {
    for (CQorButton* b : m_buttons)
        if (b->text() == text) return b;
    return nullptr;
}

void CTeacherXuankeView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    m_pDoc = g_pCourseDoc;
    FillTeacherList();
    FillBanjiList();
    FillJiaoyanzuCombo();
    // Both dialogs are created here, after the document is known, with this view as parent; their
    // close requests go to OnDialogClose.
    m_gongzuoliang = new CDisplayGongzuoliangDlg(m_pDoc, this);
    m_allKecheng = new CDisplayAllKecheng(m_pDoc, this);
    connect(m_gongzuoliang, &CFloatingListDialog::closeRequested, this, GuardSlot([this] { OnDialogClose(true); }));
    connect(m_allKecheng, &CFloatingListDialog::closeRequested, this, GuardSlot([this] { OnDialogClose(false); }));
    // Needs both dialogs to exist, as it reads the workload dialog's size.
    PlaceDialogs();
}

void CTeacherXuankeView::PlaceDialogs() {
    // The view's top-left corner in screen coordinates plus its size gives the rectangle the
    // dialogs are placed against.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const ScreenRect work = WorkloadDialogPlace({origin.x(), origin.y(), width(), height()}, m_gongzuoliang->width(),
                                                m_gongzuoliang->height());
    m_gongzuoliang->move(work.left, work.top);
    // The second dialog's size and place are derived from the first dialog's final rectangle.
    const ScreenRect all = AllKechengDialogPlace(work);
    m_allKecheng->resize(all.width, all.height);
    m_allKecheng->move(all.left, all.top);
}

void CTeacherXuankeView::OnUpdate(ViewHandle, int hint, void*) {
    // Hint 0 asks for nothing here.
    if (!m_pDoc || hint == 0) return;
    // A refill that throws must not escape into the document operation that sent the hint.
    Guarded([&] {
        for (TeacherXuankeStep step : TeacherXuankeStepsFor(hint)) RunStep(step);
    });
}

void CTeacherXuankeView::RunStep(TeacherXuankeStep step) {
    using S = TeacherXuankeStep;
    switch (step) {
        case S::FillTeacherRows: FillTeacherXuankeList(); break;
        case S::FillBanjiRows: FillBanjiXuankeList(); break;
        case S::FillWorkload:
            // A hidden dialog is not refilled; the toggle refills it when it is shown again.
            if (m_bShowGongzuoliang) m_gongzuoliang->FillList();
            break;
        case S::FillAllKecheng:
            if (m_bShowAllKecheng) m_allKecheng->FillList();
            break;
        case S::InitAllKecheng:
            if (m_bShowAllKecheng) m_allKecheng->InitList();
            break;
        case S::FillClassBox: FillBanjiList(); break;
        case S::FillTeacherBox: FillTeacherList(); break;
        case S::FillSubjectBox: FillSubjectList(); break;
        case S::FillGroupCombo: FillJiaoyanzuCombo(); break;
        case S::ShowTotals: ShowTotals(); break;
        case S::ShowRemaining: ShowRemainingNum(); break;
    }
}

// ---- fills ----

void CTeacherXuankeView::FillJiaoyanzuCombo() {
    const QSignalBlocker block(m_group);
    m_group->clear();
    for (const BoxEntry& e : GroupBoxEntries(m_pDoc->Data())) InsertSortedEntry(*m_group, ToQString(e.text), ToQString(e.id));
    // The all-entries item is sorted in among the groups.
    InsertSortedEntry(*m_group, QString::fromUtf8(kAllEntryText), kAllEntriesData);
    // Leaves the combo with no current entry after every refill.
    m_group->setCurrentIndex(-1);
}

void CTeacherXuankeView::FillTeacherList() {
    FillBoxEntries(*m_teacher, TeacherBoxEntries(m_pDoc->Data(), ComboFilter(*m_group)));
}

// std::nullopt: the class box is never filtered.
void CTeacherXuankeView::FillBanjiList() { FillBoxEntries(*m_banji, ClassBoxEntries(m_pDoc->Data(), std::nullopt)); }

void CTeacherXuankeView::FillSubjectList() {
    {
        const QSignalBlocker block(m_subject);
        m_subject->clear();
    }
    ShowRemainingNum();
    FillBoxEntries(*m_subject, TeacherXuankeSubjectEntries(m_pDoc->Data(), SelectedBoxId(*m_banji)));
}

void CTeacherXuankeView::ShowRemainingNum() {
    const LessonCount c = RemainingLessonCount(m_pDoc->Data(), SelectedBoxId(*m_banji), SelectedBoxId(*m_subject));
    const QSignalBlocker block(m_count);
    // The range is set before the value, so c.value is clamped to the new bounds rather than the
    // old ones.
    m_count->setRange(c.minimum, c.maximum);
    m_count->setValue(c.value);
}

// Each item's data is the row's index in rows, or -1 for a self-study row so SelectedRows never
// returns it. A row with no texts gets an empty first column; texts from index 1 go to later
// columns. The list ends with no selection and no current item.
void CTeacherXuankeView::FillRows(CQorListCtrl& list, const std::vector<TeacherXuankeListRow>& rows) {
    const QSignalBlocker block(&list);
    list.SetRedraw(false);
    list.DeleteAllItems();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TeacherXuankeListRow& r = rows[i];
        // Example: rows A, B (self-study), C get item data 0, -1, 2.
        const int row = list.InsertItem(list.GetItemCount(), ToQString(r.texts.empty() ? std::string() : r.texts[0]),
                                        r.selfStudy ? -1 : static_cast<int>(i));
        for (std::size_t c = 1; c < r.texts.size(); ++c) list.SetItemText(row, static_cast<int>(c), ToQString(r.texts[c]));
    }
    list.clearSelection();
    list.setCurrentItem(nullptr);
    list.SetRedraw(true);
}

void CTeacherXuankeView::FillTeacherXuankeList() {
    const std::string teacher = SelectedBoxId(*m_teacher);
    // The cache is replaced before FillRows, so item data always indexes the rows now shown; no
    // teacher gives an empty list.
    m_teacherRows = teacher.empty() ? std::vector<TeacherXuankeListRow>{}
                                    : TeacherXuankeRowsOfTeacher(m_pDoc->Data(), teacher);
    FillRows(*m_teacherList, m_teacherRows);
    // A teacher no longer chosen, or gone, leaves the bare caption.
    m_teacherLabel->SetText(ToQString(TeacherXuankeTeacherLabel(m_pDoc->Data(), teacher)));
    // The workload dialog is pointed at the teacher by full name only when a teacher is chosen.
    if (!teacher.empty()) m_gongzuoliang->SelectTeacher(TeacherFullName(m_pDoc->Data(), teacher));
}

void CTeacherXuankeView::FillBanjiXuankeList() {
    const std::string banji = SelectedBoxId(*m_banji);
    m_banjiRows = banji.empty() ? std::vector<TeacherXuankeListRow>{} : TeacherXuankeRowsOfBanji(m_pDoc->Data(), banji);
    FillRows(*m_banjiList, m_banjiRows);
    m_banjiLabel->SetText(ToQString(TeacherXuankeBanjiLabel(m_pDoc->Data(), banji)));
    // Likewise the all-courses dialog follows the chosen class.
    if (!banji.empty()) m_allKecheng->SelectBanji(BanjiFullName(m_pDoc->Data(), banji));
}

void CTeacherXuankeView::ShowTotals() {
    m_totals->setPlainText(
        ToQString(XuankeTotalsText(m_pDoc->Data(), SelectedBoxId(*m_teacher), SelectedBoxId(*m_banji))));
}

// ---- selection chain ----

void CTeacherXuankeView::OnLbnSelchangeTeacher() {
    if (!m_pDoc) return;
    FillTeacherXuankeList();
    ShowTotals();
}

void CTeacherXuankeView::OnLbnSelchangeBanji() {
    if (!m_pDoc) return;
    FillBanjiXuankeList();
    // FillSubjectList also recomputes the remaining count for the new class.
    FillSubjectList();
    ShowTotals();
}

void CTeacherXuankeView::OnLbnSelchangeSubject() {
    if (!m_pDoc) return;
    ShowRemainingNum();
}

void CTeacherXuankeView::OnLbnDblclkSubject() {
    if (!m_pDoc) return;
    // The count is recomputed for the clicked subject before adding, so the add uses that
    // subject's count.
    ShowRemainingNum();
    OnBnClickedAdd();
}

void CTeacherXuankeView::OnCbnSelchangeJiaoyanzu() {
    if (!m_pDoc) return;
    FillTeacherList();
}

// ---- buttons ----

void CTeacherXuankeView::OnBnClickedAdd() {
    if (!m_pDoc) return;
    const jgTeacherXuanke rec{SelectedBoxId(*m_teacher), SelectedBoxId(*m_banji), SelectedBoxId(*m_subject),
                              m_count->value()};
    // A non-empty refusal is shown to the user and nothing is added.
    const std::string refusal = TeacherXuankeAddRefusal(m_pDoc->Data(), rec);
    if (!refusal.empty()) {
        HostMessage(refusal);
        return;
    }
    {
        // The count and the subject box are reset before the document call, so the form shows no
        // subject and a zero count until they are refilled.
        const QSignalBlocker block(m_count);
        m_count->setRange(0, 0);
        m_count->setValue(0);
    }
    {
        const QSignalBlocker block(m_subject);
        m_subject->clear();
    }
    m_pDoc->AddTeacherXuanke(rec, 1);
}

std::vector<TeacherXuankeListRow> CTeacherXuankeView::SelectedRows(CQorListCtrl& list,
                                                                   const std::vector<TeacherXuankeListRow>& rows) const {
    std::vector<TeacherXuankeListRow> selected;
    // Selected list rows are mapped through item data to the cached rows; -1 and out-of-range
    // values are skipped.
    for (int row : list.SelectedRows()) {
        const int at = list.GetItemData(row).toInt();
        if (at >= 0 && at < static_cast<int>(rows.size())) selected.push_back(rows[static_cast<std::size_t>(at)]);
    }
    return selected;
}

void CTeacherXuankeView::OnBnClickedDeleteTeacherXuanke() {
    if (!m_pDoc) return;
    // The selected rows are turned into records, then deleted as coming from the teacher's list.
    const auto records = CollectTeacherXuankeRows(m_pDoc->Data(), SelectedRows(*m_teacherList, m_teacherRows));
    DeleteTeacherXuankeRecords(*m_pDoc, records, TeacherXuankeList::OfTeacher);
}

void CTeacherXuankeView::OnBnClickedDeleteBanjiXuanke() {
    if (!m_pDoc) return;
    // The same, from the class's list.
    const auto records = CollectTeacherXuankeRows(m_pDoc->Data(), SelectedRows(*m_banjiList, m_banjiRows));
    DeleteTeacherXuankeRecords(*m_pDoc, records, TeacherXuankeList::OfBanji);
}

void CTeacherXuankeView::OnBnClickedDeleteAll() {
    if (!m_pDoc) return;
    DeleteAllTeacherXuanke(*m_pDoc);
}

void CTeacherXuankeView::OnBnClickedShowGongzuoliang() {
    if (!m_pDoc) return;
    // The flag, not the check box, holds the state; the box is set from it afterwards.
    m_bShowGongzuoliang = !m_bShowGongzuoliang;
    if (m_bShowGongzuoliang) {
        // The dialog is filled before it is shown, since RunStep skipped it while hidden.
        m_gongzuoliang->FillList();
        m_gongzuoliang->show();
    } else {
        m_gongzuoliang->hide();
    }
    m_showWorkload->setChecked(m_bShowGongzuoliang);
}

void CTeacherXuankeView::OnBnClickedShowAllKecheng() {
    if (!m_pDoc) return;
    m_bShowAllKecheng = !m_bShowAllKecheng;
    if (m_bShowAllKecheng) {
        // This dialog is initialised, not just filled, on each show.
        m_allKecheng->InitList();
        m_allKecheng->show();
    } else {
        m_allKecheng->hide();
    }
    m_showAllKecheng->setChecked(m_bShowAllKecheng);
}

// Flips the matching flag as the toggle does, hides that dialog and sets its check box to the new
// flag.
void CTeacherXuankeView::OnDialogClose(bool workload) {
    bool& shown = workload ? m_bShowGongzuoliang : m_bShowAllKecheng;
    shown = !shown;
    QWidget* dialog = workload ? static_cast<QWidget*>(m_gongzuoliang) : static_cast<QWidget*>(m_allKecheng);
    dialog->hide();
    (workload ? m_showWorkload : m_showAllKecheng)->setChecked(shown);
}

void CTeacherXuankeView::OnBnClickedImport(XuankeGridMode mode) {
    if (!m_pDoc) return;
    CCourseFileDlg dlg(true, kXlsxDefaultExt, kTeacherXuankeWorkbookName, kWorkbookImportFilter, this);
    dlg.m_strCaption = kTeacherXuankeImportCaption;
    dlg.m_strOkButton = kTeacherXuankeImportOkText;
    // A cancelled dialog imports nothing; mode picks which grid layout the file is read as.
    if (!RunImportDialog(dlg)) return;
    ImportTeacherXuankeFile(*m_pDoc, dlg.GetPathName(), mode);
}

void CTeacherXuankeView::OnBnClickedExport(XuankeGridMode mode) {
    if (!m_pDoc) return;
    // The wait cursor lasts only while the grid is built, ending before the workbook is shown.
    const Workbook book = [&] {
        WaitCursorGuard wait;
        return BuildTeacherXuankeGrid(m_pDoc->Data(), mode);
    }();
    ShowWorkbookToUser(book, kTeacherXuankeWorkbookName, this);
}

void CTeacherXuankeView::OnBnClickedExportGongzuoliang() {
    if (!m_pDoc) return;
    // Builds the workload workbook and shows it under its own name.
    ShowWorkbookToUser(BuildWorkloadWorkbookReporting(m_pDoc->Data()), kWorkloadWorkbookName, this);
}
