/*
 * Constructs materials and clones them, so a copy can change without affecting the original.
 */
#include "engine/render/Material.h"

namespace Engine {

Material::Material(std::string name, const Color& color) : Object(std::move(name)), color_(color) {}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(name() + " (Instance)", color_);
    // A field added to Material must be copied here too.
    copy->mainTexture_ = mainTexture_;
    copy->shader_ = shader_;
    return copy;
}

}  // namespace Engine
