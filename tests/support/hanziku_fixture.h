#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Small HanziKu.dat files for tests.
struct HanziKuRecord {
    char16_t hanzi;
    std::u16string yinjie;  // written as is, ";" appended
};

// The bytes of a table file: 11 header bytes, `count` (the number of records when not
// given), then the records.
std::string HanziKuBytes(const std::vector<HanziKuRecord>& records, std::optional<std::int32_t> count = {});

void WriteBinaryFile(const std::filesystem::path& path, const std::string& bytes);
