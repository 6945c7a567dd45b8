/*
 * Lays out the names-only form: two line edits, three buttons wired to the pure virtual handlers,
 * and a three-column list. It gives the template subclass its row display, its name readers and
 * its reset after an add.
 */
#include "views/entry/name_info_view.h"

#include <QLineEdit>

#include "controls/qor_list_ctrl.h"
#include "platform/qt/qt_text.h"

CNameInfoView::CNameInfoView(QWidget* parent) : CEntryListView(parent) {
    m_quancheng = AddLineEdit(QStringLiteral("全称"));
    m_jiancheng = AddLineEdit(QStringLiteral("简称"));
    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); });
    AddButton(QStringLiteral("修改"), [this] { OnBnClickedModify(); });
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    SetColumns({{QStringLiteral("ID"), 120, true}, {QStringLiteral("全称"), 120, true}, {QStringLiteral("简称"), 120, true}});
}

// Column 0 is the ID, so only columns 1 and 2 reach the edits. The handlers get IDs from
// SelectedIds instead.
void CNameInfoView::ShowRow(int row) {
    m_quancheng->setText(List()->GetItemText(row, 1));
    m_jiancheng->setText(List()->GetItemText(row, 2));
}

std::string CNameInfoView::FullName() const { return ToStdString(m_quancheng->text()); }

std::string CNameInfoView::ShortName() const { return ToStdString(m_jiancheng->text()); }

void CNameInfoView::ClearNames() {
    m_quancheng->clear();
    m_jiancheng->clear();
    m_quancheng->setFocus();
}
