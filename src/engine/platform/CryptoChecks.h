/*
 * Tests the lengths of AES key, IV and input in turn and throws CryptoError at the first that does
 * not fit.
 */
#pragma once
// The argument checks every cryptography back-end makes before it calls its library.
#include <string>

#include "engine/platform/Crypto.h"

namespace Engine::Crypto {

inline constexpr std::size_t kAesBlock = 16;

inline void CheckAesArguments(ByteView input, ByteView key, ByteView iv, bool pkcs7Padding, bool encrypt) {
    if (key.size() != 16 && key.size() != 32)
        throw CryptoError("AES key must be 16 or 32 bytes, not " + std::to_string(key.size()));
    if (iv.size() != kAesBlock)
        throw CryptoError("AES IV must be 16 bytes, not " + std::to_string(iv.size()));
    if (!pkcs7Padding && input.size() % kAesBlock != 0) {
        throw CryptoError("AES input without padding must be a whole number of 16-byte blocks");
    }
    // Padding adds 1 to 16 bytes, so even an empty message gives 16 bytes of cipher text; a length
    // of 0 or 20 cannot be right.
    if (!encrypt && pkcs7Padding && (input.empty() || input.size() % kAesBlock != 0)) {
        throw CryptoError("AES cipher text must be a non-empty whole number of 16-byte blocks");
    }
}

}  // namespace Engine::Crypto
