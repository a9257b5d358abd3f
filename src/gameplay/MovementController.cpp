/*
 * Moves the carrier along z and runs the boss's entrance, shot and exit. The movement calls set a
 * flag and the body's velocity together; while the flag is up and the music runs, Update
 * overwrites z from the clock. AppearBoss stores the target, Shoot sends the projectile to it and
 * schedules BossOff, and that fade ends by hiding the boss. It leaves the materials transparent,
 * so AppearBoss and EndGame restore the colours first.
 */
#include "gameplay/MovementController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ProjectileMover.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "gameplay/GameManager.h"
#include "gameplay/catalogue/SoundManager.h"

namespace {

constexpr Engine::Color kBossShown{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color kBossHaloShown{190.0f / 255.0f, 182.0f / 255.0f, 182.0f / 255.0f, 112.0f / 255.0f};

}  // namespace

void MovementController::Start() {
    if (auto* round = GameManager::Instance()) _gameSpeed = round->GameSpeed();
    _rig = GetComponent<Engine::Rigidbody>();
    if (_rig) _rig->SetUseGravity(false);
    if (moleBoss && moleBoss->transform().parent()) origin = moleBoss->transform().parent()->localPosition();
    _startZ = transform().position().z;
}

void MovementController::Update() {
    if (!_moving) return;
    SoundManager* sound = SoundManager::Instance();
    if (!sound || !sound->MusicRunning()) return;
    // The physics step has moved the body by its velocity; the music clock says where it is. Computed in
    // double from the clock each frame, so no error adds up over the song. Before the music reaches
    // 0 (a calibrated offset at the start) the carrier waits at the start.
    Engine::Vector3 at = transform().position();
    // With a start z of 0, a speed of 8 and the clock at 2.5 s, z becomes 20; a clock of -0.3 s
    // counts as 0.
    at.z = static_cast<float>(_startZ + std::max(0.0, sound->MusicClock()) * _gameSpeed);
    transform().SetPosition(at);
}

void MovementController::StartMovement() {
    _moving = true;
    if (_rig) _rig->SetVelocity({0.0f, 0.0f, _gameSpeed});
}

// With the flag down Update leaves z alone, so the carrier holds still even while the music plays
// on; once restarted, it goes where the clock then stands.
void MovementController::StopMovement() {
    _moving = false;
    if (_rig) _rig->SetVelocity({0.0f, 0.0f, 0.0f});
}

// While the music runs, the new speed applies to all the music time elapsed: at 10 s, going from 8
// to 9 puts the carrier 90 units past its start, not 80.
void MovementController::ChangeSpeedMovemnt(float speed, bool isMove) {
    _gameSpeed = speed;
    _moving = isMove;
    if (_rig) _rig->SetVelocity({0.0f, 0.0f, isMove ? speed : 0.0f});
}

void MovementController::SetBossColours() {
    if (matBoss) matBoss->SetColor(kBossShown);
    if (matBoss2) matBoss2->SetColor(kBossHaloShown);
}

void MovementController::AppearBoss(const Engine::Vector3& targetShoot) {
    target = targetShoot;
    SetBossColours();
    SoundManager::Play(SoundEffect::BossAppear);
    if (portal) portal->SetActive(true);
    if (moleBoss) moleBoss->SetActive(true);
}

void MovementController::Shoot() {
    SoundManager::Play(SoundEffect::BossShot);
    if (fxShoot) {
        Engine::GameObject& shot = Engine::Instantiate(*fxShoot, parentLaser.get());
        // The flag is read before it flips: false fires muzzle 0 now and muzzle 1 next.
        int muzzle = checkDirection ? 1 : 0;
        checkDirection = !checkDirection;
        if (arrayPosShoot[muzzle]) shot.transform().SetPosition(arrayPosShoot[muzzle]->position());
        if (auto* mover = shot.GetComponent<Engine::ProjectileMover>()) mover->FlyTo(target);
        shot.SetActive(true);
    }
    // Scheduled with or without a projectile; the 4 s wait and the 2 s fade hide the boss about 6
    // s after the shot.
    Invoke([this] { BossOff(); }, 4.0f);
}

void MovementController::BossOff() {
    if (portal) portal->SetActive(false);
    if (moleBoss && moleBoss->transform().childCount() > 3)
        moleBoss->transform().GetChild(3).gameObject().SetActive(false);
    if (matBoss2)
        Engine::DOColor(matBoss2, kBossHaloShown.WithAlpha(0.0f), 2.0f).SetEase(Engine::Ease::Linear);
    if (!matBoss) return;
    // The callback keeps its own reference and tests it again, as the boss may be gone when the
    // fade ends.
    Engine::Ref<Engine::GameObject> boss = moleBoss;
    Engine::DOColor(matBoss, kBossShown.WithAlpha(0.0f), 2.0f)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([boss] {
            if (boss) boss->SetActive(false);
        });
}

void MovementController::EndGame() {
    SetBossColours();
    if (!moleBoss) return;
    if (Engine::Transform* parent = moleBoss->transform().parent()) parent->SetLocalPosition(origin);
    moleBoss->SetActive(true);
    if (auto* animator = moleBoss->GetComponent<Engine::Animator>()) animator->Play("MoleIdle", -1, 0.0f);
}
