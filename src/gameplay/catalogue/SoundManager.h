#pragma once
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "gameplay/catalogue/DataSong.h"
#include "gameplay/catalogue/SoundEffect.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

// The music player and the catalogue every scene shares. Created with the start scene and kept across
// scene loads; a later copy (a scene that carries its own) destroys its object.
class SoundManager : public Engine::MonoBehaviour {
public:
    // The one live music player; empty until one is created.
    static SoundManager* Instance() { return instance_.get(); }

    std::shared_ptr<DataSong> dataSong;
    Engine::Ref<Engine::AudioSource> buttonClick;                 // plays the effect sounds as one-shots
    Engine::Ref<Engine::AudioSource> music;                       // plays the song
    std::vector<std::shared_ptr<Engine::AudioClip>> _clipEffect;  // by SoundEffect
    int idOldPlaying = -1;  // the song last started by PlayMusic(index, ...)
    float saveTime = 0.0f;  // music position at the ball's last landing

    // The settings key of the player's calibrated audio offset, whole milliseconds: how much later the
    // player hears the music than the host reckons (positive: later). Absent: 0, so the clock is the
    // position the host reports as heard, which already allows for the device's reported latency.
    static constexpr const char* kLatencyOffsetKey = "latencyOffsetMs";

    void Awake() override;

    // Starts song `index` from the beginning, unless it is the song last started and checkListSong is
    // set (a preview in the song list keeps playing where it is).
    void PlayMusic(int index, bool loop, bool checkListSong);
    void PlayMusic();
    void PauseMusic();
    void UnPauseMusic();
    void StopMusic();
    void StopMusic(bool isPause);
    void SetMusicClip(std::shared_ptr<Engine::AudioClip> clip, bool isPlay);
    void PlaySoundEffect(int index);
    void PlaySoundEffect(SoundEffect effect) { PlaySoundEffect(static_cast<int>(effect)); }
    // The effect's sound on the music player, if there is one.
    static void Play(SoundEffect effect) {
        if (SoundManager* sound = Instance()) sound->PlaySoundEffect(effect);
    }
    void SaveTime();

    // The round's one clock, in seconds: the music position the listener hears now, less the calibrated
    // offset. The ball's forward travel and the judging follow it.
    double MusicClock() const;
    // The music plays and moves (not paused, stopped or run out).
    bool MusicRunning() const;
    float latencyOffset() const { return latencyOffset_; }
    // Stores the offset in the settings and applies it at once.
    void SetLatencyOffset(int milliseconds);
    // Forgets the stored offset: back to the device's reported latency alone.
    void ResetLatencyOffset();

private:
    static inline Engine::Ref<SoundManager> instance_;
    float latencyOffset_ = 0.0f;  // seconds
};
