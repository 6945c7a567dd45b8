#include "views/assignment/danshuangke_view.h"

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

QListWidget* MakeBox(QWidget* parent, int width) {
    auto* box = new QListWidget(parent);
    box->setSelectionMode(QAbstractItemView::SingleSelection);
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
CQorListCtrl* MakeRowList(QWidget* parent, const ListColumn (&columns)[N], bool multiple) {
    auto* list = new CQorListCtrl(parent);
    list->SetSingleSelection(!multiple);
    for (const ListColumn& c : columns) list->AddColumn(ToQString(c.title), c.width, Qt::AlignHCenter);
    return list;
}

void FillRows(CQorListCtrl& list, const std::vector<std::string>& ids, const std::vector<std::vector<std::string>>& texts) {
    const QSignalBlocker block(&list);
    list.SetRedraw(false);
    list.DeleteAllItems();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::vector<std::string>& t = texts[i];
        const int row = list.InsertItem(list.GetItemCount(), ToQString(t.at(0)), ToQString(ids[i]));
        for (std::size_t c = 1; c < t.size(); ++c) list.SetItemText(row, static_cast<int>(c), ToQString(t[c]));
    }
    list.clearSelection();
    list.setCurrentItem(nullptr);
    list.SetRedraw(true);
}

void FillLessonRows(CQorListCtrl& list, const std::vector<DanshuangkeListRow>& rows) {
    std::vector<std::string> ids;
    std::vector<std::vector<std::string>> texts;
    for (const DanshuangkeListRow& r : rows) {
        ids.push_back(r.id);
        texts.push_back(r.texts);
    }
    FillRows(list, ids, texts);
}

}  // namespace

CDanshuangkeView::CDanshuangkeView(QWidget* parent)
    : CQorFormView(parent),
      m_grade(new QComboBox(Content())),
      m_subjectType(new QComboBox(Content())),
      m_group(new QComboBox(Content())),
      m_banji(MakeBox(Content(), 110)),
      m_subject(MakeBox(Content(), 130)),
      m_teacher(MakeBox(Content(), 100)),
      m_count(new QSpinBox(Content())),
      m_banjiLabel(new CQorStatic(QStringLiteral("班级:"), Content())),
      m_schoolLabel(new CQorStatic(QStringLiteral("全校"), Content())),
      m_linshiList(MakeRowList(Content(), kDanshuangkeLinshiColumns, false)),
      m_banjiList(MakeRowList(Content(), kDanshuangkeBanjiColumns, true)),
      m_schoolList(MakeRowList(Content(), kDanshuangkeSchoolColumns, true)),
      m_setOdd(new CQorButton(QStringLiteral("设置单周课"), Content())),
      m_setEven(new CQorButton(QStringLiteral("设置双周课"), Content())),
      m_add(new CQorButton(QStringLiteral("增加"), Content())),
      m_delete(new CQorButton(QStringLiteral("删除"), Content())) {
    setObjectName(QStringLiteral("CDanshuangkeView"));
    m_grade->setFixedWidth(110);
    m_subjectType->setFixedWidth(130);
    m_group->setFixedWidth(100);
    m_subject->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only the text is read-only: the arrows still step the count within its range.
    m_count->setRange(0, 0);
    m_count->findChild<QLineEdit*>()->setReadOnly(true);
    m_count->setFixedWidth(60);

    auto* boxes = new QHBoxLayout;
    boxes->addLayout(Captioned(QStringLiteral("班级"), Content(), m_grade, m_banji));
    boxes->addLayout(Captioned(QStringLiteral("科目"), Content(), m_subjectType, m_subject));
    boxes->addLayout(Captioned(QStringLiteral("教师"), Content(), m_group, m_teacher));

    auto* right = new QVBoxLayout;
    auto* linshi = new QGroupBox(QStringLiteral("单双课临时设置"), Content());
    auto* linshiLayout = new QVBoxLayout(linshi);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(new QLabel(QStringLiteral("节数"), linshi));
    setRow->addWidget(m_count);
    for (CQorButton* b : {m_setOdd, m_setEven}) {
        b->setFixedSize(96, 30);
        setRow->addWidget(b);
    }
    setRow->addStretch(1);
    linshiLayout->addLayout(setRow);
    m_linshiList->setFixedHeight(110);
    linshiLayout->addWidget(m_linshiList);
    right->addWidget(linshi);

    auto* box = new QGroupBox(QStringLiteral("显示分配单双课"), Content());
    auto* lists = new QGridLayout(box);
    lists->addWidget(m_banjiLabel, 0, 0);
    lists->addWidget(m_schoolLabel, 0, 1);
    lists->addWidget(m_banjiList, 1, 0);
    lists->addWidget(m_schoolList, 1, 1);
    lists->setColumnStretch(0, 45);
    lists->setColumnStretch(1, 55);
    right->addWidget(box, 1);
    boxes->addLayout(right, 1);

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
    connect(m_group, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeJiaoyanzu(); }));
    connect(m_grade, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeGrade(); }));
    connect(m_subjectType, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeSubjectType(); }));
    connect(m_banji, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeBanji(); }));
    connect(m_subject, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeSubject(); }));
    connect(m_setOdd, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedSetDanzhou(); }));
    connect(m_setEven, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedSetShuangzhou(); }));
    connect(m_add, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedAdd(); }));
    connect(m_delete, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedDelete(); }));
    SetVirtualSize(1280, 500);
}

CDanshuangkeView::~CDanshuangkeView() = default;

void CDanshuangkeView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    m_pDoc = g_pCourseDoc;
    if (!m_pDoc) return;
    FillSubjectTypeCombo();
    FillJiaoyanzuCombo();
    FillGradeCombo();
    FillTeacherList();
    FillBanjiList();
    FillDanshuangkeList();
}

void CDanshuangkeView::OnUpdate(ViewHandle, int hint, void*) {
    if (!m_pDoc || hint == 0) return;
    // A refill that throws must not escape into the document operation that sent the hint.
    Guarded([&] {
        using S = DanshuangkeStep;
        for (DanshuangkeStep step : DanshuangkeStepsFor(hint)) {
            switch (step) {
                case S::FillBanjiRows: FillBanjiDanshuangkeList(); break;
                case S::FillSchoolRows: FillDanshuangkeList(); break;
                case S::FillSubjectBox: FillSubjectList(); break;
                case S::ShowRemaining: ShowRemainingNum(); break;
                case S::FillLinshiRows: FillLinshiList(); break;
                case S::FillClassBox: FillBanjiList(); break;
                case S::FillTeacherBox: FillTeacherList(); break;
                case S::FillGroupCombo: FillJiaoyanzuCombo(); break;
                case S::DropMissingHalves: DropMissingHalves(m_pDoc->Data(), m_setting); break;
            }
        }
    });
}

// ---- fills ----

void CDanshuangkeView::FillSubjectTypeCombo() {
    const QSignalBlocker block(m_subjectType);
    m_subjectType->clear();
    for (const SubjectTypeEntry& e : kSubjectTypeFilter) m_subjectType->addItem(QString::fromUtf8(e.text), e.type);
    m_subjectType->setCurrentIndex(-1);
}

void CDanshuangkeView::FillJiaoyanzuCombo() { FillComboEntries(*m_group, GroupFilterEntries(m_pDoc->Data())); }

// Filled once: its entries carry grade identifiers, so a grade deleted later lists no class.
void CDanshuangkeView::FillGradeCombo() { FillComboEntries(*m_grade, GradeFilterEntries(m_pDoc->Data())); }

void CDanshuangkeView::FillTeacherList() {
    FillBoxEntries(*m_teacher, TeacherBoxEntries(m_pDoc->Data(), ComboFilter(*m_group)));
}

void CDanshuangkeView::FillBanjiList() {
    m_setting = DanshuangkeSetting{};
    FillBoxEntries(*m_banji, ClassBoxEntries(m_pDoc->Data(), ComboFilter(*m_grade)));
    FillLinshiList();
}

void CDanshuangkeView::FillSubjectList() {
    const int type = m_subjectType->currentIndex() < 0 ? kAllEntriesData : m_subjectType->currentData().toInt();
    FillBoxEntries(*m_subject, DanshuangkeSubjectEntries(m_pDoc->Data(), SelectedBoxId(*m_banji), type));
}

void CDanshuangkeView::ShowRemainingNum() {
    const LessonCount c =
        DanshuangkeLessonCount(m_pDoc->Data(), SelectedBoxId(*m_banji), SelectedBoxId(*m_subject), m_count->value());
    const QSignalBlocker block(m_count);
    // Without a class or subject the count keeps its value, and the arrows stay still.
    if (c.maximum == 0)
        m_count->setRange(c.value, c.value);
    else
        m_count->setRange(c.minimum, c.maximum);
    m_count->setValue(c.value);
}

void CDanshuangkeView::FillLinshiList() {
    const std::vector<std::vector<std::string>> rows =
        DanshuangkeLinshiRows(m_pDoc->Data(), SelectedBoxId(*m_banji), m_setting);
    FillRows(*m_linshiList, std::vector<std::string>(rows.size()), rows);
}

void CDanshuangkeView::FillBanjiDanshuangkeList() {
    FillLessonRows(*m_banjiList, DanshuangkeRowsOfBanji(m_pDoc->Data(), SelectedBoxId(*m_banji)));
}

void CDanshuangkeView::FillDanshuangkeList() { FillLessonRows(*m_schoolList, DanshuangkeSchoolRows(m_pDoc->Data())); }

// ---- selection chain ----

void CDanshuangkeView::OnCbnSelchangeJiaoyanzu() {
    if (!m_pDoc) return;
    FillTeacherList();
}

void CDanshuangkeView::OnCbnSelchangeGrade() {
    if (!m_pDoc) return;
    FillBanjiList();
}

void CDanshuangkeView::OnLbnSelchangeBanji() {
    if (!m_pDoc) return;
    m_setting = DanshuangkeSetting{};
    const std::string banji = SelectedBoxId(*m_banji);
    if (!banji.empty()) m_banjiLabel->SetText(ToQString(DanshuangkeBanjiCaption(m_pDoc->Data(), banji)));
    FillLinshiList();
    FillSubjectList();
    FillBanjiDanshuangkeList();
}

void CDanshuangkeView::OnCbnSelchangeSubjectType() {
    if (!m_pDoc) return;
    FillSubjectList();
}

void CDanshuangkeView::OnLbnSelchangeSubject() {
    if (!m_pDoc) return;
    ShowRemainingNum();
}

// ---- buttons ----

void CDanshuangkeView::SetHalf(WeekHalf half) {
    if (!m_pDoc) return;
    SetDanshuangkeHalf(m_pDoc->Data(), m_setting, half, SelectedBoxId(*m_banji), SelectedBoxId(*m_subject),
                       SelectedBoxId(*m_teacher), m_count->value());
    FillLinshiList();
}

void CDanshuangkeView::OnBnClickedSetDanzhou() { SetHalf(WeekHalf::Odd); }

void CDanshuangkeView::OnBnClickedSetShuangzhou() { SetHalf(WeekHalf::Even); }

void CDanshuangkeView::OnBnClickedAdd() {
    if (!m_pDoc) return;
    if (AddDanshuangkeChecked(*m_pDoc, SelectedBoxId(*m_banji), m_setting)) FillLinshiList();
}

void CDanshuangkeView::OnBnClickedDelete() {
    if (!m_pDoc) return;
    std::vector<std::string> ids;
    for (int row : m_schoolList->SelectedRows()) ids.push_back(ToStdString(m_schoolList->GetItemData(row).toString()));
    DeleteDanshuangkeRows(*m_pDoc, ids);
}
