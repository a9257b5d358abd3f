#include "gameplay/PlayerManager.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/platform/Handheld.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"
#include "gameplay/ControllManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/MapManager.h"
#include "gameplay/MovementController.h"
#include "gameplay/Platfrom.h"
#include "gameplay/catalogue/PlayerSettings.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/UIGamePlayController.h"

using Engine::Vector3;

void PlayerManager::Start() {
    if (GameManager* round = GameManager::Instance()) {
        _gameSpeed = round->GameSpeed();
        _isTestMode = round->IsTestMode();
        _disPerfect = round->DisPerfect();
        _disMiss = round->DisMiss();
    }
    _indexNextPlatform = 0;
    // A drag of `_sensivity` in viewport width moves the ball by `_moveMaxX`: with 0.5 and 3 the
    // scale is 6, so a quarter-screen drag gives 1.5 units.
    _swipeScale = _moveMaxX / _sensivity;
    if (_jumpClip) _jumpClip->SetCurve("", "localPosition.y", AniCuve);
    posDie = Vector3(0.0f);
}

void PlayerManager::Update() {
    if (!_isStart || !_isAlive) return;
    Steer();
    Judge();
    MapManager* map = MapManager::Instance();
    // `checkPos` starts at 0 and then holds the z of the last beat read; coming within 0.1 of it
    // reads the next one, at most one beat a frame.
    if (map && checkPos - transform().position().z < 0.1f && _indexAll < map->totalPlatform - 1)
        SetPosAndTypeobjectNext();
}

void PlayerManager::Steer() {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera || !_player) return;
    Vector3 pointer = camera->ScreenToViewportPoint(Engine::Input::mousePosition());
    if (!_isPress) {
        if (!Engine::Input::GetMouseButtonDown(0)) return;
        _isPress = true;
        _preMosePos = pointer;
        _startMosePos = pointer;
        _startPlayerPos = _player->localPosition();
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        _isPress = false;
    } else if (Engine::Input::GetMouseButton(0)) {
        _curentMosePos = pointer;
        if (_curentMosePos.x != _preMosePos.x) {
            Movement(_curentMosePos.x - _startMosePos.x);
            _preMosePos = _curentMosePos;
        }
    }
}

void PlayerManager::Movement(float distance) {
    // Absolute from the press: the ball follows the finger, no smoothing, no inertia.
    float x = std::clamp(_swipeScale * distance + _startPlayerPos.x, -_moveMaxX, _moveMaxX);
    if (_player) _player->SetLocalPosition({x, 0.0f, 0.0f});
}

void PlayerManager::Judge() {
    if (!_nextPlatform || isHitPlatform) return;
    Engine::Transform& next = _nextPlatform->transform();
    // The arrival counts a little early: at speed 10 and a delay of 0.05 s, 0.5 units before the
    // platform's position.
    if (transform().position().z < next.position().z - _timeDelayTrigger * _gameSpeed) return;
    // Set before the outcome, because HitPlatfrom goes through GetNextPlatform, which clears it
    // for the new target.
    isHitPlatform = true;
    float off = std::abs((_player ? _player->position().x : transform().position().x) - next.position().x);
    if (!_isTestMode && off > _disMiss)
        Fall();
    else
        HitPlatfrom();
}

void PlayerManager::Fall() {
    _isAlive = false;
    SoundManager::Play(SoundEffect::Fall);
    bool sea = Engine::SceneManager::GetActiveScene().name == "Game Play theme Sea";
    Engine::DOLocalMoveY(transform(), sea ? -4.0f : -1.46f, 0.5f);
    if (GameManager* round = GameManager::Instance()) round->EndGame(false);
    if (ControllManager* character = ControllManager::Instance()) character->EventAnimDie();
}

void PlayerManager::HitPlatfrom() {
    if (Engine::Transform* carrier = transform().parent()) posDie = carrier->position();
    if (SoundManager* sound = SoundManager::Instance()) sound->SaveTime();
    SoundManager::Play(SoundEffect::Land);
    if (PlayerSettings::vibration()) Engine::Handheld::Vibrate(15);
    if (_nextPlatform)
        if (auto* platform = _nextPlatform->GetComponent<Platfrom>())
            platform->StartCoroutine(platform->Timer_HideAndRunAni(0.5f));
    if (MapManager* map = MapManager::Instance()) map->CreatePlatform();
    if (MovementController* movement = MovementController::Instance()) movement->StopMovement();
    GetNextPlatform();
    if (auto* screen = UIGamePlayController::Instance()) screen->AddScore(2);
}

void PlayerManager::GetNextPlatform() {
    MapManager* map = MapManager::Instance();
    if (!map || _indexNextPlatform >= static_cast<int>(map->ListPlatform().size())) {
        if (GameManager* round = GameManager::Instance()) round->EndGame(true);
        return;
    }
    if (MovementController* movement = MovementController::Instance()) movement->StartMovement();
    // The hop spans the way from the landing just made (on the platform aimed at until now; at the start,
    // where the ball stands) to the next one. The frame that sees a landing comes up to a frame after it
    // fell due, when the ball is already that far along: the hop starts that far in, so its arc over the
    // ground, where the stars hang, is the same at any frame rate.
    float z = transform().position().z;
    float lead = _timeDelayTrigger * _gameSpeed;
    float from = _nextPlatform ? std::min(_nextPlatform->transform().position().z - lead, z) : z;
    _nextPlatform = map->GetNextPlatformGO(_indexNextPlatform);
    _distanceNextPlatform = _nextPlatform ? _nextPlatform->transform().position().z - lead - from : 0.0f;
    _hopLead = _gameSpeed > 0.0f ? (z - from) / _gameSpeed : 0.0f;
    PlayHop();
    isHitPlatform = false;
    ++_indexNextPlatform;
}

void PlayerManager::PlayHop() {
    if (!_playerAni) return;
    // Hops per second that make one hop last the flight; a hop of no length has no rate.
    if (_distanceNextPlatform > 0.0f)
        _playerAni->SetFloat("Speed", 1.0f / (_distanceNextPlatform / _gameSpeed));
    // The hop is shown from its start, its spring-off raised, and brought at once to where the ball is
    // on it.
    _playerAni->Play("Jump", -1, 0.0f);
    if (!_playerAni->isActiveAndEnabled()) return;
    _playerAni->Advance(0.0f);
    _playerAni->Advance(_hopLead);
}

void PlayerManager::StartGame() {
    SoundManager::Play(SoundEffect::Hop);
    _isStart = true;
    _isAlive = true;
}

void PlayerManager::SetPosAndTypeobjectNext() {
    MapManager* map = MapManager::Instance();
    // A type file longer than the beat file counts codes that have no beat.
    if (!map || _indexAll >= static_cast<int>(map->_listPosAllPlatform.size())) return;
    const PosAllPlatform& beat = map->_listPosAllPlatform[static_cast<std::size_t>(_indexAll)];
    checkPos = beat.posObject;
    typeObject = beat.typeObject;
    if (typeObject == 0) {
        if (indexStar < static_cast<int>(map->_listStar.size()))
            if (Engine::GameObject* star = map->_listStar[static_cast<std::size_t>(indexStar)].get()) {
                Engine::Transform& body = star->transform().GetChild(1);
                if (body.childCount() > 2) body.GetChild(2).gameObject().SetActive(true);
            }
        // Advances even when the star is gone, to keep the index in step with the star beats.
        ++indexStar;
    }
    ++_indexAll;
}

void PlayerManager::ShowContinue() {
    if (ControllManager* character = ControllManager::Instance()) character->EventAnimIdle();
    // The fall's fade may still be running: the rewind ends it, so the music restarts at full volume.
    if (SoundManager* sound = SoundManager::Instance()) sound->RewindMusic(sound->saveTime);
    transform().SetLocalPosition(Vector3(0.0f));
    if (Engine::Transform* carrier = transform().parent()) carrier->SetPosition(posDie);
}

void PlayerManager::ContinueGame() {
    PlayHop();
    SoundManager::Play(SoundEffect::Hop);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic();
    isHitPlatform = false;
    _isStart = true;
    _isAlive = true;
}

void PlayerManager::ChangeSizeBall() {
    if (!_ball) return;
    _ball->SetLocalScale(Vector3(2.0f));
    // An earlier shrink still running would fight this one over the scale.
    if (_timeChangeSizeBall.running()) StopCoroutine(_timeChangeSizeBall);
    _timeChangeSizeBall = StartCoroutine(BackToNormalSizeBall(0.1f));
}

Engine::Routine PlayerManager::BackToNormalSizeBall(float time) {
    for (int step = 1; step <= 10; ++step) {
        co_await Engine::WaitForSeconds{time / 10.0f};
        // Ten equal steps down from 2: step 3 gives 1.7 and step 10 ends at 1.
        if (_ball) _ball->SetLocalScale(Vector3(2.0f - static_cast<float>(step) * 0.1f));
    }
}
