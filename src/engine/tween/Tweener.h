#pragma once
#include <memory>
#include <utility>

#include "engine/tween/TweenState.h"

namespace Engine {

// A tween of one value. When the tween first moves, `startup(memo)` notes in `memo` what it starts
// from; every frame `apply(memo, s)` shows the eased progress s (0 at the start, 1 at the end; beyond
// for overshooting eases). Both and the memo live in the tween itself: a frame calls no std::function
// and follows no pointer to shared state.
template <class Memo, class StartFn, class ApplyFn>
class Tweener final : public TweenState {
public:
    Tweener(float duration, StartFn startup, ApplyFn apply)
        : TweenState(duration), apply_(std::move(apply)), startup_(std::move(startup)) {}

protected:
    void Startup() override { startup_(memo_); }
    void Render(double position) override { apply_(memo_, EasedProgressAt(position)); }

private:
    ApplyFn apply_;
    Memo memo_{};
    StartFn startup_;
};

template <class Memo, class StartFn, class ApplyFn>
std::shared_ptr<TweenState> MakeTweener(float duration, StartFn startup, ApplyFn apply) {
    return std::make_shared<Tweener<Memo, StartFn, ApplyFn>>(duration, std::move(startup), std::move(apply));
}

}  // namespace Engine
