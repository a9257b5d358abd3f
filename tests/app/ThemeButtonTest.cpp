// The play scene's theme button switches the shared scenery and street materials between two themes.
#include <gtest/gtest.h>

#include "RoundFixture.h"
#include "screens/CanvasManager.h"

namespace Testing {
namespace {

using namespace Engine;

class ThemeButtonTest : public RoundFixture {};

TEST_F(ThemeButtonTest, EachPressTogglesEveryStreetAndEveryChunkOfScenery) {
    auto* themes = CanvasManager::Instance();
    ASSERT_NE(themes, nullptr);
    auto* button = GameObject::Find("btnTheme");
    ASSERT_NE(button, nullptr);

    // Every street shares the material the button tints.
    int streets = 0;
    for (auto* renderer : FindObjectsOfType<MeshRenderer>()) {
        if (renderer->gameObject().name() != "Street") continue;
        EXPECT_EQ(renderer->sharedMaterial(), themes->_streetMat);
        ++streets;
    }
    EXPECT_GT(streets, 10);

    const Color theme1(0.4374777f, 0.6268073f, 0.8207547f, 1.0f);
    const Color theme0(0.591543f, 0.5258544f, 0.9528302f, 1.0f);
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        button->GetComponent<UI::Button>()->onClick().Invoke();
        bool odd = press % 2 != 0;
        EXPECT_EQ(themes->_streetMat->color(), odd ? theme1 : theme0);
        EXPECT_EQ(themes->_environmentMat->mainTexture(), themes->_environmentTxt[odd ? 1 : 0]);
    }
}

}  // namespace
}  // namespace Testing
