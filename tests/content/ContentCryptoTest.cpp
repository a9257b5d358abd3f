/*
 * Checks content encryption, the parsing and lookup of the content key, and the path from stored
 * bytes to generated notes. The fixture installs a fixed key in GlobalKey, which CryptoHelper and
 * NoteGeneration then use without being handed a key. That key is shared state: a test may replace
 * it through SetContentKey, and RestartRuntime drops it, so the next request has to find a key
 * file. Errors are expected as exceptions, of the cipher, the content parser or the key check,
 * depending on the stage that fails.
 */
#include <cstdlib>
#include <optional>

#include "content/BinaryContentLoadError.h"
#include "content/BinaryContentWriter.h"
#include "content/ContentBytes.h"
#include "content/CryptoHelper.h"
#include "content/GlobalKey.h"
#include "content/NoteGeneration.h"
#include "content/TestKey.h"
#include "support/EngineTest.h"

using namespace Quorvale::Content;
using namespace Testing;
using Engine::Crypto::CryptoError;
using Quorvale::Data::Difficulty;
using Quorvale::Data::NoteData;
using Quorvale::Data::NoteGeneration;

namespace {

class ContentCryptoTest : public Testing::EngineTest {
protected:
    // GoogleTest builds a new fixture for each test, so a key replaced in one test is set back
    // before the next.
    ContentCryptoTest() { GlobalKey::SetContentKey(TestKey()); }
};

// Reads two digits at a time, so "c7e7" gives 0xC7, 0xE7. The bound i + 1 < size() leaves out an
// unpaired last digit and keeps an empty string from wrapping around.
Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// A fixed ciphertext catches a change made to both directions at once, which a round trip alone
// would miss. The 32 plain bytes fill two AES blocks exactly, so padding adds a whole third block
// and the expected result has 48 bytes.
TEST_F(ContentCryptoTest, ContentEncryptionMatchesAnIndependentImplementation) {
    // Made with Python's PBKDF2-HMAC-SHA1 (SHA-256 of the pass phrase, the salt, 1000 rounds, 48 bytes)
    // and `openssl enc -aes-256-cbc` with the derived key and IV.
    const std::string plain = "MThd content, 32 bytes long!!!..";
    const Bytes cipher = FromHex(
        "c7e743d2ece55b9372b47865598aad23a078511fdf135d20d6ce855da64c415634e3bd47f5f96c675f55c0a63fe83be9");
    EXPECT_EQ(CryptoHelper::EnCryptContentFile(Engine::Crypto::AsBytes(plain)), cipher);
    EXPECT_EQ(Engine::Crypto::AsString(CryptoHelper::DeCryptContentFile(cipher)), plain);
    EXPECT_EQ(GlobalKey::GetMidiKey(), "TestPassphrase-0123456");
}

TEST_F(ContentCryptoTest, WrongKeysAndCorruptDataFailWithTheCiphersError) {
    Bytes content = Header(0);
    Bytes cipher = CryptoHelper::EnCryptContentFile(content);

    // The 14-byte header encrypts to one 16-byte block; without its last byte the data is no
    // longer a whole number of blocks.
    Bytes corrupt = cipher;
    corrupt.pop_back();
    EXPECT_THROW(CryptoHelper::DeCryptContentFile(corrupt), CryptoError);

    // Each key differs from the fixture's in one final digit, first of the pass phrase, then of
    // the salt, so both must take part in the derivation. The ciphertext was made before the loop,
    // under the fixture's key.
    for (const char* other : {R"({"passphrase": "TestPassphrase-0123457", "salt": "0011223344556677"})",
                              R"({"passphrase": "TestPassphrase-0123456", "salt": "0011223344556678"})"}) {
        GlobalKey::SetContentKey(ContentKey::Parse(other));
        // A wrong key gives bad padding, or by chance a valid padding over garbage.
        try {
            EXPECT_NE(CryptoHelper::DeCryptContentFile(cipher), content);
        } catch (const CryptoError&) {
        }
    }
}

// Runs encryption, decryption, parsing and generation together. Pitch 98 is in the Advanced band
// that starts at 96, hence lane 2, and tick 960 at 480 ticks per quarter and 0.5 s per quarter is
// 1 s. Pitch 74 belongs to Easy and is left out.
TEST_F(ContentCryptoTest, LoadFileContentDecryptsAndGenerates) {
    Quorvale::Synth::BinaryContent::BinaryContentWriter writer(480);
    writer.AddTrack(
        std::vector<Quorvale::Synth::BinaryContent::BinaryContentWriter::Note>{{960, 240, 98}, {0, 10, 74}});
    Bytes stored = CryptoHelper::EnCryptContentFile(writer.Bytes());

    std::optional<std::vector<NoteData>> notes;
    NoteGeneration::LoadFileContent(
        stored, Difficulty::Advanced, [&](const std::vector<NoteData>& n) { notes = n; }, nullptr);
    // The result is checked right after the call, so the callback has to run before
    // LoadFileContent returns.
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->size(), 1u);
    EXPECT_FLOAT_EQ(notes->front().timeAppear, 1.0f);
    EXPECT_EQ(notes->front().stringIndex, 2);

    // Absent callbacks drop the result; errors of the content and of the cipher reach the caller.
    EXPECT_NO_THROW(NoteGeneration::LoadFileContent(stored, Difficulty::Advanced, nullptr, nullptr));
    std::string error;
    // Two bytes decrypt correctly but are no valid content. The parser's exception passes through
    // and the error callback stays unused, as the empty message shows.
    EXPECT_THROW(
        NoteGeneration::LoadFileContent(CryptoHelper::EnCryptContentFile(Bytes{'M', 'T'}), Difficulty::Easy,
                                        nullptr, [&](const std::string& m) { error = m; }),
        Quorvale::Synth::BinaryContent::BinaryContentLoadError);
    EXPECT_TRUE(error.empty());
    EXPECT_THROW(NoteGeneration::LoadFileContent(Bytes(stored.begin(), stored.end() - 3), Difficulty::Easy,
                                                 nullptr, nullptr),
                 CryptoError);
}

// Each rejected key must name its problem without repeating the key material. The accented case
// has 21 characters but 22 bytes in UTF-8, and must be refused for not being ASCII. The salts fail
// by length (14 digits) and by content (zz).
TEST_F(ContentCryptoTest, KeyFilesAreCheckedWithoutQuotingTheirValues) {
    struct Case {
        const char* json;
        const char* problem;
    };
    for (Case c :
         {Case{"not json TestPassphrase-0123456", "not a JSON object"},
          Case{R"({"salt": "0011223344556677"})", "\"passphrase\" must be a string"},
          Case{R"({"passphrase": "Short-secret", "salt": "0011223344556677"})", "22 characters"},
          Case{R"({"passphrase": "TestPassphrase-01234\u00e9", "salt": "0011223344556677"})", "ASCII"},
          Case{R"({"passphrase": "TestPassphrase-0123456", "salt": "00112233445566"})", "16 hexadecimal"},
          Case{R"({"passphrase": "TestPassphrase-0123456", "salt": "00112233445566zz"})", "16 hexadecimal"},
          Case{R"({"passphrase": "TestPassphrase-0123456", "salt": 17})", "\"salt\" must be a string"}}) {
        try {
            ContentKey::Parse(c.json);
            // Without this, a key that parses by mistake would skip the catch block and pass
            // unnoticed.
            ADD_FAILURE() << c.json;
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
            // These two fragments occur in the sample pass phrases and salts, so finding one means
            // the message quoted a value.
            EXPECT_EQ(message.find("0123456"), std::string::npos) << message;
            EXPECT_EQ(message.find("445566"), std::string::npos) << message;
        }
    }
    ContentKey key = TestKey();
    EXPECT_EQ(key.salt, (std::array<std::uint8_t, 8>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}));
}

TEST_F(ContentCryptoTest, TheGameFindsItsKeyFromTheEnvironmentOrBesideThePackagedData) {
    // The restart discards the key set by the fixture, which makes GlobalKey look for a file. The
    // config folder is expected next to the assets folder, not inside it.
    RestartRuntime([&] {
        auto options = DefaultOptions();
        options.streamingAssetsPath = (data_.path() / "assets").string();
        return options;
    }());
    std::filesystem::create_directories(data_.path() / "config");
    WriteTextFile(data_.path() / "config" / "content-key.json",
                  R"({"passphrase": "BesideTheAssets-abcdef", "salt": "a0a1a2a3a4a5a6a7"})");
    EXPECT_EQ(GlobalKey::DefaultKeyPath(), (data_.path() / "config" / "content-key.json").string());
    EXPECT_EQ(GlobalKey::GetMidiKey(), "BesideTheAssets-abcdef");

    RestartRuntime(DefaultOptions());
    std::string path = WriteTextFile(data_.path() / "env-key.json", kTestKeyJson);
    // The variable holds the path of a key file, not the key. It is set after the restart and
    // before the first request for the key.
    setenv("MOLEHOP_CONTENT_KEY", path.c_str(), 1);
    EXPECT_EQ(GlobalKey::GetMidiKey(), "TestPassphrase-0123456");
    // The environment belongs to the whole process, and the last case needs the variable gone.
    unsetenv("MOLEHOP_CONTENT_KEY");

    RestartRuntime([&] {
        auto options = DefaultOptions();
        options.streamingAssetsPath = (data_.path() / "nowhere" / "assets").string();
        return options;
    }());
    // With no variable and no config folder under "nowhere", asking for the key throws instead of
    // returning an empty one.
    EXPECT_THROW(GlobalKey::GetMidiKey(), std::runtime_error);
}

}  // namespace
