/*
 * Two scenery chunks take turns: once the carrier passes the end of chunk number indexMap, that
 * chunk jumps two lengths ahead. With a length of 100, the first one moves to z 200 when the
 * carrier reaches 100.
 */
#include "gameplay/EvironmentController.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

void EvironmentController::Update() {
    if (!_movement || _movement->position().z < _positionChangeMap * static_cast<float>(indexMap + 1)) return;
    Engine::Transform* chunk = _maps[static_cast<std::size_t>(indexMap % 2)].get();
    if (chunk) {
        Engine::GameObject* hidden = !check && indexOff >= 0 && indexOff < chunk->childCount()
                                         ? &chunk->GetChild(indexOff).gameObject()
                                         : nullptr;
        if (hidden) hidden->SetActive(false);
        Engine::Vector3 at = chunk->localPosition();
        at.z = _positionChangeMap * static_cast<float>(indexMap + 2);
        chunk->SetLocalPosition(at);
        if (hidden) hidden->SetActive(true);
    }
    // Counted even when the chunk is missing, so the turn still passes to the other one.
    ++indexMap;
}
