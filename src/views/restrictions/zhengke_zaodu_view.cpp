/*
 * Builds the link view: a box of regular subjects and a box of morning-reading subjects beside the
 * list of stored links. Both boxes are filled from ZhengkeZaoduBoxEntries, with kind 1 for the
 * regular box and 2 for the morning box, and refill on any subject hint; link hints refill the
 * list. Add passes the two selected IDs to ZhengkeZaoduAddCheck before the document is written;
 * delete removes the rows selected in the link list.
 */
#include "views/restrictions/zhengke_zaodu_view.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "controls/qor_button.h"
#include "controls/qor_list_ctrl.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "views/assignment/assignment_box_fill.h"
#include "views/entry_items.h"
#include "views/restrictions/core/zhengke_zaodu_rules.h"
#include "views/restrictions/restriction_view_parts.h"

CZhengkeZaoduView::CZhengkeZaoduView(QWidget* parent)
    : CEntryListView(parent),
      m_zhengke(MakeRuleBox(Content(), "ZhengkeBox", 120)),
      m_zaodu(MakeRuleBox(Content(), "ZaoduBox", 120)) {
    setObjectName(QStringLiteral("CZhengkeZaoduView"));
    SetRowOrder(RowOrder::Append);
    auto* body = new QHBoxLayout;
    body->addLayout(CaptionedColumn(Content(), QStringLiteral("正课"), {m_zhengke}));
    body->addLayout(CaptionedColumn(Content(), QStringLiteral("早读"), {m_zaodu}));
    body->addWidget(List(), 1);
    SetBody(body);

    AddButton(QStringLiteral("增加"), [this] { OnBnClickedAdd(); })->setDefault(true);
    AddButton(QStringLiteral("删除"), [this] { OnBnClickedDelete(); });
    // Headings come by index from kZhengkeZaoduColumns, so that table needs at least two entries.
    const auto column = [](int c) { return Column{QString::fromUtf8(kZhengkeZaoduColumns[c]), 120, true}; };
    SetColumns({column(0), column(1)});

    RefillOn({HINT_ZHENGKEZAODU_ADD, HINT_ZHENGKEZAODU_DELETE, HINT_ZHENGKEZAODU_UPDATE});
    for (int hint : {HINT_SUBJECTINFO_ADD, HINT_SUBJECTINFO_DELETE, HINT_SUBJECTINFO_UPDATE})
        OnHint(hint, [this] { FillBoxes(); });
}

// The constructor fills no box; they are first filled here, and FillBoxes returns at once while
// there is no document.
void CZhengkeZaoduView::InitialUpdateHook() { FillBoxes(); }

std::vector<EntryRow> CZhengkeZaoduView::ListRows() const { return ZhengkeZaoduRows(Document()->Data()); }

void CZhengkeZaoduView::FillBoxes() {
    if (!Document()) return;
    // Placed by position: the boxes show pinyin order.
    FillBoxEntries(*m_zhengke, ZhengkeZaoduBoxEntries(Document()->Data(), 1));
    FillBoxEntries(*m_zaodu, ZhengkeZaoduBoxEntries(Document()->Data(), 2));
}

void CZhengkeZaoduView::OnBnClickedAdd() {
    if (!Document()) return;
    // The lambda receives the link built by ZhengkeZaoduAddCheck from the two selections and adds
    // it with a second argument of 1.
    WriteOrTell(ZhengkeZaoduAddCheck(Document()->Data(), SelectedEntryId(*m_zhengke), SelectedEntryId(*m_zaodu)),
              [this](const jgZhengkeZaodu& link) { Document()->AddZhengkeZaodu(link, 1); });
}

void CZhengkeZaoduView::OnBnClickedDelete() {
    if (!Document()) return;
    // The IDs are those of the rows selected in the link list, not the boxes.
    DeleteZhengkeZaoduRows(*Document(), SelectedIds());
}
