#include "document/record_lookup.h"

#include <algorithm>
#include <utility>

#include "document/values.h"
#include "platform/text.h"
#include "platform/workbook/workbook_reader.h"

NamedRecord RecordLookup::Find(const CellValue& cell) const { return FindText(VariantToString(cell)); }

NamedRecord RecordLookup::FindText(std::string_view text) const {
    const std::string kept = kind_.alsoIdeographic ? RemoveBlanks(text) : RemoveAsciiBlanks(text);
    if (kept.empty()) return {{}, EmptyCause(kind_.what)};
    if (kept.find_first_of("\r\n") == std::string::npos) {
        const Named named = named_(kept);
        if (named.count == 1) return {named.firstId, {}};
        if (named.count > 1) return {{}, SharedNameCause(kind_.what, kept)};
    }
    std::string id = Utf8Right(kept, kind_.idLength);
    if (hasId_(id)) return {std::move(id), {}};
    return {{}, UnknownCause(kind_.what, kept, none_)};
}

HeadingColumns::HeadingColumns(const WorkbookSheet& sheet, int first, int step, const RecordLookup& lookup,
                               PassedOver& passed)
    : ids_(static_cast<std::size_t>(std::max(sheet.colCount(), first - 1)) + 1) {
    const std::vector<bool> notBlank = ColumnsNotBlank(sheet, 2);
    const auto heldBelow = [&](int c) {
        for (int k = c; k < c + step && k <= sheet.colCount(); ++k)
            if (notBlank[static_cast<std::size_t>(k)]) return true;
        return false;
    };
    for (int c = first; c <= sheet.colCount(); c += step) {
        NamedRecord record = lookup.Find(sheet.at(1, c));
        if (!record.id.empty())
            ids_[static_cast<std::size_t>(c)] = std::move(record.id);
        else if (heldBelow(c))
            passed.Column(c, std::move(record.why));
    }
}

const std::string& HeadingColumns::At(int c) const { return ids_[static_cast<std::size_t>(c)]; }

std::string RowRecord(const WorkbookSheet& sheet, int r, const RecordLookup& lookup, PassedOver& passed) {
    NamedRecord record = lookup.Find(sheet.at(r, 1));
    if (record.id.empty() && !RowIsBlank(sheet, r, 2, sheet.colCount())) passed.Row(r, std::move(record.why));
    return std::move(record.id);
}
