#pragma once
// An .xls workbook that Excel saved encrypted under its built-in password "VelvetSweatshop",
// as it does for a workbook whose structure or windows are protected with a password, and
// opens again without asking. Of the FILEPASS record's schemes, RC4 (a key made with MD5) and
// RC4 CryptoAPI (a key made with SHA-1, of 40 to 128 bits) are read; the key is made afresh
// for every 1024 bytes of the stream, and each byte is decrypted by its offset in the stream.
// Record headers stay clear, and so do a few records and the sheet offset of a sheet record.
#include <cstddef>
#include <string>
#include <string_view>

// When the FILEPASS record's data `filePass` verify the built-in password, decrypts the
// records of `stream` from `from` (the record after the FILEPASS record) to its end, in
// place, and returns true. False, the stream unchanged, for any other password or scheme.
bool DecryptXlsWithBuiltInPassword(std::string& stream, std::size_t from, std::string_view filePass);
