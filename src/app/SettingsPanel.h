#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

// The settings panel of a screen's canvas: music volume, effects volume and vibration, each changed by
// its buttons and kept at once, and the way to the latency calibration screen; BACK (or the screen's
// back key) closes it. Hidden when made.
Engine::GameObject& BuildSettingsPanel(Engine::GameObject& canvas);

// Applies the volumes of the settings to the music and the effects every frame, so a change is heard at
// once. On the sound manager's object.
class SettingsVolumes : public Engine::MonoBehaviour {
public:
    void LateUpdate() override;
};
