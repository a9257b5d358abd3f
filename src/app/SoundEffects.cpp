#include "app/SoundEffects.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

#include "gameplay/catalogue/SoundEffect.h"

namespace {

constexpr int kRate = 44100;
// The songs peak near full scale; effects at half the level written below stay about 12 dB under them.
constexpr double kGain = 0.5;
constexpr double kTau = 2.0 * std::numbers::pi;

// A sound as a function of time (seconds since its start), sampled for `seconds`, with a 2 ms fade
// in and out so that it never clicks.
using Voice = std::function<double(double t)>;

std::shared_ptr<Engine::AudioClip> Render(const char* name, double seconds, const Voice& voice) {
    const int count = static_cast<int>(seconds * kRate);
    std::vector<float> samples(static_cast<std::size_t>(count));
    const double fade = 0.002;
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double edge = std::min({1.0, t / fade, (seconds - t) / fade});
        samples[static_cast<std::size_t>(i)] = static_cast<float>(kGain * voice(t) * edge);
    }
    return std::make_shared<Engine::AudioClip>(name, kRate, 1, std::move(samples));
}

double Decay(double t, double halfLife) {
    return std::exp2(-t / halfLife);
}

// A sine whose frequency glides exponentially from `from` to `to` over `seconds`: its phase is the
// integral of that frequency.
double Glide(double t, double from, double to, double seconds) {
    double k = std::log(to / from) / seconds;
    return std::sin(kTau * from * (std::exp(k * t) - 1.0) / k);
}

// A struck bell-like tone: the fundamental with a weaker, faster-dying octave and twelfth.
double Chime(double t, double f, double halfLife) {
    if (t < 0.0) return 0.0;
    return Decay(t, halfLife) *
           (std::sin(kTau * f * t) + 0.35 * Decay(t, halfLife * 0.5) * std::sin(kTau * 2 * f * t) +
            0.15 * Decay(t, halfLife * 0.3) * std::sin(kTau * 3 * f * t)) /
           1.5;
}

// White noise from a fixed seed, so every build makes the same sounds; low-passed by one pole.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    double low = 0.0;
    double White() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    double Low(double smoothing) { return low += (White() - low) * smoothing; }
};

std::shared_ptr<Engine::AudioClip> Click() {
    return Render("click", 0.05, [](double t) {
        return 0.3 * Decay(t, 0.006) * std::sin(kTau * 1900.0 * t) +
               0.1 * Decay(t, 0.002) * std::sin(kTau * 4100 * t);
    });
}

std::shared_ptr<Engine::AudioClip> Land() {
    // A soft thump with a bright tick on top: the mole is hit, on the beat.
    return Render("land", 0.16, [](double t) {
        return 0.45 * Decay(t, 0.035) * Glide(t, 190.0, 80.0, 0.16) +
               0.12 * Decay(t, 0.004) * std::sin(kTau * 2600.0 * t);
    });
}

std::shared_ptr<Engine::AudioClip> Bomb() {
    Noise noise;
    return Render("bomb", 0.7, [noise](double t) mutable {
        double rumble = 0.4 * Decay(t, 0.12) * Glide(t, 90.0, 38.0, 0.7);
        double blast = 0.35 * Decay(t, 0.09) * noise.Low(0.08 + 0.3 * Decay(t, 0.05));
        return rumble + blast;
    });
}

std::shared_ptr<Engine::AudioClip> Star() {
    // Two notes a fifth apart, E6 then B6.
    return Render("star", 0.35,
                  [](double t) { return 0.3 * (Chime(t, 1318.5, 0.07) + Chime(t - 0.055, 1975.5, 0.08)); });
}

std::shared_ptr<Engine::AudioClip> Diamond() {
    // A rising major arpeggio, G6 B6 D7 G7, with a little shimmer.
    return Render("diamond", 0.55, [](double t) {
        const double notes[] = {1568.0, 1975.5, 2349.3, 3136.0};
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) sum += Chime(t - 0.045 * i, notes[i], 0.09);
        return 0.22 * sum * (1.0 + 0.1 * std::sin(kTau * 9.0 * t));
    });
}

std::shared_ptr<Engine::AudioClip> Hop() {
    return Render("hop", 0.18, [](double t) {
        double rise = std::sin(std::numbers::pi * t / 0.18);
        return 0.22 * rise * Glide(t, 320.0, 760.0, 0.18);
    });
}

std::shared_ptr<Engine::AudioClip> BossAppear() {
    // A low growl: a buzzy 70 Hz tone wobbling by 6 Hz five times a second, swelling and fading.
    return Render("boss_appear", 0.9, [](double t) {
        double swell = std::sin(std::numbers::pi * t / 0.9);
        double phase = kTau * (70.0 * t - 6.0 / (kTau * 5.0) * std::cos(kTau * 5.0 * t));
        double buzz = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.33 * std::sin(3 * phase) +
                      0.25 * std::sin(4 * phase);
        return 0.2 * swell * buzz;
    });
}

std::shared_ptr<Engine::AudioClip> BossShot() {
    return Render("boss_shot", 0.35, [](double t) {
        double g = Glide(t, 1100.0, 180.0, 0.35);
        return 0.28 * Decay(t, 0.1) * (g + 0.3 * (g > 0 ? 1.0 : -1.0));
    });
}

std::shared_ptr<Engine::AudioClip> Rocket() {
    Noise noise;
    return Render("rocket", 0.6, [noise](double t) mutable {
        double swell = std::sin(std::numbers::pi * t / 0.6);
        return 0.3 * swell * noise.Low(0.05 + 0.4 * t) + 0.12 * swell * Glide(t, 220.0, 880.0, 0.6);
    });
}

std::shared_ptr<Engine::AudioClip> Fall() {
    return Render("fall", 0.55, [](double t) { return 0.3 * Decay(t, 0.2) * Glide(t, 640.0, 140.0, 0.55); });
}

std::shared_ptr<Engine::AudioClip> Win() {
    // C6 E6 G6, then C7 held.
    return Render("win", 1.1, [](double t) {
        const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) sum += Chime(t - 0.12 * i, notes[i], i == 3 ? 0.25 : 0.1);
        return 0.25 * sum;
    });
}

std::shared_ptr<Engine::AudioClip> Lose() {
    // G5 E5 C5, slower and darker.
    return Render("lose", 1.0, [](double t) {
        const double notes[] = {784.0, 659.3, 523.3};
        double sum = 0.0;
        for (int i = 0; i < 3; ++i) sum += Chime(t - 0.2 * i, notes[i], i == 2 ? 0.22 : 0.1);
        return 0.25 * sum;
    });
}

std::shared_ptr<Engine::AudioClip> Tick() {
    // The metronome: a short woodblock-like knock, sharp enough to tap along to.
    return Render("tick", 0.06, [](double t) {
        return 0.45 * Decay(t, 0.008) * (std::sin(kTau * 1200.0 * t) + 0.5 * std::sin(kTau * 2750.0 * t));
    });
}

}  // namespace

namespace {

// Every effect synthesised once per process, on the first call from any thread (the desktop host's art
// worker makes them while the window opens, so the start scene only copies them).
const std::vector<std::shared_ptr<Engine::AudioClip>>& Synthesised() {
    static const std::vector<std::shared_ptr<Engine::AudioClip>> clips = [] {
        std::vector<std::shared_ptr<Engine::AudioClip>> made(static_cast<std::size_t>(SoundEffect::Count));
        auto set = [&](SoundEffect e, std::shared_ptr<Engine::AudioClip> clip) {
            made[static_cast<std::size_t>(e)] = std::move(clip);
        };
        set(SoundEffect::Click, Click());
        set(SoundEffect::Land, Land());
        set(SoundEffect::Bomb, Bomb());
        set(SoundEffect::Star, Star());
        set(SoundEffect::Diamond, Diamond());
        set(SoundEffect::Hop, Hop());
        set(SoundEffect::BossAppear, BossAppear());
        set(SoundEffect::BossShot, BossShot());
        set(SoundEffect::Rocket, Rocket());
        set(SoundEffect::Fall, Fall());
        set(SoundEffect::Win, Win());
        set(SoundEffect::Lose, Lose());
        set(SoundEffect::Tick, Tick());
        return made;
    }();
    return clips;
}

}  // namespace

void PrepareSoundEffects() {
    Synthesised();
}

std::vector<std::shared_ptr<Engine::AudioClip>> MakeSoundEffects() {
    // Clips of their own for the caller: a clip can be released with the scene that holds it, and the
    // synthesised ones are never given out.
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    for (const auto& made : Synthesised())
        clips.push_back(std::make_shared<Engine::AudioClip>(made->name(), made->frequency(), made->channels(),
                                                            made->data()));
    return clips;
}
