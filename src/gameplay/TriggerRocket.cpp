#include "gameplay/TriggerRocket.h"

#include "gameplay/GameManager.h"
#include "gameplay/catalogue/SoundManager.h"

void TriggerRocket::OnTriggerEnter(Engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    SoundManager::Play(SoundEffect::Rocket);
    if (GameManager* round = GameManager::Instance()) round->ShootRocket(transform().position());
    gameObject().SetActive(false);
}
