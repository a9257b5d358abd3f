#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenState.h"

namespace Engine {

// A handle to a running tween. It stays safe to use after the tween ended: every operation on an
// ended (or empty) handle does nothing, and the queries answer false.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

    Tween& SetEase(Ease ease);
    // `loops` = -1 loops forever. Not once the tween is in a sequence.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds to wait before the tween starts; only before it has started.
    Tween& SetDelay(float seconds);
    // True: advance by real time, unaffected by the time scale.
    Tween& SetUpdate(bool independentOfTimeScale);
    // What DOTween::Kill(target) and IsTweening match.
    Tween& SetTarget(const void* target);
    // Ends the tween quietly once `object` is destroyed: link it to whatever its callbacks use.
    Tween& SetLink(const Object& object);
    Tween& OnStart(std::function<void()> callback);
    // Runs every frame the tween moves; a small callable (most lambdas) is kept inside the tween.
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnComplete(std::function<void()> callback);

    // With `complete`, jumps to the end and runs OnComplete first. A tween in a sequence is ended,
    // paused and played with its sequence only.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // Not yet ended: neither complete nor killed.
    bool IsActive() const { return state_ && state_->active(); }
    bool IsPlaying() const { return IsActive() && state_->playing(); }
    bool IsComplete() const { return state_ && state_->complete(); }
    // Seconds of one loop, or of every loop (infinite when it loops forever).
    float Duration(bool includeLoops = true) const;
    // Seconds played so far (delay not counted).
    float Elapsed() const { return state_ ? static_cast<float>(state_->position()) : 0.0f; }

    const std::shared_ptr<TweenState>& state() const { return state_; }

private:
    // The state, to be changed, while the tween has not ended: taken off the tween system's fast path,
    // which the next frame puts it back on.
    TweenState* Live() const {
        if (!IsActive()) return nullptr;
        state_->Disarm();
        return state_.get();
    }

    std::shared_ptr<TweenState> state_;
};

}  // namespace Engine
