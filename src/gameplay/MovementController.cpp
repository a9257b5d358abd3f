#include "gameplay/MovementController.h"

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

namespace {

constexpr Engine::Color kBossShown{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color kBossHaloShown{190.0f / 255.0f, 182.0f / 255.0f, 182.0f / 255.0f, 112.0f / 255.0f};

}  // namespace

void MovementController::Start() {
    if (auto* round = GameManager::Instance()) _gameSpeed = round->GameSpeed();
    _rig = GetComponent<Engine::Rigidbody>();
    if (_rig) _rig->SetUseGravity(false);
    if (moleBoss && moleBoss->transform().parent()) origin = moleBoss->transform().parent()->localPosition();
}

void MovementController::StartMovement() {
    if (_rig) _rig->SetVelocity({0.0f, 0.0f, _gameSpeed});
}

void MovementController::StopMovement() {
    if (_rig) _rig->SetVelocity({0.0f, 0.0f, 0.0f});
}

void MovementController::ChangeSpeedMovemnt(float speed, bool isMove) {
    _gameSpeed = speed;
    if (_rig) _rig->SetVelocity({0.0f, 0.0f, isMove ? speed : 0.0f});
}

void MovementController::SetBossColours() {
    if (matBoss) matBoss->SetColor(kBossShown);
    if (matBoss2) matBoss2->SetColor(kBossHaloShown);
}

void MovementController::AppearBoss(const Engine::Vector3& targetShoot) {
    target = targetShoot;
    SetBossColours();
    if (portal) portal->SetActive(true);
    if (moleBoss) moleBoss->SetActive(true);
}

void MovementController::Shoot() {
    if (fxShoot) {
        Engine::GameObject& shot = Engine::Instantiate(*fxShoot, parentLaser.get());
        int muzzle = checkDirection ? 1 : 0;
        checkDirection = !checkDirection;
        if (arrayPosShoot[muzzle]) shot.transform().SetPosition(arrayPosShoot[muzzle]->position());
        if (auto* mover = shot.GetComponent<Engine::ProjectileMover>()) mover->FlyTo(target);
        shot.SetActive(true);
    }
    Invoke([this] { BossOff(); }, 4.0f);
}

void MovementController::BossOff() {
    if (portal) portal->SetActive(false);
    if (moleBoss && moleBoss->transform().childCount() > 3)
        moleBoss->transform().GetChild(3).gameObject().SetActive(false);
    if (matBoss2)
        Engine::DOColor(matBoss2, kBossHaloShown.WithAlpha(0.0f), 2.0f).SetEase(Engine::Ease::Linear);
    if (!matBoss) return;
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
