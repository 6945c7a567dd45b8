/*
 * Creates the head and cell widgets for one school's GridPlan and places them. Build measures how
 * much room 9 pt head fonts need, then creates the widgets in plan order. Layout sets each
 * widget's geometry by that same index from LayoutGrid, and does nothing before Build has run.
 */
#include "controls/weekly_grid.h"

#include <algorithm>

#include "controls/grid_paint.h"
#include "controls/head_static.h"
#include "controls/restricted_static.h"
#include "platform/qt/qt_fonts.h"

namespace {

// The least GDI cell height at which a head font of `face` is 9 pt on a screen of `dpiY`.
int NinePointCellHeight(const char* face, int dpiY) {
    // At 96 dpi this is 9 * 96 / 72 = 12 px.
    const int nine = 9 * dpiY / 72;
    LogFont lf;
    lf.lfFaceName = face;
    // Returns the first GDI height, counting up from there, whose Qt font reaches those pixels; it
    // stops below eight times that height and then returns the pixel size itself.
    for (int h = nine; h < 8 * nine; ++h) {
        lf.lfHeight = h;
        if (FontFromLogFont(lf).pixelSize() >= nine) return h;
    }
    return nine;
}

}  // namespace

WeeklyGrid::WeeklyGrid(GridMinimum minimum) : m_minimum(minimum) {}

// The parent widget owns the heads and cells.
WeeklyGrid::~WeeklyGrid() = default;

void WeeklyGrid::Clear() {
    for (auto* list : {&m_cells, &m_heads})
        for (QWidget* w : *list) {
            w->hide();
            w->deleteLater();
        }
    m_cells.clear();
    m_heads.clear();
    m_plan = GridPlan();
    m_room = GridHeadRoom();
    // Layout ignores the grid until the next Build.
    m_built = false;
}

void WeeklyGrid::Build(const SchoolStructure& school, QWidget* parent, const CellFactory& factory) {
    // Set before Clear, which leaves it as it is, for CanvasFor and LeastCanvas.
    m_school = school;
    Clear();
    m_plan = BuildGridPlan(school);
    // 96 dpi is assumed when there is no parent.
    const int dpiY = parent ? parent->logicalDpiY() : 96;
    m_room = ReadableHeadRoom(m_plan, qor::ScreenMeasurer(), NinePointCellHeight("黑体", dpiY),
                              NinePointCellHeight("仿宋", dpiY));
    for (const GridHead& head : m_plan.heads) {
        QWidget* w = nullptr;
        if (head.kind == GridHeadKind::Corner) {
            w = new CHeadStatic(parent);
        } else {
            auto* s = new CRestrictedStatic(QString::fromStdString(head.text), parent);
            // Layout may turn this first direction.
            s->horizontal = head.vertical ? 0 : 1;
            w = s;
        }
        w->setGeometry(0, 0, 0, 0);
        w->show();
        m_heads.push_back(w);
    }
    // Layout passes over a null cell that the factory returns.
    for (const GridCellSlot& slot : m_plan.cells) m_cells.push_back(factory(slot.ts, slot.scheduled, parent));
    m_built = true;
}

int WeeklyGrid::CtrlHeight(const SchoolStructure& school, int rowHeight) const {
    return GridCtrlHeight(school, rowHeight, m_plan.Separators());
}

QSize WeeklyGrid::CanvasFor(QSize viewport) const {
    const CanvasSize min = GridMinimumCanvas(m_school, m_minimum, m_plan.Separators(), m_room);
    return QSize(std::max(viewport.width(), min.width), std::max(viewport.height(), min.height));
}

QSize WeeklyGrid::LeastCanvas(int periods) const {
    const CanvasSize least = GridMinimumCanvas(m_school, m_minimum, m_plan.Separators(), m_room, periods);
    return {least.width, least.height};
}

void WeeklyGrid::Layout(QSize size) {
    if (!m_built) return;
    const GridLayout layout = LayoutGrid(m_plan, size.width(), size.height(), m_room);
    for (std::size_t i = 0; i < m_heads.size(); ++i) {
        // The layout's heads and cells share the plan's index, the order in which Build filled
        // them.
        m_heads[i]->setGeometry(qor::ToQRect(layout.heads[i]));
        auto* head = qobject_cast<CRestrictedStatic*>(m_heads[i]);
        const int horizontal = layout.vertical[i] ? 0 : 1;
        // Only a head whose direction changed repaints; the corner head fails the cast and is left
        // as it is.
        if (head && head->horizontal != horizontal) {
            head->horizontal = horizontal;
            head->update();
        }
    }
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i]) m_cells[i]->setGeometry(qor::ToQRect(layout.cells[i]));
}
