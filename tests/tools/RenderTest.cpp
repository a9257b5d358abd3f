/*
 * Renders MIDI songs to audio, through the render command or SongRenderer directly, and measures
 * the result instead of comparing it with stored recordings. Written files are decoded and judged
 * by length, peak, note onsets and loudness, and a second render has to give the same bytes. The
 * last test feeds the command bad input and expects an exact message with no output file left
 * behind.
 */
#include "SongRenderer.h"

#include <gtest/gtest.h>

#include "BeatTracker.h"
#include "Charter.h"
#include "Composer.h"
#include "SongFixtures.h"
#include "engine/platform/AudioDecoder.h"
#include "engine/platform/File.h"

using namespace SongTesting;

namespace {

class RenderTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (folder_.path() / name).string(); }
    // ReadAllBytes returns something that tests false on success, so EXPECT_FALSE checks that the
    // read worked.
    std::shared_ptr<Engine::AudioClip> Decode(const std::string& name) const {
        std::vector<std::uint8_t> bytes;
        EXPECT_FALSE(Engine::File::ReadAllBytes(Path(name), bytes, Engine::FileLimits::kAudio));
        return Engine::AudioDecoder::Decode(bytes, name);
    }
    Testing::TempFolder folder_;
};

TEST_F(RenderTest, ShortSongRendersToItsLengthAndItsPlatformsAreHeard) {
    MidiFile file = Composer::Compose(Song(3, 120, 12, "G", "latin"));
    file.Save(Path("s.mid"));
    ToolRun run = Songtool({"render", Path("s.mid"), Path("s.ogg"), "--cache", Path("cache")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("rendered"), std::string::npos);

    auto clip = Decode("s.ogg");
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    // The whole file and at most the tail that lets the last notes ring.
    EXPECT_GE(clip->length(), file.Length());
    EXPECT_LE(clip->length(), file.Length() + 4.1);
    float peak = 0;
    for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);

    // Onsets heard in the rendered audio fall on at least 90 % of the platforms.
    std::vector<float> mono(clip->data().size() / 2);
    // Samples are interleaved left and right, so frame i is the mean of entries 2i and 2i + 1.
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = (clip->data()[2 * i] + clip->data()[2 * i + 1]) / 2;
    auto onsets = BeatTracker::Analyse(mono, clip->frequency()).onsets;
    Level level = Charter::Chart(file, {});
    int heard = 0, platforms = 0;
    for (std::size_t i = 0; i < level.times.size(); ++i) {
        if (level.codes[i] != Level::kPlatform) continue;
        ++platforms;
        // The comparison adds 1 when an onset lies within 30 ms of the platform. Nearest does a
        // binary search, so the onsets must be in rising order.
        heard += Nearest(onsets, level.times[i]) <= 0.030;
    }
    EXPECT_GE(heard, 0.9 * platforms) << heard << " of " << platforms;

    // The same MIDI again comes from the cache, unchanged.
    auto first = ReadText(Path("s.ogg"));
    // The output name differs while the cache folder stays the same, so again.ogg has to be
    // written by this second run.
    run = Songtool({"render", Path("s.mid"), Path("again.ogg"), "--cache", Path("cache")});
    EXPECT_NE(run.out.find("from the cache"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(ReadText(Path("again.ogg")), first);
}

TEST_F(RenderTest, LoudnessIsCommonToQuietAndLoudSongs) {
    double rms[2];
    for (int quiet = 0; quiet < 2; ++quiet) {
        MidiFile file = Composer::Compose(Song(6, 120, 8, "C", "pop"));
        // The second pass uses the same seed and cuts note-on velocities to a quarter, such as 100
        // to 25. The floor of 1 matters because MIDI reads a note-on with velocity 0 as a
        // note-off.
        if (quiet)
            for (MidiTrack& track : file.tracks)
                for (MidiEvent& e : track.events)
                    if (e.Kind() == 0x90) e.data2 = std::max<std::uint8_t>(1, e.data2 / 4);
        auto audio = SongRenderer::Synthesize(file.Bytes(), {});
        SongRenderer::Normalize(audio, -16);
        double sum = 0;
        for (float s : audio.samples) sum += double(s) * s;
        rms[quiet] = std::sqrt(sum / audio.samples.size());
    }
    // The ratio is turned into decibels; 1.5 dB lets the two levels differ by a factor of about
    // 1.19.
    EXPECT_NEAR(20 * std::log10(rms[1] / rms[0]), 0.0, 1.5);
}

// Ogg files get the gain of an estimate of the loudness, or the measured gain when the estimate misses:
// high xylophone notes, much of whose sound lies above the band of the estimating pass, are one such song.
// Either way the file reaches the loudness, and the same song renders to the same bytes again.
TEST_F(RenderTest, OggReachesTheLoudnessAndRendersToTheSameBytes) {
    MidiFile xylophone{.format = 0, .division = 480, .tracks = {{"Xylophone", {{0, 0xC0, 13, 0, {}}}}}};
    // Each note lasts 480 ticks, one quarter note at this division, and ends at the tick where the
    // next begins. Integer division gives pitches 100, 101, 103 and so on up to 126, under the
    // MIDI limit of 127.
    for (std::uint8_t i = 0; i < 16; ++i) {
        auto pitch = static_cast<std::uint8_t>(100 + i * 7 / 4);
        xylophone.tracks[0].events.push_back({i * 480u, 0x90, pitch, 100, {}});
        xylophone.tracks[0].events.push_back({i * 480u + 480, 0x80, pitch, 0, {}});
    }
    std::pair<std::string, MidiFile> songs[] = {{"pop", Composer::Compose(Song(4, 120, 8, "D", "pop"))},
                                                {"xylophone", xylophone}};
    for (const auto& [name, file] : songs) {
        SCOPED_TRACE(name);
        file.Save(Path(name + ".mid"));
        SongRenderer::Render(Path(name + ".mid"), Path(name + ".ogg"), {});
        SongRenderer::Render(Path(name + ".mid"), Path(name + "-again.ogg"), {});
        EXPECT_EQ(ReadText(Path(name + "-again.ogg")), ReadText(Path(name + ".ogg")));

        // Loudness is measured on the decoded file, so changes made by the lossy encoding count
        // too.
        auto clip = Decode(name + ".ogg");
        SongRenderer::Audio audio{clip->frequency(), {clip->data().begin(), clip->data().end()}};
        EXPECT_NEAR(SongRenderer::Loudness(audio), -16, 0.25);
    }
}

TEST_F(RenderTest, FailuresAreReportedNotWritten) {
    Composer::Compose(Song(1, 120, 8, "C", "pop")).Save(Path("s.mid"));
    std::ofstream(Path("s.ogg")) << "OggS and nothing more";
    // A program change and a note-off with no note-on give the song a length of 960 ticks but
    // nothing to sound.
    std::vector<std::uint8_t> silent =
        MidiFile{.format = 1,
                 .division = 480,
                 .tracks = {{"Empty", {{0, 0xC0, 1, 0, {}}, {960, 0x80, 60, 0, {}}}}}}
            .Bytes();
    std::ofstream(Path("silent.mid"), std::ios::binary)
        .write(reinterpret_cast<const char*>(silent.data()), silent.size());
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The message that names a .part file shows that output goes there before it gets its final
    // name.
    const Case cases[] = {
        {{"render", Path("s.mid"), Path("a.ogg"), "--soundfont", Path("none.sf2")},
         "error: cannot load the soundfont " + Path("none.sf2") + "\n"},
        {{"render", Path("silent.mid"), Path("a.ogg")},
         "error: " + Path("silent.mid") + ": the song renders to silence\n"},
        {{"render", Path("s.ogg"), Path("a.ogg")},
         "error: " + Path("s.ogg") + ": not a MIDI file (no MThd header)\n"},
        {{"render", Path("s.mid"), Path("a.mp3")},
         "error: cannot tell the encoding of " + Path("a.mp3") + " (give .ogg, .flac or .wav)\n"},
        {{"render", Path("s.mid"), Path("none/a.ogg")},
         "error: cannot write " + Path("none/a.ogg") + ".part: No such file or directory\n"},
        {{"render", Path("nothing.mid"), Path("a.ogg")},
         "error: cannot read " + Path("nothing.mid") + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        ToolRun run = Songtool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
    }
    // None of the cases may succeed, so one look after the loop covers both the final name and the
    // partial one.
    EXPECT_FALSE(std::filesystem::exists(Path("a.ogg")));
    EXPECT_FALSE(std::filesystem::exists(Path("a.ogg.part")));
}

}  // namespace
