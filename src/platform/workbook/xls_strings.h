#pragma once
// BIFF8 strings: a character count, option flags (UTF-16 or compressed characters, the
// low bytes of UTF-16, that is Latin-1; formatting runs; phonetic data), the characters,
// then the runs and the phonetic data, which are skipped. A string may run on from its
// record into the records that continue it; each of them that goes on with its
// characters opens with fresh option flags, so the width may change there; an empty record
// has none and is passed over. A record holds whole characters: a byte it ends with, short of
// a two-byte character, is no character, and the string goes on after the next record's flags.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xls {

// Decodes the shared-string table: `parts` are the data of its SST record and of the
// CONTINUE records after it, in order. Reads the strings the table declares, or as many as
// it holds; false with a Chinese reason in `why` for a table that is cut inside a string or
// declares more than `bound` strings.
bool DecodeSharedStrings(const std::vector<std::string_view>& parts, std::uint32_t bound, std::vector<std::string>& out,
                         std::string& why);

// The text of the string at `at` of one record's `data` (as in LABEL records), as UTF-8;
// false when its characters run past the record. A string of no characters may end the record
// after its count, without its flags, as some writers store an empty text.
bool ReadRecordString(std::string_view data, std::size_t at, std::string& out);

// The characters that the string at `at` of one record's `data` holds, as UTF-8: all those
// after its flags to the record's end, whatever its count declares (a string that fills its
// record, as a FORMAT record's does, written by a writer whose count is off). "" where not
// even its flags are there.
std::string ReadHeldString(std::string_view data, std::size_t at);

// The text of the string that opens `parts[0]` and runs on into the records after it (a
// formula's text result: its STRING record, then CONTINUE records); false when its
// characters run past the last record.
bool ReadContinuedString(const std::vector<std::string_view>& parts, std::string& out);

}  // namespace xls
