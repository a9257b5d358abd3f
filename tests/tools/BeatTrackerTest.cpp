#include "BeatTracker.h"

#include "SongFixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "BeatBench.h"
#include "BeatEval.h"
#include "Etudes.h"
#include "SongImporter.h"
#include "SongRenderer.h"

using namespace SongTesting;
namespace fs = std::filesystem;

namespace {

std::vector<double> Grid(double from, double period, int count) {
    std::vector<double> beats;
    for (int i = 0; i < count; ++i) beats.push_back(from + i * period);
    return beats;
}

TEST(BeatEvalTest, ScoresEachKindOfTrackingError) {
    const std::vector<double> reference = Grid(0, 0.5, 60);  // 120 BPM for 30 s
    struct Case {
        const char* name;
        std::vector<double> estimated;
        double f, cmlt, amlt;
    };
    std::vector<double> shifted = Grid(0.04, 0.5, 60);
    std::vector<double> late = Grid(0.08, 0.5, 60);
    std::vector<double> offBeat = Grid(0.25, 0.5, 60);
    std::vector<double> twice = Grid(0, 0.25, 120);
    std::vector<double> half = Grid(0, 1.0, 30);
    std::vector<double> firstHalf = Grid(0, 0.5, 35);  // stops after 17 s
    const Case cases[] = {
        {"exact", reference, 1, 1, 1},
        {"40 ms late, inside both windows", shifted, 1, 1, 1},
        {"80 ms late: outside 70 ms, inside 17.5 %", late, 0, 1, 1},
        {"the off-beat", offBeat, 0, 0, 1},
        {"twice the tempo", twice, 2.0 / 3, 0, 1},
        {"half the tempo", half, 2.0 / 3, 0, 1},
        {"stopping early", firstHalf, 2.0 / 3, 0.5, 0.5},
        {"nothing", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeatScores s = BeatEval::Score(reference, c.estimated);
        EXPECT_NEAR(s.fMeasure, c.f, 0.02);
        EXPECT_NEAR(s.cmlt, c.cmlt, 0.03);
        EXPECT_NEAR(s.amlt, c.amlt, 0.03);
    }
    // Beats of the first five seconds count for nothing, right or wrong.
    std::vector<double> wrongStart = Grid(0.2, 0.37, 13);
    for (double t : Grid(5, 0.5, 50)) wrongStart.push_back(t);
    EXPECT_NEAR(BeatEval::Score(reference, wrongStart).fMeasure, 1, 1e-9);
}

TEST(BeatEvalTest, ReadsOneTimeALineAndRefusesOtherText) {
    fs::path dir = fs::temp_directory_path() / ("beat-eval-read-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream((dir / "good.txt").string()) << "0.5 1\n\n1.0\t2\n1.5\n";
    EXPECT_EQ(BeatEval::Read((dir / "good.txt").string()), (std::vector<double>{0.5, 1.0, 1.5}));
    std::ofstream((dir / "bad.txt").string()) << "0.5\nbeat\n";
    EXPECT_THROW(BeatEval::Read((dir / "bad.txt").string()), std::runtime_error);
    EXPECT_THROW(BeatEval::Read((dir / "missing.txt").string()), std::runtime_error);
    fs::remove_all(dir);
}

TEST(ReferenceBeatsTest, FollowTheMeterAndTheTempoMap) {
    auto beatsOf = [](const std::string& style, int bpm, Shaping shaping) {
        ComposeOptions options = Song(3, bpm, 12, "C", style);
        MidiFile file = Etudes::Has(style) ? Etudes::Compose(options) : Composer::Compose(options);
        Shape(file, shaping);
        return ReferenceBeats(file);
    };
    // 6/8: the dotted quarter is the beat, at the given tempo.
    auto jig = beatsOf("jig", 100, {});
    ASSERT_GT(jig.size(), 20u);
    EXPECT_NEAR(jig[1] - jig[0], 0.6, 1e-3);
    // 3/4 counts quarter notes.
    auto waltz = beatsOf("waltz", 120, {});
    EXPECT_NEAR(waltz[1] - waltz[0], 0.5, 1e-3);
    // Silence before the music: the first beat comes with the first note.
    Shaping silent;
    silent.silence = 7;
    auto late = beatsOf("pop", 120, silent);
    EXPECT_NEAR(late.front(), 7, 1e-3);
    EXPECT_NEAR(late[1] - late[0], 0.5, 1e-3);
    // A ritardando lengthens the beats of the last bars; a tempo change reaches its end tempo.
    Shaping slowing;
    slowing.ritardando = 2;
    auto rit = beatsOf("pop", 120, slowing);
    EXPECT_NEAR(rit[1] - rit[0], 0.5, 1e-3);
    EXPECT_GT(rit.back() - rit[rit.size() - 2], 0.7);
    Shaping faster;
    faster.bpmEnd = 150;
    auto accel = beatsOf("rock", 100, faster);
    EXPECT_NEAR(accel[1] - accel[0], 0.6, 0.01);
    EXPECT_NEAR(accel.back() - accel[accel.size() - 2], 0.4, 0.02);
    // No drums: none on the drum channel.
    Shaping noDrums;
    noDrums.drums = false;
    MidiFile file = Composer::Compose(Song(3, 120, 12, "C", "rock"));
    Shape(file, noDrums);
    for (const MidiNote& n : file.Notes()) EXPECT_NE(n.channel, MidiFile::kDrumChannel);
    EXPECT_THROW(Shape(file, Shaping{true, 0, 0, 20, 0}), std::invalid_argument);
}

class TrackerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("beat-tracker-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// Hard cases of the evaluation set, short: tracked at the right level and phase.
TEST_F(TrackerFixture, FollowsHardCasesOfTheEvaluationSet) {
    const std::vector<BeatBench::Piece> pieces{
        {"off-beat-accents", {"--seed", "71", "--bpm", "150", "--bars", "24", "--style", "offbeat"}},
        {"silence-then-pop",
         {"--seed", "31", "--bpm", "122", "--bars", "12", "--style", "pop", "--silence", "10"}},
        {"chorale-no-drums", {"--seed", "79", "--bpm", "60", "--bars", "10", "--style", "chorale"}},
        {"accelerando",
         {"--seed", "41", "--bpm", "100", "--bars", "20", "--style", "dance", "--bpm-end", "140"}},
        {"six-eight", {"--seed", "61", "--bpm", "112", "--bars", "20", "--style", "jig"}},
        // A fast pulse with nothing between its beats, grouped in threes: the beat, not its subdivision.
        {"fast-waltz-no-drums",
         {"--seed", "59", "--bpm", "168", "--bars", "24", "--style", "waltz", "--no-drums"}},
    };
    auto audio = BeatBench::Prepare(pieces, folder_.string());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(pieces[i].name);
        auto result = BeatBench::Score(pieces[i], audio[i], folder_.string());
        EXPECT_GE(result.ours.fMeasure, 0.85);
        EXPECT_GE(result.ours.cmlt, 0.8);
    }
}

// Pieces of the held-out set whose beat path once ran on the off-beat at one sample rate: loud
// off-beat chords (at 48 kHz) and a syncopated bass and hi-hat line (at 22.05 kHz). And a slow piece
// of off-beat chords as loud as the beat (at 22.05 kHz), whose every band group pulses at the eighth
// with nothing between the eighths: once tracked at twice the tempo, and then, at the tempo, on the
// chords, the band groups split two and two over the phase.
TEST_F(TrackerFixture, KeepsToTheBeatWhereOnePartPlaysBetweenBeats) {
    struct Case {
        BeatBench::Piece piece;
        int rate;
    };
    const std::vector<Case> cases{
        {{"off-beat-chords", {"--seed", "81", "--bpm", "150", "--bars", "32", "--style", "offbeat"}}, 48000},
        {{"funk-syncopated",
          {"--seed", "21", "--bpm", "96", "--bars", "20", "--key", "Bb", "--style", "funk"}},
         22050},
        {{"off-beat-chords-slow", {"--seed", "77", "--bpm", "88", "--bars", "12", "--style", "offbeat"}},
         22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece.name);
        auto audio = BeatBench::Prepare({c.piece}, folder_.string(), c.rate);
        auto result = BeatBench::Score(c.piece, audio[0], folder_.string());
        EXPECT_GE(result.ours.fMeasure, 0.85);
        EXPECT_GE(result.ours.cmlt, 0.8);
    }
}

// The same music at three sample rates, and with silence around it, gives the same beats and level.
TEST_F(TrackerFixture, IndependentOfSampleRateAndSilence) {
    std::string midi = (folder_ / "song.mid").string();
    Composer::Compose(Song(13, 104, 16, "D", "latin")).Save(midi);
    std::vector<int> platforms;
    std::vector<std::vector<double>> beats;
    for (int rate : {22050, 44100, 48000}) {
        SongRenderer::Settings settings;
        settings.sampleRate = rate;
        auto rendered = SongRenderer::Synthesize(MidiFile::Load(midi).Bytes(), settings);
        std::vector<float> mono = BeatEval::Mono(rendered.samples, 2);
        auto analysis = BeatTracker::Analyse(mono, rate);
        platforms.push_back(SongImporter::LevelFrom(analysis.beats, analysis.onsets).Platforms());
        beats.push_back(analysis.beats);
        if (rate == 44100) {
            // Six seconds of silence before and after: the same beats, six seconds later.
            std::vector<float> padded(6 * rate, 0.0f);
            padded.insert(padded.end(), mono.begin(), mono.end());
            padded.resize(padded.size() + 6 * rate, 0.0f);
            auto later = BeatTracker::Analyse(padded, rate);
            std::vector<double> shifted;
            for (double b : analysis.beats) shifted.push_back(b + 6);
            EXPECT_GT(BeatEval::Score(shifted, later.beats).fMeasure, 0.97);
            EXPECT_NEAR(static_cast<double>(later.beats.size()), static_cast<double>(analysis.beats.size()),
                        1);
        }
    }
    for (int p : platforms) EXPECT_NEAR(p, platforms[1], 1) << p;
    for (const auto& b : beats)
        EXPECT_NEAR(static_cast<double>(b.size()), static_cast<double>(beats[1].size()), 1);
}

// A strong onset 50 ms after a weak one is an onset too, wherever it falls: a click every half
// second, each of the later ones led by a soft click 50 ms before it.
TEST(BeatTrackerTest, FindsAnOnsetFiftyMillisecondsAfterAnother) {
    constexpr int kRate = BeatTracker::kAnalysisRate;
    std::vector<float> audio(kRate * 24, 0.0f);
    std::uint32_t noise = 1;
    auto click = [&](double at, float level) {
        auto start = static_cast<std::size_t>(at * kRate);
        for (std::size_t i = 0; i < kRate / 50; ++i) {
            noise = noise * 1664525u + 1013904223u;
            float white = static_cast<float>(noise >> 8) / static_cast<float>(1 << 24) * 2 - 1;
            audio[start + i] += level * white * std::exp(-static_cast<float>(i) / (kRate / 200.0f));
        }
    };
    std::vector<double> led;
    for (int beat = 2; beat < 44; ++beat) {
        double at = beat * 0.5 + beat * 0.0013;  // a little after the half second, to vary the frame
        click(at, 0.8f);
        if (beat >= 12) click(at - 0.05, 0.25f), led.push_back(at);
    }
    auto analysis = BeatTracker::AnalyseAtAnalysisRate(audio);
    for (double at : led) {
        auto near = std::find_if(analysis.onsets.begin(), analysis.onsets.end(),
                                 [&](double onset) { return std::fabs(onset - at) < 0.02; });
        EXPECT_NE(near, analysis.onsets.end()) << at;
    }
}

TEST(BeatTrackerTest, SilenceAndTooShortAudioHoldNoBeat) {
    std::vector<float> silence(44100 * 10, 0.0f);
    EXPECT_TRUE(BeatTracker::Analyse(silence, 44100).beats.empty());
    std::vector<float> tooShort(2000, 0.5f);
    EXPECT_TRUE(BeatTracker::Analyse(tooShort, 44100).beats.empty());
}

TEST(BeatTrackerTest, ResamplingKeepsATonesPitchAndLevel) {
    std::vector<float> tone(48000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * i / 48000.0));
    auto out = BeatTracker::Resample(tone, 48000, BeatTracker::kAnalysisRate);
    ASSERT_NEAR(static_cast<double>(out.size()), BeatTracker::kAnalysisRate, 1);
    // Zero crossings upward: 440 a second; the level stays.
    int crossings = 0;
    float peak = 0;
    for (std::size_t i = 1000; i + 1000 < out.size(); ++i) {
        if (out[i - 1] < 0 && out[i] >= 0) ++crossings;
        peak = std::max(peak, std::fabs(out[i]));
    }
    double seconds = (out.size() - 2000.0) / BeatTracker::kAnalysisRate;
    EXPECT_NEAR(crossings / seconds, 440, 2);
    EXPECT_NEAR(peak, 0.5, 0.02);
    // Above the new Nyquist rate a tone is filtered away rather than folded back.
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 15000 * i / 48000.0));
    out = BeatTracker::Resample(tone, 48000, BeatTracker::kAnalysisRate);
    peak = 0;
    for (std::size_t i = 1000; i + 1000 < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
    EXPECT_LT(peak, 0.02);
}

// Audio resampled as it comes, in blocks of any size, is the audio resampled whole.
TEST(BeatTrackerTest, ResamplingInBlocksGivesTheWholeResampling) {
    std::vector<float> noise(30011);
    std::uint32_t state = 1;
    for (float& s : noise)
        s = static_cast<float>((state = state * 1664525u + 1013904223u) >> 8) / (1 << 24) - 0.5f;
    for (int from : {8000, 22050, 44100, 48000}) {
        std::vector<float> whole = BeatTracker::Resample(noise, from, BeatTracker::kAnalysisRate);
        for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, noise.size()}) {
            SCOPED_TRACE(std::to_string(from) + " Hz in blocks of " + std::to_string(block));
            BeatTracker::Resampler resampler(from, BeatTracker::kAnalysisRate);
            std::vector<float> out;
            for (std::size_t at = 0; at < noise.size(); at += block)
                resampler.Push(std::span(noise).subspan(at, std::min(block, noise.size() - at)), out);
            resampler.Finish(out);
            EXPECT_EQ(out, whole);
        }
    }
}

}  // namespace
