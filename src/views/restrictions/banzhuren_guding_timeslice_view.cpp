/*
 * Shows and edits the head-teacher fixed periods on a two-state restriction grid. The initial
 * update builds the grid from the school and shows the stored marks. Each tag change from the grid
 * then reads every scheduled slot's cell tag, plans additions and deletions against the document's
 * working list and applies them. Document hints bring the grid back in step: a mark hint may
 * redraw the marks, and changes to slots, weekdays or period counts rebuild the grid first. m_pDoc
 * stays null until the initial update, and OnUpdate, show and save check it.
 */
#include "views/restrictions/banzhuren_guding_timeslice_view.h"

#include <QVBoxLayout>

#include <algorithm>

#include "controls/exception_guard.h"
#include "controls/restricted_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "views/restrictions/core/guding_timeslice_planner.h"
#include "views/restrictions/core/restriction_view_rules.h"

namespace {
constexpr int kGridTop = 10;
constexpr int kColumnWidth = 60;
constexpr int kHeadColumn = 36;  // 60 × the grid's head-column ratio
constexpr int kRowHeight = 40;

// True when the hint lies in any of the ranges; an empty list of ranges gives false.
bool Among(int hint, std::initializer_list<HintRange> ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [hint](HintRange r) { return InHintRange(hint, r); });
}
}  // namespace

CBanzhuren_guding_timeslice_View::CBanzhuren_guding_timeslice_View(QWidget* parent)
    : CQorFormView(parent), m_grid(new CRestrictedCtrl(Content())) {
    setObjectName(QStringLiteral("CBanzhuren_guding_timeslice_View"));
    m_grid->setObjectName(QStringLiteral("GudingGrid"));
    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(0, kGridTop, 5, 10);
    layout->addWidget(m_grid);
    SetVirtualSize(900, 500);
    // With a direct connection the save runs inside the grid's emit, before the grid goes on.
    connect(m_grid, &CRestrictedCtrl::cellEvent, this,
            GuardSlot([this](const CellEvent& e) { OnCellEvent(e); }), Qt::DirectConnection);
}

void CBanzhuren_guding_timeslice_View::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    m_pDoc = g_pCourseDoc;
    // An exception from the first build or show stays inside the initial update.
    Guarded([this] {
        RebuildGrid();
        ShowGudingTimeslice();
    });
}

void CBanzhuren_guding_timeslice_View::OnUpdate(ViewHandle, int hint, void* hintObject) {
    if (!m_pDoc) return;
    const HintRange marks{HINT_BANZHUREN_GUDING_TIMESLICE_BEFORE, HINT_BANZHUREN_GUDING_TIMESLICE_AFTER};
    Guarded([&] {
        if (InHintRange(hint, marks)) {
            // IsOwnTableHint gets the hint object and this view, the same pointer ApplyGudingPlan
            // sends; when it reports the hint as the view's own, nothing is redrawn, otherwise the
            // marks are shown again.
            if (!IsOwnTableHint(hint, hintObject, static_cast<QWidget*>(this), {marks})) ShowGudingTimeslice();
            return;
        }
        // Slots, weekdays and period counts all change the grid's cells.
        if (Among(hint, {{HINT_TIMESLICEINFO_ADD, HINT_TIMESLICEINFO_UPDATE},
                         {HINT_XINGQIINFO_ADD, HINT_XINGQIINFO_UPDATE},
                         {HINT_SCHOOLINFO_ZAODUNUM, HINT_SCHOOLINFO_EVENUM}})) {
            // The grid is rebuilt before the marks are shown, because the cells the slots map to
            // may have changed.
            RebuildGrid();
            ShowGudingTimeslice();
        }
    });
}

void CBanzhuren_guding_timeslice_View::RebuildGrid() {
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    m_grid->ChushiHuaCtrl(school, 1);
    // With 5 weekdays the width is 60 × 5 + 36 = 336, below the minimum, so it stays 900; the
    // height is the grid's height at 40-pixel rows plus 10, at least 500.
    SetVirtualSize(std::max(900, kColumnWidth * school.xingqi.GetCount() + kHeadColumn),
                   std::max(500, kGridTop + m_grid->GetCtrlHeight(school, kRowHeight)));
}

void CBanzhuren_guding_timeslice_View::ShowGudingTimeslice() {
    if (!m_pDoc) return;
    const TimesliceList& marked = m_pDoc->Data().Banzhuren_guding_timeslice.working;
    for (const Timeslice& ts : m_pDoc->WorkingSchool().slots) {
        const int i = m_grid->FindButton(ts.day, ts.period, ts.wubie);
        if (i < 0) continue;  // the grid has not caught up with the school yet
        const int tag = GudingTag(marked, ts);
        // Only cells whose tag differs from the stored state are set.
        if (m_grid->buttons[static_cast<std::size_t>(i)]->tag != tag) m_grid->SetKepaiTag(ts.day, ts.period, ts.wubie, tag);
    }
}

void CBanzhuren_guding_timeslice_View::SaveGudingTimeslice() {
    if (!m_pDoc) return;
    // The reader gives -1 for a slot without a cell; ReadGridTags decides what becomes of such a
    // slot.
    const std::vector<SlotTag> cells = ReadGridTags(m_pDoc->WorkingSchool().slots, [this](const Timeslice& ts) {
        const int i = m_grid->FindButton(ts.day, ts.period, ts.wubie);
        return i < 0 ? -1 : m_grid->buttons[static_cast<std::size_t>(i)]->tag;
    });
    ApplyGudingPlan(*m_pDoc, PlanGudingMarks(cells, m_pDoc->Data().Banzhuren_guding_timeslice.working),
                    static_cast<QWidget*>(this));
}

void CBanzhuren_guding_timeslice_View::OnCellEvent(const CellEvent& e) {
    // Other cell events write nothing.
    if (e.code == cellcode::kRestrictionTagChanged) SaveGudingTimeslice();
}
