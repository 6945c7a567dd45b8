/*
 * Lets the user mark holidays. The ticked classes in the tree, the periods picked in the course
 * picker, and the date, reason and remark go through PlanFangjiaAdd, and the rows it returns are
 * added to the document. The list shows the working holiday table. Each row's ID is its place in
 * m_shownKeys, so a delete maps selected IDs back to the keys from the last ListRows pass and
 * hands them to PlanFangjiaDelete. The tree refills on one set of document hints. The picker is
 * rebuilt on another set, deferred by a zero-interval timer. InitialUpdateHook builds both once a
 * document exists.
 */
#include "substitute/fangjia_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

#include "controls/add_daike_course_ctrl.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_date_time_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/format.h"
#include "platform/host.h"
#include "platform/qt/qt_text.h"
#include "substitute/check_tree.h"
#include "substitute/core/check_tree_entries.h"
#include "substitute/core/fangjia_plan.h"

namespace {
constexpr int kTreeWidth = 180;
// Least picker width; RebuildPicker keeps it as a floor when it sizes the picker to its content.
constexpr int kPickerWidth = 360;
}  // namespace

CFangjiaView::CFangjiaView(QWidget* parent)
    : CEntryListView(parent),
      m_tree(new CCheckTree(Content())),
      m_yuanyin(new QPlainTextEdit(Content())),
      m_beizhu(new QLineEdit(Content())),
      m_riqi(new CQorDateEdit(Content())),
      m_picker(new CAddDaikeCourseCtrl(Content())),
      m_pickerTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("CFangjiaView"));
    SetRowOrder(RowOrder::Append);
    m_tree->setFixedWidth(kTreeWidth);
    // The list and the picker beside the tree make way.
    qor::KeepNamesWhole(*m_tree);
    m_tree->setHeaderHidden(true);
    m_yuanyin->setFixedHeight(48);
    // The holiday date starts at today; PlanFangjiaAdd gets whatever date is shown when 增加 is
    // pressed.
    m_riqi->setDate(QDate::currentDate());
    m_picker->setObjectName(QStringLiteral("课节选择"));
    m_picker->setMinimumWidth(kPickerWidth);

    auto* treeColumn = new QVBoxLayout;
    treeColumn->addWidget(new QLabel(QStringLiteral("请选择要放假的班级"), Content()));
    treeColumn->addWidget(m_tree, 1);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("原因"), Content()), 0, 0, Qt::AlignTop);
    fields->addWidget(m_yuanyin, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("备注"), Content()), 1, 0);
    fields->addWidget(m_beizhu, 1, 1);
    auto* middle = new QVBoxLayout;
    middle->addLayout(fields);
    middle->addWidget(List(), 1);
    auto* pickerColumn = new QVBoxLayout;
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("放假日期"), Content()));
    dateRow->addWidget(m_riqi);
    dateRow->addStretch(1);
    pickerColumn->addLayout(dateRow);
    pickerColumn->addWidget(m_picker, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(treeColumn);
    body->addLayout(middle, 1);
    body->addLayout(pickerColumn);
    SetBody(body);

    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); })->setDefault(true);
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    // The five columns match, in order, the five texts each row gets in ListRows; changing one
    // needs the other.
    SetColumns({{QStringLiteral("日期"), 100, true},
                {QStringLiteral("课节"), 150, true},
                {QStringLiteral("班级"), 150, true},
                {QStringLiteral("原因"), 200, true},
                {QStringLiteral("备注"), 150, true}});
    // Several rows can be selected, so one 删除 removes them all.
    List()->SetSingleSelection(false);

    RefillOn({HINT_FANGJIA_ADD, HINT_FANGJIA_DELETE, HINT_FANGJIA_UPDATE});
    // Each of these hints refills the class tree from the document's grade and class lists.
    for (int hint : {0x05, 0x06, 0x07, 0x0b}) OnHint(hint, [this] { FillTree(); });
    // One school commit sends many structure hints: the picker is rebuilt once after them.
    m_pickerTimer->setSingleShot(true);
    // Single shot at zero interval: each start() during a burst restarts the timer, so the timeout
    // fires once control returns to the event loop.
    m_pickerTimer->setInterval(0);
    connect(m_pickerTimer, &QTimer::timeout, this, [this] {
        // The document may be gone by the time the timer fires, and RebuildPicker itself does not
        // check for one.
        if (Document()) RebuildPicker();
    });
    for (int hint : {0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x23, 0x24, 0x25, 0x28, 0x29})
        OnHint(hint, [this] { m_pickerTimer->start(); });
}

CFangjiaView::~CFangjiaView() = default;

void CFangjiaView::InitialUpdateHook() {
    // Picker first, then tree; both read the document, so nothing is built without one.
    if (!Document()) return;
    RebuildPicker();
    FillTree();
}

void CFangjiaView::FillTree() {
    if (!Document()) return;
    m_tree->Fill(ClassTreeEntries(Document()->GetGradeInfoList(), Document()->GetBanjiInfoList()));
}

void CFangjiaView::RebuildPicker() {
    m_picker->ChushiHuaCtrl(Document()->GetSchoolInfo());
    // Every day whole; where the view is low the picker and the list give up room first,
    // the picker down to its heads and first periods, and scroll inside, so that the
    // buttons below stay in sight.
    m_picker->setMinimumSize(m_picker->LeastFloatingSize().expandedTo(QSize(kPickerWidth, 0)));
}

std::vector<EntryRow> CFangjiaView::ListRows() const {
    std::vector<EntryRow> rows;
    // Keys are cleared and rebuilt together with the rows, so each ID indexes the key from the
    // same pass; with no document both end empty.
    m_shownKeys.clear();
    if (!Document()) return rows;
    for (FangjiaListRow& r : FangjiaListRows(Document()->Data().Fangjia.working, Document()->GetBanjiInfoList(),
                                             Document()->GetSchoolInfo())) {
        // The ID is the row's index as text: the third row gets "2", which OnBnClickedDelete turns
        // back into an index.
        rows.push_back({FormatInt(static_cast<long long>(m_shownKeys.size())),
                        {r.date, r.slot, r.banji, r.yuanyin, r.beizhu}});
        m_shownKeys.push_back(std::move(r.key));
    }
    return rows;
}

TimesliceList CFangjiaView::PickedSlots(const SchoolStructure& school) const {
    TimesliceList picked;
    for (const Timeslice& ts : school.slots) {
        // A school slot with no button in the picker (negative index) cannot be picked and is
        // skipped.
        const int i = m_picker->FindButton(ts.day, ts.period, ts.wubie);
        if (i < 0) continue;
        // Only selected buttons count; InsertTimesliceSorted places each, so the result follows
        // its order, not the picker's.
        if (m_picker->buttons[static_cast<std::size_t>(i)]->selected) InsertTimesliceSorted(picked, ts);
    }
    return picked;
}

void CFangjiaView::OnBnClickedAdd() {
    CCourseDoc* doc = Document();
    if (!doc) return;
    // The reason keeps its line breaks, converted by ToWindowsLines; the remark is a single line.
    const std::string yuanyin = ToWindowsLines(m_yuanyin->toPlainText());
    const std::string beizhu = ToStdString(m_beizhu->text());
    const std::vector<std::string> classIds = ResolveClassIds(doc->GetBanjiInfoList(), m_tree->CheckedIds());
    const SchoolStructure school = doc->GetSchoolInfo();
    // Read before the class check; if no period is picked, an empty list is passed on to
    // PlanFangjiaAdd.
    const TimesliceList slots = PickedSlots(school);
    if (classIds.empty()) {
        HostMessage(kNoClassTickedText);
        return;
    }
    // PlanFangjiaAdd also gets the working table, so the rows it returns are decided against what
    // is already stored; each is added on its own.
    for (const jgFangjia& row : PlanFangjiaAdd(school, FromQDate(m_riqi->date()), slots, classIds, yuanyin, beizhu,
                                               doc->Data().Fangjia.working))
        doc->AddFangjia(row, 0);
    // One hint after all the adds, not one per row.
    doc->UpdateAllViews(HINT_FANGJIA_ADD, nullptr, this);
}

void CFangjiaView::OnBnClickedDelete() {
    CCourseDoc* doc = Document();
    if (!doc) return;
    const std::vector<std::string> ids = SelectedIds();
    // Nothing selected: nothing changes and no hint is sent.
    if (ids.empty()) return;
    // The keys are taken before any change; rows gone meanwhile are skipped.
    std::vector<jgFangjia> keys;
    for (const std::string& id : ids) {
        // IDs come from ListRows, so stoul reads back the decimal index written there.
        const std::size_t at = static_cast<std::size_t>(std::stoul(id));
        if (at < m_shownKeys.size()) keys.push_back(m_shownKeys[at]);
    }
    // Only the rows PlanFangjiaDelete returns for these keys, checked against the working table,
    // are deleted.
    for (const jgFangjia& row : PlanFangjiaDelete(keys, doc->Data().Fangjia.working)) doc->DeleteFangjia(row, 0);
    doc->UpdateAllViews(HINT_FANGJIA_DELETE, nullptr, this);
}
