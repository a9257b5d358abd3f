#include "gameplay/TriggerBomb.h"

#include "gameplay/CameraShake.h"
#include "gameplay/catalogue/SoundManager.h"

void TriggerBomb::OnTriggerEnter(Engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    SoundManager::Play(SoundEffect::Bomb);
    if (fxBomb) Engine::Instantiate(*fxBomb, transform().position(), Engine::IdentityRotation());
    gameObject().SetActive(false);
    if (CameraShake* shake = CameraShake::Instance()) shake->Shake();
}
