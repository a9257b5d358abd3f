/*
 * Answers a collider tagged Player with a sound, an explosion at the bomb's position and a camera
 * shake, and switches the bomb off. Other colliders are ignored. The explosion and the shake are
 * skipped when no template or no CameraShake exists.
 */
#include "gameplay/TriggerBomb.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "gameplay/CameraShake.h"
#include "gameplay/catalogue/SoundManager.h"

void TriggerBomb::OnTriggerEnter(Engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    SoundManager::Play(SoundEffect::Bomb);
    if (fxBomb) Engine::Instantiate(*fxBomb, transform().position(), Engine::IdentityRotation());
    gameObject().SetActive(false);
    if (CameraShake* shake = CameraShake::Instance()) shake->Shake();
}
