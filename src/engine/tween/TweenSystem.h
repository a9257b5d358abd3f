#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/TransformWrite.h"
#include "engine/tween/TweenState.h"

namespace Engine {

// Advances every running tween once a frame, after routines and delayed calls, by the scaled frame
// time (or the real frame time for tweens set to real time). A tween made during a frame first moves
// in the next one.
//
// Most frames of most tweens are alike: a started, playing tween moves on inside its current loop.
// For those the system keeps a copy of the tween's frame state in dense arrays, in the tweens' order,
// and does the frame from there: the liveness test, the new position, the ease and, for the common
// transform properties, the write itself. Any other frame, and any change to the tween, goes through
// the tween (TweenState::Disarm).
class TweenSystem final : public EngineSystem {
public:
    ~TweenSystem() override;

    static TweenSystem& Current() { return Runtime::Current().System<TweenSystem>(); }

    void Add(std::shared_ptr<TweenState> tween);
    void AfterRoutines() override;

    // Ends the running tweens whose target is `key` (not those nested in sequences); how many.
    int Kill(const void* key, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const void* key) const;
    // Running root tweens and sequences.
    int activeCount() const;

private:
    friend class TweenState;

    // How an armed tween shows a frame: a transform write done here, or its own Render.
    enum class Armed : std::uint8_t { No, Write, Render };

    // The frame state of an armed tween inside one loop.
    struct Frame {
        const LiveFlag* flag;
        double position;
        double loopStart;
        // The frame is done here while the new position is short of this: the end of the loop, and a
        // little short of the tween's end, where completing takes the tween's own path.
        double limit;
        // The tween, when it has an update callback.
        TweenState* updates;
        float duration;
        Ease ease;
        bool backwards;  // an odd loop of a yoyo
        bool realTime;
        Armed armed = Armed::No;
    };

    // The frame of an armed tween short of its limit; false (nothing done) for any other.
    bool StepArmed(std::size_t i, float scaled, float unscaled) {
        Frame& f = frames_[i];
        if (f.armed == Armed::No || !f.flag->alive) return false;
        const double next = f.position + (f.realTime ? unscaled : scaled);
        if (!(next < f.limit)) return false;
        f.position = next;
        if (f.armed == Armed::Write)
            ApplyWrite(f, writes_[i]);
        else if (!Render(i, next))
            return true;
        // A Render that runs a setter of the game's may have grown the arrays: `f` is not used again.
        if (frames_[i].updates) FireUpdate(i);
        return true;
    }
    static void ApplyWrite(const Frame& f, const TransformWrite& write) {
        float t = static_cast<float>(f.position - f.loopStart) / f.duration;
        if (f.backwards) t = 1.0f - t;
        write.Apply(EaseValue(f.ease, t));
    }
    // An armed tween's own Render; false when it threw and ended its tween.
    bool Render(std::size_t i, double position);
    void FireUpdate(std::size_t i) {
        frames_[i].updates->FireUpdate();
        if (frames_[i].armed == Armed::No) SettleChanged(*tweens_[i]);
    }
    // After an update callback that changed its tween, and so took it off this path: ends its frame
    // as the tween itself would.
    static void SettleChanged(TweenState& tween);
    // Any frame, through the tween itself; arms it afterwards when it can be.
    void StepThrough(std::size_t i, int frame, float scaled, float unscaled);
    void Arm(std::size_t i);
    // Ends the copy of slot's frame state; the position it reached.
    double Disarm(std::size_t slot) {
        frames_[slot].armed = Armed::No;
        return frames_[slot].position;
    }
    double ArmedPosition(std::size_t slot) const { return frames_[slot].position; }
    // Asks for what the frame of the tween at `i` will read. Inline: out of line, the compiler takes a
    // function of nothing but prefetches for one without effect and drops the call.
    [[gnu::always_inline]] void Prefetch(std::size_t i) const;
    // Drops the entries in [kept, count): those dropped by a pass, before the ones added during it.
    void CloseUp(std::size_t kept, std::size_t count);

    // Ends every matching tween; the list may change under the callbacks that this fires.
    template <class Match>
    int KillWhere(Match match, bool complete);

    // Three arrays of one entry per tween, in the order the tweens were added.
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<Frame> frames_;
    std::vector<TransformWrite> writes_;
    bool advancing_ = false;
};

}  // namespace Engine
