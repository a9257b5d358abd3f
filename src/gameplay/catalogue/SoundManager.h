#pragma once
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "gameplay/catalogue/DataSong.h"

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
    std::vector<std::shared_ptr<Engine::AudioClip>> _clipEffect;  // index 2: the bomb explosion
    int idOldPlaying = -1;  // the song last started by PlayMusic(index, ...)
    float saveTime = 0.0f;  // music position at the ball's last landing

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
    void SaveTime();

private:
    static inline Engine::Ref<SoundManager> instance_;
};
