/*
 * Tweens the colour, alpha or fill of a sprite, a material, an image and a text side by side for
 * one second, checks each value, then frees the material in mid-tween and checks that no tween is
 * left.
 */
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class ColorTweenTest : public Testing::EngineTest {};

// The engine's colour and fill bearers, as the play scene and its screens tween them.
TEST_F(ColorTweenTest, RenderersMaterialsImagesAndTextsTweenTheirColourAndFill) {
    auto& picture = GameObject::Create("background").AddComponent<SpriteRenderer>();
    int faded = 0;
    DOColor(picture, Color::white().WithAlpha(0.0f), 1.0f).OnComplete([&] { ++faded; });
    auto boss = std::make_shared<Material>("boss");
    DOColor(boss, Color(Color32(255, 255, 255, 0)), 2.0f).SetEase(Ease::Linear);
    auto& bar = GameObject::Create("bar").AddComponent<UI::Image>();
    bar.SetFillAmount(0.0f);
    DOFillAmount(bar, 0.25f, 0.5f);
    auto& label = GameObject::Create("label").AddComponent<UI::Text>();
    DOFade(label, 0.0f, 1.0f).SetEase(Ease::Linear);

    StepFrames(60);
    EXPECT_EQ(picture.color(), Color::white().WithAlpha(0.0f));
    EXPECT_EQ(faded, 1);
    // This tween lasts 2 seconds and is linear, so after 60 frames alpha is halfway from 1 to 0.
    // It alone is still running, which makes the reset below one that happens in mid-run.
    EXPECT_NEAR(boss->color().a, 0.5f, 1e-3f);
    EXPECT_EQ(bar.fillAmount(), 0.25f);
    EXPECT_EQ(label.color(), UI::Text::kDefaultColor.WithAlpha(0.0f));

    // A material freed by its last owner ends its tween quietly.
    boss.reset();
    StepFrames(60);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

}  // namespace
