#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "gameplay/catalogue/DataSong.h"

// A catalogue file that cannot be read or is not a catalogue.
class CatalogueException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the song catalogue: `catalogue.json` in the packaged data folder, then the player's own songs
// from `usersongs/catalogue.json` in the persistent data folder, appended after the shipped ones so
// that shipped indices never move. A file holds {"songs": [{"s_Name": ..., "name_beat": ...,
// "name_type": ..., "audio": "music/x.ogg", "typeSong": 0, ...}, ...]}; `audio` is relative to the
// file's folder. Every song's id is its index in the merged list.
class SongCatalogue {
public:
    // Gives the clip of an existing music file; never called for a missing one (the song then has no
    // music). Without one, OpenOnDemand.
    using ClipOpener = std::function<std::shared_ptr<Engine::AudioClip>(const std::string& path)>;

    // A clip that reads only the file's header now and decodes the music when its samples are first
    // asked for, so that a headless run never decodes music; null (with a warning) for a file that is
    // not a sound.
    static std::shared_ptr<Engine::AudioClip> OpenOnDemand(const std::string& path);

    // What a catalogue file with one bad song gives: no song at all (the shipped catalogue, which must be
    // whole), or every other song (the player's, where one hand-edited or cut entry must not hide the
    // rest; each song left out is reported in the engine log).
    enum class BadEntry { RejectFile, Skip };

    // The shipped catalogue (CatalogueException when it cannot be read) and the user's songs (a user
    // catalogue that cannot be read is reported in the engine log and left out; so is each bad song).
    static std::shared_ptr<DataSong> Load(const ClipOpener& openClip = {});
    // Appends the songs of one catalogue file. CatalogueException when it cannot be read or parsed, or,
    // with BadEntry::RejectFile, when one of its songs is bad.
    static void Append(DataSong& data, const std::string& catalogueFile, const ClipOpener& openClip,
                       BadEntry badEntry = BadEntry::RejectFile);
};
