#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace Engine {

namespace {

// How many tweens ahead the frame pass fetches what it reads outside its own arrays.
constexpr std::size_t kLookAhead = 16;

// The flag of tweens without a target.
const LiveFlag kAlwaysAlive{};

// Entries are empty only while AfterRoutines closes up the list.
bool Running(const std::shared_ptr<TweenState>& t) {
    return t && t->active() && !t->sequenced();
}

// Runs a frame of `tween`: a target that throws when set (a getter or setter of DOTween::To) ends its
// tween only. False when it threw.
template <class Frame>
bool RunFrame(TweenState& tween, Frame frame) {
    bool done = false;
    SafeCall(
        [&] {
            frame();
            done = true;
        },
        "A tween");
    if (!done) tween.Deactivate();
    return done;
}

template <class T>
void Remove(std::vector<T>& v, std::size_t kept, std::size_t count) {
    auto first = v.begin() + static_cast<std::ptrdiff_t>(kept);
    auto last = v.begin() + static_cast<std::ptrdiff_t>(count);
    v.erase(std::move(last, v.end(), first), v.end());
}

}  // namespace

TweenSystem::~TweenSystem() {
    // Handles may outlive the runtime; they must then find their tweens ended.
    for (auto& tween : tweens_) tween->Deactivate();
}

void TweenSystem::Add(std::shared_ptr<TweenState> tween) {
    tweens_.push_back(std::move(tween));
    frames_.push_back({});
    writes_.push_back({});
}

inline void TweenSystem::Prefetch(std::size_t i) const {
    const Frame& f = frames_[i];
    __builtin_prefetch(f.flag);
    // The first 64 bytes of a tween with an update callback, wherever a line starts: the callback
    // and what its call reads.
    if (f.updates) {
        __builtin_prefetch(f.updates);
        __builtin_prefetch(reinterpret_cast<const char*>(f.updates) + 63);
    }
}

void TweenSystem::AfterRoutines() {
    Runtime& runtime = Runtime::Current();
    const int frame = runtime.frameCount();
    // A frame stepped from a tween callback moves no tween: the outer frame's pass is under way.
    if (advancing_) return;
    advancing_ = true;
    const float scaled = runtime.deltaTime(), unscaled = runtime.unscaledDeltaTime();
    // Callbacks may add tweens; those wait for the next frame anyway. The ended are dropped on the way,
    // each after its own last callback. Entries are reached by index: callbacks may grow the arrays.
    const std::size_t count = tweens_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kLookAhead < count) Prefetch(i + kLookAhead);
        if (!StepArmed(i, scaled, unscaled)) StepThrough(i, frame, scaled, unscaled);
        // An armed tween is running; only the others need a look at the tween itself.
        if (frames_[i].armed == Armed::No && !Running(tweens_[i])) {
            tweens_[i].reset();
            continue;
        }
        if (kept != i) {
            tweens_[kept] = std::move(tweens_[i]);
            frames_[kept] = frames_[i];
            writes_[kept] = writes_[i];
            if (frames_[kept].armed != Armed::No) tweens_[kept]->slot_ = kept;
        }
        ++kept;
    }
    CloseUp(kept, count);
    advancing_ = false;
}

bool TweenSystem::Render(std::size_t i, double position) {
    TweenState& tween = *tweens_[i];
    return RunFrame(tween, [&] { tween.Render(position); });
}

void TweenSystem::SettleChanged(TweenState& tween) {
    tween.Settle();
    if (tween.complete()) tween.Deactivate();
}

void TweenSystem::StepThrough(std::size_t i, int frame, float scaled, float unscaled) {
    // The tween stays alive while the arrays grow: its entry holds it.
    TweenState& tween = *tweens_[i];
    tween.Disarm();
    if (!tween.active() || tween.sequenced() || tween.createdFrame() >= frame) return;
    if (RunFrame(tween, [&] { tween.Advance(tween.realTime ? unscaled : scaled); })) Arm(i);
}

void TweenSystem::Arm(std::size_t i) {
    TweenState& t = *tweens_[i];
    if (!t.active_ || !t.playing_ || !t.started_ || t.complete_ || t.sequenced_ || !t.plainLife_ ||
        t.duration_ <= 0.0f)
        return;
    int loop = 0;
    float local = 0.0f;
    t.SplitLoops(t.position_, loop, local);
    // The position is then inside loop `loop`, where SplitLoops looks first.
    const double loopStart = static_cast<double>(loop) * t.duration_;
    if (!(t.position_ > loopStart)) return;
    const double end = static_cast<double>(t.fullDuration()) - 2.0 * TweenState::kStepEpsilon;
    Frame& f = frames_[i];
    f.flag = t.flag_ ? t.flag_ : &kAlwaysAlive;
    f.position = t.position_;
    f.loopStart = loopStart;
    f.limit = std::min(loopStart + t.duration_, end);
    f.updates = t.onUpdate_ ? &t : nullptr;
    f.duration = t.duration_;
    f.ease = t.ease;
    f.backwards = t.loopType == LoopType::Yoyo && loop % 2 == 1;
    f.realTime = t.realTime;
    if (const TransformWrite* write = t.directWrite()) {
        writes_[i] = *write;
        f.armed = Armed::Write;
    } else {
        f.armed = Armed::Render;
    }
    t.armed_ = true;
    t.system_ = this;
    t.slot_ = i;
}

void TweenSystem::CloseUp(std::size_t kept, std::size_t count) {
    Remove(tweens_, kept, count);
    Remove(frames_, kept, count);
    Remove(writes_, kept, count);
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
