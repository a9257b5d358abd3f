/*
 * Encodes a known tone as WAV, FLAC and Ogg Vorbis and checks that each way into the decoder gives
 * that tone back: whole bytes, blocks of an open file, and clips that decode only when asked. The
 * format table drives most tests, and one shared check compares a clip's header values and a few
 * samples with the tone. The other tests feed cut, foreign or altered bytes, to separate input
 * that must be refused from input that still yields the samples it holds. The on-demand tests
 * depend on the order of their calls, since asking a clip for its samples is what loads it.
 */
#include "engine/platform/AudioDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/File.h"
#include "engine/platform/SoundBytes.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class AudioDecoderTest : public Testing::EngineTest {};

struct Format {
    const char* name;
    int format;
    int frequency;
    int channels;
    int frames;
    float tolerance;  // Vorbis is lossy
};

// The order counts: the test that opens a clip from a file takes the Ogg entry by its index, 2.
// The names also serve as file extensions, and the frame counts must stay above 100 because
// samples are compared 100 frames from either end.
const Format kFormats[] = {
    {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 4000, 1e-3f},
    {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 11025, 2, 5000, 1e-3f},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 2, 11025, 0.05f},
};

// Calls data(), so a clip decoded on demand is loaded once this returns.
void ExpectTone(const AudioClip& clip, const Format& f) {
    EXPECT_EQ(clip.frequency(), f.frequency);
    EXPECT_EQ(clip.channels(), f.channels);
    EXPECT_EQ(clip.samples(), f.frames);
    EXPECT_NEAR(clip.length(), static_cast<float>(f.frames) / f.frequency, 1e-6);
    const auto& data = clip.data();
    // Guards the indexing below: if a decode gave no samples, this leaves the helper, though not
    // the test that called it. Samples are interleaved, so frame 100 of channel 1 in a stereo clip
    // is at 100 * 2 + 1 = 201.
    ASSERT_EQ(data.size(), static_cast<std::size_t>(f.frames) * f.channels);
    for (int frame : {100, f.frames / 2, f.frames - 100})
        for (int c = 0; c < f.channels; ++c)
            EXPECT_NEAR(data[static_cast<std::size_t>(frame) * f.channels + c], Testing::ToneSample(frame, c),
                        f.tolerance)
                << "frame " << frame << " channel " << c;
}

TEST_F(AudioDecoderTest, EachFormatDecodesToItsSamples) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        auto bytes = Testing::EncodeSound(f.format, f.frequency, f.channels, f.frames);
        auto clip = AudioDecoder::Decode(bytes, "tone");
        EXPECT_EQ(clip->name(), "tone");
        ExpectTone(*clip, f);
        EXPECT_FALSE(clip->decodedOnDemand());
    }
}

// An open file decoded block by block gives the same samples as the whole bytes decoded at once, and
// its header tells the length (an Ogg stream's from its last page, read where it is).
TEST_F(AudioDecoderTest, AFileDecodedInBlocksGivesTheSamplesOfAWholeDecode) {
    Testing::TempFolder folder;
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        // Five times the table's length, 20000 frames for the WAV, so that the sound does not fit
        // in a single block and the count below can exceed 1.
        auto bytes = Testing::EncodeSound(f.format, f.frequency, f.channels, f.frames * 5);
        auto path = (folder.path() / (std::string("tone.") + f.name)).string();
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the file is opened for reading.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ReadableFile file;
        // Open returns a value that tests false on success.
        ASSERT_FALSE(file.Open(path, FileLimits::kAudio));
        // Reading the header first also shows that it does not spoil the block decode of the same
        // open file that follows.
        AudioDecoder::Header header = AudioDecoder::ReadHeader(file);
        EXPECT_EQ(header.frames, f.frames * 5);
        std::vector<float> blocks;
        int count = 0;
        AudioDecoder::Header decoded = AudioDecoder::DecodeInBlocks(file, [&](std::span<const float> block) {
            // A block holds whole frames, so a consumer never has to join the channels of one
            // frame across two blocks.
            EXPECT_EQ(block.size() % static_cast<std::size_t>(f.channels), 0u);
            blocks.insert(blocks.end(), block.begin(), block.end());
            ++count;
        });
        EXPECT_EQ(decoded.frequency, f.frequency);
        EXPECT_EQ(decoded.channels, f.channels);
        EXPECT_GT(count, 1);
        // Exact equality holds even for lossy Vorbis, as both sides are decoded from the same
        // encoded bytes.
        EXPECT_EQ(blocks, AudioDecoder::DecodeSamples(bytes));
    }
    std::ofstream(folder.path() / "not-audio") << std::string(4096, 'Z');
    ReadableFile file;
    ASSERT_FALSE(file.Open((folder.path() / "not-audio").string(), FileLimits::kAudio));
    EXPECT_THROW(AudioDecoder::DecodeInBlocks(file, [](std::span<const float>) {}), AudioFormatException);
}

// A stream that does not tell its length used to overflow the size of the sample buffer.
TEST_F(AudioDecoderTest, AFlacOfUnknownLengthDecodesToTheFramesItHolds) {
    auto bytes = Testing::FlacOfUnknownLength(8000, 2, 3000);
    // A header gives -1 frames when the stream does not tell its length.
    EXPECT_EQ(AudioDecoder::ReadHeader(bytes).frames, -1);
    auto clip = AudioDecoder::Decode(bytes, "stream");
    ExpectTone(*clip, {"flac", 0, 8000, 2, 3000, 1e-3f});
    // Without a length in the header, a clip decoded on demand is decoded at once.
    auto lazy =
        AudioDecoder::DecodeLazily(std::make_shared<const std::vector<std::uint8_t>>(bytes), "stream");
    EXPECT_EQ(lazy->samples(), 3000);
    EXPECT_TRUE(lazy->loaded());
}

// Every failure is an AudioFormatException, and nothing the libraries took is left behind (the test
// build's LeakSanitizer fails the test otherwise: a truncated Ogg used to leak inside the decoder).
TEST_F(AudioDecoderTest, DamagedOrForeignBytesFailWithAFormatErrorAndLeakNothing) {
    auto ogg = Testing::EncodeSound(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 2, 11025);
    auto flac = Testing::EncodeSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, 2000);
    // Takes its bytes by value, so each case cuts a fresh copy and the encoded sound stays whole
    // for the next.
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> manyChannels =
        Testing::EncodeSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 10);
    // The field is two bytes, low byte first, so changing the low byte of 1 makes it 200.
    manyChannels[22] = 200;  // the channel count of the fmt chunk
    for (const Case& c : {
             Case{"empty", {}},
             Case{"text", {'h', 'e', 'l', 'l', 'o'}},
             Case{"Ogg cut in its headers", cut(ogg, 100)},
             Case{"Ogg cut in its comment", cut(ogg, 200)},
             Case{"Ogg page id only", cut(ogg, 4)},
             Case{"FLAC cut in its stream information", cut(flac, 20)},
             Case{"WAV of 200 channels", manyChannels},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(AudioDecoder::Decode(c.bytes, "x"), AudioFormatException);
        // The header alone must be refused too, not just the full decode.
        EXPECT_THROW(AudioDecoder::ReadHeader(c.bytes), AudioFormatException);
    }
}

// Unlike a cut in the headers, a cut in the body is no error: the clip is just shorter, here
// between 220500 and 441000 frames.
TEST_F(AudioDecoderTest, ATruncatedBodyDecodesThePagesItHolds) {
    // Twenty seconds take several pages; the cut falls inside the last one.
    constexpr int kFrames = 20 * 22050;
    auto ogg = Testing::EncodeSound(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, kFrames);
    std::string_view text(reinterpret_cast<const char*>(ogg.data()), ogg.size());
    std::size_t lastPage = text.rfind("OggS");
    // Makes sure a further page starts between byte 100 and the last page, so that dropping the
    // last one still leaves sound to decode.
    ASSERT_GT(lastPage, text.find("OggS", 100));
    // Keeps half of the last page: if it began at byte 90000 of 94000, the cut would fall at
    // 92000.
    ogg.resize(lastPage + (ogg.size() - lastPage) / 2);

    auto clip = AudioDecoder::Decode(ogg, "cut");
    EXPECT_GT(clip->samples(), kFrames / 2);
    EXPECT_LT(clip->samples(), kFrames);
}

TEST_F(AudioDecoderTest, AClipDecodedOnDemandKnowsItsLengthAtOnceAndDecodesWhenAsked) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
            Testing::EncodeSound(f.format, f.frequency, f.channels, f.frames));
        auto clip = AudioDecoder::DecodeLazily(bytes, "song");
        EXPECT_TRUE(clip->decodedOnDemand());
        EXPECT_FALSE(clip->loaded());
        // Must come before the tone check: the length is known while nothing is loaded yet.
        EXPECT_EQ(clip->samples(), f.frames);
        ExpectTone(*clip, f);  // asks for the samples
        EXPECT_TRUE(clip->loaded());

        // Released, the samples are decoded again the next time.
        clip->UnloadAudioData();
        EXPECT_FALSE(clip->loaded());
        EXPECT_NEAR(clip->length(), static_cast<float>(f.frames) / f.frequency, 1e-6);
        EXPECT_TRUE(clip->LoadAudioData());
        EXPECT_TRUE(clip->loaded());
    }
}

TEST_F(AudioDecoderTest, AClipOpenedFromAFileReadsItAgainWhenAskedAndReportsAFileGoneSinceThen) {
    const Format& f = kFormats[2];
    auto file = data_.path() / "song.ogg";
    auto bytes = Testing::EncodeSound(f.format, f.frequency, f.channels, f.frames);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    auto clip = AudioDecoder::Open(file);
    EXPECT_EQ(clip->name(), "song");
    EXPECT_FALSE(clip->loaded());
    ExpectTone(*clip, f);

    // Opened while the file still exists, so its length stays known after the removal; only the
    // samples need the file again.
    auto gone = AudioDecoder::Open(file, "gone");
    std::filesystem::remove(file);
    EXPECT_EQ(gone->samples(), f.frames);
    EXPECT_TRUE(gone->data().empty());
    EXPECT_FALSE(gone->LoadAudioData());
    // Both data() and LoadAudioData() failed above, yet the error is logged once.
    EXPECT_EQ(log().Count("AudioClip gone: cannot decode the samples", LogType::Error), 1);

    EXPECT_THROW(AudioDecoder::Open(data_.path() / "missing.ogg"), AudioFormatException);
}

}  // namespace
