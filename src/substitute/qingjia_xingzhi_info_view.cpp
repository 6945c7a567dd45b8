#include "substitute/qingjia_xingzhi_info_view.h"

#include <QLineEdit>

#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/qt_text.h"
#include "substitute/core/qingjia_entry.h"

CQingjiaXingzhiInfoView::CQingjiaXingzhiInfoView(QWidget* parent) : CEntryListView(parent) {
    setObjectName(QStringLiteral("CQingjiaXingzhiInfoView"));
    m_quancheng = AddLineEdit(QStringLiteral("全称"));
    m_jiancheng = AddLineEdit(QStringLiteral("简称"));
    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("修改"), [this] { OnBnClickedModify(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    SetColumns({{QStringLiteral("ID"), 120, true}, {QStringLiteral("全称"), 120, true}, {QStringLiteral("简称"), 120, true}});
    List()->SetSingleSelection(true);
    RefillOn({HINT_QINGJIAXINGZHI_ADD, HINT_QINGJIAXINGZHI_DELETE, HINT_QINGJIAXINGZHI_UPDATE});
}

std::vector<EntryRow> CQingjiaXingzhiInfoView::ListRows() const {
    return IdNameRows(Document()->GetQingjiaXingzhiList());
}

void CQingjiaXingzhiInfoView::ShowRow(int row) {
    m_quancheng->setText(List()->GetItemText(row, 1));
    m_jiancheng->setText(List()->GetItemText(row, 2));
}

jgQingjiaXingzhi CQingjiaXingzhiInfoView::Draft() const {
    return jgQingjiaXingzhi{"", ToStdString(m_quancheng->text()), ToStdString(m_jiancheng->text())};
}

void CQingjiaXingzhiInfoView::OnBnClickedAdd() {
    if (!Document()) return;
    if (!AddEntry(QingjiaXingzhiOps(*Document()), Draft())) return;
    m_quancheng->clear();
    m_jiancheng->clear();
    m_quancheng->setFocus();
}

void CQingjiaXingzhiInfoView::OnBnClickedModify() {
    if (!Document()) return;
    ModifyEntry(QingjiaXingzhiOps(*Document()), SelectedIds(), Draft());
}

void CQingjiaXingzhiInfoView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteEntries(QingjiaXingzhiOps(*Document()), SelectedIds());
}
