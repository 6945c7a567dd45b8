#include "platform/workbook/package_decrypt.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/nettle-meta.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/excel_crypto.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/xls_bytes.h"

namespace {

using xls::Le16;
using xls::Le32;
using Outcome = DecryptedPackage::Outcome;

constexpr std::size_t kBlock = 16;     // AES's
constexpr std::size_t kSegment = 4096;  // of an Agile package, each under an IV of its own
constexpr std::uint32_t kStandardRounds = 50'000;
constexpr std::uint64_t kMostRounds = 10'000'000;  // the most an Agile descriptor may ask for

// The blocks that, after the password's spun hash, make the keys of an Agile verifier, its hash
// and the package's key.
constexpr std::string_view kVerifierBlock("\xFE\xA7\xD2\x76\x3B\x4B\x9E\x79", 8);
constexpr std::string_view kVerifierHashBlock("\xD7\xAA\x0F\x6D\x30\x61\x34\x4E", 8);
constexpr std::string_view kPackageKeyBlock("\x14\x6E\x0B\xE7\xAB\xAC\xD0\xD6", 8);

const char* const kInfoDamaged = "工作簿的加密信息无效(文件已损坏)";
const char* const kPackageCutShort = "加密的工作簿数据不完整(文件不完整或已损坏)";

std::string Le32Bytes(std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    return std::string(bytes, 4);
}

// `bytes` cut or padded with 0x36 to `size`, as keys and IVs are fitted to the cipher.
std::string Fitted(std::string_view bytes, std::size_t size) {
    std::string fitted(size, '\x36');
    std::copy_n(bytes.data(), std::min(size, bytes.size()), fitted.data());
    return fitted;
}

// AES under one key, of 16, 24 or 32 bytes.
class Aes {
public:
    explicit Aes(std::string_view key)
        : cipher_(key.size() == 16 ? nettle_aes128 : key.size() == 24 ? nettle_aes192 : nettle_aes256),
          context_((cipher_.context_size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)) {
        cipher_.set_decrypt_key(context_.data(), reinterpret_cast<const std::uint8_t*>(key.data()));
    }

    // `data` in place, whole blocks, each on its own.
    void DecryptEcb(std::string& data) const {
        auto* bytes = reinterpret_cast<std::uint8_t*>(data.data());
        cipher_.decrypt(context_.data(), data.size(), bytes, bytes);
    }

    // `size` bytes at `data` in place, whole blocks, chained from `iv` (a block; missing bytes 0).
    void DecryptCbc(std::string_view iv, char* data, std::size_t size) const {
        std::array<std::uint8_t, kBlock> chain{};
        std::copy_n(reinterpret_cast<const std::uint8_t*>(iv.data()), std::min(iv.size(), chain.size()), chain.data());
        auto* bytes = reinterpret_cast<std::uint8_t*>(data);
        cbc_decrypt(context_.data(), cipher_.decrypt, kBlock, chain.data(), size, bytes, bytes);
    }
    void DecryptCbc(std::string_view iv, std::string& data) const { DecryptCbc(iv, data.data(), data.size()); }

private:
    const nettle_cipher& cipher_;
    std::vector<std::max_align_t> context_;  // context_size bytes, aligned
};

using KeyOutcome = PackageKey::Outcome;

PackageKey NoKey(KeyOutcome outcome, std::string reason = {}) { return {outcome, std::move(reason), {}, nullptr, {}}; }
DecryptedPackage Result(Outcome outcome, std::string reason = {}) { return {outcome, std::move(reason), {}}; }

// The package's size, from the stream's first eight bytes, and its bytes after them: within the
// bound, and no more than those bytes hold in whole blocks.
struct Sealed {
    std::uint64_t size = 0;
    std::string_view bytes;
};
std::optional<Sealed> SealedPackage(std::string_view stream, DecryptedPackage& result) {
    const auto* p = reinterpret_cast<const unsigned char*>(stream.data());
    if (stream.size() < 8) {
        result = Result(Outcome::Damaged, kPackageCutShort);
        return std::nullopt;
    }
    const Sealed sealed{Le32(p) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32), stream.substr(8)};
    if (sealed.size > kWorkbookMaxXlsBytes) {
        result = Result(Outcome::TooLarge);
        return std::nullopt;
    }
    if ((sealed.size + kBlock - 1) / kBlock * kBlock > sealed.bytes.size()) {
        result = Result(Outcome::Damaged, kPackageCutShort);
        return std::nullopt;
    }
    return sealed;
}

// Standard encryption. The stream: its version, flags, the header's size and the header (among
// others the algorithm, its hash and the key's size in bits), then the verifier: the salt's
// size and the salt, the verifier encrypted, its hash's size and the hash encrypted.
PackageKey Standard(std::string_view info) {
    const auto* p = reinterpret_cast<const unsigned char*>(info.data());
    if (info.size() < 12) return NoKey(KeyOutcome::Damaged, kInfoDamaged);
    const std::uint32_t flags = Le32(p + 4);
    const std::uint32_t headerSize = Le32(p + 8);
    if (headerSize < 32 || headerSize > info.size() - 12) return NoKey(KeyOutcome::Damaged, kInfoDamaged);
    const unsigned char* header = p + 12;
    const std::uint32_t algorithm = Le32(header + 8);
    const std::uint32_t hash = Le32(header + 12);
    const std::uint32_t bits = Le32(header + 16);
    // AES through CryptoAPI, the key made in the file (not held outside it), with SHA-1; an
    // algorithm of 0 stands for AES-128.
    const std::uint32_t aesOfBits = bits == 128 ? 0x660E : bits == 192 ? 0x660F : bits == 256 ? 0x6610 : 0;
    if ((flags & 0x34) != 0x24 || aesOfBits == 0 || (algorithm != aesOfBits && !(algorithm == 0 && bits == 128)) ||
        (hash != 0 && hash != 0x8004))
        return NoKey(KeyOutcome::OtherPassword);
    const std::size_t at = 12 + headerSize;
    constexpr std::size_t kSalt = 16, kVerifier = 16, kSealedHash = 32;
    if (info.size() - at < 4 + kSalt + kVerifier + 4 + kSealedHash || Le32(p + at) != kSalt ||
        Le32(p + at + 4 + kSalt + kVerifier) != SHA1_DIGEST_SIZE)
        return NoKey(KeyOutcome::Damaged, kInfoDamaged);
    const std::string_view salt = info.substr(at + 4, kSalt);

    std::string h = Hasher(nettle_sha1).Add(salt).Add(BuiltInPassword()).Digest();
    for (std::uint32_t i = 0; i < kStandardRounds; ++i) h = Hasher(nettle_sha1).Add(Le32Bytes(i)).Add(h).Digest();
    h = Hasher(nettle_sha1).Add(h).Add(Le32Bytes(0)).Digest();
    // The key: of SHA-1 over 64 bytes of 0x36, then of 0x5C, each with the hash laid over them.
    std::string key;
    for (const char pad : {'\x36', '\x5C'}) {
        std::string padded(64, pad);
        for (std::size_t i = 0; i < h.size(); ++i) padded[i] = static_cast<char>(padded[i] ^ h[i]);
        key += Hasher(nettle_sha1).Add(padded).Digest();
    }
    key.resize(bits / 8);
    const Aes aes(key);

    std::string verifier(info.substr(at + 4 + kSalt, kVerifier));
    std::string verifierHash(info.substr(at + 8 + kSalt + kVerifier, kSealedHash));
    aes.DecryptEcb(verifier);
    aes.DecryptEcb(verifierHash);
    if (Hasher(nettle_sha1).Add(verifier).Digest() != verifierHash.substr(0, SHA1_DIGEST_SIZE))
        return NoKey(KeyOutcome::OtherPassword);
    return {KeyOutcome::Made, {}, std::move(key), nullptr, {}};
}

// An Agile key's attributes, each checked as it is read.
class AgileKey {
public:
    explicit AgileKey(const std::map<std::string, std::string, std::less<>>& attributes) : attributes_(attributes) {}

    const std::string* Text(std::string_view name) {
        const auto it = attributes_.find(name);
        if (it == attributes_.end()) damaged = true;
        return it == attributes_.end() ? nullptr : &it->second;
    }
    std::uint64_t Number(std::string_view name) {
        const std::string* text = Text(name);
        std::uint64_t v = 0;
        if (text && std::from_chars(text->data(), text->data() + text->size(), v).ptr != text->data() + text->size())
            damaged = true;
        return v;
    }
    std::string Base64(std::string_view name) {
        const std::string* text = Text(name);
        if (!text) return {};
        std::string out(BASE64_DECODE_LENGTH(text->size()), '\0');
        std::size_t length = out.size();
        base64_decode_ctx ctx;
        base64_decode_init(&ctx);
        if (!base64_decode_update(&ctx, &length, reinterpret_cast<std::uint8_t*>(out.data()), text->size(),
                                  text->data()) ||
            !base64_decode_final(&ctx))
            damaged = true;
        out.resize(length);
        return out;
    }
    // Base64 of whole blocks, no fewer than `least` bytes.
    std::string Blocks(std::string_view name, std::size_t least) {
        std::string out = Base64(name);
        if (out.size() % kBlock != 0 || out.size() < least) damaged = true;
        return out;
    }
    // The hash the key names; null for one that is not read.
    const nettle_hash* Hash() {
        const std::string* name = Text("hashAlgorithm");
        if (!name) return nullptr;
        if (*name == "SHA1") return &nettle_sha1;
        if (*name == "SHA256") return &nettle_sha256;
        if (*name == "SHA384") return &nettle_sha384;
        if (*name == "SHA512") return &nettle_sha512;
        return nullptr;
    }
    // Whether the key is AES's in CBC mode, of a size AES takes.
    bool IsAesCbc() {
        const std::string* cipher = Text("cipherAlgorithm");
        const std::string* chaining = Text("cipherChaining");
        const std::uint64_t bits = Number("keyBits");
        return cipher && *cipher == "AES" && chaining && *chaining == "ChainingModeCBC" &&
               Number("blockSize") == kBlock && (bits == 128 || bits == 192 || bits == 256);
    }

    bool damaged = false;

private:
    const std::map<std::string, std::string, std::less<>>& attributes_;
};

// Agile encryption: the password's key encrypts a verifier, its hash and the package's key, each
// under a key of its own made from the password's spun hash and a block of its own; the
// package's segments are decrypted under that key, each with an IV from the key data's salt and
// the segment's number, which its hash makes.
PackageKey Agile(const AgileDescriptor& descriptor) {
    AgileKey data(descriptor.keyData);
    AgileKey password(descriptor.passwordKey);
    const nettle_hash* dataHash = data.Hash();
    const nettle_hash* passwordHash = password.Hash();
    if (!data.IsAesCbc() || !password.IsAesCbc() || !dataHash || !passwordHash)
        return data.damaged || password.damaged ? NoKey(KeyOutcome::Damaged, kInfoDamaged)
                                                : NoKey(KeyOutcome::OtherPassword);
    const std::uint64_t rounds = password.Number("spinCount");
    const std::string salt = password.Base64("saltValue");
    const std::size_t passwordKeyBytes = password.Number("keyBits") / 8;
    const std::size_t dataKeyBytes = data.Number("keyBits") / 8;
    const std::string sealedInput = password.Blocks("encryptedVerifierHashInput", salt.size());
    const std::string sealedHash = password.Blocks("encryptedVerifierHashValue", passwordHash->digest_size);
    const std::string sealedKey = password.Blocks("encryptedKeyValue", dataKeyBytes);
    const std::string dataSalt = data.Base64("saltValue");
    if (password.damaged || data.damaged || rounds > kMostRounds || salt.empty() || dataSalt.empty())
        return NoKey(KeyOutcome::Damaged, kInfoDamaged);

    const auto digest = [](const nettle_hash& hash, std::string_view a, std::string_view b) {
        return Hasher(hash).Add(a).Add(b).Digest();
    };
    std::string spun = digest(*passwordHash, salt, BuiltInPassword());
    for (std::uint32_t i = 0; i < rounds; ++i) spun = digest(*passwordHash, Le32Bytes(i), spun);
    const auto opened = [&](std::string_view block, std::string sealed) {
        Aes(Fitted(digest(*passwordHash, spun, block), passwordKeyBytes)).DecryptCbc(Fitted(salt, kBlock), sealed);
        return sealed;
    };
    const std::string input = opened(kVerifierBlock, sealedInput).substr(0, salt.size());
    const std::string hash = opened(kVerifierHashBlock, sealedHash).substr(0, passwordHash->digest_size);
    if (digest(*passwordHash, input, {}) != hash) return NoKey(KeyOutcome::OtherPassword);
    return {KeyOutcome::Made, {}, opened(kPackageKeyBlock, sealedKey).substr(0, dataKeyBytes), dataHash, dataSalt};
}

// The stream's version: Standard 2.2, 3.2 or 4.2; Agile 4.4.
bool IsAgile(std::string_view info) {
    const auto* p = reinterpret_cast<const unsigned char*>(info.data());
    return info.size() >= 8 && Le16(p) == 4 && Le16(p + 2) == 4;
}

bool IsStandard(std::string_view info) {
    const auto* p = reinterpret_cast<const unsigned char*>(info.data());
    return info.size() >= 4 && Le16(p) >= 2 && Le16(p) <= 4 && Le16(p + 2) == 2;
}

}  // namespace

std::optional<std::string_view> AgileDescriptorXml(std::string_view info) {
    if (!IsAgile(info)) return std::nullopt;
    return info.substr(8);  // after the version and the flags
}

PackageKey BuiltInPasswordKey(std::string_view info, const AgileDescriptor& agile) {
    if (IsAgile(info)) return Agile(agile);
    if (IsStandard(info)) return Standard(info);
    return info.size() < 4 ? NoKey(KeyOutcome::Damaged, kInfoDamaged) : NoKey(KeyOutcome::OtherPassword);
}

DecryptedPackage DecryptPackageWithBuiltInPassword(const PackageKey& key, std::string_view encryptedPackage) {
    DecryptedPackage result;
    const std::optional<Sealed> sealed = SealedPackage(encryptedPackage, result);
    if (!sealed) return result;
    // The package's whole blocks, which the stream holds.
    result.package = sealed->bytes.substr(0, (sealed->size + kBlock - 1) / kBlock * kBlock);
    const Aes aes(key.key);
    if (!key.segmentHash) aes.DecryptEcb(result.package);
    for (std::uint32_t i = 0; key.segmentHash && std::size_t{i} * kSegment < result.package.size(); ++i) {
        const std::size_t at = std::size_t{i} * kSegment;
        aes.DecryptCbc(Fitted(Hasher(*key.segmentHash).Add(key.salt).Add(Le32Bytes(i)).Digest(), kBlock),
                       result.package.data() + at, std::min(kSegment, result.package.size() - at));
    }
    result.package.resize(sealed->size);
    result.outcome = Outcome::Decrypted;
    return result;
}
