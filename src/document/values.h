#pragma once
#include <string>

#include "platform/cell_value.h"
#include "platform/date_time.h"

// Conversions of one database column value or workbook cell. They never fail:
// kinds they do not handle give 0, "UN_KNOW" or an invalid date.

// Integers give their low 32 bits; reals add 0.5 and cut toward zero (clamped, NaN 0);
// text gives its leading decimal number (full-width digits and signs read as ASCII); true
// gives -1; every other kind 0.
int VariantToInt(const CellValue& v);
// Integers "%d" of the low 32 bits; whole reals their integer text, other reals "%.8f";
// dates "%Y-%m-%d    %H:%M:%S"; booleans "TRUE"/"FALSE"; blobs "[BLOB]"; errors "UN_KNOW".
std::string VariantToString(const CellValue& v);
// Numbers are automation dates; text is read year first: "2024-10-15", "2024/10/15",
// "2024.10.15" or "2024年10月15日", the year of up to four digits, month and day with or
// without leading zeros, full-width digits and signs read as ASCII, optionally followed (or
// replaced) by "HH:MM[:SS]" after a blank. The result is rebuilt from its fields, so it carries
// no fraction of a second; anything else gives an invalid date.
DateTime VariantToDate(const CellValue& v);
// A workbook cell's date, for an import: as VariantToDate, but a text's year must have four
// digits and be 1900 or later, as a date cell's (so "120.3.5", an outline number, is none).
DateTime CellToDate(const CellValue& v);

// Reads a text date as VariantToDate does (without the rebuild); invalid when it is none.
DateTime ParseDateTimeText(const std::string& text);

// 1 "正课", 2 "早读", 3 "晚自习", 4 "自习", else "".
std::string GetCourseTypeName(int type);

// Moves half a unit toward zero, then truncates: 2.6 -> 2, 2.4 -> 1, 1.0 -> 0, -2.7 -> -2.
int RoundToInt(double x);
