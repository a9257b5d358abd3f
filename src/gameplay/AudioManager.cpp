/*
 * Fills an empty music source from its own object at start; one already set stays.
 */
#include "gameplay/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

void AudioManager::Start() {
    if (!_musicSrc) _musicSrc = GetComponent<Engine::AudioSource>();
}
