#pragma once
// .xlsx packages encrypted as Excel encrypts them, for the reader's tests: the package's bytes,
// their size first, in an "EncryptedPackage" stream, under a key that an "EncryptionInfo"
// stream describes, both in one compound file. Checked once against an independent decryptor
// (msoffcrypto-tool) when written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/xls_file_builder.h"

// Standard encryption under an AES key of 128 or of 256 bits; Agile encryption as Excel 2013 and
// later write it (SHA-512, AES-256) and as Excel 2010 does (SHA-1, AES-128).
enum class PackageEncryption { Standard128, Standard256, AgileSha512, AgileSha1 };

struct EncryptedPackageStreams {
    std::string info;     // "EncryptionInfo"; after its first eight bytes, an Agile one's XML
    std::string package;  // "EncryptedPackage"
};

EncryptedPackageStreams EncryptPackage(const std::string& package, PackageEncryption how,
                                       std::u16string_view password);

// The compound file of both streams, laid out as Excel lays it out: the package at its own
// length (its size, then whole blocks) from sector 0 on, and a stream below 4096 bytes (the
// key's description, a small package) in the small-stream container.
XlsCompound EncryptedPackageFileOf(const EncryptedPackageStreams& streams);

// Bytes that look random, the same for one seed: salts, keys, and a part that no compression
// makes smaller.
std::string NoiseBytes(std::size_t size, std::uint32_t seed);
