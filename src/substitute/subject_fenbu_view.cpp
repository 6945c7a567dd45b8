/*
 * Counts, for a chosen subject and one grade or all grades, which classes have the subject in each
 * slot of the week, and shows the result in a weekly grid with a tip per cell. The type combo
 * drives the subject list, and a subject selection drives the grade list. 统 计 replaces fenbuList,
 * which ShowFenbu, the cell tips and 导 出 all read. OnInitialUpdate must run first, because it sets
 * the document pointer that every fill uses.
 */
#include "substitute/subject_fenbu_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/core/cell_codes.h"
#include "controls/core/text_records.h"
#include "controls/display_course_ctrl.h"
#include "controls/exception_guard.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_tooltip_ctrl.h"
#include "document/course_doc.h"
#include "platform/host.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "substitute/core/view_areas.h"
#include "views/entry_items.h"

namespace {
constexpr int kLeftWidth = 160;
constexpr int kMargin = 10;
// 10 + 160 + 10 = 180 is the margin plus the left column plus the gap, which is where the grid
// starts; the minimum area is measured from here and from kGridTop.
constexpr int kGridLeft = kMargin + kLeftWidth + 10;
constexpr int kGridTop = 40;
}  // namespace

CSubjectFenbuView::CSubjectFenbuView(QWidget* parent)
    : CQorFormView(parent),
      m_type(new QComboBox(Content())),
      m_subjects(new QListWidget(Content())),
      m_grades(new QListWidget(Content())),
      m_count(new CQorButton(QStringLiteral("统 计"), Content())),
      m_export(new CQorButton(QStringLiteral("导 出"), Content())),
      m_grid(new CDisplayCourseCtrl(Content())),
      m_cellTip(new CQorToolTipCtrl) {
    setObjectName(QStringLiteral("CSubjectFenbuView"));
    m_cellTip->Create(this);
    m_type->setFixedWidth(kLeftWidth);
    m_subjects->setFixedWidth(kLeftWidth);
    m_grades->setFixedWidth(kLeftWidth);
    qor::KeepNamesWhole(*m_subjects);
    qor::KeepNamesWhole(*m_grades);
    m_subjects->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grades->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("科目"), Content()));
    left->addWidget(m_type);
    left->addWidget(m_subjects, 2);
    left->addWidget(new QLabel(QStringLiteral("年级"), Content()));
    left->addWidget(m_grades, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_count);
    buttons->addWidget(m_export);
    left->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("已排课程"), Content()));
    right->addWidget(m_grid, 1);
    auto* layout = new QHBoxLayout(Content());
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    // Before the document is known, the minimum area is taken with zero days and zero grid height;
    // OnInitialUpdate replaces it with the school's real week.
    SetVirtualSize(SubjectFenbuMinimumArea(kGridLeft, kGridTop, 0, 0).width,
                   SubjectFenbuMinimumArea(kGridLeft, kGridTop, 0, 0).height);

    // A type change refills the subjects and a subject selection refills the grades; of the grid's
    // cell events, only mouse entry is used, to show the tip.
    connect(m_type, &QComboBox::currentIndexChanged, this, GuardSlot([this](int) { FillSubjectList(); }));
    connect(m_subjects, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { FillGradeList(); }));
    connect(m_count, &QPushButton::clicked, this, GuardSlot([this](bool) { CountFenbu(); }));
    connect(m_export, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedExport(); }));
    connect(m_grid, &CDisplayCourseCtrl::cellEvent, this,
            GuardSlot([this](const CellEvent& e) {
                if (e.code == cellcode::kMouseEnter) OnCellEnter(e);
            }));
}

// The cell tip was made with new and no parent in the constructor, so the view deletes it itself.
CSubjectFenbuView::~CSubjectFenbuView() { delete m_cellTip; }

void CSubjectFenbuView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    // The fills, the count and the export all reach the document through m_pDoc, which is null
    // until it is set here.
    m_pDoc = g_pCourseDoc;
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    m_grid->ChushiHuaCtrl(school);
    // Where the view is low the grid gives up room first and scrolls inside, down to its
    // heads and first periods; the lists and buttons beside it stay in sight.
    const int least = m_grid->LeastFloatingSize().height();
    m_grid->setMinimumHeight(least);
    const ViewArea area = SubjectFenbuMinimumArea(kGridLeft, kGridTop, school.xingqi.GetCount(), least);
    SetVirtualSize(area.width, area.height);
    FillTypeCombo();
    FillSubjectList();
}

void CSubjectFenbuView::FillTypeCombo() {
    // Blocked so that clearing and adding items does not fire currentIndexChanged and refill the
    // subjects mid-fill; OnInitialUpdate calls FillSubjectList itself afterwards.
    const QSignalBlocker block(m_type);
    m_type->clear();
    for (const FenbuTypeEntry& e : kFenbuTypeEntries) m_type->addItem(ToQString(e.text), e.type);
    m_type->setCurrentIndex(-1);
}

void CSubjectFenbuView::FillSubjectList() {
    // An index of -1, left by FillTypeCombo, means all types; otherwise the type stored as item
    // data is used.
    const int type = m_type->currentIndex() < 0 ? kFenbuAllTypes : m_type->currentData().toInt();
    // Blocked so that clearing the list does not emit itemSelectionChanged and re-enter
    // FillGradeList.
    const QSignalBlocker block(m_subjects);
    m_subjects->clear();
    for (const FenbuListEntry& e : FenbuSubjectEntries(m_pDoc->GetSubjectInfoList(), type)) {
        auto* item = new QListWidgetItem(ToQString(e.text), m_subjects);
        item->setData(Qt::UserRole, ToQString(e.id));
    }
}

void CSubjectFenbuView::FillGradeList() {
    const QSignalBlocker block(m_grades);
    m_grades->clear();
    const std::string subject = SelectedEntryId(*m_subjects);
    if (subject.empty()) return;
    for (const FenbuListEntry& e :
         FenbuGradeEntries(m_pDoc->GetGradeXuankeList(), m_pDoc->GetGradeInfoList(), subject)) {
        auto* item = new QListWidgetItem(ToQString(e.text), m_grades);
        // The whole-set entry carries kAllEntriesData instead of an ID, and CountFenbu tests for
        // that value.
        item->setData(Qt::UserRole, e.whole ? QVariant(kAllEntriesData) : QVariant(ToQString(e.id)));
    }
    // The first entry is selected while signals are still blocked, so a count can follow without a
    // click on the grades.
    if (m_grades->count() > 0) m_grades->setCurrentRow(0);
}

void CSubjectFenbuView::CountFenbu() {
    const std::string subject = SelectedEntryId(*m_subjects);
    // A subject that is no longer in the document's subject list counts as no subject and gets the
    // same message.
    if (subject.empty() || m_pDoc->GetSubjectInfoList().FindById(subject) < 0) {
        HostMessage(kNoSubjectText);
        return;
    }
    const auto selected = m_grades->selectedItems();
    // If no grade is selected, or the grade list has fewer than two entries, fenbuList and the
    // grid stay as they were.
    if (selected.isEmpty() || m_grades->count() < 2) return;
    std::vector<std::string> grades;
    // The whole-set entry expands to every other entry's ID in list order: with entries 全部, grade
    // A and grade B, and 全部 selected, grades becomes {A's ID, B's ID}.
    if (selected.front()->data(Qt::UserRole) == QVariant(kAllEntriesData)) {
        for (int i = 0; i < m_grades->count(); ++i) {
            const QVariant d = m_grades->item(i)->data(Qt::UserRole);
            if (d != QVariant(kAllEntriesData)) grades.push_back(ToStdString(d.toString()));
        }
    } else {
        grades.push_back(ToStdString(selected.front()->data(Qt::UserRole).toString()));
    }
    // The count reads the document's working course table, and fenbuList is replaced before the
    // grid is written.
    fenbuList = ::CountFenbu(m_pDoc->Data().CourseAll.working, m_pDoc->GetSchoolInfo(), m_pDoc->GetBanjiInfoList(),
                             subject, grades);
    ShowFenbu();
}

void CSubjectFenbuView::ShowFenbu() {
    for (const jgSubjectFenbu& row : fenbuList) {
        const auto lines = FenbuCellLines(row);
        STR3_RCT first;
        STR3_RCT second;
        // The three lines from FenbuCellLines fill the first text block; the second block stays
        // empty.
        for (int i = 0; i < 3; ++i) first.str[i] = lines[static_cast<std::size_t>(i)];
        m_grid->SetKejieText(row.ts.day, row.ts.period, row.ts.wubie, first, second, 1);
    }
}

void CSubjectFenbuView::OnBnClickedExport() {
    // Exports whatever the last count left in fenbuList.
    ShowWorkbookToUser(BuildSubjectFenbuWorkbook(m_pDoc->GetSchoolInfo(), fenbuList), "科目分布.xlsx", this);
}

void CSubjectFenbuView::OnCellEnter(const CellEvent& event) {
    // The text comes from the last count for the hovered slot; an empty text or a missing cell
    // widget shows nothing.
    const std::string text = FenbuTooltipText(fenbuList, Timeslice{event.day, event.period, event.wubie});
    if (text.empty() || !event.cell) return;
    m_cellTip->SetText(ToQString(text), false);
    // The tip is anchored at the cell's top-right corner in screen coordinates, raised by 30, with
    // each coordinate clamped to at least 0.
    const QPoint topRight = event.cell->mapToGlobal(QPoint(event.cell->width(), 0));
    m_cellTip->m_showX = std::max(0, topRight.x());
    m_cellTip->m_showY = std::max(0, topRight.y() - 30);
    m_cellTip->m_ownerPositioned = true;
    // The tip is not shown at once; its show timer is started with 600.
    m_cellTip->StartShowTimer(600);
}
