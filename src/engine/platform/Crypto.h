#pragma once
// Cryptographic primitives: OpenSSL's EVP interfaces (Crypto.cpp), or node-forge in the web build
// (web/CryptoForge.cpp); Base64 and hex are our own (CryptoText.cpp).
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// A failed cryptographic operation: bad key or IV size, bad padding, text that is not Base64...
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string AsString(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// AES in CBC mode; the key is 16 bytes (AES-128) or 32 bytes (AES-256), the IV 16 bytes. With
// `pkcs7Padding` false the input must be a whole number of blocks.
Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv, bool pkcs7Padding = true);
Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv, bool pkcs7Padding = true);

std::array<std::uint8_t, 32> Sha256(ByteView data);
std::array<std::uint8_t, 16> Md5(ByteView data);

// PBKDF2 with HMAC-SHA1.
Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length);

// Standard alphabet with padding; decoding rejects anything else (whitespace included).
std::string Base64Encode(ByteView data);
Bytes Base64Decode(std::string_view text);

std::string ToHex(ByteView data, bool upperCase = false);

}  // namespace Engine::Crypto
