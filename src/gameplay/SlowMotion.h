#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "gameplay/SceneSingleton.h"

namespace Engine {
class AudioSource;
}  // namespace Engine

// Slows the whole game down for a while, the music and the effects an octave lower with it.
class SlowMotion : public SceneSingleton<SlowMotion> {
public:
    struct AudioSourceData {
        Engine::Ref<Engine::AudioSource> audioSource;
        float defaultPitch = 1.0f;
    };

    float slowMotionTimeScale = 0.5f;
    bool slowMotionEnabled = false;  // set by every Slow; never cleared
    std::vector<AudioSourceData> audioSources;

    // Remembers every audio source of the scene with its pitch.
    void Start() override;
    // Slow for `time` seconds of game time. Overlapping calls each run; the first to end restores.
    void Slow(float time);

private:
    Engine::Routine SlowFor(float time);
    void SetSpeed(float timeScale, float pitchFactor);
};
