/*
 * Base of the floating report windows: a tool window that shows without taking activation, with
 * one single-selection list filling it. Enter does nothing and Esc only emits closeRequested.
 * closeEvent forwards a visible close to OnCancel and lets it through only once the owner has
 * hidden the window.
 */
#include "views/assignment/floating_list_dialog.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "controls/qor_list_ctrl.h"

CFloatingListDialog::CFloatingListDialog(CCourseDoc* doc, QWidget* parent, const QString& title)
    : CQorDialog(parent), m_pDoc(doc), m_list(new CQorListCtrl(this)) {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(title);
    setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    m_list->SetSingleSelection(true);
    resize(380, 360);
}

CFloatingListDialog::~CFloatingListDialog() = default;

void CFloatingListDialog::OnOK() {}

void CFloatingListDialog::OnCancel() { Q_EMIT closeRequested(); }

void CFloatingListDialog::closeEvent(QCloseEvent* e) {
    // A hidden window, for example one closed with the application, closes at once.
    if (!isVisible()) {
        e->accept();
        return;
    }
    OnCancel();
    // The owner may have hidden it; a refused close of a visible window would stop the
    // application from quitting.
    e->setAccepted(!isVisible());
}

void CFloatingListDialog::SelectRowByName(const QString& name) {
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        // Only an exact match of the column-0 text counts, and the first match wins.
        if (m_list->GetItemText(row, 0) != name) continue;
        m_list->SelectRow(row);
        // EnsureVisible scrolls only when the row is off screen.
        m_list->scrollToItem(m_list->item(row, 0), QAbstractItemView::EnsureVisible);
        return;
    }
}
