#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace Engine {

// How a surface is drawn: a tint colour over a main texture, under a named shader the host knows.
// Materials are shared (std::shared_ptr): a change shows on every renderer that draws with it.
class Material : public Object {
public:
    explicit Material(std::string name = "Material", const Color& color = Color::white());

    Color color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    const std::shared_ptr<Texture2D>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) { mainTexture_ = std::move(texture); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    // A new material with the same values, named "<name> (Instance)"; the texture stays shared.
    std::shared_ptr<Material> Clone() const;

private:
    Color color_;
    std::shared_ptr<Texture2D> mainTexture_;
    std::string shader_ = "Standard";
};

}  // namespace Engine
