/*
 * Reports a behaviour's teardown, its own or its object's, and switches it on or off.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

bool Behaviour::beingDestroyed() const {
    return destroying_ || gameObject().destroying_;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake only the flag changes.
    if (awoken_) Runtime::Current().RefreshEnabled(*this);
}

}  // namespace Engine
