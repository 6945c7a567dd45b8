/*
 * Fills the subject restriction view: a type combo filters the subject list, the selected subject
 * decides the grade list, and the subject with the shown grade picks the record whose tags and
 * limits the base view shows. The stored-value overrides read that one record, while the writes
 * plan changes for the subject over every grade the grade list's selection resolves to and apply
 * them with the view as sender. Subject and grade hints refill the lists through OnListHint.
 */
#include "views/restrictions/subject_res_view.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/exception_guard.h"
#include "controls/name_list_fit.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/qt_text.h"
#include "views/entry/core/entry_rules.h"
#include "views/entry_items.h"
#include "views/restrictions/core/restriction_lists.h"
#include "views/restrictions/core/restriction_writes.h"
#include "views/restrictions/restriction_view_layout.h"

CSubjectResView::CSubjectResView(QWidget* parent)
    : CResLimitView(parent,
                    {{HINT_SUBJECTRESKEPAI_ADD, HINT_SUBJECTRESKEPAI_UPDATE},
                     {HINT_SUBJECTRESDAYNUM_ADD, HINT_SUBJECTRESDAYNUM_UPDATE},
                     {HINT_SUBJECTRESWEEKKEJIENUM_ADD, HINT_SUBJECTRESWEEKKEJIENUM_UPDATE},
                     {HINT_SUBJECTRESWEEKWUBIENUM_ADD, HINT_SUBJECTRESWEEKWUBIENUM_UPDATE}},
                    kResGridLeft),
      m_subjects(new QListWidget(Content())),
      m_grades(new QListWidget(Content())),
      m_type(new QComboBox(Content())) {
    setObjectName(QStringLiteral("CSubjectResView"));
    m_subjects->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grades->setSelectionMode(QAbstractItemView::SingleSelection);
    m_subjects->setFixedWidth(kResListWidth);
    m_grades->setFixedWidth(kResListWidth);
    m_type->setFixedWidth(kResListWidth);
    qor::KeepNamesWhole(*m_subjects);
    qor::KeepNamesWhole(*m_grades);

    auto* subjects = new QVBoxLayout;
    subjects->addWidget(new QLabel(QStringLiteral("科目"), Content()));
    subjects->addWidget(m_type);
    subjects->addWidget(m_subjects, 1);
    auto* grades = new QVBoxLayout;
    grades->addWidget(new QLabel(QStringLiteral("年级"), Content()));
    grades->addWidget(m_grades, 1);
    SetUpGridAndBand({subjects, grades});

    // FillSubjectTypeCombo blocks signals while it resets the combo, so its own index change does
    // not refill the subjects.
    connect(m_type, &QComboBox::currentIndexChanged, this, GuardSlot([this](int) { FillSubjectList(); }));
    // Choosing a subject refills the grades before showing; choosing a grade only shows the grid
    // and band again.
    connect(m_subjects, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnSubjectSelected(); }));
    connect(m_grades, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { ShowAll(); }));
}

void CSubjectResView::FillLists() {
    FillSubjectTypeCombo();
    FillSubjectList();
}

void CSubjectResView::OnListHint(int hint) {
    // A subject hint refills the subjects, which also refills the grades; a grade hint refills
    // only the grades.
    if (InHintRange(hint, {HINT_SUBJECTINFO_ADD, HINT_SUBJECTINFO_ADD + 2})) FillSubjectList();
    if (InHintRange(hint, {HINT_GRADEINFO_ADD, HINT_GRADEINFO_ADD + 2})) FillGradeList();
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
    // No choice and the all-entry both leave the filter empty, so every subject is listed.
    if (m_type->currentIndex() >= 0 && m_type->currentData().toInt() != kAllEntriesData)
        filter = m_type->currentData().toInt();
    FillResList(*m_subjects, ResSubjectItems(m_pDoc->GetSubjectInfoList(), filter));
    // The grades follow the selected subject, which refilling the subject list may have dropped.
    FillGradeList();
}

void CSubjectResView::FillGradeList() {
    const std::optional<std::string> subject = SelectedSubject();
    // With no valid subject the grade list is emptied.
    FillResList(*m_grades, subject ? ResGradeItems(m_pDoc->GetGradeXuankeList(), m_pDoc->GetGradeInfoList(), *subject)
                                   : std::vector<ResListItem>{});
    const QSignalBlocker block(m_grades);
    // The first grade is selected with signals blocked, so this fill runs no ShowAll;
    // OnSubjectSelected shows right after.
    if (m_grades->count() > 0) m_grades->setCurrentRow(0);
}

std::optional<std::string> CSubjectResView::SelectedSubject() const {
    const std::string id = SelectedEntryId(*m_subjects);
    // A selected ID the subject table no longer holds counts as no subject.
    if (id.empty() || m_pDoc->Data().SubjectInfo.working.FindById(id) < 0) return std::nullopt;
    return id;
}

ListTargets<std::string> CSubjectResView::GradeTargets() const {
    ListTargets<std::string> t = ListEntryTargets(*m_grades);
    const GradeInfoIndex& grades = m_pDoc->Data().GradeInfo.working;
    // Grades missing from the grade table are dropped from both the shown grade and the written
    // set.
    if (t.show && grades.FindById(*t.show) < 0) t.show.reset();
    std::erase_if(t.write, [&](const std::string& g) { return grades.FindById(g) < 0; });
    return t;
}

std::optional<CSubjectResView::Shown> CSubjectResView::ShownRecord() const {
    const std::optional<std::string> subject = SelectedSubject();
    const std::optional<std::string> grade = GradeTargets().show;
    // Both a subject and a shown grade are needed; otherwise every stored-value override gives
    // nothing.
    if (!subject || !grade) return std::nullopt;
    return Shown{*grade, *subject};
}

void CSubjectResView::OnSubjectSelected() {
    FillGradeList();
    ShowAll();
}

std::optional<std::vector<SlotTag>> CSubjectResView::StoredTags(const TimesliceList& slots) const {
    const std::optional<Shown> s = ShownRecord();
    if (!s) return std::nullopt;
    return SubjectStoredTags(m_pDoc->Data(), s->grade, s->subject, slots);
}

std::optional<DayLimits> CSubjectResView::StoredDayLimits(int day) const {
    const std::optional<Shown> s = ShownRecord();
    if (!s) return std::nullopt;
    return SubjectDayLimits(m_pDoc->Data(), s->grade, s->subject, day);
}

std::optional<int> CSubjectResView::StoredWeekKejieNum(int wubie, int period) const {
    const std::optional<Shown> s = ShownRecord();
    if (!s) return std::nullopt;
    return SubjectWeekKejieNum(m_pDoc->Data(), s->grade, s->subject, wubie, period);
}

std::optional<int> CSubjectResView::StoredWeekWubieNum(int wubie) const {
    const std::optional<Shown> s = ShownRecord();
    if (!s) return std::nullopt;
    return SubjectWeekWubieNum(m_pDoc->Data(), s->grade, s->subject, wubie);
}

// Writes need a subject and at least one existing target grade; the Write methods below
// dereference SelectedSubject and rely on this check passing first.
bool CSubjectResView::HasWriteTargets() const { return SelectedSubject() && !GradeTargets().write.empty(); }

void CSubjectResView::WriteTags(const std::vector<SlotTag>& tags) {
    // The plan is worked out from the current data for each target grade, then applied with the
    // view as sender and hint object.
    ApplySubjectTags(*m_pDoc, PlanSubjectTags(m_pDoc->Data(), *SelectedSubject(), GradeTargets().write, tags),
                     Self());
}

void CSubjectResView::WriteDayNum(const std::vector<int>& days, const DayLimits& limits) {
    ApplySubjectDayNum(
        *m_pDoc, PlanSubjectDayNum(m_pDoc->Data(), *SelectedSubject(), GradeTargets().write, days, limits), Self());
}

void CSubjectResView::WriteWeekKejieNum(int wubie, int period, int num) {
    ApplySubjectWeekKejieNum(
        *m_pDoc,
        PlanSubjectWeekKejieNum(m_pDoc->Data(), *SelectedSubject(), GradeTargets().write, wubie, period, num),
        Self());
}

void CSubjectResView::WriteWeekWubieNum(int wubie, int num) {
    ApplySubjectWeekWubieNum(
        *m_pDoc, PlanSubjectWeekWubieNum(m_pDoc->Data(), *SelectedSubject(), GradeTargets().write, wubie, num),
        Self());
}
