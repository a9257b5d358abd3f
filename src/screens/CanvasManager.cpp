/*
 * Swaps the textures and street colour of shared materials on each theme press, and reloads the
 * active scene by its build index.
 */
#include "screens/CanvasManager.h"

#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

using namespace Engine;

void CanvasManager::ChangeThemeButton() {
    ++indextheme;
    if (indextheme % 2 != 0)
        ApplyTheme(1, Color(0.4374777f, 0.6268073f, 0.8207547f, 1.0f));
    else
        ApplyTheme(0, Color(0.591543f, 0.5258544f, 0.9528302f, 1.0f));
}

// `theme` indexes the two-element texture arrays unchecked, so it must be 0 or 1. A material that
// is not set is skipped and the others still change.
void CanvasManager::ApplyTheme(std::size_t theme, const Color& street) {
    auto setTexture = [theme](const std::shared_ptr<Material>& material, const Textures& textures) {
        if (material) material->SetMainTexture(textures[theme]);
    };
    setTexture(_bgMat, _bgTxt);
    setTexture(_moleMat, _moleTxt);
    setTexture(_environmentMat, _environmentTxt);
    if (_streetMat) _streetMat->SetColor(street);
}

void CanvasManager::PanelEnd_Click() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
}
