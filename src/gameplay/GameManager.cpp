#include "gameplay/GameManager.h"

#include "gameplay/MapManager.h"
#include "gameplay/MovementController.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SoundManager.h"

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void GameManager::Start() {
    Engine::Application::SetTargetFrameRate(60);
    if (MapManager* map = MapManager::Instance()) map->SetListTime(_gameSpeed);
    if (PlayerManager* ball = PlayerManager::Instance()) ball->SetPosAndTypeobjectNext();
}

void GameManager::StartGame() {
    // The music and the forward movement start in the same frame: that keeps the ball on the beats.
    if (PlayerManager* ball = PlayerManager::Instance()) {
        ball->GetNextPlatform();
        ball->StartGame();
    }
    if (_moveCtrl) _moveCtrl->StartMovement();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayMusic(PlayerPrefsController::MusicPlay(), false, false);
}

void GameManager::EndGame(bool isWin) {
    Show(fxTail, false);
    if (_moveCtrl) _moveCtrl->StopMovement();
    if (isWin) return;  // the music plays on
    checkOne = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic(false);
    Show(CameraMain, false);
    Show(CameraDie, true);
    if (Engine::SceneManager::GetActiveScene().name == "Game Play theme Sea")
        Invoke([this] { delay2(); }, 0.1f);
}

void GameManager::delay2() {
    PlayerManager* ball = PlayerManager::Instance();
    if (!fxWater || !ball || !ball->_player) return;
    Engine::Vector3 at = ball->_player->position();
    Engine::Instantiate(*fxWater, {at.x, -2.0f, at.z}, Engine::EulerRotation({90.0f, 0.0f, 0.0f}));
}

void GameManager::ContinueGame() {
    Show(CameraMain, true);
    Show(CameraDie, false);
    if (PlayerManager* ball = PlayerManager::Instance()) ball->ShowContinue();
}

void GameManager::Continue() {
    Show(fxTail, true);
    if (PlayerManager* ball = PlayerManager::Instance()) ball->ContinueGame();
    if (_moveCtrl) _moveCtrl->StartMovement();
}
