#include "views/entry/jiaoshi_banji_info_view.h"

#include <QLineEdit>

#include "controls/integer_edit.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/qt/qt_text.h"
#include "views/entry/core/jiaoshi_entry.h"

CJiaoshiBanjiInfoView::CJiaoshiBanjiInfoView(QWidget* parent) : CEntryListView(parent) {
    setObjectName(QStringLiteral("CJiaoshiBanjiInfoView"));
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
    RefillOn({HINT_JIAOSHIBANJIINFO_ADD, HINT_JIAOSHIBANJIINFO_DELETE, HINT_JIAOSHIBANJIINFO_UPDATE});
}

std::vector<EntryRow> CJiaoshiBanjiInfoView::ListRows() const {
    return JiaoshiBanjiRows(Document()->GetJiaoshiBanjiInfoList());
}

void CJiaoshiBanjiInfoView::ShowRow(int row) {
    m_quancheng->setText(List()->GetItemText(row, 1));
    m_jiancheng->setText(List()->GetItemText(row, 2));
    const JiaoshiBanjiInfoIndex rooms = Document()->GetJiaoshiBanjiInfoList();
    const int i = rooms.FindById(ToStdString(List()->GetItemData(row).toString()));
    m_num->SetValue(i >= 0 ? rooms.GetAt(i).num : 0);
}

void CJiaoshiBanjiInfoView::OnBnClickedModify() {
    if (!Document()) return;
    const jgJiaoshiBanjiInfo draft{"", ToStdString(m_quancheng->text()), ToStdString(m_jiancheng->text()), 0};
    ModifyJiaoshiBanji(*Document(), SelectedIds(), draft, [this] { return m_num->Read(); });
}
