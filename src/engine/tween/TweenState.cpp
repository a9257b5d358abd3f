/*
 * Moves a tween through its life. Advance checks the target, waits out the delay and calls Goto,
 * which starts the tween once, renders, fires the update callback and settles completion.
 * Callbacks may kill the tween they belong to, so active_ is tested again after them.
 */
#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {

TweenState::TweenState(float duration)
    : duration_(duration > 0.0f ? duration : 0.0f),
      createdFrame_(Runtime::Current().frameCount()),
      cold_(std::make_unique<Cold>()) {}

void TweenState::SetTarget(TweenTarget target) {
    cold_->target = std::move(target);
    // A raw copy for quick reading; the shared pointer in the cold part keeps it valid, so both
    // must change together.
    flag_ = cold_->target.flag.get();
    key_ = cold_->target.key;
    if (cold_->target.owned) plainLife_ = false;
}

bool TweenState::TargetAlive() const {
    if (cold_->target.flag && !cold_->target.flag->alive) return false;
    // An empty weak pointer also counts as expired, so `owned` tells a lost owner from none at
    // all.
    if (cold_->target.owned && cold_->target.owner.expired()) return false;
    for (auto& link : cold_->links)
        if (!link->alive) return false;
    return true;
}

void TweenState::Advance(float deltaTime) {
    if (!active_ || !playing_) return;
    if (!TargetAlive()) {
        Deactivate();
        return;
    }
    if (!started_ && cold_->delayElapsed < delay) {
        cold_->delayElapsed += deltaTime;
        // With a delay of 0.5, 0.4 already waited and a frame of 0.25, the tween moves on by 0.15.
        if (cold_->delayElapsed + kStepEpsilon < delay) return;
        // The part of the frame after the delay ran out counts as tween time.
        deltaTime = std::max(0.0f, cold_->delayElapsed - delay);
        cold_->delayElapsed = delay;
    }
    const double full = fullDuration();
    const double next = position_ + deltaTime;
    Goto(next + kStepEpsilon < full ? next : full);
    // Done here and not in Goto, because a sequence may move a completed nested tween back.
    if (complete_) Deactivate();
}

void TweenState::Goto(double position) {
    if (!active_) return;
    Disarm();
    if (!started_) {
        // Set before the callback, so that a Goto it causes does not start the tween again.
        started_ = true;
        Startup();
        Fire(cold_->onStart);
        if (!active_) return;
    }
    position_ = position;
    Render(position);
    FireUpdate();
    Settle();
}

void TweenState::Complete() {
    complete_ = true;
    Fire(cold_->onComplete);
}

void TweenState::Kill(bool complete) {
    if (!active_) return;
    Disarm();
    if (complete && !complete_ && TargetAlive()) {
        double end = fullDuration();
        // With loops of 1 second, position 2.5 ends at 3, and position 0 at 1.
        if (std::isinf(end)) end = std::max(std::ceil(position_ / duration_), 1.0) * duration_;
        Goto(end);
        // An endless tween stopped at the end of a loop is complete all the same.
        if (active_ && !complete_) Complete();
    }
    Deactivate();
}

void TweenState::SetOnUpdate(TweenCallback callback) {
    // Assigning onUpdate_ during its own call would destroy the callable that is running.
    if (!updating_) {
        onUpdate_ = std::move(callback);
        return;
    }
    cold_->nextUpdate = std::move(callback);
    updateReplaced_ = true;
}

void TweenState::TakeNextUpdate() {
    onUpdate_ = std::move(cold_->nextUpdate);
    cold_->nextUpdate = nullptr;
    updateReplaced_ = false;
}

void TweenState::Fire(std::function<void()>& callback) {
    if (!callback) return;
    std::function<void()> running = std::move(callback);
    SafeCall(running, "A tween callback");
    if (!callback) callback = std::move(running);
}

void TweenState::DisarmNow() {
    position_ = system_->Disarm(slot_);
    armed_ = false;
}

double TweenState::ArmedPosition() const {
    return system_->ArmedPosition(slot_);
}

void TweenState::MarkSequenced() {
    sequenced_ = true;
    // An endless tween would have no finite end in the sequence.
    if (loops < 0) loops = 1;
}

void TweenState::SplitLoopsAnew(double position, int& loop, float& local) const {
    if (duration_ <= 0.0f) {
        loop = 0;
        local = 0.0f;
        return;
    }
    if (position >= fullDuration()) {
        loop = (loops < 1 ? 1 : loops) - 1;
        local = duration_;
        return;
    }
    // With loops of 2 seconds, position 4 gives loop 1 at local time 2, and position 5 gives loop
    // 2 at 1.
    double whole = position > 0.0 ? std::ceil(position / duration_) - 1.0 : 0.0;
    loop = lastLoop_ = static_cast<int>(whole);
    local = static_cast<float>(position - whole * duration_);
}

}  // namespace Engine
