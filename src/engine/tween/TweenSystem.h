#pragma once
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenState.h"

namespace Engine {

// Advances every running tween once a frame, after routines and delayed calls, by the scaled frame
// time (or the real frame time for tweens set to real time). A tween made during a frame first moves
// in the next one.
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
    // Ends every matching tween; the list may change under the callbacks that this fires.
    template <class Match>
    int KillWhere(Match match, bool complete);

    std::vector<std::shared_ptr<TweenState>> tweens_;
    bool advancing_ = false;
};

}  // namespace Engine
