/*
 * Builds the settings overlay and keeps the sound sources at the chosen volumes. The buttons only
 * write to PlayerSettings and refresh their own text; they never touch a sound source.
 * SettingsVolumes reads the same settings back every frame and passes them on, so the settings are
 * the one link between the two.
 */
#include "app/SettingsPanel.h"

#include <cmath>
#include <string>

#include "app/PlayScreenArt.h"
#include "app/UiNodes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/catalogue/PlayerSettings.h"
#include "gameplay/catalogue/SoundManager.h"

using namespace Engine;
using namespace UiNodes;

namespace {

constexpr float kVolumeStep = 0.1f;

std::string Percent(float volume) {
    // Rounds rather than truncates, because repeated steps of 0.1 are not exact in a float: 0.6999
    // shows as 70%, not 69%.
    return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%";
}

// A row "NAME  [-] 80% [+]" at `y`.
void VolumeRow(GameObject& panel, const std::string& name, float y, float (*read)(), void (*write)(float)) {
    auto& row = Node(name, panel, {0.5f, 0.5f}, {0.0f, y}, {900.0f, 110.0f});
    LabelNode("Label", row, {0.5f, 0.5f}, {-230.0f, 0.0f}, {440.0f, 90.0f}, name, 48);
    // Held as a Ref and tested before use, since the button's callback keeps it beyond this
    // function.
    Ref<UI::Text> value =
        LabelNode("Value", row, {0.5f, 0.5f}, {285.0f, 0.0f}, {170.0f, 90.0f}, Percent(read()), 48);
    auto change = [value, read, write](float by) {
        // The text is read back from the setting after the write, so it shows the value that was
        // actually kept.
        write(read() + by);
        if (value) value->SetText(Percent(read()));
    };
    MakeButton(
        "Down", row, {0.5f, 0.5f}, {130.0f, 0.0f}, {110.0f, 100.0f}, PlayScreenArt::kBlue, "-",
        [change] { change(-kVolumeStep); }, nullptr, 64);
    MakeButton(
        "Up", row, {0.5f, 0.5f}, {440.0f, 0.0f}, {110.0f, 100.0f}, PlayScreenArt::kBlue, "+",
        [change] { change(kVolumeStep); }, nullptr, 64);
}

std::string OnOff(bool on) {
    return on ? "ON" : "OFF";
}

}  // namespace

GameObject& BuildSettingsPanel(GameObject& canvas) {
    auto& panel = Stretched("PanelSettings", canvas);
    Fill(panel, Color(0.05f, 0.05f, 0.12f, 0.95f));
    LabelNode("Title", panel, {0.5f, 0.5f}, {0.0f, 380.0f}, {900.0f, 130.0f}, "SETTINGS", 96);
    VolumeRow(panel, "MUSIC", 220.0f, PlayerSettings::musicVolume, PlayerSettings::SetMusicVolume);
    VolumeRow(panel, "EFFECTS", 80.0f, PlayerSettings::effectsVolume, PlayerSettings::SetEffectsVolume);
    auto& vibration = Node("VIBRATION", panel, {0.5f, 0.5f}, {0.0f, -60.0f}, {900.0f, 110.0f});
    LabelNode("Label", vibration, {0.5f, 0.5f}, {-230.0f, 0.0f}, {440.0f, 90.0f}, "VIBRATION", 48);
    // Made without a callback because the listener needs the button's caption, which exists only
    // once the button does.
    auto& toggle = MakeButton("Toggle", vibration, {0.5f, 0.5f}, {285.0f, 0.0f}, {420.0f, 100.0f},
                              PlayScreenArt::kBlue, OnOff(PlayerSettings::vibration()), nullptr);
    Ref<UI::Text> caption =
        toggle.gameObject().transform().Find("Caption")->gameObject().GetComponent<UI::Text>();
    toggle.onClick().AddListener([caption] {
        PlayerSettings::SetVibration(!PlayerSettings::vibration());
        if (caption) caption->SetText(OnOff(PlayerSettings::vibration()));
    });
    Ref<GameObject> self(panel);
    // The latency calibration screen: it leaves a round, so the round's pause is lifted first.
    MakeButton(
        "btnSync", panel, {0.5f, 0.5f}, {0.0f, -190.0f}, {640.0f, 100.0f}, PlayScreenArt::kBlue,
        "LATENCY CALIBRATION",
        [] {
            Time::SetTimeScale(1.0f);
            SceneManager::LoadScene("Calibration");
        },
        nullptr, 44);
    MakeButton("btnSettingsBack", panel, {0.5f, 0.5f}, {0.0f, -330.0f}, {420.0f, 120.0f},
               PlayScreenArt::kGreen, "BACK", [self] {
                   // BACK hides the panel without destroying it, so the same panel can be shown
                   // again.
                   if (self) self->SetActive(false);
               });
    // Starts hidden; whoever opens the settings has to activate the returned panel.
    panel.SetActive(false);
    return panel;
}

// Needs a SoundManager on the same object and does nothing without one. Running after the frame's
// Update calls, it overrides a volume set there on these two sources, and a change in the panel is
// heard without a restart.
void SettingsVolumes::LateUpdate() {
    auto* sound = GetComponent<SoundManager>();
    if (!sound) return;
    if (sound->music) sound->music->SetVolume(PlayerSettings::musicVolume());
    if (sound->buttonClick) sound->buttonClick->SetVolume(PlayerSettings::effectsVolume());
}
