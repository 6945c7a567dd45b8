/*
 * Builds the bytes of a HanziKu table (header, a four-byte little-endian record count, then each
 * record as little-endian UTF-16 units ending in ';') and writes them to a file.
 */
#include "support/hanziku_fixture.h"

#include <fstream>

namespace {
void PutUnit(std::string& out, char16_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}
}  // namespace

std::string HanziKuBytes(const std::vector<HanziKuRecord>& records, std::optional<std::int32_t> count) {
    std::string out = "TESTHANZIKU";
    // A given count is written unchanged, even when it differs from records.size().
    const auto n = static_cast<std::uint32_t>(count.value_or(static_cast<std::int32_t>(records.size())));
    // Low byte first, so n = 2 gives 02 00 00 00.
    for (int b = 0; b < 4; ++b) out += static_cast<char>((n >> (8 * b)) & 0xFF);
    for (const HanziKuRecord& r : records) {
        PutUnit(out, r.hanzi);
        for (char16_t u : r.yinjie) PutUnit(out, u);
        PutUnit(out, u';');
    }
    return out;
}

void WriteBinaryFile(const std::filesystem::path& path, const std::string& bytes) {
    // Truncation replaces whatever the file held before.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
