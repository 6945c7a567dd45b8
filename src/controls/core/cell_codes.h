#pragma once
// Control ids and notification codes of the grid cells. Hosts and tests speak in these
// numbers; a cell reports with one code and the control id it was created with.

namespace cellcode {

// Lesson and period-picker cells.
constexpr int kLButtonDown = 5034;  // x, y in the cell
constexpr int kLButtonUp = 5035;    // x, y in the cell
constexpr int kMouseEnter = 5037;   // the cursor entered the cell
constexpr int kMouseLeave = 5038;   // the cursor was found outside after a hover
constexpr int kRButtonDown = 5039;  // x, y in the cell
constexpr int kRButtonUp = 5040;    // x, y in the cell
constexpr int kTagChanged = 5041;   // state = the new tag

}  // namespace cellcode

namespace cellid {

constexpr int kLessonCell = 5055;  // CDisplayCourseButton
constexpr int kPickerCell = 5050;  // CAddDaikeCourseButton
constexpr int kHead = 0xFFFF;      // header cells

}  // namespace cellid

// The key by which grids compare and find cells.
constexpr int CellKey(int day, int period, int wubie) { return day * 100 + wubie * 10 + period; }
