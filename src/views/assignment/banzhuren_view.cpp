/*
 * Head-teacher view: the grade and group filters narrow the class and teacher boxes, and 增加 pairs
 * the selected class with the selected teacher through the shared rules. The pair list shows every
 * pair, keyed by class ID. Document hints for classes, teachers and pairs refill only the parts
 * that BanzhurenRefreshFor names. Import and export go through workbooks.
 */
#include "views/assignment/banzhuren_view.h"

#include <QComboBox>
#include <QListWidget>

#include "controls/exception_guard.h"
#include "controls/name_list_fit.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "platform/workbook/workbook_error.h"
#include "views/assignment/assignment_box_fill.h"
#include "views/assignment/core/assignment_boxes.h"
#include "views/assignment/core/banzhuren_rules.h"
#include "views/assignment/core/banzhuren_workbook.h"

namespace {
QListWidget* MakeBox(QWidget* parent) {
    auto* box = new QListWidget(parent);
    box->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both boxes share the same fixed 150 by 180 size and single selection.
    box->setFixedSize(150, 180);
    qor::KeepNamesWhole(*box);
    return box;
}
}  // namespace

CBanzhurenView::CBanzhurenView(QWidget* parent)
    : CEntryListView(parent),
      m_grade(new QComboBox(Content())),
      m_group(new QComboBox(Content())),
      m_banji(MakeBox(Content())),
      m_teacher(MakeBox(Content())) {
    setObjectName(QStringLiteral("CBanzhurenView"));
    m_grade->setFixedWidth(120);
    m_group->setFixedWidth(120);
    AddField(QStringLiteral("年级"), m_grade);
    AddField(QStringLiteral("班级"), m_banji);
    AddField(QStringLiteral("教研组"), m_group);
    AddField(QStringLiteral("教师"), m_teacher);
    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    AddButton(QStringLiteral("导入"), [this] { OnBnClickedImport(); });
    AddButton(QStringLiteral("导出"), [this] { OnBnClickedExport(); });
    SetColumns({{ToQString(kBanzhurenColumns[0].title), kBanzhurenColumns[0].width, true},
                {ToQString(kBanzhurenColumns[1].title), kBanzhurenColumns[1].width, true}});
    SetRowOrder(RowOrder::Append);
    SetVirtualSize(480, 350);
    // Qt emits activated only on a user's pick, not when FillComboEntries refills the combos, so
    // refills do not cascade.
    connect(m_grade, &QComboBox::activated, this, GuardSlot([this](int) { FillBanjiBox(); }));
    connect(m_group, &QComboBox::activated, this, GuardSlot([this](int) { FillTeacherBox(); }));
    // Each listed hint gets its own handler that asks BanzhurenRefreshFor what to refill; for
    // example, HINT_BANJIINFO_UPDATE refills the pair list and the class box but not the teacher
    // box.
    for (int hint : {HINT_BANJIINFO_ADD, HINT_BANJIINFO_DELETE, HINT_BANJIINFO_UPDATE, HINT_TEACHERINFO_ADD,
                     HINT_TEACHERINFO_DELETE, HINT_TEACHERINFO_UPDATE, HINT_BANZHUREN_ADD, HINT_BANZHUREN_DELETE,
                     HINT_BANZHUREN_UPDATE}) {
        OnHint(hint, [this, hint] {
            const BanzhurenRefresh r = BanzhurenRefreshFor(hint);
            if (r.pairs) FillList();
            if (r.classes) FillBanjiBox();
            if (r.teachers) FillTeacherBox();
        });
    }
}

void CBanzhurenView::InitialUpdateHook() {
    // The filters are filled once; their entries carry identifiers, so a grade or group
    // deleted later filters to an empty list.
    FillComboEntries(*m_grade, GradeFilterEntries(Document()->Data()));
    FillComboEntries(*m_group, GroupFilterEntries(Document()->Data()));
    FillBanjiBox();
    FillTeacherBox();
}

std::vector<EntryRow> CBanzhurenView::ListRows() const {
    std::vector<EntryRow> rows;
    for (const BanzhurenListRow& r : BanzhurenRows(Document()->Data()))
        rows.push_back({r.pair.banji, {r.banjiName, r.teacherName}});
    return rows;
}

void CBanzhurenView::FillBanjiBox() {
    // Without a document there is nothing to fill, and the box is left as it is.
    if (!Document()) return;
    // ComboFilter turns the grade combo's current entry into the optional grade that narrows the
    // entries.
    FillBoxEntries(*m_banji, ClassBoxEntries(Document()->Data(), ComboFilter(*m_grade)));
}

void CBanzhurenView::FillTeacherBox() {
    if (!Document()) return;
    FillBoxEntries(*m_teacher, TeacherBoxEntries(Document()->Data(), ComboFilter(*m_group)));
}

void CBanzhurenView::OnBnClickedAdd() {
    if (!Document()) return;
    // With nothing selected in a box, the ID is empty, and the refusal check reports it as no
    // class or no teacher.
    AddBanzhurenChecked(*Document(), SelectedBoxId(*m_banji), SelectedBoxId(*m_teacher));
}

void CBanzhurenView::OnBnClickedDelete() {
    if (!Document()) return;
    // Deletion asks no question; an empty selection gets a message instead.
    DeleteBanzhurenPairs(*Document(), SelectedIds());
}

void CBanzhurenView::OnBnClickedImport() {
    if (!Document()) return;
    CCourseFileDlg dlg(true, kXlsxDefaultExt, kBanzhurenWorkbookName, kWorkbookImportFilterWithAll, this);
    dlg.m_strCaption = kBanzhurenImportCaption;
    dlg.m_strOkButton = kBanzhurenImportOkText;
    // When RunImportDialog returns false, nothing is imported.
    if (!RunImportDialog(dlg)) return;
    ImportBanzhurenFile(*Document(), dlg.GetPathName());
}

void CBanzhurenView::OnBnClickedExport() {
    if (!Document()) return;
    // The workbook is built from the document's data, whatever the filters show.
    ShowWorkbookToUser(BuildBanzhurenWorkbook(Document()->Data()), kBanzhurenWorkbookName, this);
}
