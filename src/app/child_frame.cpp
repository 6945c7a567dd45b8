/*
 * Relays the document's hints and initial update to the frame's widget when that widget is a
 * DocumentView, and emits leaving exactly once, whether the frame is closed or destroyed first.
 * The placeholder view shows the command's placeholder text centred and wrapped.
 */
#include "app/child_frame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "app/command_table.h"
#include "platform/qt/qt_text.h"

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setUpdatesEnabled(false);
}

// A frame destroyed without an accepted close still reports that it is leaving.
CChildFrame::~CChildFrame() { Leave(); }

void CChildFrame::DeliverUpdate(ViewHandle sender, int hint, void* hintObject) {
    if (auto* view = dynamic_cast<DocumentView*>(widget())) view->OnUpdate(sender, hint, hintObject);
}

void CChildFrame::InitialUpdate() {
    if (auto* view = dynamic_cast<DocumentView*>(widget())) view->OnInitialUpdate();
}

void CChildFrame::showEvent(QShowEvent* event) {
    setUpdatesEnabled(true);
    QMdiSubWindow::showEvent(event);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // The base handler decides acceptance first; a refused close emits nothing.
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted()) Leave();
}

void CChildFrame::Leave() {
    if (left_) return;
    left_ = true;
    Q_EMIT leaving(this);
}

CPlaceholderView::CPlaceholderView(const CommandInfo& command, QWidget* parent)
    : QWidget(parent), commandId_(command.id) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(ToQString(PlaceholderText(command)), this);
    label->setObjectName(QStringLiteral("PlaceholderText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
}
