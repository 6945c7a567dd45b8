/*
 * Serves as the base view for restriction pages: a grid of period cells with tags, and below it
 * the limit band. The constructor stores the table hint ranges and the grid offset.
 * SetUpGridAndBand must run before OnInitialUpdate, because it creates the band that
 * OnInitialUpdate fills. OnUpdate refreshes only the parts whose hint ranges match, and skips
 * hints that this view raised itself. Each save checks m_active and m_writing and whether there
 * are write targets, then reads the band and passes the values on to be written.
 */
#include "views/restrictions/res_limit_view.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "controls/cell_event.h"
#include "controls/exception_guard.h"
#include "controls/restricted_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/qt_text.h"
#include "views/entry/core/entry_rules.h"
#include "views/restrictions/core/restriction_lists.h"
#include "views/restrictions/core/restriction_writes.h"
#include "views/restrictions/res_limit_band.h"
#include "views/restrictions/restriction_view_layout.h"

// m_band stays unset until SetUpGridAndBand runs; the grid is created here inside the content
// widget.
CResLimitView::CResLimitView(QWidget* parent, LimitTables tables, int gridLeft)
    : CQorFormView(parent), m_tables(tables), m_gridLeft(gridLeft), m_grid(new CRestrictedCtrl(Content())) {}

void CResLimitView::SetUpGridAndBand(std::initializer_list<QLayout*> columns) {
    m_band = new CResLimitBand(Content());
    LayOutRestrictionView(Content(), columns, m_grid, m_band);

    // Only a tag change in a grid cell leads to a save; other cell codes are ignored.
    connect(m_grid, &CRestrictedCtrl::cellEvent, this, GuardSlot([this](const CellEvent& e) {
                if (e.code == cellcode::kRestrictionTagChanged) SaveKepaiTags();
            }));
    connect(m_band, &CResLimitBand::xingqiChanged, this, GuardSlot([this] { ShowDayNum(); }));
    // A new half-day refills the period list; the refill is blocked and leaves nothing selected,
    // so no weekly period value is shown until a period is chosen.
    connect(m_band, &CResLimitBand::kejieWubieChanged, this,
            GuardSlot([this] { m_band->FillKejieCombo(m_pDoc->GetSchoolInfo()); }));
    connect(m_band, &CResLimitBand::kejieChanged, this, GuardSlot([this] { ShowWeekKejieNum(); }));
    connect(m_band, &CResLimitBand::wubieChanged, this, GuardSlot([this] { ShowWeekWubieNum(); }));
    connect(m_band, &CResLimitBand::dayLimitEdited, this, GuardSlot([this] { SaveDayNum(); }));
    connect(m_band, &CResLimitBand::weekKejieEdited, this, GuardSlot([this] { SaveWeekKejieNum(); }));
    connect(m_band, &CResLimitBand::weekWubieEdited, this, GuardSlot([this] { SaveWeekWubieNum(); }));
}

void CResLimitView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    // OnUpdate returns early until the document is bound here.
    m_pDoc = g_pCourseDoc;
    // Saves return early while m_active is zero, so band edits made before this point write
    // nothing.
    m_active = 1;
    RebuildGrid();
    FillLists();
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    m_band->FillXingqiCombo(school.xingqi);
    m_band->FillWubieCombos(school.info);
    // This runs after the half-day combos are filled; since none is selected yet, the period combo
    // comes out empty.
    m_band->FillKejieCombo(school);
}

void CResLimitView::OnUpdate(ViewHandle, int hint, void* hintObject) {
    if (!m_pDoc) return;
    // A hint raised by this view's own write is not shown again, so values the user is editing are
    // not reloaded under them.
    const bool own = hintObject != nullptr && hintObject == Self();
    if (InHintRange(hint, m_tables.kepai) && !own) ShowKepaiTags();
    if (InHintRange(hint, m_tables.dayNum) && !own) ShowDayNum();
    if (InHintRange(hint, m_tables.weekKejieNum) && !own) ShowWeekKejieNum();
    if (InHintRange(hint, m_tables.weekWubieNum) && !own) ShowWeekWubieNum();
    const bool weekdays = InHintRange(hint, {HINT_XINGQIINFO_ADD, HINT_XINGQIINFO_UPDATE});
    // A change to the weekdays or time slices rebuilds the grid; the tags are then set again on
    // the new buttons.
    if (weekdays || InHintRange(hint, {HINT_TIMESLICEINFO_ADD, HINT_TIMESLICEINFO_UPDATE})) {
        RebuildGrid();
        ShowKepaiTags();
    }
    if (weekdays) m_band->FillXingqiCombo(m_pDoc->GetSchoolInfo().xingqi);
    // Changing the morning-reading or evening period counts alters the half-day list, so both
    // half-day combos and the grid are rebuilt.
    if (InHintRange(hint, {HINT_SCHOOLINFO_ZAODUNUM, HINT_SCHOOLINFO_EVENUM})) {
        m_band->FillWubieCombos(m_pDoc->GetSchoolInfo().info);
        RebuildGrid();
        ShowKepaiTags();
    }
    // List hints are handled last, after the grid and band are up to date.
    OnListHint(hint);
}

void CResLimitView::RebuildGrid() {
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    m_grid->ChushiHuaCtrl(school, 0);
    const ResViewArea area =
        RestrictionViewArea(school.xingqi.GetCount(), m_grid->GetCtrlHeight(school, 40), m_gridLeft);
    SetVirtualSize(area.width, area.height);
}

void CResLimitView::FillResList(QListWidget& list, const std::vector<ResListItem>& items) {
    const QSignalBlocker block(&list);
    list.clear();
    for (const ResListItem& i : items) {
        auto* item = new QListWidgetItem(ToQString(i.text), &list);
        // An "all" item stores kAllEntriesData; any other item stores its ID as a string, which
        // ListEntryTargets reads back.
        item->setData(Qt::UserRole, i.all ? QVariant(kAllEntriesData) : QVariant(ToQString(i.id)));
    }
}

ListTargets<std::string> CResLimitView::ListEntryTargets(const QListWidget& list) {
    std::vector<TargetEntry<std::string>> entries;
    for (int i = 0; i < list.count(); ++i) {
        const QVariant d = list.item(i)->data(Qt::UserRole);
        const bool all = d == QVariant(kAllEntriesData);
        entries.push_back({all, all ? std::string() : ToStdString(d.toString())});
    }
    const auto selected = list.selectedItems();
    // Uses the row of the first selected item, or -1 when nothing is selected.
    return ResolveListTargets(entries, selected.isEmpty() ? -1 : list.row(selected.front()));
}

void CResLimitView::ShowAll() {
    ShowKepaiTags();
    ShowDayNum();
    ShowWeekKejieNum();
    ShowWeekWubieNum();
}

void CResLimitView::ShowKepaiTags() {
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    const std::optional<std::vector<SlotTag>> tags = StoredTags(school.slots);
    // When there are no stored tags, the grid keeps what it already shows.
    if (!tags) return;
    for (const SlotTag& st : *tags) {
        const int i = m_grid->FindButton(st.ts.day, st.ts.period, st.ts.wubie);
        if (i < 0) continue;  // the grid catches up at its next rebuild
        // Only buttons whose tag differs are set, so the grid is not redrawn for unchanged cells.
        if (m_grid->buttons[static_cast<std::size_t>(i)]->tag != st.tag)
            m_grid->SetKepaiTag(st.ts.day, st.ts.period, st.ts.wubie, st.tag);
    }
}

void CResLimitView::SaveKepaiTags() {
    if (!HasWriteTargets()) return;
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    // Reads the tag of every slot from its grid cell and writes them all in one call.
    WriteTags(ReadGridTags(school.slots, [this](const Timeslice& ts) { return GridCellTag(*m_grid, ts); }));
}

void CResLimitView::ShowDayNum() {
    const std::optional<int> day = m_band->DayTargets().show;
    if (!day) return;
    // When a day has no stored limits, the edits keep their previous values.
    if (const std::optional<DayLimits> limits = StoredDayLimits(*day)) m_band->ShowDayLimits(*limits);
}

void CResLimitView::ShowWeekKejieNum() {
    const std::optional<int> wubie = m_band->KejieWubie();
    const std::optional<int> period = m_band->Kejie();
    if (!wubie || !period) return;
    if (const std::optional<int> num = StoredWeekKejieNum(*wubie, *period)) m_band->ShowWeekKejieNum(*num);
}

void CResLimitView::ShowWeekWubieNum() {
    const std::optional<int> wubie = m_band->WeekWubie();
    if (!wubie) return;
    if (const std::optional<int> num = StoredWeekWubieNum(*wubie)) m_band->ShowWeekWubieNum(*num);
}

void CResLimitView::SaveDayNum() {
    // A save that starts while another one is running returns at once, which stops nested writes
    // from signals raised during the read or write.
    if (!m_active || m_writing) return;
    const ListTargets<int> days = m_band->DayTargets();
    // Nothing is written when no day is targeted or when the page has no write targets.
    if (days.write.empty() || !HasWriteTargets()) return;
    const WriteGuard guard(m_writing);
    const std::optional<DayLimits> limits = m_band->ReadDayLimits();
    // Input that is not an integer writes nothing; the band's read has already reported it and
    // moved the focus back.
    if (!limits) return;
    WriteDayNum(days.write, *limits);
}

void CResLimitView::SaveWeekKejieNum() {
    if (!m_active || m_writing) return;
    const std::optional<int> wubie = m_band->KejieWubie();
    const std::optional<int> period = m_band->Kejie();
    // Both the half-day and the period must be chosen before anything is read or written.
    if (!wubie || !period || !HasWriteTargets()) return;
    const WriteGuard guard(m_writing);
    const std::optional<int> num = m_band->ReadWeekKejieNum();
    if (!num) return;
    WriteWeekKejieNum(*wubie, *period, *num);
}

void CResLimitView::SaveWeekWubieNum() {
    if (!m_active || m_writing) return;
    const std::optional<int> wubie = m_band->WeekWubie();
    // The weekly half-day limit needs only its half-day chosen, and it follows the same guard as
    // the other saves.
    if (!wubie || !HasWriteTargets()) return;
    const WriteGuard guard(m_writing);
    const std::optional<int> num = m_band->ReadWeekWubieNum();
    if (!num) return;
    WriteWeekWubieNum(*wubie, *num);
}
