#pragma once
// How an import finds the record that a workbook cell names. Its export writes the record's
// name, a line break and its ID ("语文 (正课)\r\n000", "初一(1)班\r\n00101"); people type the
// name alone ("语文"), the name and the ID on one line ("语文 000") or the ID alone, and copy a
// subject as the lists show it, its type in brackets after its name ("语文 (正课)"). So, once
// the blanks are gone (U+0020, and U+3000 where the import takes that out too) from the cell
// and from the records' names alike:
//   - a text with a line break names the record whose ID is the whole text after its last one,
//     where what stands before that break, its lines joined, is nothing or one of that record's
//     names (a copied cell whose name line was retyped names no record: the two do not agree);
//   - a text without one names the one record of that name (a subject's with its type too), and
//     where no record has the name, the record whose ID it ends with when nothing or that
//     record's name stands before it, trying the longest IDs of the table first (a class's ID
//     is its grade's three characters and its number: 001100 before 01100);
//   - else it names none, and the cause says why, quoting the text as typed: no text, no such
//     record (none at all in the timetable said once), a name that several records share, or a
//     name before an ID that is not that record's.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/records.h"
#include "platform/cell_value.h"
#include "platform/workbook/passed_over.h"

class WorkbookSheet;

// The records a column or row of cells names, and how the import reads them.
struct RecordKind {
    std::string_view what;        // the noun of the causes: "科目", "班级" …
    bool alsoIdeographic = true;  // U+3000 removed as well as U+0020
};

// The ID of the record a cell names; empty when it names none, and then why.
struct NamedRecord {
    std::string id;
    PassCause why;
};

// Finds records of one table (of IDs and full names or names) by the cells that name them;
// it reads the table once, when made.
class RecordLookup {
public:
    template <class Table>
    RecordLookup(const Table& table, RecordKind kind);

    NamedRecord Find(const CellValue& cell) const;
    NamedRecord FindText(std::string_view text) const;
    // Whether the table holds no record at all.
    bool TableEmpty() const { return none_; }

private:
    struct Named {
        int count = 0;
        std::string firstId;
    };

    // The text as this kind compares it: its blanks gone.
    std::string Kept(std::string_view text) const;
    // A name record `id` goes by.
    void Add(const std::string& id, std::string_view name);
    // A subject also goes by its name with its type in brackets, as the lists show it.
    void AddTyped(const std::string& id, std::string_view name, int type);

    RecordKind kind_;
    bool none_;  // the table holds no record
    // The records' names, their blanks gone as a cell's are: by ID (their lines joined), and
    // the other way round.
    std::map<std::string, std::vector<std::string>> names_;
    std::map<std::string, Named> named_;
    std::vector<std::size_t> idLengths_;  // in characters, longest first
};

template <class Table>
RecordLookup::RecordLookup(const Table& table, RecordKind kind)
    : kind_(kind),
      none_(table.GetCount() == 0) {
    for (int i = 0; i < table.GetCount(); ++i) {
        const auto& record = table.GetAt(i);
        if constexpr (requires { record.quancheng; })
            Add(record.ID, record.quancheng);
        else
            Add(record.ID, record.name);
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(record)>, jgSubjectInfo>)
            AddTyped(record.ID, record.quancheng, record.type);
    }
}

// The heading columns of a grid: from column `first` on, every `step`th, each headed in row 1
// by a cell that names a record.
class HeadingColumns {
public:
    // Reads row 1 once. A column whose heading names no record is passed over, with why, when a
    // cell below it (or, with step 2, beside it) holds something. A first row that names no
    // record is a title, not the header, where its one value stands left of the heading columns
    // or in a merged cell that spans two of them or more, or where a header row follows: its
    // columns are then passed over under TitleCause, said once.
    HeadingColumns(const WorkbookSheet& sheet, int first, int step, const RecordLookup& lookup, PassedOver& passed);

    // The ID the heading of column c names; empty for any other column.
    const std::string& At(int c) const;
    // Whether row r (2 on) is a header: at least half of the values it holds in the heading
    // columns are texts that name a record. Then it is passed over.
    bool PassesHeaderRow(int r);

private:
    bool IsHeading(int c) const { return c >= first_ && (c - first_) % step_ == 0; }
    // Whether a first row that names no record is a title (above).
    bool TitleAbove() const;
    // Whether row r is a header (PassesHeaderRow).
    bool IsHeaderRow(int r) const;

    const WorkbookSheet& sheet_;
    int first_;
    int step_;
    const RecordLookup& lookup_;
    PassedOver& passed_;
    std::vector<std::string> ids_;  // by column
};

// The ID the cell in column 1 of row r names; else empty, and the row is passed over with why
// when its other cells hold something.
std::string RowRecord(const WorkbookSheet& sheet, int r, const RecordLookup& lookup, PassedOver& passed);
