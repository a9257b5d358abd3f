/*
 * Gives a button a scale animation that is built once, on the first call, and shared by later
 * ones.
 */
#include "app/IdlePulse.h"

#include <memory>
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Keyframe.h"
#include "engine/core/GameObject.h"

using namespace Engine;

void AddIdlePulse(GameObject& button) {
    // One breath for every button: the clip and its controller are shared assets.
    static const auto controller = [] {
        auto clip = std::make_shared<AnimationClip>("Idle");
        // The swell peaks at 1.06 after 0.6 seconds and is back at 1 after 1.2; equal first and
        // last values let the loop repeat without a jump.
        AnimationCurve breath({Keyframe(0.0f, 1.0f), Keyframe(0.6f, 1.06f), Keyframe(1.2f, 1.0f)});
        clip->SetCurve("", "localScale.x", breath);
        clip->SetCurve("", "localScale.y", breath);
        clip->SetLooping(true);
        auto made = std::make_shared<AnimatorController>("Breath");
        made->AddState("Idle", clip);
        return made;
    }();
    auto& animator = button.AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(controller);
    animator.SetEnabled(false);
}
