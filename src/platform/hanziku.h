#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The character-to-pinyin table, loaded once at start-up from "HanziKu.dat".
//
// File layout (little-endian): 11 header bytes (ignored), a signed 32-bit entry count N,
// then records to the end of the file: a non-zero UTF-16 unit, its pinyin as UTF-16 units,
// ";". Only the letters A-Z and a-z of the pinyin are kept. Records must ascend by unit.

struct HANZITOYINJIE {
    char16_t hanzi = 0;
    std::string yinjie;  // ASCII letters, case as stored
};

extern std::vector<HANZITOYINJIE> g_HanziKu;

// Largest count accepted: one entry per UTF-16 unit.
inline constexpr int kMaxHanziKuEntries = 65536;

// Empties g_HanziKu and fills it from `path`; true on success, and then the table holds
// exactly the records read, even when the header announces more. A failed load keeps the
// entries read so far. A record cut off by the end of the file is reported through the host.
bool LoadHanziKu(const std::filesystem::path& path);

// Index of `ch` in g_HanziKu (binary search over all entries), or -1.
int FindHanzi(char16_t ch);

// The pinyin of `ch`, or `ch` itself (as UTF-8) when the table lacks it; a lone surrogate,
// which UTF-8 cannot hold, gives U+FFFD.
std::string HanziToYinjie(char16_t ch);

// The pinyin spelling of `text`: for every character its pinyin or, when the table lacks it,
// the character itself. Supplementary characters and invalid bytes stand for themselves.
std::string StringToYinjie(std::string_view text);
