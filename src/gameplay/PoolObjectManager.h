#pragma once
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "gameplay/PoolObjectItem.h"

// The play scene's object pool. An object is free while it is not active in the scene; a user takes a
// free one, places it and switches it on, and gives it back by switching it off. Copies are never
// destroyed by the pool.
class PoolObjectManager : public Engine::MonoBehaviour {
public:
    // The live pool; empty when none, or once it is destroyed with its scene.
    static PoolObjectManager* Instance() { return instance.get(); }

    std::vector<PoolObjectItem> listPoolItem;
    std::vector<Engine::Ref<Engine::GameObject>> listPoolObject;  // every copy, in creation order

    // A second pool removes itself (the component only).
    void Awake() override;

    // Makes every configured copy, switched off, in configuration order.
    void StartPooling();
    // A free object of the kind, still switched off; a new copy when none is free and an item of the
    // kind may grow; null otherwise.
    Engine::GameObject* GetNextObjectPooling(std::string_view Tag);

private:
    Engine::GameObject& MakeCopy(const PoolObjectItem& item);

    static inline Engine::Ref<PoolObjectManager> instance;
};
