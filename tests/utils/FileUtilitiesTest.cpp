/*
 * Exercises file access below the persistent data folder and the optional encoding of saved text.
 * Relative names are resolved against that folder, and the tests look at the disk directly to
 * confirm what was written, listed or removed. Encoding needs a key, which either a host sets in
 * code or a JSON file supplies; the last test walks through both sources and the ways a key can be
 * missing. The key and the switch for encoding are static state, so tests that depend on a fresh
 * start restart the runtime.
 */
#include "utils/FileUtilities.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/EngineTest.h"

using Quorvale::Utils::FileUtilities;
using Quorvale::Utils::MissingEncodingKeyException;
namespace fs = std::filesystem;

namespace {

class FileUtilitiesTest : public Testing::EngineTest {
protected:
    std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

    // Starts the runtime again with another folder for packaged data. The default place of the key
    // file is derived from that folder, so a test can lay out its own.
    void RuntimeOptionsWithAssets(const fs::path& assets) {
        Engine::RuntimeOptions options = DefaultOptions();
        options.streamingAssetsPath = assets.string();
        RestartRuntime(options);
    }
};

TEST_F(FileUtilitiesTest, RelativePathsLiveInThePersistentFolder) {
    EXPECT_EQ(FileUtilities::GetWritableFolder(), data_.str());
    EXPECT_EQ(FileUtilities::GetWritablePath(""), data_.str() + "/");
    EXPECT_EQ(FileUtilities::GetWritablePath("img/a.png"), data_.str() + "/img/a.png");

    // The missing folders cache and deep are made on the way, and the full path comes back.
    std::string saved = FileUtilities::SaveFile(Bytes("first"), "cache/deep/a.bin");
    EXPECT_EQ(saved, data_.str() + "/cache/deep/a.bin");
    FileUtilities::SaveFile(Bytes("second"), "cache/deep/a.bin", false, true);  // replaces
    EXPECT_EQ(FileUtilities::LoadFile("cache/deep/a.bin"), Bytes("second"));
    // The full path together with true must reach the same file as the relative name does.
    EXPECT_EQ(FileUtilities::LoadFile(saved, true), Bytes("second"));

    FileUtilities::SaveFile(Bytes("b"), "cache/deep/b.bin");
    FileUtilities::CreateDirectory("cache/deep/sub");
    EXPECT_TRUE(fs::is_directory(data_.path() / "cache/deep/sub"));
    // The comparison is of whole vectors, so it fixes the order, a before b, as well as the full
    // paths; the folder sub must not appear.
    EXPECT_EQ(FileUtilities::GetFiles("cache/deep"),
              (std::vector<std::string>{saved, data_.str() + "/cache/deep/b.bin"}));  // files only

    EXPECT_TRUE(FileUtilities::DeleteFile("cache/deep/b.bin"));
    // The file is already gone, which is answered with false and not with an exception.
    EXPECT_FALSE(FileUtilities::DeleteFile("cache/deep/b.bin"));
    EXPECT_FALSE(FileUtilities::DeleteFile("cache/deep/sub"));  // a folder is not a file
}

TEST_F(FileUtilitiesTest, EmptyAndMissingPathsGiveEmptyResults) {
    EXPECT_TRUE(FileUtilities::LoadFile("").empty());
    EXPECT_TRUE(FileUtilities::LoadFile("missing.bin").empty());
    EXPECT_TRUE(FileUtilities::GetFiles("").empty());
    EXPECT_TRUE(FileUtilities::GetFiles("no/such/folder").empty());
    EXPECT_FALSE(FileUtilities::IsFileExist(""));
    // An empty name is refused and gives an empty path. GetWritablePath would turn it into the
    // data folder itself, which is no place for a file.
    EXPECT_EQ(FileUtilities::SaveFile(Bytes("x"), ""), "");
    EXPECT_EQ(FileUtilities::SaveFileOtherThread(Bytes("x"), ""), "");
    EXPECT_FALSE(FileUtilities::DeleteFile(""));
}

TEST_F(FileUtilitiesTest, IsFileExistMakesAMissingFolderAndAnswersFalse) {
    EXPECT_FALSE(FileUtilities::IsFileExist("new/folder/file.txt"));
    // Asking has a side effect: the parent folder now exists, though the file does not. The save
    // that follows can rely on it.
    EXPECT_TRUE(fs::is_directory(data_.path() / "new/folder"));
    FileUtilities::SaveFileOtherThread(Bytes("x"), data_.str() + "/new/folder/file.txt");
    EXPECT_TRUE(FileUtilities::IsFileExist("new/folder/file.txt"));
}

TEST_F(FileUtilitiesTest, FileSystemFailuresReachTheCaller) {
    std::ofstream(data_.path() / "plain") << "a file, not a folder";
    // The name plain is taken by a file, so no folder can be made there. Unlike an empty name,
    // this error is passed on and not turned into an empty result.
    EXPECT_THROW(FileUtilities::SaveFile(Bytes("x"), "plain/inside.bin"), fs::filesystem_error);
}

class EncodeDataTest : public FileUtilitiesTest {
protected:
    // Setting the key in code spares these tests a key file; with no key at all EncodeData throws.
    EncodeDataTest() { FileUtilities::SetEncyptGameKey("Mh2024"); }
};

TEST_F(EncodeDataTest, DecodeOfEncodeGivesBackAnyText) {
    // Covers no text, JSON, multi-byte UTF-8, a text many cipher blocks long and one with a nul
    // inside. The last is given its length, 8, because a string made from the bare literal would
    // stop at the nul.
    for (const std::string& text : {std::string(""), std::string("{\"score\":12}"),
                                    std::string("\xC3\xA9\xE6\xBC\xA2 \xF0\x9F\x90\xB9"),
                                    std::string(5000, 'm'), std::string("with\0nul", 8)}) {
        SCOPED_TRACE(text.size());
        std::string encoded = FileUtilities::EncodeData(text);
        // Holds for the empty text as well, whose encoded form is therefore not empty.
        EXPECT_NE(encoded, text);
        EXPECT_EQ(FileUtilities::DecodeData(encoded), text);
    }
}

TEST_F(EncodeDataTest, TextThatIsNotEncodedReadsBackAsItIsWithOneWarning) {
    EXPECT_EQ(FileUtilities::DecodeData("plain text, written before encoding"),
              "plain text, written before encoding");
    EXPECT_EQ(log().Count("Decode Exception: ", Engine::LogType::Warning), 1);
    // Base64 that is no cipher text of this key.
    EXPECT_EQ(FileUtilities::DecodeData("aGVsbG8="), "aGVsbG8=");
}

TEST_F(EncodeDataTest, TheSwitchTurnsEncodingOffAndTheNextRuntimeStartsWithItOn) {
    FileUtilities::IS_ENCYPT_GAME = false;
    EXPECT_EQ(FileUtilities::EncodeData("raw"), "raw");
    EXPECT_EQ(FileUtilities::DecodeData("raw"), "raw");
    // The switch is static and would otherwise stay off for whatever runs next in the process.
    RestartRuntime(DefaultOptions());
    EXPECT_TRUE(FileUtilities::IS_ENCYPT_GAME);
}

TEST_F(FileUtilitiesTest, TheKeyComesFromTheConfiguredKeyFileAndIsRequired) {
    // Packaged data in <root>/assets: the default key file is <root>/config/encoding-key.json.
    Testing::TempFolder root;
    RuntimeOptionsWithAssets(root.path() / "assets");
    ::unsetenv("MOLEHOP_ENCODING_KEY");
    // No variable and no file means no key, and then encoding throws instead of handing back the
    // plain text.
    EXPECT_THROW(FileUtilities::EncodeData("x"), MissingEncodingKeyException);

    fs::create_directories(root.path() / "config");
    // The extra member must be ignored.
    std::ofstream(root.path() / "config/encoding-key.json") << R"({"encypt_game_key": "Mh2024", "other": 1})";
    EXPECT_EQ(FileUtilities::ENCYPT_GAME_KEY(), "Mh2024");
    std::string fromFile = FileUtilities::EncodeData("same text");

    // The same key set by a host encodes the same.
    RestartRuntime(DefaultOptions());
    FileUtilities::SetEncyptGameKey("Mh2024");
    EXPECT_EQ(FileUtilities::EncodeData("same text"), fromFile);

    // The variable names another file; a key of the wrong type is no key.
    RestartRuntime(DefaultOptions());
    fs::path other = data_.path() / "keys.json";
    // The value is a number where a string is needed.
    std::ofstream(other) << R"({"encypt_game_key": 12})";
    ::setenv("MOLEHOP_ENCODING_KEY", other.c_str(), 1);
    // Written as try and catch, not EXPECT_THROW, because the message is checked too: it has to
    // name the missing member.
    try {
        FileUtilities::ENCYPT_GAME_KEY();
        ADD_FAILURE() << "no exception";
    } catch (const MissingEncodingKeyException& e) {
        EXPECT_NE(std::string(e.what()).find("encypt_game_key"), std::string::npos) << e.what();
    }

    // A key file the JSON library cannot read is no key either, and the error keeps the key to itself.
    for (const char* text : {R"({"encypt_game_key": 1e999})", R"({"encypt_game_key": Mh'KEYPART'TAIL})"}) {
        SCOPED_TRACE(text);
        RestartRuntime(DefaultOptions());
        std::ofstream(other, std::ios::trunc) << text;
        try {
            FileUtilities::ENCYPT_GAME_KEY();
            ADD_FAILURE() << "no exception";
        } catch (const MissingEncodingKeyException& e) {
            // JSON parsers often quote the input near an error in their messages. Looking for
            // several pieces of the value catches a message that repeats just part of it.
            for (const char* secret : {"1e999", "KEYPART", "TAIL"})
                EXPECT_EQ(std::string(e.what()).find(secret), std::string::npos) << e.what();
        }
    }
    ::unsetenv("MOLEHOP_ENCODING_KEY");
}

}  // namespace
