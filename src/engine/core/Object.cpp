/*
 * Hands out instance ids counting up from 1, with an atomic counter so that threads creating
 * objects get different ones.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace Engine {

int Object::NextId() {
    static std::atomic<int> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Engine
