#pragma once
#include <functional>
#include <memory>

#include "engine/tween/SequenceState.h"
#include "engine/tween/Tween.h"

namespace Engine {

// A handle to a sequence: tweens and callbacks on one timeline, built before the sequence first
// moves (in the frame it was made). Made with DOTween::Sequence(); ended handles do nothing.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceState> state);

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // Beside the tween added last (at the same start).
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& AppendInterval(float interval);
    // Moves everything later by `interval`.
    Sequence& PrependInterval(float interval);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

    // The settings of Tween, returning the sequence so that building can go on.
    Sequence& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Self(Tween::SetLoops(loops, type));
    }
    Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    Sequence& SetUpdate(bool independentOfTimeScale) {
        return Self(Tween::SetUpdate(independentOfTimeScale));
    }
    Sequence& SetTarget(const void* target) { return Self(Tween::SetTarget(target)); }
    Sequence& SetLink(const Object& object) { return Self(Tween::SetLink(object)); }
    Sequence& OnStart(std::function<void()> callback) { return Self(Tween::OnStart(std::move(callback))); }
    Sequence& OnUpdate(TweenCallback callback) { return Self(Tween::OnUpdate(std::move(callback))); }
    Sequence& OnComplete(std::function<void()> callback) {
        return Self(Tween::OnComplete(std::move(callback)));
    }

private:
    Sequence& Self(Tween&) { return *this; }
    SequenceState* Building() const;
};

}  // namespace Engine
