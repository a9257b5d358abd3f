#pragma once
#include <functional>
#include <string>
#include <vector>

// Adding and removing the player's own songs while the game runs. Importing is the host's work (it runs
// the importer where one is installed) and takes seconds, so it happens off the main thread: the host
// sets an Importer, the song list starts an import and polls its state every frame, and a finished
// import reloads the catalogue on the main thread. Removal is done here.
class SongImports {
public:
    // Runs one import of `path` and calls `progress` (0 to 1) now and then and `done` once, with an
    // error message (empty on success); both may be called from any thread.
    using Importer = std::function<void(const std::string& path, std::function<void(double)> progress,
                                        std::function<void(const std::string& error)> done)>;

    struct State {
        bool running = false;
        double progress = 0;
        std::string message;  // the last import's outcome, shown to the player; empty while none
        int finished = 0;     // counts finished imports that added a song
    };

    static void SetImporter(Importer importer);
    static bool CanImport();
    // Starts importing `path`; false (with a message in the state) when no importer is set or an
    // import is running.
    static bool Import(const std::string& path);
    static State Poll();
    // Music files the player may pick: Ogg, FLAC, WAV and MP3 files (not in subfolders) of their music
    // folder ($XDG_MUSIC_DIR, else ~/Music) and ~/Downloads, by name, at most `most`.
    static std::vector<std::string> Candidates(std::size_t most = 8);

    // Removes the imported song at catalogue index `index`: its entry in the user catalogue, its files,
    // and its progress keys; the later songs' progress keys move down one index with them, so every
    // song keeps its scores. Returns an error message, empty on success; then the catalogue must be
    // reloaded. Only songs of the user catalogue can be removed.
    static std::string Remove(int index, int shippedSongs);
    // Reloads the music player's catalogue from its files.
    static void ReloadCatalogue();
};
