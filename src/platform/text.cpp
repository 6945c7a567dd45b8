/*
 * Text helpers on UTF-8: comparison in UTF-16 order, decoding and encoding, slicing by characters,
 * UTF-16 conversion, trimming and removing blanks, and folding full-width ASCII. Utf8Next is the
 * one decoder behind the counting, slicing and conversion functions, so an invalid byte always
 * counts as one character and is kept byte for byte.
 */
#include "platform/text.h"

namespace {
// F0..F4 begin four-byte sequences (U+10000 and up); EE and EF begin those of U+E000..U+FFFF.
bool IsSupplementaryLead(unsigned char c) { return c >= 0xF0 && c <= 0xF4; }
bool IsHighBmpLead(unsigned char c) { return c == 0xEE || c == 0xEF; }
}  // namespace

int utf16_compare(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        // Byte order agrees with UTF-16 order except between these two groups. For example, U+FF01
        // (EF BC 81) against U+1F600 (F0 9F 98 80) gives -1 at EF against F0, flipped to 1,
        // because U+FF01 beats the high surrogate D83D.
        int r = x < y ? -1 : 1;
        // U+10000.. are surrogate pairs (D800..DBFF) in UTF-16, below U+E000..U+FFFF.
        if ((IsSupplementaryLead(x) && IsHighBmpLead(y)) || (IsHighBmpLead(x) && IsSupplementaryLead(y)))
            r = -r;
        return r;
    }
    // With equal bytes up to the shorter length, the shorter string, a prefix of the other, comes
    // first.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

char32_t Utf8Next(std::string_view s, std::size_t& pos, bool* valid) {
    // Needs pos < s.size(); s[pos] is read unchecked.
    const auto c0 = static_cast<unsigned char>(s[pos]);
    auto invalid = [&]() -> char32_t {
        ++pos;
        if (valid) *valid = false;
        return c0;
    };
    int len;
    char32_t cp;
    if (c0 < 0x80) {
        ++pos;
        if (valid) *valid = true;
        return c0;
    } else if (c0 >= 0xC2 && c0 <= 0xDF) {
        len = 2; cp = c0 & 0x1F;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        len = 3; cp = c0 & 0x0F;
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        len = 4; cp = c0 & 0x07;
    } else {
        return invalid();
    }
    // A sequence cut off by the end of `s` is invalid and moves `pos` on by one byte only.
    if (pos + len > s.size()) return invalid();
    for (int i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(s[pos + i]);
        if ((c & 0xC0) != 0x80) return invalid();
        cp = (cp << 6) | (c & 0x3F);
    }
    // This rejects overlong three- and four-byte forms, surrogates and values past U+10FFFF. For
    // example, E0 80 80 decodes to 0, which is below 0x800, so it is invalid.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return invalid();
    pos += len;
    if (valid) *valid = true;
    return cp;
}

// The byte count (1 to 4) is chosen by the value's range alone, without checking the value.
void Utf8Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t Utf8Length(std::string_view s) {
    std::size_t pos = 0, n = 0;
    while (pos < s.size()) {
        Utf8Next(s, pos);
        ++n;
    }
    return n;
}

std::string Utf8Left(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    // When n exceeds the character count, the loop stops at the end of the text, and the whole
    // text is kept.
    for (std::size_t i = 0; i < n && pos < s.size(); ++i) Utf8Next(s, pos);
    return std::string(s.substr(0, pos));
}

std::string Utf8Mid(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < s.size(); ++i) Utf8Next(s, pos);
    return std::string(s.substr(pos));
}

std::string Utf8Right(std::string_view s, std::size_t n) {
    const std::size_t length = Utf8Length(s);
    // For example, "abc" with n = 2 has a length of 3, so Utf8Mid(s, 1) gives "bc".
    return length <= n ? std::string(s) : Utf8Mid(s, length - n);
}

std::string Utf8Abbreviated(std::string_view s, std::size_t n) {
    std::string head = Utf8Left(s, n);
    // A head shorter in bytes than `s` means characters were dropped.
    if (head.size() < s.size()) head += "…";
    return head;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        // An invalid byte comes back as its own value, so it becomes a single unit of 0x80..0xFF.
        char32_t cp = Utf8Next(s, pos);
        if (cp >= 0x10000) {
            // For example, U+1F600 minus 0x10000 is 0xF600; 0xF600 >> 10 = 0x3D gives D83D, and
            // 0xF600 & 0x3FF = 0x200 gives DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    // This is an upper bound: a lone unit takes at most three bytes, and a pair of two units takes
    // four.
    out.reserve(s.size() * 3);
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // Only a high surrogate followed at once by a low one forms a pair.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        Utf8Append(out, cp);
    }
    return out;
}

std::size_t Utf16Length(std::string_view s) {
    std::size_t pos = 0, n = 0;
    while (pos < s.size()) n += Utf8Next(s, pos) >= 0x10000 ? 2 : 1;
    return n;
}

std::string TrimBlanks(std::string_view s) { return std::string(TrimmedBlanks(s)); }

std::string_view TrimmedBlanks(std::string_view s) {
    static constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
    // Gives the byte length of the blank that starts at `i` (or, with `back`, ends at `i`), 0
    // where there is none. Only the space, the tab and E3 80 80 count.
    auto isBlankAt = [&](std::size_t i, bool back) -> std::size_t {
        if (back) {
            if (i >= 1 && (s[i - 1] == ' ' || s[i - 1] == '\t')) return 1;
            if (i >= 3 && s.substr(i - 3, 3) == kIdeographicSpace) return 3;
        } else {
            if (i < s.size() && (s[i] == ' ' || s[i] == '\t')) return 1;
            if (s.substr(i, 3) == kIdeographicSpace) return 3;
        }
        return 0;
    };
    std::size_t b = 0, e = s.size();
    while (b < e) {
        const std::size_t k = isBlankAt(b, false);
        if (!k) break;
        b += k;
    }
    // The `e > b` bound keeps the back scan from reaching bytes the front scan took; an all-blank
    // text yields an empty view.
    while (e > b) {
        const std::size_t k = isBlankAt(e, true);
        if (!k) break;
        e -= k;
    }
    return s.substr(b, e - b);
}

std::string RemoveBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = Utf8Next(text, pos);
        // Invalid bytes decode to themselves, so they never match and are kept.
        if (cp == U' ' || cp == U'\u3000') continue;
        out.append(text.substr(start, pos - start));  // the bytes as they were, even if malformed
    }
    return out;
}

std::string RemoveAsciiBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Only 0x20 goes; tabs and U+3000 stay.
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

std::string HalfWidthAscii(std::string_view text) {
    // U+FF01..U+FF3F are EF BC 81..BF in UTF-8, U+FF40..U+FF5E are EF BD 80..9E and U+3000 is
    // E3 80 80; no other character holds those sequences.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        // `three` holds when two more bytes follow, so byte(i + 1) and byte(i + 2) exist.
        const bool three = i + 2 < text.size();
        const bool lead = byte(i) == 0xEF && three;
        if (lead && byte(i + 1) == 0xBC && byte(i + 2) >= 0x81 && byte(i + 2) <= 0xBF) {
            // For example, EF BC 81 (U+FF01) gives 0x81 - 0x60 = 0x21, which is '!', and EF BC BF
            // gives 0x5F, which is '_'.
            out.push_back(static_cast<char>(byte(i + 2) - 0x60));
            i += 2;
        } else if (lead && byte(i + 1) == 0xBD && byte(i + 2) >= 0x80 && byte(i + 2) <= 0x9E) {
            // For example, EF BD 80 gives 0x60, which is '`', and EF BD 9E gives 0x7E, which is
            // '~'.
            out.push_back(static_cast<char>(byte(i + 2) - 0x20));
            i += 2;
        } else if (three && byte(i) == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) {
            out.push_back(' ');
            i += 2;
        } else {
            // Any other byte is copied alone, so every other multi-byte sequence passes through
            // unchanged.
            out.push_back(text[i]);
        }
    }
    return out;
}
