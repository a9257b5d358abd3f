/*
 * Plays the states of an animator controller, one per layer, on the object that owns the animator.
 * Advance drives it: for each layer it moves the state's time, poses the object through Sample,
 * raises the clip events passed by RaiseEvents, and then lets TakeTransition pick a new state.
 * Every change of state goes through Enter, whether it comes from Play, a transition or a reset.
 * The layers share one set of parameters, which callers set and transitions read and consume.
 * Clips and event receivers can disable, reset or destroy the animator midway, so the code checks
 * its own state again after calling them.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/IAnimationEventReceiver.h"

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"

namespace Engine {

void Animator::Attached() {
    Runtime::Current().System<AnimatorSystem>().Register(*this);
}

// Registration follows attachment, not enabling: OnDisable leaves the animator registered.
void Animator::Detaching() {
    Runtime::Current().System<AnimatorSystem>().Unregister(*this);
}

// Playback is rewound and triggers are cleared, while float parameters keep their values.
void Animator::OnDisable() {
    EnterDefaultStates();
}

// Parameter values are copied, so animators sharing a controller don't share values. The layers
// hold raw pointers into the controller's states and must be rebuilt whenever it is replaced; a
// null controller leaves no layers and no parameters.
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
        // A layer whose default state is not found keeps a null state, which Advance skips.
        if (const AnimatorState* state = layer.FindState(layer.defaultState)) Enter(i, *state, 0.0f);
    }
    for (auto& p : parameters_)
        if (p.type == AnimatorControllerParameterType::Trigger) p.value = 0.0f;
}

// Converts normalized time to seconds: 0.5 in a state 2 seconds long starts at 1. The entered flag
// makes the next Advance also raise events lying exactly at the start, which its range of passed
// times would leave out.
void Animator::Enter(int layer, const AnimatorState& state, float normalizedTime) {
    LayerPlayback& playback = layers_[static_cast<std::size_t>(layer)];
    playback.state = &state;
    playback.time = normalizedTime * state.length();
    playback.entered = true;
}

// The range test comes before the controller's layer is read, so -1 gives false; Play relies on
// this when its search finds nothing.
bool Animator::HasState(int layer, std::string_view stateName) const {
    return controller_ && layer >= 0 && layer < layerCount() &&
           controller_->layer(layer).FindState(stateName);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        Debug::LogWarning("Animator is not playing an AnimatorController");
        return;
    }
    // Picks the lowest layer that has the state; the loop ends as soon as layer is no longer -1.
    if (layer == -1) {
        for (int i = 0; i < layerCount() && layer == -1; ++i)
            if (HasState(i, stateName)) layer = i;
    }
    if (!HasState(layer, stateName)) {
        Debug::LogWarning("Animator.Play: state \"" + std::string(stateName) + "\" could not be found");
        return;
    }
    const AnimatorState* state = controller_->layer(layer).FindState(stateName);
    // Without an explicit time, playing the current state lets it run on and any other state
    // starts at 0. An explicit time restarts even the current state.
    if (normalizedTime == kKeepTime) {
        if (layers_[static_cast<std::size_t>(layer)].state == state) return;
        normalizedTime = 0.0f;
    }
    Enter(layer, *state, normalizedTime);
}

// Name and type must both match, so a trigger is not found when asked for as a float. A miss is
// silent here, for lookups repeated during playback; Checked adds the warning for callers' own
// requests.
const Animator::ParameterValue* Animator::Value(std::string_view name,
                                                AnimatorControllerParameterType type) const {
    for (const auto& p : parameters_)
        if (p.name == name && p.type == type) return &p;
    return nullptr;
}

Animator::ParameterValue* Animator::Value(std::string_view name, AnimatorControllerParameterType type) {
    // The object is not const in this overload, so removing const from the search's result is
    // allowed.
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

// Triggers are stored as 1 or 0 in the same field as floats. A set trigger stays set until a
// transition uses it, ResetTrigger clears it or the default states are entered.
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

// A state that names no speed parameter, or one that doesn't exist as a float, plays at a factor
// of 1.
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
    // Not wrapped for loops: 3 seconds into a state of 2 seconds gives 1.5, the second pass half
    // done.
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

// Takes at most one transition: those from any state come first, then the current state's own,
// each in list order.
void Animator::TakeTransition(int layer) {
    const LayerPlayback& playback = layers_[static_cast<std::size_t>(layer)];
    const AnimatorControllerLayer& definition = controller_->layer(layer);
    auto take = [&](const AnimatorStateTransition& transition) {
        const AnimatorState* destination = definition.FindState(transition.destinationState);
        // Tested before the trigger is cleared, so a transition that can't be taken leaves its
        // trigger set.
        if (!destination || !Due(transition, playback)) return false;
        // Using up the trigger makes one SetTrigger serve one transition; layers advanced later in
        // the same step no longer see it.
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
    // At 2.5 seconds a looping clip of 2 seconds shows its pose at 0.5, while one that doesn't
    // loop holds its pose at 2.
    if (clip->isLooping() && length > 0.0f)
        time = Mathf::Repeat(time, length);
    else
        time = Mathf::Clamp(time, 0.0f, length);
    clip->SampleAnimation(gameObject(), time);
}

// Raises events later than `from` and up to the layer's present time, so an event on the border of
// two steps is raised once. Time that stands still or runs backwards passes none. False tells
// Advance to stop altogether.
bool Animator::RaiseEvents(int layer, float from, bool entered) {
    const AnimatorState* state = layers_[static_cast<std::size_t>(layer)].state;
    const AnimationClip* clip = state->motion.get();
    if (!clip || clip->events().empty()) return true;
    float to = layers_[static_cast<std::size_t>(layer)].time;
    float length = clip->length();
    bool looping = clip->isLooping() && length > 0.0f;
    // An event set at 5 seconds in a 2 second clip is raised at 2.
    auto at = [&](const AnimationClip::AnimationEvent& e) { return Mathf::Clamp(e.time, 0.0f, length); };
    // Copied first: a receiver may change the clip or destroy it with this animator.
    std::vector<std::string> due;
    if (entered) {
        float start = looping ? Mathf::Repeat(from, length) : Mathf::Clamp(from, 0.0f, length);
        for (const auto& e : clip->events())
            if (at(e) == start) due.push_back(e.functionName);
    }
    if (to > from && looping) {
        // Every pass the frame touches, so that a wrap raises the end of one pass and the start of
        // the next; a frame longer than many passes raises a bounded number of them.
        constexpr double kMaxPasses = 64.0;
        // With a length of 2, going from 1.5 to 2.5 covers passes 0 and 1: an event at 2 falls due
        // in pass 0, and one at 0 falls due at 2 in pass 1.
        double first = std::floor(static_cast<double>(from) / length);
        double last = std::min(std::floor(static_cast<double>(to) / length), first + kMaxPasses);
        for (double pass = first; pass <= last; pass += 1.0)
            for (const auto& e : clip->events()) {
                double t = pass * length + at(e);
                if (from < t && t <= to) due.push_back(e.functionName);
            }
    } else if (to > from) {
        for (const auto& e : clip->events())
            if (from < at(e) && at(e) <= to) due.push_back(e.functionName);
    }
    Ref<Animator> self(this);
    for (const std::string& name : due) {
        SendEvent(name);
        // The reference is tested first because the other tests read members of an animator that
        // the receiver may have destroyed. The layer count is tested before indexing, as a new
        // controller may have fewer layers.
        if (!self || !isActiveAndEnabled() || layer >= layerCount()) return false;
        // A receiver that played another state ends the events of this one.
        if (layers_[static_cast<std::size_t>(layer)].state != state) return true;
    }
    return true;
}

// Offers the event to every receiver on this object. They are gathered as references beforehand,
// since a receiver may destroy others or the animator itself.
void Animator::SendEvent(const std::string& functionName) {
    Ref<Animator> self(this);
    std::vector<Ref<Component>> receivers;
    for (Component* c : gameObject().GetComponents<Component>())
        if (dynamic_cast<IAnimationEventReceiver*>(c)) receivers.emplace_back(c);
    bool answered = false;
    for (const auto& receiver : receivers) {
        auto* target = dynamic_cast<IAnimationEventReceiver*>(receiver.get());
        if (!target) continue;  // destroyed by an earlier receiver
        // The call stands left of the ||, so later receivers still get the event after one has
        // answered.
        SafeCall([&] { answered = target->OnAnimationEvent(functionName) || answered; },
                 "An animation event");
    }
    if (answered || !self) return;
    // Each unanswered name is logged once per animator, not on every pass of a loop.
    if (std::find(unanswered_.begin(), unanswered_.end(), functionName) != unanswered_.end()) return;
    unanswered_.push_back(functionName);
    Debug::LogWarning("no receiver for animation event " + functionName);
}

void Animator::Advance(float deltaTime) {
    for (int i = 0; i < layerCount(); ++i) {
        LayerPlayback& playback = layers_[static_cast<std::size_t>(i)];
        if (!playback.state) continue;
        bool entered = playback.entered;
        float from = playback.time;
        // A state entered since the last physics step has been playing since then.
        if (!entered || updateMode_ == UpdateMode::AnimatePhysics)
            playback.time += deltaTime * Rate(*playback.state);
        // Cleared before events are raised: a receiver that plays a state sets the flag again, and
        // it must last until the next Advance.
        playback.entered = false;
        // The state's pose at its new time first, so that a state left now still shows its end.
        const AnimatorState* before = playback.state;
        Sample(i);
        // Sampling may switch this animator's object off, which resets the layers.
        if (!isActiveAndEnabled() || i >= layerCount()) return;
        if (!RaiseEvents(i, from, entered)) return;
        // An event that played another state leaves it to be shown from the next frame.
        if (layers_[static_cast<std::size_t>(i)].state != before) continue;
        TakeTransition(i);
        if (layers_[static_cast<std::size_t>(i)].state == before) continue;
        // Shows the new state's first pose in this same step; events at its start wait for the
        // next Advance, as its entered flag is still set.
        Sample(i);
        if (!isActiveAndEnabled()) return;
    }
}

}  // namespace Engine
