#pragma once
// Pieces every exam view shares: the header text of a workbook row or column and the ID
// read back from it, the times of day of the exam plan and the length of an exam.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date_time.h"
#include "platform/workbook/passed_over.h"

class WorkbookSheet;

// name + "\r\n" + id: the text of a workbook heading that names a record.
std::string ExamHeaderText(std::string_view name, std::string_view id);

// A heading as an import reads it: every U+0020 (and U+3000 when `alsoIdeographic`)
// removed anywhere; line breaks stay.
std::string HeadingText(std::string_view text, bool alsoIdeographic);
// The ID at the end of a heading: the last three characters of HeadingText, or the whole
// text when shorter. A heading ending in a line break names no record.
std::string IdFromHeader(std::string_view text, bool alsoIdeographic);

// Whether a record of that ID exists.
using KnownId = std::function<bool(const std::string&)>;
// The ID that the heading of each column from `first` on names (index: the column), read
// once from row 1: empty where it names no `known` record, and such a column is passed over
// as an unknown `what` when its cells below hold something.
std::vector<std::string> ColumnHeadingIds(const WorkbookSheet& sheet, int first, bool alsoIdeographic,
                                          const KnownId& known, std::string_view what, bool noneAtAll,
                                          PassedOver& passed);
// The ID that the heading in column 1 of row r names (U+0020 removed), or empty; then the
// row is passed over as an unknown `what` when its other cells hold something.
std::string RowHeadingId(const WorkbookSheet& sheet, int r, const KnownId& known, std::string_view what,
                         bool noneAtAll, PassedOver& passed);

// A time of day as the exam tables hold it: on 2010-01-01.
DateTime ExamTimeOfDay(int hour, int minute);

// Length from start to end in minutes: hours and minutes of the span, each cut toward
// zero and taken modulo 24 / 60, then hours * 60 + minutes.
int SpanMinutes(const DateTime& start, const DateTime& end);
// "%d 分钟" of SpanMinutes.
std::string SpanMinutesText(const DateTime& start, const DateTime& end);

// What an exam import did: rows added and rows already present (judged against the
// working table as it is at that row, so rows added earlier in the same import count), and
// the places passed over.
struct ExamImportCounts {
    int imported = 0;
    int already = 0;
    PassedOver passed;
};
