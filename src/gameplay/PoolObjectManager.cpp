/*
 * Fills a pool with inactive copies of configured templates and hands out the first inactive one
 * whose tag matches. Nothing records a copy as taken: it counts as free until the caller activates
 * it, so two requests with no activation between them return the same object. StartPooling and
 * on-demand growth both go through MakeCopy.
 */
#include "gameplay/PoolObjectManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

void PoolObjectManager::Awake() {
    if (instance && instance.get() != this) {
        Engine::Destroy(*this);
        return;
    }
    instance = this;
}

Engine::GameObject& PoolObjectManager::MakeCopy(const PoolObjectItem& item) {
    Engine::GameObject& copy = Engine::Instantiate(*item.mainObjectPreb, item.parent.get());
    // Deactivated before it is listed, since the search treats an inactive copy as free.
    copy.SetActive(false);
    listPoolObject.emplace_back(copy);
    return copy;
}

void PoolObjectManager::StartPooling() {
    for (const PoolObjectItem& item : listPoolItem) {
        if (!item.mainObjectPreb) continue;
        for (int i = 0; i < item.count; ++i) MakeCopy(item);
    }
}

Engine::GameObject* PoolObjectManager::GetNextObjectPooling(std::string_view Tag) {
    for (const auto& ref : listPoolObject) {
        Engine::GameObject* object = ref.get();
        if (object && !object->activeInHierarchy() && object->CompareTag(Tag)) return object;
    }
    for (const PoolObjectItem& item : listPoolItem)
        if (item.tagOfObject == Tag && item.isExtend && item.mainObjectPreb) return &MakeCopy(item);
    return nullptr;
}
