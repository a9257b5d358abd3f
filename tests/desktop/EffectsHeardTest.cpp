#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoplayRound.h"
#include "app/Scenes.h"
#include "app/SoundEffects.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SoundManager.h"
#include "mixer/Mixer.h"
#include "support/EngineTest.h"

using namespace Engine;
using nlohmann::json;

namespace {

constexpr int kRate = 48000;

double Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double peak = 0.0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(samples[i])));
    return peak;
}

double Decibels(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

// One autoplayed round of the shipped song `song` through the desktop mixer, mixed frame by frame
// as the device would play it, with or without the effects' source muted; the trace's lines, and the
// mixed stereo with the game time at which each frame's sound begins.
struct Capture {
    std::vector<float> stereo;
    std::vector<std::pair<double, std::size_t>> frameStarts;  // game time, first sample
    std::vector<json> trace;

    std::size_t SampleAt(double gameTime) const {
        auto it =
            std::lower_bound(frameStarts.begin(), frameStarts.end(), std::make_pair(gameTime - 1e-9, 0ul));
        return it == frameStarts.end() ? stereo.size() : it->second;
    }
};

class EffectsHeardTest : public Testing::EngineTest {
protected:
    Capture Play(int song, bool effects) {
        RestartRuntime(DefaultOptions());
        Random::InitState(7);
        auto mixer =
            std::make_unique<Mixing::Mixer>(kRate, [this] { return runtime().realtimeSinceStartup(); });
        Mixing::Mixer& mix = *mixer;
        runtime().System<AudioSystem>().SetBackend(std::move(mixer));
        RegisterGameScenes(runtime());
        PlayerPrefsController::SetMusicPlay(song);

        Capture capture;
        std::FILE* trace = std::tmpfile();
        AutoplayRound round;
        round.fps = 60.0;
        round.trace = trace;
        double mixedUntil = runtime().realtimeSinceStartup();
        std::vector<float> block;
        round.afterFrame = [&] {
            if (SoundManager* sound = SoundManager::Instance(); sound && sound->buttonClick)
                sound->buttonClick->SetMute(!effects);
            double now = runtime().realtimeSinceStartup();
            int frames = static_cast<int>(std::lround((now - mixedUntil) * kRate));
            capture.frameStarts.emplace_back(Time::timeAsDouble(), capture.stereo.size());
            block.assign(static_cast<std::size_t>(2 * frames), 0.0f);
            mix.Mix(block.data(), frames);
            capture.stereo.insert(capture.stereo.end(), block.begin(), block.end());
            mixedUntil += static_cast<double>(frames) / kRate;
        };
        AutoPlayer bot;
        round.Play(runtime(), bot);
        std::rewind(trace);
        char line[4096];
        while (std::fgets(line, sizeof line, trace)) capture.trace.push_back(json::parse(line));
        std::fclose(trace);
        return capture;
    }
};

TEST_F(EffectsHeardTest, EveryEffectIsShortCleanAndUnderTheMusic) {
    auto clips = MakeSoundEffects();
    ASSERT_EQ(clips.size(), static_cast<std::size_t>(SoundEffect::Count));
    for (std::size_t i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(clips[i]);
        const std::vector<float>& s = clips[i]->data();
        double peak = Peak(s, 0, s.size());
        EXPECT_LE(clips[i]->length(), 1.2f);
        EXPECT_GT(Decibels(peak), -26.0);  // clearly there
        EXPECT_LT(Decibels(peak), -9.0);   // well under the music, which peaks near full scale
        // No click at either end.
        EXPECT_LT(std::fabs(s.front()), 1e-3f);
        EXPECT_LT(std::fabs(s.back()), 1e-3f);
    }
}

TEST_F(EffectsHeardTest, EachCallGivesClipsOfItsOwnSoAReleasedOneSilencesNoOther) {
    // The effects are synthesised once a process; a scene that releases its clips must not take the
    // sound from the next scene's.
    auto first = MakeSoundEffects();
    for (auto& clip : first) clip->UnloadAudioData();
    auto second = MakeSoundEffects();
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < second.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(second[i], first[i]);
        EXPECT_FALSE(second[i]->data().empty());
    }
}

TEST_F(EffectsHeardTest, EachEffectEventOfARoundIsHeardOverTheMusic) {
    // Song 4 has barriers, the boss and its shots, stars, diamonds and the end rocket.
    Capture all = Play(4, true);
    Capture music = Play(4, false);
    ASSERT_EQ(all.stereo.size(), music.stereo.size());
    ASSERT_GT(Decibels(Peak(music.stereo, 0, music.stereo.size())), -20.0);  // the song itself played

    std::vector<float> effects(all.stereo.size());
    for (std::size_t i = 0; i < effects.size(); ++i) effects[i] = all.stereo[i] - music.stereo[i];

    int heard = 0;
    std::vector<std::string> kinds;
    for (const json& line : all.trace) {
        std::string ev = line["ev"];
        if (ev == "pickup") ev = line["kind"];
        if (ev != "land" && ev != "Star" && ev != "Diamond" && ev != "boss_warn" && ev != "boss_shot" &&
            ev != "rocket" && ev != "bomb")
            continue;
        if (ev == "rocket" && !line.contains("kind")) continue;  // the rocket laid out, not taken
        SCOPED_TRACE(line.dump());
        // The frame the trace saw it in, or the one before (a landing is seen after its frame).
        std::size_t at = all.SampleAt(line["t"].get<double>() - 1.0 / 60.0);
        double loudest = Decibels(Peak(effects, at, at + 2 * kRate / 10));
        EXPECT_GT(loudest, -40.0);
        ++heard;
        if (std::find(kinds.begin(), kinds.end(), ev) == kinds.end()) kinds.push_back(ev);
    }
    EXPECT_GT(heard, 100);
    for (const char* kind : {"land", "Star", "Diamond", "boss_warn", "boss_shot"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
}

}  // namespace
