/*
 * Builds the name-and-count form that its subclasses bind to a table: two name edits and a 0..100
 * integer edit above a four-column list, with three buttons that call the subclasses' pure virtual
 * handlers. ShowRow copies a list row's cells back into the edits. The subclasses read the count
 * through ReadCount, and reset the form with ClearNames or FocusCount.
 */
#include "views/entry/counted_info_view.h"

#include <QLineEdit>

#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"

CCountedInfoView::CCountedInfoView(QWidget* parent) : CEntryListView(parent) {
    m_quancheng = AddLineEdit(QStringLiteral("全称"));
    m_jiancheng = AddLineEdit(QStringLiteral("简称"));
    m_count = new CIntegerEdit(Content());
    m_count->SetRange(0, 100);
    m_count->setFixedWidth(80);
    m_count->SetValue(0);
    AddField(QStringLiteral("班级数"), m_count);
    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("修改"), [this] { OnBnClickedModify(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    SetColumns({{QStringLiteral("ID"), 120, true},
                {QStringLiteral("全称"), 120, true},
                {QStringLiteral("简称"), 120, true},
                {QStringLiteral("班级数"), 80, true}});
}

void CCountedInfoView::ShowRow(int row) {
    m_quancheng->setText(List()->GetItemText(row, 1));
    m_jiancheng->setText(List()->GetItemText(row, 2));
    // QString::toInt gives 0 for text that is not a number, so a blank count cell shows as 0.
    m_count->SetValue(List()->GetItemText(row, 3).toInt());
}

std::optional<int> CCountedInfoView::ReadCount() { return m_count->Read(); }

void CCountedInfoView::ClearNames() {
    m_quancheng->clear();
    m_jiancheng->clear();
    m_quancheng->setFocus();
}

void CCountedInfoView::FocusCount() { m_count->setFocus(); }
