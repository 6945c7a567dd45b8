#pragma once
#include <QScrollArea>

class CQorToolTipCtrl;

// Base of the data-entry views: a scrolling form over the theme gradient, which stays
// fixed while the content scrolls, with the view's balloon tooltip.
class CQorFormView : public QScrollArea {
    Q_OBJECT
public:
    explicit CQorFormView(QWidget* parent = nullptr);
    ~CQorFormView() override;

    // The form on which the view's controls live.
    QWidget* Content() const { return m_content; }
    // Size below which the form scrolls instead of shrinking.
    void SetVirtualSize(int cx, int cy);

    // Called once after the view is created on its document.
    virtual void OnInitialUpdate();
    // Called for every update hint of the document, except from the sender itself.
    virtual void OnUpdate(const void* sender, int hint, const void* hintObject);

    // Public: derived views register their controls on it.
    CQorToolTipCtrl* m_tooltip;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QWidget* m_content;
};
