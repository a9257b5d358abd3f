#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace Engine {

namespace {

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
    const float scaled = runtime.deltaTime(), unscaled = runtime.unscaledDeltaTime();
    // Callbacks may add tweens; those wait for the next frame anyway. The ended are dropped on the way,
    // each after its own last callback.
    const std::size_t count = tweens_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        TweenState* tween = tweens_[i].get();
        if (tween->active() && !tween->sequenced() && tween->createdFrame() < frame)
            tween->Advance(tween->realTime ? unscaled : scaled);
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
