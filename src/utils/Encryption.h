#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Quorvale::Utils {

// The SDK's text cipher: AES-128 in CBC mode with PKCS#7 padding over the text's UTF-8 bytes, the key
// and the initialisation vector both the pass phrase's first 16 UTF-8 bytes (zero-padded), and
// standard Base64 outside. Also MD5 texts (32 upper-case hexadecimal digits). Safe on any thread.
class Encryption {
public:
    // Told whether a decoding step succeeded; may be empty.
    using Result = std::function<void(bool)>;

    // `result` is not called.
    static std::string Encrypt(std::string_view plainText, std::string_view key,
                               const Result& result = nullptr);
    static std::string Encrypt(std::span<const std::uint8_t> plainBytes, std::string_view key,
                               const Result& result = nullptr);
    // Calls `result` with true once the Base64 text is read, then, when the cipher fails, with false;
    // a failure writes the warning "Decode Exception: <message>" and gives "".
    static std::string Decrypt(std::string_view encryptedText, std::string_view key,
                               const Result& result = nullptr);

    static std::string EncryptNetworkMessage(std::string_view plainText, std::string_view key);
    // "" after the error "Decode Exception:<message>" when the text cannot be decoded.
    static std::string DecryptNetworkMessage(std::string_view encryptedText, std::string_view key);

    // The encoded text of "<MD5 text of plainText>,<plainText>".
    static std::string EncryptWithChecksum(std::string_view plainText, std::string_view key);
    // True, with the plain text in `result`, when the text decodes and its checksum matches exactly;
    // otherwise false and `result` empty.
    static bool DecryptWithChecksum(std::string_view encryptedText, std::string_view key,
                                    std::string& result);

    static std::string GetMD5Hash(std::string_view plainText);
    static std::string GetMD5Hash(std::span<const std::uint8_t> plainBytes);
};

}  // namespace Quorvale::Utils
