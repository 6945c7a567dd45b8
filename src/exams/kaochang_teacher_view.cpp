/*
 * Shows the invigilation table, narrowed first by a session combo and then by an item list.
 * Choosing a session refills the items, and any item refill refills the table. The document comes
 * from the global at initial update; OnUpdate ignores hints until then. The arrange button runs
 * the modal arrangement dialog and then broadcasts a teacher-add hint. Export builds the whole
 * plan as a workbook, or shows the text of the refusal it gets back instead.
 */
#include "exams/kaochang_teacher_view.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <variant>

#include "controls/exception_guard.h"
#include "controls/modal.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/core/invigilation_table.h"
#include "exams/pian_jiankao_dlg.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "views/entry_items.h"

namespace {
// kMinWidth and kMinHeight form the view's virtual size, kBottomGap is the bottom margin, and the
// two widths are the left selector column and each table column.
constexpr int kMinWidth = 600;
constexpr int kMinHeight = 350;
constexpr int kBottomGap = 10;
constexpr int kLeftColumnWidth = 100;
constexpr int kColumnWidth = 120;
}  // namespace

CKaochangTeacherView::CKaochangTeacherView(QWidget* parent)
    : CQorFormView(parent),
      m_changci(new QComboBox(Content())),
      m_xiangmu(new QListWidget(Content())),
      m_table(new CQorListCtrl(Content())),
      m_arrange(new CQorButton(QStringLiteral("编排监考表"), Content())),
      m_export(new CQorButton(QStringLiteral("导出"), Content())) {
    setObjectName(QStringLiteral("CKaochangTeacherView"));
    m_changci->setObjectName(QStringLiteral("ChangciCombo"));
    m_xiangmu->setObjectName(QStringLiteral("XiangmuList"));
    m_table->setObjectName(QStringLiteral("JiankaoTable"));
    m_changci->setFixedWidth(kLeftColumnWidth);
    m_xiangmu->setFixedWidth(kLeftColumnWidth);
    qor::KeepNamesWhole(*m_xiangmu);
    m_xiangmu->setSelectionMode(QAbstractItemView::SingleSelection);
    m_arrange->setFixedSize(100, 28);
    m_export->setFixedSize(64, 28);

    auto* caption = new QLabel(QStringLiteral("项目"), Content());
    auto* separator = new QFrame(Content());
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* left = new QVBoxLayout;
    left->addWidget(caption, 0, Qt::AlignHCenter);
    left->addWidget(m_changci);
    left->addWidget(m_xiangmu, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(m_table, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_arrange);
    buttons->addWidget(m_export);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(10, 10, 5, kBottomGap);
    layout->addLayout(middle, 1);
    layout->addWidget(separator);
    layout->addLayout(buttons);
    SetVirtualSize(kMinWidth, kMinHeight);

    // activated fires only on a user's choice, not on setCurrentIndex, so the refills below cannot
    // trigger themselves.
    connect(m_changci, &QComboBox::activated, this, GuardSlot([this](int) { FillXiangmuList(); }));
    connect(m_xiangmu, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { FillJiankaoList(); }));
    connect(m_arrange, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedPaiJiankao(); }));
    connect(m_export, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedExport(); }));
}

void CKaochangTeacherView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    // Every Fill function dereferences m_pDoc unchecked, so none may run before this assignment.
    m_pDoc = g_pCourseDoc;
    FillChangciCombo();
    FillXiangmuList();
}

void CKaochangTeacherView::OnUpdate(ViewHandle, int hint, void*) {
    if (!m_pDoc) return;
    // InvigilationRefreshFor maps the hint to three flags: table, combo and items.
    const InvigilationRefresh r = InvigilationRefreshFor(hint);
    // A refill that throws must not escape into the document operation that sent the hint.
    Guarded([&] {
        if (r.table) FillJiankaoList();
        if (r.combo) FillChangciCombo();
        // An items refill also rebuilds the table, so a hint that sets both table and items builds
        // the table twice.
        if (r.items) FillXiangmuList();
    });
}

void CKaochangTeacherView::FillChangciCombo() {
    const QSignalBlocker block(m_changci);
    m_changci->clear();
    m_changci->addItem(QStringLiteral("全部"), kAllEntriesData);
    for (const InvigilationEntry& e : InvigilationSessionEntries(m_pDoc->Data()))
        m_changci->addItem(ToQString(e.text), ToQString(e.id));
    // With index -1 SelectedChangci yields nullopt until the user picks a session.
    m_changci->setCurrentIndex(-1);
}

void CKaochangTeacherView::FillXiangmuList() {
    {
        const QSignalBlocker block(m_xiangmu);
        m_xiangmu->clear();
        for (const InvigilationEntry& e : InvigilationItemEntries(m_pDoc->Data(), SelectedChangci())) {
            auto* item = new QListWidgetItem(ToQString(e.text), m_xiangmu);
            item->setData(Qt::UserRole, ToQString(e.id));
        }
    }
    FillJiankaoList();
}

void CKaochangTeacherView::FillJiankaoList() {
    const InvigilationTable t = InvigilationRows(m_pDoc->Data(), SelectedXiangmu());
    const QSignalBlocker block(m_table);
    m_table->SetRedraw(false);
    m_table->DeleteAllItems();
    // Old columns are dropped because the column set changes with the InvigilationTable returned.
    m_table->setColumnCount(0);
    for (const std::string& c : t.columns) m_table->AddColumn(ToQString(c), kColumnWidth, Qt::AlignHCenter);
    for (const std::vector<std::string>& row : t.rows) {
        // The first cell of each row becomes the item, and the rest are set by their column index.
        const int r = m_table->InsertItem(m_table->GetItemCount(), ToQString(row.front()));
        for (std::size_t c = 1; c < row.size(); ++c) m_table->SetItemText(r, static_cast<int>(c), ToQString(row[c]));
    }
    m_table->SetRedraw(true);
}

std::optional<std::string> CKaochangTeacherView::SelectedChangci() const {
    const EntryChoice c = CurrentEntry(*m_changci);
    // Only a record choice yields an ID. The all-entries entry, no choice, or a session no longer
    // in the working table all give nullopt.
    if (c.kind != EntryChoice::Record) return std::nullopt;
    if (m_pDoc->Data().ChangciInfo.working.FindById(c.id) < 0) return std::nullopt;
    return c.id;
}

std::optional<std::string> CKaochangTeacherView::SelectedXiangmu() const {
    const QList<QListWidgetItem*> chosen = m_xiangmu->selectedItems();
    if (chosen.isEmpty()) return std::nullopt;
    // A gone ID (the item deleted before the list's own hint) gives the all-items mode.
    return ToStdString(chosen.front()->data(Qt::UserRole).toString());
}

void CKaochangTeacherView::OnBnClickedPaiJiankao() {
    if (!m_pDoc) return;
    {
        // The dialog is scoped so that it is destroyed before the hint goes out. The hint is sent
        // whether the run finished, stopped or never started.
        CPianJiankaoDlg dlg(*m_pDoc, this);
        RunModal(dlg);
    }
    m_pDoc->UpdateAllViews(HINT_KAOCHANG_TEACHER_ADD);
}

void CKaochangTeacherView::OnBnClickedExport() {
    if (!m_pDoc) return;
    auto sheet = BuildInvigilationSheet(m_pDoc->Data());
    // A refusal is shown in a main-window message box and nothing is exported.
    if (const auto* refusal = std::get_if<InvigilationRefusal>(&sheet)) {
        m_pDoc->host().MessageBox(refusal->text, {}, MsgButtons::Ok, MsgIcon::None, MsgOwner::MainWindow);
        return;
    }
    ShowWorkbookToUser(std::get<Workbook>(sheet), kInvigilationExportName, this);
}
