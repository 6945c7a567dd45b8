/*
 * Lists the MDI area's visible child windows in creation order, each item holding its window as
 * item data. Activating uses the current item and closes the dialog; closing acts on every
 * selected item and then refills the list.
 */
#include "app/window_list_dlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QMdiSubWindow* WindowOf(const QListWidgetItem* item) {
    // qobject_cast gives nullptr for an item that holds no sub-window, so callers skip it.
    return item ? qobject_cast<QMdiSubWindow*>(item->data(Qt::UserRole).value<QObject*>()) : nullptr;
}
}  // namespace

CWindowListDlg::CWindowListDlg(QMdiArea* area, QWidget* parent) : QDialog(parent), area_(area) {
    setWindowTitle(QStringLiteral("窗口"));
    auto* layout = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list_, 1);
    auto* buttons = new QVBoxLayout;
    auto* activate = new QPushButton(QStringLiteral("激活(&A)"), this);
    auto* close = new QPushButton(QStringLiteral("关闭窗口(&C)"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    // Activate is the default button, so Enter activates the current window and closes the dialog.
    activate->setDefault(true);
    buttons->addWidget(activate);
    buttons->addWidget(close);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(activate, &QPushButton::clicked, this, [this] {
        ActivateSelected();
        accept();
    });
    connect(close, &QPushButton::clicked, this, &CWindowListDlg::CloseSelected);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        ActivateSelected();
        accept();
    });
    Fill();
}

void CWindowListDlg::Fill() {
    list_->clear();
    const QMdiSubWindow* active = area_->activeSubWindow();
    for (QMdiSubWindow* w : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isVisible()) continue;  // closing
        auto* item = new QListWidgetItem(w->windowTitle(), list_);
        item->setData(Qt::UserRole, QVariant::fromValue<QObject*>(w));
        // The active window starts as the current item, so activating at once keeps it in front.
        if (w == active) list_->setCurrentItem(item);
    }
}

void CWindowListDlg::ActivateSelected() {
    if (QMdiSubWindow* w = WindowOf(list_->currentItem())) area_->setActiveSubWindow(w);
}

void CWindowListDlg::CloseSelected() {
    // Guarded pointers: a window deleted while earlier ones close reads as null and is skipped.
    QList<QPointer<QMdiSubWindow>> chosen;
    for (QListWidgetItem* item : list_->selectedItems())
        if (QMdiSubWindow* w = WindowOf(item)) chosen << w;
    for (const auto& w : chosen)
        if (w) w->close();
    // Refilled so that closed windows, which are no longer visible, leave the list.
    Fill();
}
