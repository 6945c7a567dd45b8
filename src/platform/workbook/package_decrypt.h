#pragma once
// An .xlsx workbook that Excel saved encrypted under its built-in password, as it does for .xls:
// a compound file whose "EncryptionInfo" stream says how the key is made and whose
// "EncryptedPackage" stream holds the package, its size first, then its bytes encrypted. Two
// schemes are read: Standard encryption (AES in ECB mode under a key made with SHA-1 over
// 50,000 rounds, which a verifier checks) and Agile encryption (the package's key encrypted
// under keys made with the hash an XML descriptor names, AES in CBC mode, the package in
// segments of 4096 bytes, each with an IV of its own). Every length and count the streams give
// is checked against the bytes there, and bounded, before anything is made from it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The attributes, by local name, of an Agile descriptor's key data and of its password's key.
struct AgileDescriptor {
    std::map<std::string, std::string, std::less<>> keyData;
    std::map<std::string, std::string, std::less<>> passwordKey;
};

// The XML descriptor of an Agile "EncryptionInfo" stream; nothing for a stream of another scheme.
std::optional<std::string_view> AgileDescriptorXml(std::string_view info);

struct nettle_hash;

// The package's key under the built-in password, made from "EncryptionInfo" alone, so that a
// package under any other password is known as such before its stream is read.
struct PackageKey {
    enum class Outcome { Made, OtherPassword, Damaged };
    Outcome outcome = Outcome::Damaged;
    std::string reason;  // why, in Chinese, when Damaged
    std::string key;     // AES's, when Made
    // Agile: the package's segments are chained, each from the hash `segmentHash` of `salt` and the
    // segment's number; Standard: none, each block on its own.
    const nettle_hash* segmentHash = nullptr;
    std::string salt;
};

// The key that the built-in password opens, as `info` says (and, for the Agile scheme, `agile`,
// read from its descriptor). OtherPassword under any other password or in a scheme that is not
// read.
PackageKey BuiltInPasswordKey(std::string_view info, const AgileDescriptor& agile);

struct DecryptedPackage {
    enum class Outcome { Decrypted, TooLarge, Damaged };
    Outcome outcome = Outcome::Damaged;
    std::string reason;  // why, in Chinese, when Damaged
    std::string package;  // the package's bytes, when Decrypted
};

// The package in `encryptedPackage` decrypted under `key`, one that BuiltInPasswordKey made.
// TooLarge for a package declared larger than a workbook read whole may be (kWorkbookMaxXlsBytes).
DecryptedPackage DecryptPackageWithBuiltInPassword(const PackageKey& key, std::string_view encryptedPackage);
