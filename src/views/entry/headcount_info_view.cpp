/*
 * Builds the rename-and-headcount form: two name edits and a signed 0..100 人数 edit over a
 * four-column list kept in append order, with single selection and only a modify button. ShowRow
 * takes the names from the row's cells, but takes 人数 from the subclass's HeadcountOf, looked up by
 * the ID stored as the row's item data.
 */
#include "views/entry/headcount_info_view.h"

#include <QLineEdit>

#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "platform/qt/qt_text.h"

CHeadcountInfoView::CHeadcountInfoView(QWidget* parent) : CEntryListView(parent) {
    m_quancheng = AddLineEdit(QStringLiteral("全称"));
    m_jiancheng = AddLineEdit(QStringLiteral("简称"));
    m_num = new CIntegerEdit(Content());
    m_num->SetRange(0, 100);
    m_num->SetAllowSign(true);
    m_num->setFixedWidth(80);
    m_num->SetValue(0);
    AddField(QStringLiteral("人数"), m_num);
    AddButton(QStringLiteral("修改"), [this] { OnBnClickedModify(); });
    SetColumns({{QStringLiteral("ID"), 120, true},
                {QStringLiteral("全称"), 120, true},
                {QStringLiteral("简称"), 120, true},
                {QStringLiteral("人数"), 120, true}});
    SetRowOrder(RowOrder::Append);
    List()->SetSingleSelection(true);
}

void CHeadcountInfoView::ShowRow(int row) {
    m_quancheng->setText(List()->GetItemText(row, 1));
    m_jiancheng->setText(List()->GetItemText(row, 2));
    // 人数 is read from the record rather than column 3. HeadcountIn gives 0 when the ID is not in
    // the table.
    m_num->SetValue(HeadcountOf(ToStdString(List()->GetItemData(row).toString())));
}

std::string CHeadcountInfoView::FullName() const { return ToStdString(m_quancheng->text()); }

std::string CHeadcountInfoView::ShortName() const { return ToStdString(m_jiancheng->text()); }
