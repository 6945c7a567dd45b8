#pragma once
// Pushes a grid fill into the weekly grid and into the unplaced-lesson pool.
struct GridFill;
class CDisplayCourseCtrl;
class CDisplayNoCourseCtrl;

// Texts, layout kind and lesson of every cell the fill applies to; the other cells stay.
void ApplyGridFill(CDisplayCourseCtrl& grid, const GridFill& fill);
// With a pool fill: every button replaced by the fill's entries (a refused entry shows
// the pool's message and the rest go on), then laid out. Without one: the pool stays.
void ApplyPoolFill(CDisplayNoCourseCtrl& pool, const GridFill& fill);
