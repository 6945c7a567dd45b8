/*
 * Builds and runs the combined-lesson (合班课) form: a teacher box filtered by the teaching-group
 * combo, a subject box filtered by the subject-type combo, a class box, a classroom-type box and a
 * lesson-count spin box, above the chosen teacher's rows and the whole school's rows. The boxes
 * form a chain: a group choice refills teachers, a teacher choice refreshes its caption and rows,
 * a subject choice refills classes, and a class choice resets the count's range. Document hints
 * become a list of refill steps from HebankeStepsFor, run in that order. Add and delete hand the
 * current choices to document helpers and refill nothing themselves.
 */
#include "views/assignment/hebanke_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "platform/qt/qt_text.h"
#include "views/assignment/assignment_box_fill.h"
#include "views/assignment/core/assignment_boxes.h"
#include "views/assignment/core/hebanke_rules.h"
#include "views/entry_items.h"

CHebankeView::CHebankeView(QWidget* parent)
    : CQorFormView(parent),
      m_group(new QComboBox(Content())),
      m_subjectType(new QComboBox(Content())),
      m_teacher(MakeChoiceBox(Content(), 100)),
      m_subject(MakeChoiceBox(Content(), 120)),
      m_banji(MakeChoiceBox(Content(), 110, true)),
      m_jiaoshi(MakeChoiceBox(Content(), 110)),
      m_count(new QSpinBox(Content())),
      m_teacherLabel(new CQorStatic(QStringLiteral("教师:"), Content())),
      m_schoolLabel(new CQorStatic(QStringLiteral("全校"), Content())),
      m_teacherList(MakeRowList(Content(), kHebankeTeacherColumns)),
      m_schoolList(MakeRowList(Content(), kHebankeSchoolColumns)),
      m_add(new CQorButton(QStringLiteral("增加"), Content())),
      m_delete(new CQorButton(QStringLiteral("删除"), Content())) {
    setObjectName(QStringLiteral("CHebankeView"));
    m_group->setFixedWidth(100);
    m_subjectType->setFixedWidth(120);
    SetUpCountBox(*m_count);

    auto* boxes = new QHBoxLayout;
    boxes->addLayout(CaptionedBox(QStringLiteral("教师"), Content(), m_group, m_teacher));
    boxes->addLayout(CaptionedBox(QStringLiteral("科目"), Content(), m_subjectType, m_subject));
    boxes->addLayout(CaptionedBox(QStringLiteral("班级"), Content(), nullptr, m_banji));
    auto* last = CaptionedBox(QStringLiteral("教室(类别)"), Content(), nullptr, m_jiaoshi);
    last->addWidget(new QLabel(QStringLiteral("节数"), Content()));
    last->addWidget(m_count);
    boxes->addLayout(last);

    auto* box = new QGroupBox(Content());
    auto* lists = new QGridLayout(box);
    lists->addWidget(m_teacherLabel, 0, 0);
    lists->addWidget(m_schoolLabel, 0, 1);
    lists->addWidget(m_teacherList, 1, 0);
    lists->addWidget(m_schoolList, 1, 1);
    // The teacher's rows take 45 parts of the width and the school's rows 55.
    lists->setColumnStretch(0, 45);
    lists->setColumnStretch(1, 55);
    boxes->addWidget(box, 1);

    QHBoxLayout* buttons = MakeButtonRow({m_add, m_delete});
    // Marks 增加 as the form's default button.
    m_add->setDefault(true);
    LayOutOverButtons(Content(), boxes, buttons);

    // The chain runs on the user's choices only: every fill blocks the control's signals.
    connect(m_teacher, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeTeacher(); }));
    connect(m_subject, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeSubject(); }));
    connect(m_banji, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeBanji(); }));
    // QComboBox::activated fires only on the user's picks, so the fills' own index changes never
    // start the chain.
    connect(m_group, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeJiaoyanzu(); }));
    connect(m_subjectType, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeSubjectType(); }));
    connect(m_add, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedAdd(); }));
    connect(m_delete, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedDelete(); }));
    SetVirtualSize(1024, 350);
}

CHebankeView::~CHebankeView() = default;

// Order matters: the subject-type filter is filled before FillSubjectList reads its value, and the
// group combo before FillTeacherList reads its filter. FillSubjectList also fills the class box.
// With no global document the boxes stay empty and every handler returns at its m_pDoc check.
void CHebankeView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    m_pDoc = g_pCourseDoc;
    if (!m_pDoc) return;
    FillSubjectTypeFilter(*m_subjectType);
    FillJiaoyanzuCombo();
    FillTeacherList();
    FillSubjectList();
    FillHebankeList();
    FillJiaoshiList();
}

void CHebankeView::OnUpdate(ViewHandle, int hint, void*) {
    // Hint 0 asks for nothing here.
    if (!m_pDoc || hint == 0) return;
    // A refill that throws must not escape into the document operation that sent the hint.
    Guarded([&] {
        // Steps run in the order HebankeStepsFor lists them, so a box is refilled before a later
        // step reads its selection.
        for (HebankeStep step : HebankeStepsFor(hint)) {
            switch (step) {
                case HebankeStep::FillTeacherRows: FillTeacherHebankeList(); break;
                case HebankeStep::FillSchoolRows: FillHebankeList(); break;
                case HebankeStep::FillClassBox: FillBanjiList(); break;
                case HebankeStep::ShowRemaining: ShowRemainingNum(); break;
                case HebankeStep::FillTeacherBox: FillTeacherList(); break;
                case HebankeStep::FillSubjectBox: FillSubjectList(); break;
                case HebankeStep::FillGroupCombo: FillJiaoyanzuCombo(); break;
                case HebankeStep::FillJiaoshiBox: FillJiaoshiList(); break;
            }
        }
    });
}

// ---- fills ----

void CHebankeView::FillJiaoyanzuCombo() { FillComboEntries(*m_group, GroupFilterEntries(m_pDoc->Data())); }

void CHebankeView::FillTeacherList() {
    // Teachers are limited to the group combo's current entry.
    FillBoxEntries(*m_teacher, TeacherBoxEntries(m_pDoc->Data(), ComboFilter(*m_group)));
}

void CHebankeView::FillSubjectList() {
    FillBoxEntries(*m_subject,
                   SubjectEntriesOfType(m_pDoc->Data().SubjectInfo.working, SubjectTypeFilterValue(*m_subjectType)));
    // Classes depend on the selected subject, so a new subject list needs a new class list.
    FillBanjiList();
}

void CHebankeView::FillBanjiList() {
    FillBoxEntries(*m_banji, HebankeClassEntries(m_pDoc->Data(), SelectedBoxId(*m_subject)));
}

void CHebankeView::FillJiaoshiList() {
    // Each entry keeps its record ID as item data and goes in at its sorted place.
    const QSignalBlocker block(m_jiaoshi);
    m_jiaoshi->clear();
    for (const BoxEntry& e : JiaoshiBoxEntries(m_pDoc->Data().JiaoshiInfo.working))
        InsertSortedEntry(*m_jiaoshi, ToQString(e.text), ToQString(e.id));
}

std::vector<std::string> CHebankeView::SelectedClasses() const {
    // Row order is class order; selectedItems() would give click order.
    std::vector<std::string> ids;
    for (int i = 0; i < m_banji->count(); ++i)
        if (m_banji->item(i)->isSelected()) ids.push_back(ToStdString(m_banji->item(i)->data(Qt::UserRole).toString()));
    return ids;
}

void CHebankeView::ShowRemainingNum() {
    // The range and default count come from all selected classes together with the selected
    // subject.
    const LessonCount c = HebankeLessonCount(m_pDoc->Data(), SelectedClasses(), SelectedBoxId(*m_subject));
    const QSignalBlocker block(m_count);
    // The range is set before the value, so c.value is clamped to the new bounds rather than the
    // old ones.
    m_count->setRange(c.minimum, c.maximum);
    m_count->setValue(c.value);
}

void CHebankeView::FillTeacherHebankeList() {
    FillIdRows(*m_teacherList, HebankeRowsOfTeacher(m_pDoc->Data(), SelectedBoxId(*m_teacher)));
}

void CHebankeView::FillHebankeList() { FillIdRows(*m_schoolList, HebankeSchoolRows(m_pDoc->Data())); }

// ---- selection chain ----

void CHebankeView::OnLbnSelchangeTeacher() {
    if (!m_pDoc) return;
    // The caption is updated before the rows, both from the same selected teacher ID.
    m_teacherLabel->SetText(ToQString(HebankeTeacherCaption(m_pDoc->Data(), SelectedBoxId(*m_teacher))));
    FillTeacherHebankeList();
}

void CHebankeView::OnLbnSelchangeSubject() {
    if (!m_pDoc) return;
    FillBanjiList();
}

void CHebankeView::OnLbnSelchangeBanji() {
    if (!m_pDoc) return;
    ShowRemainingNum();
}

void CHebankeView::OnCbnSelchangeJiaoyanzu() {
    if (!m_pDoc) return;
    FillTeacherList();
}

void CHebankeView::OnCbnSelchangeSubjectType() {
    if (!m_pDoc) return;
    FillSubjectList();
}

// ---- buttons ----

void CHebankeView::OnBnClickedAdd() {
    if (!m_pDoc) return;
    // Every box is read at click time; the count is the spin box's current value, whatever range
    // it was last given.
    const HebankeChoice choice{SelectedBoxId(*m_teacher), SelectedBoxId(*m_subject), SelectedClasses(),
                               SelectedBoxId(*m_jiaoshi)};
    AddHebankeChecked(*m_pDoc, choice, m_count->value());
}

void CHebankeView::OnBnClickedDelete() {
    if (!m_pDoc) return;
    // Only the school list's selected rows are deleted, identified by their record IDs.
    DeleteHebankeRows(*m_pDoc, SelectedRowIds(*m_schoolList));
}
