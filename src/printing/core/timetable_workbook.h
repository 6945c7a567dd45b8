#pragma once
// The timetable pages in a workbook, stacked down the first sheet: per page the title, the
// subtitle, the header row, one row per period and the separator rows, in the page's fonts,
// and one hidden row between pages.
#include <vector>

#include "platform/workbook/workbook.h"
#include "printing/core/print_course_doc.h"

// Row heights in points and column widths in Excel's units per screen pixel of the page.
inline constexpr double kExcelRowPerPixel = 0.7324195833333333;
inline constexpr double kExcelColumnPerPixel = 0.11573061557752311;

// 72 / the screen's vertical DPI; 1 when that is 0.
double ExcelFontScale(int screenDpiY);

// The Excel font of a LogFont: face, size (lfHeight × scale, none when not positive, else
// 1 to 409 points) and bold from 600 on.
FontSpec ExcelFont(const LogFont& lf, double fontScale);

// Rows one page takes (title, subtitle, header, periods, separator rows).
int TimetablePageRows(const CPrintCourseDoc& page);

// One lesson cell with its text lines as runs in their fonts.
void WriteKejieToExcel(Workbook& wb, int row, int col, const COURSEBIAOKEJIE& cell, double fontScale);

// Column widths from `widthPage`, then every page from row 1 on.
void WriteTimetablePages(Workbook& wb, const CPrintCourseDoc& widthPage, const std::vector<CPrintCourseDoc>& pages,
                         double fontScale);
