/*
 * Chains AES and Base64 for text, with EncryptBytes and DecryptBytes as the common path under the
 * public methods. The decoding methods differ in how they report a failure: Decrypt logs a warning
 * and tells its callback, while DecryptNetworkMessage logs an error. The checksum pair puts an MD5
 * text in front of the plain text and compares it after decoding. Encrypting catches nothing, so
 * an exception there reaches the caller.
 */
#include "utils/Encryption.h"

#include <algorithm>
#include <array>

#include "engine/core/Debug.h"
#include "engine/platform/Crypto.h"

namespace Quorvale::Utils {

namespace Crypto = Engine::Crypto;

namespace {

// The pass phrase's UTF-8 bytes cut or zero-padded to 16: the AES-128 key, and the IV as well.
std::array<std::uint8_t, 16> KeyBytes(std::string_view key) {
    std::array<std::uint8_t, 16> bytes{};
    // The minimum keeps the copy inside a short phrase. Of a 20-byte phrase, the last 4 bytes have
    // no effect.
    std::copy_n(key.begin(), std::min(key.size(), bytes.size()), bytes.begin());
    return bytes;
}

std::string EncryptBytes(Crypto::ByteView plain, std::string_view key) {
    auto k = KeyBytes(key);
    return Crypto::Base64Encode(Crypto::AesCbcEncrypt(plain, k, k));
}

std::string DecryptBytes(const Crypto::Bytes& cipher, std::string_view key) {
    auto k = KeyBytes(key);
    return Crypto::AsString(Crypto::AesCbcDecrypt(cipher, k, k));
}

}  // namespace

std::string Encryption::Encrypt(std::string_view plainText, std::string_view key, const Result&) {
    return EncryptBytes(Crypto::AsBytes(plainText), key);
}

std::string Encryption::Encrypt(std::span<const std::uint8_t> plainBytes, std::string_view key,
                                const Result&) {
    return EncryptBytes(plainBytes, key);
}

std::string Encryption::Decrypt(std::string_view encryptedText, std::string_view key, const Result& result) {
    try {
        Crypto::Bytes cipher = Crypto::Base64Decode(encryptedText);
        // True here does not yet mean the text was decrypted; a later false overrides it. The call
        // sits inside the try, so a callback that throws is called again with false.
        if (result) result(true);
        return DecryptBytes(cipher, key);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("Decode Exception: ") + e.what());
        if (result) result(false);
        // An encrypted empty text also decodes to "", so only the callback tells the two apart.
        return "";
    }
}

std::string Encryption::EncryptNetworkMessage(std::string_view plainText, std::string_view key) {
    return Encrypt(plainText, key);
}

std::string Encryption::DecryptNetworkMessage(std::string_view encryptedText, std::string_view key) {
    try {
        return DecryptBytes(Crypto::Base64Decode(encryptedText), key);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("Decode Exception:") + e.what());
        return "";
    }
}

std::string Encryption::EncryptWithChecksum(std::string_view plainText, std::string_view key) {
    // The MD5 text holds no comma, so the first comma is the divider even when the plain text has
    // its own: "a,b" becomes 32 digits, then ",a,b".
    return Encrypt(GetMD5Hash(plainText) + "," + std::string(plainText), key);
}

bool Encryption::DecryptWithChecksum(std::string_view encryptedText, std::string_view key,
                                     std::string& result) {
    // Cleared before decoding, so encryptedText must not be a view into result.
    result.clear();
    std::string text = Decrypt(encryptedText, key);
    auto comma = text.find(',');
    // Also catches a failed Decrypt, whose "" has no comma.
    if (comma == std::string::npos || comma == 0) return false;
    std::string payload = text.substr(comma + 1);
    if (text.compare(0, comma, GetMD5Hash(payload)) != 0) return false;
    result = std::move(payload);
    return true;
}

std::string Encryption::GetMD5Hash(std::string_view plainText) {
    return GetMD5Hash(Crypto::AsBytes(plainText));
}

std::string Encryption::GetMD5Hash(std::span<const std::uint8_t> plainBytes) {
    // The checksum comparison is case-sensitive, so another letter case here would reject texts
    // encoded earlier.
    return Crypto::ToHex(Crypto::Md5(plainBytes), true);
}

}  // namespace Quorvale::Utils
