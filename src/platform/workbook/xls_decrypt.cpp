#include "platform/workbook/xls_decrypt.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/workbook/excel_crypto.h"
#include "platform/workbook/xls_bytes.h"

namespace {

using xls::Le16;
using xls::Le32;

constexpr std::size_t kRekeyBlock = 1024;  // bytes of the stream under one key
constexpr std::size_t kSalt = 16;
constexpr std::size_t kVerifier = 16;
constexpr std::uint16_t kSheetRecord = 0x0085;  // the sheet's offset, its first four bytes, stays clear

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// Records the stream keeps clear: BOF, FILEPASS, UsrExcl, FileLock, InterfaceHdr, RRDInfo, RRDHead.
bool StaysClear(std::uint16_t type) {
    switch (type) {
    case 0x0809:
    case 0x002F:
    case 0x0194:
    case 0x0195:
    case 0x00E1:
    case 0x0196:
    case 0x0138: return true;
    default: return false;
    }
}

constexpr std::size_t kLongestDigest = SHA1_DIGEST_SIZE;

// The key of each block of the stream: a hash of what the password and the salt gave,
// followed by the block's number.
class BlockKeys {
public:
    // RC4: MD5 over sixteen times the first five bytes of MD5(password) and the salt; of it
    // five bytes go into the hash with the block, the whole of which is the key.
    static BlockKeys Rc4(const std::uint8_t* salt) {
        const std::string password = BuiltInPassword();
        std::uint8_t h0[MD5_DIGEST_SIZE];
        Hasher(nettle_md5).Add(Bytes(password), password.size()).Digest(h0);
        Hasher spread(nettle_md5);
        for (int i = 0; i < 16; ++i) spread.Add(h0, 5).Add(salt, kSalt);
        BlockKeys keys(nettle_md5);
        spread.Digest(keys.base_);
        keys.baseSize_ = 5;
        keys.keySize_ = MD5_DIGEST_SIZE;
        return keys;
    }

    // RC4 CryptoAPI: SHA-1 over the salt and the password goes into the hash with the block,
    // of which the key takes `bits`; a key of 40 bits is used as 128, the rest zeros.
    static BlockKeys CryptoApi(const std::uint8_t* salt, unsigned bits) {
        const std::string password = BuiltInPassword();
        BlockKeys keys(nettle_sha1);
        Hasher(nettle_sha1).Add(salt, kSalt).Add(Bytes(password), password.size()).Digest(keys.base_);
        keys.baseSize_ = SHA1_DIGEST_SIZE;
        keys.keySize_ = bits / 8;
        keys.padded_ = bits == 40;
        return keys;
    }

    const nettle_hash& hash() const { return hash_; }

    void Start(std::uint32_t block, arcfour_ctx& rc4) const {
        const std::uint8_t number[4] = {static_cast<std::uint8_t>(block), static_cast<std::uint8_t>(block >> 8),
                                        static_cast<std::uint8_t>(block >> 16), static_cast<std::uint8_t>(block >> 24)};
        std::uint8_t key[kLongestDigest] = {};
        Hasher(hash_).Add(base_, baseSize_).Add(number, sizeof number).Digest(key);
        if (padded_) std::fill(key + keySize_, key + 16, 0);
        arcfour_set_key(&rc4, padded_ ? 16 : keySize_, key);
    }

private:
    explicit BlockKeys(const nettle_hash& hash) : hash_(hash) {}

    const nettle_hash& hash_;
    bool padded_ = false;
    std::uint8_t base_[kLongestDigest] = {};
    std::size_t baseSize_ = 0;
    std::size_t keySize_ = 0;
};

// Whether the verifier, decrypted with the first block's key, hashes to the hash decrypted
// right after it: the password is the file's.
bool Verifies(const BlockKeys& keys, const std::uint8_t* verifier, const std::uint8_t* hash) {
    arcfour_ctx rc4;
    keys.Start(0, rc4);
    const std::size_t hashSize = keys.hash().digest_size;
    std::uint8_t plain[kVerifier];
    std::uint8_t stored[kLongestDigest];
    std::uint8_t computed[kLongestDigest];
    arcfour_crypt(&rc4, kVerifier, plain, verifier);
    arcfour_crypt(&rc4, hashSize, stored, hash);
    Hasher(keys.hash()).Add(plain, kVerifier).Digest(computed);
    return std::memcmp(stored, computed, hashSize) == 0;
}

// The keys of the FILEPASS record's scheme when its verifier shows the built-in password.
std::optional<BlockKeys> KeysOf(std::string_view filePass) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(filePass.data());
    const std::size_t size = filePass.size();
    // 0 is XOR obfuscation, which is not read.
    if (size < 6 || Le16(p) != 1) return std::nullopt;
    const std::uint16_t major = Le16(p + 2);
    const std::uint16_t minor = Le16(p + 4);
    if (major == 1 && minor == 1) {
        // Salt, verifier and the verifier's MD5 hash.
        if (size < 6 + kSalt + kVerifier + MD5_DIGEST_SIZE) return std::nullopt;
        BlockKeys keys = BlockKeys::Rc4(p + 6);
        if (!Verifies(keys, p + 6 + kSalt, p + 6 + kSalt + kVerifier)) return std::nullopt;
        return keys;
    }
    if (major < 2 || major > 4 || minor != 2 || size < 14) return std::nullopt;
    // The header's flags, the header (its algorithms and key size), then the verifier.
    const std::uint32_t headerSize = Le32(p + 10);
    if (headerSize < 32 || headerSize > size - 14) return std::nullopt;
    const std::uint8_t* header = p + 14;
    const std::uint32_t algorithm = Le32(header + 8);
    const std::uint32_t hashAlgorithm = Le32(header + 12);
    const std::uint32_t bits = Le32(header + 16) == 0 ? 40 : Le32(header + 16);  // 0 stands for 40
    if ((algorithm != 0 && algorithm != 0x6801) || (hashAlgorithm != 0 && hashAlgorithm != 0x8004) || bits < 40 ||
        bits > 128 || bits % 8 != 0)
        return std::nullopt;
    const std::size_t at = 14 + headerSize;
    if (size - at < 4 + kSalt + kVerifier + 4 + SHA1_DIGEST_SIZE || Le32(p + at) != kSalt ||
        Le32(p + at + 4 + kSalt + kVerifier) != SHA1_DIGEST_SIZE)
        return std::nullopt;
    BlockKeys keys = BlockKeys::CryptoApi(p + at + 4, bits);
    if (!Verifies(keys, p + at + 4 + kSalt, p + at + 8 + kSalt + kVerifier)) return std::nullopt;
    return keys;
}

// The key stream, laid over the stream by offset: ranges are decrypted in the stream's order.
class KeyStream {
public:
    explicit KeyStream(const BlockKeys& keys) : keys_(keys) {}

    void Decrypt(std::string& stream, std::size_t from, std::size_t to) {
        while (from < to) {
            const std::size_t block = from / kRekeyBlock;
            if (!started_ || block != block_) {
                keys_.Start(static_cast<std::uint32_t>(block), rc4_);
                started_ = true;
                block_ = block;
                at_ = block * kRekeyBlock;
            }
            // The key stream of clear bytes before `from` is passed over.
            arcfour_crypt(&rc4_, from - at_, passed_, passed_);
            const std::size_t end = std::min(to, (block + 1) * kRekeyBlock);
            auto* bytes = reinterpret_cast<std::uint8_t*>(stream.data()) + from;
            arcfour_crypt(&rc4_, end - from, bytes, bytes);
            at_ = from = end;
        }
    }

private:
    const BlockKeys& keys_;
    arcfour_ctx rc4_{};
    bool started_ = false;
    std::size_t block_ = 0;
    std::size_t at_ = 0;  // the stream offset of the key stream's next byte
    std::uint8_t passed_[kRekeyBlock] = {};
};

}  // namespace

bool DecryptXlsWithBuiltInPassword(std::string& stream, std::size_t from, std::string_view filePass) {
    const std::optional<BlockKeys> keys = KeysOf(filePass);
    if (!keys) return false;
    KeyStream keyStream(*keys);
    const auto* s = reinterpret_cast<const std::uint8_t*>(stream.data());
    for (std::size_t pos = from; pos <= stream.size() && stream.size() - pos >= 4;) {
        const std::uint16_t type = Le16(s + pos);
        const std::size_t data = pos + 4;
        const std::size_t next = data + Le16(s + pos + 2);
        const std::size_t end = std::min(stream.size(), next);
        if (!StaysClear(type))
            keyStream.Decrypt(stream, type == kSheetRecord ? std::min(end, data + 4) : data, end);
        pos = next;
    }
    return true;
}
