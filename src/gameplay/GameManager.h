#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "gameplay/SceneSingleton.h"

namespace Engine {
struct Template;
}  // namespace Engine

class MovementController;

// The round flow of the play scene: builds the level when the scene starts, starts the ball, the
// forward movement and the music at the start tap, ends the round on a fall or at the end of the song
// and offers one continue per round.
class GameManager : public SceneSingleton<GameManager> {
public:
    Engine::Ref<MovementController> _moveCtrl;
    float _gameSpeed = 0.0f;   // units per second; the level's distances are beat times × this speed
    bool _isTestMode = false;  // the ball never falls
    float _disPerfect = 0.0f;
    float _disMiss = 0.0f;  // largest sideways distance from a platform's centre that still lands
    Engine::Ref<Engine::GameObject> fxTail;
    Engine::Ref<Engine::GameObject> CameraMain;
    Engine::Ref<Engine::GameObject> CameraEnd;
    Engine::Ref<Engine::GameObject> CameraDie;
    std::shared_ptr<Engine::Template> obRocket;  // a flying rocket of the victory sequence
    Engine::Ref<Engine::GameObject> Boss;        // its first child's animator plays "MoleDie"
    std::shared_ptr<Engine::Template> fxExpolosion;
    std::shared_ptr<Engine::Template> fxPickRocket;
    Engine::Ref<Engine::GameObject> fxGroundExpolosion;
    std::shared_ptr<Engine::Template> fxWater;  // the splash of a fall in the sea-themed scene
    bool checkOne = false;                      // the round's one continue has been offered

    float GameSpeed() const { return _gameSpeed; }
    void SetGameSpeed(float speed) { _gameSpeed = speed; }
    bool IsTestMode() const { return _isTestMode; }
    float DisPerfect() const { return _disPerfect; }
    float DisMiss() const { return _disMiss; }

    // Builds the level and loads the first beat into the ball; nothing moves until StartGame.
    void Start() override;

    void StartGame();
    void EndGame(bool isWin);
    void ContinueGame();
    void Continue();
    // The victory: three rockets from the end rocket at `pos` fly at the boss and blow it up.
    void ShootRocket(const Engine::Vector3& pos);
    // The results on the play screen.
    void DelayGameOver();
    // The splash under the ball after a fall in the sea-themed scene.
    void delay2();
    // The slow motion of a fall and of the boss's end.
    void delay();

private:
    bool _won = false;
    Engine::Routine RocketAttack(Engine::Vector3 pos);
    // Flies `rocket` in one jump to `offset` from where the boss is now; on landing, `landed` runs
    // with the boss's position then.
    void FlyAtBoss(Engine::GameObject& rocket, const Engine::Vector3& offset, float duration,
                   std::function<void(const Engine::Vector3& bossNow)> landed);
    Engine::Vector3 BossPosition() const;
    void Explode(const Engine::Vector3& at);
    void ShakeCamera();
};
