/*
 * Fills a controller's layer and parameter lists in the order of the calls; parameters are found
 * by a linear search on the exact name, and adding searches first too, which keeps names unique.
 */
#include "engine/animation/AnimatorController.h"

namespace Engine {

AnimatorController::AnimatorController(std::string name) : Object(std::move(name)) {
    // AddState uses the front layer, so the list must hold one from construction on.
    AddLayer("Base Layer");
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name) {
    AnimatorControllerLayer& added = layers_.emplace_back();
    added.name = std::move(name);
    return added;
}

void AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type,
                                      float defaultFloat) {
    for (auto& p : parameters_) {
        if (p.name == name) {
            p.type = type;
            p.defaultFloat = defaultFloat;
            return;
        }
    }
    parameters_.push_back({std::move(name), type, defaultFloat});
}

const AnimatorControllerParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace Engine
