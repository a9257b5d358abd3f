/*
 * Encrypts and decrypts content with a key and IV derived again on each call. Both directions
 * share DeriveKeyAndIv, so data comes back only under the password and salt it was written with.
 * The two content functions differ from the general ones only in supplying the password
 * themselves.
 */
#include "content/CryptoHelper.h"

#include "content/GlobalKey.h"

namespace Quorvale::Content {

namespace {

using Engine::Crypto::Bytes;
using Engine::Crypto::ByteView;

constexpr int kIterations = 1000;
constexpr std::size_t kKeyLength = 32;
constexpr std::size_t kIvLength = 16;

Bytes DeriveKeyAndIv(ByteView passwordBytes) {
    const auto& salt = GlobalKey::GetMidiSalt();
    // One derivation yields 48 bytes; callers take the first 32 as the key and the rest as the IV,
    // so both must split them alike.
    return Engine::Crypto::Pbkdf2HmacSha1(passwordBytes, salt, kIterations, kKeyLength + kIvLength);
}

Bytes ContentPassword() {
    auto digest = Engine::Crypto::Sha256(Engine::Crypto::AsBytes(GlobalKey::GetMidiKey()));
    return {digest.begin(), digest.end()};
}

}  // namespace

Bytes CryptoHelper::AES_Decrypt(ByteView bytesToBeDecrypted, ByteView passwordBytes) {
    Bytes derived = DeriveKeyAndIv(passwordBytes);
    // The views point into derived, which has to stay alive until the cipher call returns.
    ByteView key(derived.data(), kKeyLength);
    ByteView iv(derived.data() + kKeyLength, kIvLength);
    return Engine::Crypto::AesCbcDecrypt(bytesToBeDecrypted, key, iv);
}

Bytes CryptoHelper::AES_Encrypt(ByteView bytesToBeEncrypted, ByteView passwordBytes) {
    Bytes derived = DeriveKeyAndIv(passwordBytes);
    ByteView key(derived.data(), kKeyLength);
    ByteView iv(derived.data() + kKeyLength, kIvLength);
    return Engine::Crypto::AesCbcEncrypt(bytesToBeEncrypted, key, iv);
}

Bytes CryptoHelper::DeCryptContentFile(ByteView bytesToBeDecrypted) {
    return AES_Decrypt(bytesToBeDecrypted, ContentPassword());
}

Bytes CryptoHelper::EnCryptContentFile(ByteView bytesToBeEncrypted) {
    return AES_Encrypt(bytesToBeEncrypted, ContentPassword());
}

}  // namespace Quorvale::Content
