#pragma once
// The workbook stream of an .xls file, taken out of its compound file: sectors chained
// through an allocation table, a directory of named streams, and a container of 64-byte
// pieces for the small streams. A stream is read by its length from the sectors the file
// holds, and every chain is followed only as far as the file holds it, so a damaged or
// crafted file is refused, never read without bound.
#include <string>
#include <string_view>

struct XlsStream {
    enum class Outcome { Found, Encrypted, NotWorkbook, Damaged };
    Outcome outcome = Outcome::Damaged;
    std::string reason;  // why, in Chinese, when Damaged
    std::string bytes;   // the stream, when Found
};

// `file` is the whole file, starting with the compound-file signature. The stream is the
// top-level one named "Workbook", else "Book" (an Excel 95 workbook); a file with neither
// is an encrypted workbook (its "EncryptedPackage") or another kind of document.
XlsStream ReadXlsWorkbookStream(std::string_view file);

// The top-level stream `name` (letters in either case) of the compound file `file`, read as the
// workbook stream is; NotWorkbook when the file has no such stream.
XlsStream ReadXlsTopLevelStream(std::string_view file, std::u16string_view name);
