#pragma once
#include "engine/platform/Crypto.h"

namespace Quorvale::Content {

// The encryption of content files: AES-256 in CBC mode with PKCS#7 padding, key and IV (the first 32 and
// the next 16 bytes) derived by PBKDF2 with HMAC-SHA1 over 1000 iterations from a password and the
// content salt (GlobalKey). Failures throw Engine::Crypto::CryptoError.
class CryptoHelper {
public:
    static Engine::Crypto::Bytes AES_Decrypt(Engine::Crypto::ByteView bytesToBeDecrypted,
                                             Engine::Crypto::ByteView passwordBytes);
    static Engine::Crypto::Bytes AES_Encrypt(Engine::Crypto::ByteView bytesToBeEncrypted,
                                             Engine::Crypto::ByteView passwordBytes);

    // With the SHA-256 digest of the content pass phrase as the password.
    static Engine::Crypto::Bytes DeCryptContentFile(Engine::Crypto::ByteView bytesToBeDecrypted);
    static Engine::Crypto::Bytes EnCryptContentFile(Engine::Crypto::ByteView bytesToBeEncrypted);
};

}  // namespace Quorvale::Content
