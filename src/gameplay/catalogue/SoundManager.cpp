/*
 * Passes music and effect requests on to two audio sources and turns the music's position into the
 * clock a round runs on. Awake claims the shared instance and reads the stored latency offset,
 * which MusicClock then subtracts at each call. Requests that need a source which is not set do
 * nothing.
 */
#include "gameplay/catalogue/SoundManager.h"

#include <cstdio>
#include <string>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"

void SoundManager::Awake() {
    if (!instance_) {
        instance_ = this;
    } else if (instance_.get() != this) {
        Engine::Destroy(gameObject());
    }
    Engine::DontDestroyOnLoad(gameObject());
    latencyOffset_ = static_cast<float>(Engine::PlayerPrefs::GetInt(kLatencyOffsetKey, 0)) / 1000.0f;
}

void SoundManager::PlayMusic(int index, bool loop, bool checkListSong) {
    // Pausing, stopping or SetMusicClip does not reset idOldPlaying, so with checkListSong the
    // same index returns here even when the music is silent.
    if (index == idOldPlaying && checkListSong) return;
    if (!dataSong || index < 0 || index >= static_cast<int>(dataSong->songs.size())) {
        // A stored selection can outlive its song (a user song removed from the catalogue).
        Engine::Debug::LogError("SoundManager: no song " + std::to_string(index) + " in the catalogue");
        return;
    }
    // Recorded before the source is checked, so the selection is remembered even if nothing can
    // play it.
    idOldPlaying = index;
    if (!music) return;
    music->SetClip(dataSong->songs[static_cast<std::size_t>(index)].audio);
    music->Play();
    music->SetLoop(loop);
}

void SoundManager::PlayMusic() {
    if (music) music->Play();
}

void SoundManager::PauseMusic() {
    if (music) music->Pause();
}

void SoundManager::UnPauseMusic() {
    if (music) music->UnPause();
}

void SoundManager::StopMusic() {
    if (music) music->Stop();
}

void SoundManager::StopMusic(bool isPause) {
    if (isPause)
        PauseMusic();
    else
        StopMusic();
}

void SoundManager::SetMusicClip(std::shared_ptr<Engine::AudioClip> clip, bool isPlay) {
    if (!music) return;
    music->SetClip(std::move(clip));
    if (isPlay) music->Play();
}

void SoundManager::PlaySoundEffect(int index) {
    // An effect beyond the end of the clip list is silently skipped.
    if (!buttonClick || index < 0 || index >= static_cast<int>(_clipEffect.size())) return;
    buttonClick->PlayOneShot(_clipEffect[static_cast<std::size_t>(index)], 1.0f);
}

void SoundManager::SaveTime() {
    if (music) saveTime = music->time();
}

double SoundManager::MusicClock() const {
    // With an offset of 120 ms, a music position of 10.00 s reads as 9.88. Near the song's start
    // the result can be negative.
    return music ? static_cast<double>(music->time()) - latencyOffset_ : 0.0;
}

bool SoundManager::MusicRunning() const {
    return music && music->isPlaying();
}

void SoundManager::SetLatencyOffset(int milliseconds) {
    Engine::PlayerPrefs::SetInt(kLatencyOffsetKey, milliseconds);
    // MusicClock uses this copy in seconds, not the setting, so the two must change together.
    latencyOffset_ = static_cast<float>(milliseconds) / 1000.0f;
}

void SoundManager::ResetLatencyOffset() {
    Engine::PlayerPrefs::DeleteKey(kLatencyOffsetKey);
    latencyOffset_ = 0.0f;
}
