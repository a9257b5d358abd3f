#include "app/IdlePulse.h"

#include <memory>

using namespace Engine;

void AddIdlePulse(GameObject& button) {
    auto clip = std::make_shared<AnimationClip>("Idle");
    AnimationCurve breath({Keyframe(0.0f, 1.0f), Keyframe(0.6f, 1.06f), Keyframe(1.2f, 1.0f)});
    clip->SetCurve("", "localScale.x", breath);
    clip->SetCurve("", "localScale.y", breath);
    clip->SetLooping(true);
    auto controller = std::make_shared<AnimatorController>("Breath");
    controller->AddState("Idle", clip);
    auto& animator = button.AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(controller);
    animator.SetEnabled(false);
}
