/*
 * Builds and runs the 单双周课 form: three filter combos over the class, subject and teacher boxes, a
 * lesson-count spin box, the temporary list of halves, and the lists of the selected class's and
 * the whole school's lessons. OnInitialUpdate takes the global document and fills everything in a
 * fixed order. User choices then run a chain of refills: a grade refills the classes, a class
 * refills its caption, the temporary list, the subjects and its lessons, and a subject resets the
 * count's range. Document hints become an ordered list of refill steps. m_setting holds the
 * temporary halves; it is cleared whenever the class box is refilled or another class is chosen,
 * and the set, add and delete buttons work from it and the current selections.
 */
#include "views/assignment/danshuangke_view.h"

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

CDanshuangkeView::CDanshuangkeView(QWidget* parent)
    : CQorFormView(parent),
      m_grade(new QComboBox(Content())),
      m_subjectType(new QComboBox(Content())),
      m_group(new QComboBox(Content())),
      m_banji(MakeChoiceBox(Content(), 110)),
      m_subject(MakeChoiceBox(Content(), 130)),
      m_teacher(MakeChoiceBox(Content(), 100)),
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
    // The subject box is only 130 wide, so entries wider than that get a horizontal scroll bar
    // instead of being cut off.
    m_subject->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetUpCountBox(*m_count);

    auto* boxes = new QHBoxLayout;
    boxes->addLayout(CaptionedBox(QStringLiteral("班级"), Content(), m_grade, m_banji));
    boxes->addLayout(CaptionedBox(QStringLiteral("科目"), Content(), m_subjectType, m_subject));
    boxes->addLayout(CaptionedBox(QStringLiteral("教师"), Content(), m_group, m_teacher));

    auto* right = new QVBoxLayout;
    auto* linshi = new QGroupBox(QStringLiteral("单双课临时设置"), Content());
    auto* linshiLayout = new QVBoxLayout(linshi);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(new QLabel(QStringLiteral("节数"), linshi));
    setRow->addWidget(m_count);
    // Both set buttons get the same fixed size and sit after the count, on the same row.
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
    // The school list gets a little more width than the class list, in a 45 to 55 ratio.
    lists->setColumnStretch(0, 45);
    lists->setColumnStretch(1, 55);
    right->addWidget(box, 1);
    // The right column shares the row with the three captioned boxes and takes all spare width
    // (stretch 1), while the boxes keep their fixed widths.
    boxes->addLayout(right, 1);

    QHBoxLayout* buttons = MakeButtonRow({m_add, m_delete});
    // Enter in the form runs the add button.
    m_add->setDefault(true);
    LayOutOverButtons(Content(), boxes, buttons);

    // The chain runs on the user's choices only: every fill blocks the control's signals.
    connect(m_group, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeJiaoyanzu(); }));
    connect(m_grade, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeGrade(); }));
    connect(m_subjectType, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeSubjectType(); }));
    // Unlike the combos' activated signal, itemSelectionChanged also fires when code changes the
    // selection, which is why each box fill has to block it.
    connect(m_banji, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeBanji(); }));
    connect(m_subject, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { OnLbnSelchangeSubject(); }));
    // clicked passes the checked state, which the handlers ignore; GuardSlot wraps each handler
    // the same way as the selection slots.
    connect(m_setOdd, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedSetDanzhou(); }));
    connect(m_setEven, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedSetShuangzhou(); }));
    connect(m_add, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedAdd(); }));
    connect(m_delete, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedDelete(); }));
    SetVirtualSize(1280, 500);
}

CDanshuangkeView::~CDanshuangkeView() = default;

void CDanshuangkeView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    // Without a global document nothing is filled, and every handler below returns at once because
    // m_pDoc stays null.
    m_pDoc = g_pCourseDoc;
    if (!m_pDoc) return;
    // The order matters: the teacher box reads the group combo's filter and the class box reads
    // the grade combo's, so each combo is filled before the box that depends on it. Subjects are
    // not filled here; they follow the first class choice.
    FillSubjectTypeFilter(*m_subjectType);
    FillJiaoyanzuCombo();
    FillGradeCombo();
    FillTeacherList();
    FillBanjiList();
    FillDanshuangkeList();
}

void CDanshuangkeView::OnUpdate(ViewHandle, int hint, void*) {
    // Hint 0 refreshes nothing.
    if (!m_pDoc || hint == 0) return;
    // A refill that throws must not escape into the document operation that sent the hint.
    Guarded([&] {
        using S = DanshuangkeStep;
        // The steps run in the order DanshuangkeStepsFor returns them; later steps read the box
        // selections that earlier steps may just have refilled.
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
                // This step only changes m_setting; the temporary list shows the change only when
                // a later FillLinshiRows step runs.
                case S::DropMissingHalves: DropMissingHalves(m_pDoc->Data(), m_setting); break;
            }
        }
    });
}

// ---- fills ----

void CDanshuangkeView::FillJiaoyanzuCombo() { FillComboEntries(*m_group, GroupFilterEntries(m_pDoc->Data())); }

// Filled once: its entries carry grade identifiers, so a grade deleted later lists no class.
void CDanshuangkeView::FillGradeCombo() { FillComboEntries(*m_grade, GradeFilterEntries(m_pDoc->Data())); }

void CDanshuangkeView::FillTeacherList() {
    // The entries depend on the group combo's current filter, so this is rerun whenever another
    // group is chosen.
    FillBoxEntries(*m_teacher, TeacherBoxEntries(m_pDoc->Data(), ComboFilter(*m_group)));
}

void CDanshuangkeView::FillBanjiList() {
    // Refilling the classes drops their selection, so the temporary halves, which are read against
    // the selected class, are cleared with it.
    m_setting = DanshuangkeSetting{};
    FillBoxEntries(*m_banji, ClassBoxEntries(m_pDoc->Data(), ComboFilter(*m_grade)));
    // The temporary list is refilled at once so it shows the cleared setting.
    FillLinshiList();
}

void CDanshuangkeView::FillSubjectList() {
    // The subject entries depend on both the selected class and the subject-type filter, so either
    // choice reruns this.
    FillBoxEntries(*m_subject, DanshuangkeSubjectEntries(m_pDoc->Data(), SelectedBoxId(*m_banji),
                                                         SubjectTypeFilterValue(*m_subjectType)));
}

void CDanshuangkeView::ShowRemainingNum() {
    const LessonCount c =
        DanshuangkeLessonCount(m_pDoc->Data(), SelectedBoxId(*m_banji), SelectedBoxId(*m_subject), m_count->value());
    // The range and value changes below emit no valueChanged signals while this blocker lives.
    const QSignalBlocker block(m_count);
    // Without a class or subject the count keeps its value, and the arrows stay still.
    if (c.maximum == 0)
        m_count->setRange(c.value, c.value);
    else
        m_count->setRange(c.minimum, c.maximum);
    // setValue follows setRange, so the computed value is clamped to the range just set rather
    // than to the old one.
    m_count->setValue(c.value);
}

void CDanshuangkeView::FillLinshiList() {
    const std::vector<std::vector<std::string>> rows =
        DanshuangkeLinshiRows(m_pDoc->Data(), SelectedBoxId(*m_banji), m_setting);
    // The temporary rows carry no record identifiers: every row gets an empty identifier, one per
    // row.
    FillIdRows(*m_linshiList, std::vector<std::string>(rows.size()), rows);
}

void CDanshuangkeView::FillBanjiDanshuangkeList() {
    FillIdRows(*m_banjiList, DanshuangkeRowsOfBanji(m_pDoc->Data(), SelectedBoxId(*m_banji)));
}

// These rows carry the lesson identifiers that the delete button reads from the selection.
void CDanshuangkeView::FillDanshuangkeList() { FillIdRows(*m_schoolList, DanshuangkeSchoolRows(m_pDoc->Data())); }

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
    // A different class starts with empty halves.
    m_setting = DanshuangkeSetting{};
    const std::string banji = SelectedBoxId(*m_banji);
    // With no class selected the caption keeps its previous text.
    if (!banji.empty()) m_banjiLabel->SetText(ToQString(DanshuangkeBanjiCaption(m_pDoc->Data(), banji)));
    // The temporary list comes first so it shows the cleared setting; then the subjects of the new
    // class and its lessons.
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
    // A subject choice changes only the count box's range and value.
    ShowRemainingNum();
}

// ---- buttons ----

void CDanshuangkeView::SetHalf(WeekHalf half) {
    if (!m_pDoc) return;
    // The class, subject and teacher identifiers and the count go to SetDanshuangkeHalf, which
    // decides whether m_setting takes the half; the temporary list is refilled either way.
    SetDanshuangkeHalf(m_pDoc->Data(), m_setting, half, SelectedBoxId(*m_banji), SelectedBoxId(*m_subject),
                       SelectedBoxId(*m_teacher), m_count->value());
    FillLinshiList();
}

void CDanshuangkeView::OnBnClickedSetDanzhou() { SetHalf(WeekHalf::Odd); }

void CDanshuangkeView::OnBnClickedSetShuangzhou() { SetHalf(WeekHalf::Even); }

void CDanshuangkeView::OnBnClickedAdd() {
    if (!m_pDoc) return;
    // Only a successful add refills the temporary list; the class and school lesson lists are not
    // refilled here.
    if (AddDanshuangkeChecked(*m_pDoc, SelectedBoxId(*m_banji), m_setting)) FillLinshiList();
}

void CDanshuangkeView::OnBnClickedDelete() {
    if (!m_pDoc) return;
    // The rows selected in the school list are deleted by their identifiers; no list is refilled
    // here.
    DeleteDanshuangkeRows(*m_pDoc, SelectedRowIds(*m_schoolList));
}
