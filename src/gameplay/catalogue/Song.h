#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "gameplay/catalogue/TypeSong.h"

// One entry of the song catalogue. `id` equals the song's index in DataSong::songs and is the suffix
// of its progress keys. name_bin, s_TimeBeat, s_TimeBeatNhiphan, timePerfect and link are authored
// with the entry and read by no behaviour.
struct Song {
    int id = 0;
    std::string s_Name;
    std::string name_bin;
    std::string name_type;  // base name of the platform-type file
    std::string name_beat;  // base name of the beat-time file
    TypeSong typeSong = TypeSong::Default;
    std::string s_TimeBeat;
    std::string s_TimeBeatNhiphan;
    std::shared_ptr<Engine::AudioClip> audio;  // the music; not set when the song has none
    float timePerfect = 0.0f;
    std::string link;
    float bpm = 0.0f;       // the music's tempo, shown in the song list; 0 when the catalogue does not say
    bool imported = false;  // one of the player's own songs (the user catalogue), which can be removed
};
