/*
 * Runs AES-CBC, SHA-256, MD5 and PBKDF2 with HMAC-SHA1 by passing pointers into the program's
 * memory to JavaScript, which turns the bytes into strings, calls the library and writes the
 * result back through the output pointer. The JavaScript side reports a failure only as -1; the
 * C++ side compares the returned length with the length it expects and throws CryptoError when
 * they differ. Output buffers have their full size before the call, because the JavaScript loops
 * write as many bytes as the library returned.
 */
#include <emscripten.h>

#include <algorithm>

#include "engine/platform/Crypto.h"
#include "engine/platform/CryptoChecks.h"

// The cryptography of the web build: node-forge (npm), loaded before the program as `molehopForge`
// (cmake/Web.cmake), in its pure JavaScript form everywhere, so Node.js runs the page's code. Bytes
// cross as forge's binary strings. Padding is added and checked here, as strictly as OpenSSL does:
// forge's own check of it is laxer.

namespace {

// Each function writes its result at `out` and returns its length, or -1 when forge throws.
EM_JS(int, ForgeAesCbc,
      (const std::uint8_t* input, int inputLength, const std::uint8_t* key, int keyLength,
       const std::uint8_t* iv, int encrypt, std::uint8_t* out),
      {
          var forge = molehopForge;
          forge.options.usePureJavaScript = true;
          var bytes = function(at, length) {
              // Works in slices because apply passes each byte as a separate argument, and
              // JavaScript engines limit how many one call can take. 20000 bytes go in three
              // slices of 8192, 8192 and 3616.
              var text = "";
              for (var i = 0; i < length; i += 8192)
                  text += String.fromCharCode.apply(null,
                                                    HEAPU8.subarray(at + i, at + Math.min(length, i + 8192)));
              return text;
          };
          try {
              var cipher = (encrypt ? forge.cipher.createCipher : forge.cipher.createDecipher)(
                  "AES-CBC", bytes(key, keyLength));
              // No length is passed for the iv: 16 bytes are read from it whatever its real size.
              cipher.start({iv : bytes(iv, 16)});
              cipher.update(forge.util.createBuffer(bytes(input, inputLength)));
              // The function given to finish replaces forge's own padding step in both directions.
              // It returns true without touching the data, so the result is as long as the input
              // and padding stays with the C++ callers.
              if (!cipher.finish(function() { return true; })) return -1;
              var result = cipher.output.getBytes();
              for (var i = 0; i < result.length; ++i) HEAPU8[out + i] = result.charCodeAt(i);
              return result.length;
          } catch (e) {
              return -1;
          }
      });

// `algorithm` is forge's name of a digest ("sha256", "md5").
EM_JS(int, ForgeDigest, (const char* algorithm, const std::uint8_t* data, int length, std::uint8_t* out), {
    var forge = molehopForge;
    forge.options.usePureJavaScript = true;
    try {
        var digest = forge.md[UTF8ToString(algorithm)].create();
        // The digest is fed slice by slice, so the whole message is never held as one string. A
        // length of 0 skips the loop and yields the digest of the empty message.
        for (var i = 0; i < length; i += 8192)
            digest.update(String.fromCharCode.apply(
                null, HEAPU8.subarray(data + i, data + Math.min(length, i + 8192))));
        var result = digest.digest().getBytes();
        for (var k = 0; k < result.length; ++k) HEAPU8[out + k] = result.charCodeAt(k);
        return result.length;
    } catch (e) {
        return -1;
    }
});

EM_JS(int, ForgePbkdf2Sha1,
      (const std::uint8_t* password, int passwordLength, const std::uint8_t* salt, int saltLength,
       int iterations, int length, std::uint8_t* out),
      {
          var forge = molehopForge;
          forge.options.usePureJavaScript = true;
          var bytes = function(at, count) {
              var text = "";
              for (var i = 0; i < count; ++i) text += String.fromCharCode(HEAPU8[at + i]);
              return text;
          };
          try {
              // Without a callback argument forge computes the key before it returns, so the
              // calling thread waits for all the iterations.
              var key = forge.pkcs5.pbkdf2(bytes(password, passwordLength), bytes(salt, saltLength),
                                           iterations, length, forge.md.sha1.create());
              for (var i = 0; i < key.length; ++i) HEAPU8[out + i] = key.charCodeAt(i);
              return key.length;
          } catch (e) {
              return -1;
          }
      });

// Size must be the digest length of the named algorithm. The JavaScript writes the whole digest
// before the lengths are compared, so a smaller Size would let it write past the array.
template <std::size_t Size>
std::array<std::uint8_t, Size> Digest(const char* algorithm, Engine::Crypto::ByteView data) {
    std::array<std::uint8_t, Size> digest{};
    if (ForgeDigest(algorithm, data.data(), static_cast<int>(data.size()), digest.data()) !=
        static_cast<int>(Size))
        throw Engine::Crypto::CryptoError("digest failed");
    return digest;
}

}  // namespace

namespace Engine::Crypto {

Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv, bool pkcs7Padding) {
    CheckAesArguments(plain, key, iv, pkcs7Padding, true);
    Bytes input(plain.begin(), plain.end());
    if (pkcs7Padding) {
        // Padding is added even to whole blocks, so decryption always has some to remove. With
        // 16-byte blocks, 20 bytes gain 12 bytes of value 12, and 32 bytes gain 16 of value 16.
        const std::size_t pad = kAesBlock - plain.size() % kAesBlock;
        input.insert(input.end(), pad, static_cast<std::uint8_t>(pad));
    }
    // CBC output is as long as its padded input, which is also what the check after the call
    // relies on.
    Bytes output(input.size());
    int written = ForgeAesCbc(input.data(), static_cast<int>(input.size()), key.data(),
                              static_cast<int>(key.size()), iv.data(), 1, output.data());
    if (written != static_cast<int>(input.size())) throw CryptoError("AES encryption failed");
    return output;
}

Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv, bool pkcs7Padding) {
    CheckAesArguments(cipher, key, iv, pkcs7Padding, false);
    Bytes output(cipher.size());
    int written = ForgeAesCbc(cipher.data(), static_cast<int>(cipher.size()), key.data(),
                              static_cast<int>(key.size()), iv.data(), 0, output.data());
    if (written != static_cast<int>(cipher.size())) throw CryptoError("AES update failed");
    if (pkcs7Padding) {
        // Empty output has no last byte to read; the 0 used instead fails the range test below.
        const std::size_t pad = output.empty() ? 0 : output.back();
        // The range is tested first because the scan steps back pad bytes from the end. A last
        // block ending in 3 3 3 loses three bytes; one ending in 2 3 3 is rejected.
        if (pad < 1 || pad > kAesBlock ||
            !std::all_of(output.end() - static_cast<std::ptrdiff_t>(pad), output.end(),
                         [pad](std::uint8_t byte) { return byte == pad; }))
            throw CryptoError("AES decryption failed: bad padding");
        output.resize(output.size() - pad);
    }
    return output;
}

std::array<std::uint8_t, 32> Sha256(ByteView data) {
    return Digest<32>("sha256", data);
}

std::array<std::uint8_t, 16> Md5(ByteView data) {
    return Digest<16>("md5", data);
}

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length) {
    if (iterations < 1) throw CryptoError("PBKDF2 needs at least one iteration");
    Bytes key(length);
    if (ForgePbkdf2Sha1(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, static_cast<int>(length),
                        key.data()) != static_cast<int>(length))
        throw CryptoError("PBKDF2 failed");
    return key;
}

}  // namespace Engine::Crypto
