/*
 * Runs AES-CBC, the digests and PBKDF2 through OpenSSL, and turns its failure codes into
 * CryptoError. Both AES directions share AesCbc, and both hashes share Digest, so the public
 * functions only choose the parameters. Contexts are held by unique_ptr, which frees them on the
 * throwing paths too.
 */
#include "engine/platform/Crypto.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/platform/CryptoChecks.h"

namespace Engine::Crypto {

namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Sizes other than 16 select AES-256, which reads 32 bytes of key, so the key size must be settled
// before this call.
const EVP_CIPHER* AesCbcCipher(std::size_t keySize) {
    return keySize == 16 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();
}

Bytes AesCbc(ByteView input, ByteView key, ByteView iv, bool pkcs7Padding, bool encrypt) {
    CheckAesArguments(input, key, iv, pkcs7Padding, encrypt);
    const EVP_CIPHER* cipher = AesCbcCipher(key.size());
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        throw CryptoError("AES initialisation failed");
    }
    EVP_CIPHER_CTX_set_padding(context.get(), pkcs7Padding ? 1 : 0);

    // One spare block leaves room for padding. Encrypting 20 bytes uses a buffer of 36: the update
    // writes 16, the final step 16, and the result is cut to 32.
    Bytes output(input.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        throw CryptoError("AES update failed");
    }
    int finalWritten = 0;
    // Writes after the update's output. With padding on, decryption holds the last block back
    // until here to check and strip its padding; with padding off, a partial block fails here.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        throw CryptoError(encrypt ? "AES encryption failed" : "AES decryption failed: bad padding");
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

// `Size` must match `type`: the hash writes its full length into `digest` before `length` is
// compared.
template <std::size_t Size>
std::array<std::uint8_t, Size> Digest(const EVP_MD* type, ByteView data) {
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    std::array<std::uint8_t, Size> digest{};
    unsigned int length = 0;
    // The order matters: a null context stops the chain before OpenSSL uses it, and each step
    // needs the one before.
    if (!context || EVP_DigestInit_ex(context.get(), type, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != Size) {
        throw CryptoError("digest failed");
    }
    return digest;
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
    // Sized first because OpenSSL fills it in place. The sizes are passed as int, so each must fit
    // in one.
    Bytes key(length);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                          salt.data(), static_cast<int>(salt.size()), iterations, EVP_sha1(),
                          static_cast<int>(length), key.data()) != 1) {
        throw CryptoError("PBKDF2 failed");
    }
    return key;
}

}  // namespace Engine::Crypto
