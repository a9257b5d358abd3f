/*
 * Reads and writes the settings with a default for each absent key: full volume and vibration on.
 * Volumes are clamped both when written and when read, so a stored number outside 0 to 1 still
 * comes back in range.
 */
#include "gameplay/catalogue/PlayerSettings.h"

#include "engine/math/Mathf.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// These names are the saved keys; changing one makes the stored setting fall back to its default.
constexpr const char* kMusicVolume = "settingsMusicVolume";
constexpr const char* kEffectsVolume = "settingsEffectsVolume";
constexpr const char* kVibration = "settingsVibration";

}  // namespace

float PlayerSettings::musicVolume() {
    return Engine::Mathf::Clamp01(Engine::PlayerPrefs::GetFloat(kMusicVolume, 1.0f));
}

void PlayerSettings::SetMusicVolume(float volume) {
    Engine::PlayerPrefs::SetFloat(kMusicVolume, Engine::Mathf::Clamp01(volume));
}

float PlayerSettings::effectsVolume() {
    return Engine::Mathf::Clamp01(Engine::PlayerPrefs::GetFloat(kEffectsVolume, 1.0f));
}

void PlayerSettings::SetEffectsVolume(float volume) {
    Engine::PlayerPrefs::SetFloat(kEffectsVolume, Engine::Mathf::Clamp01(volume));
}

bool PlayerSettings::vibration() {
    // The default of 1 tells a setting never stored (on) from a stored 0 (off).
    return Engine::PlayerPrefs::GetInt(kVibration, 1) > 0;
}

void PlayerSettings::SetVibration(bool on) {
    Engine::PlayerPrefs::SetInt(kVibration, on ? 1 : 0);
}
