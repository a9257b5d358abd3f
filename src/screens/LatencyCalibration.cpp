/*
 * Measures how far the player's taps fall from a looping click and stores the median as the
 * latency offset. Start plays a track exactly one beat long, so Tap can read its error straight
 * from the playback position. Accepted taps collect in `taps`, which Save and ResetOffset empty,
 * and Show redraws both texts after each change.
 */
#include "screens/LatencyCalibration.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "gameplay/catalogue/SoundManager.h"

namespace {

// Gives "+12 ms", "0 ms" or "-8 ms": only the plus has to be added, as to_string writes the minus
// itself.
std::string Signed(int milliseconds) {
    // Named, not a literal added to a temporary string: GCC 12 warns falsely on that (its bug 105329).
    std::string shown = milliseconds > 0 ? "+" : "";
    return shown + std::to_string(milliseconds) + " ms";
}

}  // namespace

void LatencyCalibration::Start() {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic();
    if (metronome) {
        metronome->SetClip(ClickTrack());
        metronome->SetLoop(true);
        metronome->Play();
    }
    Show();
}

// One period of the click track: the metronome's click at its very start, then silence, played looping,
// so the source's position says how long ago the last click was heard.
std::shared_ptr<Engine::AudioClip> LatencyCalibration::ClickTrack() const {
    SoundManager* sound = SoundManager::Instance();
    const auto index = static_cast<std::size_t>(SoundEffect::Tick);
    std::shared_ptr<Engine::AudioClip> tick =
        sound && index < sound->_clipEffect.size() ? sound->_clipEffect[index] : nullptr;
    // The track takes the click's own rate and channel count, so its samples can be copied without
    // conversion. Without a click the track is silent but still keeps time.
    const int rate = tick ? tick->frequency() : 44100;
    const int channels = tick ? tick->channels() : 1;
    // Frames are rounded before multiplying by the channels, which keeps whole frames: 0.6 s at
    // 44100 Hz is 26460 frames, or 52920 samples in stereo.
    std::vector<float> samples(static_cast<std::size_t>(std::lround(kBeatPeriod * rate)) * channels, 0.0f);
    if (tick) {
        const std::vector<float>& click = tick->data();
        // A click longer than one period is cut off at its end.
        std::copy_n(click.begin(), std::min(click.size(), samples.size()), samples.begin());
    }
    return std::make_shared<Engine::AudioClip>("metronome", rate, channels, std::move(samples));
}

void LatencyCalibration::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) Back();
}

void LatencyCalibration::OnDisable() {
    if (metronome) metronome->Stop();
}

void LatencyCalibration::OnPointerDown(Engine::UI::PointerEventData&) {
    Tap();
}

void LatencyCalibration::Tap() {
    if (!metronome || !metronome->isPlaying()) return;
    // How far the heard position is past the nearest click, between half a period early and late.
    float since = std::fmod(metronome->time(), kBeatPeriod);
    // A tap 0.55 s into the 0.6 s period becomes -0.05, 50 ms ahead of the next click, while one
    // at 0.08 stays 80 ms late.
    if (since > kBeatPeriod / 2.0f) since -= kBeatPeriod;
    if (std::fabs(since) > kLargestOffset) return;
    taps.push_back(since);
    if (taps.size() > kTapsKept) taps.erase(taps.begin());
    Show();
}

int LatencyCalibration::MedianMilliseconds() const {
    if (taps.empty()) return 0;
    // Sorts a copy, because Tap drops the oldest entry from the front and so needs `taps` in order
    // of arrival.
    std::vector<float> sorted = taps;
    std::sort(sorted.begin(), sorted.end());
    std::size_t half = sorted.size() / 2;
    float median = sorted.size() % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2.0f;
    return static_cast<int>(std::lround(median * 1000.0f));
}

bool LatencyCalibration::Save() {
    if (static_cast<int>(taps.size()) < kTapsNeeded) return false;
    // The median has to be read before the taps are cleared, since an empty list gives 0.
    if (SoundManager* sound = SoundManager::Instance()) sound->SetLatencyOffset(MedianMilliseconds());
    taps.clear();
    Show();
    return true;
}

void LatencyCalibration::ResetOffset() {
    if (SoundManager* sound = SoundManager::Instance()) sound->ResetLatencyOffset();
    taps.clear();
    Show();
}

void LatencyCalibration::Back() {
    Engine::SceneManager::LoadScene(backScene);
}

void LatencyCalibration::Show() {
    const int count = static_cast<int>(taps.size());
    if (txtStatus) {
        if (count < kTapsNeeded)
            txtStatus->SetText("Tap on every click: " + std::to_string(kTapsNeeded - count) + " more");
        else
            txtStatus->SetText("Taps come " + Signed(MedianMilliseconds()) + " after the click. Save it?");
    }
    if (!txtOffset) return;
    SoundManager* sound = SoundManager::Instance();
    // Both latencies are read in seconds and shown in whole milliseconds, so 0.045 shows as 45.
    int stored = sound ? static_cast<int>(std::lround(sound->latencyOffset() * 1000.0f)) : 0;
    int device = static_cast<int>(std::lround(
        Engine::Runtime::Current().System<Engine::AudioSystem>().backend().OutputLatency() * 1000.0));
    txtOffset->SetText("Device latency " + std::to_string(device) + " ms, your offset " + Signed(stored));
}
