/*
 * Builds and drives the school settings page: name and term fields, four period counts, the
 * days-per-cycle edit, a weekday list with its buttons, and the period grid beside them.
 * OnInitialUpdate copies the document's school info into a SchoolEdit, which holds every weekday,
 * period-count and grid change. Each handler passes its input to SchoolEdit, and Apply acts on the
 * SchoolEditOutcome that comes back. Only 确认更改 gathers the text fields and commits through
 * SchoolEdit::Commit.
 */
#include "views/entry/school_info_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/core/restricted_cells.h"
#include "controls/exception_guard.h"
#include "controls/integer_edit.h"
#include "controls/qor_button.h"
#include "controls/qor_date_time_edit.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_tooltip_ctrl.h"
#include "controls/school_ts_ctrl.h"
#include "document/course_doc.h"
#include "platform/qt/qt_text.h"
#include "views/entry/core/school_edit.h"

namespace {
// Floors for the virtual size set in UpdateMinimumSize, whatever the grid needs.
constexpr int kMinWidth = 900;
constexpr int kMinHeight = 500;
constexpr int kRowHeight = 40;
// Width of each weekday column; UpdateMinimumSize adds one heading column of kHeadingWidth to the
// total.
constexpr int kDayWidth = 60;
constexpr int kHeadingWidth = 36;
constexpr int kTipDelayMs = 1000;

// Each button made here is 70 by 28 pixels, whatever its text.
CQorButton* SmallButton(const QString& text, QWidget* parent) {
    auto* b = new CQorButton(text, parent);
    b->setFixedSize(70, 28);
    return b;
}
}  // namespace

CSchoolInfoView::CSchoolInfoView(QWidget* parent) : CEntryListView(parent) {
    setObjectName(QStringLiteral("CSchoolInfoView"));
    // Rows keep the order that ListRows returns them in, rather than highest first.
    SetRowOrder(RowOrder::Append);
    m_schoolName = AddLineEdit(QStringLiteral("学校全称"), 200);
    m_jiancheng = AddLineEdit(QStringLiteral("学校简称"));

    auto* term = new QGroupBox(QStringLiteral("学期设置"), Content());
    auto* termLayout = new QGridLayout(term);
    m_courseName = new QLineEdit(term);
    m_kaixue = new CQorDateEdit(term);
    termLayout->addWidget(new QLabel(QStringLiteral("学期名称"), term), 0, 0);
    termLayout->addWidget(m_courseName, 0, 1);
    termLayout->addWidget(new QLabel(QStringLiteral("开学日期"), term), 1, 0);
    termLayout->addWidget(m_kaixue, 1, 1);

    auto* kejie = new QGroupBox(QStringLiteral("课节设置"), Content());
    auto* kejieLayout = new QGridLayout(kejie);
    const QString labels[4] = {QStringLiteral("早读节数"), QStringLiteral("上午节数"), QStringLiteral("下午节数"),
                               QStringLiteral("晚上节数")};
    for (int w = 0; w < 4; ++w) {
        m_kejie[w] = new CIntegerEdit(kejie);
        // Period 10 would share its code with the next half-day's period 0.
        m_kejie[w]->SetRange(0, 9);
        // Even with arrows only, OnEnChangeKejieNum treats an edit that holds no value as its
        // stored count.
        m_kejie[w]->SetArrowsOnly(true);
        // Two counts go on each layout row. For example, w=3 (晚上) goes to row 3/2 = 1, with its
        // label at column (3%2)*2 = 2 and its edit at column 3.
        kejieLayout->addWidget(new QLabel(labels[w], kejie), w / 2, (w % 2) * 2);
        kejieLayout->addWidget(m_kejie[w], w / 2, (w % 2) * 2 + 1);
        // A change to any count sends all four counts through OnEnChangeKejieNum, not just the one
        // edited.
        connect(m_kejie[w], &CIntegerEdit::Edited, this, GuardSlot([this] { OnEnChangeKejieNum(); }));
    }

    auto* days = new QGroupBox(QStringLiteral("上课天数设置"), Content());
    auto* daysLayout = new QVBoxLayout(days);
    auto* cycleRow = new QHBoxLayout;
    m_days = new CIntegerEdit(days);
    m_days->SetRange(0, 120);
    m_days->setMinimumWidth(60);
    auto* setDays = SmallButton(QStringLiteral("设置天数"), days);
    cycleRow->addWidget(new QLabel(QStringLiteral("一周为"), days));
    cycleRow->addWidget(m_days);
    cycleRow->addWidget(new QLabel(QStringLiteral("天"), days));
    cycleRow->addWidget(setDays);
    cycleRow->addStretch(1);
    auto* dayRow = new QHBoxLayout;
    m_daySelector = new QComboBox(days);
    m_xingqiName = new QLineEdit(days);
    m_xingqiJiancheng = new QLineEdit(days);
    dayRow->addWidget(new QLabel(QStringLiteral("第"), days));
    dayRow->addWidget(m_daySelector);
    dayRow->addWidget(new QLabel(QStringLiteral("天"), days));
    dayRow->addWidget(new QLabel(QStringLiteral("名称"), days));
    dayRow->addWidget(m_xingqiName);
    dayRow->addWidget(new QLabel(QStringLiteral("简称"), days));
    dayRow->addWidget(m_xingqiJiancheng);
    auto* buttonRow = new QHBoxLayout;
    // The loop makes one button per pair and calls the member through its pointer, so a command is
    // added by adding a pair here.
    const std::pair<QString, void (CSchoolInfoView::*)()> commands[] = {
        {QStringLiteral("增加"), &CSchoolInfoView::OnBnClickedAddXingqi},
        {QStringLiteral("修改"), &CSchoolInfoView::OnBnClickedModifyXingqi},
        {QStringLiteral("删除"), &CSchoolInfoView::OnBnClickedDeleteXingqi},
        {QStringLiteral("上移"), &CSchoolInfoView::OnBnClickedXingqiUp},
        {QStringLiteral("下移"), &CSchoolInfoView::OnBnClickedXingqiDown}};
    for (const auto& [text, handler] : commands) {
        auto* b = SmallButton(text, days);
        buttonRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, GuardSlot([this, h = handler](bool) { (this->*h)(); }));
    }
    buttonRow->addStretch(1);
    connect(setDays, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedSetDays(); }));
    daysLayout->addLayout(cycleRow);
    daysLayout->addLayout(dayRow);
    // The base's list goes in this group and takes the spare height between the day row and the
    // buttons.
    daysLayout->addWidget(List(), 1);
    daysLayout->addLayout(buttonRow);

    auto* left = new QVBoxLayout;
    left->addWidget(term);
    left->addWidget(kejie);
    left->addWidget(days, 1);
    m_grid = new CSchoolTSCtrl(Content());
    // Cell events go to OnSchoolTSButton, which acts only on toggles.
    connect(m_grid, &CSchoolTSCtrl::cellEvent, this, GuardSlot([this](const CellEvent& e) { OnSchoolTSButton(e); }));
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(m_grid, 1);
    SetBody(body);

    auto* confirm = AddButton(QStringLiteral("确认更改"), [this] { OnBnClickedConfirm(); });
    confirm->setDefault(true);
    m_tooltip->AddTool(m_kaixue, QStringLiteral("请把日期务必设置成本学期第一周的第一天."), kTipDelayMs);
    m_tooltip->AddTool(m_days, QStringLiteral("例如:设置为7天则表示一周为7天,即7天一轮回."), kTipDelayMs);
    m_tooltip->AddTool(m_jiancheng, QStringLiteral("例如:当打印代课通知书时,落款为:\"学校简称\"+教导处."),
                       kTipDelayMs);
    // Each row's item data holds its day number, which SelectedDays and Apply read back.
    SetColumns({{QStringLiteral("第几天"), 120, true}, {QStringLiteral("全称"), 120, true}, {QStringLiteral("简称"), 120, true}});
}

CSchoolInfoView::~CSchoolInfoView() = default;

void CSchoolInfoView::OnInitialUpdate() {
    // m_edit must exist before the base fill below, since ListRows gives no rows while it is null.
    // With no document it stays null, and every handler then returns early.
    if (g_pCourseDoc) m_edit = std::make_unique<SchoolEdit>(g_pCourseDoc->GetSchoolInfo());
    CEntryListView::OnInitialUpdate();  // fills the weekday list
    if (!m_edit) return;
    // Order matters here: RefreshTSMarks walks the buttons that RebuildGrid made, and
    // UpdateMinimumSize reads where the grid ended up.
    ShowValues();
    FillDaySelector();
    RebuildGrid();
    RefreshTSMarks();
    UpdateMinimumSize();
}

std::vector<EntryRow> CSchoolInfoView::ListRows() const {
    return m_edit ? WeekdayRows(m_edit->ShownXingqi()) : std::vector<EntryRow>{};
}

void CSchoolInfoView::ShowValues() {
    // m_showing makes OnEnChangeKejieNum return at once while the stored counts are written into
    // the edits.
    m_showing = true;
    const jgSchoolInfo& info = m_edit->Edit().info;
    const std::array<int, 4> counts = KejieNums(info);
    for (int w = 0; w < 4; ++w) m_kejie[w]->SetValue(counts[static_cast<std::size_t>(w)]);
    m_days->SetValue(info.WeekDayNum);
    m_jiancheng->setText(ToQString(info.SchoolJiancheng));
    m_courseName->setText(ToQString(info.CourseName));
    m_schoolName->setText(ToQString(info.SchoolName));
    // m_termShown keeps the date as converted for display. Confirm hands it to TermStartFromPicker
    // together with the picked date.
    m_termShown = TermStartToShow(info.KaixueRiqi);
    m_kaixue->setDate(ToQDate(m_termShown));
    m_showing = false;
}

void CSchoolInfoView::FillDaySelector() {
    // The blocker keeps clear and addItem from sending index-change signals.
    const QSignalBlocker block(m_daySelector);
    m_daySelector->clear();
    for (int d : DaySelectorEntries(m_edit->Edit().info.WeekDayNum)) m_daySelector->addItem(QString::number(d), d);
    // No day is preselected: index -1 makes OnBnClickedAddXingqi pass no day to AddWeekday.
    m_daySelector->setCurrentIndex(-1);
}

// The grid is rebuilt from the pending edit, so uncommitted weekday and period changes show in it.
void CSchoolInfoView::RebuildGrid() { m_grid->ChushiHuaCtrl(m_edit->Edit()); }

void CSchoolInfoView::RefreshTSMarks() {
    // New cells come out 要排: every mark is set from the current slots.
    for (CSchoolTSButton* b : m_grid->buttons) {
        b->yaopai = ContainsTimeslice(m_edit->CurrentSlots(), b->GetTimeslice()) ? 1 : 0;
        b->update();
    }
}

void CSchoolInfoView::resizeEvent(QResizeEvent* e) {
    CEntryListView::resizeEvent(e);
    UpdateMinimumSize();
}

// From the document's working structure, so it follows a commit; the grid's place is read
// after the layout has run.
void CSchoolInfoView::UpdateMinimumSize() {
    if (!Document() || !m_edit) return;
    if (Content()->layout()) Content()->layout()->activate();
    const SchoolStructure school = Document()->GetSchoolInfo();
    const QPoint at = m_grid->mapTo(Content(), QPoint(0, 0));
    // For example, a grid at x=300 with 7 weekdays needs 300 + 60*7 + 36 = 756, which is under
    // 900, so the width stays 900.
    const int width = std::max(kMinWidth, at.x() + kDayWidth * school.xingqi.GetCount() + kHeadingWidth);
    const int height = std::max(kMinHeight, at.y() + m_grid->GetCtrlHeight(school, kRowHeight));
    SetVirtualSize(width, height);
}

std::vector<int> CSchoolInfoView::SelectedDays() const {
    std::vector<int> days;
    // Each selected row's item data is parsed as an int; text that is not a number gives 0.
    for (int row : List()->SelectedRows()) days.push_back(List()->GetItemData(row).toString().toInt());
    return days;
}

void CSchoolInfoView::Apply(const SchoolEditOutcome& outcome) {
    // A non-empty message is shown first, whatever else the outcome asks for.
    if (!outcome.message.empty()) Tell(outcome.message);
    if (outcome.refillDays) FillDaySelector();
    // Without rebuild, the grid, marks and list stay as they are, and selectDay is ignored.
    if (!outcome.rebuild) return;
    RebuildGrid();
    RefreshTSMarks();
    // FillList reads ListRows, so the list shows the pending weekdays.
    FillList();
    if (outcome.selectDay < 0) return;
    // Selects each row whose day number equals selectDay.
    for (int row = 0; row < List()->GetItemCount(); ++row)
        if (List()->GetItemData(row).toString().toInt() == outcome.selectDay) List()->SelectRow(row);
}

void CSchoolInfoView::OnSchoolTSButton(const CellEvent& event) {
    // CellChanged gets true only when the event's state is 1.
    if (!m_edit || event.code != cellcode::kSchoolToggled) return;
    m_edit->CellChanged(Timeslice{event.day, event.period, event.wubie}, event.state == 1);
}

void CSchoolInfoView::OnEnChangeKejieNum() {
    if (!m_edit || m_showing) return;
    // Starts from the pending counts, so an edit that holds no value keeps its stored count.
    std::array<int, 4> counts = KejieNums(m_edit->Edit().info);
    for (int w = 0; w < 4; ++w)
        if (const auto v = m_kejie[w]->Value()) counts[static_cast<std::size_t>(w)] = *v;
    Apply(m_edit->ApplyKejieNum(counts));
}

void CSchoolInfoView::OnBnClickedAddXingqi() {
    if (!m_edit) return;
    std::optional<int> day;
    // Index -1 (nothing chosen) sends no day; otherwise the item's stored day number is sent.
    if (m_daySelector->currentIndex() >= 0) day = m_daySelector->currentData().toInt();
    Apply(m_edit->AddWeekday(day, ToStdString(m_xingqiName->text()), ToStdString(m_xingqiJiancheng->text())));
}

void CSchoolInfoView::OnBnClickedModifyXingqi() {
    if (!m_edit) return;
    // Passes all selected days and both texts; the outcome from SchoolEdit says what changed.
    Apply(m_edit->ModifyWeekday(SelectedDays(), ToStdString(m_xingqiName->text()),
                                ToStdString(m_xingqiJiancheng->text())));
}

void CSchoolInfoView::OnBnClickedDeleteXingqi() {
    if (m_edit) Apply(m_edit->DeleteWeekdays(SelectedDays()));
}

void CSchoolInfoView::OnBnClickedXingqiUp() {
    if (m_edit) Apply(m_edit->MoveWeekday(SelectedDays(), true));
}

void CSchoolInfoView::OnBnClickedXingqiDown() {
    if (m_edit) Apply(m_edit->MoveWeekday(SelectedDays(), false));
}

void CSchoolInfoView::OnBnClickedSetDays() {
    if (!m_edit) return;
    // A days value that Read cannot give leaves the cycle length unchanged.
    const std::optional<int> days = m_days->Read();
    if (!days) return;
    Apply(m_edit->SetDays(*days));
}

void CSchoolInfoView::OnBnClickedConfirm() {
    if (!m_edit || !Document()) return;
    // A bad days value stops the commit with nothing handed over.
    const std::optional<int> days = m_days->Read();
    if (!days) return;
    SchoolFields fields;
    fields.schoolName = ToStdString(m_schoolName->text());
    fields.schoolJiancheng = ToStdString(m_jiancheng->text());
    fields.courseName = ToStdString(m_courseName->text());
    const QDate picked = m_kaixue->date();
    // TermStartFromPicker merges the picked date with the shown start, so the picked date is not
    // sent as is.
    fields.kaixueRiqi = TermStartFromPicker(m_termShown, picked.year(), picked.month(), picked.day());
    // The counts come from the pending edit rather than from the four edits.
    fields.kejieNum = KejieNums(m_edit->Edit().info);
    fields.weekDayNum = *days;
    m_edit->Commit(*Document(), fields);
    // The committed start becomes the shown date for the next confirm.
    m_termShown = fields.kaixueRiqi;
    // Recomputed after the commit, since UpdateMinimumSize reads the document.
    UpdateMinimumSize();
}
