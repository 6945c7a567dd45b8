/*
 * Copies a ready GridFill into the controls. Each cell marked apply gets its two text lines,
 * layout kind and lesson at its day, period and wubie. The pool is rebuilt only when the fill
 * carries one.
 */
#include "scheduling/grid_fill_apply.h"

#include "controls/core/grid_fill.h"
#include "controls/display_course_ctrl.h"
#include "controls/display_no_course_ctrl.h"

void ApplyGridFill(CDisplayCourseCtrl& grid, const GridFill& fill) {
    for (const GridCellFill& c : fill.cells) {
        if (!c.apply) continue;
        grid.SetKejieText(c.ts.day, c.ts.period, c.ts.wubie, c.text[0], c.text[1], c.kind);
        grid.SetKejieCourseAll(c.ts.day, c.ts.period, c.ts.wubie, c.lesson);
    }
}

void ApplyPoolFill(CDisplayNoCourseCtrl& pool, const GridFill& fill) {
    if (!fill.fillsPool) return;
    pool.RemoveAll();
    for (const PoolFillEntry& e : fill.pool) pool.AddCourse(e.lesson, e.count, e.kind, e.text);
    pool.RecalcLayout();
}
