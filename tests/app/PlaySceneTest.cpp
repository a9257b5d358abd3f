/*
 * Steps the play scene through game time and checks the level MapManager lays out: the opening
 * run, a whole seeded level against its layout rules, and levels that end up with no platforms.
 * The fixture's Load runs one frame and keeps the scene's MapManager in map_, whose fields the
 * tests then read directly. The level is built in that first frame, so a song selection or another
 * data folder has to be in place before Load. Game time moves only when a test steps the runtime.
 */
#include <fstream>
#include <map>

#include "app/PlaySceneValues.h"
#include "app/Scenes.h"
#include "gameplay/MapManager.h"
#include "gameplay/MoveToLeftRight.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SongCatalogue.h"
#include "support/EngineTest.h"
#include "support/WarmupLevel.h"

using namespace Engine;

namespace {

class PlaySceneTest : public Testing::EngineTest {
protected:
    // Selects the song of this name.
    static void Select(const std::string& name) {
        // A name missing from the catalogue leaves the stored selection as it was; if two songs
        // share the name, the later one wins.
        auto data = SongCatalogue::Load();
        for (const Song& song : data->songs)
            if (song.s_Name == name) PlayerPrefsController::SetMusicPlay(song.id);
    }
    void Load() {
        RegisterGameScenes(runtime());
        runtime().LoadSceneNow("Game Play");
        runtime().Step();  // Start: the pool is filled, then the round flow builds the level
        map_ = MapManager::Instance();
        ASSERT_NE(map_, nullptr);
    }
    // Steps frames until game time reaches `seconds`.
    void RunTo(double seconds) {
        while (runtime().gameTime() + 1e-9 < seconds) runtime().Step(1.0 / 60.0);
    }
    MapManager* map_ = nullptr;
};

TEST_F(PlaySceneTest, LoadsAndLaysOutTheStartRun) {
    Load();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_GE(map_->countPlatform, 80);
    EXPECT_EQ(static_cast<int>(map_->ListPlatform().size()), PlaySceneValues::kNumStartPlatform);
    for (const auto& platform : map_->ListPlatform()) EXPECT_TRUE(platform->activeSelf());
    EXPECT_EQ(log().Count("", LogType::Error) + log().Count("", LogType::Warning), 0);

    RunTo(6.2);  // the first background change and its 1 s fade
    EXPECT_EQ(map_->tempColor, 1);
    EXPECT_TRUE(map_->arrayBg[1]->gameObject().activeSelf());
    EXPECT_FALSE(map_->arrayBg[0]->gameObject().activeSelf());
    RunTo(26.0);  // the world bend has started (10 to 15 s) and runs 200 steps
    EXPECT_GT(map_->temp, 0.0f);
}

// Lays the whole seeded level out as the ball would (one platform per landing, at its beat's time)
// and checks it against the layout rules.
TEST_F(PlaySceneTest, ASeededLevelFollowsTheLayoutRules) {
    Testing::AddWarmupSong(data_.path());
    Select("Warm-up");  // 100 platforms with every hazard
    Load();
    const auto& moles = map_->_listMoleInfo;
    ASSERT_GE(moles.size(), 80u);
    // What map_ showed right after a platform was laid out with a hazard. It is copied at once
    // because map_ has just one checkBomb and one posBarrier for the whole level.
    struct Hazard {
        int platform;
        int checkBomb;
        float barrierX;
    };
    std::vector<Hazard> hazards;
    std::vector<double> diamondTimes;
    // Starts at the current size, so stars placed with the opening run are not given a time.
    std::size_t starsSeen = map_->_listStar.size();
    int laidOut = static_cast<int>(map_->ListPlatform().size());
    for (std::size_t landing = 0; laidOut < static_cast<int>(moles.size()); ++landing) {
        // Game time has to reach the landing before the platform is created, because the diamond
        // spacing checked below is measured in game time. IndexTime leads from a platform to its
        // beat, as beats without a platform take up entries in _listTime too.
        RunTo(map_->_listTime[static_cast<std::size_t>(moles[landing].IndexTime)]);
        int bomb = map_->checkBomb;
        map_->CreatePlatform();
        int index = laidOut++;
        // A hazard is recognised by checkBomb changing. Each step of the cycle gives a different
        // value, so two hazards in a row are still told apart.
        if (map_->checkBomb != bomb) hazards.push_back({index, map_->checkBomb, map_->posBarrier.x});
        for (; starsSeen < map_->_listStar.size(); ++starsSeen)
            if (map_->_listStar[starsSeen]->CompareTag("Diamond"))
                diamondTimes.push_back(runtime().gameTime());
    }

    for (std::size_t i = 0; i < moles.size(); ++i) {
        SCOPED_TRACE(i);
        const MoleInfo& mole = moles[i];
        EXPECT_TRUE(mole.IndexLand >= -1 && mole.IndexLand <= 1);
        // Lanes -1, 0 and 1 lie at x = -0.8, 0 and 0.8.
        EXPECT_FLOAT_EQ(mole.Position.x, 0.8f * static_cast<float>(mole.IndexLand));
        if (i < static_cast<std::size_t>(PlaySceneValues::kNumStartPlatform)) {
            EXPECT_EQ(mole.IndexLand, 0);
        }
        if (i == 0 || i < static_cast<std::size_t>(PlaySceneValues::kNumStartPlatform)) continue;
        // The gap runs from the beat just before, whether or not that beat carries a platform. At
        // 0.3 s the lane must stay the same, at 0.5 s it may shift by one, and from 1.0 s on a
        // jump from -1 to 1 is allowed.
        float gap = map_->_listTime[static_cast<std::size_t>(mole.IndexTime)] -
                    map_->_listTime[static_cast<std::size_t>(mole.IndexTime - 1)];
        if (gap < 0.35f) {
            EXPECT_EQ(mole.IndexLand, moles[i - 1].IndexLand);
        } else if (gap < 1.0f) {
            EXPECT_LE(std::abs(mole.IndexLand - moles[i - 1].IndexLand), 1);
        }
    }

    // Hazards: from platform 7, on flagged platforms, beside the platform, in the three-step cycle.
    ASSERT_GE(hazards.size(), 4u);
    // The values are read after placement, so the first hazard leaves 2, the next 0, then 1, and
    // the fourth (k = 3) leaves 2 again.
    int cycle[] = {2, 0, 1};
    for (std::size_t k = 0; k < hazards.size(); ++k) {
        SCOPED_TRACE(hazards[k].platform);
        const MoleInfo& mole = moles[static_cast<std::size_t>(hazards[k].platform)];
        EXPECT_GE(hazards[k].platform, 7);
        EXPECT_TRUE(mole.isMove);
        EXPECT_EQ(hazards[k].checkBomb, cycle[k % 3]);
        float x = hazards[k].barrierX;
        // Beside a centre platform the barrier stands in either outer lane. For an outer platform
        // it stands across the centre: lane 1 at x = 0.8 has its barrier at -0.5.
        if (mole.IndexLand == 0) {
            EXPECT_TRUE(x == 0.8f || x == -0.8f);
        } else {
            EXPECT_FLOAT_EQ(x, mole.IndexLand > 0 ? -0.5f : 0.5f);
        }
    }
    int moving = 0;
    for (int i = 0; i < static_cast<int>(moles.size()); ++i) {
        if (!map_->GetNextPlatformGO(i)->GetComponent<MoveToLeftRight>()->isMove) continue;
        ++moving;
        EXPECT_GE(i, 50);
        // This holds one way only: a moving platform must be flagged, but a flagged one may stand
        // still, as hazards use the same flag.
        EXPECT_TRUE(moles[static_cast<std::size_t>(i)].isMove);
    }
    EXPECT_GE(moving, 1);

    // With fewer than two diamonds the loop below would compare nothing and pass.
    ASSERT_GE(diamondTimes.size(), 2u);
    for (std::size_t k = 1; k < diamondTimes.size(); ++k)
        EXPECT_GE(diamondTimes[k] - diamondTimes[k - 1], 20.0);

    GameObject* last = map_->GetNextPlatformGO(static_cast<int>(moles.size()) - 1);
    EXPECT_NE(last->transform().Find("Rocket(Clone)"), nullptr);
    EXPECT_EQ(map_->GetNextPlatformGO(static_cast<int>(moles.size()) - 2)->transform().Find("Rocket(Clone)"),
              nullptr);
    EXPECT_EQ(log().Count("", LogType::Error), 0);  // the pool served every request
}

TEST_F(PlaySceneTest, ALevelWithoutPlatformsLoadsWithOneError) {
    Testing::TempFolder packaged;
    std::ofstream(packaged.path() / "catalogue.json")
        << R"({"songs":[{"s_Name":"Stars only","name_beat":"stars_beat","name_type":"stars_type","typeSong":0}]})";
    std::ofstream(packaged.path() / "stars_beat.txt") << "1#2#3#";
    std::ofstream(packaged.path() / "stars_type.txt") << "0\n0\n0\n";
    auto options = DefaultOptions();
    options.streamingAssetsPath = packaged.str();
    // The new runtime must exist before Load, which registers the scenes with whichever runtime is
    // current.
    RestartRuntime(options);
    Load();
    EXPECT_EQ(map_->countPlatform, 0);
    EXPECT_TRUE(map_->ListPlatform().empty());
    EXPECT_EQ(log().Count("", LogType::Error), 1);
    EXPECT_EQ(log().Count("song \"Stars only\" has no platform", LogType::Error), 1);
    // Asking for a platform when there is none must do no harm. Running to 3 s then passes the
    // beats at 1, 2 and 3 s without a star appearing.
    map_->CreatePlatform();
    RunTo(3.0);
    EXPECT_TRUE(map_->_listStar.empty());
}

TEST_F(PlaySceneTest, ASelectionBeyondTheCatalogueGivesAnEmptyLevel) {
    RegisterGameScenes(runtime());
    PlayerPrefsController::SetMusicPlay(40);
    runtime().LoadSceneNow("Game Play");
    runtime().Step();
    // A selection out of range is not replaced by another song: the level stays empty and the
    // error gives the number.
    EXPECT_EQ(MapManager::Instance()->countPlatform, 0);
    EXPECT_EQ(log().Count("selected song 40 is not in the catalogue", LogType::Error), 1);
}

}  // namespace
