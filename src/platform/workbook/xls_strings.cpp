#include "platform/workbook/xls_strings.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/workbook/xls_bytes.h"

namespace xls {
namespace {

// A read position in the records a string lies in, one after another.
class StringCursor {
public:
    StringCursor(const std::vector<std::string_view>& parts, std::size_t pos) : parts_(parts), pos_(pos) {}

    // No byte is left in any record.
    bool AtEnd() { return !Settle(); }

    // A little-endian field of `n` bytes, read across records as they come.
    bool Field(std::size_t n, std::uint32_t& v) {
        v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!Settle()) return false;
            v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
            ++pos_;
        }
        return true;
    }

    // Passes over `n` bytes (formatting runs, phonetic data), across any number of records.
    bool Skip(std::uint64_t n) {
        while (n > 0) {
            if (!Settle()) return false;
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, Left()));
            pos_ += take;
            n -= take;
        }
        return true;
    }

    // `count` characters into `units`, `wide` from the string's flags and then from the flags
    // that open each further record (an empty record opens with none). Each record holds whole
    // characters: a byte left at its end, short of a two-byte character, is passed over. False
    // at the last record's end.
    bool Chars(std::size_t count, bool wide, std::u16string& units) {
        while (count > 0) {
            if (Left() == 0) {
                if (!Settle()) return false;
                wide = (Byte() & 0x01) != 0;
                ++pos_;
                continue;
            }
            const std::size_t width = wide ? 2 : 1;
            const std::size_t take = std::min(count, Left() / width);
            const auto* p = reinterpret_cast<const unsigned char*>(parts_[part_].data()) + pos_;
            for (std::size_t i = 0; i < take; ++i) units.push_back(wide ? Le16(p + 2 * i) : p[i]);
            pos_ += take * width;
            count -= take;
            if (count > 0) pos_ += Left();  // the byte short of a character
        }
        return true;
    }

private:
    std::size_t Left() const { return parts_[part_].size() - pos_; }
    unsigned char Byte() const { return static_cast<unsigned char>(parts_[part_][pos_]); }

    // Moves past the ends of records; false at the end of the last one.
    bool Settle() {
        while (Left() == 0) {
            if (part_ + 1 >= parts_.size()) return false;
            ++part_;
            pos_ = 0;
        }
        return true;
    }

    const std::vector<std::string_view>& parts_;
    std::size_t part_ = 0;
    std::size_t pos_;
};

// One string's header and characters at the cursor, its runs and phonetic data passed over
// when `skipTrailing`. False when the records end first.
bool ReadString(StringCursor& at, bool skipTrailing, std::u16string& units) {
    std::uint32_t chars = 0, flags = 0, runs = 0, phonetic = 0;
    if (!at.Field(2, chars) || !at.Field(1, flags) || ((flags & 0x08) && !at.Field(2, runs)) ||
        ((flags & 0x04) && !at.Field(4, phonetic)))
        return false;
    units.clear();
    if (!at.Chars(chars, (flags & 0x01) != 0, units)) return false;
    return !skipTrailing || at.Skip(4ull * runs + phonetic);
}

}  // namespace

bool DecodeSharedStrings(const std::vector<std::string_view>& parts, std::uint32_t bound, std::vector<std::string>& out,
                         std::string& why) {
    out.clear();
    if (parts.empty() || parts[0].size() < 8) {
        why = "共享字符串表不完整";
        return false;
    }
    const std::uint32_t count = Le32(reinterpret_cast<const unsigned char*>(parts[0].data()) + 4);
    if (count > bound) {
        why = "共享字符串过多";
        return false;
    }
    StringCursor at(parts, 8);
    std::u16string units;
    for (std::uint32_t i = 0; i < count && !at.AtEnd(); ++i) {
        if (!ReadString(at, true, units)) {
            why = "共享字符串表不完整";
            return false;
        }
        out.push_back(Utf16ToUtf8(units));
    }
    return true;
}

bool ReadContinuedString(const std::vector<std::string_view>& parts, std::string& out) {
    if (parts.empty()) return false;
    StringCursor cursor(parts, 0);
    std::u16string units;
    if (!ReadString(cursor, false, units)) return false;
    out = Utf16ToUtf8(units);
    return true;
}

bool ReadRecordString(std::string_view data, std::size_t at, std::string& out) {
    if (at > data.size()) return false;
    if (data.substr(at) == std::string_view("\0\0", 2)) {
        out.clear();
        return true;
    }
    return ReadContinuedString({data.substr(at)}, out);
}

std::string ReadHeldString(std::string_view data, std::size_t at) {
    if (at > data.size() || data.size() - at < 3) return "";
    const bool wide = (data[at + 2] & 0x01) != 0;
    const auto* chars = reinterpret_cast<const unsigned char*>(data.data()) + at + 3;
    const std::size_t count = (data.size() - at - 3) / (wide ? 2 : 1);
    std::u16string units;
    units.reserve(count);
    for (std::size_t i = 0; i < count; ++i) units.push_back(wide ? Le16(chars + 2 * i) : chars[i]);
    return Utf16ToUtf8(units);
}

}  // namespace xls
