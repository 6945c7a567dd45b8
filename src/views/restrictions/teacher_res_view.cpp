/*
 * Builds the teacher limit view: a group combo and a single-selection teacher list placed left of
 * the grid and band that CResLimitView lays out. Changing the group refills the teacher list, and
 * changing the teacher selection redraws everything through ShowAll. Each Stored* read asks
 * TeacherTargets for the shown teacher and returns nullopt when there is none; each Write* plans
 * the change for TeacherTargets().write from the current data, then applies it to the document
 * with Self(). TeacherTargets drops IDs no longer in the working teacher table, so a list item
 * left over from a deleted teacher neither shows nor receives limits.
 */
#include "views/restrictions/teacher_res_view.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/name_list_fit.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/qt_text.h"
#include "views/entry/core/entry_rules.h"
#include "views/restrictions/core/restriction_lists.h"
#include "views/restrictions/core/restriction_writes.h"
#include "views/restrictions/restriction_view_layout.h"

// Four add-and-update hint pairs go to the base, one pair for each stored kind this view reads and
// writes.
CTeacherResView::CTeacherResView(QWidget* parent)
    : CResLimitView(parent,
                    {{HINT_TEACHERRESKEPAI_ADD, HINT_TEACHERRESKEPAI_UPDATE},
                     {HINT_TEACHERRESDAYNUM_ADD, HINT_TEACHERRESDAYNUM_UPDATE},
                     {HINT_TEACHERRESWEEKKEJIENUM_ADD, HINT_TEACHERRESWEEKKEJIENUM_UPDATE},
                     {HINT_TEACHERRESWEEKWUBIENUM_ADD, HINT_TEACHERRESWEEKWUBIENUM_UPDATE}},
                    kResGridLeft - 160 - 6),
      m_groups(new QComboBox(Content())),
      m_teachers(new QListWidget(Content())) {
    setObjectName(QStringLiteral("CTeacherResView"));
    m_teachers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_teachers->setFixedWidth(kResListWidth);
    m_groups->setFixedWidth(kResListWidth);
    qor::KeepNamesWhole(*m_teachers);
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("教研组"), Content()));
    column->addWidget(m_groups);
    column->addWidget(new QLabel(QStringLiteral("教师"), Content()));
    column->addWidget(m_teachers, 1);
    SetUpGridAndBand({column});

    // Unlike activated, currentIndexChanged also fires when code changes the index, which is why
    // FillJiaoyanzuCombo blocks signals while it rebuilds the combo.
    connect(m_groups, &QComboBox::currentIndexChanged, this, GuardSlot([this](int) { FillTeacherList(); }));
    connect(m_teachers, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { ShowAll(); }));
}

void CTeacherResView::FillLists() {
    FillJiaoyanzuCombo();
    FillTeacherList();
}

void CTeacherResView::OnListHint(int hint) {
    // Each range runs from the ADD hint to ADD + 2, so the hints numbered just after ADD count as
    // well.
    if (InHintRange(hint, {HINT_JIAOYANZUINFO_ADD, HINT_JIAOYANZUINFO_ADD + 2})) FillJiaoyanzuCombo();
    if (InHintRange(hint, {HINT_TEACHERINFO_ADD, HINT_TEACHERINFO_ADD + 2})) FillTeacherList();
}

void CTeacherResView::FillJiaoyanzuCombo() {
    // Without the blocker, every clear and addItem would refill the teacher list. The final
    // setCurrentIndex(-1) is blocked too, so callers refill the list themselves, as FillLists does
    // next.
    const QSignalBlocker block(m_groups);
    m_groups->clear();
    for (const ResListItem& i : JiaoyanzuFilterItems(m_pDoc->GetJiaoyanzuInfoList()))
        m_groups->addItem(ToQString(i.text), i.all ? QVariant(kAllEntriesData) : QVariant(ToQString(i.id)));
    m_groups->setCurrentIndex(-1);
}

void CTeacherResView::FillTeacherList() {
    // The group stays empty, meaning no filter, when nothing is chosen, when the text is 全部, or
    // when the data is the all marker; only a real group ID narrows ResTeacherItems.
    std::optional<std::string> group;
    if (m_groups->currentIndex() >= 0 && m_groups->currentText() != QStringLiteral("全部") &&
        m_groups->currentData() != QVariant(kAllEntriesData))
        group = ToStdString(m_groups->currentData().toString());
    FillResList(*m_teachers, ResTeacherItems(m_pDoc->GetTeacherInfoList(), group));
}

ListTargets<std::string> CTeacherResView::TeacherTargets() const {
    // Example: the list yields show B and write {A, B}, and B has been deleted from the table;
    // then show is reset and write becomes {A}, so the Stored* reads return nullopt while writes
    // still reach A.
    ListTargets<std::string> t = ListEntryTargets(*m_teachers);
    const TeacherInfoIndex& teachers = m_pDoc->Data().TeacherInfo.working;
    if (t.show && teachers.FindById(*t.show) < 0) t.show.reset();
    std::erase_if(t.write, [&](const std::string& id) { return teachers.FindById(id) < 0; });
    return t;
}

// All four Stored* reads follow this pattern, returning nullopt with no shown teacher so the base
// has nothing stored to display.
std::optional<std::vector<SlotTag>> CTeacherResView::StoredTags(const TimesliceList& slots) const {
    const std::optional<std::string> teacher = TeacherTargets().show;
    if (!teacher) return std::nullopt;
    return TeacherStoredTags(m_pDoc->Data(), *teacher, slots);
}

std::optional<DayLimits> CTeacherResView::StoredDayLimits(int day) const {
    const std::optional<std::string> teacher = TeacherTargets().show;
    if (!teacher) return std::nullopt;
    return TeacherDayLimits(m_pDoc->Data(), *teacher, day);
}

std::optional<int> CTeacherResView::StoredWeekKejieNum(int wubie, int period) const {
    const std::optional<std::string> teacher = TeacherTargets().show;
    if (!teacher) return std::nullopt;
    return TeacherWeekKejieNum(m_pDoc->Data(), *teacher, wubie, period);
}

std::optional<int> CTeacherResView::StoredWeekWubieNum(int wubie) const {
    const std::optional<std::string> teacher = TeacherTargets().show;
    if (!teacher) return std::nullopt;
    return TeacherWeekWubieNum(m_pDoc->Data(), *teacher, wubie);
}

// Nothing is writable once every listed target has left the teacher table or nothing is selected.
bool CTeacherResView::HasWriteTargets() const { return !TeacherTargets().write.empty(); }

void CTeacherResView::WriteTags(const std::vector<SlotTag>& tags) {
    // The Plan step works out the change from the current data for every write target; the Apply
    // step writes it to the document, with Self() passed along.
    ApplyTeacherTags(*m_pDoc, PlanTeacherTags(m_pDoc->Data(), TeacherTargets().write, tags), Self());
}

void CTeacherResView::WriteDayNum(const std::vector<int>& days, const DayLimits& limits) {
    ApplyTeacherDayNum(*m_pDoc, PlanTeacherDayNum(m_pDoc->Data(), TeacherTargets().write, days, limits), Self());
}

void CTeacherResView::WriteWeekKejieNum(int wubie, int period, int num) {
    ApplyTeacherWeekKejieNum(
        *m_pDoc, PlanTeacherWeekKejieNum(m_pDoc->Data(), TeacherTargets().write, wubie, period, num), Self());
}

void CTeacherResView::WriteWeekWubieNum(int wubie, int num) {
    ApplyTeacherWeekWubieNum(*m_pDoc, PlanTeacherWeekWubieNum(m_pDoc->Data(), TeacherTargets().write, wubie, num),
                             Self());
}
