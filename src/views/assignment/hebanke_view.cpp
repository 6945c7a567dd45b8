#include "views/assignment/hebanke_view.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

namespace {

QListWidget* MakeBox(QWidget* parent, int width, bool extended = false) {
    auto* box = new QListWidget(parent);
    box->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    box->setFixedWidth(width);
    return box;
}

QVBoxLayout* Captioned(const QString& caption, QWidget* parent, QWidget* top, QWidget* body) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(caption, parent));
    if (top) column->addWidget(top);
    column->addWidget(body, 1);
    return column;
}

template <std::size_t N>
CQorListCtrl* MakeRowList(QWidget* parent, const ListColumn (&columns)[N]) {
    auto* list = new CQorListCtrl(parent);
    list->SetSingleSelection(false);
    for (const ListColumn& c : columns) list->AddColumn(ToQString(c.title), c.width, Qt::AlignHCenter);
    return list;
}

void FillRows(CQorListCtrl& list, const std::vector<HebankeListRow>& rows) {
    const QSignalBlocker block(&list);
    list.SetRedraw(false);
    list.DeleteAllItems();
    for (const HebankeListRow& r : rows) {
        const int row = list.InsertItem(list.GetItemCount(), ToQString(r.texts.at(0)), ToQString(r.id));
        for (std::size_t c = 1; c < r.texts.size(); ++c) list.SetItemText(row, static_cast<int>(c), ToQString(r.texts[c]));
    }
    list.clearSelection();
    list.setCurrentItem(nullptr);
    list.SetRedraw(true);
}

}  // namespace

CHebankeView::CHebankeView(QWidget* parent)
    : CQorFormView(parent),
      m_group(new QComboBox(Content())),
      m_subjectType(new QComboBox(Content())),
      m_teacher(MakeBox(Content(), 100)),
      m_subject(MakeBox(Content(), 120)),
      m_banji(MakeBox(Content(), 110, true)),
      m_jiaoshi(MakeBox(Content(), 110)),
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
    // Only the text is read-only: the arrows still step the count within its range.
    m_count->setRange(0, 0);
    m_count->findChild<QLineEdit*>()->setReadOnly(true);
    m_count->setFixedWidth(60);

    auto* boxes = new QHBoxLayout;
    boxes->addLayout(Captioned(QStringLiteral("教师"), Content(), m_group, m_teacher));
    boxes->addLayout(Captioned(QStringLiteral("科目"), Content(), m_subjectType, m_subject));
    boxes->addLayout(Captioned(QStringLiteral("班级"), Content(), nullptr, m_banji));
    auto* last = Captioned(QStringLiteral("教室(类别)"), Content(), nullptr, m_jiaoshi);
    last->addWidget(new QLabel(QStringLiteral("节数"), Content()));
    last->addWidget(m_count);
    boxes->addLayout(last);

    auto* box = new QGroupBox(Content());
    auto* lists = new QGridLayout(box);
    lists->addWidget(m_teacherLabel, 0, 0);
    lists->addWidget(m_schoolLabel, 0, 1);
    lists->addWidget(m_teacherList, 1, 0);
    lists->addWidget(m_schoolList, 1, 1);
    lists->setColumnStretch(0, 45);
    lists->setColumnStretch(1, 55);
    boxes->addWidget(box, 1);

    auto* separator = new QFrame(Content());
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    for (CQorButton* b : {m_add, m_delete}) {
        b->setFixedSize(96, 30);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    m_add->setDefault(true);
    auto* layout = new QVBoxLayout(Content());
    layout->setContentsMargins(10, 5, 5, 10);
    layout->addLayout(boxes, 1);
    layout->addWidget(separator);
    layout->addLayout(buttons);

    // The chain runs on the user's choices only: every fill blocks the control's signals.
    connect(m_teacher, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeTeacher(); }));
    connect(m_subject, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeSubject(); }));
    connect(m_banji, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeBanji(); }));
    connect(m_group, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeJiaoyanzu(); }));
    connect(m_subjectType, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeSubjectType(); }));
    connect(m_add, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedAdd(); }));
    connect(m_delete, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedDelete(); }));
    SetVirtualSize(1024, 350);
}

CHebankeView::~CHebankeView() = default;

void CHebankeView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    m_pDoc = g_pCourseDoc;
    if (!m_pDoc) return;
    FillSubjectTypeCombo();
    FillJiaoyanzuCombo();
    FillTeacherList();
    FillSubjectList();
    FillHebankeList();
    FillJiaoshiList();
}

void CHebankeView::OnUpdate(ViewHandle, int hint, void*) {
    if (!m_pDoc || hint == 0) return;
    // A refill that throws must not escape into the document operation that sent the hint.
    Guarded([&] {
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

void CHebankeView::FillSubjectTypeCombo() {
    const QSignalBlocker block(m_subjectType);
    m_subjectType->clear();
    for (const SubjectTypeEntry& e : kSubjectTypeFilter) m_subjectType->addItem(QString::fromUtf8(e.text), e.type);
    m_subjectType->setCurrentIndex(-1);
}

void CHebankeView::FillJiaoyanzuCombo() { FillComboEntries(*m_group, GroupFilterEntries(m_pDoc->Data())); }

void CHebankeView::FillTeacherList() {
    FillBoxEntries(*m_teacher, TeacherBoxEntries(m_pDoc->Data(), ComboFilter(*m_group)));
}

void CHebankeView::FillSubjectList() {
    const int type = m_subjectType->currentIndex() < 0 ? kAllEntriesData : m_subjectType->currentData().toInt();
    FillBoxEntries(*m_subject, SubjectEntriesOfType(m_pDoc->Data().SubjectInfo.working, type));
    FillBanjiList();
}

void CHebankeView::FillBanjiList() {
    FillBoxEntries(*m_banji, HebankeClassEntries(m_pDoc->Data(), SelectedBoxId(*m_subject)));
}

void CHebankeView::FillJiaoshiList() {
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
    const LessonCount c = HebankeLessonCount(m_pDoc->Data(), SelectedClasses(), SelectedBoxId(*m_subject));
    const QSignalBlocker block(m_count);
    m_count->setRange(c.minimum, c.maximum);
    m_count->setValue(c.value);
}

void CHebankeView::FillTeacherHebankeList() {
    FillRows(*m_teacherList, HebankeRowsOfTeacher(m_pDoc->Data(), SelectedBoxId(*m_teacher)));
}

void CHebankeView::FillHebankeList() { FillRows(*m_schoolList, HebankeSchoolRows(m_pDoc->Data())); }

// ---- selection chain ----

void CHebankeView::OnLbnSelchangeTeacher() {
    if (!m_pDoc) return;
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
    const HebankeChoice choice{SelectedBoxId(*m_teacher), SelectedBoxId(*m_subject), SelectedClasses(),
                               SelectedBoxId(*m_jiaoshi)};
    AddHebankeChecked(*m_pDoc, choice, m_count->value());
}

void CHebankeView::OnBnClickedDelete() {
    if (!m_pDoc) return;
    std::vector<std::string> ids;
    for (int row : m_schoolList->SelectedRows()) ids.push_back(ToStdString(m_schoolList->GetItemData(row).toString()));
    DeleteHebankeRows(*m_pDoc, ids);
}
