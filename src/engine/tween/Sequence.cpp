/*
 * Passes each building call on to the SequenceState behind the handle and returns the handle, so
 * that calls can be chained. On an ended handle the call is skipped, and a refusal by the state is
 * not reported to the caller either.
 */
#include "engine/tween/Sequence.h"

namespace Engine {

Sequence::Sequence(std::shared_ptr<SequenceState> state) : Tween(std::move(state)) {}

SequenceState* Sequence::Building() const {
    // The downcast relies on the constructor, which accepts no other kind of state.
    return IsActive() ? static_cast<SequenceState*>(state().get()) : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = Building()) s->Append(tween.state());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = Building()) s->Join(tween.state());
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    if (auto* s = Building()) s->Insert(atPosition, tween.state());
    return *this;
}

Sequence& Sequence::AppendInterval(float interval) {
    if (auto* s = Building()) s->AppendInterval(interval);
    return *this;
}

Sequence& Sequence::PrependInterval(float interval) {
    if (auto* s = Building()) s->PrependInterval(interval);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // The callback sits at the current end without lengthening the timeline: at a duration of 2 it
    // goes to 2, and the duration stays 2.
    if (auto* s = Building()) s->InsertCallback(s->duration(), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (auto* s = Building()) s->InsertCallback(atPosition, std::move(callback));
    return *this;
}

}  // namespace Engine
