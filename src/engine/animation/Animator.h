#pragma once
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Behaviour.h"

namespace Engine {

// Plays an animator controller on its object's hierarchy: each layer has a current state whose clip
// drives the bound properties, moving on by transitions. The engine advances animators after the
// routines of each frame by game time (real time in UnscaledTime mode); a state that Play enters
// is shown at its starting time in that frame and advances from the next. Switching the animator or
// its object off sends every layer back to its default state and clears the triggers.
// The events of a playing clip are raised when the state's time passes them in a frame (each pass of
// a looping clip raises them again), and those at its starting time in the frame that shows a state
// entered; each calls OnAnimationEvent on the components of this object (IAnimationEventReceiver).
// A name no component knows is warned about once per animator. Events are raised only while the
// state plays forwards.
// In AnimatePhysics mode the animator advances in the physics step instead, before the bodies move,
// so the colliders its clips move are tested where the clips put them in that frame, together with
// the bodies' own motion. A state entered during a frame is then first shown by the next frame's
// step, already advanced by that frame's time from its starting time (the events at its starting
// time are raised with those the advance passes).
class Animator final : public Behaviour {
public:
    enum class UpdateMode { Normal, AnimatePhysics, UnscaledTime };
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Enters each layer's default state and gives every parameter its default.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    UpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }

    // Enters a state on `layer` (-1: the first layer that has it) at `normalizedTime`. With the default
    // kKeepTime a state that is already playing goes on, and another starts from its beginning.
    // An unknown state is reported in the log and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    bool HasState(int layer, std::string_view stateName) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // Unknown parameters, or one of the other type, are reported in the log and ignored (0 is read).
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;

    // The state of `layer`; an empty info for a layer that does not exist.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // Advances every layer by `deltaTime` seconds, takes the transitions due and applies the clips
    // (the engine calls it each frame; a caller may too, to bring a state it has just entered forward
    // at once: Advance(0) shows its start and raises the events there, the next Advance moves it on).
    void Advance(float deltaTime);

    void OnDisable() override;

protected:
    void Attached() override;
    void Detaching() override;

private:
    struct LayerPlayback {
        const AnimatorState* state = nullptr;
        float time = 0.0f;     // seconds into the state at rate 1
        bool entered = false;  // entered since the last advance: shown before it moves
    };
    struct ParameterValue {
        std::string name;
        AnimatorControllerParameterType type;
        float value;  // a trigger: 1 set, 0 not
    };

    void EnterDefaultStates();
    void Enter(int layer, const AnimatorState& state, float normalizedTime);
    float Rate(const AnimatorState& state) const;
    // Raises the events of the layer's clip passed since `from` (state time), and those at `from` too
    // when the state was just entered. False when the animator was destroyed or switched off.
    bool RaiseEvents(int layer, float from, bool entered);
    void SendEvent(const std::string& functionName);
    // Applies the clip of the layer's state at its time.
    void Sample(int layer);
    // Takes the first transition due on the layer, if any.
    void TakeTransition(int layer);
    bool Due(const AnimatorStateTransition& transition, const LayerPlayback& playback) const;
    float Multiplier(const AnimatorState& state) const;
    // The value of the parameter of that name and type, or null.
    const ParameterValue* Value(std::string_view name, AnimatorControllerParameterType type) const;
    ParameterValue* Value(std::string_view name, AnimatorControllerParameterType type);
    // The same for the public setters and getters, which report a missing parameter in the log.
    const ParameterValue* Checked(std::string_view name, AnimatorControllerParameterType type) const;
    ParameterValue* Checked(std::string_view name, AnimatorControllerParameterType type);

    std::shared_ptr<AnimatorController> controller_;
    std::vector<LayerPlayback> layers_;
    std::vector<ParameterValue> parameters_;
    std::vector<std::string> unanswered_;  // event names already warned about
    float speed_ = 1.0f;
    UpdateMode updateMode_ = UpdateMode::Normal;
};

}  // namespace Engine
