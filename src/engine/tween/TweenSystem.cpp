#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace Engine {

namespace {

// How many tweens ahead the frame pass fetches.
constexpr std::size_t kLookAhead = 8;

// Fetches the first two cache lines of a tween: its frame state and, for a tweener, its setter.
void Prefetch(const TweenState* tween) {
    const char* at = reinterpret_cast<const char*>(tween);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
}

// Entries are empty only while AfterRoutines closes up the list.
bool Running(const std::shared_ptr<TweenState>& t) {
    return t && t->active() && !t->sequenced();
}

}  // namespace

TweenSystem::~TweenSystem() {
    // Handles may outlive the runtime; they must then find their tweens ended.
    for (auto& tween : tweens_) tween->Deactivate();
}

void TweenSystem::Add(std::shared_ptr<TweenState> tween) {
    tweens_.push_back(std::move(tween));
}

void TweenSystem::AfterRoutines() {
    Runtime& runtime = Runtime::Current();
    const int frame = runtime.frameCount();
    // A frame stepped from a tween callback moves no tween: the outer frame's pass is under way.
    if (advancing_) return;
    advancing_ = true;
    const float scaled = runtime.deltaTime(), unscaled = runtime.unscaledDeltaTime();
    // Callbacks may add tweens; those wait for the next frame anyway. The ended are dropped on the way,
    // each after its own last callback.
    const std::size_t count = tweens_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The tweens are scattered on the heap: ask for the ones a few places on while this one
        // waits on its target, so that the pass waits on one load per tween, not on a chain.
        if (i + kLookAhead < count) Prefetch(tweens_[i + kLookAhead].get());
        TweenState* tween = tweens_[i].get();
        if (tween->active() && !tween->sequenced() && tween->createdFrame() < frame) {
            // A target that throws when set (a getter or setter of DOTween::To) ends its tween only.
            bool moved = false;
            SafeCall(
                [&] {
                    tween->Step(tween->realTime ? unscaled : scaled);
                    moved = true;
                },
                "A tween");
            if (!moved) tween->Deactivate();
        }
        if (!tween->active() || tween->sequenced()) {
            tweens_[i].reset();
            continue;
        }
        if (kept != i) tweens_[kept] = std::move(tweens_[i]);
        ++kept;
    }
    // Close up, keeping the tweens added during the pass.
    auto tail = tweens_.begin() + static_cast<std::ptrdiff_t>(count);
    tweens_.erase(std::move(tail, tweens_.end(), tweens_.begin() + static_cast<std::ptrdiff_t>(kept)),
                  tweens_.end());
    advancing_ = false;
}

template <class Match>
int TweenSystem::KillWhere(Match match, bool complete) {
    std::vector<std::shared_ptr<TweenState>> matching;
    for (auto& tween : tweens_)
        if (Running(tween) && match(*tween)) matching.push_back(tween);
    for (auto& tween : matching) tween->Kill(complete);
    return static_cast<int>(matching.size());
}

int TweenSystem::Kill(const void* key, bool complete) {
    if (!key) return 0;
    return KillWhere([key](const TweenState& t) { return t.targetKey() == key; }, complete);
}

int TweenSystem::KillAll(bool complete) {
    return KillWhere([](const TweenState&) { return true; }, complete);
}

bool TweenSystem::IsTweening(const void* key) const {
    return key && std::any_of(tweens_.begin(), tweens_.end(), [key](const auto& t) {
               return Running(t) && t->playing() && t->targetKey() == key;
           });
}

int TweenSystem::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), Running));
}

}  // namespace Engine
