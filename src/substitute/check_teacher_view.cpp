/*
 * Runs the view that lists, for the periods marked in the picker, the teachers with a lesson at
 * every one of them and the teachers with a lesson at none. OnInitialUpdate binds the document and
 * the mini-timetable manager, builds the picker from the school and fills both group combos. The 检
 * 测 button collects the marked slots into m_kejie, splits the teachers into m_youke and m_wuke,
 * and then rebuilds both lists. Each combo rebuilds only its own list from the stored table, and
 * picking a row opens that teacher's mini timetable. Every list rebuild also recomputes the
 * scrollable size, because a wider list shifts the picker sideways.
 */
#include "substitute/check_teacher_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

#include "controls/add_daike_course_ctrl.h"
#include "controls/exception_guard.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "platform/host.h"
#include "platform/qt/qt_text.h"
#include "substitute/core/check_teacher.h"
#include "substitute/core/view_areas.h"
#include "views/entry_items.h"

namespace {
constexpr int kRowHeight = 40;
constexpr int kListWidth = 300;
// The three column widths added in the constructor (80 + 80 + 130 = 290); FillList measures how
// far the columns have grown past this.
constexpr int kColumnsWidth = 80 + 80 + 130;
}  // namespace

// Every widget is created with Content() as parent, so the body layout built below can hold it and
// Qt deletes it with the view.
CCheckTeacherView::CCheckTeacherView(QWidget* parent)
    : CQorFormView(parent),
      m_picker(new CAddDaikeCourseCtrl(Content())),
      m_youkeCombo(new QComboBox(Content())),
      m_wukeCombo(new QComboBox(Content())),
      m_youkeList(new CQorListCtrl(Content())),
      m_wukeList(new CQorListCtrl(Content())),
      m_check(new CQorButton(QStringLiteral("检  测"), Content())) {
    setObjectName(QStringLiteral("CCheckTeacherView"));
    m_picker->setWindowTitle(QStringLiteral("课节选择"));
    m_picker->setObjectName(QStringLiteral("课节选择"));
    // Both lists get the same columns: 0 全称, 1 教研组, 2 电话. FillList writes cells 1 and 2 by these
    // indexes.
    for (CQorListCtrl* list : {m_youkeList, m_wukeList}) {
        list->setFixedWidth(kListWidth);
        for (const char* title : {"全称", "教研组"}) list->AddColumn(QString::fromUtf8(title), 80, Qt::AlignCenter);
        list->AddColumn(QStringLiteral("电话"), 130, Qt::AlignCenter);
        list->SetNameColumn(0);
    }
    m_youkeCombo->setFixedWidth(110);
    m_wukeCombo->setFixedWidth(110);

    auto* youkeColumn = new QVBoxLayout;
    auto* youkeHead = new QHBoxLayout;
    youkeHead->addWidget(new CQorStatic(QStringLiteral("有课的教师  教研组"), Content()));
    youkeHead->addWidget(m_youkeCombo);
    youkeHead->addStretch(1);
    youkeColumn->addLayout(youkeHead);
    youkeColumn->addWidget(m_youkeList, 1);
    auto* wukeColumn = new QVBoxLayout;
    auto* wukeHead = new QHBoxLayout;
    wukeHead->addWidget(new CQorStatic(QStringLiteral("无课的教师"), Content()));
    wukeHead->addWidget(m_wukeCombo);
    wukeHead->addWidget(m_check);
    wukeHead->addStretch(1);
    wukeColumn->addLayout(wukeHead);
    wukeColumn->addWidget(m_wukeList, 1);
    // The body layout is installed on Content(); UpdateMinimumSize activates it before mapping the
    // picker's position.
    auto* body = new QHBoxLayout(Content());
    body->setContentsMargins(10, 10, 10, 10);
    body->addLayout(youkeColumn);
    body->addLayout(wukeColumn);
    body->addWidget(m_picker, 1);

    // When nothing is marked or there is no document, CheckTeacher leaves the tables untouched, so
    // the two refills show the previous result again.
    connect(m_check, &QPushButton::clicked, this, GuardSlot([this](bool) {
                CheckTeacher();
                FillYoukeList();
                FillWukeList();
            }));
    connect(m_youkeCombo, &QComboBox::currentIndexChanged, this, GuardSlot([this](int) { FillYoukeList(); }));
    connect(m_wukeCombo, &QComboBox::currentIndexChanged, this, GuardSlot([this](int) { FillWukeList(); }));
    // RowSelected hands over a row index; ShowTeacher checks it against the list before reading
    // the ID.
    connect(m_youkeList, &CQorListCtrl::RowSelected, this,
            GuardSlot([this](int row) { ShowTeacher(*m_youkeList, row); }));
    connect(m_wukeList, &CQorListCtrl::RowSelected, this,
            GuardSlot([this](int row) { ShowTeacher(*m_wukeList, row); }));
}

// The manager closes its windows when it is destroyed with the view.
CCheckTeacherView::~CCheckTeacherView() = default;

void CCheckTeacherView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    // The manager gets its owner and document before the null test, so it is set up even without a
    // document; in that case the picker and the combos stay empty.
    m_pDoc = g_pCourseDoc;
    m_xiaokebiao.owner = this;
    m_xiaokebiao.doc = m_pDoc;
    if (!m_pDoc) return;
    // The picker must be built from the school before UpdateMinimumSize asks it for its height and
    // least width.
    m_picker->ChushiHuaCtrl(m_pDoc->GetSchoolInfo());
    FillJiaoyanzuCombo();
    UpdateMinimumSize();
}

// Reads m_pDoc without a test; both callers reach it only after their own null check.
void CCheckTeacherView::UpdateMinimumSize() {
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    const int height = m_picker->GetCtrlHeight(school, kRowHeight);
    m_picker->setMinimumHeight(height);
    // Activating the layout first makes mapTo give the picker's current offset rather than one
    // from before the last width change.
    if (Content()->layout()) Content()->layout()->activate();
    const QPoint at = m_picker->mapTo(Content(), QPoint(0, 0));
    const ViewArea area = AvailabilityMinimumArea(at.x(), at.y(), m_picker->LeastWidth(), height);
    SetVirtualSize(area.width, area.height);
}

void CCheckTeacherView::FillJiaoyanzuCombo() {
    // Both combos list the same groups plus a 全部 entry, which FillList treats like no choice.
    const JiaoyanInfoIndex groups = m_pDoc->GetJiaoyanzuInfoList();
    for (QComboBox* c : {m_youkeCombo, m_wukeCombo})
        FillNameCombo(*c, groups, NameFillOrder::PinyinAtTop, QStringLiteral("全部"));
}

void CCheckTeacherView::CheckTeacher() {
    if (!m_pDoc) return;
    const SchoolStructure school = m_pDoc->GetSchoolInfo();
    // A slot counts as marked only when the picker has a cell for it and that cell's selected
    // value is nonzero; FindButton's -1 for a missing cell answers false.
    m_kejie = CollectKejie(school, [this](const Timeslice& ts) {
        const int i = m_picker->FindButton(ts.day, ts.period, ts.wubie);
        return i >= 0 && m_picker->buttons[static_cast<std::size_t>(i)]->selected != 0;
    });
    if (m_kejie.empty()) {
        HostMessage(kNoKejieChosenText);
        return;
    }
    // Lessons are read from the working timetable, and both tables are replaced only on this path.
    TeacherAvailability result = CheckTeachers(m_pDoc->GetTeacherInfoList(), m_pDoc->Data().CourseAll.working, m_kejie);
    m_youke = std::move(result.busy);
    m_wuke = std::move(result.free);
}

void CCheckTeacherView::FillYoukeList() { FillList(*m_youkeList, m_youke, *m_youkeCombo); }
void CCheckTeacherView::FillWukeList() { FillList(*m_wukeList, m_wuke, *m_wukeCombo); }

void CCheckTeacherView::FillList(CQorListCtrl& list, const TeacherInfoIndex& table, const QComboBox& combo) {
    if (!m_pDoc) return;
    const JiaoyanInfoIndex groups = m_pDoc->GetJiaoyanzuInfoList();
    // No choice, 全部 or a group that is gone: every teacher.
    const std::optional<jgJiaoyanInfo> group = ResolveEntry(combo, groups);
    const std::optional<std::string> filter = group ? std::optional<std::string>(group->ID) : std::nullopt;
    // Blocking the list's signals keeps RowSelected, and with it the opening of a mini timetable,
    // from firing while rows are deleted and reinserted.
    const QSignalBlocker block(&list);
    list.SetRedraw(false);
    list.DeleteAllItems();
    for (const AvailabilityRow& r : AvailabilityRows(table, filter, groups)) {
        // The teacher's ID is stored as the row's data; ShowTeacher reads it back from there.
        const int row = list.InsertItem(list.GetItemCount(), ToQString(r.name), ToQString(r.id));
        list.SetItemText(row, 1, ToQString(r.group));
        list.SetItemText(row, 2, ToQString(r.phone));
    }
    list.SetRedraw(true);
    // The list widens by as much as its name column did; the period picker makes way.
    list.setFixedWidth(kListWidth + list.ColumnsWidth() - kColumnsWidth);
    // Example: columns grown to 330 give 300 + 330 - 290 = 340 pixels, which moves the picker 40
    // to the right, so the scroll area is recomputed.
    UpdateMinimumSize();
}

void CCheckTeacherView::ShowTeacher(CQorListCtrl& list, int row) {
    if (!m_pDoc || row < 0 || row >= list.GetItemCount()) return;
    const std::string id = ToStdString(list.GetItemData(row).toString());
    // A row without an ID is ignored.
    if (id.empty()) return;
    // With a teacher already held, the manager replaces it; otherwise it shows this one.
    if (m_xiaokebiao.TeacherCount() > 0)
        m_xiaokebiao.ReplaceTeacherXiaokebiao(id);
    else
        m_xiaokebiao.ShowTeacherXiaokebiao(id);
}
