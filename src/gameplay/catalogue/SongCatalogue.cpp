/*
 * Builds the song list from JSON files. Load runs Append on the shipped file and then on the
 * user's; Append takes raw entries from EntriesOf, converts each with SongOf, and only afterwards
 * numbers the songs and moves them into the list. File and JSON errors become CatalogueException
 * with the file's name in the message. Load lets that exception through for the shipped file and
 * logs it for the user's.
 */
#include "gameplay/catalogue/SongCatalogue.h"

#include <atomic>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/platform/AudioDecoder.h"
#include "engine/platform/File.h"
#include "engine/platform/JsonUtility.h"

namespace {

// One song as a catalogue file writes it.
struct SongEntry {
    std::string s_Name;
    std::string name_bin;
    std::string name_type;
    std::string name_beat;
    // Kept as a plain number until ToTypeSong has checked its range.
    int typeSong = 0;
    std::string s_TimeBeat;
    std::string s_TimeBeatNhiphan;
    std::string audio;
    float timePerfect = 0.0f;
    std::string link;
    float bpm = 0.0f;
};
MOLEHOP_JSON_RECORD(SongEntry, s_Name, name_bin, name_type, name_beat, typeSong, s_TimeBeat,
                    s_TimeBeatNhiphan, audio, timePerfect, link, bpm)

TypeSong ToTypeSong(int value, const std::string& file, const std::string& name) {
    // Checked before the cast, with Currency_Soft as the upper bound: an enumerator placed after
    // it is rejected until this bound moves.
    if (value < 0 || value > static_cast<int>(TypeSong::Currency_Soft))
        throw CatalogueException(file + ": song \"" + name + "\" has an unknown typeSong " +
                                 std::to_string(value));
    return static_cast<TypeSong>(value);
}

// One warning a program for music the catalogue names and the build has not made: without it every
// round of those songs would be silent and their rows would ignore taps, with nothing saying why.
void ReportMissingMusic(const std::vector<std::string>& missing) {
    static std::atomic<bool> reported{false};
    // The empty test comes first so that a file with no missing music does not use up the single
    // report; the exchange lets just one caller through, even across threads.
    if (missing.empty() || reported.exchange(true)) return;
    Engine::Debug::LogError("Song catalogue: " + std::to_string(missing.size()) +
                            (missing.size() == 1 ? " song has" : " songs have") + " no music (such as " +
                            missing.front() +
                            "); the build renders it: ./play, or cmake --build with the songs_audio target");
}

}  // namespace

std::shared_ptr<Engine::AudioClip> SongCatalogue::OpenOnDemand(const std::string& path) {
    try {
        return Engine::AudioDecoder::Open(path);
    } catch (const Engine::AudioFormatException& e) {
        Engine::Debug::LogWarning("Song catalogue: no music from " + path + ": " + e.what());
        // Null instead of an exception keeps the song in the list, without music.
        return nullptr;
    }
}

namespace {

// The entries of a catalogue file: {"songs": [...]} (no "songs" is no song).
nlohmann::json::array_t EntriesOf(const std::string& catalogueFile) {
    std::vector<std::uint8_t> bytes;
    if (auto error = Engine::File::ReadAllBytes(catalogueFile, bytes, Engine::FileLimits::kCatalogue))
        throw CatalogueException("cannot read " + catalogueFile + ": " + error.message());
    try {
        nlohmann::json document = Engine::JsonUtility::Parse(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // Thrown inside the try so that the catch below adds the file's name.
        if (!document.is_object()) throw Engine::JsonException("JSON text: expected an object");
        auto songs = document.find("songs");
        if (songs == document.end()) return {};
        if (!songs->is_array()) throw Engine::JsonException("JSON field \"songs\": expected an array");
        // The document is local and about to go, so its array is moved out instead of copied.
        return std::move(songs->get_ref<nlohmann::json::array_t&>());
    } catch (const Engine::JsonException& e) {
        throw CatalogueException(catalogueFile + ": " + e.what());
    }
}

Song SongOf(const nlohmann::json& item, std::size_t index, const std::string& catalogueFile,
            const SongCatalogue::ClipOpener& openClip, std::vector<std::string>& missingMusic) {
    SongEntry entry;
    try {
        // The label places an error in the file: the fifth entry is "songs[4]".
        Engine::JsonUtility::Read(item, entry, "songs[" + std::to_string(index) + "]");
    } catch (const Engine::JsonException& e) {
        throw CatalogueException(catalogueFile + ": " + e.what());
    }
    // These two names are the required ones. The check precedes the moves below, while
    // entry.s_Name still holds the text for the message.
    if (entry.name_beat.empty() || entry.name_type.empty())
        throw CatalogueException(catalogueFile + ": song \"" + entry.s_Name +
                                 "\" needs name_beat and name_type");
    Song song;
    song.s_Name = std::move(entry.s_Name);
    song.name_bin = std::move(entry.name_bin);
    song.name_type = std::move(entry.name_type);
    song.name_beat = std::move(entry.name_beat);
    // Takes the name from song, because entry.s_Name has already been moved from.
    song.typeSong = ToTypeSong(entry.typeSong, catalogueFile, song.s_Name);
    song.s_TimeBeat = std::move(entry.s_TimeBeat);
    song.s_TimeBeatNhiphan = std::move(entry.s_TimeBeatNhiphan);
    song.timePerfect = entry.timePerfect;
    song.link = std::move(entry.link);
    song.bpm = entry.bpm;
    if (!entry.audio.empty()) {
        // "data/catalogue.json" with "music/x.ogg" gives "data/music/x.ogg".
        auto path = (std::filesystem::path(catalogueFile).parent_path() / entry.audio).string();
        // With an error code the file test does not throw on a file system error; such a path
        // counts as missing.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored))
            song.audio = openClip ? openClip(path) : SongCatalogue::OpenOnDemand(path);
        else
            missingMusic.push_back(path);
    }
    return song;
}

}  // namespace

void SongCatalogue::Append(DataSong& data, const std::string& catalogueFile, const ClipOpener& openClip,
                           BadEntry badEntry) {
    // Songs gather here first, so an exception from a bad entry leaves data as it was.
    std::vector<Song> added;
    std::vector<std::string> missingMusic;
    auto entries = EntriesOf(catalogueFile);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            added.push_back(SongOf(entries[i], i, catalogueFile, openClip, missingMusic));
        } catch (const CatalogueException& e) {
            if (badEntry == BadEntry::RejectFile) throw;
            Engine::Debug::LogWarning(std::string("Song catalogue: a song is left out: ") + e.what());
        }
    }
    ReportMissingMusic(missingMusic);
    for (Song& song : added) {
        // The id is the size before the push: with 40 songs present the first added gets 40.
        // Numbering after the loop means skipped entries leave no gaps.
        song.id = static_cast<int>(data.songs.size());
        data.songs.push_back(std::move(song));
    }
}

std::shared_ptr<DataSong> SongCatalogue::Load(const ClipOpener& openClip) {
    auto data = std::make_shared<DataSong>();
    auto shipped = Engine::Application::streamingAssetsPath() + "/catalogue.json";
    Append(*data, shipped, openClip);
    // A readable shipped file with an empty list is an error too.
    if (data->songs.empty()) throw CatalogueException(shipped + " holds no song");
    auto user = Engine::Application::persistentDataPath() + "/usersongs/catalogue.json";
    std::error_code ignored;
    // Having no user catalogue is normal and logs nothing.
    if (std::filesystem::exists(user, ignored)) {
        try {
            // This count, taken before the append, marks where the user's songs begin: with 40
            // shipped and 3 added, indices 40 to 42 become imported.
            std::size_t shipped = data->songs.size();
            Append(*data, user, openClip, BadEntry::Skip);
            for (std::size_t i = shipped; i < data->songs.size(); ++i) data->songs[i].imported = true;
        } catch (const CatalogueException& e) {
            Engine::Debug::LogWarning(std::string("Song catalogue: the user's songs are left out: ") +
                                      e.what());
        }
    }
    return data;
}
