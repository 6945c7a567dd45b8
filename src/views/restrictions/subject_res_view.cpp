#include "views/restrictions/subject_res_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/cell_event.h"
#include "controls/exception_guard.h"
#include "controls/restricted_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/qt_text.h"
#include "views/entry/core/entry_rules.h"
#include "views/entry_items.h"
#include "views/restrictions/core/restriction_lists.h"
#include "views/restrictions/core/restriction_writes.h"
#include "views/restrictions/res_limit_band.h"
#include "views/restrictions/restriction_view_layout.h"

namespace {

void FillList(QListWidget& list, const std::vector<ResListItem>& items) {
    const QSignalBlocker block(&list);
    list.clear();
    for (const ResListItem& i : items) {
        auto* item = new QListWidgetItem(ToQString(i.text), &list);
        item->setData(Qt::UserRole, i.all ? QVariant(kAllEntriesData) : QVariant(ToQString(i.id)));
    }
}

}  // namespace

CSubjectResView::CSubjectResView(QWidget* parent)
    : CQorFormView(parent),
      m_grid(new CRestrictedCtrl(Content())),
      m_subjects(new QListWidget(Content())),
      m_grades(new QListWidget(Content())),
      m_type(new QComboBox(Content())),
      m_band(new CResLimitBand(Content())) {
    setObjectName(QStringLiteral("CSubjectResView"));
    m_subjects->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grades->setSelectionMode(QAbstractItemView::SingleSelection);
    m_subjects->setFixedWidth(kResListWidth);
    m_grades->setFixedWidth(kResListWidth);
    m_type->setFixedWidth(kResListWidth);

    auto* subjects = new QVBoxLayout;
    subjects->addWidget(new QLabel(QStringLiteral("科目"), Content()));
    subjects->addWidget(m_type);
    subjects->addWidget(m_subjects, 1);
    auto* grades = new QVBoxLayout;
    grades->addWidget(new QLabel(QStringLiteral("年级"), Content()));
    grades->addWidget(m_grades, 1);
    LayOutRestrictionView(Content(), {subjects, grades}, m_grid, m_band);

    connect(m_type, &QComboBox::currentIndexChanged, this, GuardSlot([this](int) { FillSubjectList(); }));
    connect(m_subjects, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnSubjectSelected(); }));
    connect(m_grades, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { ShowAll(); }));
    connect(m_grid, &CRestrictedCtrl::cellEvent, this, GuardSlot([this](const CellEvent& e) {
                if (e.code == cellcode::kRestrictionTagChanged) SaveKepaiTags();
            }));
    connect(m_band, &CResLimitBand::xingqiChanged, this, GuardSlot([this] { ShowDayNum(); }));
    connect(m_band, &CResLimitBand::kejieWubieChanged, this,
            GuardSlot([this] { m_band->FillKejieCombo(m_pDoc->GetSchoolInfo()); }));
    connect(m_band, &CResLimitBand::kejieChanged, this, GuardSlot([this] { ShowWeekKejieNum(); }));
    connect(m_band, &CResLimitBand::wubieChanged, this, GuardSlot([this] { ShowWeekWubieNum(); }));
    connect(m_band, &CResLimitBand::dayLimitEdited, this, GuardSlot([this] { SaveDayNum(); }));
    connect(m_band, &CResLimitBand::weekKejieEdited, this, GuardSlot([this] { SaveWeekKejieNum(); }));
    connect(m_band, &CResLimitBand::weekWubieEdited, this, GuardSlot([this] { SaveWeekWubieNum(); }));
}

void CSubjectResView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    m_pDoc = g_pCourseDoc;
    m_active = 1;
    RebuildGrid();
    FillSubjectTypeCombo();
    FillSubjectList();
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    m_band->FillXingqiCombo(school.xingqi);
    m_band->FillWubieCombos(school.info);
    m_band->FillKejieCombo(school);
}

void CSubjectResView::OnUpdate(ViewHandle, int hint, void* hintObject) {
    if (!m_pDoc) return;
    const bool own = hintObject != nullptr && hintObject == Self();
    if (InHintRange(hint, {HINT_SUBJECTRESKEPAI_ADD, HINT_SUBJECTRESKEPAI_UPDATE}) && !own) ShowKepaiTags();
    if (InHintRange(hint, {HINT_SUBJECTRESDAYNUM_ADD, HINT_SUBJECTRESDAYNUM_UPDATE}) && !own) ShowDayNum();
    if (InHintRange(hint, {HINT_SUBJECTRESWEEKKEJIENUM_ADD, HINT_SUBJECTRESWEEKKEJIENUM_UPDATE}) && !own)
        ShowWeekKejieNum();
    if (InHintRange(hint, {HINT_SUBJECTRESWEEKWUBIENUM_ADD, HINT_SUBJECTRESWEEKWUBIENUM_UPDATE}) && !own)
        ShowWeekWubieNum();
    const bool weekdays = InHintRange(hint, {HINT_XINGQIINFO_ADD, HINT_XINGQIINFO_ADD + 2});
    if (weekdays || InHintRange(hint, {HINT_TIMESLICEINFO_ADD, HINT_TIMESLICEINFO_ADD + 2})) {
        RebuildGrid();
        ShowKepaiTags();
    }
    if (InHintRange(hint, {HINT_SUBJECTINFO_ADD, HINT_SUBJECTINFO_ADD + 2})) FillSubjectList();
    if (InHintRange(hint, {HINT_GRADEINFO_ADD, HINT_GRADEINFO_ADD + 2})) FillGradeList();
    if (weekdays) m_band->FillXingqiCombo(m_pDoc->GetSchoolInfo().xingqi);
    if (InHintRange(hint, {HINT_SCHOOLINFO_ZAODUNUM, HINT_SCHOOLINFO_EVENUM})) {
        m_band->FillWubieCombos(m_pDoc->GetSchoolInfo().info);
        RebuildGrid();
        ShowKepaiTags();
    }
}

void CSubjectResView::RebuildGrid() {
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    m_grid->ChushiHuaCtrl(school, 0);
    const ResViewArea area = RestrictionViewArea(school.xingqi.GetCount(), m_grid->GetCtrlHeight(school, 40));
    SetVirtualSize(area.width, area.height);
}

void CSubjectResView::FillSubjectTypeCombo() {
    const QSignalBlocker block(m_type);
    m_type->clear();
    for (const ResListItem& i : SubjectTypeFilterItems())
        m_type->addItem(ToQString(i.text), i.all ? kAllEntriesData : i.value);
    m_type->setCurrentIndex(-1);
}

void CSubjectResView::FillSubjectList() {
    std::optional<int> filter;
    if (m_type->currentIndex() >= 0 && m_type->currentData().toInt() != kAllEntriesData)
        filter = m_type->currentData().toInt();
    FillList(*m_subjects, ResSubjectItems(m_pDoc->GetSubjectInfoList(), filter));
    FillGradeList();
}

void CSubjectResView::FillGradeList() {
    const std::optional<std::string> subject = SelectedSubject();
    FillList(*m_grades, subject ? ResGradeItems(m_pDoc->GetGradeXuankeList(), m_pDoc->GetGradeInfoList(), *subject)
                                : std::vector<ResListItem>{});
    const QSignalBlocker block(m_grades);
    if (m_grades->count() > 0) m_grades->setCurrentRow(0);
}

std::optional<std::string> CSubjectResView::SelectedSubject() const {
    const std::string id = SelectedEntryId(*m_subjects);
    if (id.empty() || m_pDoc->Data().SubjectInfo.working.FindById(id) < 0) return std::nullopt;
    return id;
}

ListTargets<std::string> CSubjectResView::GradeTargets() const {
    std::vector<TargetEntry<std::string>> entries;
    for (int i = 0; i < m_grades->count(); ++i) {
        const QVariant d = m_grades->item(i)->data(Qt::UserRole);
        const bool all = d == QVariant(kAllEntriesData);
        entries.push_back({all, all ? std::string() : ToStdString(d.toString())});
    }
    const auto selected = m_grades->selectedItems();
    ListTargets<std::string> t = ResolveListTargets(entries, selected.isEmpty() ? -1 : m_grades->row(selected.front()));
    const GradeInfoIndex& grades = m_pDoc->Data().GradeInfo.working;
    if (t.show && grades.FindById(*t.show) < 0) t.show.reset();
    std::erase_if(t.write, [&](const std::string& g) { return grades.FindById(g) < 0; });
    return t;
}

void CSubjectResView::OnSubjectSelected() {
    FillGradeList();
    ShowAll();
}

void CSubjectResView::ShowAll() {
    ShowKepaiTags();
    ShowDayNum();
    ShowWeekKejieNum();
    ShowWeekWubieNum();
}

void CSubjectResView::ShowKepaiTags() {
    const std::optional<std::string> subject = SelectedSubject();
    const std::optional<std::string> grade = GradeTargets().show;
    if (!subject || !grade) return;
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    for (const SlotTag& st : SubjectStoredTags(m_pDoc->Data(), *grade, *subject, school.slots)) {
        const int i = m_grid->FindButton(st.ts.day, st.ts.period, st.ts.wubie);
        if (i < 0) continue;  // the grid catches up at its next rebuild
        if (m_grid->buttons[static_cast<std::size_t>(i)]->tag != st.tag)
            m_grid->SetKepaiTag(st.ts.day, st.ts.period, st.ts.wubie, st.tag);
    }
}

void CSubjectResView::SaveKepaiTags() {
    const std::optional<std::string> subject = SelectedSubject();
    const ListTargets<std::string> grades = GradeTargets();
    if (!subject || grades.write.empty()) return;
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    const std::vector<SlotTag> tags = ReadGridTags(school.slots, [this](const Timeslice& ts) {
        return GridCellTag(*m_grid, ts);
    });
    ApplySubjectTags(*m_pDoc, PlanSubjectTags(m_pDoc->Data(), *subject, grades.write, tags), Self());
}

void CSubjectResView::ShowDayNum() {
    const std::optional<std::string> subject = SelectedSubject();
    const std::optional<std::string> grade = GradeTargets().show;
    const std::optional<int> day = m_band->DayTargets().show;
    if (!subject || !grade || !day) return;
    m_band->ShowDayLimits(SubjectDayLimits(m_pDoc->Data(), *grade, *subject, *day));
}

void CSubjectResView::ShowWeekKejieNum() {
    const std::optional<std::string> subject = SelectedSubject();
    const std::optional<std::string> grade = GradeTargets().show;
    const std::optional<int> wubie = m_band->KejieWubie();
    const std::optional<int> period = m_band->Kejie();
    if (!subject || !grade || !wubie || !period) return;
    m_band->ShowWeekKejieNum(SubjectWeekKejieNum(m_pDoc->Data(), *grade, *subject, *wubie, *period));
}

void CSubjectResView::ShowWeekWubieNum() {
    const std::optional<std::string> subject = SelectedSubject();
    const std::optional<std::string> grade = GradeTargets().show;
    const std::optional<int> wubie = m_band->WeekWubie();
    if (!subject || !grade || !wubie) return;
    m_band->ShowWeekWubieNum(SubjectWeekWubieNum(m_pDoc->Data(), *grade, *subject, *wubie));
}

void CSubjectResView::SaveDayNum() {
    if (!m_active || m_writing) return;
    const std::optional<std::string> subject = SelectedSubject();
    const ListTargets<std::string> grades = GradeTargets();
    const ListTargets<int> days = m_band->DayTargets();
    if (!subject || grades.write.empty() || days.write.empty()) return;
    const WriteGuard guard(m_writing);
    const std::optional<DayLimits> limits = m_band->ReadDayLimits();
    if (!limits) return;
    ApplySubjectDayNum(*m_pDoc, PlanSubjectDayNum(m_pDoc->Data(), *subject, grades.write, days.write, *limits),
                       Self());
}

void CSubjectResView::SaveWeekKejieNum() {
    if (!m_active || m_writing) return;
    const std::optional<std::string> subject = SelectedSubject();
    const ListTargets<std::string> grades = GradeTargets();
    const std::optional<int> wubie = m_band->KejieWubie();
    const std::optional<int> period = m_band->Kejie();
    if (!subject || grades.write.empty() || !wubie || !period) return;
    const WriteGuard guard(m_writing);
    const std::optional<int> num = m_band->ReadWeekKejieNum();
    if (!num) return;
    ApplySubjectWeekKejieNum(
        *m_pDoc, PlanSubjectWeekKejieNum(m_pDoc->Data(), *subject, grades.write, *wubie, *period, *num), Self());
}

void CSubjectResView::SaveWeekWubieNum() {
    if (!m_active || m_writing) return;
    const std::optional<std::string> subject = SelectedSubject();
    const ListTargets<std::string> grades = GradeTargets();
    const std::optional<int> wubie = m_band->WeekWubie();
    if (!subject || grades.write.empty() || !wubie) return;
    const WriteGuard guard(m_writing);
    const std::optional<int> num = m_band->ReadWeekWubieNum();
    if (!num) return;
    ApplySubjectWeekWubieNum(*m_pDoc, PlanSubjectWeekWubieNum(m_pDoc->Data(), *subject, grades.write, *wubie, *num),
                             Self());
}
