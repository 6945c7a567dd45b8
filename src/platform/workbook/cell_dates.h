#pragma once
// The dates a sheet's cells hold, as both readers judge them: a number whose format shows a
// date or time, and an .xlsx date cell written as ISO 8601 text.
#include <string_view>

#include "platform/cell_value.h"
#include "platform/date_time.h"

// Whether a number format code shows a date or time.
bool IsDateFormatCode(std::string_view code);
bool IsBuiltinDateFormat(int id);
// Excel serial (1900 system) to the automation date.
double ExcelSerialToOleDate(double serial);
// A number shown as a date or time: the date for the years 1900..9999, else the number.
CellValue DateCellValue(double number, bool date1904);
// ISO 8601 "yyyy-mm-dd[Thh:mm[:ss[.fff]]][Z]" or "hh:mm[:ss]", without blanks around it;
// false for anything else.
bool ParseIsoDate(std::string_view s, DateTime& out);
