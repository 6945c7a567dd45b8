/*
 * Lets the user tick leave types from the document's list. Each row shows the ID, full name and
 * short name, and the ID cell carries a checkbox preset from the current selection. The table is
 * filled on the first show, so doc and selection must be set before then. OnOK turns the ticked
 * IDs into a new selection through ApplyTicks, or an empty one when there is no document.
 */
#include "substitute/select_qingjia_xingzhi_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "controls/exception_guard.h"
#include "controls/qor_button.h"
#include "document/course_doc.h"
#include "platform/qt/qt_text.h"
#include "substitute/core/daike_list.h"

CSelectQingjiaXingzhiDlg::CSelectQingjiaXingzhiDlg(QWidget* parent)
    : CQorDialog(parent), m_list(new QTableWidget(this)) {
    setObjectName(QStringLiteral("CSelectQingjiaXingzhiDlg"));
    setWindowTitle(QStringLiteral("选择请假性质"));
    m_list->setColumnCount(3);
    m_list->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("全称"), QStringLiteral("简称")});
    for (int c = 0; c < 3; ++c) m_list->setColumnWidth(c, 120);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells are read-only; only the ID checkboxes change.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    auto* ok = new CQorButton(QStringLiteral("确定"), this);
    auto* cancel = new CQorButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, GuardSlot([this](bool) { accept(); }));
    connect(cancel, &QPushButton::clicked, this, GuardSlot([this](bool) { reject(); }));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(480, 330);
}

void CSelectQingjiaXingzhiDlg::Fill() {
    // Set before the document check, so a dialog shown without a document is not filled again on
    // later shows.
    m_filled = true;
    m_list->setRowCount(0);
    if (!doc) return;
    const QingjiaXingzhiIndex working = doc->GetQingjiaXingzhiList();
    for (int i = 0; i < working.GetCount(); ++i) {
        const jgQingjiaXingzhi& r = working.GetAt(i);
        // Each row is inserted at the top, so entries 0, 1, 2 of the index show as 2, 1, 0 from
        // top to bottom.
        m_list->insertRow(0);
        const QString texts[3] = {ToQString(r.ID), ToQString(r.quancheng), ToQString(r.jiancheng)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignCenter);
            // Only the ID cell is checkable; selecting rows does not tick them.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (c == 0 ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
            if (c == 0) {
                // The ID is kept under UserRole for OnOK to read back.
                item->setData(Qt::UserRole, texts[0]);
                item->setCheckState(selection.FindById(r.ID) >= 0 ? Qt::Checked : Qt::Unchecked);
            }
            m_list->setItem(0, c, item);
        }
    }
}

void CSelectQingjiaXingzhiDlg::showEvent(QShowEvent* e) {
    // Fill runs once, on the first show, through Guarded.
    if (!m_filled) Guarded([this] { Fill(); });
    CQorDialog::showEvent(e);
}

void CSelectQingjiaXingzhiDlg::OnOK() {
    std::vector<std::string> ticked;
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const QTableWidgetItem* item = m_list->item(row, 0);
        // Rows without an ID item are skipped.
        if (item && item->checkState() == Qt::Checked) ticked.push_back(ToStdString(item->data(Qt::UserRole).toString()));
    }
    // The old selection is replaced, not merged.
    selection = doc ? ApplyTicks(doc->GetQingjiaXingzhiList(), ticked) : QingjiaXingzhiIndex{};
    CQorDialog::OnOK();
}
