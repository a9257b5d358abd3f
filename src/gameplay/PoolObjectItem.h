#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Engine {
struct Template;
class Transform;
}  // namespace Engine

// One kind of pooled object, as the scene configures it.
struct PoolObjectItem {
    std::string tagOfObject;  // the kind: the engine tag the template's root carries
    std::shared_ptr<Engine::Template> mainObjectPreb;
    Engine::Ref<Engine::Transform> parent;  // where copies are placed
    int count = 0;                          // copies made when the pool is filled
    bool isExtend = false;                  // a copy may be added when none of the kind is free
};
