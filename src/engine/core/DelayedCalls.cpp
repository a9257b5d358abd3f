/*
 * Keeps two lists, timed calls tied to a behaviour and posted actions, and drains both from Run. A
 * call is retired by emptying its action, and the entry itself is erased only at the end of Run,
 * so indexes stay valid while callbacks add or cancel calls.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"

namespace Engine {

void DelayedCalls::Invoke(MonoBehaviour& owner, std::function<void()> action, double now, int frame,
                          float delay, float repeatRate) {
    calls_.push_back({Ref<MonoBehaviour>(owner), &owner, std::move(action), now + delay, repeatRate, frame});
}

void DelayedCalls::Cancel(const MonoBehaviour& owner) {
    // Only cleared here: the list may be being walked.
    for (auto& call : calls_)
        if (call.ownerKey == &owner) call.action = nullptr;
}

// A one-off call has its action emptied before it runs, so from inside that action it no longer
// counts.
bool DelayedCalls::IsInvoking(const MonoBehaviour& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.ownerKey == &owner && c.action && c.owner; });
}

void DelayedCalls::Post(std::function<void()> action) {
    if (action) posted_.push_back(std::move(action));
}

void DelayedCalls::Run(int frame, double gameTime) {
    // Actions posted during this pass wait for the next frame.
    for (auto& action : std::exchange(posted_, {})) SafeCall(action);

    for (std::size_t i = 0; i < calls_.size(); ++i) {
        Call& call = calls_[i];
        if (!call.action || !call.owner) {
            call.action = nullptr;
            continue;
        }
        // The frame test holds back even a zero delay: asked for in frame 120, it runs in 121 at
        // the earliest.
        if (frame <= call.scheduledFrame || gameTime + kTimeTolerance < call.due) continue;
        auto action = call.action;  // the list may grow while it runs
        if (call.repeatRate > 0.0) {
            // Steps from the due time, not from now, so late frames don't add up: due at 2.0 with
            // a rate of 0.5 and run at 2.1, it is next due at 2.5.
            call.due += call.repeatRate;
            call.scheduledFrame = frame;
        } else {
            call.action = nullptr;
        }
        // The action may add calls and reallocate the list, so `call` must not be used from here
        // on.
        SafeCall(action);
    }
    std::erase_if(calls_, [](const Call& c) { return !c.action; });
}

void DelayedCalls::Clear() {
    calls_.clear();
    posted_.clear();
}

}  // namespace Engine
