#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class MonoBehaviour;

// Calls made later on the main thread: a behaviour's Invoke and InvokeRepeating (on game time, only
// while the behaviour lives), and actions posted for the next frame.
class DelayedCalls {
public:
    // `action` after `delay` seconds of game time from `now`, then every `repeatRate` seconds when that
    // is above zero. Never in the frame it was asked in.
    void Invoke(MonoBehaviour& owner, std::function<void()> action, double now, int frame, float delay,
                float repeatRate);
    void Cancel(const MonoBehaviour& owner);
    bool IsInvoking(const MonoBehaviour& owner) const;
    // Runs in the next frame's Run.
    void Post(std::function<void()> action);

    // The posted actions, then every delayed call that is due at `gameTime`.
    void Run(int frame, double gameTime);
    void Clear();

private:
    struct Call {
        Ref<MonoBehaviour> owner;
        const MonoBehaviour* ownerKey;
        std::function<void()> action;
        double due;
        double repeatRate;
        int scheduledFrame;
    };

    std::vector<Call> calls_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace Engine
