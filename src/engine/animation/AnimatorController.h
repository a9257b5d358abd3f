#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorControllerLayer.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/core/Object.h"

namespace Engine {

// The authored animation set of an animator: layers of states with their clips and transitions, and
// the parameters that speed the states up and fire transitions. Shared by the animators that play it
// (std::shared_ptr); it starts with one layer, "Base Layer".
class AnimatorController : public Object {
public:
    explicit AnimatorController(std::string name = "AnimatorController");

    AnimatorControllerLayer& AddLayer(std::string name);
    int layerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorControllerLayer& layer(int index) { return layers_.at(static_cast<std::size_t>(index)); }
    const AnimatorControllerLayer& layer(int index) const {
        return layers_.at(static_cast<std::size_t>(index));
    }
    // A state of the base layer.
    AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> motion = nullptr) {
        return layers_.front().AddState(std::move(name), std::move(motion));
    }

    // Adds a parameter, or changes the type and default of the one with that name.
    void AddParameter(std::string name, AnimatorControllerParameterType type, float defaultFloat = 0.0f);
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const AnimatorControllerParameter* FindParameter(std::string_view name) const;

private:
    std::deque<AnimatorControllerLayer> layers_;
    std::vector<AnimatorControllerParameter> parameters_;
};

}  // namespace Engine
