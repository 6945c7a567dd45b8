#include "controls/qor_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "controls/control_geometry.h"
#include "controls/qor_draw.h"
#include "document/style_settings.h"

CQorDialog::CQorDialog(QWidget* parent) : QDialog(parent) { qor::FollowThemeText(*this); }

CQorDialog::~CQorDialog() = default;

void CQorDialog::accept() { OnOK(); }

void CQorDialog::reject() { OnCancel(); }

void CQorDialog::OnOK() { QDialog::accept(); }

void CQorDialog::OnCancel() { QDialog::reject(); }

void CQorDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    qor::PaintThemeBackground(p, rect(), g_ZhutiInfo.DlgBKColor1, g_ZhutiInfo.DlgBKColor2);
}

void CQorDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        KeepCaptionAndLayout();
    }
    if (!isModal() && parentWidget()) StandApart();
}

void CQorDialog::KeepCaptionAndLayout() {
    if (!layout() && minimumSize().isNull()) setMinimumSize(size());
    const QFontMetrics fm(font());
    const int caption = qor::CaptionWidth(fm.horizontalAdvance(windowTitle()), fm.height());
    if (maximumWidth() < caption) setMaximumWidth(caption);
    if (minimumWidth() < caption) setMinimumWidth(caption);
    if (width() < caption) resize(caption, height());
}

void CQorDialog::StandApart() {
    QWidget* home = parentWidget()->window();
    std::vector<QRect> taken;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == this || w == home || !w->isVisible() || type == Qt::ToolTip || type == Qt::Popup) continue;
        if (w->parentWidget() && w->parentWidget()->window() == home) taken.push_back(w->frameGeometry());
    }
    const QScreen* s = screen();
    if (taken.empty() || !s) return;
    move(qor::PlaceApart(frameGeometry(), taken, s->availableGeometry(), 10));
}

void CQorDialog::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::NoModifier || (e->modifiers() == Qt::KeypadModifier && e->key() == Qt::Key_Enter)) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // A default or focused push button takes Enter itself; otherwise it means OK.
            const auto buttons = findChildren<QPushButton*>();
            for (QPushButton* b : buttons) {
                if ((b->isDefault() || (b->autoDefault() && b->hasFocus())) && b->isVisible()) {
                    QDialog::keyPressEvent(e);
                    return;
                }
            }
            e->accept();
            OnOK();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}
