/*
 * Keeps the player's progress as integers in the engine's settings store, with each setter and its
 * getter sharing one key string, so a key must be changed in both or the value is lost. Flags come
 * in two senses: firtApp and Tutorial read true when nothing is stored, the others read false.
 * Scores and ranks go through SetIfHigher, so a weaker round can't lower them.
 */
#include "gameplay/catalogue/PlayerPrefsController.h"

#include <string>

#include "engine/platform/PlayerPrefs.h"

using Engine::PlayerPrefs;

namespace {

// The parts are joined without a separator: "rank" and 12 give "rank12".
std::string SongKey(const char* prefix, int idmusic) {
    return prefix + std::to_string(idmusic);
}

// Writes `value` only when it beats what is stored.
void SetIfHigher(const std::string& key, int value) {
    // An absent key reads as 0, so a first value of 0 or less is not written. With 40 stored, 35
    // is dropped and 41 replaces it.
    if (value > PlayerPrefs::GetInt(key)) PlayerPrefs::SetInt(key, value);
}

}  // namespace

void PlayerPrefsController::setFirtApp(int vl) {
    PlayerPrefs::SetInt("firtRunapp", vl);
}
bool PlayerPrefsController::firtApp() {
    return PlayerPrefs::GetInt("firtRunapp") <= 0;
}

void PlayerPrefsController::setTutorial(int vl) {
    PlayerPrefs::SetInt("Tutorial", vl);
}
bool PlayerPrefsController::Tutorial() {
    return PlayerPrefs::GetInt("Tutorial") <= 0;
}

int PlayerPrefsController::MusicPlay() {
    return PlayerPrefs::GetInt("musicplay0");
}
void PlayerPrefsController::SetMusicPlay(int index) {
    PlayerPrefs::SetInt("musicplay0", index);
}

void PlayerPrefsController::setScoreMusic(int idmusic, int score) {
    SetIfHigher(SongKey("higscore", idmusic), score);
}
int PlayerPrefsController::getHigScoreMusic(int idmusic) {
    return PlayerPrefs::GetInt(SongKey("higscore", idmusic));
}

void PlayerPrefsController::setRankMusic(int idmusic, int rank) {
    SetIfHigher(SongKey("rank", idmusic), rank);
}
int PlayerPrefsController::getRankMusic(int idmusic) {
    return PlayerPrefs::GetInt(SongKey("rank", idmusic));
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
// An absent key reads as locked, so free songs need a stored value too.
bool PlayerPrefsController::getTypeMusic(int idmusic) {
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
