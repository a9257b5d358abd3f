#include <gtest/gtest.h>

#include "DesktopFixture.h"
#include "gameplay/MapManager.h"
#include "gameplay/PlayerManager.h"

namespace Testing {

using Engine::Color32;

// The world of the play scene as drawn, without the play screen over it.
class PlaySceneRenderTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        if (IsSkipped()) return;
        runtime().LoadSceneNow("Game Play");
        for (int i = 0; i < 3; ++i) host().Frame(1.0 / 60.0);
        for (auto* canvas : runtime().FindObjectsOfType<Engine::UI::Canvas>())
            canvas->gameObject().SetActive(false);
    }
};

TEST_F(PlaySceneRenderTest, TheBallIsDrawnWhereItsCentreProjects) {
    Engine::Transform* ball = PlayerManager::Instance()->_ball.get();
    ASSERT_NE(ball, nullptr);
    Engine::Vector3 at = Engine::Camera::main()->WorldToScreenPoint(ball->position());
    auto shown = host().Capture();
    ball->gameObject().GetComponent<Engine::MeshRenderer>()->SetEnabled(false);
    auto hidden = host().Capture();
    EXPECT_FALSE(Near(PixelAt(*shown, at), PixelAt(*hidden, at), 12));
}

TEST_F(PlaySceneRenderTest, TheFirstSkyFillsTheViewAsItsPicture) {
    // Drawn over the whole view, neither fogged nor bent like the world: the top of the window is the
    // top of the picture.
    const auto& picture = MapManager::Instance()->arrayBg[0]->sprite()->texture();
    auto frame = host().Capture();
    const auto* p = &picture->pixels()[(static_cast<std::size_t>(picture->height() - 1) * picture->width() +
                                        static_cast<std::size_t>(picture->width() / 2)) *
                                       4];
    EXPECT_TRUE(Near(PixelAt(*frame, kWidth / 2, kHeight - 1), Color32(p[0], p[1], p[2], 255), 6));
}

}  // namespace Testing
