#pragma once
// The preview of the timetable page: the paper at its size in screen pixels on a scrolling
// canvas, drawn by the same routine as the printed page.
#include "controls/qor_scroll_wnd.h"
#include "platform/qt/qt_measurer.h"
#include "printing/core/print_course_doc.h"

class CPrintCourseCtrl : public QorScrollWnd {
    Q_OBJECT
public:
    explicit CPrintCourseCtrl(QWidget* parent = nullptr);

    // The page the view fills and the preview draws.
    CPrintCourseDoc& Page() { return m_doc; }
    const CPrintCourseDoc& Page() const { return m_doc; }
    const PRINTCANSHU& Canshu() const { return m_canshu; }

    // Copies the flags into the preview and the page, refits the fonts and repaints.
    void SetPrintCanshu(const PRINTCANSHU& canshu);
    // Fits the page's fonts on the screen.
    void FitFonts();

    // The screen resolution of the page; tests pin it (0: the widget's logical DPI).
    void SetDpi(int dpiX, int dpiY);
    int DpiX() const;
    int DpiY() const;
    QtMeasurer Measurer() const { return QtMeasurer(nullptr, DpiX(), DpiY()); }
    // The least height of a cell line under the subject on the screen.
    int LeastCellLine() const { return ::LeastCellLine(Measurer(), DpiY()); }

protected:
    void OnDraw(QPainter& painter) override;

private:
    CPrintCourseDoc m_doc;
    PRINTCANSHU m_canshu;
    int m_dpiX = 0;
    int m_dpiY = 0;
};
