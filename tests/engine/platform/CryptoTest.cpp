/*
 * Holds the crypto helpers to published answers and to their own inverses. Hex text becomes bytes
 * through FromHex, and the AES vectors run one shared test body per key size over the same
 * plaintext and IV. Digests, derived keys and Base64 are compared in text form, which keeps a
 * failure readable. Unusable input has to surface as CryptoError. The cases share constants only,
 * so none depends on another having run.
 */
#include "engine/platform/Crypto.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Engine::Crypto;

namespace {

// Takes two digits per byte, so "0a0b" gives 0x0a and 0x0b. An odd last digit is dropped, and a
// pair such as "zz" makes std::stoi throw.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    // Comparing i + 1 with the size keeps an empty text out of the loop; size() - 1 would wrap
    // around to a huge unsigned value.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// NIST SP 800-38A, F.2: the same four plaintext blocks and IV for both key sizes.
const Bytes kNistPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes kNistIv = FromHex("000102030405060708090a0b0c0d0e0f");

// Key and cipher are hex text decoded in the test body. The key's length selects the AES variant:
// 32 digits make 16 bytes, 64 digits make 32.
struct AesVector {
    const char* name;
    const char* key;
    const char* cipher;
};
// Test lists and failures name a vector by its name.
void PrintTo(const AesVector& v, std::ostream* os) {
    *os << v.name;
}

class AesCbcKnownAnswer : public testing::TestWithParam<AesVector> {};

TEST_P(AesCbcKnownAnswer, EncryptsAndDecryptsTheNistBlocks) {
    const Bytes key = FromHex(GetParam().key);
    const Bytes cipher = FromHex(GetParam().cipher);
    // The last argument turns padding off. The plaintext is 64 bytes, four whole blocks, so the
    // result can equal the published ciphertext byte for byte.
    EXPECT_EQ(AesCbcEncrypt(kNistPlain, key, kNistIv, false), cipher);
    EXPECT_EQ(AesCbcDecrypt(cipher, key, kNistIv, false), kNistPlain);

    // With padding the same blocks come first, then one whole block of padding that decrypts away.
    const Bytes padded = AesCbcEncrypt(kNistPlain, key, kNistIv);
    // An assertion that stops the test, because std::equal below reads cipher.size() bytes from
    // padded and would run past the end of a shorter result. Here 64 + 16 gives 80.
    ASSERT_EQ(padded.size(), kNistPlain.size() + 16);
    EXPECT_TRUE(std::equal(cipher.begin(), cipher.end(), padded.begin()));
    EXPECT_EQ(AesCbcDecrypt(padded, key, kNistIv), kNistPlain);
}

// The closing lambda puts the vector's name into the test name, so a name has to be unique and use
// only characters GoogleTest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Crypto, AesCbcKnownAnswer,
    testing::Values(AesVector{"Aes128", "2b7e151628aed2a6abf7158809cf4f3c",
                              "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                              "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
                    AesVector{"Aes256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
                              "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                              "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CryptoAes, PaddingRoundTripsEveryLengthAroundABlock) {
    const Bytes key(16, 7);
    // Lengths 0 to 33 cover the empty text and both sides of the block boundaries at 16 and 32.
    for (std::size_t length = 0; length <= 33; ++length) {
        const Bytes plain(length, 0xA5);
        const Bytes cipher = AesCbcEncrypt(plain, key, kNistIv);
        // Padding adds between 1 and 16 bytes: length 15 gives 16, length 16 gives 32 and length
        // 33 gives 48.
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(AesCbcDecrypt(cipher, key, kNistIv), plain) << length;
    }
}

TEST(CryptoAes, RejectsBadSizesAndBadPadding) {
    const Bytes key(16, 1);
    const Bytes block(16, 0);
    // AES itself defines a 24-byte key, but this interface takes only the 16 and 32 byte sizes
    // tested above.
    EXPECT_THROW(AesCbcEncrypt(block, Bytes(24, 1), kNistIv), CryptoError);
    EXPECT_THROW(AesCbcEncrypt(block, Bytes(15, 1), kNistIv), CryptoError);
    EXPECT_THROW(AesCbcEncrypt(block, key, Bytes(8, 0)), CryptoError);
    // Seventeen bytes fail only because padding is off; the round trip above encrypts the same
    // length with padding.
    EXPECT_THROW(AesCbcEncrypt(Bytes(17, 0), key, kNistIv, false), CryptoError);
    EXPECT_THROW(AesCbcDecrypt(Bytes(20, 0), key, kNistIv), CryptoError);
    // Even an empty plaintext encrypts to one block of padding, so an empty ciphertext cannot be a
    // padded message.
    EXPECT_THROW(AesCbcDecrypt(Bytes{}, key, kNistIv), CryptoError);

    // A block whose plain text ends in a zero byte is never valid PKCS#7.
    const Bytes zeroTail = AesCbcEncrypt(block, key, kNistIv, false);
    // The last byte of PKCS#7 padding is a count from 1 to 16. Decrypting the same ciphertext
    // without padding succeeds, which shows that the padding check is what throws.
    EXPECT_THROW(AesCbcDecrypt(zeroTail, key, kNistIv), CryptoError);
    EXPECT_EQ(AesCbcDecrypt(zeroTail, key, kNistIv, false), block);
}

TEST(CryptoDigest, Sha256AndMd5MatchPublishedVectors) {
    EXPECT_EQ(ToHex(Sha256(AsBytes(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ToHex(Sha256(AsBytes("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // This message has 56 bytes. With the 0x80 marker and the 8-byte length it needs 65, so
    // SHA-256 has to carry its padding into a second 64-byte block.
    EXPECT_EQ(ToHex(Sha256(AsBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(ToHex(Md5(AsBytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ToHex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToHex(Md5(AsBytes("message digest"))), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(CryptoPbkdf2, HmacSha1MatchesRfc6070) {
    struct Case {
        // Strings with their own length, since one case has zero bytes inside both values; a C
        // string would end at "pass".
        std::string password, salt;
        int iterations;
        // HMAC-SHA1 yields 20 bytes per block, so the case of 25 needs a second block cut to 5
        // bytes, and the case of 16 cuts the first.
        std::size_t length;
        const char* key;
    };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHex(Pbkdf2HmacSha1(AsBytes(c.password), AsBytes(c.salt), c.iterations, c.length)), c.key)
            << c.password << " " << c.iterations;
    }
    EXPECT_THROW(Pbkdf2HmacSha1(AsBytes("p"), AsBytes("s"), 0, 16), CryptoError);
}

TEST(CryptoBase64, EncodesAndDecodesRfc4648Vectors) {
    // Lengths 0 to 6 meet each remainder of three: one byte left over gives two padding
    // characters, two give one, and none gives none.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(AsBytes(plain)), encoded);
        EXPECT_EQ(AsString(Base64Decode(encoded)), plain);
    }
    // Every byte value once, including zero and those above 0x7F. As 256 is 85 * 3 + 1, the
    // encoded text also ends in padding.
    const Bytes all = [] {
        Bytes bytes(256);
        for (int i = 0; i < 256; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        return bytes;
    }();
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(CryptoBase64, RejectsEverythingButStrictText) {
    // "Zh==" differs from the valid "Zg==" only in bits that no output byte uses. Refusing it
    // leaves each byte sequence a single accepted spelling.
    const char* rejected[] = {
        "Zg",        // not whole quantums
        "Zg=",       // short padding
        "Z===",      // too much padding
        "====",      // padding only
        "Zh==",      // non-zero bits under the padding
        "Zm9=",      // likewise, one padding character
        "Zm8=Zm8=",  // padding in the middle
        "Zm9v\n",    // whitespace
        "Zm 9",      // whitespace inside
        "Zm9-",      // URL-safe alphabet
        "Zm9_",     "Zm=v",
    };
    for (const char* text : rejected) EXPECT_THROW(Base64Decode(text), CryptoError) << text;
}

TEST(CryptoHex, WritesBothCases) {
    // 0x00 and 0x0f show that a leading zero digit is kept, so each byte takes two characters.
    const Bytes bytes{0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(ToHex(bytes), "000fa0ff");
    EXPECT_EQ(ToHex(bytes, true), "000FA0FF");
    EXPECT_EQ(ToHex(Bytes{}), "");
}

}  // namespace
