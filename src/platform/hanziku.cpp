/*
 * Loads the character-to-pinyin table into g_HanziKu and answers lookups on it. LoadHanziKu reads
 * the whole file, takes the entry count from the four bytes after the header, and stores the
 * records in file order. FindHanzi bisects that vector, so it relies on the file listing units in
 * ascending order. HanziToYinjie and StringToYinjie both go through FindHanzi and fall back to the
 * character itself when it is absent.
 */
#include "platform/hanziku.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/host.h"
#include "platform/text.h"

std::vector<HANZITOYINJIE> g_HanziKu;

namespace {
constexpr std::size_t kHeaderSize = 11;

// Reads the two bytes at pos as one little-endian UTF-16 unit; the caller has checked that pos + 2
// fits.
char16_t ReadUnit(const std::string& data, std::size_t pos) {
    return static_cast<char16_t>(static_cast<unsigned char>(data[pos]) |
                                 (static_cast<unsigned char>(data[pos + 1]) << 8));
}

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Shows the host message and returns false, so a caller can end the load with a single return.
bool ReportCutRecord() {
    HostMessage("出现错误,一般是到达文件尾部了还没遇上=", "文件有错误!", MsgButtons::Ok, MsgIcon::None,
                MsgOwner::None);
    return false;
}
}  // namespace

bool LoadHanziKu(const std::filesystem::path& path) {
    g_HanziKu.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;

    if (data.size() < kHeaderSize + 4) return false;
    std::uint32_t raw = 0;
    // Bytes 11 to 14 form a little-endian 32-bit value, read from the high byte down: 10 27 00 00
    // gives 0x2710, which is 10000.
    for (int b = 3; b >= 0; --b) raw = (raw << 8) | static_cast<unsigned char>(data[kHeaderSize + b]);
    const auto count = static_cast<std::int32_t>(raw);
    // A damaged count must not size the table: more entries than UTF-16 units cannot be right.
    if (count < 0 || count > kMaxHanziKuEntries) return false;
    g_HanziKu.resize(static_cast<std::size_t>(count));

    std::size_t pos = kHeaderSize + 4;
    // Index of the last record stored, -1 before the first, so i + 1 is the number of records
    // read.
    int i = -1;
    while (pos < data.size()) {
        if (pos + 2 > data.size()) return ReportCutRecord();
        const char16_t hanzi = ReadUnit(data, pos);
        pos += 2;
        if (hanzi == 0) return false;

        std::string yinjie;
        bool ended = false;
        while (pos < data.size()) {
            if (pos + 2 > data.size()) {
                // A lone trailing byte ends the scan without a ";", and is reported below as a cut
                // record.
                pos = data.size();
                break;
            }
            const char16_t unit = ReadUnit(data, pos);
            pos += 2;
            if (unit == u';') {
                ended = true;
                break;
            }
            // Units other than ASCII letters are dropped.
            if (IsAsciiLetter(unit)) yinjie += static_cast<char>(unit);
        }
        if (!ended) return ReportCutRecord();

        ++i;
        if (i >= count) return false;  // more records than the header announces
        g_HanziKu[static_cast<std::size_t>(i)] = {hanzi, std::move(yinjie)};
    }
    // A count larger than the records read would leave empty entries that break the
    // bisection: the table holds exactly the records the file has.
    g_HanziKu.resize(static_cast<std::size_t>(i + 1));
    return true;
}

int FindHanzi(char16_t ch) {
    if (g_HanziKu.empty()) return -1;
    int lo = 0;
    int hi = static_cast<int>(g_HanziKu.size()) - 1;
    // Bisects by unit value and recomputes mid from the narrowed bounds after each step, so
    // entries are found only while the table ascends.
    int mid = hi / 2;
    while (lo <= hi) {
        const char16_t entry = g_HanziKu[static_cast<std::size_t>(mid)].hanzi;
        if (ch == entry) return mid;
        if (ch < entry)
            hi = mid - 1;
        else
            lo = mid + 1;
        mid = (lo + hi) / 2;
    }
    return -1;
}

std::string HanziToYinjie(char16_t ch) {
    const int index = FindHanzi(ch);
    if (index >= 0) return g_HanziKu[static_cast<std::size_t>(index)].yinjie;
    return Utf16ToUtf8(std::u16string_view(&ch, 1));
}

std::string StringToYinjie(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        bool valid = true;
        // Utf8Next moves pos past one character or invalid sequence, so start..pos is exactly the
        // bytes copied through when no entry matches.
        const char32_t cp = Utf8Next(text, pos, &valid);
        int index = -1;
        // Supplementary characters are surrogate pairs in UTF-16; no pair is ever in the table.
        if (valid && cp < 0x10000) index = FindHanzi(static_cast<char16_t>(cp));
        if (index >= 0)
            out += g_HanziKu[static_cast<std::size_t>(index)].yinjie;
        else
            out.append(text, start, pos - start);
    }
    return out;
}
