#pragma once
// What the decryption of an .xls workbook and of an encrypted .xlsx package share: the password
// Excel encrypts a workbook under when only its structure or windows are protected, and
// opens again without asking ("VelvetSweatshop"), and a hash over bytes added in turn.
#include <nettle/nettle-meta.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The password's UTF-16 code units, little-endian, as the keys are made from them.
inline std::string BuiltInPassword() {
    std::string bytes;
    for (char16_t unit : std::u16string_view(u"VelvetSweatshop")) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// One of Nettle's hashes over the bytes added in turn.
class Hasher {
public:
    explicit Hasher(const nettle_hash& hash)
        : hash_(hash), context_((hash.context_size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)) {
        hash_.init(context_.data());
    }
    Hasher& Add(const std::uint8_t* bytes, std::size_t size) {
        hash_.update(context_.data(), size, bytes);
        return *this;
    }
    Hasher& Add(std::string_view bytes) {
        return Add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    // `out` takes the hash's digest_size bytes.
    void Digest(std::uint8_t* out) { hash_.digest(context_.data(), hash_.digest_size, out); }
    std::string Digest() {
        std::string out(hash_.digest_size, '\0');
        Digest(reinterpret_cast<std::uint8_t*>(out.data()));
        return out;
    }

private:
    const nettle_hash& hash_;
    std::vector<std::max_align_t> context_;  // context_size bytes, aligned
};
