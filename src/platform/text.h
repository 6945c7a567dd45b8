#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The one text order of the program: UTF-16 code-unit order, computed on UTF-8.
// A strict total order on any byte string (invalid UTF-8 included).
int utf16_compare(std::string_view a, std::string_view b);

struct Utf16Less {
    bool operator()(std::string_view a, std::string_view b) const { return utf16_compare(a, b) < 0; }
};

// Decodes one character at `pos` (advancing it). An invalid byte decodes as itself
// with `valid` false.
char32_t Utf8Next(std::string_view s, std::size_t& pos, bool* valid = nullptr);
void Utf8Append(std::string& out, char32_t cp);

// Number of characters (an invalid byte counts as one).
std::size_t Utf8Length(std::string_view s);
// The first n characters / everything from character n, never splitting a sequence.
std::string Utf8Left(std::string_view s, std::size_t n);
std::string Utf8Mid(std::string_view s, std::size_t n);
// The last n characters, the whole text when it is shorter.
std::string Utf8Right(std::string_view s, std::size_t n);
// The first n characters, then "…" where `s` has more.
std::string Utf8Abbreviated(std::string_view s, std::size_t n);

// UTF-16 conversions (unpaired surrogates become U+FFFD on the way back).
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);
// Number of UTF-16 code units that `s` takes.
std::size_t Utf16Length(std::string_view s);

// Blanks and ideographic spaces (U+3000) removed from both ends.
std::string TrimBlanks(std::string_view s);
// The part of `s` that TrimBlanks keeps; only the blanks at its ends are looked at.
std::string_view TrimmedBlanks(std::string_view s);
// Every U+0020 and U+3000 removed wherever it stands; nothing else is touched.
std::string RemoveBlanks(std::string_view text);
// Every U+0020 removed; other spaces stay.
std::string RemoveAsciiBlanks(std::string_view text);
// The full-width forms of ASCII (U+FF01..U+FF5E: digits, signs, letters, as WPS and input
// method users type them) as ASCII, and the ideographic space (U+3000, the space bar in a
// full-width input mode) as a blank; every other character as it is.
std::string HalfWidthAscii(std::string_view text);
