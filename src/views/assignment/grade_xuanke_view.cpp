/*
 * Runs the grade course entry view: grade, subject and classroom-category boxes, a count edit, the
 * main list of the selected grade's courses, a second list of the selected subject's courses, and
 * a read-only summary. List rows carry a key made of the grade and subject identifiers joined by a
 * tab, and SelectedKeys splits it back for deletion. Box selections count only while their record
 * still exists in the working tables. Document hints refresh the lists and boxes as
 * GradeXuankeRefreshFor decides. Add checks the grade, subject and count before
 * AddGradeXuankeChecked; import and export go through a workbook file.
 */
#include "views/assignment/grade_xuanke_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/integer_edit.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/host.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "platform/workbook/workbook_error.h"
#include "views/assignment/core/course_assignment_rules.h"
#include "views/assignment/core/grade_xuanke_rules.h"
#include "views/assignment/core/grade_xuanke_workbook.h"
#include "views/entry_items.h"

namespace {

// The upper end of the range given to the count edit, whose lower end is 0.
constexpr int kCountArrowsMax = 20;
// The key is split again at its first tab in SelectedKeys.
constexpr char kKeySeparator = '\t';

// A list row's item data: its grade course's key.
std::vector<EntryRow> KeyedRows(const std::vector<GradeXuankeListRow>& rows) {
    std::vector<EntryRow> out;
    out.reserve(rows.size());
    // Grade "g1" and subject "s2" give the key "g1\ts2".
    for (const GradeXuankeListRow& r : rows) out.push_back({r.grade + kKeySeparator + r.subject, r.texts});
    return out;
}

QListWidget* MakeBox(QWidget* parent, const char* name, int width) {
    auto* box = new QListWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Each box allows one selection, always shows its vertical scroll bar and keeps a fixed width.
    box->setSelectionMode(QAbstractItemView::SingleSelection);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFixedWidth(width);
    qor::KeepNamesWhole(*box);
    return box;
}

void FillBox(QListWidget& box, const std::vector<BoxEntry>& entries) {
    // Blocking keeps this refill from running the selection slots, which would otherwise refill
    // the lists while the box is half filled; clearing also drops the selection.
    const QSignalBlocker block(&box);
    box.clear();
    // Entries are inserted in sorted position, so the box order need not follow the order of the
    // vector.
    for (const BoxEntry& e : entries) InsertSortedEntry(box, ToQString(e.text), ToQString(e.id));
}

template <class Table>
std::string ExistingId(const QListWidget& box, const Table& table) {
    const std::string id = SelectedEntryId(box);
    // An identifier whose record is gone, for example a grade deleted before the box was refilled,
    // counts as no selection.
    return !id.empty() && table.FindById(id) >= 0 ? id : std::string();
}

}  // namespace

CGradeXuankeView::CGradeXuankeView(QWidget* parent)
    : CEntryListView(parent),
      m_gradeBox(MakeBox(Content(), "GradeBox", 100)),
      m_subjectBox(MakeBox(Content(), "SubjectBox", 140)),
      m_jiaoshiBox(MakeBox(Content(), "JiaoshiBox", 110)),
      m_countEdit(new CIntegerEdit(Content())),
      m_summary(new QLineEdit(Content())),
      m_subjectList(new CQorListCtrl(Content())) {
    setObjectName(QStringLiteral("CGradeXuankeView"));
    SetRowOrder(RowOrder::Append);
    m_subjectList->setObjectName(QStringLiteral("SubjectList"));
    m_subjectList->SetSingleSelection(true);
    m_countEdit->setObjectName(QStringLiteral("CountEdit"));
    m_countEdit->SetRange(0, kCountArrowsMax);
    m_countEdit->setFixedWidth(70);
    m_summary->setObjectName(QStringLiteral("Summary"));
    // The summary only shows text; the user cannot edit it.
    m_summary->setReadOnly(true);

    // Boxes with their captions at the left; the count over the two lists, the summary below.
    auto* body = new QHBoxLayout;
    auto* boxes = new QGridLayout;
    boxes->addWidget(new CQorStatic(QStringLiteral("年级"), Content()), 0, 0);
    boxes->addWidget(new CQorStatic(QStringLiteral("科目"), Content()), 0, 1);
    boxes->addWidget(new CQorStatic(QStringLiteral("教室(类别)"), Content()), 0, 2);
    boxes->addWidget(m_gradeBox, 1, 0);
    boxes->addWidget(m_subjectBox, 1, 1);
    boxes->addWidget(m_jiaoshiBox, 1, 2);
    boxes->setRowStretch(1, 1);
    boxes->setHorizontalSpacing(10);
    body->addLayout(boxes);
    body->addSpacing(10);
    auto* right = new QVBoxLayout;
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new CQorStatic(QStringLiteral("节数"), Content()));
    countRow->addWidget(m_countEdit);
    countRow->addStretch(1);
    right->addLayout(countRow);
    auto* lists = new QHBoxLayout;
    lists->setSpacing(5);
    lists->addWidget(List(), 1);
    lists->addWidget(m_subjectList, 1);
    right->addLayout(lists, 1);
    right->addSpacing(10);
    right->addWidget(m_summary);
    body->addLayout(right, 1);
    SetBody(body);

    CQorButton* add = AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    add->setDefault(true);
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    AddButton(QStringLiteral("导入"), [this] { OnBnClickedImport(); });
    AddButton(QStringLiteral("导出"), [this] { OnBnClickedExport(); });
    const auto column = [](int c) {
        return Column{QString::fromUtf8(kGradeListColumns[c].title), kGradeListColumns[c].width, true};
    };
    // All five main-list columns come from kGradeListColumns, in its order.
    SetColumns({column(0), column(1), column(2), column(3), column(4)});

    // Only the user's choices run these: every refill blocks the boxes' signals.
    connect(m_gradeBox, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { FillGradeList(); }));
    connect(m_subjectBox, &QListWidget::itemSelectionChanged, this, GuardSlot([this] { FillSubjectList(); }));

    // Every listed hint is registered with its own value, so OnHintRefresh can tell them apart.
    for (int hint : {HINT_GRADEXUANKE_ADD, HINT_GRADEXUANKE_DELETE, HINT_GRADEXUANKE_UPDATE, HINT_GRADEINFO_ADD,
                     HINT_GRADEINFO_DELETE, HINT_GRADEINFO_UPDATE, HINT_SUBJECTINFO_ADD, HINT_SUBJECTINFO_DELETE,
                     HINT_SUBJECTINFO_UPDATE, HINT_JIAOSHIINFO_ADD, HINT_JIAOSHIINFO_DELETE, HINT_JIAOSHIINFO_UPDATE})
        OnHint(hint, [this, hint] { OnHintRefresh(hint); });
}

void CGradeXuankeView::OnInitialUpdate() {
    // The base takes the document and fills the grade list; the rest follows in order.
    CEntryListView::OnInitialUpdate();
    // The subject list's columns are added here, before its first fill.
    for (const ListColumn& c : kSubjectListColumns)
        m_subjectList->AddColumn(QString::fromUtf8(c.title), c.width, Qt::AlignHCenter);
    m_countEdit->SetValue(m_count);
    FillSubjectList();
    // The boxes are filled after the lists, so at that point no grade or subject is selected and
    // both lists are filled for no selection.
    FillGradeBox();
    FillSubjectBox();
    FillJiaoshiBox();
}

std::vector<EntryRow> CGradeXuankeView::ListRows() const {
    const std::string grade = SelectedGrade();
    // No selected grade passes no grade at all rather than an empty identifier.
    return KeyedRows(GradeXuankeRowsByGrade(Document()->Data(),
                                            grade.empty() ? std::nullopt : std::optional<std::string>(grade)));
}

void CGradeXuankeView::OnHintRefresh(int hint) {
    const GradeXuankeRefresh r = GradeXuankeRefreshFor(hint);
    // Each flag is checked on its own, the lists first, then the boxes.
    if (r.lists) FillGradeList();
    if (r.gradeBox) FillGradeBox();
    if (r.subjectBox) FillSubjectBox();
    if (r.jiaoshiBox) FillJiaoshiBox();
}

void CGradeXuankeView::FillGradeList() {
    if (!Document()) return;
    FillList();
    const std::string grade = SelectedGrade();
    // Without a grade the summary keeps its previous text and the count edit is left as it is.
    if (!grade.empty()) {
        m_summary->setText(ToQString(GradeXuankeSummary(Document()->Data(), grade)));
        m_countEdit->SetValue(m_count);  // the count as last read comes back
    }
    // The subject list is refilled too, since it reads the subject box selection against the same
    // data.
    FillSubjectList();
}

void CGradeXuankeView::FillSubjectList() {
    if (!Document()) return;
    const std::string subject = SelectedSubject();
    FillRows(*m_subjectList,
             KeyedRows(GradeXuankeRowsBySubject(Document()->Data(),
                                                subject.empty() ? std::nullopt : std::optional<std::string>(subject))));
}

void CGradeXuankeView::FillGradeBox() { FillBox(*m_gradeBox, GradeBoxEntries(Document()->Data().GradeInfo.working)); }

void CGradeXuankeView::FillSubjectBox() {
    FillBox(*m_subjectBox, SubjectBoxEntries(Document()->Data().SubjectInfo.working));
}

void CGradeXuankeView::FillJiaoshiBox() {
    FillBox(*m_jiaoshiBox, JiaoshiBoxEntries(Document()->Data().JiaoshiInfo.working));
}

std::string CGradeXuankeView::SelectedGrade() const {
    return ExistingId(*m_gradeBox, Document()->Data().GradeInfo.working);
}

std::string CGradeXuankeView::SelectedSubject() const {
    return ExistingId(*m_subjectBox, Document()->Data().SubjectInfo.working);
}

std::string CGradeXuankeView::SelectedJiaoshi() const {
    return ExistingId(*m_jiaoshiBox, Document()->Data().JiaoshiInfo.working);
}

std::vector<std::pair<std::string, std::string>> CGradeXuankeView::SelectedKeys() const {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const std::string& id : SelectedIds()) {
        // An identifier without a tab gives no key and is skipped.
        const std::size_t sep = id.find(kKeySeparator);
        if (sep != std::string::npos) keys.emplace_back(id.substr(0, sep), id.substr(sep + 1));
    }
    return keys;
}

void CGradeXuankeView::OnBnClickedAdd() {
    if (!Document()) return;
    const std::string grade = SelectedGrade();
    if (grade.empty()) {
        HostMessage(kGradeXuankeNoGrade);
        return;
    }
    const std::string subject = SelectedSubject();
    if (subject.empty()) {
        HostMessage(kGradeXuankeNoSubject);
        return;
    }
    // An empty edit stops the add (its message comes from the edit).
    const std::optional<int> count = m_countEdit->Read();
    // The stored count is kept unchanged when the read fails.
    if (!count) return;
    // The count is remembered so later grade selections show it again.
    m_count = *count;
    // No classroom category selected gives an empty identifier, and the add still goes ahead.
    AddGradeXuankeChecked(*Document(), jgGradeXuanke{grade, subject, m_count, SelectedJiaoshi()});
}

void CGradeXuankeView::OnBnClickedDelete() {
    if (!Document()) return;
    // With no row selected an empty key list goes to the delete.
    DeleteGradeXuankeRows(*Document(), SelectedKeys());
}

void CGradeXuankeView::OnBnClickedImport() {
    if (!Document()) return;
    CCourseFileDlg dlg(true, kXlsxDefaultExt, kGradeXuankeWorkbookName, kWorkbookImportFilterWithAll, this);
    // The caption and OK text are set before the dialog runs.
    dlg.m_strCaption = kGradeXuankeImportCaption;
    dlg.m_strOkButton = kGradeXuankeImportOkText;
    // A cancelled dialog imports nothing.
    if (!RunImportDialog(dlg)) return;
    ImportGradeXuankeFile(*Document(), dlg.GetPathName());
}

void CGradeXuankeView::OnBnClickedExport() {
    if (!Document()) return;
    // The workbook is built from the current document data and then handed to the user under the
    // default workbook name.
    ShowWorkbookToUser(BuildGradeXuankeWorkbook(Document()->Data()), kGradeXuankeWorkbookName, this);
}
