#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Frame times are summed in floats: a tween within this of its end (or of its delay) is there.
constexpr float kTimeEpsilon = static_cast<float>(kTimeTolerance);

}  // namespace

TweenState::TweenState(float duration)
    : duration_(duration > 0.0f ? duration : 0.0f), createdFrame_(Runtime::Current().frameCount()) {}

void TweenState::SetTarget(TweenTarget target) {
    target_ = std::move(target);
}

float TweenState::fullDuration() const {
    // A tween of no length has nothing to repeat.
    if (duration_ <= 0.0f) return 0.0f;
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops < 1 ? 1 : loops);
}

bool TweenState::TargetAlive() const {
    if (target_.flag && !target_.flag->alive) return false;
    if (target_.owned && target_.owner.expired()) return false;
    for (auto& link : links_)
        if (!link->alive) return false;
    return true;
}

void TweenState::Advance(float deltaTime) {
    if (!active_ || !playing_) return;
    if (!TargetAlive()) {
        Deactivate();
        return;
    }
    if (!started_ && delayElapsed_ < delay) {
        delayElapsed_ += deltaTime;
        if (delayElapsed_ + kTimeEpsilon < delay) return;
        // The part of the frame after the delay ran out counts as tween time.
        deltaTime = std::max(0.0f, delayElapsed_ - delay);
        delayElapsed_ = delay;
    }
    const double full = fullDuration();
    const double next = position_ + deltaTime;
    Goto(next + kTimeEpsilon < full ? next : full);
    if (complete_) Deactivate();
}

void TweenState::Goto(double position) {
    if (!active_) return;
    if (!started_) {
        started_ = true;
        Startup();
        Fire(onStart);
        if (!active_) return;
    }
    position_ = position;
    Render(position);
    Fire(onUpdate);
    if (!active_) return;
    if (position_ < fullDuration()) {
        complete_ = false;
    } else if (!complete_) {
        complete_ = true;
        Fire(onComplete);
    }
}

void TweenState::Kill(bool complete) {
    if (!active_) return;
    if (complete && !complete_ && TargetAlive()) {
        double end = fullDuration();
        if (std::isinf(end)) end = std::max(std::ceil(position_ / duration_), 1.0) * duration_;
        Goto(end);
        // An endless tween stopped at the end of a loop is complete all the same.
        if (active_ && !complete_) {
            complete_ = true;
            Fire(onComplete);
        }
    }
    Deactivate();
}

void TweenState::MarkSequenced() {
    sequenced_ = true;
    if (loops < 0) loops = 1;
}

void TweenState::SplitLoops(double position, int& loop, float& local) const {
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
    // A position on a loop boundary shows the end of the loop just finished: loop k covers
    // (k × duration, (k + 1) × duration]. Positions mostly stay in the loop found last.
    const double start = static_cast<double>(lastLoop_) * duration_;
    if (position > start && position <= start + duration_) {
        loop = lastLoop_;
        local = static_cast<float>(position - start);
        return;
    }
    double whole = position > 0.0 ? std::ceil(position / duration_) - 1.0 : 0.0;
    loop = lastLoop_ = static_cast<int>(whole);
    local = static_cast<float>(position - whole * duration_);
}

float TweenState::EasedProgress(int loop, float local) const {
    float t = duration_ > 0.0f ? local / duration_ : 1.0f;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
    return EaseValue(ease, t);
}

// The callback may replace itself or end its tween while it runs: it is moved out of its place (no
// copy, no allocation) for the call and put back unless it was replaced.
void TweenState::Fire(std::function<void()>& callback) {
    if (!callback) return;
    std::function<void()> running = std::move(callback);
    SafeCall(running, "A tween callback");
    if (!callback) callback = std::move(running);
}

}  // namespace Engine
