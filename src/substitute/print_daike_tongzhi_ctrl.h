#pragma once
// The notice preview: the page laid out as it is printed, on a scrolling canvas, drawn by
// the same routine as the printed one and scaled so that its whole width shows (down to
// half size; a narrower preview scrolls sideways).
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
    // The scale the page is drawn at.
    double Scale() const { return m_scale; }

    // The screen resolution of the page; tests pin it (0: the widget's logical DPI).
    void SetDpi(int dpiX, int dpiY);
    int DpiX() const;
    int DpiY() const;
    QtMeasurer Measurer() const { return QtMeasurer(nullptr, DpiX(), DpiY()); }

    DAIKETONGZHIYEMIAN m_yemian;

protected:
    void OnDraw(QPainter& painter) override;
    void OnSize(QSize viewport) override;

private:
    // Lays the page out in its own text area, as the prints do, and fits it to the pane.
    void Relayout();
    // Sizes the canvas to the paper at the scale that fits the pane.
    void FitToPane();

    QSize m_paper{0, 0};
    double m_scale = 1.0;
    int m_dpiX = 0;
    int m_dpiY = 0;
};
