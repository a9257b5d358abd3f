#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "gameplay/SceneSingleton.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

// A secondary audio holder of the scene; no other component uses it.
class AudioManager : public SceneSingleton<AudioManager> {
public:
    Engine::Ref<Engine::AudioSource> _musicSrc;
    Engine::Ref<Engine::AudioSource> _soundSrc;
    std::vector<std::shared_ptr<Engine::AudioClip>> _clipEffect;
    float saveTime = 0.0f;

    // Takes the audio source of its own object when none was set.
    void Start() override;
};
