/*
 * Lays out the shared entry form top to bottom: field row, list, separator and button row, where
 * fields and buttons are inserted before a closing stretch. A view's constructor records its
 * columns and hint actions. OnInitialUpdate then takes the global document, creates the columns,
 * runs the view's hook and does the first fill. OnUpdate later looks the hint up in the map and
 * runs its action under the guard. FillRows is the one fill path, rebuilding a list from EntryRow
 * values with signals blocked.
 */
#include "views/entry_list_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "platform/qt/qt_text.h"

namespace {
constexpr int kMinWidth = 600;
constexpr int kMinHeight = 350;
constexpr int kBottomGap = 10;
}  // namespace

CEntryListView::CEntryListView(QWidget* parent)
    : CQorFormView(parent),
      m_list(new CQorListCtrl(Content())),
      m_separator(new QFrame(Content())),
      m_fieldRow(new QHBoxLayout),
      m_buttonRow(new QHBoxLayout) {
    m_list->setObjectName(QStringLiteral("EntryList"));
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(10, 10, 5, kBottomGap);
    layout->addLayout(m_fieldRow);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_separator);
    layout->addLayout(m_buttonRow);
    // Fields and buttons stand from the left; each row ends in a stretch.
    m_fieldRow->addStretch(1);
    m_buttonRow->addStretch(1);
    // Below 600 by 350 the form scrolls instead of shrinking the list.
    SetVirtualSize(kMinWidth, kMinHeight);
    // A row outside the list, such as -1, never reaches ShowRow.
    connect(m_list, &CQorListCtrl::RowSelected, this, GuardSlot([this](int row) {
                if (row >= 0 && row < m_list->GetItemCount()) ShowRow(row);
            }));
}

void CEntryListView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    // SetColumns only recorded the columns; they are created here, before the hook, so a view's
    // hook can add extra columns after them and before the first fill.
    m_pDoc = g_pCourseDoc;
    for (const Column& c : m_columns)
        m_list->AddColumn(c.title, c.width, c.centred ? Qt::AlignHCenter : Qt::AlignLeft);
    InitialUpdateHook();
    FillList();
}

void CEntryListView::OnUpdate(ViewHandle, int hint, void*) {
    // Hint 0 never runs an action, even if one were registered for it.
    if (hint == 0) return;
    const auto it = m_hints.find(hint);
    if (it == m_hints.end()) return;
    // A refill that throws must not escape into the document operation that sent the hint.
    Guarded([&] { it->second(); });
}

std::vector<std::string> CEntryListView::SelectedIds() const {
    std::vector<std::string> ids;
    // Each row's item data is the record ID as text, as FillRows stores it.
    for (int row : m_list->SelectedRows()) ids.push_back(ToStdString(m_list->GetItemData(row).toString()));
    return ids;
}

void CEntryListView::FillList() {
    // No fill happens before the initial update has set the document.
    if (!m_pDoc) return;
    FillRows(*m_list, ListRows());
}

void CEntryListView::FillRows(CQorListCtrl& list, const std::vector<EntryRow>& rows) const {
    const QSignalBlocker block(&list);
    list.SetRedraw(false);
    list.DeleteAllItems();
    for (const EntryRow& r : rows) {
        // InsertAtTop inserts each row at 0, so rows handed over as IDs 1, 2, 3 show as 3, 2, 1;
        // Append keeps the given order.
        const int at = m_order == RowOrder::InsertAtTop ? 0 : list.GetItemCount();
        // A row without texts still gets an item, with an empty first column, so its ID is stored.
        const QString first = r.texts.empty() ? QString() : ToQString(r.texts.front());
        const int row = list.InsertItem(at, first, ToQString(r.id));
        for (std::size_t c = 1; c < r.texts.size(); ++c)
            list.SetItemText(row, static_cast<int>(c), ToQString(r.texts[c]));
    }
    // With signals blocked neither the deletion nor this clearing emits RowSelected, so ShowRow
    // does not run and the fields keep their text.
    list.clearSelection();
    list.setCurrentItem(nullptr);
    list.SetRedraw(true);
}

void CEntryListView::AddField(const QString& label, QWidget* field) {
    // count() - 1 is the closing stretch; inserting there keeps it last, so fields stand left to
    // right in call order, each as label, field and a 10-pixel gap.
    const int at = m_fieldRow->count() - 1;
    m_fieldRow->insertWidget(at, new QLabel(label, Content()));
    m_fieldRow->insertWidget(at + 1, field);
    m_fieldRow->insertSpacing(at + 2, 10);
}

QLineEdit* CEntryListView::AddLineEdit(const QString& label, int width) {
    auto* edit = new QLineEdit(Content());
    edit->setFixedWidth(width);
    AddField(label, edit);
    return edit;
}

CQorButton* CEntryListView::AddButton(const QString& text, std::function<void()> handler) {
    auto* b = new CQorButton(text, Content());
    b->setFixedSize(90, 30);
    // The same rule as the field row: buttons go before the stretch, in call order.
    m_buttonRow->insertWidget(m_buttonRow->count() - 1, b);
    // The handler is moved into the guarded slot; the clicked flag is dropped.
    connect(b, &QPushButton::clicked, this, GuardSlot([handler = std::move(handler)](bool) { handler(); }));
    return b;
}

void CEntryListView::SetBody(QLayout* body) {
    // Right below the field row: the list may have moved into `body` already.
    auto* layout = qobject_cast<QBoxLayout*>(Content()->layout());
    layout->removeWidget(m_list);
    // The body takes the list's place right after the field row and gets stretch 1, as the list
    // had.
    layout->insertLayout(layout->indexOf(m_fieldRow) + 1, body, 1);
}

void CEntryListView::SetColumns(std::initializer_list<Column> columns) { m_columns.assign(columns); }

// Map assignment: a second action for the same hint replaces the first, including one set by
// RefillOn.
void CEntryListView::OnHint(int hint, std::function<void()> action) { m_hints[hint] = std::move(action); }

void CEntryListView::RefillOn(std::initializer_list<int> hints) {
    for (int h : hints) OnHint(h, [this] { FillList(); });
}
