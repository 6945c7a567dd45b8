/*
 * Matches the text of a sheet's cells to record IDs. RecordLookup is filled first through Add and
 * AddTyped, then FindText accepts a name held by one record only, an ID on the last line with that
 * record's name on the lines before, or a name with the ID written right after it. HeadingColumns
 * reads the first row as column headings and keeps the matched ID of each heading column;
 * unmatched columns with content below are handed to PassedOver, all with a title cause when the
 * first row looks like a title above the headings. RowRecord matches a row by its first cell the
 * same way.
 */
#include "document/record_lookup.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "document/subject_type_text.h"
#include "document/values.h"
#include "platform/text.h"
#include "platform/workbook/workbook_reader.h"

namespace {

// The lines of a text as one.
std::string Joined(std::string_view lines) {
    std::string out;
    out.reserve(lines.size());
    for (char c : lines)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

// The text before its last line break, as typed.
std::string_view BeforeLastLineBreak(std::string_view text) {
    // With no line break find_last_of gives npos and the whole text stands; the trim then drops a
    // CR of a CRLF, so "A\r\nB" gives "A", not "A\r".
    std::string_view before = text.substr(0, text.find_last_of("\r\n"));
    while (!before.empty() && (before.back() == '\r' || before.back() == '\n')) before.remove_suffix(1);
    return before;
}

}  // namespace

NamedRecord RecordLookup::Find(const CellValue& cell) const { return FindText(VariantToString(cell)); }

// Stored names and searched text both pass through here, so they compare in one form.
std::string RecordLookup::Kept(std::string_view text) const {
    return kind_.alsoIdeographic ? RemoveBlanks(text) : RemoveAsciiBlanks(text);
}

// named_ counts the records sharing a kept name and keeps the first one's ID; names_ lists each
// ID's names, joined onto one line. idLengths_ stays sorted longest first without duplicates, and
// gets the ID's length only on its first name: adding length 4 to {5, 3} gives {5, 4, 3}.
void RecordLookup::Add(const std::string& id, std::string_view name) {
    const std::string kept = Kept(name);
    Named& named = named_[kept];
    if (named.count++ == 0) named.firstId = id;
    std::vector<std::string>& names = names_[id];
    if (names.empty()) {
        const std::size_t length = Utf8Length(id);
        const auto at = std::lower_bound(idLengths_.begin(), idLengths_.end(), length, std::greater<>());
        if (at == idLengths_.end() || *at != length) idLengths_.insert(at, length);
    }
    names.push_back(Joined(kept));
}

// Registers the name with the type's text in both styles; a style whose text is empty adds
// nothing, and the plain name is not added here.
void RecordLookup::AddTyped(const std::string& id, std::string_view name, int type) {
    for (const SubjectTypeStyle style : {SubjectTypeStyle::Parenthesis, SubjectTypeStyle::Bracket}) {
        const std::string typeText = SubjectTypeText(type, style);
        if (!typeText.empty()) Add(id, std::string(name) + typeText);
    }
}

NamedRecord RecordLookup::FindText(std::string_view text) const {
    const std::string kept = Kept(text);
    if (kept.empty()) return {{}, EmptyCause(kind_.what)};
    const std::size_t lineBreak = kept.find_last_of("\r\n");
    // The last line is taken as the ID; the lines before it, joined as stored names are, must be
    // empty or one of that ID's names.
    if (lineBreak != std::string::npos) {
        std::string id = kept.substr(lineBreak + 1);
        const auto record = names_.find(id);
        if (record == names_.end()) return {{}, UnknownCause(kind_.what, text, none_)};
        const std::string before = Joined(std::string_view(kept).substr(0, lineBreak));
        if (!before.empty() && std::ranges::find(record->second, before) == record->second.end())
            return {{}, IdOfAnotherCause(kind_.what, BeforeLastLineBreak(text), id)};
        return {std::move(id), {}};
    }
    const auto named = named_.find(kept);
    // A name that several records share yields a SharedNameCause rather than one of their IDs.
    if (named != named_.end() && named->second.count == 1) return {named->second.firstId, {}};
    if (named != named_.end()) return {{}, SharedNameCause(kind_.what, text)};
    const std::size_t length = Utf8Length(kept);
    // Tries the longest ID lengths first: for "数学S1" and an ID length of 2, "S1" is split off, and
    // "数学" must be one of its names (or nothing must precede it).
    for (const std::size_t idLength : idLengths_) {
        if (idLength > length) continue;
        std::string id = Utf8Right(kept, idLength);
        const auto record = names_.find(id);
        if (record == names_.end()) continue;
        const std::string_view before = std::string_view(kept).substr(0, kept.size() - id.size());
        if (before.empty() || std::ranges::find(record->second, before) != record->second.end())
            return {std::move(id), {}};
    }
    return {{}, UnknownCause(kind_.what, text, none_)};
}

// ids_ is sized so that At is valid for every column up to colCount and for first - 1.
HeadingColumns::HeadingColumns(const WorkbookSheet& sheet, int first, int step, const RecordLookup& lookup,
                               PassedOver& passed)
    : sheet_(sheet),
      first_(first),
      step_(step),
      lookup_(lookup),
      passed_(passed),
      ids_(static_cast<std::size_t>(std::max(sheet.colCount(), first - 1)) + 1) {
    const std::vector<bool> notBlank = ColumnsNotBlank(sheet, 2);
    // A heading covers its step columns, c to c + step - 1 capped at colCount; it counts as
    // holding content when any of them is not blank from row 2 down.
    const auto heldBelow = [&](int c) {
        for (int k = c; k < c + step && k <= sheet.colCount(); ++k)
            if (notBlank[static_cast<std::size_t>(k)]) return true;
        return false;
    };
    std::vector<std::pair<int, PassCause>> unnamed;  // columns to pass over, in order
    bool named = false;
    for (int c = first; c <= sheet.colCount(); c += step) {
        NamedRecord record = lookup.Find(sheet.at(1, c));
        if (!record.id.empty()) {
            ids_[static_cast<std::size_t>(c)] = std::move(record.id);
            named = true;
        } else if (heldBelow(c)) {
            unnamed.emplace_back(c, std::move(record.why));
        }
    }
    // When no heading matched but some columns with content did not match, a title above the
    // headings is given as the reason for every one of them instead of their own causes.
    const bool title = !named && !unnamed.empty() && !lookup.TableEmpty() && TitleAbove();
    for (auto& [c, why] : unnamed) passed.Column(c, title ? passed.TitleCause() : std::move(why));
}

const std::string& HeadingColumns::At(int c) const { return ids_[static_cast<std::size_t>(c)]; }

bool HeadingColumns::TitleAbove() const {
    // A single value in the first row is a title when it lies before the first heading column or
    // its merged cell spans at least two heading columns; failing that, any later header row makes
    // the first row a title.
    int value = 0;  // the column of the first row's one value; -1 where it holds several
    for (int c = sheet_.nextCol(1, 1); c <= sheet_.colCount() && value >= 0; c = sheet_.nextCol(1, c + 1))
        if (!CellIsBlank(sheet_.at(1, c))) value = value == 0 ? c : -1;
    if (value > 0) {
        if (value < first_) return true;
        const int last = sheet_.mergedTo(1, value);
        int headings = 0;  // of the columns its merged cell spans
        for (int k = value; k <= last && headings < 2; ++k) headings += IsHeading(k) ? 1 : 0;
        if (headings >= 2) return true;
    }
    for (int r = sheet_.nextRow(2); r <= sheet_.rowCount(); r = sheet_.nextRow(r + 1))
        if (IsHeaderRow(r)) return true;
    return false;
}

// A row is a header row when HalfOrMore judges its matched text cells against all its non-blank
// heading cells.
bool HeadingColumns::IsHeaderRow(int r) const {
    int values = 0;
    int headings = 0;
    for (int c = sheet_.nextCol(r, first_); c <= sheet_.colCount(); c = sheet_.nextCol(r, c + 1)) {
        const CellValue v = sheet_.at(r, c);
        if (!IsHeading(c) || CellIsBlank(v)) continue;
        ++values;
        if (v.Is<std::string>() && !lookup_.Find(v).id.empty()) ++headings;
    }
    return HalfOrMore(headings, values);
}

bool HeadingColumns::PassesHeaderRow(int r) {
    if (!IsHeaderRow(r)) return false;
    // The row is reported to PassedOver, so the caller skips it as a repeated header.
    passed_.HeaderRow(r);
    return true;
}

std::string RowRecord(const WorkbookSheet& sheet, int r, const RecordLookup& lookup, PassedOver& passed) {
    NamedRecord record = lookup.Find(sheet.at(r, 1));
    // A blank row is skipped without a word; any other row that does not match is reported with
    // its cause, and the empty ID returned.
    if (record.id.empty() && !RowIsBlank(sheet, r, 2, sheet.colCount())) passed.Row(r, std::move(record.why));
    return std::move(record.id);
}
