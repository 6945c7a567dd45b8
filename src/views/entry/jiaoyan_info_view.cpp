#include "views/entry/jiaoyan_info_view.h"

#include <QLineEdit>

#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/qt_text.h"
#include "views/entry/core/jiaoyan_entry.h"

CJiaoyanInfoView::CJiaoyanInfoView(QWidget* parent) : CEntryListView(parent) {
    setObjectName(QStringLiteral("CJiaoyanInfoView"));
    m_quancheng = AddLineEdit(QStringLiteral("全称"));
    m_jiancheng = AddLineEdit(QStringLiteral("简称"));
    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("修改"), [this] { OnBnClickedModify(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    SetColumns({{QStringLiteral("ID"), 120, true}, {QStringLiteral("全称"), 120, true}, {QStringLiteral("简称"), 120, true}});
    RefillOn({HINT_JIAOYANZUINFO_ADD, HINT_JIAOYANZUINFO_DELETE, HINT_JIAOYANZUINFO_UPDATE});
}

std::vector<EntryRow> CJiaoyanInfoView::ListRows() const { return IdNameRows(Document()->GetJiaoyanzuInfoList()); }

void CJiaoyanInfoView::ShowRow(int row) {
    m_quancheng->setText(List()->GetItemText(row, 1));
    m_jiancheng->setText(List()->GetItemText(row, 2));
}

jgJiaoyanInfo CJiaoyanInfoView::Draft() const {
    return jgJiaoyanInfo{"", ToStdString(m_quancheng->text()), ToStdString(m_jiancheng->text())};
}

void CJiaoyanInfoView::OnBnClickedAdd() {
    if (!Document()) return;
    if (!AddEntry(JiaoyanzuOps(*Document()), Draft())) return;
    m_quancheng->clear();
    m_jiancheng->clear();
    m_quancheng->setFocus();
}

void CJiaoyanInfoView::OnBnClickedModify() {
    if (!Document()) return;
    ModifyEntry(JiaoyanzuOps(*Document()), SelectedIds(), Draft());
}

void CJiaoyanInfoView::OnBnClickedDelete() {
    if (!Document()) return;
    DeleteEntries(JiaoyanzuOps(*Document()), SelectedIds());
}
