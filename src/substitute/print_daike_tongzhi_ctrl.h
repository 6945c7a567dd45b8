#pragma once
// The notice preview: the last laid-out page on a scrolling canvas, drawn by the same
// routine as the printed one. Shown at its paper's size where the preview is wide enough;
// in a narrower preview the page is laid out again for the shown width, so its text wraps
// inside the preview instead of running past its edge.
#include "controls/qor_scroll_wnd.h"
#include "platform/qt/qt_measurer.h"
#include "substitute/core/daike_tongzhi.h"

class CPrintDaikeTongzhiCtrl : public QorScrollWnd {
    Q_OBJECT
public:
    explicit CPrintDaikeTongzhiCtrl(QWidget* parent = nullptr);

    DAIKETONGZHIYEMIAN GetYemian() const { return m_yemian; }
    // Takes the page, lays it out and repaints.
    void SetYemian(const DAIKETONGZHIYEMIAN& page);
    // Stores the page's text area, lays the page out and repaints.
    void SetMargins(int left, int top, int right, int bottom);
    // The paper in screen pixels, called before SetMargins when the page settings change.
    void SetPaperSize(int width, int height);
    // Where the page is laid out: its own text area while the preview is hidden or shows
    // the paper's whole width, else an area as wide as the shown part.
    Rect ShownArea() const;

    // The screen resolution of the page; tests pin it (0: the widget's logical DPI).
    void SetDpi(int dpiX, int dpiY);
    int DpiX() const;
    int DpiY() const;
    QtMeasurer Measurer() const { return QtMeasurer(nullptr, DpiX(), DpiY()); }

    DAIKETONGZHIYEMIAN m_yemian;

protected:
    void OnDraw(QPainter& painter) override;
    void OnSize(QSize viewport) override;
    void showEvent(QShowEvent* e) override;

private:
    // Lays the page out in ShownArea and sizes the canvas to it.
    void Relayout();

    QSize m_paper{0, 0};
    int m_laidOutFor = -1;  // the shown width of the last layout
    int m_dpiX = 0;
    int m_dpiY = 0;
};
