#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace Engine {

// How a looping tween goes on after each loop: from its start again, or back and forth.
enum class LoopType { Restart, Yoyo };

// What a tween works on: the key that DOTween::Kill(target) matches, and what must stay alive for the
// tween to go on (an engine object's live flag, the owner of a shared asset).
struct TweenTarget {
    const void* key = nullptr;
    std::shared_ptr<LiveFlag> flag;
    std::weak_ptr<const void> owner;
    bool owned = false;
};

// The running state behind a Tween handle: timing, loops, callbacks and liveness. A root tween is
// advanced by the TweenSystem; a tween nested in a sequence is moved by its sequence instead.
class TweenState {
public:
    explicit TweenState(float duration);
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    // Settings.
    Ease ease = kDefaultEase;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;
    bool realTime = false;

protected:
    float duration_;

private:
    // What every frame reads comes first, together in one cache line.
    double position_ = 0.0;
    float delayElapsed_ = 0.0f;
    int createdFrame_;
    // The loop SplitLoops found last, which the next position is most likely in.
    mutable int lastLoop_ = 0;
    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool sequenced_ = false;
    TweenTarget target_;
    std::vector<std::shared_ptr<LiveFlag>> links_;

public:
    std::function<void()> onUpdate, onStart, onComplete;

    void SetTarget(TweenTarget target);
    // Changes what Kill(target) matches, keeping what the tween depends on.
    void SetTargetKey(const void* key) { target_.key = key; }
    void AddLink(std::shared_ptr<LiveFlag> flag) { links_.push_back(std::move(flag)); }
    const void* targetKey() const { return target_.key; }

    float duration() const { return duration_; }
    // Every loop; infinite for endless loops.
    float fullDuration() const;
    // Seconds played (every loop counted); kept in double so that endless tweens stay exact.
    double position() const { return position_; }
    bool active() const { return active_; }
    bool playing() const { return playing_; }
    void SetPlaying(bool playing) { playing_ = playing; }
    bool started() const { return started_; }
    bool complete() const { return complete_; }
    bool sequenced() const { return sequenced_; }
    int createdFrame() const { return createdFrame_; }

    // False once the target or a linked object is gone: the tween must end without touching them.
    virtual bool TargetAlive() const;
    // A root's frame: waits out the delay, then moves on by `deltaTime`; ends the tween when done.
    void Advance(float deltaTime);
    // Moves to `position` (seconds, every loop counted) and fires the callbacks that are due.
    void Goto(double position);
    // Ends the tween; with `complete`, first jumps to its end (the end of the current loop when it
    // loops forever) and fires OnComplete.
    void Kill(bool complete);
    // Ends the tween at once, with no callback and without touching the target; a sequence ends its
    // nested tweens with it.
    virtual void Deactivate() { active_ = false; }
    // Taken over by a sequence: no longer advanced by itself, endless loops count once.
    void MarkSequenced();

protected:
    // Captures the start values, when the tween first moves.
    virtual void Startup() {}
    // Shows the state at `position`.
    virtual void Render(double position) = 0;
    // Splits a position into a loop index and the linear time inside that loop.
    void SplitLoops(double position, int& loop, float& local) const;
    // Eased progress in [0, 1] (Back eases overshoot) inside `loop`, yoyo loops running backwards.
    float EasedProgress(int loop, float local) const;
    // Runs a game callback; a throw is logged and does not stop the other tweens.
    static void Fire(std::function<void()>& callback);
};

}  // namespace Engine
