/*
 * Plays short sine clips through a mixer and measures the samples that come out: their length,
 * level, tone and channel balance. The mixer reads its time from a lambda over a test's own `now`,
 * so time passes only when the test says so. Render moves that clock on by the length of each
 * block it mixes, while the position test sets it by hand to tell what was heard from what was
 * mixed. Sine supplies the clip, and Listen reduces the interleaved stereo to a few figures to
 * compare.
 */
#include "mixer/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Testing {

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

// The clip is mono and starts at phase zero, so two voices started together on it are in phase.
std::shared_ptr<Engine::AudioClip> Sine(int rate, float seconds, float frequency, float amplitude) {
    auto frames = static_cast<std::size_t>(rate * seconds);
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = amplitude * std::sin(2.0f * 3.14159265f * frequency * static_cast<float>(i) / rate);
    return std::make_shared<Engine::AudioClip>("sine", rate, 1, std::move(samples));
}

// Mixes `seconds` of output in device-sized blocks, the clock following what was mixed.
std::vector<float> Render(Mixing::Mixer& mixer, double& now, double seconds) {
    std::vector<float> out;
    std::vector<float> block(2 * kBlock);
    // Only whole blocks are mixed, so the output is rounded up: 1.0 s is 93.75 blocks, which gives
    // 94 blocks or 48128 frames.
    for (int done = 0; done < seconds * kRate; done += kBlock) {
        mixer.Mix(block.data(), kBlock);
        out.insert(out.end(), block.begin(), block.end());
        now += static_cast<double>(kBlock) / kRate;
    }
    return out;
}

struct Heard {
    int frames = 0;  // up to the last sounding frame
    double rms = 0.0;
    int crossings = 0;  // upward zero crossings of the left channel
    bool channelsEqual = true;
};

Heard Listen(const std::vector<float>& stereo) {
    Heard h;
    double sum = 0.0;
    // The last frame above the threshold wins, so a zero crossing inside the tone does not end it
    // early.
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2)
        if (std::fabs(stereo[i]) > 1e-6f) h.frames = static_cast<int>(i / 2) + 1;
    for (int i = 0; i < h.frames; ++i) {
        float l = stereo[2 * static_cast<std::size_t>(i)], r = stereo[2 * static_cast<std::size_t>(i) + 1];
        sum += static_cast<double>(l) * l;
        if (l != r) h.channelsEqual = false;
        // The start at zero is not counted, having no negative sample before it, hence the
        // tolerance of 2 on the crossings.
        if (i > 0 && stereo[2 * static_cast<std::size_t>(i - 1)] < 0.0f && l >= 0.0f) ++h.crossings;
    }
    h.rms = h.frames ? std::sqrt(sum / h.frames) : 0.0;
    return h;
}

}  // namespace

TEST(MixerTest, AClipLastsAndSoundsAsItsPitchAndRateSay) {
    struct Case {
        int clipRate;
        float pitch, volume;
        // For a clip of one second this is 48000 / pitch, whatever the clip's own rate.
        int frames;  // expected output length
        int crossings;
    };
    const Case cases[] = {
        {48000, 1.0f, 1.0f, 48000, 440}, {48000, 0.5f, 1.0f, 96000, 440}, {48000, 1.0f, 0.5f, 48000, 440},
        {24000, 1.0f, 1.0f, 48000, 440}, {48000, 2.0f, 1.0f, 24000, 440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.clipRate) + " pitch " + std::to_string(c.pitch) + " volume " +
                     std::to_string(c.volume));
        double now = 0.0;
        Mixing::Mixer mixer(kRate, [&] { return now; });
        auto clip = Sine(c.clipRate, 1.0f, 440.0f, 0.5f);
        auto voice = mixer.StartVoice(clip, 0.0f, {c.pitch, c.volume, false});
        // The longest case lasts 2 s, so within 2.5 s the voice ends by itself.
        Heard h = Listen(Render(mixer, now, 2.5));
        EXPECT_NEAR(h.frames, c.frames, 3);
        EXPECT_NEAR(h.rms, 0.5 / std::sqrt(2.0) * c.volume, 0.005);
        // The pitch changes the tone: 440 cycles of the clip at 440 Hz over a length of 1 / pitch seconds.
        EXPECT_NEAR(h.crossings, c.crossings, 2);
        EXPECT_TRUE(h.channelsEqual);
        mixer.Advance(0.0);
        EXPECT_FALSE(mixer.VoiceActive(voice));
    }
}

TEST(MixerTest, LoopsPlayOnAndVoicesAddUp) {
    double now = 0.0;
    Mixing::Mixer mixer(kRate, [&] { return now; });
    // 0.25 s at 400 Hz is 100 whole cycles in 12000 frames, so the loop joins without a jump.
    auto clip = Sine(kRate, 0.25f, 400.0f, 0.25f);
    auto looping = mixer.StartVoice(clip, 0.0f, {1.0f, 1.0f, true});
    mixer.StartVoice(clip, 0.0f, {1.0f, 1.0f, false});  // in phase: twice the level while both play
    auto out = Render(mixer, now, 1.0);
    Heard both = Listen(std::vector<float>(out.begin(), out.begin() + 2 * 12000));
    Heard one = Listen(std::vector<float>(out.begin() + 2 * 12000, out.end()));
    EXPECT_NEAR(both.rms, 2 * 0.25 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(one.rms, 0.25 / std::sqrt(2.0), 0.01);
    EXPECT_EQ(one.frames, static_cast<int>(out.size() / 2) - 12000);  // the loop sounds to the end
    EXPECT_TRUE(mixer.VoiceActive(looping));
    EXPECT_NEAR(mixer.VoicePosition(looping), 0.0f, 0.02f);  // four times round
}

TEST(MixerTest, ThePositionIsWhatWasHeardNotWhatWasMixed) {
    double now = 0.0;
    Mixing::Mixer mixer(kRate, [&] { return now; });
    constexpr double kLatency = 0.02;
    mixer.SetLatency(kLatency);
    auto clip = Sine(kRate, 2.0f, 440.0f, 0.5f);
    auto voice = mixer.StartVoice(clip, 0.5f, {0.5f, 1.0f, false});
    EXPECT_FLOAT_EQ(mixer.VoicePosition(voice), 0.5f);  // nothing mixed yet
    std::vector<float> block(2 * 4800);
    mixer.Mix(block.data(), 4800);  // 0.1 s of output, 0.05 s of the clip at half speed
    now = 0.06;
    // 0.04 s heard at half speed is 0.02 s of the clip: 0.52.
    EXPECT_NEAR(mixer.VoicePosition(voice), 0.5f + (0.06 - kLatency) * 0.5, 1e-4);
    now = 1.0;  // no further buffer: the position stops at what was mixed
    EXPECT_NEAR(mixer.VoicePosition(voice), 0.55f, 1e-4);
    mixer.SetVoicePosition(voice, 1.5f);
    // A seek shows at once, with no buffer mixed after it.
    EXPECT_FLOAT_EQ(mixer.VoicePosition(voice), 1.5f);
    mixer.StopVoice(voice);
    EXPECT_FALSE(mixer.VoiceActive(voice));
    EXPECT_EQ(mixer.VoicePosition(voice), 0.0f);
}

}  // namespace Testing
