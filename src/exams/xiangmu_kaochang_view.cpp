/*
 * Assigns rooms to exam items: a session combo filters the item list, several rooms can be
 * selected at once, and a list control shows the item-room rows of the selected item with their
 * invigilator counts. Unlike the entry-list views, it derives from CQorFormView. It keeps its own
 * document pointer, taken from g_pCourseDoc in OnInitialUpdate, and sorts hints itself in
 * OnUpdate. User choices chain the refills: a session choice refills the items, and a changed item
 * selection refills the rows. Each row keeps its session and room IDs as item data, and delete
 * reads them back as ItemRoomKey pairs.
 */
#include "exams/xiangmu_kaochang_view.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/integer_edit.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/core/xiangmu_kaochang_entry.h"
#include "exams/core/exam_pairs.h"
#include "exams/exam_import.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "views/entry_items.h"

namespace {

// The session combo and both list boxes share this width.
constexpr int kBoxWidth = 100;

// Each item shows the entry's first text and keeps its ID under Qt::UserRole, where the add and
// selection code reads it. Signals are blocked for the whole refill, including the final
// deselection, so the item box's itemSelectionChanged does not refill the rows midway. The box
// ends with no current item and no selection.
void FillBox(QListWidget& box, const std::vector<EntryRow>& entries) {
    const QSignalBlocker block(&box);
    box.clear();
    for (const EntryRow& e : entries) {
        auto* item = new QListWidgetItem(ToQString(e.texts.front()), &box);
        item->setData(Qt::UserRole, ToQString(e.id));
    }
    box.setCurrentItem(nullptr);
    box.clearSelection();
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

CXiangmuKaochangView::CXiangmuKaochangView(QWidget* parent)
    : CQorFormView(parent),
      m_changci(new QComboBox(Content())),
      m_xiangmu(new QListWidget(Content())),
      m_kaochang(new QListWidget(Content())),
      m_list(new CQorListCtrl(Content())),
      m_number(new CIntegerEdit(Content())) {
    setObjectName(QStringLiteral("CXiangmuKaochangView"));
    m_changci->setFixedWidth(kBoxWidth);
    m_xiangmu->setFixedWidth(kBoxWidth);
    m_xiangmu->setSelectionMode(QAbstractItemView::SingleSelection);
    m_kaochang->setFixedWidth(kBoxWidth);
    qor::KeepNamesWhole(*m_xiangmu);
    qor::KeepNamesWhole(*m_kaochang);
    // Extended selection lets one click of 增加 assign several rooms.
    m_kaochang->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->AddColumn(QStringLiteral("项目"), 100, Qt::AlignHCenter);
    m_list->AddColumn(QStringLiteral("考场"), 100, Qt::AlignHCenter);
    m_list->AddColumn(QStringLiteral("所属场次"), 100, Qt::AlignHCenter);
    m_list->AddColumn(QStringLiteral("监考教师人数"), 120, Qt::AlignHCenter);
    // The invigilator count runs from 1 to 100 and starts at 1.
    m_number->SetRange(1, 100);
    m_number->SetValue(1);
    m_number->setFixedWidth(60);

    auto* items = new QVBoxLayout;
    items->addWidget(Caption(QStringLiteral("项目"), Content()), 0, Qt::AlignHCenter);
    items->addWidget(m_changci);
    items->addWidget(m_xiangmu, 1);
    auto* rooms = new QVBoxLayout;
    rooms->addWidget(Caption(QStringLiteral("考场"), Content()), 0, Qt::AlignHCenter);
    rooms->addWidget(m_kaochang, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(items);
    middle->addLayout(rooms);
    middle->addWidget(m_list, 1);

    auto* separator = new QFrame(Content());
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Caption(QStringLiteral("监考人数"), Content()));
    bottom->addWidget(m_number);
    bottom->addWidget(Caption(QStringLiteral("人"), Content()));
    bottom->addSpacing(20);
    // Each button caption is paired with the member it calls, so one loop makes and connects all
    // four buttons.
    const std::pair<QString, void (CXiangmuKaochangView::*)()> buttons[] = {
        {QStringLiteral("增加"), &CXiangmuKaochangView::OnBnClickedAdd},
        {QStringLiteral("删除"), &CXiangmuKaochangView::OnBnClickedDelete},
        {QStringLiteral("导入"), &CXiangmuKaochangView::OnBnClickedImport},
        {QStringLiteral("导出"), &CXiangmuKaochangView::OnBnClickedExport}};
    for (const auto& [text, handler] : buttons) {
        auto* button = new CQorButton(text, Content());
        button->setFixedSize(64, 28);
        bottom->addWidget(button);
        // The member pointer is copied into the lambda as h, and the clicked flag is ignored.
        connect(button, &QPushButton::clicked, this, GuardSlot([this, h = handler](bool) { (this->*h)(); }));
    }
    bottom->addStretch(1);

    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(10, 10, 5, 10);
    layout->addLayout(middle, 1);
    layout->addWidget(separator);
    layout->addLayout(bottom);
    SetVirtualSize(600, 350);

    connect(m_changci, &QComboBox::activated, this, GuardSlot([this](int) { FillXiangmuList(); }));
    // Programmatic selection changes also fire this signal, which is why FillBox blocks signals
    // during its refill.
    connect(m_xiangmu, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { FillList(); }));
}

// The combo is filled before the item list because FillXiangmuList reads the combo's choice, and
// FillXiangmuList itself refills the rows.
void CXiangmuKaochangView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    m_pDoc = g_pCourseDoc;
    FillChangciCombo();
    FillXiangmuList();
    FillKaochangList();
}

void CXiangmuKaochangView::OnUpdate(ViewHandle, int hint, void*) {
    // The fill functions use m_pDoc without checking it, so this return keeps hints that arrive
    // before OnInitialUpdate away from them.
    if (!m_pDoc) return;
    // A refill that throws must not escape into the document operation that sent the hint.
    Guarded([&] {
        switch (hint) {
        case HINT_CHANGCIINFO_ADD:
        case HINT_CHANGCIINFO_DELETE:
        case HINT_CHANGCIINFO_UPDATE:
            // The refilled combo names no session, but the item list keeps its current filter
            // until the user picks a session.
            FillChangciCombo();
            break;
        case HINT_XIANGMUINFO_ADD:
        case HINT_XIANGMUINFO_DELETE:
        case HINT_XIANGMUINFO_UPDATE:
            FillXiangmuList();
            break;
        case HINT_KAOCHANGINFO_ADD:
        case HINT_KAOCHANGINFO_DELETE:
            FillKaochangList();
            break;
        // A room update also refills the rows, not only the room list.
        case HINT_KAOCHANGINFO_UPDATE:
            FillKaochangList();
            FillList();
            break;
        case HINT_XIANGMU_KAOCHANG_ADD:
        case HINT_XIANGMU_KAOCHANG_DELETE:
        case HINT_XIANGMU_KAOCHANG_UPDATE:
            FillList();
            break;
        default:
            break;
        }
    });
}

void CXiangmuKaochangView::FillChangciCombo() {
    const ChangciInfoIndex sessions = m_pDoc->GetChangciInfoList();
    const QSignalBlocker block(m_changci);
    m_changci->clear();
    // "全部" comes first with kAllEntriesData, and the sessions follow in index order.
    m_changci->addItem(QStringLiteral("全部"), kAllEntriesData);
    for (int i = 0; i < sessions.GetCount(); ++i) {
        const jgChangciInfo s = sessions.GetAt(i);
        m_changci->addItem(ToQString(s.name), ToQString(s.ID));
    }
    m_changci->setCurrentIndex(-1);
}

void CXiangmuKaochangView::FillXiangmuList() {
    // No choice, "全部" or a deleted session all give no filter. The rows are refilled because the
    // item box has just lost its selection.
    FillBox(*m_xiangmu, ItemEntries(m_pDoc->GetXiangmuInfoList(), SelectedChangci()));
    FillList();
}

void CXiangmuKaochangView::FillKaochangList() { FillBox(*m_kaochang, RoomEntries(m_pDoc->GetKaochangInfoList())); }

void CXiangmuKaochangView::FillList() {
    const std::vector<ItemRoomRow> rows = ItemRoomRows(m_pDoc->Data(), SelectedXiangmu());
    const QSignalBlocker block(m_list);
    // Redraw is off while all rows are rebuilt, and back on at the end.
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    for (const ItemRoomRow& r : rows) {
        // Column 0 gets the row's first text. The item data is the two-string list [session ID,
        // room ID] that OnBnClickedDelete decodes.
        const int row = m_list->InsertItem(m_list->GetItemCount(), ToQString(r.texts.front()),
                                           QStringList{ToQString(r.key.changci), ToQString(r.key.kaochang)});
        // Texts after the first go to columns 1, 2, … in order.
        for (std::size_t c = 1; c < r.texts.size(); ++c)
            m_list->SetItemText(row, static_cast<int>(c), ToQString(r.texts[c]));
    }
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
    m_list->SetRedraw(true);
}

std::optional<std::string> CXiangmuKaochangView::SelectedChangci() const {
    // Only a session record counts; "全部" or no choice gives nothing.
    const EntryChoice c = CurrentEntry(*m_changci);
    if (c.kind != EntryChoice::Record) return std::nullopt;
    // FindById below 0 means the session is no longer in the working table.
    if (m_pDoc->Data().ChangciInfo.working.FindById(c.id) < 0) return std::nullopt;
    return c.id;
}

std::optional<std::string> CXiangmuKaochangView::SelectedXiangmu() const {
    // An empty ID counts as no item, but unlike SelectedChangci the item's existence is not
    // checked.
    const std::string id = SelectedEntryId(*m_xiangmu);
    if (id.empty()) return std::nullopt;
    return id;
}

void CXiangmuKaochangView::OnBnClickedAdd() {
    if (!m_pDoc) return;
    // An invalid invigilator count adds nothing.
    const std::optional<int> number = m_number->Read();
    if (!number) return;
    std::vector<std::string> rooms;
    // Selected rooms are collected in list order, using the IDs stored under Qt::UserRole.
    for (int i = 0; i < m_kaochang->count(); ++i)
        if (m_kaochang->item(i)->isSelected())
            rooms.push_back(ToStdString(m_kaochang->item(i)->data(Qt::UserRole).toString()));
    // With no item selected, an empty ID is passed on.
    AddItemRooms(*m_pDoc, SelectedXiangmu().value_or(std::string()), rooms, *number, this);
}

void CXiangmuKaochangView::OnBnClickedDelete() {
    if (!m_pDoc) return;
    std::vector<ItemRoomKey> keys;
    for (int row : m_list->SelectedRows()) {
        const QStringList key = m_list->GetItemData(row).toStringList();
        // Item data that is not a two-string list is skipped, so such a row deletes nothing.
        if (key.size() == 2) keys.push_back({ToStdString(key[0]), ToStdString(key[1])});
    }
    DeleteItemRooms(*m_pDoc, keys);
}

void CXiangmuKaochangView::OnBnClickedImport() {
    if (!m_pDoc) return;
    // The import runs under HINT_XIANGMU_KAOCHANG_ADD, with ImportItemRoomGrid parsing the grid
    // and ExamRowsCountText giving the count text.
    RunExamImport(*m_pDoc,
                  ExamImport{"导入项目--考场", "", HINT_XIANGMU_KAOCHANG_ADD, ImportItemRoomGrid, ExamRowsCountText},
                  this);
}

void CXiangmuKaochangView::OnBnClickedExport() {
    if (!m_pDoc) return;
    ShowWorkbookToUser(BuildItemRoomWorkbook(m_pDoc->Data()), kItemRoomWorkbookName, this);
}
