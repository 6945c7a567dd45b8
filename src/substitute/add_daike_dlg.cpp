/*
 * A non-modal dialog for entering substitute lessons. The absent teacher is chosen from a
 * group-filtered list on the left, and that teacher's lessons are drawn into the middle grid,
 * where cells are marked. Alternatively, the manual row supplies class, subject, day, session and
 * period. The right list holds substitute candidates, which the filter button narrows using the
 * checkbox flags. Create must succeed once, with doc set, before any fill runs, and RefreshByHint
 * does nothing until then. Input and Flags turn the screen into values for FilterSubstitutes and
 * CheckAddDaike, and only a passing check reaches AddDaikeRecords.
 */
#include "substitute/add_daike_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/add_daike_course_ctrl.h"
#include "controls/exception_guard.h"
#include "controls/guanli_xiaokebiao.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_date_time_edit.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "document/values.h"
#include "platform/qt/qt_text.h"
#include "views/entry_items.h"

namespace {

// Editable combos get NoInsert so typed text stays in the edit field and never becomes a new
// entry; Input reads that text through currentText.
QComboBox* NewCombo(QWidget* parent, bool editable) {
    auto* c = new QComboBox(parent);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Empty when no entry is current (index -1, as every fill below leaves some combos); otherwise the
// entry's data as int, e.g. a session entry added with data 2 yields 2.
std::optional<int> IntData(const QComboBox& combo) {
    if (combo.currentIndex() < 0) return std::nullopt;
    return combo.currentData().toInt();
}

// Both ends inclusive: InRange(17, 15, 17) is true, InRange(18, 15, 17) is false.
bool InRange(int hint, int first, int last) { return hint >= first && hint <= last; }

}  // namespace

// The five manual-row combos are parented to m_manualRow, so hiding or showing that one row hides
// or shows them all together.
CAddDaikeDlg::CAddDaikeDlg(QWidget* parent)
    : CQorDialog(parent),
      m_xiaokebiao(std::make_unique<CGuanliXiaokebiao>()),
      m_qGroup(NewCombo(this, false)),
      m_qTeachers(new QListWidget(this)),
      m_dGroup(NewCombo(this, false)),
      m_dTeachers(new QListWidget(this)),
      m_grid(new CAddDaikeCourseCtrl(this)),
      m_xingzhi(NewCombo(this, false)),
      m_date(new CQorDateEdit(this)),
      m_reason(new QPlainTextEdit(this)),
      m_remark(new QLineEdit(this)),
      m_manualRow(new QWidget(this)),
      m_banji(NewCombo(m_manualRow, true)),
      m_subject(NewCombo(m_manualRow, true)),
      m_xingqi(NewCombo(m_manualRow, false)),
      m_wubie(NewCombo(m_manualRow, false)),
      m_jieci(NewCombo(m_manualRow, false)),
      m_manual(new CQorCheckBox(QStringLiteral("手动输入"), this)),
      m_merge(new CQorCheckBox(QStringLiteral("合并代课"), this)),
      m_ignore(new CQorCheckBox(QStringLiteral("忽略有课"), this)),
      m_sameGroup(new CQorCheckBox(QStringLiteral("同教研组"), this)),
      m_sameClass(new CQorCheckBox(QStringLiteral("同班级"), this)),
      m_schedulable(new CQorCheckBox(QStringLiteral("是否可排"), this)),
      m_filter(new CQorButton(QStringLiteral("过滤教师"), this)),
      m_add(new CQorButton(QStringLiteral("增加代课"), this)) {
    setObjectName(QStringLiteral("CAddDaikeDlg"));
    setWindowTitle(QStringLiteral("增加代课"));
    setModal(false);
    m_xiaokebiao->owner = this;
    m_grid->setWindowTitle(QStringLiteral("已排课程"));
    // These two flags start checked and reach the search and the check through Flags.
    m_sameClass->setChecked(true);
    m_schedulable->setChecked(true);
    m_date->setDate(QDate::currentDate());
    m_reason->setFixedHeight(44);
    m_qTeachers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dTeachers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_qTeachers->setFixedWidth(110);
    m_dTeachers->setFixedWidth(110);
    qor::KeepNamesWhole(*m_qTeachers);
    qor::KeepNamesWhole(*m_dTeachers);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("被代课教师"), this));
    left->addWidget(m_qGroup);
    left->addWidget(m_qTeachers, 1);
    left->addWidget(m_manual);

    auto* manual = new QHBoxLayout(m_manualRow);
    manual->setContentsMargins(0, 0, 0, 0);
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), m_manualRow); };
    manual->addWidget(label("班级"));
    manual->addWidget(m_banji, 2);
    manual->addWidget(label("科目"));
    manual->addWidget(m_subject, 2);
    manual->addWidget(label("星期"));
    manual->addWidget(m_xingqi, 1);
    manual->addWidget(label("午别"));
    manual->addWidget(m_wubie, 1);
    manual->addWidget(label("第"));
    manual->addWidget(m_jieci, 1);
    manual->addWidget(label("节"));

    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("代课日期"), this), 0, 0);
    bottom->addWidget(m_date, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("代课性质"), this), 1, 0);
    bottom->addWidget(m_xingzhi, 1, 1);
    bottom->addWidget(new QLabel(QStringLiteral("原因"), this), 0, 2);
    bottom->addWidget(m_reason, 0, 3);
    bottom->addWidget(new QLabel(QStringLiteral("备注"), this), 1, 2);
    bottom->addWidget(m_remark, 1, 3);
    bottom->addWidget(m_add, 0, 4, 2, 1);
    bottom->setColumnStretch(3, 1);

    auto* middle = new QVBoxLayout;
    middle->addWidget(m_manualRow);
    middle->addWidget(m_grid, 1);
    middle->addLayout(bottom);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral(" 代课教师"), this));
    right->addWidget(m_dGroup);
    right->addWidget(m_dTeachers, 1);
    for (QWidget* w : {static_cast<QWidget*>(m_merge), static_cast<QWidget*>(m_ignore),
                       static_cast<QWidget*>(m_sameGroup), static_cast<QWidget*>(m_sameClass),
                       static_cast<QWidget*>(m_schedulable), static_cast<QWidget*>(m_filter)})
        right->addWidget(w);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(middle, 1);
    layout->addLayout(right);
    resize(900, 600);
    // The row starts hidden; ApplyShoudongShuru, the last step of Create, then matches it to the
    // checkbox.
    m_manualRow->hide();

    // Selecting an absent teacher redraws the grid, changing a group refills its list, and picking
    // a session rebuilds the period list.
    connect(m_qTeachers, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { GengxinCtrlY(); }));
    connect(m_qGroup, &QComboBox::activated, this, GuardSlot([this](int) { FillQingjiaTeacherList(); }));
    connect(m_dGroup, &QComboBox::activated, this, GuardSlot([this](int) { FillDaikeTeacherList(); }));
    connect(m_dTeachers, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { ShowDaikeTeacherKebiao(); }));
    connect(m_wubie, &QComboBox::activated, this, GuardSlot([this](int) { FillJieciCombo(); }));
    connect(m_manual, &QCheckBox::clicked, this, GuardSlot([this](bool) { ApplyShoudongShuru(); }));
    connect(m_filter, &QPushButton::clicked, this, GuardSlot([this](bool) { FilterDaikeTeachers(); }));
    connect(m_add, &QPushButton::clicked, this, GuardSlot([this](bool) { OnAddDaike(); }));
}

// Closes any small timetable that ShowDaikeTeacherKebiao opened.
CAddDaikeDlg::~CAddDaikeDlg() { m_xiaokebiao->CloseAll(); }

// Runs once, and only once doc is set. Order matters: FillWubieCombo leaves no session current, so
// the FillJieciCombo after it yields an empty period list. FillQingjiaTeacherList's grid redraw
// returns early because the fresh list has no selection.
void CAddDaikeDlg::Create() {
    if (m_created || !doc) return;
    m_created = true;
    m_xiaokebiao->doc = doc;
    m_grid->ChushiHuaCtrl(doc->GetSchoolInfo());
    FillJiaoyanzuCombos();
    FillQingjiaTeacherList();
    FillDaikeTeacherList();
    FillXingzhiCombo();
    FillXingqiCombo();
    FillWubieCombo();
    FillJieciCombo();
    FillBanjiCombo();
    FillSubjectCombo();
    ApplyShoudongShuru();
}

void CAddDaikeDlg::OnCancel() { hide(); }

// Both group combos get the same list with an all entry on top, so either side can show every
// teacher.
void CAddDaikeDlg::FillJiaoyanzuCombos() {
    const JiaoyanInfoIndex groups = doc->GetJiaoyanzuInfoList();
    for (QComboBox* c : {m_qGroup, m_dGroup}) FillNameCombo(*c, groups, NameFillOrder::PinyinAtTop, QStringLiteral("全部"));
}

// Signals are blocked so clearing and refilling fire no itemSelectionChanged. Teachers come in
// pinyin order and are skipped only when a group resolved and differs. Each item keeps the teacher
// ID in UserRole for SelectedTeacher, and the list ends with nothing selected.
void CAddDaikeDlg::FillTeacherList(QListWidget& list, const QComboBox& group) {
    // A group entry whose group is gone counts as all.
    const std::optional<jgJiaoyanInfo> g = ResolveEntry(group, doc->GetJiaoyanzuInfoList());
    const TeacherInfoIndex teachers = doc->GetTeacherInfoList();
    const QSignalBlocker block(&list);
    list.clear();
    for (int i = 0; i < teachers.GetCount(); ++i) {
        const jgTeacherInfo& t = teachers.GetAtByPinyin(i);
        if (g && t.jiaoyanzu != g->ID) continue;
        auto* item = new QListWidgetItem(ToQString(t.quancheng), &list);
        item->setData(Qt::UserRole, ToQString(t.ID));
    }
    list.setCurrentRow(-1);
    list.clearSelection();
}

// GengxinCtrlY returns at once here, since the refilled list has no selection.
void CAddDaikeDlg::FillQingjiaTeacherList() {
    FillTeacherList(*m_qTeachers, *m_qGroup);
    GengxinCtrlY();
}

void CAddDaikeDlg::FillDaikeTeacherList() { FillTeacherList(*m_dTeachers, *m_dGroup); }

// Unlike the group combos, no all entry is added here.
void CAddDaikeDlg::FillXingzhiCombo() {
    FillNameCombo(*m_xingzhi, doc->GetQingjiaXingzhiList(), NameFillOrder::PinyinAtTop);
}

// Days in xuhao order, each carrying its tian value as data; the first day becomes current when
// there is at least one.
void CAddDaikeDlg::FillXingqiCombo() {
    const SchoolStructure school = doc->GetSchoolInfo();
    const QSignalBlocker block(m_xingqi);
    m_xingqi->clear();
    for (int i = 0; i < school.xingqi.GetCount(); ++i) {
        const jgXingqiInfo& d = school.xingqi.GetAtByXuhao(i);
        m_xingqi->addItem(ToQString(d.quancheng), d.tian);
    }
    m_xingqi->setCurrentIndex(m_xingqi->count() > 0 ? 0 : -1);
}

// A session appears only if it has periods, and its data is its index 0–3. With zaodunum 0 and
// mornum 4, the first entry is 上午 with data 1. No session is left current.
void CAddDaikeDlg::FillWubieCombo() {
    const jgSchoolInfo s = doc->GetSchoolInfo().info;
    const QSignalBlocker block(m_wubie);
    m_wubie->clear();
    const int counts[4] = {s.zaodunum, s.mornum, s.aftnum, s.evenum};
    const char* names[4] = {"早读", "上午", "下午", "晚上"};
    for (int w = 0; w < 4; ++w)
        if (counts[w] > 0) m_wubie->addItem(QString::fromUtf8(names[w]), w);
    m_wubie->setCurrentIndex(-1);
}

// Lists periods 1..GetKejieNum for the current session, e.g. 1..4 when it returns 4. With no
// session current the list is empty, and it always ends with no period current, so Input's period
// stays empty until one is picked.
void CAddDaikeDlg::FillJieciCombo() {
    const SchoolStructure school = doc->GetSchoolInfo();
    const QSignalBlocker block(m_jieci);
    m_jieci->clear();
    if (const std::optional<int> w = IntData(*m_wubie))
        for (int p = 1; p <= school.GetKejieNum(*w); ++p) m_jieci->addItem(QString::number(p), p);
    m_jieci->setCurrentIndex(-1);
}

// Classes in ID order; the edit text is cleared so no class appears chosen.
void CAddDaikeDlg::FillBanjiCombo() {
    FillNameCombo(*m_banji, doc->GetBanjiInfoList(), NameFillOrder::ById);
    m_banji->setEditText(QString());
}

// Each entry shows name[type name] and keeps the subject ID as data. Input reads currentText, so a
// chosen entry passes the bracketed type along in subjectText.
void CAddDaikeDlg::FillSubjectCombo() {
    const SubjectInfoIndex subjects = doc->GetSubjectInfoList();
    const QSignalBlocker block(m_subject);
    m_subject->clear();
    for (int i = 0; i < subjects.GetCount(); ++i) {
        const jgSubjectInfo& s = subjects.GetAtByPinyin(i);
        m_subject->addItem(ToQString(s.quancheng + "[" + GetCourseTypeName(s.type) + "]"), ToQString(s.ID));
    }
    m_subject->setCurrentIndex(-1);
    m_subject->setEditText(QString());
}

// Linear scan of the grid cells; nullptr when no cell has that timeslice.
CAddDaikeCourseButton* CAddDaikeDlg::Cell(const Timeslice& ts) const {
    for (CAddDaikeCourseButton* b : m_grid->buttons)
        if (b->GetTimeslice() == ts) return b;
    return nullptr;
}

// The first selected item's ID from UserRole; with single selection there is at most one, and none
// gives empty.
std::optional<std::string> CAddDaikeDlg::SelectedTeacher(const QListWidget& list) const {
    const QList<QListWidgetItem*> items = list.selectedItems();
    if (items.isEmpty()) return std::nullopt;
    return ToStdString(items.front()->data(Qt::UserRole).toString());
}

// Clears every mark first so marks made for the previous teacher do not carry over. It then writes
// texts and lesson only into cells whose apply flag is set, and other cells keep what they showed.
void CAddDaikeDlg::GengxinCtrlY() {
    const std::optional<std::string> teacher = SelectedTeacher(*m_qTeachers);
    if (!teacher || !doc) return;
    for (CAddDaikeCourseButton* b : m_grid->buttons)
        if (b->selected) {
            b->selected = 0;
            b->update();
        }
    for (const AbsentTeacherCell& c : AbsentTeacherCells(*doc, *teacher)) {
        if (!c.texts.apply) continue;
        m_grid->SetKejieText(c.ts.day, c.ts.period, c.ts.wubie, c.texts.text[0], c.texts.text[1], c.texts.kind);
        m_grid->SetKejieCourseAll(c.ts.day, c.ts.period, c.ts.wubie, c.texts.lesson);
    }
}

// Manual entry and grid marks are exclusive: the grid is disabled, and its marks are dropped when
// manual is on, so turning manual off again starts with no marks.
void CAddDaikeDlg::ApplyShoudongShuru() {
    const bool manual = m_manual->isChecked();
    m_manualRow->setVisible(manual);
    m_grid->setEnabled(!manual);
    if (manual)
        for (CAddDaikeCourseButton* b : m_grid->buttons)
            if (b->selected) {
                b->selected = 0;
                b->update();
            }
}

// No selection closes every small timetable. With m_showKebiao off nothing is shown. An already
// open teacher timetable is replaced rather than joined by a second one.
void CAddDaikeDlg::ShowDaikeTeacherKebiao() {
    const std::optional<std::string> teacher = SelectedTeacher(*m_dTeachers);
    if (!teacher) {
        m_xiaokebiao->CloseAll();
        return;
    }
    if (!m_showKebiao) return;
    if (m_xiaokebiao->TeacherCount() > 0)
        m_xiaokebiao->ReplaceTeacherXiaokebiao(*teacher);
    else
        m_xiaokebiao->ShowXiaokebiao(*teacher, 2);
}

// Ignored before Create. The ranges are tried in order and the first match wins, and each
// refreshes only the fills built from that data. A hint in 28..31 refills sessions and then
// periods, because the period list depends on the current session.
void CAddDaikeDlg::RefreshByHint(int hint) {
    if (!m_created) return;
    if (InRange(hint, HINT_QINGJIAXINGZHI_ADD, HINT_QINGJIAXINGZHI_UPDATE)) {
        FillXingzhiCombo();
    } else if (InRange(hint, 15, 17)) {
        FillQingjiaTeacherList();
        FillDaikeTeacherList();
    } else if (InRange(hint, 121, 123)) {
        ShowDaikeTeacherKebiao();
        GengxinCtrlY();
    } else if (InRange(hint, 9, 11)) {
        FillBanjiCombo();
    } else if (InRange(hint, 1, 3)) {
        FillSubjectCombo();
    } else if (InRange(hint, 35, 37)) {
        FillXingqiCombo();
    } else if (InRange(hint, 28, 31)) {
        FillWubieCombo();
        FillJieciCombo();
    }
}

// Absent teacher and date are always filled. Manual mode adds the typed texts and the three
// optional ints. Grid mode instead adds each marked cell's timeslice and lesson, in the grid's
// order.
DaikeInput CAddDaikeDlg::Input() const {
    DaikeInput in;
    in.manual = m_manual->isChecked();
    in.absentTeacherId = SelectedTeacher(*m_qTeachers);
    in.date = FromQDate(m_date->date());
    if (in.manual) {
        in.banjiText = ToStdString(m_banji->currentText());
        in.subjectText = ToStdString(m_subject->currentText());
        in.day = IntData(*m_xingqi);
        in.wubie = IntData(*m_wubie);
        in.period = IntData(*m_jieci);
    } else {
        for (CAddDaikeCourseButton* b : m_grid->buttons)
            if (b->selected) in.marked.push_back({b->GetTimeslice(), b->GetCourseAll()});
    }
    return in;
}

DaikeFlags CAddDaikeDlg::Flags() const {
    DaikeFlags f;
    f.merge = m_merge->isChecked();
    f.ignoreLessons = m_ignore->isChecked();
    f.sameGroup = m_sameGroup->isChecked();
    f.sameClass = m_sameClass->isChecked();
    f.schedulable = m_schedulable->isChecked();
    return f;
}

// When the search returns messages they are shown and the list is left as it was. Otherwise the
// list is replaced by the found IDs in their returned order, silently skipping IDs missing from
// the teacher index, and nothing is left selected.
void CAddDaikeDlg::FilterDaikeTeachers() {
    if (!doc) return;
    const SubstituteSearch found = FilterSubstitutes(Input(), Flags(), *doc);
    if (!found.messages.empty()) {
        ShowDaikeMessages(found.messages);
        return;
    }
    const TeacherInfoIndex teachers = doc->GetTeacherInfoList();
    const QSignalBlocker block(m_dTeachers);
    m_dTeachers->clear();
    for (const std::string& id : found.teacherIds) {
        const int i = teachers.FindById(id);
        if (i < 0) continue;
        auto* item = new QListWidgetItem(ToQString(teachers.GetAt(i).quancheng), m_dTeachers);
        item->setData(Qt::UserRole, ToQString(id));
    }
    m_dTeachers->setCurrentRow(-1);
    m_dTeachers->clearSelection();
}

// Only a record entry in the nature combo supplies a leave type id; any other choice passes
// nullopt. Nothing is written unless the check passes, and the reason text goes through
// ToWindowsLines first.
void CAddDaikeDlg::OnAddDaike() {
    if (!doc) return;
    const EntryChoice type = CurrentEntry(*m_xingzhi);
    const std::optional<std::string> typeId =
        type.kind == EntryChoice::Record ? std::optional<std::string>(type.id) : std::nullopt;
    const DaikeCheck check = CheckAddDaike(Input(), Flags(), SelectedTeacher(*m_dTeachers), typeId, *doc);
    if (!check.Passed()) {
        ShowDaikeMessages(check.messages);
        return;
    }
    AddDaikeRecords(*doc, check.records, check.leaveTypeId, ToWindowsLines(m_reason->toPlainText()),
                    ToStdString(m_remark->text()), check.substituteName, this);
}
