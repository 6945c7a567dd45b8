/*
 * Gives the program's dialogs a theme gradient background and sends accept and reject through the
 * virtual OnOK and OnCancel, so an override of those catches every accept and reject. Only on its
 * first show is a dialog widened to fit its caption. After that it floats for its parent when it
 * is modeless, or is kept whole on the screen, unless ServedWindow holds for it.
 */
#include "controls/qor_dialog.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include "controls/control_geometry.h"
#include "controls/floating_window.h"
#include "controls/qor_draw.h"
#include "controls/screen_source.h"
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
        // A modeless dialog floats for the window that opened it; a modal one opens whole on
        // the screen, cut to a screen smaller than it.
        if (!isModal() && parentWidget() && !qor::ServedWindow(*this))
            qor::MakeFloating(*this, *parentWidget());
        else if (!qor::ServedWindow(*this))
            qor::KeepWholeOnScreen(*this);
    }
}

void CQorDialog::KeepCaptionAndLayout() {
    // With no layout and no minimum size, the size at first show becomes the minimum, so the
    // dialog cannot be shrunk below it.
    if (!layout() && minimumSize().isNull()) setMinimumSize(size());
    const QFontMetrics fm(font());
    const int caption = qor::CaptionWidth(fm.horizontalAdvance(windowTitle()), fm.height());
    if (maximumWidth() < caption) setMaximumWidth(caption);
    if (minimumWidth() < caption) setMinimumWidth(caption);
    if (width() < caption) resize(caption, height());
}

void CQorDialog::keyPressEvent(QKeyEvent* e) {
    // Only plain Return or Enter, or keypad Enter, is handled here; any other modifier goes to
    // QDialog.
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
            // Accepted so the key goes no further, then handled as OK.
            e->accept();
            OnOK();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}
