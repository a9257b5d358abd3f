#include "gameplay/OffPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"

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
