#include "gameplay/OffPool.h"

void OffPool::OnEnable() {
    // A delay left from an earlier use must not cut this one short.
    CancelInvoke();
    if (!check) Invoke([this] { Off(); }, time);
}

void OffPool::OnDisable() {
    CancelInvoke();
}

void OffPool::Off() {
    gameObject().SetActive(false);
}

void OffPool::tatParent() {
    if (Engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
}
