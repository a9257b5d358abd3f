/*
 * Makes materials for the named shaders, all through Make, which sets the shader, colour and main
 * texture in one place. Each call returns a new material, so changing one leaves the others as
 * they are, though a texture passed to several is shared between them.
 */
#include "art/ArtMaterials.h"

#include "art/ArtTextures.h"
#include "art/ShaderNames.h"

namespace Art {

namespace {

std::shared_ptr<Engine::Material> Make(const char* name, const char* shader, const Engine::Color& color,
                                       std::shared_ptr<Engine::Texture2D> texture) {
    auto material = std::make_shared<Engine::Material>(name, color);
    material->SetShader(shader);
    material->SetMainTexture(std::move(texture));
    return material;
}

}  // namespace

std::shared_ptr<Engine::Material> ArtMaterials::Lit(const Engine::Color& color,
                                                    std::shared_ptr<Engine::Texture2D> texture) {
    return Make("Lit", Shaders::kStandard, color, std::move(texture));
}

std::shared_ptr<Engine::Material> ArtMaterials::Unlit(const Engine::Color& color,
                                                      std::shared_ptr<Engine::Texture2D> texture) {
    return Make("Unlit", Shaders::kUnlit, color, std::move(texture));
}

std::shared_ptr<Engine::Material> ArtMaterials::Background(std::shared_ptr<Engine::Texture2D> texture) {
    return Make("Background", Shaders::kBackground, Engine::Color::white(), std::move(texture));
}

std::shared_ptr<Engine::Material> ArtMaterials::Water(const Engine::Color& color) {
    // No texture is set; the colour is all that the caller chooses.
    return Make("Water", Shaders::kWater, color, nullptr);
}

std::shared_ptr<Engine::Material> ArtMaterials::Shadow(float strength) {
    // The strength travels as the alpha of black: 0.45 gives the colour (0, 0, 0, 0.45).
    return Make("Shadow", Shaders::kShadow, Engine::Color(0.0f, 0.0f, 0.0f, strength),
                ArtTextures::SoftDisc());
}

}  // namespace Art
