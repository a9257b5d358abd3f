#pragma once
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Charter.h"
#include "Composer.h"
#include "SongTool.h"
#include "support/EngineTest.h"

namespace SongTesting {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline ToolRun Songtool(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = SongTool::Run(args, out, err);
    return {status, out.str(), err.str()};
}

inline ComposeOptions Song(std::uint32_t seed, int bpm, int bars, const std::string& key,
                           const std::string& style) {
    ComposeOptions options;
    options.seed = seed;
    options.bpm = bpm;
    options.bars = bars;
    options.key = key;
    options.style = style;
    return options;
}

inline Charter::Options Difficulty(ChartDifficulty difficulty) {
    Charter::Options options;
    options.difficulty = difficulty;
    return options;
}

inline Charter::Options Track(const std::string& name) {
    Charter::Options options;
    options.track = name;
    return options;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A level read back from its two files, parsed the way the game reads them.
struct LevelFiles {
    std::vector<float> times;
    std::vector<int> codes;

    explicit LevelFiles(const std::string& base) {
        std::stringstream beats(ReadText(base + "_beat.txt"));
        for (std::string piece; std::getline(beats, piece, '#');)
            if (piece.find_first_not_of(" \r\n\t") != std::string::npos) times.push_back(std::stof(piece));
        std::stringstream types(ReadText(base + "_type.txt"));
        for (std::string line; std::getline(types, line);)
            if (line.find_first_not_of(" \r\t") != std::string::npos) codes.push_back(std::stoi(line));
    }
    std::vector<float> Platforms() const {
        std::vector<float> platforms;
        for (std::size_t i = 0; i < times.size() && i < codes.size(); ++i)
            if (codes[i] == 1) platforms.push_back(times[i]);
        return platforms;
    }
};

// The rules every level keeps: as many codes as beats, codes 0 or 1, times that rise by at least
// `minGap`, and at least one platform.
inline void ExpectPlayable(const LevelFiles& level, double minGap) {
    ASSERT_EQ(level.times.size(), level.codes.size());
    ASSERT_FALSE(level.times.empty());
    for (int code : level.codes) EXPECT_TRUE(code == 0 || code == 1) << code;
    for (std::size_t i = 1; i < level.times.size(); ++i)
        EXPECT_GE(level.times[i] - level.times[i - 1], minGap - 1e-4) << "beats " << i - 1 << " and " << i;
    EXPECT_FALSE(level.Platforms().empty());
}

// The distance from `t` to the nearest of the sorted `times`.
inline double Nearest(const std::vector<double>& times, double t) {
    auto after = std::lower_bound(times.begin(), times.end(), t);
    double best = 1e9;
    if (after != times.end()) best = *after - t;
    if (after != times.begin()) best = std::min(best, t - *(after - 1));
    return best;
}

// Writes mono samples in the format the file name's extension names (.wav, .flac, .ogg or .mp3).
inline void WriteAudio(const std::string& path, const std::vector<float>& mono, int rate) {
    std::string extension = path.substr(path.rfind('.') + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = extension == "flac"  ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16
                  : extension == "ogg" ? SF_FORMAT_OGG | SF_FORMAT_VORBIS
                  : extension == "mp3" ? SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III
                                       : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // In blocks: the lossy encoders take stack space in proportion to one write.
    for (std::size_t at = 0; at < mono.size(); at += 4096)
        sf_writef_float(file, mono.data() + at,
                        static_cast<sf_count_t>(std::min<std::size_t>(4096, mono.size() - at)));
    sf_close(file);
}

// A click track: short decaying noise bursts at a steady tempo over a quiet hum.
inline std::vector<float> ClickTrack(double bpm, double seconds, int rate, double firstClick) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.01f * static_cast<float>(std::sin(2 * M_PI * 110 * i / rate));
    for (double t = firstClick; t < seconds - 0.1; t += 60 / bpm) {
        auto at = static_cast<std::size_t>(t * rate);
        for (int k = 0; k < rate / 50 && at + k < samples.size(); ++k) {
            noise = noise * 1664525u + 1013904223u;
            float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
            samples[at + k] += 0.8f * white * std::exp(-k / (rate * 0.004f));
        }
    }
    return samples;
}

}  // namespace SongTesting
