#pragma once
#include <memory>

#include "engine/render/Material.h"

namespace Art {

// Materials for the shaders the desktop host knows (see ShaderNames.h).
class ArtMaterials {
public:
    static std::shared_ptr<Engine::Material> Lit(const Engine::Color& color = Engine::Color::white(),
                                                 std::shared_ptr<Engine::Texture2D> texture = nullptr);
    static std::shared_ptr<Engine::Material> Unlit(const Engine::Color& color = Engine::Color::white(),
                                                   std::shared_ptr<Engine::Texture2D> texture = nullptr);
    static std::shared_ptr<Engine::Material> Background(std::shared_ptr<Engine::Texture2D> texture);
    static std::shared_ptr<Engine::Material> Water(const Engine::Color& color);
    // A soft round shadow (a SoftDisc texture) darkening by `strength`.
    static std::shared_ptr<Engine::Material> Shadow(float strength = 0.45f);
};

}  // namespace Art
