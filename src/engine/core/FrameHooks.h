#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

// Per-frame work of the platform services a host provides or substitutes (SDK callbacks that are due,
// a drop folder to poll). Each service adds a hook when it is made; the hooks run once a frame after
// routines and delayed calls, in the order they were added, for the life of the runtime.
class FrameHooks final : public EngineSystem {
public:
    using Id = std::uint64_t;

    Id Add(std::function<void()> hook);
    // Safe from inside a hook: a removed hook is skipped for the rest of the pass.
    void Remove(Id id);
    void AfterRoutines() override;

private:
    std::vector<std::pair<Id, std::function<void()>>> hooks_;
    Id next_ = 1;
};

}  // namespace Engine
