/*
 * Assigns classes to exam rooms through a room list, a grade combo that narrows a class list, and
 * a stacked area. The stack shows the report of every room–class pair when no room is selected,
 * and the selected room's classes as icons otherwise. Selecting a room switches the stack through
 * FillKaochangBanjiList. Adding pairs the selected classes with that room, and deleting takes its
 * keys from whichever list is visible. The handlers never refill anything themselves: every refill
 * comes from a document hint, which OnHintRefresh routes to the boxes it can change.
 */
#include "exams/kaochang_banji_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>


#include "controls/exception_guard.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "exams/core/exam_pairs.h"
#include "exams/core/kaochang_banji_entry.h"
#include "exams/exam_icon_list.h"
#include "exams/exam_import.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "views/assignment/assignment_box_fill.h"
#include "views/assignment/core/assignment_boxes.h"
#include "views/entry_items.h"

CKaochangBanjiView::CKaochangBanjiView(QWidget* parent)
    : CEntryListView(parent),
      m_room(new QListWidget(Content())),
      m_grade(new QComboBox(Content())),
      m_banji(new QListWidget(Content())),
      m_icons(MakeExamIconList(Content())),
      m_stack(new QStackedWidget(Content())) {
    setObjectName(QStringLiteral("CKaochangBanjiView"));
    m_room->setObjectName(QStringLiteral("RoomBox"));
    m_grade->setObjectName(QStringLiteral("GradeCombo"));
    m_banji->setObjectName(QStringLiteral("ClassBox"));
    m_icons->setObjectName(QStringLiteral("RoomClassIcons"));
    m_room->setSelectionMode(QAbstractItemView::SingleSelection);
    m_banji->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QWidget* w : {static_cast<QWidget*>(m_room), static_cast<QWidget*>(m_grade), static_cast<QWidget*>(m_banji)})
        w->setFixedWidth(100);
    qor::KeepNamesWhole(*m_room);
    qor::KeepNamesWhole(*m_banji);

    auto* rooms = new QVBoxLayout;
    rooms->addWidget(new CQorStatic(QStringLiteral("考场"), Content()), 0, Qt::AlignHCenter);
    rooms->addWidget(m_room, 1);
    auto* classes = new QVBoxLayout;
    classes->addWidget(new CQorStatic(QStringLiteral("班级"), Content()), 0, Qt::AlignHCenter);
    classes->addWidget(m_grade);
    classes->addWidget(m_banji, 1);
    // QStackedWidget makes the first widget added current, so the report is what shows until a
    // room is selected.
    m_stack->addWidget(List());
    m_stack->addWidget(m_icons);
    auto* body = new QHBoxLayout;
    body->addLayout(rooms);
    body->addLayout(classes);
    body->addSpacing(5);
    body->addWidget(m_stack, 1);
    SetBody(body);

    CQorButton* add = AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    add->setDefault(true);
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    AddButton(QStringLiteral("导入"), [this] { OnBnClickedImport(); });
    AddButton(QStringLiteral("导出"), [this] { OnBnClickedExport(); });
    SetColumns({{QStringLiteral("考场"), 100, false}, {QStringLiteral("班级"), 100, false}});
    SetRowOrder(RowOrder::Append);

    // Room selection is what flips the stack between report and icons.
    connect(m_room, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { FillKaochangBanjiList(); }));
    connect(m_grade, &QComboBox::activated, this, GuardSlot([this](int) { FillBanjiList(); }));
    // A double-clicked class is added just as the 增加 button would add the selected ones.
    connect(m_banji, &QListWidget::itemDoubleClicked, this, GuardSlot([this](QListWidgetItem*) { OnBnClickedAdd(); }));
    // Each hint in this list is registered with its own value captured, so one handler serves all
    // twelve.
    for (int hint : {HINT_KAOCHANG_BANJI_ADD, HINT_KAOCHANG_BANJI_DELETE, HINT_KAOCHANG_BANJI_UPDATE,
                     HINT_KAOCHANGINFO_ADD, HINT_KAOCHANGINFO_DELETE, HINT_KAOCHANGINFO_UPDATE, HINT_GRADEINFO_ADD,
                     HINT_GRADEINFO_DELETE, HINT_GRADEINFO_UPDATE, HINT_BANJIINFO_ADD, HINT_BANJIINFO_DELETE,
                     HINT_BANJIINFO_UPDATE})
        OnHint(hint, [this, hint] { OnHintRefresh(hint); });
}

void CKaochangBanjiView::OnHintRefresh(int hint) {
    // Pair hints, and renames of rooms or classes, refill the pair display. A class rename
    // therefore reaches both this refill and FillBanjiList below. Grade hints refill the combo and
    // room hints refill the room list.
    if (hint == HINT_KAOCHANG_BANJI_ADD || hint == HINT_KAOCHANG_BANJI_DELETE || hint == HINT_KAOCHANG_BANJI_UPDATE ||
        hint == HINT_KAOCHANGINFO_UPDATE || hint == HINT_BANJIINFO_UPDATE)
        FillKaochangBanjiList();
    if (hint == HINT_GRADEINFO_ADD || hint == HINT_GRADEINFO_DELETE || hint == HINT_GRADEINFO_UPDATE) FillGradeCombo();
    if (hint == HINT_KAOCHANGINFO_ADD || hint == HINT_KAOCHANGINFO_DELETE || hint == HINT_KAOCHANGINFO_UPDATE)
        FillKaochangList();
    if (hint == HINT_BANJIINFO_ADD || hint == HINT_BANJIINFO_DELETE || hint == HINT_BANJIINFO_UPDATE) FillBanjiList();
}

void CKaochangBanjiView::InitialUpdateHook() {
    // The grade combo is filled first because FillBanjiList filters classes by the combo's current
    // entry.
    FillGradeCombo();
    FillBanjiList();
    FillKaochangList();
}

// The report always lists every pair (nullopt room), whatever room is selected; only the icon list
// is narrowed to a room.
std::vector<EntryRow> CKaochangBanjiView::ListRows() const { return RoomClassRows(Document()->Data(), std::nullopt); }

bool CKaochangBanjiView::ShowsIcons() const { return m_stack->currentWidget() == m_icons; }

void CKaochangBanjiView::FillGradeCombo() {
    if (!Document()) return;
    const QSignalBlocker block(m_grade);
    m_grade->clear();
    for (const BoxEntry& e : GradeBoxEntries(Document()->Data().GradeInfo.working))
        InsertSortedEntry(*m_grade, ToQString(e.text), ToQString(e.id));
    // The all-entries choice is placed by the same sorted insert as the grades rather than fixed
    // at the top.
    InsertSortedEntry(*m_grade, QString::fromUtf8(kAllEntryText), kAllEntriesData);
    // Index -1 leaves no grade chosen until the user picks one.
    m_grade->setCurrentIndex(-1);
}

void CKaochangBanjiView::FillBanjiList() {
    if (!Document()) return;
    const QSignalBlocker block(m_banji);
    m_banji->clear();
    // ComboFilter turns the combo's choice into the class filter that ClassBoxEntries applies.
    for (const BoxEntry& e : ClassBoxEntries(Document()->Data(), ComboFilter(*m_grade)))
        InsertSortedEntry(*m_banji, ToQString(e.text), ToQString(e.id));
}

void CKaochangBanjiView::FillKaochangList() {
    if (!Document()) return;
    const QSignalBlocker block(m_room);
    m_room->clear();
    const KaochangInfoIndex& rooms = Document()->Data().KaochangInfo.working;
    for (int i = 0; i < rooms.GetCount(); ++i) {
        const jgKaochangInfo r = rooms.GetAt(i);
        // Each room shows its name and carries its ID under the entry's data, which SelectedRoom
        // reads back.
        InsertSortedEntry(*m_room, ToQString(r.name), ToQString(r.ID));
    }
    // No room is selected any more: the icons of the one that was give way to the report.
    if (ShowsIcons()) FillKaochangBanjiList();
}

std::optional<std::string> CKaochangBanjiView::SelectedRoom() const {
    const std::string id = SelectedEntryId(*m_room);
    // An empty ID from SelectedEntryId, meaning no selection, becomes nullopt.
    if (id.empty()) return std::nullopt;
    return id;
}

void CKaochangBanjiView::FillKaochangBanjiList() {
    if (!Document()) return;
    const std::optional<std::string> room = SelectedRoom();
    // With no room the report is shown and refilled through the base FillList, which calls
    // ListRows.
    if (!room) {
        m_stack->setCurrentWidget(List());
        FillList();
        return;
    }
    m_stack->setCurrentWidget(m_icons);
    FillExamIconList(*m_icons, RoomClassRows(Document()->Data(), room));
}

void CKaochangBanjiView::OnBnClickedAdd() {
    if (!Document()) return;
    std::vector<std::string> classes;
    for (const QListWidgetItem* item : m_banji->selectedItems())
        classes.push_back(ToStdString(item->data(Qt::UserRole).toString()));
    // With no room selected an empty ID is passed, and AddRoomClasses makes the check.
    AddRoomClasses(*Document(), SelectedRoom().value_or(std::string()), std::move(classes));
}

void CKaochangBanjiView::OnBnClickedDelete() {
    if (!Document()) return;
    // Delete keys come from the visible list: icon keys when a room is shown, the report's
    // selected IDs otherwise.
    DeleteRoomClasses(*Document(), ShowsIcons() ? SelectedIconKeys(*m_icons) : SelectedIds());
}

void CKaochangBanjiView::OnBnClickedImport() {
    if (!Document()) return;
    // No default file name is offered, and the add hint is sent once if anything was imported.
    RunExamImport(*Document(),
                  {kKaochangBanjiImportTitle, {}, HINT_KAOCHANG_BANJI_ADD, ImportRoomClasses, ExamRowsCountText}, this);
}

void CKaochangBanjiView::OnBnClickedExport() {
    if (!Document()) return;
    // The export always covers the whole table, whichever room is selected.
    ShowWorkbookToUser(BuildRoomClassWorkbook(Document()->Data()), kKaochangBanjiWorkbookName, this);
}
