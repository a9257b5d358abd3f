/*
 * Answers a collider tagged Player by passing this object's position to the GameManager, then
 * switches the object off. With no GameManager, the sound and the switching off still happen.
 */
#include "gameplay/TriggerRocket.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "gameplay/GameManager.h"
#include "gameplay/catalogue/SoundManager.h"

void TriggerRocket::OnTriggerEnter(Engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    SoundManager::Play(SoundEffect::Rocket);
    if (GameManager* round = GameManager::Instance()) round->ShootRocket(transform().position());
    gameObject().SetActive(false);
}
