/*
 * Handles two kinds of callback. Trigger contacts with stars and diamonds give a sound, score and
 * a pickup effect, after which a coroutine readies the object for reuse. Named animation events
 * are looked up in a table and drive the animator or a particle effect.
 */
#include "gameplay/ControllManager.h"

#include <array>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/UIGamePlayController.h"

using Engine::GameObject;

void ControllManager::OnTriggerEnter(Engine::Collider& other) {
    GameObject& object = other.gameObject();
    bool diamond = object.CompareTag("Diamond");
    if (!diamond && !object.CompareTag("Star")) return;
    SoundManager::Play(diamond ? SoundEffect::Diamond : SoundEffect::Star);
    // Both kinds score 5; a diamond also counts as one diamond, reported with its world position.
    if (auto* screen = UIGamePlayController::Instance()) screen->AddScore(5);
    if (auto* screen = UIGamePlayController::Instance(); screen && diamond)
        screen->AddDiamond(1, object.transform().position());
    PickUp(object);
}

// Relies on the order of the children: child 0 holds the effect on its own first child, child 1 is
// the body to hide. With fewer than two children nothing is hidden.
void ControllManager::PickUp(GameObject& star) {
    Engine::Transform& root = star.transform();
    if (root.childCount() < 2) return;
    Engine::Transform& pickup = root.GetChild(0);
    if (pickup.childCount() > 0)
        if (auto* effect = pickup.GetChild(0).gameObject().GetComponent<Engine::ParticleSystem>())
            effect->Restart();
    Engine::Transform& body = root.GetChild(1);
    body.gameObject().SetActive(false);
    if (body.childCount() > 2) body.GetChild(2).gameObject().SetActive(false);
    StartCoroutine(HideStar(Engine::Ref<GameObject>(star)));
}

// The half second leaves the effect time to show. The body is switched on again before the whole
// object goes off, so that the object has its body when it is next activated.
Engine::Routine ControllManager::HideStar(Engine::Ref<GameObject> star) {
    co_await Engine::WaitForSeconds{0.5f};
    // The object may have been destroyed during the wait.
    if (!star) co_return;
    star->transform().GetChild(1).gameObject().SetActive(true);
    star->SetActive(false);  // back to the pool
}

// Time 0 restarts the state even when it is already playing.
void ControllManager::PlayFromStart(const char* state) {
    if (model) model->Play(state, 0, 0.0f);
}

void ControllManager::EventAnimDie() {
    PlayFromStart("player_die");
}

void ControllManager::EventAnimIdle() {
    PlayFromStart("player_idle");
}

void ControllManager::EventAnimJump() {
    PlayFromStart("player_jump");
}

void ControllManager::EventAnimFly() {
    Engine::Debug::Log("Animation Fly");
    if (model) model->SetTrigger("Fly");
}

void ControllManager::EventAnimFall() {
    Engine::Debug::Log("Animation Fall");
    if (model) model->SetTrigger("Fall");
}

void ControllManager::ShowEffectLaoXuong() {
    if (!fxXuong) return;
    // OffEffect leaves the object inactive, so it is activated before the effect restarts.
    fxXuong->gameObject().SetActive(true);
    fxXuong->Restart();
}

void ControllManager::OffEffect() {
    if (fxXuong) fxXuong->gameObject().SetActive(false);
}

// Returns true only when the name is in the table. The die and idle methods are not in it, so
// their names return false.
bool ControllManager::OnAnimationEvent(std::string_view name) {
    using Operation = void (ControllManager::*)();
    static constexpr std::array<std::pair<std::string_view, Operation>, 5> kEvents{{
        {"EventAnimJump", &ControllManager::EventAnimJump},
        {"EventAnimFly", &ControllManager::EventAnimFly},
        {"EventAnimFall", &ControllManager::EventAnimFall},
        {"ShowEffectLaoXuong", &ControllManager::ShowEffectLaoXuong},
        {"OffEffect", &ControllManager::OffEffect},
    }};
    for (const auto& [event, operation] : kEvents)
        if (event == name) {
            (this->*operation)();
            return true;
        }
    return false;
}
