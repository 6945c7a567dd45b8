/*
 * A scroll area whose content widget holds the view's controls and whose viewport paints the
 * form's theme gradient, with a tooltip control relaying from the view; the document update
 * handlers are empty hooks for derived views.
 */
#include "controls/qor_form_view.h"

#include <QPainter>

#include "controls/qor_draw.h"
#include "controls/qor_tooltip_ctrl.h"
#include "document/style_settings.h"

CQorFormView::CQorFormView(QWidget* parent)
    : QScrollArea(parent), m_tooltip(new CQorToolTipCtrl), m_content(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(m_content);
    // The gradient is painted by the viewport; the form and the viewport stay transparent.
    m_content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    qor::FollowThemeText(*this);
    m_tooltip->Create(this);
    m_tooltip->RelayFrom(this);
}

// The tooltip is created without a parent, so the view deletes it itself.
CQorFormView::~CQorFormView() { delete m_tooltip; }

void CQorFormView::SetVirtualSize(int cx, int cy) { m_content->setMinimumSize(cx, cy); }

void CQorFormView::OnInitialUpdate() {}

void CQorFormView::OnUpdate(ViewHandle, int, void*) {}

void CQorFormView::paintEvent(QPaintEvent*) {
    // Painting the viewport rather than the content keeps the gradient still while the content
    // scrolls.
    QPainter p(viewport());
    qor::PaintThemeBackground(p, viewport()->rect(), g_ZhutiInfo.FormBKColor1,
                              g_ZhutiInfo.FormBKColor2);
}
