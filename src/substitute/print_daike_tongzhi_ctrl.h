#pragma once
// The notice preview: the paper at its size in screen pixels on a scrolling canvas, the
// last laid-out page drawn by the same routine as the printed one.
#include "controls/qor_scroll_wnd.h"
#include "platform/qt/qt_measurer.h"
#include "substitute/core/daike_tongzhi.h"

class CPrintDaikeTongzhiCtrl : public QorScrollWnd {
    Q_OBJECT
public:
    explicit CPrintDaikeTongzhiCtrl(QWidget* parent = nullptr);

    DAIKETONGZHIYEMIAN GetYemian() const { return m_yemian; }
    // Takes the page, lays it out inside its own area and repaints.
    void SetYemian(const DAIKETONGZHIYEMIAN& page);
    // Stores the text area, lays the page out inside it and repaints.
    void SetMargins(int left, int top, int right, int bottom);

    // The screen resolution of the page; tests pin it (0: the widget's logical DPI).
    void SetDpi(int dpiX, int dpiY);
    int DpiX() const;
    int DpiY() const;
    QtMeasurer Measurer() const { return QtMeasurer(nullptr, DpiX(), DpiY()); }

    DAIKETONGZHIYEMIAN m_yemian;

protected:
    void OnDraw(QPainter& painter) override;

private:
    int m_dpiX = 0;
    int m_dpiY = 0;
};
