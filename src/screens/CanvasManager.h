#pragma once
#include <array>
#include <memory>

#include "gameplay/SceneSingleton.h"

namespace Engine {
struct Color;
class Material;
class Texture2D;
}  // namespace Engine

// Switches the play scene between its two colour themes (the shared materials of the background, the
// moles, the scenery and the street) and reloads the scene from an end panel.
class CanvasManager : public SceneSingleton<CanvasManager> {
public:
    using Textures = std::array<std::shared_ptr<Engine::Texture2D>, 2>;  // one per theme

    // Set in the scene.
    std::shared_ptr<Engine::Material> _bgMat, _moleMat, _environmentMat, _streetMat;
    Textures _bgTxt, _moleTxt, _environmentTxt;

    int indextheme = 0;

    // Odd presses show theme 1, even ones theme 0.
    void ChangeThemeButton();
    void PanelEnd_Click();

private:
    void ApplyTheme(std::size_t theme, const Engine::Color& street);
};
