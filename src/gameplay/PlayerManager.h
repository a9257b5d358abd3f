#pragma once
#include <memory>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "gameplay/SceneSingleton.h"

namespace Engine {
class AnimationClip;
class Animator;
class Transform;
}  // namespace Engine

// The ball: steers sideways from the player's drag, hops once per gap between platforms, judges each
// arrival as a landing or a miss, and lights the stars up as it comes near them. It sits on its own
// node under the carrier (moved down when it falls); `_player` under it is the steering node.
class PlayerManager : public SceneSingleton<PlayerManager> {
public:
    Engine::Ref<Engine::Transform> _player;
    Engine::Ref<Engine::Animator> _playerAni;  // "Jump", at the rate of its float "Speed"
    std::shared_ptr<Engine::AnimationClip> _jumpClip;
    // Hop height over one second of hop progress; also where the stars hang (the level builder).
    Engine::AnimationCurve AniCuve;
    float _moveMaxX = 0.0f;
    float _sensivity = 1.0f;  // share of the screen width that steers by _moveMaxX
    float _timeDelayTrigger = 0.05f;
    bool _isTestMode = false;
    float _disPerfect = 0.0f;
    float _disMiss = 0.0f;
    float _gameSpeed = 0.0f;
    bool _isStart = false;
    bool _isAlive = false;
    bool _isPress = false;
    Engine::Vector3 _preMosePos{0.0f};
    Engine::Vector3 _startMosePos{0.0f};
    Engine::Vector3 _curentMosePos{0.0f};
    Engine::Vector3 _startPlayerPos{0.0f};
    float _swipeScale = 0.0f;
    Engine::Ref<Engine::GameObject> _nextPlatform;
    int _indexNextPlatform = 0;
    bool isHitPlatform = false;
    float _distanceNextPlatform = 0.0f;
    // How long before the frame that saw the last landing it fell due: how far into its hop the ball was.
    float _hopLead = 0.0f;
    int _indexAll = 0;
    float checkPos = 0.0f;
    int typeObject = 0;
    int indexStar = 0;
    Engine::Vector3 posDie{0.0f};
    Engine::Ref<Engine::Transform> _ball;
    Engine::Coroutine _timeChangeSizeBall;

    void Start() override;
    void Update() override;

    void StartGame();
    void GetNextPlatform();
    void SetPosAndTypeobjectNext();
    void Movement(float distance);
    void ShowContinue();
    void ContinueGame();
    void ChangeSizeBall();
    Engine::Routine BackToNormalSizeBall(float time);

private:
    void Steer();
    void Judge();
    void HitPlatfrom();
    void Fall();
    void PlayHop();
};
