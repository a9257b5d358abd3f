#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/IPointerDownHandler.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine
namespace Engine::UI {
struct PointerEventData;
class Text;
}  // namespace Engine::UI

// The audio latency calibration: a metronome clicks, the player taps along, and the median of how late
// each tap comes after the click (as the host reckons the click is heard) becomes the offset the round's
// music clock allows for (SoundManager::SetLatencyOffset). It sits on the tap pad, whose pointer-down is
// a tap; the screen's buttons call Save, ResetOffset and Back.
class LatencyCalibration : public Engine::MonoBehaviour, public Engine::UI::IPointerDownHandler {
public:
    static constexpr float kBeatPeriod = 0.6f;  // 100 clicks a minute
    static constexpr int kTapsNeeded = 8;
    static constexpr std::size_t kTapsKept = 16;  // the latest, so a slow start is forgotten
    // Taps further than this from every click are not taps along: left out.
    static constexpr float kLargestOffset = 0.25f;

    Engine::Ref<Engine::UI::Text> txtStatus;  // what to do, and the taps so far
    Engine::Ref<Engine::UI::Text> txtOffset;  // the stored offset and the device's latency
    Engine::Ref<Engine::AudioSource> metronome;
    std::string backScene = "ListSong";
    std::vector<float> taps;  // seconds after the nearest click

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;

    // One tap, now.
    void Tap();
    // Stores the median of the taps once there are enough; false (and nothing stored) before.
    bool Save();
    // Forgets the stored offset: the device's reported latency alone.
    void ResetOffset();
    void Back();
    // The median tap offset in whole milliseconds (0 with no taps).
    int MedianMilliseconds() const;

private:
    void Show();
    std::shared_ptr<Engine::AudioClip> ClickTrack() const;
};
