/*
 * Splits a tween's position into a loop and a time within it, and passes the eased progress to the
 * apply callback.
 */
#include "engine/tween/Tweener.h"

namespace Engine {

Tweener::Tweener(float duration, std::function<void()> startup, std::function<void(float)> apply)
    : TweenState(duration), startup_(std::move(startup)), apply_(std::move(apply)) {}

void Tweener::Startup() {
    if (startup_) startup_();
}

void Tweener::Render(double position) {
    int loop = 0;
    float local = 0.0f;
    SplitLoops(position, loop, local);
    apply_(EasedProgress(loop, local));
}

}  // namespace Engine
