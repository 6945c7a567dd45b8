#pragma once
// The preview of the bell-schedule page: a bordered scrolling pane that draws the page
// its view owns, with the same routine as the printed sheet.
#include "controls/qor_scroll_wnd.h"

struct tagZUOXISHIJIAN_BIAO;

class CZuoxishijianYuelanView : public QorScrollWnd {
    Q_OBJECT
public:
    explicit CZuoxishijianYuelanView(QWidget* parent = nullptr);

    // The page to draw, owned by the view; nullptr draws nothing.
    void SetPage(const tagZUOXISHIJIAN_BIAO* page);
    const tagZUOXISHIJIAN_BIAO* Page() const { return m_page; }

protected:
    void OnDraw(QPainter& painter) override;

private:
    const tagZUOXISHIJIAN_BIAO* m_page = nullptr;
};
