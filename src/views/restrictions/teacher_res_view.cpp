#include "views/restrictions/teacher_res_view.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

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

CTeacherResView::CTeacherResView(QWidget* parent)
    : CQorFormView(parent),
      m_grid(new CRestrictedCtrl(Content())),
      m_groups(new QComboBox(Content())),
      m_teachers(new QListWidget(Content())),
      m_band(new CResLimitBand(Content())) {
    setObjectName(QStringLiteral("CTeacherResView"));
    m_teachers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_teachers->setFixedWidth(kResListWidth);
    m_groups->setFixedWidth(kResListWidth);
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("教研组"), Content()));
    column->addWidget(m_groups);
    column->addWidget(new QLabel(QStringLiteral("教师"), Content()));
    column->addWidget(m_teachers, 1);
    LayOutRestrictionView(Content(), {column}, m_grid, m_band);

    connect(m_groups, &QComboBox::currentIndexChanged, this, GuardSlot([this](int) { FillTeacherList(); }));
    connect(m_teachers, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { ShowAll(); }));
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

void CTeacherResView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    m_pDoc = g_pCourseDoc;
    m_active = 1;
    RebuildGrid();
    FillJiaoyanzuCombo();
    FillTeacherList();
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    m_band->FillXingqiCombo(school.xingqi);
    m_band->FillWubieCombos(school.info);
    m_band->FillKejieCombo(school);
}

void CTeacherResView::OnUpdate(ViewHandle, int hint, void* hintObject) {
    if (!m_pDoc) return;
    const bool own = hintObject != nullptr && hintObject == Self();
    if (InHintRange(hint, {HINT_TEACHERRESKEPAI_ADD, HINT_TEACHERRESKEPAI_UPDATE}) && !own) ShowKepaiTags();
    if (InHintRange(hint, {HINT_TEACHERRESDAYNUM_ADD, HINT_TEACHERRESDAYNUM_UPDATE}) && !own) ShowDayNum();
    if (InHintRange(hint, {HINT_TEACHERRESWEEKKEJIENUM_ADD, HINT_TEACHERRESWEEKKEJIENUM_UPDATE}) && !own)
        ShowWeekKejieNum();
    if (InHintRange(hint, {HINT_TEACHERRESWEEKWUBIENUM_ADD, HINT_TEACHERRESWEEKWUBIENUM_UPDATE}) && !own)
        ShowWeekWubieNum();
    const bool weekdays = InHintRange(hint, {HINT_XINGQIINFO_ADD, HINT_XINGQIINFO_UPDATE});
    if (weekdays || InHintRange(hint, {HINT_TIMESLICEINFO_ADD, HINT_TIMESLICEINFO_UPDATE})) {
        RebuildGrid();
        ShowKepaiTags();
    }
    if (weekdays) m_band->FillXingqiCombo(m_pDoc->GetSchoolInfo().xingqi);
    if (InHintRange(hint, {HINT_SCHOOLINFO_ZAODUNUM, HINT_SCHOOLINFO_EVENUM})) {
        m_band->FillWubieCombos(m_pDoc->GetSchoolInfo().info);
        RebuildGrid();
        ShowKepaiTags();
    }
    if (InHintRange(hint, {HINT_JIAOYANZUINFO_ADD, HINT_JIAOYANZUINFO_ADD + 2})) FillJiaoyanzuCombo();
    if (InHintRange(hint, {HINT_TEACHERINFO_ADD, HINT_TEACHERINFO_ADD + 2})) FillTeacherList();
}

void CTeacherResView::RebuildGrid() {
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    m_grid->ChushiHuaCtrl(school, 0);
    const ResViewArea area =
        RestrictionViewArea(school.xingqi.GetCount(), m_grid->GetCtrlHeight(school, 40), kResGridLeft - 160 - 6);
    SetVirtualSize(area.width, area.height);
}

void CTeacherResView::FillJiaoyanzuCombo() {
    const QSignalBlocker block(m_groups);
    m_groups->clear();
    for (const ResListItem& i : JiaoyanzuFilterItems(m_pDoc->GetJiaoyanzuInfoList()))
        m_groups->addItem(ToQString(i.text), i.all ? QVariant(kAllEntriesData) : QVariant(ToQString(i.id)));
    m_groups->setCurrentIndex(-1);
}

void CTeacherResView::FillTeacherList() {
    std::optional<std::string> group;
    if (m_groups->currentIndex() >= 0 && m_groups->currentText() != QStringLiteral("全部") &&
        m_groups->currentData() != QVariant(kAllEntriesData))
        group = ToStdString(m_groups->currentData().toString());
    const QSignalBlocker block(m_teachers);
    m_teachers->clear();
    for (const ResListItem& i : ResTeacherItems(m_pDoc->GetTeacherInfoList(), group)) {
        auto* item = new QListWidgetItem(ToQString(i.text), m_teachers);
        item->setData(Qt::UserRole, i.all ? QVariant(kAllEntriesData) : QVariant(ToQString(i.id)));
    }
}

ListTargets<std::string> CTeacherResView::TeacherTargets() const {
    std::vector<TargetEntry<std::string>> entries;
    for (int i = 0; i < m_teachers->count(); ++i) {
        const QVariant d = m_teachers->item(i)->data(Qt::UserRole);
        const bool all = d == QVariant(kAllEntriesData);
        entries.push_back({all, all ? std::string() : ToStdString(d.toString())});
    }
    const auto selected = m_teachers->selectedItems();
    ListTargets<std::string> t =
        ResolveListTargets(entries, selected.isEmpty() ? -1 : m_teachers->row(selected.front()));
    const TeacherInfoIndex& teachers = m_pDoc->Data().TeacherInfo.working;
    if (t.show && teachers.FindById(*t.show) < 0) t.show.reset();
    std::erase_if(t.write, [&](const std::string& id) { return teachers.FindById(id) < 0; });
    return t;
}

void CTeacherResView::ShowAll() {
    ShowKepaiTags();
    ShowDayNum();
    ShowWeekKejieNum();
    ShowWeekWubieNum();
}

void CTeacherResView::ShowKepaiTags() {
    const std::optional<std::string> teacher = TeacherTargets().show;
    if (!teacher) return;
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    for (const SlotTag& st : TeacherStoredTags(m_pDoc->Data(), *teacher, school.slots)) {
        const int i = m_grid->FindButton(st.ts.day, st.ts.period, st.ts.wubie);
        if (i < 0) continue;  // the grid catches up at its next rebuild
        if (m_grid->buttons[static_cast<std::size_t>(i)]->tag != st.tag)
            m_grid->SetKepaiTag(st.ts.day, st.ts.period, st.ts.wubie, st.tag);
    }
}

void CTeacherResView::SaveKepaiTags() {
    const ListTargets<std::string> teachers = TeacherTargets();
    if (teachers.write.empty()) return;
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    const std::vector<SlotTag> tags = ReadGridTags(school.slots, [this](const Timeslice& ts) {
        return GridCellTag(*m_grid, ts);
    });
    ApplyTeacherTags(*m_pDoc, PlanTeacherTags(m_pDoc->Data(), teachers.write, tags), Self());
}

void CTeacherResView::ShowDayNum() {
    const std::optional<std::string> teacher = TeacherTargets().show;
    const std::optional<int> day = m_band->DayTargets().show;
    if (!teacher || !day) return;
    m_band->ShowDayLimits(TeacherDayLimits(m_pDoc->Data(), *teacher, *day));
}

void CTeacherResView::ShowWeekKejieNum() {
    const std::optional<std::string> teacher = TeacherTargets().show;
    const std::optional<int> wubie = m_band->KejieWubie();
    const std::optional<int> period = m_band->Kejie();
    if (!teacher || !wubie || !period) return;
    m_band->ShowWeekKejieNum(TeacherWeekKejieNum(m_pDoc->Data(), *teacher, *wubie, *period));
}

void CTeacherResView::ShowWeekWubieNum() {
    const std::optional<std::string> teacher = TeacherTargets().show;
    const std::optional<int> wubie = m_band->WeekWubie();
    if (!teacher || !wubie) return;
    m_band->ShowWeekWubieNum(TeacherWeekWubieNum(m_pDoc->Data(), *teacher, *wubie));
}

void CTeacherResView::SaveDayNum() {
    if (!m_active || m_writing) return;
    const ListTargets<std::string> teachers = TeacherTargets();
    const ListTargets<int> days = m_band->DayTargets();
    if (teachers.write.empty() || days.write.empty()) return;
    const WriteGuard guard(m_writing);
    const std::optional<DayLimits> limits = m_band->ReadDayLimits();
    if (!limits) return;
    ApplyTeacherDayNum(*m_pDoc, PlanTeacherDayNum(m_pDoc->Data(), teachers.write, days.write, *limits), Self());
}

void CTeacherResView::SaveWeekKejieNum() {
    if (!m_active || m_writing) return;
    const ListTargets<std::string> teachers = TeacherTargets();
    const std::optional<int> wubie = m_band->KejieWubie();
    const std::optional<int> period = m_band->Kejie();
    if (teachers.write.empty() || !wubie || !period) return;
    const WriteGuard guard(m_writing);
    const std::optional<int> num = m_band->ReadWeekKejieNum();
    if (!num) return;
    ApplyTeacherWeekKejieNum(*m_pDoc, PlanTeacherWeekKejieNum(m_pDoc->Data(), teachers.write, *wubie, *period, *num),
                             Self());
}

void CTeacherResView::SaveWeekWubieNum() {
    if (!m_active || m_writing) return;
    const ListTargets<std::string> teachers = TeacherTargets();
    const std::optional<int> wubie = m_band->WeekWubie();
    if (teachers.write.empty() || !wubie) return;
    const WriteGuard guard(m_writing);
    const std::optional<int> num = m_band->ReadWeekWubieNum();
    if (!num) return;
    ApplyTeacherWeekWubieNum(*m_pDoc, PlanTeacherWeekWubieNum(m_pDoc->Data(), teachers.write, *wubie, *num), Self());
}
