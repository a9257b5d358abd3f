#include "screens/UIGamePlayController.h"

#include "gameplay/catalogue/PlayerPrefsController.h"

void UIGamePlayController::AddScore(int scoreAdd) {
    score += scoreAdd;
    PlayerPrefsController::setScoreMusic(PlayerPrefsController::MusicPlay(), score);
}

void UIGamePlayController::AddDiamond(int i, const Engine::Vector3& /*pos*/) {
    diamond += i;
}
