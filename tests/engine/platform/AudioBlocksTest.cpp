// The block decode of an open file through whichever readers the build has (the desktop's libraries,
// or stb_vorbis and the WAV reader of the web build under Node.js): it gives what a whole decode of
// the same bytes gives. Its fixtures are written here or taken from the decoder's fuzz corpus, as no
// encoder library is there on the web.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/AudioDecoder.h"
#include "engine/platform/File.h"
#include "support/EngineTest.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 16-bit PCM WAV file of a stereo tone.
std::vector<std::uint8_t> Wav16(int frequency, int frames) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 4;
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    PutLittle(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);  // integer PCM
    PutLittle(out, 2, 2);
    PutLittle(out, static_cast<std::uint32_t>(frequency), 4);
    PutLittle(out, static_cast<std::uint32_t>(frequency) * 4, 4);
    PutLittle(out, 4, 2);
    PutLittle(out, 16, 2);
    for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    PutLittle(out, dataBytes, 4);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < 2; ++c)
            PutLittle(
                out,
                static_cast<std::uint16_t>(static_cast<std::int16_t>(12000 * std::sin(0.05 * f * (c + 1)))),
                2);
    return out;
}

std::vector<std::uint8_t> Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BlockDecode {
    AudioDecoder::Header header;
    std::vector<float> samples;
    int blocks = 0;
};

BlockDecode DecodeFileInBlocks(const fs::path& path) {
    ReadableFile file;
    EXPECT_FALSE(file.Open(path.string(), FileLimits::kAudio));
    BlockDecode out;
    out.header = AudioDecoder::DecodeInBlocks(file, [&](std::span<const float> block) {
        out.samples.insert(out.samples.end(), block.begin(), block.end());
        ++out.blocks;
    });
    return out;
}

}  // namespace

TEST(AudioBlocksTest, AnOpenFileDecodedInBlocksGivesTheSamplesOfAWholeDecode) {
    Testing::TempFolder folder;
    fs::path wav = folder.path() / "tone.wav";
    auto bytes = Wav16(22050, 50000);
    std::ofstream(wav, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    BlockDecode decoded = DecodeFileInBlocks(wav);
    EXPECT_EQ(decoded.header.frequency, 22050);
    EXPECT_EQ(decoded.header.channels, 2);
    EXPECT_EQ(decoded.header.frames, 50000);
    EXPECT_GT(decoded.blocks, 1);
    EXPECT_EQ(decoded.samples, AudioDecoder::Decode(bytes, "whole")->data());

    // Every file of the corpus that decodes whole decodes to the same from its file, and one that is
    // refused whole is refused from its file too.
    const char* source = std::getenv("MOLEHOP_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    int decodedFiles = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(source) / "fuzz/corpus/audio_decoder")) {
        SCOPED_TRACE(entry.path().filename().string());
        auto corpusBytes = Contents(entry.path());
        std::vector<float> whole;
        try {
            whole = AudioDecoder::Decode(corpusBytes, "whole")->data();
        } catch (const AudioFormatException&) {
            ReadableFile file;
            ASSERT_FALSE(file.Open(entry.path().string(), FileLimits::kAudio));
            EXPECT_THROW(AudioDecoder::DecodeInBlocks(file, [](std::span<const float>) {}),
                         AudioFormatException);
            continue;
        }
        EXPECT_EQ(DecodeFileInBlocks(entry.path()).samples, whole);
        ++decodedFiles;
    }
    EXPECT_GT(decodedFiles, 0);
}
