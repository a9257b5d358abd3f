#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "gameplay/SceneSingleton.h"

namespace Engine {
class Material;
class Rigidbody;
struct Template;
class Transform;
}  // namespace Engine

// On the ball's carrier: moves it forward at the game speed, and drives the boss that comes out of a
// portal, fires at the track and fades away. While the music plays, the forward position is a function
// of the music clock (its start position + clock × speed), so the ball reaches each beat's distance when
// the listener hears the beat, at any frame rate and however long the song; without music the body's
// velocity carries it.
class MovementController : public SceneSingleton<MovementController> {
public:
    float _gameSpeed = 0.0f;
    Engine::Ref<Engine::Rigidbody> _rig;
    Engine::Vector3 origin{0.0f};  // the boss parent's local position at the start
    Engine::Ref<Engine::GameObject> portal;
    std::shared_ptr<Engine::Template> fxShoot;  // the boss projectile
    Engine::Ref<Engine::Transform> parentLaser;
    std::shared_ptr<Engine::Material> matBoss;
    std::shared_ptr<Engine::Material> matBoss2;
    Engine::Ref<Engine::GameObject> moleBoss;         // child 3 goes off when it leaves; plays "MoleIdle"
    Engine::Ref<Engine::Transform> arrayPosShoot[2];  // the two muzzles
    bool checkDirection = false;                      // true: muzzle 1 fires next
    Engine::Vector3 target{0.0f};

    void Start() override;
    void Update() override;

    void StartMovement();
    void StopMovement();
    void ChangeSpeedMovemnt(float speed, bool isMove);
    // Shows the boss, aiming at `targetShoot`.
    void AppearBoss(const Engine::Vector3& targetShoot);
    // Fires at the target from alternate muzzles, then the boss leaves 4 s later.
    void Shoot();
    void BossOff();
    // The victory: the boss is shown, idle, at its starting place.
    void EndGame();

private:
    void SetBossColours();

    bool _moving = false;
    double _startZ = 0.0;  // the carrier's z at music time 0
};
