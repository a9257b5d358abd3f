#pragma once
#include <iosfwd>
#include <string>

#include "Charter.h"
#include "Level.h"

// Adds a player's own music to the game: tracks its beats, writes a level, and copies the audio and
// the level into "<data>/usersongs/", whose catalogue.json lists the imported songs.
class SongImporter {
public:
    static constexpr const char* kFolder = "usersongs";
    // Longer files show a progress bar while they are analysed.
    static constexpr double kProgressFrom = 20.0;

    struct Result {
        std::string base;  // file base name of the song's audio and level
        Level level;       // Normal
        Level easy, hard;
        double seconds = 0;
        double bpm = 0;
    };

    // `dataFolder` is the game's persistent data folder. Throws std::runtime_error with one clear
    // message (unreadable, empty or silent audio, no beat, a name already imported, a file that cannot
    // be written); then nothing has been added.
    static Result Import(const std::string& audioPath, const std::string& name, const std::string& dataFolder,
                         std::ostream& progress);
    // Charts recorded music from its beats (platforms) and onsets (stars) at a difficulty.
    static Level LevelFrom(const std::vector<double>& beats, const std::vector<double>& onsets,
                           ChartDifficulty difficulty = ChartDifficulty::Normal);
    // The file base name for a display name: lower-case letters, digits, '-' and '_' only.
    static std::string BaseName(const std::string& name);
};
