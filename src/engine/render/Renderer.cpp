/*
 * Keeps the material slots and a parallel list of flags telling which slots already hold this
 * renderer's own copy. Setting shared materials clears the flags; reading through material() or
 * materials() clones a slot once and sets its flag. Both lists must keep the same length, as one
 * index serves both.
 */
#include "engine/render/Renderer.h"

namespace Engine {

namespace {
// sharedMaterial() returns a reference, so the empty case needs an object that outlives the call.
const std::shared_ptr<Material> kNoMaterial;
}  // namespace

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    return materials_.empty() ? kNoMaterial : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instantiated_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        instantiated_.front() = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instantiated_.assign(materials_.size(), false);
}

std::shared_ptr<Material>& Renderer::Instantiated(std::size_t index) {
    auto& slot = materials_[index];
    if (!instantiated_[index]) {
        // The copy replaces the shared pointer in the slot, so sharedMaterial() returns the copy
        // too from then on.
        slot = slot ? slot->Clone() : std::make_shared<Material>();
        instantiated_[index] = true;
    }
    return slot;
}

const std::shared_ptr<Material>& Renderer::material() {
    // Makes an empty slot 0, which Instantiated then fills with a new material.
    if (materials_.empty()) SetSharedMaterial(nullptr);
    return Instantiated(0);
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) Instantiated(i);
    return materials_;
}

}  // namespace Engine
