#include "support/encrypted_package.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/nettle-meta.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <cstdint>
#include <vector>

#include "platform/workbook/excel_crypto.h"
#include "support/xls_file_builder.h"

namespace {

std::string Hash(const nettle_hash& hash, std::string_view a, std::string_view b = {}) {
    return Hasher(hash).Add(a).Add(b).Digest();
}

// `data` padded with zeros to whole blocks of 16 bytes.
std::string Blocks(std::string data) {
    data.resize((data.size() + 15) / 16 * 16, '\0');
    return data;
}

// AES-128, -192 or -256 by the key's size, over whole blocks: each on its own, or chained from `iv`.
std::string Aes(std::string_view key, std::string data, const std::string* iv = nullptr) {
    const nettle_cipher& cipher = key.size() == 16 ? nettle_aes128 : key.size() == 24 ? nettle_aes192 : nettle_aes256;
    std::vector<std::max_align_t> context((cipher.context_size + sizeof(std::max_align_t) - 1) /
                                          sizeof(std::max_align_t));
    cipher.set_encrypt_key(context.data(), reinterpret_cast<const std::uint8_t*>(key.data()));
    auto* bytes = reinterpret_cast<std::uint8_t*>(data.data());
    if (iv) {
        std::string chain = *iv;
        cbc_encrypt(context.data(), cipher.encrypt, 16, reinterpret_cast<std::uint8_t*>(chain.data()), data.size(),
                    bytes, bytes);
    } else {
        cipher.encrypt(context.data(), data.size(), bytes, bytes);
    }
    return data;
}

std::string Base64(const std::string& bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return out;
}

std::string Le64Bytes(std::uint64_t v) { return Le32Bytes(static_cast<std::uint32_t>(v)) + Le32Bytes(v >> 32); }

// ECMA-376 Standard encryption: the key from SHA-1 over the salt and the password, spun 50,000
// times, hashed with block 0, then stretched through the 0x36 and 0x5C pads; the verifier and
// its SHA-1 (padded to two blocks) encrypted under it, each block on its own, and so the package.
EncryptedPackageStreams Standard(const std::string& package, unsigned bits, std::u16string_view password) {
    const std::string salt = NoiseBytes(16, 7);
    std::string h = Hash(nettle_sha1, salt, Utf16Bytes(password));
    for (std::uint32_t i = 0; i < 50'000; ++i) h = Hash(nettle_sha1, Le32Bytes(i), h);
    h = Hash(nettle_sha1, h, Le32Bytes(0));
    std::string stretched;
    for (const char pad : {'\x36', '\x5C'}) {
        std::string padded(64, pad);
        for (std::size_t i = 0; i < h.size(); ++i) padded[i] = static_cast<char>(padded[i] ^ h[i]);
        stretched += Hash(nettle_sha1, padded);
    }
    const std::string key = stretched.substr(0, bits / 8);

    const std::string verifier = NoiseBytes(16, 11);
    const std::string header = Le32Bytes(0x24) + Le32Bytes(0) + Le32Bytes(bits == 128 ? 0x660E : 0x6610) +
                               Le32Bytes(0x8004) + Le32Bytes(bits) + Le32Bytes(0x18) + Le32Bytes(0) + Le32Bytes(0) +
                               Utf16Bytes(u"Microsoft Enhanced RSA and AES Cryptographic Provider") + Le16Bytes(0);
    EncryptedPackageStreams out;
    out.info = Le16Bytes(bits == 128 ? 4 : 3) + Le16Bytes(2) + Le32Bytes(0x24) +
               Le32Bytes(static_cast<std::uint32_t>(header.size())) + header + Le32Bytes(16) + salt +
               Aes(key, verifier) + Le32Bytes(20) + Aes(key, Blocks(Hash(nettle_sha1, verifier)));
    out.package = Le64Bytes(package.size()) + Aes(key, Blocks(package));
    return out;
}

// ECMA-376 Agile encryption: the password's hash over its salt, spun 100,000 times, then hashed
// with each of three blocks into the keys (cut to `bits`) that encrypt, chained from the salt, a
// verifier, the verifier's hash and the package's key, of `bits` too. The package is
// encrypted under that key in segments of 4096 bytes, each chained from the hash of the key
// data's salt and the segment's number.
EncryptedPackageStreams Agile(const std::string& package, const nettle_hash& hash, const std::string& hashName,
                              unsigned bits, std::u16string_view password) {
    const std::string salt = NoiseBytes(16, 3);
    const std::string dataSalt = NoiseBytes(16, 5);
    const std::string secret = NoiseBytes(bits / 8, 9);
    const std::string verifier = NoiseBytes(16, 13);
    std::string spun = Hash(hash, salt, Utf16Bytes(password));
    for (std::uint32_t i = 0; i < 100'000; ++i) spun = Hash(hash, Le32Bytes(i), spun);
    const auto sealed = [&](const char (&block)[9], const std::string& data) {
        return Base64(Aes(Hash(hash, spun, std::string_view(block, 8)).substr(0, bits / 8), Blocks(data), &salt));
    };
    const std::string attributes = "saltSize=\"16\" blockSize=\"16\" keyBits=\"" + std::to_string(bits) +
                                   "\" hashSize=\"" + std::to_string(hash.digest_size) +
                                   "\" cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"" +
                                   hashName + "\" ";
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
        "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\" "
        "xmlns:c=\"http://schemas.microsoft.com/office/2006/keyEncryptor/certificate\">"
        "<keyData " + attributes + "saltValue=\"" + Base64(dataSalt) + "\"/>"
        "<dataIntegrity encryptedHmacKey=\"" + Base64(std::string(hash.digest_size, '\0')) +
        "\" encryptedHmacValue=\"" + Base64(std::string(hash.digest_size, '\0')) + "\"/>"
        "<keyEncryptors><keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
        "<p:encryptedKey spinCount=\"100000\" " + attributes + "saltValue=\"" + Base64(salt) +
        "\" encryptedVerifierHashInput=\"" + sealed("\xFE\xA7\xD2\x76\x3B\x4B\x9E\x79", verifier) +
        "\" encryptedVerifierHashValue=\"" + sealed("\xD7\xAA\x0F\x6D\x30\x61\x34\x4E", Hash(hash, verifier)) +
        "\" encryptedKeyValue=\"" + sealed("\x14\x6E\x0B\xE7\xAB\xAC\xD0\xD6", secret) +
        "\"/></keyEncryptor></keyEncryptors></encryption>";
    EncryptedPackageStreams out;
    out.info = Le16Bytes(4) + Le16Bytes(4) + Le32Bytes(0x40) + xml;
    out.package = Le64Bytes(package.size());
    for (std::uint32_t i = 0; i * 4096 < package.size(); ++i) {
        const std::string iv = Hash(hash, dataSalt, Le32Bytes(i)).substr(0, 16);
        out.package += Aes(secret, Blocks(package.substr(i * 4096, 4096)), &iv);
    }
    return out;
}

}  // namespace

std::string NoiseBytes(std::size_t size, std::uint32_t seed) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        out += static_cast<char>(seed >> 16);
    }
    return out;
}

EncryptedPackageStreams EncryptPackage(const std::string& package, PackageEncryption how,
                                       std::u16string_view password) {
    switch (how) {
    case PackageEncryption::Standard128: return Standard(package, 128, password);
    case PackageEncryption::Standard256: return Standard(package, 256, password);
    case PackageEncryption::AgileSha512: return Agile(package, nettle_sha512, "SHA512", 256, password);
    case PackageEncryption::AgileSha1: return Agile(package, nettle_sha1, "SHA1", 128, password);
    }
    return {};
}

XlsCompound EncryptedPackageFileOf(const EncryptedPackageStreams& streams) {
    return CompoundFileOf(streams.package, {.streamName = u"EncryptedPackage",
                                            .moreStreams = {{u"EncryptionInfo", streams.info}},
                                            .smallStreamsInContainer = true});
}
