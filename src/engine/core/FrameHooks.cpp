#include "engine/core/FrameHooks.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace Engine {

FrameHooks::Id FrameHooks::Add(std::function<void()> hook) {
    hooks_.emplace_back(next_, std::move(hook));
    return next_++;
}

void FrameHooks::Remove(Id id) {
    for (auto& [hookId, hook] : hooks_)
        if (hookId == id) hook = nullptr;
}

void FrameHooks::AfterRoutines() {
    // Hooks added during the pass run from the next frame.
    const std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto hook = hooks_[i].second;  // the list may grow while it runs
        if (hook) SafeCall(hook);
    }
    std::erase_if(hooks_, [](const auto& entry) { return !entry.second; });
}

}  // namespace Engine
