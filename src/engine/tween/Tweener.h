#pragma once
#include <functional>

#include "engine/tween/TweenState.h"

namespace Engine {

// A tween of one value: `startup` captures the start when the tween first moves, `apply` shows the
// eased progress (0 at the start, 1 at the end; beyond for overshooting eases).
class Tweener final : public TweenState {
public:
    Tweener(float duration, std::function<void()> startup, std::function<void(float)> apply);

protected:
    void Startup() override;
    void Render(double position) override;

private:
    std::function<void()> startup_;
    std::function<void(float)> apply_;
};

}  // namespace Engine
