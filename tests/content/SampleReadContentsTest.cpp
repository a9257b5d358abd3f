/*
 * Runs the SampleReadContents component against an encrypted sample in a temporary assets folder
 * and checks what it writes to the log. A test stores the sample, LoadSample creates the component
 * and steps the engine, and the log entries then show how far the load got. The last test uses the
 * real assets and the game's own key instead.
 */
#include "content/SampleReadContents.h"

#include <cstdlib>

#include "content/BinaryContentWriter.h"
#include "content/ContentBytes.h"
#include "content/ContentKey.h"
#include "content/CryptoHelper.h"
#include "content/GlobalKey.h"
#include "content/TestKey.h"
#include "support/EngineTest.h"

using namespace Quorvale::Content;
using namespace Testing;
using Engine::LogType;
using Note = Quorvale::Synth::BinaryContent::BinaryContentWriter::Note;

namespace {

class SampleReadContentsTest : public Testing::EngineTest {
protected:
    SampleReadContentsTest() {
        // The restart must come first, because it drops any key set before it. The member assets_
        // is already built when this body runs.
        RestartRuntime([&] {
            auto options = DefaultOptions();
            options.streamingAssetsPath = assets_.str();
            return options;
        }());
        GlobalKey::SetContentKey(TestKey());
    }

    // Binary mode keeps the bytes unchanged on each platform. The stream is a temporary, so the
    // file is flushed and closed when the statement ends, before anything reads it.
    void WriteSample(const Bytes& bytes) {
        std::ofstream(assets_.path() / "Content_Sample.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Each call adds a component to a new object. Two frames are stepped before the caller looks
    // at the log.
    SampleReadContents& LoadSample() {
        auto& sample = Engine::GameObject::Create("sample").AddComponent<SampleReadContents>();
        sample.Load();
        StepFrames(2);
        return sample;
    }

    TempFolder assets_;
};

// Pitches 96 and 99 are Advanced, lanes 0 and 3, at ticks 240 and 480, thus 0.25 s and 0.5 s.
// Pitch 60 starts earlier but is SuperEasy, so it takes no row and no ID.
TEST_F(SampleReadContentsTest, LoadLogsTheAdvancedNotesOfThePackagedSample) {
    Quorvale::Synth::BinaryContent::BinaryContentWriter writer(480);
    writer.AddTrack(std::vector<Note>{{240, 10, 96}, {480, 480, 99}, {0, 10, 60}});
    Bytes stored = CryptoHelper::EnCryptContentFile(writer.Bytes());
    WriteSample(stored);

    LoadSample();
    std::string path = assets_.str() + "/Content_Sample.bin";
    EXPECT_EQ(log().Count("Load Content In:" + path, LogType::Log), 1);
    // The logged size is that of the encrypted file, not of the content inside it.
    EXPECT_EQ(log().Count("Size Of File:" + std::to_string(stored.size()), LogType::Warning), 1);
    EXPECT_EQ(log().Count("Here is the result of Content Tool", LogType::Warning), 1);
    EXPECT_EQ(log().Count("Each Note of content 2 important key are: <timeAppear>: Time It Appeare and  "
                          "<stingIndex>: line index (max=5 line)",
                          LogType::Warning),
              1);
    EXPECT_EQ(log().Count("ID\tIndex\t TimeAppear:\n0\t0\t0.25\n1\t3\t0.5", LogType::Warning), 1);
}

TEST_F(SampleReadContentsTest, ContentErrorsAreLoggedAndAMissingFileFailsInTheCipher) {
    // Encrypting nothing still stores a block of padding, so the file is not empty and the failure
    // appears only after decryption.
    WriteSample(CryptoHelper::EnCryptContentFile(Bytes{}));
    LoadSample();
    // Empty content after decryption: the generator's error message.
    EXPECT_EQ(log().Count("Error:MIDI file is empty", LogType::Error), 1);

    log().Clear();
    std::filesystem::remove(assets_.path() / "Content_Sample.bin");
    LoadSample();
    // A file that cannot be found is logged as size 0, and the load then stops before any result
    // is printed.
    EXPECT_EQ(log().Count("Size Of File:0", LogType::Warning), 1);
    EXPECT_FALSE(log().Contains("Here is the result"));
    EXPECT_EQ(log().Count("", LogType::Exception), 1);
}

// LoadFile returns the stored bytes without decrypting them. The folder in the last check exists,
// so existence alone is not enough: the path has to name a file.
TEST_F(SampleReadContentsTest, LoadFileReadsOnlyExistingFiles) {
    WriteSample(Bytes{1, 2, 3});
    EXPECT_EQ(SampleReadContents::LoadFile(assets_.str() + "/Content_Sample.bin"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(SampleReadContents::LoadFile(""));
    EXPECT_FALSE(SampleReadContents::LoadFile(assets_.str() + "/missing.bin"));
    EXPECT_FALSE(SampleReadContents::LoadFile(assets_.str()));
}

TEST_F(SampleReadContentsTest, ThePackagedSampleDecryptsWithTheGamesKey) {
    const char* source = std::getenv("MOLEHOP_SOURCE_DIR");
    // Stops the test here when the variable is unset, since a path must not be built from a null
    // pointer.
    ASSERT_NE(source, nullptr);
    std::filesystem::path root(source);
    // This second restart discards the fixture's test key, so the key for the packaged sample has
    // to be looked up again.
    RestartRuntime([&] {
        auto options = DefaultOptions();
        options.streamingAssetsPath = (root / "assets").string();
        return options;
    }());
    LoadSample();
    EXPECT_EQ(log().Count("Here is the result of Content Tool", LogType::Warning), 1);
    // The table heading followed by a row with ID 0 shows that at least one Advanced note was
    // found, without fixing the song's content.
    EXPECT_EQ(log().Count("ID\tIndex\t TimeAppear:\n0\t", LogType::Warning), 1);
}

}  // namespace
