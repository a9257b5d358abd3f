#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenState.h"

namespace Engine {

// A timeline of nested tweens and callbacks. Its own ease and loops act on the whole timeline; each
// nested tween is moved to the sequence's time minus its start, and only while the sequence's time
// passes through it, so that tweens later on the same property take over where earlier ones end.
class SequenceState final : public TweenState {
public:
    SequenceState();

    // Entries may only be added before the sequence first moves. False when refused.
    bool Insert(float at, const std::shared_ptr<TweenState>& tween);
    bool InsertCallback(float at, std::function<void()> callback);
    bool Append(const std::shared_ptr<TweenState>& tween) { return Insert(duration_, tween); }
    bool Join(const std::shared_ptr<TweenState>& tween) { return Insert(lastAppendAt_, tween); }
    bool AppendInterval(float interval);
    bool PrependInterval(float interval);

    // Alive while every nested tween's target is.
    bool TargetAlive() const override;
    void Deactivate() override;

protected:
    void Render(double position) override;

private:
    struct Entry {
        float at;
        std::shared_ptr<TweenState> tween;  // null for a callback
        std::function<void()> callback;
        float end() const { return tween ? at + tween->fullDuration() : at; }
    };

    bool CanChange() const;
    // Moves the nested entries through the timeline of one loop, forwards or backwards.
    void MoveTo(float from, float to);
    // The timeline position at a linear time inside `loop`, after the sequence's ease.
    float Timeline(int loop, float local) const { return EasedProgress(loop, local) * duration_; }

    std::vector<Entry> entries_;
    // Where the last tween was placed: Join puts the next one beside it.
    float lastAppendAt_ = 0.0f;
    int loop_ = 0;
    float timeline_ = 0.0f;
    // At the start of a loop entries exactly at the timeline's start are due too.
    bool atLoopStart_ = true;
};

}  // namespace Engine
