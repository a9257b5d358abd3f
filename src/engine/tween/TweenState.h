#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"

namespace Engine {

class TweenSystem;
struct TransformWrite;

// How a looping tween goes on after each loop: from its start again, or back and forth.
enum class LoopType : std::uint8_t { Restart, Yoyo };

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
//
// While a root tween runs inside one loop, untouched, the tween system moves it from a copy of its
// frame state (the tween is "armed"): the position then lives in that copy. Whatever changes the tween
// first calls Disarm(), which brings the position back and leaves the next frame to Advance.
class TweenState {
    // Frame times are summed in floats: a tween within this of its end (or of its delay) is there.
    static constexpr float kStepEpsilon = static_cast<float>(kTimeTolerance);

public:
    explicit TweenState(float duration);
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    // Settings; change them only after Disarm().
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;

private:
    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool sequenced_ = false;
    // Alive exactly while `flag_` is (or always, without one): no owner, links or nested tweens.
    bool plainLife_ = true;
    bool armed_ = false;
    // The update callback is running; it was replaced meanwhile.
    bool updating_ = false;
    bool updateReplaced_ = false;

public:
    int loops = 1;  // -1: forever
    float delay = 0.0f;

protected:
    float duration_;

private:
    // Called every frame; in the first cache line of the tween, with what its call reads.
    TweenCallback onUpdate_;
    double position_ = 0.0;
    int createdFrame_;
    // The loop SplitLoops found last, which the next position is most likely in.
    mutable int lastLoop_ = 0;
    // The target's live flag, held by the cold part.
    const LiveFlag* flag_ = nullptr;
    // What Kill(target) matches.
    const void* key_ = nullptr;
    // Where the frame state is copied to while armed.
    TweenSystem* system_ = nullptr;
    std::size_t slot_ = 0;

    // What only the start, the end, kills and queries read, kept apart.
    struct Cold {
        TweenTarget target;
        std::vector<std::shared_ptr<LiveFlag>> links;
        std::function<void()> onStart, onComplete;
        // An update callback set while the update callback ran, to be put in place after it.
        TweenCallback nextUpdate;
        float delayElapsed = 0.0f;
    };
    std::unique_ptr<Cold> cold_;

public:
    std::function<void()>& onStart() { return cold_->onStart; }
    std::function<void()>& onComplete() { return cold_->onComplete; }
    void SetOnUpdate(TweenCallback callback);

    void SetTarget(TweenTarget target);
    // Changes what Kill(target) matches, keeping what the tween depends on.
    void SetTargetKey(const void* key) { key_ = key; }
    void AddLink(std::shared_ptr<LiveFlag> flag) {
        cold_->links.push_back(std::move(flag));
        plainLife_ = false;
    }
    const void* targetKey() const { return key_; }

    float duration() const { return duration_; }
    // Every loop; infinite for endless loops.
    float fullDuration() const {
        // A tween of no length has nothing to repeat.
        if (duration_ <= 0.0f) return 0.0f;
        if (loops < 0) return std::numeric_limits<float>::infinity();
        return duration_ * static_cast<float>(loops < 1 ? 1 : loops);
    }
    // Seconds played (every loop counted); kept in double so that endless tweens stay exact.
    double position() const { return armed_ ? ArmedPosition() : position_; }
    bool active() const { return active_; }
    bool playing() const { return playing_; }
    void SetPlaying(bool playing) { playing_ = playing; }
    bool started() const { return started_; }
    bool complete() const { return complete_; }
    bool sequenced() const { return sequenced_; }
    int createdFrame() const { return createdFrame_; }

    // False once the target or a linked object is gone: the tween must end without touching them.
    virtual bool TargetAlive() const;
    // Takes the tween off the tween system's fast path (see the class comment); a no-op otherwise.
    void Disarm() {
        if (armed_) DisarmNow();
    }
    // A root's frame: waits out the delay, then moves on by `deltaTime`; ends the tween when done.
    void Advance(float deltaTime);
    // Moves to `position` (seconds, every loop counted) and fires the callbacks that are due.
    void Goto(double position);
    // Ends the tween; with `complete`, first jumps to its end (the end of the current loop when it
    // loops forever) and fires OnComplete.
    void Kill(bool complete);
    // Ends the tween at once, with no callback and without touching the target; a sequence ends its
    // nested tweens with it.
    virtual void Deactivate() {
        Disarm();
        active_ = false;
    }
    // Taken over by a sequence: no longer advanced by itself, endless loops count once.
    void MarkSequenced();

    // The transform write the tween system may do in place of Render, or null.
    virtual const TransformWrite* directWrite() const { return nullptr; }

protected:
    // Captures the start values, when the tween first moves.
    virtual void Startup() {}
    // Shows the state at `position`.
    virtual void Render(double position) = 0;
    // Splits a position into a loop index and the linear time inside that loop.
    void SplitLoops(double position, int& loop, float& local) const {
        // A position on a loop boundary shows the end of the loop just finished: loop k covers
        // (k × duration, (k + 1) × duration]. Positions mostly stay in the loop found last.
        const double start = static_cast<double>(lastLoop_) * duration_;
        if (position > start && position <= start + duration_ && position < fullDuration()) {
            loop = lastLoop_;
            local = static_cast<float>(position - start);
            return;
        }
        SplitLoopsAnew(position, loop, local);
    }
    void SplitLoopsAnew(double position, int& loop, float& local) const;
    // Eased progress in [0, 1] (Back eases overshoot) inside `loop`, yoyo loops running backwards.
    float EasedProgress(int loop, float local) const {
        float t = duration_ > 0.0f ? local / duration_ : 1.0f;
        if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
        return EaseValue(ease, t);
    }
    // The eased progress at a position (every loop counted).
    float EasedProgressAt(double position) const {
        int loop = 0;
        float local = 0.0f;
        SplitLoops(position, loop, local);
        return EasedProgress(loop, local);
    }
    // After the callbacks of a move: complete when at the end (firing OnComplete once), else not.
    void Settle() {
        if (!active_) return;
        if (position_ < fullDuration())
            complete_ = false;
        else if (!complete_)
            Complete();
    }
    void Complete();
    // Not alive exactly while the target's flag is (a sequence depends on its nested tweens too).
    void MarkLifeShared() { plainLife_ = false; }
    // Runs a game callback; a throw is logged and does not stop the other tweens. The callback may
    // replace itself or end its tween while it runs: it is moved out of its place (no copy, no
    // allocation) for the call and put back unless it was replaced.
    static void Fire(std::function<void()>& callback);
    // Runs the update callback, in place: one set meanwhile waits for the end of the call. Inline: it
    // runs every frame. A frame that the callback causes (its tween killed with completion) does not
    // run it again.
    void FireUpdate() {
        if (!onUpdate_ || updating_) return;
        updating_ = true;
        SafeCall(onUpdate_, "A tween callback");
        updating_ = false;
        if (updateReplaced_) TakeNextUpdate();
    }

private:
    friend class TweenSystem;
    void DisarmNow();
    void TakeNextUpdate();
    double ArmedPosition() const;
};

}  // namespace Engine
