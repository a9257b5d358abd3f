#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/Scenes.h"
#include "gameplay/MapManager.h"
#include "screens/BtnClickPlaySound.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// The song list's buttons breathe while idle, each starting after a delay of its own.
class ButtonIdleTest : public Testing::EngineTest {
protected:
    ButtonIdleTest() { RegisterGameScenes(runtime()); }

    // The animated buttons of the shown scene, with their names.
    static std::vector<std::pair<std::string, Animator*>> ButtonAnimators() {
        std::vector<std::pair<std::string, Animator*>> found;
        for (auto* button : FindObjectsOfType<BtnClickPlaySound>())
            if (auto* animator = button->GetComponent<Animator>())
                found.emplace_back(button->gameObject().name(), animator);
        return found;
    }
    // The lanes of the play scene's level, laid out as the scene opens.
    std::vector<int> Lanes() {
        runtime().LoadSceneNow(2);
        runtime().Step();
        std::vector<int> lanes;
        for (const MoleInfo& mole : MapManager::Instance()->_listMoleInfo) lanes.push_back(mole.IndexLand);
        return lanes;
    }
};

TEST_F(ButtonIdleTest, TheListsButtonsStartBreathingOutOfStepWithinTwoSeconds) {
    constexpr double kFrame = 1.0 / 60.0;
    runtime().LoadSceneNow(1);
    runtime().Step(kFrame);  // the rows are made
    auto animators = ButtonAnimators();
    std::set<std::string> names;
    for (const auto& [name, animator] : animators) names.insert(name);
    EXPECT_THAT(names,
                ::testing::IsSupersetOf({"btnCenter", "Dropdown", "btnPlayGame", "btnPlayMusic", "btnLike"}));

    // The time each animator was switched on, and the scale it gave its button a moment later.
    std::map<Animator*, double> started;
    float largest = 0.0f;
    for (double t = 2 * kFrame; t < 3.0; t += kFrame) {
        runtime().Step(kFrame);
        for (const auto& [name, animator] : animators) {
            if (!animator->enabled()) continue;
            started.try_emplace(animator, runtime().gameTime());
            largest = std::max(largest, animator->transform().localScale().x);
        }
    }
    ASSERT_EQ(started.size(), animators.size());
    std::set<double> times;
    for (const auto& [name, animator] : animators) {
        SCOPED_TRACE(name);
        double time = started[animator];
        // Switched on by the first frame past its delay, which counts from the button's first frame (the
        // first or the second of the scene).
        EXPECT_GE(time, 0.1);
        EXPECT_LE(time, 2.0 + 3 * kFrame);
        times.insert(time);
    }
    EXPECT_GT(times.size(), animators.size() / 2);  // out of step
    EXPECT_GT(largest, 1.03f);                      // visibly breathing
}

TEST_F(ButtonIdleTest, TheListsAnimationsLeaveTheLanesOfASeedAlone) {
    std::vector<int> direct = Lanes();
    ASSERT_FALSE(direct.empty());

    RestartRuntime(DefaultOptions());  // the same seed
    RegisterGameScenes(runtime());
    runtime().LoadSceneNow(1);
    StepFrames(150);
    for (const auto& [name, animator] : ButtonAnimators()) ASSERT_TRUE(animator->enabled()) << name;
    EXPECT_EQ(Lanes(), direct);
}

}  // namespace
