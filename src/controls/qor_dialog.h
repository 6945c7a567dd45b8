#pragma once
#include <QDialog>

// Base of the program's dialogs: the theme's dialog gradient behind transparent labels,
// buttons, check boxes and radios. Enter (or the default button's own accept) calls
// OnOK, Esc and the close box call OnCancel; derived dialogs may refuse either.
// A dialog is never narrower than its caption, one without a layout never smaller than
// it first shows, and a modeless one floats for the window that opened it
// (controls/floating_window.h).
class CQorDialog : public QDialog {
    Q_OBJECT
public:
    explicit CQorDialog(QWidget* parent = nullptr);
    ~CQorDialog() override;

    void accept() override;
    void reject() override;

protected:
    // Base: close with Accepted.
    virtual void OnOK();
    // Base: close with Rejected.
    virtual void OnCancel();

    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void KeepCaptionAndLayout();

    bool m_shown = false;
};
