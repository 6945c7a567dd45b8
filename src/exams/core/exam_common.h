#pragma once
// Pieces every exam view shares: the header text of a workbook row or column (read back as
// record_lookup.h says), the times of day of the exam plan and the length of an exam.
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "platform/workbook/passed_over.h"

// name + "\r\n" + id: the text of a workbook heading that names a record.
std::string ExamHeaderText(std::string_view name, std::string_view id);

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
