/*
 * Runs a round from the building of the level to the results. Start has the map laid out and the
 * ball given its first target, StartGame sets the ball, the movement and the music going, and
 * EndGame splits into a win and a fall. A fall leads to the continue offer, where ContinueGame
 * restores the view and Continue the movement, or by a timer to the results. ShootRocket runs the
 * victory as a coroutine, whose rockets call back when they land.
 */
#include "gameplay/GameManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "gameplay/CameraShake.h"
#include "gameplay/MapManager.h"
#include "gameplay/MovementController.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/SlowMotion.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/UIGamePlayController.h"

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void GameManager::Start() {
    Engine::Application::SetTargetFrameRate(60);
    if (MapManager* map = MapManager::Instance()) map->SetListTime(_gameSpeed);
    // Has to follow SetListTime, which fills the lists the ball's first target comes from.
    if (PlayerManager* ball = PlayerManager::Instance()) ball->SetPosAndTypeobjectNext();
}

void GameManager::StartGame() {
    // The music player outlives the scene: the last round's landing is not this round's.
    if (SoundManager* sound = SoundManager::Instance()) sound->saveTime = 0.0f;
    // The music and the forward movement start in the same frame: that keeps the ball on the beats.
    if (PlayerManager* ball = PlayerManager::Instance()) {
        ball->GetNextPlatform();
        ball->StartGame();
    }
    // A level without platforms is won at the tap: nothing is left to move towards or play.
    if (_won) return;
    if (_moveCtrl) _moveCtrl->StartMovement();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayMusic(PlayerPrefsController::MusicPlay(), false, false);
}

void GameManager::EndGame(bool isWin) {
    Show(fxTail, false);
    if (_moveCtrl) _moveCtrl->StopMovement();
    UIGamePlayController* screen = UIGamePlayController::Instance();
    if (isWin) {
        _won = true;
        if (screen) screen->LoadPersenFill("PreVictory");
        Invoke([this] { DelayGameOver(); }, 5.0f);
        return;  // the music plays on
    }
    // The round's one continue is offered at its first fall; a second fall goes to the results.
    if (!checkOne) {
        // No timer is started on this branch: the round waits for the player's answer to the
        // offer.
        checkOne = true;
        if (screen) screen->PreGameOver();
    } else {
        Invoke([this] { DelayGameOver(); }, 3.0f);
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic(false);
    Show(CameraMain, false);
    Show(CameraDie, true);
    // delay2 calls delay itself after the splash, so the sea scene gets its slow motion through
    // it, after 0.1 seconds instead of 0.3.
    if (Engine::SceneManager::GetActiveScene().name == "Game Play theme Sea")
        Invoke([this] { delay2(); }, 0.1f);
    else
        Invoke([this] { delay(); }, 0.3f);
    if (screen) screen->LoadPersenFill();
}

void GameManager::DelayGameOver() {
    if (UIGamePlayController* screen = UIGamePlayController::Instance()) screen->GameOver();
}

void GameManager::delay() {
    if (SlowMotion* slow = SlowMotion::Instance()) slow->Slow(0.2f);
}

void GameManager::delay2() {
    PlayerManager* ball = PlayerManager::Instance();
    if (!fxWater || !ball || !ball->_player) return;
    Engine::Vector3 at = ball->_player->position();
    // Only x and z follow the ball; the height is fixed, however far the ball has fallen by then.
    Engine::Instantiate(*fxWater, {at.x, -2.0f, at.z}, Engine::EulerRotation({90.0f, 0.0f, 0.0f}));
    delay();
}

void GameManager::ShootRocket(const Engine::Vector3& pos) {
    if (fxPickRocket) Engine::Instantiate(*fxPickRocket, pos, Engine::IdentityRotation());
    if (_moveCtrl) _moveCtrl->EndGame();
    StartCoroutine(RocketAttack(pos));
}

Engine::Vector3 GameManager::BossPosition() const {
    // Without a boss this gives the origin, so callers can add their offsets without a check.
    return Boss ? Boss->transform().position() : Engine::Vector3(0.0f);
}

void GameManager::ShakeCamera() {
    if (CameraShake* shake = CameraShake::Instance()) shake->Shake();
}

void GameManager::Explode(const Engine::Vector3& at) {
    SoundManager::Play(SoundEffect::Bomb);
    if (fxExpolosion) Engine::Instantiate(*fxExpolosion, at, Engine::IdentityRotation());
}

void GameManager::FlyAtBoss(Engine::GameObject& rocket, const Engine::Vector3& offset, float duration,
                            std::function<void(const Engine::Vector3& bossNow)> landed) {
    // The aim is fixed at launch, while `landed` gets the boss's position on arrival, so the
    // explosion appears where the boss is by then. The tween is linked to this object because its
    // completion uses `this`.
    Engine::Ref<Engine::GameObject> flying(rocket);
    Engine::DOJump(rocket.transform(), BossPosition() + offset, 2.0f, 1, duration)
        .SetEase(Engine::Ease::InQuad)
        .SetLink(gameObject())
        .OnComplete([this, flying, landed] {
            if (flying) flying->SetActive(false);
            landed(BossPosition());
        });
}

// `pos` is taken by value because the coroutine runs on after ShootRocket has returned, when a
// reference to the caller's vector might no longer be valid.
Engine::Routine GameManager::RocketAttack(Engine::Vector3 pos) {
    co_await Engine::WaitForSeconds{0.1f};
    if (!obRocket) co_return;
    const Engine::Quaternion upright = Engine::IdentityRotation();
    Engine::Ref<Engine::GameObject> a(Engine::Instantiate(*obRocket, pos, upright));
    Engine::Ref<Engine::GameObject> b(
        Engine::Instantiate(*obRocket, pos + Engine::Vector3(1.0f, -1.0f, 0.0f), upright));
    Engine::Ref<Engine::GameObject> c(
        Engine::Instantiate(*obRocket, pos + Engine::Vector3(-1.0f, -1.0f, 0.0f), upright));
    co_await Engine::WaitForSeconds{0.8f};

    Show(CameraMain, false);
    Show(CameraEnd, true);
    const Engine::Vector3 front(0.0f, 0.0f, -2.0f);
    if (a) {
        // The turn lasts 1.2 seconds and the flight 1.0, so the rocket is still turning when it
        // hits.
        Engine::DOLookAt(a->transform(), BossPosition() + front, 1.2f)
            .SetEase(Engine::Ease::InQuad)
            .SetLink(*a);
        FlyAtBoss(*a, front, 1.0f, [this, front](const Engine::Vector3& boss) { Explode(boss + front); });
    }
    const Engine::Vector3 left(-1.0f, 0.0f, -2.0f);
    if (b) {
        // The second hit, not the last, starts the boss's death animation, 0.8 seconds before the
        // third rocket lands.
        FlyAtBoss(*b, left, 1.7f, [this, left](const Engine::Vector3& boss) {
            if (Boss && Boss->transform().childCount() > 0)
                if (auto* animator =
                        Boss->transform().GetChild(0).gameObject().GetComponent<Engine::Animator>())
                    animator->Play("MoleDie", -1, 0.0f);
            ShakeCamera();
            Explode(boss + left);
        });
    }
    const Engine::Vector3 right(1.0f, 0.0f, -2.0f);
    if (c)
        FlyAtBoss(*c, right, 2.5f, [this, right](const Engine::Vector3& boss) {
            Explode(boss + right);
            ShakeCamera();
            Invoke([this] { delay(); }, 0.3f);
        });
    // Counted from the launches, the rockets land after 1.0, 1.7 and 2.5 seconds, so the boss is
    // hidden about 0.2 seconds after the last hit. The slow motion asked for by that hit begins
    // only after this, at about 2.8.
    co_await Engine::WaitForSeconds{2.7f};

    Show(fxGroundExpolosion, true);
    Show(Boss, false);
}

void GameManager::ContinueGame() {
    Show(CameraMain, true);
    Show(CameraDie, false);
    if (PlayerManager* ball = PlayerManager::Instance()) ball->ShowContinue();
}

// Brings back the tail and the movement that EndGame stopped. checkOne stays set, so the next fall
// goes to the results.
void GameManager::Continue() {
    Show(fxTail, true);
    if (PlayerManager* ball = PlayerManager::Instance()) ball->ContinueGame();
    if (_moveCtrl) _moveCtrl->StartMovement();
}
