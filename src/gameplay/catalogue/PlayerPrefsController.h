#pragma once

// The progress store: per-song best score, rank, like flag and unlock state, the selected song and
// the first-launch flag, as 32-bit integers in the engine's settings store (absent keys read as 0).
// Per-song keys are the prefix followed by the song's id ("higscore3").
//
// Each song is played at the difficulty chosen for it ("difficulty" + id: 0 or absent Normal, 1 Easy,
// 2 Hard). Best score and stars are kept per difficulty: Normal's under the keys above, which hold every
// score earned before there were difficulties, Easy's and Hard's under "higscoreEasy" + id,
// "rankEasy" + id, "higscoreHard" + id and "rankHard" + id. The score and rank operations without a
// difficulty use the song's chosen one.
enum class SongDifficulty { Normal = 0, Easy = 1, Hard = 2 };

class PlayerPrefsController {
public:
    static SongDifficulty Difficulty(int idmusic);
    static void SetDifficulty(int idmusic, SongDifficulty difficulty);
    // "" for Normal, "_easy" or "_hard": the suffix of a difficulty's level files.
    static const char* LevelSuffix(SongDifficulty difficulty);
    static int getHigScoreMusic(int idmusic, SongDifficulty difficulty);
    static int getRankMusic(int idmusic, SongDifficulty difficulty);
    // "firtRunapp": true while the stored value is 0 or less.
    static void setFirtApp(int vl);
    static bool firtApp();
    // "Tutorial": true while the stored value is 0 or less.
    static void setTutorial(int vl);
    static bool Tutorial();
    // "musicplay0": catalogue index of the selected song.
    static int MusicPlay();
    static void SetMusicPlay(int index);
    // "higscore" + id: written only when higher than the stored best.
    static void setScoreMusic(int idmusic, int score);
    static int getHigScoreMusic(int idmusic);
    // "rank" + id: written only when higher than the stored rank.
    static void setRankMusic(int idmusic, int rank);
    static int getRankMusic(int idmusic);
    // "Like" + id: liked while above 0.
    static void setLikeMusic(int idmusic, int like);
    static bool getLikeMusic(int idmusic);
    // "typeSong" + id: unlocked while above 0.
    static void setTypeMusic(int idmusic, int vl);
    static bool getTypeMusic(int idmusic);
    // "MapGame".
    static int MapGame();
    static void SetMapGame(int map);
    // "IsIpad_Iphone4": true while above 0.
    static void setIpad_Iphone4(int vl);
    static bool IsIpad_Iphone4();
};
