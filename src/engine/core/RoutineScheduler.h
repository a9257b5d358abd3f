#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace Engine {

// Runs started routines: resumes each one in the first frame its wait is over.
class RoutineScheduler {
public:
    Coroutine Start(MonoBehaviour& owner, Routine routine);
    void Stop(const Coroutine& routine);
    void StopAll(const MonoBehaviour* owner);
    // Resumes every routine whose wait is over in this frame.
    void Tick(int frame, double gameTime, double realTime);
    void Clear();
    std::size_t count() const { return states_.size(); }

private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);

    std::vector<std::shared_ptr<RoutineState>> states_;
};

}  // namespace Engine
