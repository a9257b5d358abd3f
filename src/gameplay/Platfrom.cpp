/*
 * Resets a platform's effects when it is switched on and runs its timed hit sequence, which puts
 * the normal face back before switching the object off, since enabling resets only the effects.
 */
#include "gameplay/Platfrom.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "gameplay/MoveToLeftRight.h"

void Platfrom::OnEnable() {
    // With four effects, 0 to 2 go off and 3 goes on.
    for (std::size_t i = 0; i < _effects.size(); ++i) ShowEffect(i, i + 1 == _effects.size());
}

void Platfrom::ShowEffect(std::size_t index, bool on) {
    if (index < _effects.size() && _effects[index]) _effects[index]->gameObject().SetActive(on);
}

// `index` picks one of the two textures, so it must be 0 or 1.
void Platfrom::ShowFace(int index) {
    if (!_moleObj) return;
    if (auto* renderer = _moleObj->GetComponent<Engine::MeshRenderer>())
        renderer->material()->SetMainTexture(_moleTexture[index]);
}

void Platfrom::HideAndRunAniation() {
    StartCoroutine(Timer_HideAndRunAni(0.5f));
}

// With `time` at 0.5 the waits add up to 0.1 + 0.4 + 0.5 = 1 s.
Engine::Routine Platfrom::Timer_HideAndRunAni(float time) {
    // A platform moving sideways stops where it was hit, so the sequence plays at the landing
    // place.
    if (auto* motion = GetComponent<MoveToLeftRight>()) motion->isMove = false;
    ShowEffect(3, false);
    ShowEffect(0, true);
    ShowEffect(1, true);
    ShowFace(1);
    co_await Engine::WaitForSeconds{0.1f};

    ShowEffect(2, true);
    if (_platformAni) _platformAni->Play("mole_hit", -1, 0.0f);
    co_await Engine::WaitForSeconds{0.4f};

    if (triggerGround) {
        triggerGround->gameObject().SetActive(true);
        triggerGround->Restart();
    }
    co_await Engine::WaitForSeconds{time};

    ShowFace(0);
    // The burst goes off before the platform: switching the platform off ends this routine.
    if (triggerGround) triggerGround->gameObject().SetActive(false);
    gameObject().SetActive(false);
}
