#include <gmock/gmock.h>

#include <algorithm>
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

    // What the song list's animated buttons do in its first three seconds.
    struct Breaths {
        std::set<std::string> names;
        std::vector<double> started;  // the game time each animator was switched on, 0 when it was not
        float largestScale = 0.0f;
    };
    Breaths WatchTheList() {
        runtime().LoadSceneNow(1);
        runtime().Step(kFrame);  // the rows are made
        auto animators = ButtonAnimators();
        Breaths seen;
        seen.started.assign(animators.size(), 0.0);
        for (const auto& [name, animator] : animators) seen.names.insert(name);
        for (double t = 2 * kFrame; t < 3.0; t += kFrame) {
            runtime().Step(kFrame);
            for (std::size_t i = 0; i < animators.size(); ++i) {
                Animator& animator = *animators[i].second;
                if (!animator.enabled()) continue;
                if (seen.started[i] == 0.0) seen.started[i] = runtime().gameTime();
                seen.largestScale = std::max(seen.largestScale, animator.transform().localScale().x);
            }
        }
        return seen;
    }

    // The lanes of the play scene's level, laid out as the scene opens.
    std::vector<int> Lanes() {
        runtime().LoadSceneNow(2);
        runtime().Step();
        std::vector<int> lanes;
        for (const MoleInfo& mole : MapManager::Instance()->_listMoleInfo) lanes.push_back(mole.IndexLand);
        return lanes;
    }
    void Restart(std::uint32_t seed) {
        auto options = DefaultOptions();
        options.seed = seed;
        RestartRuntime(options);
        RegisterGameScenes(runtime());
    }

    static constexpr double kFrame = 1.0 / 60.0;
};

TEST_F(ButtonIdleTest, TheListsButtonsStartBreathingOutOfStepWithinTwoSeconds) {
    Breaths seen = WatchTheList();
    EXPECT_THAT(seen.names,
                ::testing::IsSupersetOf({"btnCenter", "Dropdown", "btnPlayGame", "btnPlayMusic", "btnLike"}));
    for (double time : seen.started) {
        // Switched on by the first frame past its delay, which counts from the button's first frame (the
        // first or the second of the scene).
        EXPECT_GE(time, 0.1);
        EXPECT_LE(time, 2.0 + 3 * kFrame);
    }
    std::set<double> distinct(seen.started.begin(), seen.started.end());
    EXPECT_GT(distinct.size(), seen.started.size() / 2);  // out of step
    EXPECT_GT(seen.largestScale, 1.03f);                  // visibly breathing
}

TEST_F(ButtonIdleTest, TheDelaysFollowTheRunsSeed) {
    Restart(7);
    std::vector<double> first = WatchTheList().started;
    Restart(7);
    EXPECT_EQ(WatchTheList().started, first);
    Restart(8);
    EXPECT_NE(WatchTheList().started, first);
}

TEST_F(ButtonIdleTest, TheListsAnimationsLeaveTheLanesOfASeedAlone) {
    std::vector<int> direct = Lanes();
    ASSERT_FALSE(direct.empty());

    RestartRuntime(DefaultOptions());  // the same seed
    RegisterGameScenes(runtime());
    Breaths seen = WatchTheList();
    ASSERT_EQ(std::count(seen.started.begin(), seen.started.end(), 0.0), 0);
    EXPECT_EQ(Lanes(), direct);
}

}  // namespace
