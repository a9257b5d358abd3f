/*
 * Plays nested tweens and callbacks along one timeline. Building calls add entries and stretch
 * duration_ until the sequence starts. From then on Render splits a position into a loop and a
 * local time, and MoveTo carries the entries from the last point reached to the new one. timeline_
 * and loop_ remember that point between calls, so each move covers just the stretch not yet
 * played.
 */
#include "engine/tween/SequenceState.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"

namespace Engine {

SequenceState::SequenceState() : TweenState(0.0f) {
    ease = Ease::Linear;
    MarkLifeShared();
}

bool SequenceState::CanChange() const {
    if (!started() && active()) return true;
    Debug::LogWarning("A sequence cannot be changed once it has started or ended");
    return false;
}

bool SequenceState::Insert(float at, const std::shared_ptr<TweenState>& tween) {
    if (!CanChange()) return false;
    if (!tween || tween.get() == this || tween->sequenced() || tween->started() || !tween->active()) {
        Debug::LogWarning("Only a new tween that is not in another sequence can be added to a sequence");
        return false;
    }
    // From here on the check above refuses this tween for any further insertion.
    tween->MarkSequenced();
    at = std::max(0.0f, at);
    // Kept without the tween's own delay: at 2 with a delay of 0.5, this is 2 while the entry
    // starts at 2.5.
    lastAppendAt_ = at;
    // A nested tween's delay becomes part of its place in the timeline.
    at += tween->delay;
    // Already counted in the entry's start, so leaving it would delay the tween twice.
    tween->delay = 0.0f;
    entries_.push_back({at, tween, nullptr});
    duration_ = std::max(duration_, entries_.back().end());
    return true;
}

bool SequenceState::InsertCallback(float at, std::function<void()> callback) {
    if (!CanChange()) return false;
    at = std::max(0.0f, at);
    entries_.push_back({at, nullptr, std::move(callback)});
    duration_ = std::max(duration_, at);
    return true;
}

bool SequenceState::AppendInterval(float interval) {
    if (!CanChange()) return false;
    // An interval has no entry; it just moves the end, so 3 plus 1 gives 4. A negative one counts
    // as 0.
    duration_ += std::max(0.0f, interval);
    return true;
}

bool SequenceState::PrependInterval(float interval) {
    if (!CanChange()) return false;
    interval = std::max(0.0f, interval);
    for (auto& entry : entries_) entry.at += interval;
    // Shifted with the entries, so that it still marks the start of the same tween.
    lastAppendAt_ += interval;
    duration_ += interval;
    return true;
}

bool SequenceState::TargetAlive() const {
    if (!TweenState::TargetAlive()) return false;
    // One nested tween with a dead target is enough to make the whole sequence count as dead.
    return std::all_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.tween || e.tween->TargetAlive(); });
}

void SequenceState::Deactivate() {
    TweenState::Deactivate();
    for (auto& entry : entries_)
        if (entry.tween) entry.tween->Deactivate();
}

void SequenceState::Render(double position) {
    int loop = 0;
    float local = 0.0f;
    SplitLoops(position, loop, local);
    // Finish every loop passed through; a restarting loop rewinds its tweens to their starts.
    while (loop_ < loop && active()) {
        // Loops are played one by one so that a long frame skips no callback. With restarting
        // loops of 1 second, going from 0.8 in loop 0 to 0.3 in loop 2 moves 0.8 to 1, back to 0,
        // 0 to 1, back to 0, then 0 to 0.3.
        float end = Timeline(loop_, duration_);
        MoveTo(timeline_, end);
        timeline_ = end;
        ++loop_;
        if (loopType == LoopType::Restart) {
            MoveTo(timeline_, 0.0f);
            timeline_ = 0.0f;
            // Lets the next forward move include its own starting point; otherwise a callback at 0
            // would be missed in the new loop.
            atLoopStart_ = true;
        }
    }
    float to = Timeline(loop, local);
    MoveTo(timeline_, to);
    timeline_ = to;
}

void SequenceState::MoveTo(float from, float to) {
    if (to >= from) {
        bool fromIncluded = std::exchange(atLoopStart_, false);
        // active() is tested for each entry because a callback may end the sequence midway.
        for (std::size_t i = 0; i < entries_.size() && active(); ++i) {
            Entry& entry = entries_[i];
            if (entry.at > to) continue;
            if (!entry.tween) {
                // The start is normally excluded and the end included, so a callback at 1 fires on
                // the move from 0.5 to 1 and not again from 1 to 1.5.
                if (entry.at > from || (fromIncluded && entry.at == from)) Fire(entry.callback);
            } else if (entry.end() > from || !entry.tween->complete()) {
                // A tween that ended before this move but is not complete still comes here and is
                // brought to its end. The clamp keeps the time within the tween: one at 2 lasting
                // 1 goes to 1 when the timeline reaches 5.
                entry.tween->Goto(std::clamp(to - entry.at, 0.0f, entry.tween->fullDuration()));
            }
        }
        return;
    }
    // Backwards: only tweens already reached, latest first, so the earliest start wins.
    for (std::size_t i = entries_.size(); i-- > 0 && active();) {
        const Entry& entry = entries_[i];
        // Callbacks are passed over, so they do not fire on the way back.
        if (!entry.tween || !entry.tween->started() || entry.at > from || entry.end() < to) continue;
        entry.tween->Goto(std::clamp(to - entry.at, 0.0f, entry.tween->fullDuration()));
    }
}

}  // namespace Engine
