/*
 * Changes a tween's state through its handle. The setters and controls go through Live(), which
 * gives null for an empty or ended handle and otherwise disarms the tween, so that a change is not
 * missed by the tween system's copy. Setters return the handle for chaining even when they did
 * nothing.
 */
#include "engine/tween/Tween.h"

namespace Engine {

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = Live()) s->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // A nested tween's length is fixed by its place in the sequence.
    if (auto* s = Live(); s && !s->sequenced()) {
        // Zero is kept as it is, but fullDuration counts it as one loop.
        s->loops = loops < 0 ? -1 : loops;
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* s = Live(); s && !s->started()) s->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
    if (auto* s = Live()) s->realTime = independentOfTimeScale;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    // Only the key changes: the tween still ends with the target it was launched for.
    if (auto* s = Live()) s->SetTargetKey(target);
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    if (auto* s = Live()) s->AddLink(object.liveFlag());
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto* s = Live()) s->onStart() = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    // SetOnUpdate copes with being called from inside the update callback itself.
    if (auto* s = Live()) s->SetOnUpdate(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* s = Live()) s->onComplete() = std::move(callback);
    return *this;
}

// A nested tween is controlled through its sequence only.
void Tween::Kill(bool complete) {
    if (auto* s = Live(); s && !s->sequenced()) s->Kill(complete);
}

void Tween::Pause() {
    if (auto* s = Live(); s && !s->sequenced()) s->SetPlaying(false);
}

void Tween::Play() {
    if (auto* s = Live(); s && !s->sequenced()) s->SetPlaying(true);
}

float Tween::Duration(bool includeLoops) const {
    // Reads the state directly, so an ended tween still reports its length.
    if (!state_) return 0.0f;
    return includeLoops ? state_->fullDuration() : state_->duration();
}

}  // namespace Engine
