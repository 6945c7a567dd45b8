#include "views/entry/banji_info_view.h"

#include <QLineEdit>

#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/workbook_qt.h"
#include "views/entry/core/banji_entry.h"

CBanjiInfoView::CBanjiInfoView(QWidget* parent) : CEntryListView(parent) {
    setObjectName(QStringLiteral("CBanjiInfoView"));
    m_quancheng = AddLineEdit(QStringLiteral("全称"));
    m_jiancheng = AddLineEdit(QStringLiteral("简称"));
    m_num = new CIntegerEdit(Content());
    m_num->SetRange(0, 100);
    m_num->SetAllowSign(true);
    m_num->setFixedWidth(80);
    m_num->SetValue(0);
    AddField(QStringLiteral("人数"), m_num);
    AddButton(QStringLiteral("修改"), [this] { OnBnClickedModify(); });
    AddButton(QStringLiteral("导出"), [this] { OnBnClickedExport(); });
    SetColumns({{QStringLiteral("ID"), 120, true},
                {QStringLiteral("全称"), 120, true},
                {QStringLiteral("简称"), 120, true},
                {QStringLiteral("人数"), 120, true}});
    SetRowOrder(RowOrder::Append);
    List()->SetSingleSelection(true);
    RefillOn({HINT_BANJIINFO_ADD, HINT_BANJIINFO_DELETE, HINT_BANJIINFO_UPDATE});
}

std::vector<EntryRow> CBanjiInfoView::ListRows() const { return BanjiRows(Document()->GetBanjiInfoList()); }

void CBanjiInfoView::ShowRow(int row) {
    m_quancheng->setText(List()->GetItemText(row, 1));
    m_jiancheng->setText(List()->GetItemText(row, 2));
    const BanjiInfoIndex classes = Document()->GetBanjiInfoList();
    const int i = classes.FindById(ToStdString(List()->GetItemData(row).toString()));
    m_num->SetValue(i >= 0 ? classes.GetAt(i).num : 0);
}

void CBanjiInfoView::OnBnClickedModify() {
    if (!Document()) return;
    const jgBanjiInfo draft{"", ToStdString(m_quancheng->text()), ToStdString(m_jiancheng->text()), "", 0};
    ModifyBanji(*Document(), SelectedIds(), draft, [this] { return m_num->Read(); });
}

void CBanjiInfoView::OnBnClickedExport() {
    if (!Document()) return;
    ShowWorkbookToUser(BuildBanjiWorkbook(Document()->GetBanjiInfoList()), kBanjiWorkbookName, this);
}
