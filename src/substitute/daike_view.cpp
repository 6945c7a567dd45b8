/*
 * Shows the substitute records in a virtual list, filtered by substitute, absent teacher, leave
 * types and a date range. The filter fields form a DaikeFilter, and ::FilterDaike applies it to
 * the document's working records to produce m_shown. The list holds no data of its own: it asks
 * RowText and KeyData for each row of m_shown. A document hint either patches m_shown and the list
 * row by row or reruns the filter. Row texts read the m_school and m_types snapshots, which
 * TakeRowTextTables must refresh before the list is reset or changed. The document is read only
 * after OnInitialUpdate has set m_pDoc.
 */
#include "substitute/daike_view.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/exception_guard.h"
#include "controls/modal.h"
#include "controls/name_combo_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_date_time_edit.h"
#include "controls/qor_virtual_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "document/daike_change.h"
#include "platform/globals.h"
#include "platform/qt/qt_text.h"
#include "substitute/add_daike_dlg.h"
#include "substitute/select_qingjia_xingzhi_dlg.h"
#include "views/entry_items.h"

namespace {

// Item data of the 自定义... entry in the leave-type combo; OnCbnSelchangeXingzhi recognises the
// custom choice by it.
constexpr int kCustomData = -200;
// Preferred width of each filter field; FillTeacherCombos also fits the teacher names to it.
constexpr int kFilterWidth = 120;

// A filter field `width` px wide where its row has room, which narrows down to its least
// width where the row has not; the fields narrow by shares of their widths.
void YieldWidth(QWidget& field, int width) {
    // The least width never exceeds width. For example, a size hint of 150 and a width of 120 give
    // a least and a most of 120, so the field stays fixed.
    field.setMinimumWidth(std::min(width, field.minimumSizeHint().width()));
    field.setMaximumWidth(width);
    QSizePolicy policy = field.sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    // QSizePolicy stretch tops out at 255; with the stretch equal to the width, wider fields give
    // up proportionally more room.
    policy.setHorizontalStretch(std::min(width, 255));
    field.setSizePolicy(policy);
}

// A row's item data: the record's key and row number; a date that is not valid as its
// status alone.
QVariant KeyData(const jgDaike& r) {
    const DaikeKey k = KeyOf(r);
    // Packed as four items: the absent teacher, the riqi as a day count when valid or else its
    // status as an int, ts's code, and the row id or an invalid QVariant. KeyFromData depends on
    // exactly this layout.
    return QVariantList{ToQString(k.qTeacher),
                        k.riqi.IsValid() ? QVariant(k.riqi.GetDays()) : QVariant(static_cast<int>(k.riqi.GetStatus())),
                        k.ts.GetCode(), k.rowId ? QVariant(static_cast<qlonglong>(*k.rowId)) : QVariant()};
}
DaikeKey KeyFromData(const QVariant& v) {
    const QVariantList l = v.toList();
    DaikeKey k;
    // Anything but a four-item list, such as the empty data of a row past m_shown, yields a
    // default key.
    if (l.size() != 4) return k;
    k.qTeacher = ToStdString(l[0].toString());
    // A Double in slot 1 marks a valid date. An int status decodes to a null date when it equals
    // Status::Null and to an invalid date otherwise.
    if (l[1].typeId() == QMetaType::Double) k.riqi = DateTime::FromDays(l[1].toDouble());
    else k.riqi = l[1].toInt() == static_cast<int>(DateTime::Status::Null) ? DateTime::MakeNull() : DateTime::MakeInvalid();
    k.ts.SetCode(l[2].toInt());
    // An invalid QVariant in slot 3 leaves rowId empty, mirroring KeyData.
    if (l[3].isValid()) k.rowId = l[3].toLongLong();
    return k;
}

// Inclusive at both ends. OnUpdate treats each hint kind as the consecutive values from its _ADD
// to its _UPDATE.
bool InRange(int hint, int first, int last) { return hint >= first && hint <= last; }

}  // namespace

// The document is not read here, only in OnInitialUpdate. The range starts as 1 January of this
// year to now; OnInitialUpdate later replaces the start.
CDaikeView::CDaikeView(QWidget* parent)
    : CQorFormView(parent),
      m_dTeacher(new QComboBox(Content())),
      m_qTeacher(new QComboBox(Content())),
      m_xingzhi(new QComboBox(Content())),
      m_startEdit(new CQorDateEdit(Content())),
      m_endEdit(new CQorDateEdit(Content())),
      m_list(new CQorVirtualListCtrl(Content())),
      m_zengjia(new CQorButton(QStringLiteral("增加"), Content())),
      m_shanchu(new CQorButton(QStringLiteral("删除"), Content())),
      m_start(DateTime::FromFields(DateTime::Now().GetYear(), 1, 1)),
      m_end(DateTime::Now()) {
    setObjectName(QStringLiteral("CDaikeView"));
    // Several rows can be selected, for deleting and for merged notices.
    m_list->SetSingleSelection(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Texts come from RowText. Each row's item data is its record's key, built on demand in
    // m_shown's GetAtByDTeacher order.
    m_list->SetSource([this](int row, int column) { return RowText(row, column); },
                      [this](int row) {
                          return row < m_shown.GetCount() ? KeyData(m_shown.GetAtByDTeacher(row)) : QVariant();
                      });

    auto* filters = new QHBoxLayout;
    const auto addField = [&](const char* text, QWidget* w, int width) {
        filters->addWidget(new CQorStatic(QString::fromUtf8(text), Content()));
        YieldWidth(*w, width);
        filters->addWidget(w);
        filters->addSpacing(12);
    };
    addField("代课教师", m_dTeacher, kFilterWidth);
    addField("请假教师", m_qTeacher, kFilterWidth);
    addField("代课性质", m_xingzhi, kFilterWidth);
    addField("起始日期", m_startEdit, kFilterWidth);
    addField("结束日期", m_endEdit, kFilterWidth);
    for (QComboBox* c : {m_dTeacher, m_qTeacher}) qor::TipCutNameChoice(*c);
    filters->addStretch(1);

    auto* group = new QGroupBox(QStringLiteral("数据操作"), Content());
    auto* groupRow = new QHBoxLayout(group);
    groupRow->addWidget(m_zengjia);
    groupRow->addWidget(m_shanchu);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(group);
    AddReportButtons(bottom);
    bottom->addStretch(1);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(10, 10, 10, 20);
    layout->addLayout(filters);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
    // Called only once the filters, list and bottom row are in the column. It inserts above the
    // bottom row and into it, and takes the column into the outer layout.
    BuildNoticeControls(*layout, *bottom);
    // Where the view is too narrow for the rows beside the preview, the preview gives up its
    // room first; then the buttons narrow down to their captions and the filter fields to
    // their least widths, so that every command stays in sight. Below that the view scrolls.
    for (CQorButton* b : {m_zengjia, m_shanchu, m_daoru, m_daochu, m_tongjiCanshuButton, m_zhutiao, m_hebing,
                          m_shuaxin, m_yemianBtn, m_fuzhi})
        b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());

    // Connected to activated, which only user picks emit; the programmatic resets in the fill
    // methods also block signals, so they don't refilter on their own.
    connect(m_dTeacher, &QComboBox::activated, this, GuardSlot([this](int) { FilterDaike(); }));
    connect(m_qTeacher, &QComboBox::activated, this, GuardSlot([this](int) { FilterDaike(); }));
    connect(m_xingzhi, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangeXingzhi(); }));
    connect(m_startEdit, &QDateEdit::dateChanged, this, GuardSlot([this](QDate) { OnDateChanged(true); }));
    connect(m_endEdit, &QDateEdit::dateChanged, this, GuardSlot([this](QDate) { OnDateChanged(false); }));
    connect(m_zengjia, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedZengjia(); }));
    connect(m_shanchu, &QPushButton::clicked, this, GuardSlot([this](bool) { OnBnClickedShanchu(); }));
    // Only a selection change that ends with exactly one row selected emits SingleRowSelected; the
    // notice code refreshes the preview on it.
    connect(m_list, &CQorVirtualListCtrl::SelectionChanged, this, GuardSlot([this] {
                if (m_list->SelectedRows().size() == 1) Q_EMIT SingleRowSelected();
            }));
}

CDaikeView::~CDaikeView() = default;

// Order matters here. The columns exist before any fill. The add dialog, notice setup, combos and
// list follow only with a document. The date edits are set with signals blocked, and one
// FilterDaike at the end applies the final state.
void CDaikeView::OnInitialUpdate() {
    CQorFormView::OnInitialUpdate();
    m_pDoc = g_pCourseDoc;
    // Read from Course.ini in the application folder; OnBnClickedTongjiCanshu writes back to the
    // same file.
    LoadDaikeTongjiCanshu(g_strAppDir / "Course.ini", m_tongjiCanshu);
    const struct {
        const char* title;
        int width;
    } columns[] = {{"代课教师", 80}, {"请假教师", 80}, {"课程内容", 245}, {"原因", 200},
                   {"日期", 90},     {"性质", 50},     {"周次", 65},      {"备注", 245}};
    for (const auto& c : columns) m_list->AddColumn(QString::fromUtf8(c.title), c.width, Qt::AlignLeft);
    m_list->SetNameColumn(0);
    m_list->SetNameColumn(1);
    // Without a document the view keeps empty columns and no add dialog; the handlers check m_pDoc
    // or m_addDlg for this.
    if (!m_pDoc) return;
    // Created once and hidden; 增加 shows it again, and OnUpdate passes every hint on to it.
    m_addDlg = new CAddDaikeDlg(this);
    m_addDlg->doc = m_pDoc;
    m_addDlg->Create();
    m_addDlg->hide();
    InitTongzhi();
    FillTeacherCombos();
    FillXingzhiCombo();
    FillDaikeList();
    // Starts under 全部 with every leave type chosen, matching m_chosenAll's initial true.
    m_chosen = m_pDoc->GetQingjiaXingzhiList();
    m_start = DaikeRangeStart(m_pDoc->GetSchoolInfo().info);
    {
        const QSignalBlocker b1(m_startEdit);
        const QSignalBlocker b2(m_endEdit);
        // A range start that is not valid falls back to today. m_end keeps the value set at
        // construction, since the blocked edits emit no dateChanged.
        m_startEdit->setDate(m_start.IsValid() ? ToQDate(m_start) : QDate::currentDate());
        m_endEdit->setDate(QDate::currentDate());
    }
    FilterDaike();
}

// An add or delete hint carrying a DaikeChange is applied row by row. The same hints without one,
// such as the import's HINT_DAIKE_ADD, and the other Daike hints refilter. Leave-type hints
// rebuild the leave combo, and teacher hints the teacher combos.
void CDaikeView::OnUpdate(ViewHandle, int hint, void* hintObject) {
    if (!m_pDoc) return;
    Guarded([&] {
        if ((hint == HINT_DAIKE_ADD || hint == HINT_DAIKE_DELETE) && hintObject)
            ApplyDaikeChange(hint == HINT_DAIKE_ADD, *static_cast<const DaikeChange*>(hintObject));
        else if (InRange(hint, HINT_DAIKE_ADD, HINT_DAIKE_UPDATE))
            FilterDaike();
        else if (InRange(hint, HINT_QINGJIAXINGZHI_ADD, HINT_QINGJIAXINGZHI_UPDATE))
            OnXingzhiChanged();
        else if (InRange(hint, HINT_TEACHERINFO_ADD, HINT_TEACHERINFO_UPDATE))
            FillTeacherCombos();
        if (m_addDlg) m_addDlg->RefreshByHint(hint);
    });
}

// Both combos are refilled with 全部 at index 0 and reset to it, which drops any teacher filter;
// then the list is refiltered.
void CDaikeView::FillTeacherCombos() {
    const TeacherInfoIndex teachers = m_pDoc->GetTeacherInfoList();
    for (QComboBox* c : {m_dTeacher, m_qTeacher}) {
        FillNameCombo(*c, teachers, NameFillOrder::ByPinyin, QStringLiteral("全部"));
        const QSignalBlocker block(c);
        c->setCurrentIndex(0);
        qor::FitNameCombo(*c, kFilterWidth);
        // Rerun with the combo's current maximum width, so the least width and stretch match
        // whatever FitNameCombo left.
        YieldWidth(*c, c->maximumWidth());
    }
    FilterDaike();
}

// The custom entry goes in above 全部. Index -1 leaves the combo showing no choice, while m_chosen
// keeps the set in force.
void CDaikeView::FillXingzhiCombo() {
    FillNameCombo(*m_xingzhi, m_pDoc->GetQingjiaXingzhiList(), NameFillOrder::PinyinAtTop, QStringLiteral("全部"));
    const QSignalBlocker block(m_xingzhi);
    m_xingzhi->insertItem(0, QStringLiteral("自定义..."), kCustomData);
    m_xingzhi->setCurrentIndex(-1);
}

// A custom or single-type choice is kept as it stands; only under 全部 is the set retaken from the
// document and the list refiltered.
void CDaikeView::OnXingzhiChanged() {
    FillXingzhiCombo();
    if (!m_chosenAll) return;
    m_chosen = m_pDoc->GetQingjiaXingzhiList();
    FilterDaike();
}

// A custom choice opens the picker seeded with the current set, and only an accepted picker
// changes it. 全部 takes every type and follows later changes. A record choice narrows the set to
// that one type, unless the type is gone. Any other kind returns without refiltering.
void CDaikeView::OnCbnSelchangeXingzhi() {
    const EntryChoice c = CurrentEntry(*m_xingzhi);
    if (c.kind == EntryChoice::Value && c.value == kCustomData) {
        CSelectQingjiaXingzhiDlg dlg(this);
        dlg.selection = m_chosen;
        dlg.doc = m_pDoc;
        if (RunModal(dlg) != QDialog::Accepted) return;
        m_chosen = dlg.selection;
        m_chosenAll = false;
    } else if (c.kind == EntryChoice::All) {
        m_chosen = m_pDoc->GetQingjiaXingzhiList();
        m_chosenAll = true;
    } else if (c.kind == EntryChoice::Record) {
        const QingjiaXingzhiIndex types = m_pDoc->GetQingjiaXingzhiList();
        const int i = types.FindById(c.id);
        if (i < 0) return;
        m_chosen = QingjiaXingzhiIndex{};
        m_chosen.Insert(types.GetAt(i));
        m_chosenAll = false;
    } else {
        return;
    }
    FilterDaike();
}

void CDaikeView::OnDateChanged(bool start) {
    // start picks both the edit that is read and the bound that is stored.
    const DateTime d = FromQDate((start ? m_startEdit : m_endEdit)->date());
    (start ? m_start : m_end) = d;
    FilterDaike();
}

void CDaikeView::FilterDaike() {
    if (!m_pDoc) return;
    const TeacherInfoIndex teachers = m_pDoc->GetTeacherInfoList();
    // A combo that resolves to no teacher, as under 全部, gives nullopt and so no restriction on
    // that field; a resolved teacher filters by its quancheng.
    const auto name = [&](const QComboBox& c) -> std::optional<std::string> {
        const std::optional<jgTeacherInfo> t = ResolveEntry(c, teachers);
        return t ? std::optional<std::string>(t->quancheng) : std::nullopt;
    };
    // Kept so that ApplyDaikeChange tests added records against this same filter.
    m_filter = DaikeFilter{name(*m_dTeacher), name(*m_qTeacher), m_chosen, m_start, m_end};
    m_shown = DaikeIndex();  // the old rows go before the new ones are built
    m_shown = ::FilterDaike(m_pDoc->Data().Daike.working, m_filter);
    FillDaikeList();
}

// The row-text tables are refreshed before ResetRows, so the redraw reads the current school and
// leave types. Then the preview is cleared if its records left the list.
void CDaikeView::FillDaikeList() {
    if (!m_pDoc) return;
    TakeRowTextTables();
    m_list->ResetRows(m_shown.GetCount());
    DropUnlistedPreview();
}

// Deletions that DaikeDeleteRefilters deems too many refilter at once. Otherwise each record's
// helper returns its row: kDaikeRefilter refilters and abandons the rest, a negative row is
// skipped, and any other row is inserted or removed. Each row is taken after the earlier records
// have already changed m_shown.
void CDaikeView::ApplyDaikeChange(bool added, const DaikeChange& change) {
    if (!added && DaikeDeleteRefilters(change.records.size(), m_shown.GetCount())) {
        FilterDaike();
        return;
    }
    // Refreshed before the first InsertRow or RemoveRow can make the list read row texts.
    TakeRowTextTables();
    const DaikeIndex& working = m_pDoc->Data().Daike.working;
    for (const jgDaike& rec : change.records) {
        const int row = added ? AddShownDaike(m_shown, m_filter, rec) : DeleteShownDaike(m_shown, working, rec);
        if (row == kDaikeRefilter) {
            FilterDaike();
            return;
        }
        if (row < 0) continue;
        if (added)
            m_list->InsertRow(row);
        else
            m_list->RemoveRow(row);
    }
    DropUnlistedPreview();
}

// Copied into members, so RowText reads these snapshots whenever the list asks, without going to
// the document.
void CDaikeView::TakeRowTextTables() {
    m_school = m_pDoc->GetSchoolInfo();
    m_types = m_pDoc->GetQingjiaXingzhiList();
}

QString CDaikeView::RowText(int row, int column) const {
    // Rows outside m_shown give empty text.
    if (row < 0 || row >= m_shown.GetCount()) return {};
    return ToQString(DaikeRowText(m_shown.GetAtByDTeacher(row), column, m_school, m_types));
}

std::vector<DaikeKey> CDaikeView::SelectedKeys() const {
    std::vector<DaikeKey> keys;
    // Keys come back from each row's item data, so GetSelectedDaike finds the records in m_shown
    // by key, not by row number.
    for (int row : m_list->SelectedRows()) keys.push_back(KeyFromData(m_list->GetItemData(row)));
    return keys;
}

void CDaikeView::OnBnClickedZengjia() {
    // The add dialog is modeless; showing, raising and activating it also brings an already open
    // one to the front.
    if (!m_addDlg) return;
    m_addDlg->show();
    m_addDlg->raise();
    m_addDlg->activateWindow();
}

void CDaikeView::OnBnClickedShanchu() {
    if (!m_pDoc) return;
    // Collected first: the hint changes the shown records.
    const DaikeIndex victims = GetSelectedDaike();
    if (victims.GetCount() == 0) return;
    DaikeChange change;
    change.records.reserve(static_cast<std::size_t>(victims.GetCount()));
    for (int i = 0; i < victims.GetCount(); ++i) change.records.push_back(victims.GetAt(i));
    // The document changes before the hint, so the views meet the working table without these
    // records.
    m_pDoc->DeleteDaikeMany(change.records);
    m_pDoc->UpdateAllViews(HINT_DAIKE_DELETE, nullptr, &change);
}
