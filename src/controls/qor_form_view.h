#pragma once
#include <QScrollArea>

#include "controls/document_view.h"

class CQorToolTipCtrl;

// Base of the data-entry views: a scrolling form over the theme gradient, which stays
// fixed while the content scrolls, with the view's balloon tooltip. Its child window
// delivers the document's initial update and hints to it.
class CQorFormView : public QScrollArea, public DocumentView {
    Q_OBJECT
public:
    explicit CQorFormView(QWidget* parent = nullptr);
    ~CQorFormView() override;

    // The form on which the view's controls live.
    QWidget* Content() const { return m_content; }
    // Size below which the form scrolls instead of shrinking.
    void SetVirtualSize(int cx, int cy);

    // Called once after the view is created on its document.
    void OnInitialUpdate() override;
    // Called for every update hint of the document, except from the sender itself.
    void OnUpdate(ViewHandle sender, int hint, void* hintObject) override;

    // Public: derived views register their controls on it.
    CQorToolTipCtrl* m_tooltip;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QWidget* m_content;
};
