/*
 * Maps progress values onto integers in the settings store under string keys. Score and rank pass
 * through DifficultyKey and SetIfHigher, so they are separate per difficulty and their setters
 * never lower them. The forms without a difficulty look up the song's current one on each call, so
 * a result must be stored before that choice changes. The key spellings are the saved format:
 * altering one leaves earlier progress unread.
 */
#include "gameplay/catalogue/PlayerPrefsController.h"

#include <string>

#include "engine/platform/PlayerPrefs.h"

using Engine::PlayerPrefs;

namespace {

std::string SongKey(const char* prefix, int idmusic) {
    return prefix + std::to_string(idmusic);
}

// The key of a per-difficulty value: Normal keeps the plain prefix.
std::string DifficultyKey(const char* prefix, int idmusic, SongDifficulty difficulty) {
    // Rank of song 3 is stored under "rankHard3" on Hard and under "rank3" on Normal.
    const char* level = difficulty == SongDifficulty::Easy   ? "Easy"
                        : difficulty == SongDifficulty::Hard ? "Hard"
                                                             : "";
    return prefix + std::string(level) + std::to_string(idmusic);
}

// Writes `value` only when it beats what is stored.
void SetIfHigher(const std::string& key, int value) {
    // An absent key reads as 0, so a first value of 0 or less is not written; an equal value is
    // not rewritten either.
    if (value > PlayerPrefs::GetInt(key)) PlayerPrefs::SetInt(key, value);
}

}  // namespace

void PlayerPrefsController::setFirtApp(int vl) {
    PlayerPrefs::SetInt("firtRunapp", vl);
}
bool PlayerPrefsController::firtApp() {
    // The sense is inverted: an absent key means true, and storing 1 turns it false.
    return PlayerPrefs::GetInt("firtRunapp") <= 0;
}

void PlayerPrefsController::setTutorial(int vl) {
    PlayerPrefs::SetInt("Tutorial", vl);
}
bool PlayerPrefsController::Tutorial() {
    // Inverted like firtApp: true until a positive value is stored.
    return PlayerPrefs::GetInt("Tutorial") <= 0;
}

int PlayerPrefsController::MusicPlay() {
    // With nothing stored yet this gives 0, the first song of the catalogue.
    return PlayerPrefs::GetInt("musicplay0");
}
void PlayerPrefsController::SetMusicPlay(int index) {
    PlayerPrefs::SetInt("musicplay0", index);
}

SongDifficulty PlayerPrefsController::Difficulty(int idmusic) {
    int stored = PlayerPrefs::GetInt(SongKey("difficulty", idmusic));
    // A stored number other than 1 or 2 falls back to Normal, so no invalid enum value gets out.
    return stored == 1 ? SongDifficulty::Easy : stored == 2 ? SongDifficulty::Hard : SongDifficulty::Normal;
}
void PlayerPrefsController::SetDifficulty(int idmusic, SongDifficulty difficulty) {
    // The enum's numbers are what is saved; renumbering it would change the meaning of stored
    // choices.
    PlayerPrefs::SetInt(SongKey("difficulty", idmusic), static_cast<int>(difficulty));
}
const char* PlayerPrefsController::LevelSuffix(SongDifficulty difficulty) {
    // These suffixes are for level files and differ from the "Easy" and "Hard" inside the store's
    // keys.
    return difficulty == SongDifficulty::Easy ? "_easy" : difficulty == SongDifficulty::Hard ? "_hard" : "";
}

void PlayerPrefsController::setScoreMusic(int idmusic, int score) {
    SetIfHigher(DifficultyKey("higscore", idmusic, Difficulty(idmusic)), score);
}
int PlayerPrefsController::getHigScoreMusic(int idmusic) {
    return getHigScoreMusic(idmusic, Difficulty(idmusic));
}
int PlayerPrefsController::getHigScoreMusic(int idmusic, SongDifficulty difficulty) {
    return PlayerPrefs::GetInt(DifficultyKey("higscore", idmusic, difficulty));
}

void PlayerPrefsController::setRankMusic(int idmusic, int rank) {
    SetIfHigher(DifficultyKey("rank", idmusic, Difficulty(idmusic)), rank);
}
int PlayerPrefsController::getRankMusic(int idmusic) {
    return getRankMusic(idmusic, Difficulty(idmusic));
}
int PlayerPrefsController::getRankMusic(int idmusic, SongDifficulty difficulty) {
    return PlayerPrefs::GetInt(DifficultyKey("rank", idmusic, difficulty));
}

void PlayerPrefsController::setLikeMusic(int idmusic, int like) {
    PlayerPrefs::SetInt(SongKey("Like", idmusic), like);
}
bool PlayerPrefsController::getLikeMusic(int idmusic) {
    return PlayerPrefs::GetInt(SongKey("Like", idmusic)) > 0;
}

void PlayerPrefsController::setTypeMusic(int idmusic, int vl) {
    PlayerPrefs::SetInt(SongKey("typeSong", idmusic), vl);
}
bool PlayerPrefsController::getTypeMusic(int idmusic) {
    // An absent key reads as locked.
    return PlayerPrefs::GetInt(SongKey("typeSong", idmusic)) > 0;
}

int PlayerPrefsController::MapGame() {
    return PlayerPrefs::GetInt("MapGame");
}
void PlayerPrefsController::SetMapGame(int map) {
    PlayerPrefs::SetInt("MapGame", map);
}

void PlayerPrefsController::setIpad_Iphone4(int vl) {
    PlayerPrefs::SetInt("IsIpad_Iphone4", vl);
}
bool PlayerPrefsController::IsIpad_Iphone4() {
    return PlayerPrefs::GetInt("IsIpad_Iphone4") > 0;
}
