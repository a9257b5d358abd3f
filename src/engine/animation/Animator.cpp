#include "engine/animation/Animator.h"

#include <utility>

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"

namespace Engine {

void Animator::Attached() {
    Runtime::Current().System<AnimatorSystem>().Register(*this);
}

void Animator::Detaching() {
    Runtime::Current().System<AnimatorSystem>().Unregister(*this);
}

void Animator::OnDisable() {
    EnterDefaultStates();
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    parameters_.clear();
    if (controller_)
        for (const auto& p : controller_->parameters())
            parameters_.push_back({p.name, p.type, p.defaultFloat});
    EnterDefaultStates();
}

void Animator::EnterDefaultStates() {
    layers_.assign(controller_ ? static_cast<std::size_t>(controller_->layerCount()) : 0, LayerPlayback{});
    for (int i = 0; i < layerCount(); ++i) {
        const auto& layer = controller_->layer(i);
        if (const AnimatorState* state = layer.FindState(layer.defaultState)) Enter(i, *state, 0.0f);
    }
    for (auto& p : parameters_)
        if (p.type == AnimatorControllerParameterType::Trigger) p.value = 0.0f;
}

void Animator::Enter(int layer, const AnimatorState& state, float normalizedTime) {
    LayerPlayback& playback = layers_[static_cast<std::size_t>(layer)];
    playback.state = &state;
    playback.time = normalizedTime * state.length();
    playback.entered = true;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return controller_ && layer >= 0 && layer < layerCount() &&
           controller_->layer(layer).FindState(stateName);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        Debug::LogWarning("Animator is not playing an AnimatorController");
        return;
    }
    if (layer == -1) {
        for (int i = 0; i < layerCount() && layer == -1; ++i)
            if (HasState(i, stateName)) layer = i;
    }
    if (!HasState(layer, stateName)) {
        Debug::LogWarning("Animator.Play: state \"" + std::string(stateName) + "\" could not be found");
        return;
    }
    const AnimatorState* state = controller_->layer(layer).FindState(stateName);
    if (normalizedTime == kKeepTime) {
        if (layers_[static_cast<std::size_t>(layer)].state == state) return;
        normalizedTime = 0.0f;
    }
    Enter(layer, *state, normalizedTime);
}

const Animator::ParameterValue* Animator::Value(std::string_view name,
                                                AnimatorControllerParameterType type) const {
    for (const auto& p : parameters_)
        if (p.name == name && p.type == type) return &p;
    return nullptr;
}

Animator::ParameterValue* Animator::Value(std::string_view name, AnimatorControllerParameterType type) {
    return const_cast<ParameterValue*>(std::as_const(*this).Value(name, type));
}

const Animator::ParameterValue* Animator::Checked(std::string_view name,
                                                  AnimatorControllerParameterType type) const {
    const ParameterValue* found = Value(name, type);
    if (!found) Debug::LogWarning("Parameter '" + std::string(name) + "' does not exist.");
    return found;
}

Animator::ParameterValue* Animator::Checked(std::string_view name, AnimatorControllerParameterType type) {
    return const_cast<ParameterValue*>(std::as_const(*this).Checked(name, type));
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Checked(name, AnimatorControllerParameterType::Float)) p->value = value;
}

float Animator::GetFloat(std::string_view name) const {
    const auto* p = Checked(name, AnimatorControllerParameterType::Float);
    return p ? p->value : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Checked(name, AnimatorControllerParameterType::Trigger)) p->value = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Checked(name, AnimatorControllerParameterType::Trigger)) p->value = 0.0f;
}

bool Animator::GetTrigger(std::string_view name) const {
    const auto* p = Checked(name, AnimatorControllerParameterType::Trigger);
    return p && p->value != 0.0f;
}

float Animator::Multiplier(const AnimatorState& state) const {
    if (state.speedParameter.empty()) return 1.0f;
    const auto* p = Value(state.speedParameter, AnimatorControllerParameterType::Float);
    return p ? p->value : 1.0f;
}

float Animator::Rate(const AnimatorState& state) const {
    return speed_ * state.speed * Multiplier(state);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const LayerPlayback& playback = layers_[static_cast<std::size_t>(layer)];
    if (!playback.state) return info;
    const AnimatorState& state = *playback.state;
    info.name = state.name;
    info.layerName = controller_->layer(layer).name;
    info.length = state.length();
    info.normalizedTime = playback.time / info.length;
    info.speed = state.speed;
    info.speedMultiplier = Multiplier(state);
    info.loop = state.motion && state.motion->isLooping();
    return info;
}

bool Animator::Due(const AnimatorStateTransition& transition, const LayerPlayback& playback) const {
    if (!transition.trigger.empty()) {
        const auto* trigger = Value(transition.trigger, AnimatorControllerParameterType::Trigger);
        if (!trigger || trigger->value == 0.0f) return false;
    }
    return !transition.hasExitTime || playback.time / playback.state->length() >= transition.exitTime;
}

void Animator::TakeTransition(int layer) {
    const LayerPlayback& playback = layers_[static_cast<std::size_t>(layer)];
    const AnimatorControllerLayer& definition = controller_->layer(layer);
    auto take = [&](const AnimatorStateTransition& transition) {
        const AnimatorState* destination = definition.FindState(transition.destinationState);
        if (!destination || !Due(transition, playback)) return false;
        if (!transition.trigger.empty())
            const_cast<ParameterValue*>(Value(transition.trigger, AnimatorControllerParameterType::Trigger))
                ->value = 0.0f;
        Enter(layer, *destination, 0.0f);
        return true;
    };
    for (const auto& transition : definition.anyStateTransitions)
        if (take(transition)) return;
    for (const auto& transition : playback.state->transitions)
        if (take(transition)) return;
}

void Animator::Sample(int layer) {
    const LayerPlayback& playback = layers_[static_cast<std::size_t>(layer)];
    const AnimationClip* clip = playback.state->motion.get();
    if (!clip) return;
    float length = clip->length();
    float time = playback.time;
    if (clip->isLooping() && length > 0.0f)
        time = Mathf::Repeat(time, length);
    else
        time = Mathf::Clamp(time, 0.0f, length);
    clip->SampleAnimation(gameObject(), time);
}

void Animator::Advance(float deltaTime) {
    for (int i = 0; i < layerCount(); ++i) {
        LayerPlayback& playback = layers_[static_cast<std::size_t>(i)];
        if (!playback.state) continue;
        if (!playback.entered) playback.time += deltaTime * Rate(*playback.state);
        playback.entered = false;
        // The state's pose at its new time first, so that a state left now still shows its end.
        const AnimatorState* before = playback.state;
        Sample(i);
        // Sampling may switch this animator's object off, which resets the layers.
        if (!isActiveAndEnabled() || i >= layerCount()) return;
        TakeTransition(i);
        if (layers_[static_cast<std::size_t>(i)].state == before) continue;
        Sample(i);
        if (!isActiveAndEnabled()) return;
    }
}

}  // namespace Engine
