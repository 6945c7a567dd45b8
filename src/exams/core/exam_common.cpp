#include "exams/core/exam_common.h"

#include <algorithm>
#include <cmath>

#include "document/values.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/workbook/workbook_reader.h"

std::string ExamHeaderText(std::string_view name, std::string_view id) {
    std::string out(name);
    out += "\r\n";
    out += id;
    return out;
}

std::string HeadingText(std::string_view text, bool alsoIdeographic) {
    std::string kept;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = Utf8Next(text, pos);
        if (cp == U' ' || (alsoIdeographic && cp == U'\u3000')) continue;
        kept.append(text.substr(start, pos - start));
    }
    return kept;
}

std::string IdFromHeader(std::string_view text, bool alsoIdeographic) {
    const std::string kept = HeadingText(text, alsoIdeographic);
    const std::size_t n = Utf8Length(kept);
    return n <= 3 ? kept : Utf8Mid(kept, n - 3);
}

namespace {

// The cause of a heading that names no record.
PassCause HeadingCause(const std::string& heading, std::string_view what, bool noneAtAll) {
    return heading.empty() ? EmptyCause(what) : UnknownCause(what, heading, noneAtAll);
}

}  // namespace

std::vector<std::string> ColumnHeadingIds(const WorkbookSheet& sheet, int first, bool alsoIdeographic,
                                          const KnownId& known, std::string_view what, bool noneAtAll,
                                          PassedOver& passed) {
    std::vector<std::string> ids(static_cast<std::size_t>(std::max(sheet.colCount(), first - 1)) + 1);
    for (int c = first; c <= sheet.colCount(); ++c) {
        const std::string heading = HeadingText(VariantToString(sheet.at(1, c)), alsoIdeographic);
        std::string id = IdFromHeader(heading, alsoIdeographic);
        if (!id.empty() && known(id))
            ids[static_cast<std::size_t>(c)] = std::move(id);
        else if (!ColumnIsBlank(sheet, c, 2, sheet.rowCount()))
            passed.Column(c, HeadingCause(heading, what, noneAtAll));
    }
    return ids;
}

std::string RowHeadingId(const WorkbookSheet& sheet, int r, const KnownId& known, std::string_view what,
                         bool noneAtAll, PassedOver& passed) {
    const std::string heading = HeadingText(VariantToString(sheet.at(r, 1)), false);
    std::string id = IdFromHeader(heading, false);
    if (!id.empty() && known(id)) return id;
    if (!RowIsBlank(sheet, r, 2, sheet.colCount())) passed.Row(r, HeadingCause(heading, what, noneAtAll));
    return {};
}

DateTime ExamTimeOfDay(int hour, int minute) { return DateTime::FromFields(2010, 1, 1, hour, minute, 0); }

int SpanMinutes(const DateTime& start, const DateTime& end) {
    const double span = end.GetDays() - start.GetDays();
    const double half = 0.5 / 86400.0;
    const double s = span < 0 ? span - half : span + half;
    const long long hours = static_cast<long long>(std::trunc(s * 24.0)) % 24;
    const long long minutes = static_cast<long long>(std::trunc(s * 1440.0)) % 60;
    return static_cast<int>(hours * 60 + minutes);
}

std::string SpanMinutesText(const DateTime& start, const DateTime& end) {
    return FormatInt(SpanMinutes(start, end)) + " 分钟";
}
