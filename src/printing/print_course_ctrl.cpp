/*
 * A scrolling preview that keeps its own copy of the print flags and of the page. SetPrintCanshu
 * stores the flags in both, refits the page's fonts with a measurer at the control's DPI and
 * repaints; OnDraw paints the window colour, then the page at scale 1.
 */
#include "printing/print_course_ctrl.h"

#include <QPainter>

#include "platform/qt/qt_canvas.h"

CPrintCourseCtrl::CPrintCourseCtrl(QWidget* parent) : QorScrollWnd(parent) {
    setObjectName(QStringLiteral("CPrintCourseCtrl"));
    SetCanvasFillsWhite(false);
}

void CPrintCourseCtrl::SetPrintCanshu(const PRINTCANSHU& canshu) {
    m_canshu = canshu;
    m_doc.canshu = canshu;
    FitFonts();
    Canvas()->update();
}

void CPrintCourseCtrl::FitFonts() { m_doc.FitFonts(Measurer()); }

void CPrintCourseCtrl::SetDpi(int dpiX, int dpiY) {
    m_dpiX = dpiX;
    m_dpiY = dpiY;
}

int CPrintCourseCtrl::DpiX() const { return m_dpiX > 0 ? m_dpiX : logicalDpiX(); }
int CPrintCourseCtrl::DpiY() const { return m_dpiY > 0 ? m_dpiY : logicalDpiY(); }

void CPrintCourseCtrl::OnDraw(QPainter& painter) {
    painter.fillRect(Canvas()->rect(), palette().color(QPalette::Window));
    QtCanvas canvas(painter);
    DrawCourseBiao(canvas, m_doc, m_canshu, 1.0);
}
