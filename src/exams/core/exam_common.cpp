/*
 * Small helpers shared by the exam views: a record's heading text, a time of day on a fixed day,
 * and an exam's length in minutes with its text.
 */
#include "exams/core/exam_common.h"

#include <cmath>

#include "platform/format.h"

std::string ExamHeaderText(std::string_view name, std::string_view id) {
    std::string out(name);
    out += "\r\n";
    out += id;
    return out;
}

DateTime ExamTimeOfDay(int hour, int minute) { return DateTime::FromFields(2010, 1, 1, hour, minute, 0); }

int SpanMinutes(const DateTime& start, const DateTime& end) {
    const double span = end.GetDays() - start.GetDays();
    // Half a second, in days, is added away from zero before truncating, so a span stored just
    // short stays whole. For example, 08:00 to 09:30 gives 1 hour and 30 minutes, which is 90. A
    // span of 25 hours gives 60 because of the modulo.
    const double half = 0.5 / 86400.0;
    const double s = span < 0 ? span - half : span + half;
    const long long hours = static_cast<long long>(std::trunc(s * 24.0)) % 24;
    const long long minutes = static_cast<long long>(std::trunc(s * 1440.0)) % 60;
    return static_cast<int>(hours * 60 + minutes);
}

std::string SpanMinutesText(const DateTime& start, const DateTime& end) {
    return FormatInt(SpanMinutes(start, end)) + " 分钟";
}
