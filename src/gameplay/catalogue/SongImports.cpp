/*
 * Runs one song import at a time through a function the host supplies, lists music files to pick
 * from, and removes an imported song with its files and progress keys. The importer and the state
 * share one mutex: Import marks the state running, the importer's callbacks update it from
 * whatever thread they arrive on, and Poll hands out a copy. Remove leaves that state alone and
 * works on the user catalogue first, then the files, then the stored keys. The player's loaded
 * catalogue is replaced only by ReloadCatalogue, which must follow a removal.
 */
#include "gameplay/catalogue/SongImports.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/platform/File.h"
#include "engine/platform/JsonUtility.h"
#include "engine/platform/PlayerPrefs.h"
#include "gameplay/catalogue/SongCatalogue.h"
#include "gameplay/catalogue/SoundManager.h"

namespace fs = std::filesystem;

namespace {

std::mutex mutex;
SongImports::Importer importer;
SongImports::State state;

// Every per-song progress key, Normal's and the other difficulties'.
constexpr const char* kSongKeys[] = {"higscore",     "rank",     "Like",         "typeSong", "difficulty",
                                     "higscoreEasy", "rankEasy", "higscoreHard", "rankHard"};

}  // namespace

// An import already under way is unaffected, since Import runs its own copy of the function.
void SongImports::SetImporter(Importer newImporter) {
    std::lock_guard lock(mutex);
    importer = std::move(newImporter);
}

bool SongImports::CanImport() {
    std::lock_guard lock(mutex);
    return static_cast<bool>(importer);
}

bool SongImports::Import(const std::string& path) {
    Importer run;
    {
        std::lock_guard lock(mutex);
        if (!importer) {
            state.message = "This version of the game cannot import music";
            return false;
        }
        if (state.running) {
            state.message = "One song is being added; drop the next when it is done";
            return false;
        }
        // Set in the same locked section as the check above, so two calls cannot both find the
        // importer idle.
        state.running = true;
        state.progress = 0;
        state.message = "Adding " + fs::path(path).filename().string() + "...";
        run = importer;
    }
    // Called with the mutex released: both callbacks lock it, so an importer that reports before
    // it returns would otherwise deadlock. Until the second callback comes, running stays set and
    // further imports are refused.
    run(
        path,
        [](double done) {
            std::lock_guard lock(mutex);
            state.progress = done;
        },
        [name = fs::path(path).stem().string()](const std::string& error) {
            std::lock_guard lock(mutex);
            state.running = false;
            state.progress = 1;
            if (error.empty()) {
                // The name was captured by value because path may be gone by the time this runs;
                // "/a/Tune.ogg" gives "Tune".
                state.message = name + " is added at the end of the list";
                // Goes up on success only, so comparing it between polls tells an added song from
                // a failed import, which clears running too.
                ++state.finished;
            } else {
                state.message = error;
            }
        });
    return true;
}

SongImports::State SongImports::Poll() {
    std::lock_guard lock(mutex);
    return state;
}

std::vector<std::string> SongImports::Candidates(std::size_t most) {
    std::vector<fs::path> folders;
    const char* home = std::getenv("HOME");
    // An empty variable counts as unset. Without a usable HOME either, no folder is searched and
    // the result is empty.
    if (const char* music = std::getenv("XDG_MUSIC_DIR"); music && *music)
        folders.emplace_back(music);
    else if (home && *home)
        folders.push_back(fs::path(home) / "Music");
    if (home && *home) folders.push_back(fs::path(home) / "Downloads");
    std::vector<std::string> files;
    for (const fs::path& folder : folders) {
        std::error_code error;
        // With the error_code overloads a missing or unreadable folder ends the loop instead of
        // throwing, and the next folder is still read.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::string extension = it->path().extension().string();
            // The cast matters: tolower is undefined for negative values other than EOF, which
            // non-ASCII bytes can be where char is signed.
            for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            bool audio =
                extension == ".ogg" || extension == ".flac" || extension == ".wav" || extension == ".mp3";
            std::error_code kind;
            if (audio && it->is_regular_file(kind)) files.push_back(it->path().string());
        }
    }
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).filename() < fs::path(b).filename();
    });
    // Cut only after sorting. Directories are iterated in no specified order, so cutting first
    // would keep an arbitrary set.
    if (files.size() > most) files.resize(most);
    return files;
}

std::string SongImports::Remove(int index, int shippedSongs) {
    fs::path folder = fs::path(Engine::Application::persistentDataPath()) / "usersongs";
    fs::path cataloguePath = folder / "catalogue.json";
    // The user's songs are numbered after the shipped ones: with 20 shipped, index 22 is entry 2
    // here, and index 19 gives -1 and is refused.
    int position = index - shippedSongs;
    std::vector<std::uint8_t> bytes;
    if (position < 0 ||
        Engine::File::ReadAllBytes(cataloguePath.string(), bytes, Engine::FileLimits::kCatalogue))
        return "only your own songs can be removed";
    nlohmann::ordered_json catalogue;
    try {
        catalogue = Engine::JsonUtility::Parse<nlohmann::ordered_json>(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const Engine::JsonException&) {
        return "your song list cannot be read; nothing is removed";
    }
    if (!catalogue.is_object() || !catalogue.contains("songs") || !catalogue["songs"].is_array() ||
        position >= static_cast<int>(catalogue["songs"].size()))
        return "your song list cannot be read; nothing is removed";
    auto& songs = catalogue["songs"];
    // A copy, because the erase destroys the element while its file names are still needed below.
    nlohmann::ordered_json entry = songs[static_cast<std::size_t>(position)];
    songs.erase(songs.begin() + position);

    // The catalogue first, replaced whole: a failure leaves the song listed and its files in place.
    if (Engine::File::WriteAtomically(cataloguePath.string(), catalogue.dump(2) + "\n"))
        return "cannot write " + cataloguePath.string() + "; nothing is removed";
    std::error_code error;

    // Its files: the music and the levels of every difficulty, each only inside the folder.
    auto removeInside = [&](const std::string& relative) {
        if (relative.empty()) return;
        fs::path file = fs::path(Engine::Application::persistentDataPath()) / relative;
        // Resolving both paths first exposes any ".." or link: "usersongs/../x.txt" becomes
        // "../x.txt" and is kept, "usersongs/a.ogg" becomes "a.ogg" and is removed.
        auto inside =
            fs::weakly_canonical(file, error).lexically_relative(fs::weakly_canonical(folder, error));
        if (!inside.empty() && *inside.begin() != "..") fs::remove(file, error);
    };
    removeInside("usersongs/" + entry.value("audio", std::string()));
    // Unlike audio, these names are relative to the data folder itself. A missing key yields names
    // like "_easy.txt", which fall outside usersongs and are left alone.
    for (const char* key : {"name_beat", "name_type"})
        for (const char* suffix : {"", "_easy", "_hard"})
            removeInside(entry.value(key, std::string()) + suffix + ".txt");

    // Progress: the removed song's keys go, the later songs' move down by one.
    int total = shippedSongs + static_cast<int>(songs.size()) + 1;
    // Ascending, so each value is read before it is overwritten. With 20 shipped and 3 own songs,
    // removing 21 gives total 23: 21 takes over 22's keys, then 22's are deleted. A key the next
    // song lacks is deleted too, so no song inherits another's progress.
    for (int id = index; id < total; ++id)
        for (const char* key : kSongKeys) {
            std::string here = key + std::to_string(id), next = key + std::to_string(id + 1);
            if (id + 1 < total && Engine::PlayerPrefs::HasKey(next))
                Engine::PlayerPrefs::SetInt(here, Engine::PlayerPrefs::GetInt(next));
            else
                Engine::PlayerPrefs::DeleteKey(here);
        }
    return {};
}

void SongImports::ReloadCatalogue() {
    SoundManager* player = SoundManager::Instance();
    if (!player) return;
    try {
        // If Load throws, the assignment never happens and the player keeps the catalogue it had.
        player->dataSong = SongCatalogue::Load();
    } catch (const CatalogueException& e) {
        Engine::Debug::LogError(std::string("Song catalogue: ") + e.what());
    }
}
