/*
 * Pins the exact texts that encryption produces and the way bad input is answered. Known pairs of
 * plain and encoded text are run in both directions, so a change of cipher, mode, padding or key
 * handling shows at once. Failures are then fed in at each stage, Base64, cipher and checksum, and
 * the returned text, the callback and the log are compared with what that stage must give.
 */
#include "utils/Encryption.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

using Quorvale::Utils::Encryption;

namespace {

class EncryptionTest : public Testing::EngineTest {};

TEST_F(EncryptionTest, EncodesAsAes128CbcWithTheKeyAsIvAndBase64) {
    // Expected texts from `openssl enc -aes-128-cbc -K <key> -iv <key> -base64`.
    struct Case {
        const char* plain;
        const char* key;
        const char* encoded;
    };
    // Each plain text is shorter than 16 bytes and so fills one padded block, 24 characters in
    // Base64. The empty text does too, since the padding adds at least one byte.
    for (Case c :
         {Case{"hello", "abcdef", "xQB8mdhBvv0Kc1yqDrzPSQ=="}, Case{"", "abcdef", "MihUM+Sa+2Q8l1GqKGE5WQ=="},
          Case{"Molehop \xC3\xA9t\xC3\xA9", "0123456789abcdef", "38P/w5ctBpQYFTPjsHBN/w=="},
          // Only the first 16 bytes of a longer pass phrase count.
          Case{"Molehop \xC3\xA9t\xC3\xA9", "0123456789abcdefIGNORED", "38P/w5ctBpQYFTPjsHBN/w=="}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Encryption::Encrypt(c.plain, c.key), c.encoded);
        EXPECT_EQ(Encryption::EncryptNetworkMessage(c.plain, c.key), c.encoded);
        EXPECT_EQ(Encryption::Decrypt(c.encoded, c.key), c.plain);
        EXPECT_EQ(Encryption::DecryptNetworkMessage(c.encoded, c.key), c.plain);
    }
    std::vector<std::uint8_t> bytes{'h', 'e', 'l', 'l', 'o'};
    // The overload for bytes must give the same text as the one for strings.
    EXPECT_EQ(Encryption::Encrypt(bytes, "abcdef"), "xQB8mdhBvv0Kc1yqDrzPSQ==");
}

TEST_F(EncryptionTest, DecryptReportsTheBase64StepThenTheCipherFailure) {
    struct Case {
        const char* text;
        // What the callback must receive, in order. Success is a single true from the Base64 step,
        // with no second report for the cipher; a cipher failure adds a false, and a Base64
        // failure is a false alone.
        std::vector<bool> reported;
    };
    // Valid Base64 of 5 bytes: no whole cipher block, so the cipher fails after the Base64 step.
    for (const Case& c : {Case{"xQB8mdhBvv0Kc1yqDrzPSQ==", {true}}, Case{"aGVsbG8=", {true, false}},
                          Case{"not base64!", {false}}}) {
        SCOPED_TRACE(c.text);
        log().Clear();
        std::vector<bool> reported;
        std::string plain = Encryption::Decrypt(c.text, "abcdef", [&](bool ok) { reported.push_back(ok); });
        EXPECT_EQ(reported, c.reported);
        // The last report decides the outcome: after a false the text is empty and one warning is
        // logged.
        bool failed = c.reported.back() == false;
        EXPECT_EQ(plain.empty(), failed);
        EXPECT_EQ(log().Count("Decode Exception: ", Engine::LogType::Warning), failed ? 1 : 0);
    }
    log().Clear();
    // The network variant also gives an empty text but logs an error, not a warning.
    EXPECT_EQ(Encryption::DecryptNetworkMessage("not base64!", "abcdef"), "");
    EXPECT_EQ(log().Count("Decode Exception:", Engine::LogType::Error), 1);
}

TEST_F(EncryptionTest, ChecksummedTextsReadBackOnlyWithAnExactUpperCaseChecksum) {
    EXPECT_EQ(Encryption::GetMD5Hash("hello"), "5D41402ABC4B2A76B9719D911017C592");
    std::vector<std::uint8_t> bytes{'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(Encryption::GetMD5Hash(bytes), "5D41402ABC4B2A76B9719D911017C592");

    // The old content shows whether a refused text clears the result or leaves it as it was.
    std::string result = "stale";
    // The payload is a checksum, a comma and the text, so commas within the text have to survive
    // the split.
    EXPECT_TRUE(Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum("a,b,c", "k"), "k", result));
    EXPECT_EQ(result, "a,b,c");

    // Payloads encrypted as they are, without a checksum made for them.
    for (const std::string& payload : {std::string("5d41402abc4b2a76b9719d911017c592,hello"),  // lower case
                                       std::string("5D41402ABC4B2A76B9719D911017C592,hellO"),  // altered text
                                       std::string(",hello"), std::string("no comma at all")}) {
        SCOPED_TRACE(payload);
        result = "stale";
        EXPECT_FALSE(Encryption::DecryptWithChecksum(Encryption::Encrypt(payload, "k"), "k", result));
        EXPECT_EQ(result, "");
    }
    // Seven characters are not a whole Base64 text, so this fails before there is a checksum to
    // compare.
    EXPECT_FALSE(Encryption::DecryptWithChecksum("garbage", "k", result));
}

}  // namespace
