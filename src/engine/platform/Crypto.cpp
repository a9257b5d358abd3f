/*
 * Wraps OpenSSL's AES-CBC, digests and PBKDF2, and adds Base64 and hex conversion written by hand.
 * The functions share no state: they take views of the caller's bytes and return new buffers. Both
 * AES directions go through one routine that checks sizes before OpenSSL gets the pointers, and
 * both digests go through one template. Rejected input and failed OpenSSL calls are thrown as
 * CryptoError, so no partial result is returned.
 */
#include "engine/platform/Crypto.h"

#include <openssl/evp.h>

#include <memory>

namespace Engine::Crypto {

namespace {

// Lets unique_ptr free the context on the throwing paths as well as on return.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The key length alone picks the AES variant; 24 bytes, the AES-192 size, is refused.
const EVP_CIPHER* AesCbcCipher(std::size_t keySize) {
    if (keySize == 16) return EVP_aes_128_cbc();
    if (keySize == 32) return EVP_aes_256_cbc();
    throw CryptoError("AES key must be 16 or 32 bytes, not " + std::to_string(keySize));
}

Bytes AesCbc(ByteView input, ByteView key, ByteView iv, bool pkcs7Padding, bool encrypt) {
    const EVP_CIPHER* cipher = AesCbcCipher(key.size());
    // OpenSSL receives bare pointers and reads as many key and IV bytes as the cipher needs, so a
    // short buffer would be read past its end.
    if (iv.size() != 16) throw CryptoError("AES IV must be 16 bytes, not " + std::to_string(iv.size()));
    if (!pkcs7Padding && input.size() % 16 != 0) {
        throw CryptoError("AES input without padding must be a whole number of 16-byte blocks");
    }
    // PKCS#7 adds 1 to 16 bytes, so even an empty plain text encrypts to one 16-byte block and an
    // empty cipher text cannot be valid.
    if (!encrypt && pkcs7Padding && (input.empty() || input.size() % 16 != 0)) {
        throw CryptoError("AES cipher text must be a non-empty whole number of 16-byte blocks");
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        throw CryptoError("AES initialisation failed");
    }
    // OpenSSL pads by default, so the unpadded mode has to be switched on explicitly.
    EVP_CIPHER_CTX_set_padding(context.get(), pkcs7Padding ? 1 : 0);

    // One block of spare room, since padding can add a full one: 16 bytes of plain text become 32.
    Bytes output(input.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        throw CryptoError("AES update failed");
    }
    int finalWritten = 0;
    // Final writes behind what Update produced. Encrypting 20 bytes with padding, Update writes 16
    // and Final the padded last block, 32 in all; decrypting those gives 16 and then 4. Padding is
    // checked here, so a wrong key usually fails at this step, whereas without padding it yields
    // garbage and no error.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        throw CryptoError(encrypt ? "AES encryption failed" : "AES decryption failed: bad padding");
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

// `Size` must be the digest length of `type`: OpenSSL writes the full digest into the array before
// the length is compared.
template <std::size_t Size>
std::array<std::uint8_t, Size> Digest(const EVP_MD* type, ByteView data) {
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    std::array<std::uint8_t, Size> digest{};
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), type, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != Size) {
        throw CryptoError("digest failed");
    }
    return digest;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kBase64Alphabet. '=' gives -1 like any foreign character, which is how the decoder
// rejects padding in the middle of a text.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv, bool pkcs7Padding) {
    return AesCbc(plain, key, iv, pkcs7Padding, true);
}

Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv, bool pkcs7Padding) {
    return AesCbc(cipher, key, iv, pkcs7Padding, false);
}

std::array<std::uint8_t, 32> Sha256(ByteView data) {
    return Digest<32>(EVP_sha256(), data);
}

std::array<std::uint8_t, 16> Md5(ByteView data) {
    return Digest<16>(EVP_md5(), data);
}

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length) {
    if (iterations < 1) throw CryptoError("PBKDF2 needs at least one iteration");
    Bytes key(length);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                          salt.data(), static_cast<int>(salt.size()), iterations, EVP_sha1(),
                          static_cast<int>(length), key.data()) != 1) {
        throw CryptoError("PBKDF2 failed");
    }
    return key;
}

std::string Base64Encode(ByteView data) {
    std::string text;
    // Each started group of 3 bytes becomes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes are cut into four 6-bit indexes: "Man" is 0x4D616E, giving 19, 22, 5, 46 and
        // the text "TWFu".
        const std::uint32_t triple = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        text += kBase64Alphabet[(triple >> 18) & 63];
        text += kBase64Alphabet[(triple >> 12) & 63];
        text += kBase64Alphabet[(triple >> 6) & 63];
        text += kBase64Alphabet[triple & 63];
    }
    const std::size_t rest = data.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits, which the decoder insists on. "Ma" becomes "TWE="
        // and "M" becomes "TQ==".
        const std::uint32_t triple = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
        text += kBase64Alphabet[(triple >> 18) & 63];
        text += kBase64Alphabet[(triple >> 12) & 63];
        text += rest == 2 ? kBase64Alphabet[(triple >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

// Strict RFC 4648 decoding: whole quantums only, padding only at the end, and the bits that padding
// leaves over must be zero so that every byte sequence has exactly one accepted text.
Bytes Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw CryptoError("Base64 text length is not a multiple of 4");
    std::size_t padding = 0;
    // The length check guarantees at least 4 characters here, so the second to last exists. At
    // most two '=' are taken as padding; a third stays in the data and is refused there.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    const std::size_t dataChars = text.size() - padding;
    std::uint32_t accumulator = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        const int value = Base64Value(text[i]);
        if (value < 0) throw CryptoError("Base64 text has a character outside the alphabet");
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        // Every fourth character completes 24 bits, or three bytes. Clearing the accumulator
        // leaves just the bits of a padded last group for the code after the loop.
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(accumulator >> 16));
            bytes.push_back(static_cast<std::uint8_t>(accumulator >> 8));
            bytes.push_back(static_cast<std::uint8_t>(accumulator));
            accumulator = 0;
        }
    }
    if (padding == 1) {
        // Three characters carry 18 bits: two bytes and 2 spare bits, which the shifts by 10 and 2
        // drop.
        if ((accumulator & 0x3) != 0) throw CryptoError("Base64 text has non-zero padding bits");
        bytes.push_back(static_cast<std::uint8_t>(accumulator >> 10));
        bytes.push_back(static_cast<std::uint8_t>(accumulator >> 2));
    } else if (padding == 2) {
        // Two characters carry 12 bits: one byte and 4 spare bits. "TQ==" decodes to 0x4D, while
        // "TR==" leaves a 1 in the spare bits and is refused.
        if ((accumulator & 0xF) != 0) throw CryptoError("Base64 text has non-zero padding bits");
        bytes.push_back(static_cast<std::uint8_t>(accumulator >> 4));
    }
    return bytes;
}

std::string ToHex(ByteView data, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(data.size() * 2);
    for (std::uint8_t byte : data) {
        // High nibble first, and always two digits, so 0x0A gives "0a" and leading zeros are kept.
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}  // namespace Engine::Crypto
