/*
 * Hosts a WeeklyGrid on a scroll window's canvas. BuildGrid builds the cells through the caller's
 * factory and then lays them out. Every later viewport resize reaches Relayout, which sizes the
 * canvas from the viewport and lays the grid out on it. The least sizes come from the canvas the
 * grid gives for an empty viewport, plus the frame and, for width, the scroll bar. The lesson
 * operations find the slot's first cell and act only when that cell is a CDisplayCourseButton.
 */
#include "controls/qor_weekly_grid_wnd.h"

#include <QCloseEvent>
#include <QPainter>
#include <QStyle>

#include "controls/display_course_button.h"
#include "controls/qor_draw.h"

// An empty viewport asks for nothing, so CanvasFor returns the grid's own smallest canvas.
int QorWeeklyGridWnd::LeastWidth() const {
    return m_grid.CanvasFor(QSize(0, 0)).width() + 2 * frameWidth() +
           style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QSize QorWeeklyGridWnd::LeastSize() const {
    return {LeastWidth(), m_grid.CanvasFor(QSize(0, 0)).height() + 2 * frameWidth()};
}

QSize QorWeeklyGridWnd::LeastFloatingSize() const {
    constexpr int kPeriodsInSight = 4;
    // Before the first build there are no periods to measure, so the scroll window's own floating
    // size stands.
    if (!m_grid.Built()) return QorScrollWnd::LeastFloatingSize();
    return {LeastWidth(), m_grid.LeastCanvas(kPeriodsInSight).height() + 2 * frameWidth()};
}

QorWeeklyGridWnd::QorWeeklyGridWnd(GridMinimum minimum, QWidget* parent)
    : QorScrollWnd(parent), m_grid(minimum) {}

void QorWeeklyGridWnd::BuildGrid(const SchoolStructure& school, const WeeklyGrid::CellFactory& factory) {
    m_grid.Build(school, Canvas(), factory);
    Relayout();
}

CDisplayCourseButton* QorWeeklyGridWnd::CellAt(int index) const {
    // Out-of-range indexes, including FindButton's -1 for a slot without a cell, give null, and
    // qobject_cast gives null for a cell of another type.
    if (index < 0 || index >= static_cast<int>(m_grid.Cells().size())) return nullptr;
    return qobject_cast<CDisplayCourseButton*>(m_grid.Cells()[index]);
}

void QorWeeklyGridWnd::SetKejieText(int day, int period, int wubie, const STR3_RCT& first,
                                    const STR3_RCT& second, int kind) {
    if (CDisplayCourseButton* b = CellAt(FindButton(day, period, wubie)))
        b->SetKejieText(first, second, kind, true);
}

void QorWeeklyGridWnd::SetKejieCourseAll(int day, int period, int wubie, jgCourseAll lesson) {
    CDisplayCourseButton* b = CellAt(FindButton(day, period, wubie));
    if (!b) return;
    // The stored lesson takes the cell's timeslice, whatever slot the caller's lesson carried.
    lesson.ts = b->GetTimeslice();
    b->lesson = lesson;
}

void QorWeeklyGridWnd::OnSize(QSize) { Relayout(); }

void QorWeeklyGridWnd::Relayout() {
    if (!m_grid.Built()) return;
    // A new canvas size may show or hide a scroll bar, which resizes the viewport and
    // calls back here; lay out again (a few times at most) on the final viewport.
    if (m_inLayout) {
        m_layoutPending = true;
        return;
    }
    m_inLayout = true;
    // Each pass reads the viewport again and stops once no nested call set m_layoutPending. For
    // example, a canvas taller than the viewport adds a vertical scroll bar; that narrows the
    // viewport and calls back here, so a second pass lays out on the narrower viewport.
    for (int round = 0; round < 3; ++round) {
        m_layoutPending = false;
        const QSize canvas = m_grid.CanvasFor(viewport()->size());
        // The scroll sizes are set only when the size differs, so an unchanged canvas causes no
        // further resize callbacks.
        if (canvas != TotalSize()) SetScrollSizes(canvas.width(), canvas.height());
        m_grid.Layout(canvas);
        if (!m_layoutPending) break;
    }
    m_inLayout = false;
    viewport()->update();
}

void QorWeeklyGridWnd::SetThemeBackground(bool on) {
    m_themeBackground = on;
    // The white canvas fill is turned off while the theme paints, so the gradient shows between
    // the cells.
    SetCanvasFillsWhite(!on);
    viewport()->update();
}

void QorWeeklyGridWnd::paintEvent(QPaintEvent* e) {
    if (!m_themeBackground) {
        QorScrollWnd::paintEvent(e);
        return;
    }
    QPainter p(viewport());
    // Filling viewport()->rect() rather than the canvas keeps the gradient still while the cells
    // scroll.
    qor::PaintThemeBackground(p, viewport()->rect(), g_ZhutiInfo.FormBKColor1, g_ZhutiInfo.FormBKColor2);
}

void QorWeeklyGridWnd::closeEvent(QCloseEvent* e) { e->ignore(); }
