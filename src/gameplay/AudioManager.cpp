/*
 * Fills an empty _musicSrc at start; _soundSrc is left alone.
 */
#include "gameplay/AudioManager.h"

void AudioManager::Start() {
    if (!_musicSrc) _musicSrc = GetComponent<Engine::AudioSource>();
}
