/*
 * Checks the way from launch to the first real scene, and the theme switch of the play scene. The
 * loading tests build a start scene in code and step it until another scene records its opening in
 * opened_, then look at which scene it was, when it came and what texts were shown. Preferences
 * persist between launches, and that decides whether the play scene or the list follows. The theme
 * test stands apart with a runtime of its own.
 */
#include <gmock/gmock.h>

#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/CanvasManager.h"
#include "screens/Loading.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// A start scene of a loading screen and a music player with the songs Default, Ad, Default (ids not yet
// set); the list and the play scene only record that they were opened, and when.
class LoadingTest : public Testing::EngineTest {
protected:
    LoadingTest() { RegisterScenes(); }

    // Separate from the constructor because registrations belong to a runtime: after
    // RestartRuntime they must be made again before the next Launch.
    void RegisterScenes() {
        runtime().RegisterScene(0, "Start", [this] { BuildStart(); });
        runtime().RegisterScene(1, "ListSong", [this] { opened_.push_back({1, runtime().gameTime()}); });
        runtime().RegisterScene(2, "Game Play", [this] { opened_.push_back({2, runtime().gameTime()}); });
    }
    void BuildStart() {
        auto& player = GameObject::Create("SoundManager").AddComponent<SoundManager>();
        player.dataSong = std::make_shared<DataSong>();
        for (TypeSong kind : {TypeSong::Default, TypeSong::Ad, TypeSong::Default}) {
            Song song;
            // The same wrong id for all three songs, so that finding 0, 1 and 2 later proves the
            // loading screen numbered them.
            song.id = 9;
            song.typeSong = kind;
            player.dataSong->songs.push_back(song);
        }
        auto& canvas = GameObject::Create("Loading");
        // Starts switched off, so that a test can tell whether the loading screen switched it on.
        canvas.SetActive(false);
        auto& text = GameObject::Create("txtPersentLoad", &canvas.transform()).AddComponent<UI::Text>();
        // Sits on an object outside the canvas, so the inactive canvas does not hold it back.
        auto& loading = GameObject::Create("LoadingScreen").AddComponent<Loading>();
        loading.canvas_AD = canvas;
        loading.txtPersentLoad_AD = text;
        text_ = text;
    }
    // Runs the start scene until another opens; the texts it showed meanwhile, one entry per change.
    std::vector<std::string> Launch() {
        // opened_ must be empty on entry, otherwise the condition below holds at once and the run
        // ends before the count.
        runtime().LoadSceneNow(0);
        std::vector<std::string> shown{text_->text()};
        EXPECT_TRUE(runtime().RunUntil(
            [&] {
                // The text goes away with the start scene, so the reference is tested before it is
                // read.
                if (text_ && text_->text() != shown.back()) shown.push_back(text_->text());
                return !opened_.empty();
            },
            10.0));
        return shown;
    }

    struct Opened {
        int scene;
        double at;
    };
    std::vector<Opened> opened_;
    Ref<UI::Text> text_;
};

TEST_F(LoadingTest, TheFirstLaunchUnlocksTheFreeSongsAndPlaysTheFirstSongTheNextOpensTheList) {
    std::vector<std::string> shown = Launch();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].scene, 2);
    // 101 steps that count and one that finds the count done, each of 0.015 to 0.03 s (at least a
    // frame of 1/60 s here), then a second.
    EXPECT_GE(opened_[0].at, 102 / 60.0 + 1.0);
    // The bounds come to 102 / 60 + 1 = 2.7 s and 102 * 0.0467 + 1 = about 5.76 s. The upper one
    // grants a step one more frame, since a wait ends on a frame boundary.
    EXPECT_LE(opened_[0].at, 102 * (0.03 + 1 / 60.0) + 1.0);
    ASSERT_EQ(shown.size(), 102u);  // the empty text before the first frame; "0%" twice counts once
    EXPECT_EQ(shown[1], "0%");
    EXPECT_EQ(shown[2], "1%");
    EXPECT_EQ(shown.back(), "100%");

    EXPECT_EQ(PlayerPrefs::GetInt("typeSong0"), 1);
    // A locked song has no key at all, which is stricter than a stored zero.
    EXPECT_FALSE(PlayerPrefs::HasKey("typeSong1"));
    EXPECT_EQ(PlayerPrefs::GetInt("typeSong2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("firtRunapp"), 1);
    EXPECT_EQ(PlayerPrefsController::MusicPlay(), 0);
    const auto& songs = SoundManager::Instance()->dataSong->songs;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(songs[static_cast<std::size_t>(i)].id, i);

    // The next launch, on the same persistent folder.
    RestartRuntime(DefaultOptions());
    // Without this the second Launch would return at once on the record of the first.
    opened_.clear();
    RegisterScenes();
    Launch();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].scene, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("typeSong1"));
}

TEST_F(LoadingTest, TheCanvasIsSwitchedOnWithZeroPercent) {
    runtime().LoadSceneNow(0);
    StepFrames(1);
    // Find looks among active objects, so finding the canvas by name shows that it was switched
    // on.
    EXPECT_TRUE(GameObject::Find("Loading") != nullptr);
    EXPECT_EQ(text_->text(), "0%");
}

TEST(CanvasManagerTest, TheThemeButtonAlternatesTheTwoThemesOnTheSharedMaterials) {
    Testing::TempFolder unused;
    Runtime runtime;
    int loads = 0;
    // A reload builds a new CanvasManager, which is what the last check of this test relies on.
    runtime.RegisterScene(2, "Game Play", [&] {
        ++loads;
        GameObject::Create("CanvasManager").AddComponent<CanvasManager>();
    });
    runtime.LoadSceneNow(2);
    auto& themes = *CanvasManager::Instance();
    std::array<CanvasManager::Textures, 3> textures;
    // The textures are alike in size but separate objects, so the comparisons below tell them
    // apart by pointer.
    for (auto& pair : textures)
        for (auto& t : pair) t = std::make_shared<Texture2D>(2, 2);
    themes._bgTxt = textures[0];
    themes._moleTxt = textures[1];
    themes._environmentTxt = textures[2];
    for (auto* material : {&themes._bgMat, &themes._moleMat, &themes._environmentMat, &themes._streetMat})
        *material = std::make_shared<Material>();

    const Color street[2] = {Color(0.591543f, 0.5258544f, 0.9528302f, 1.0f),
                             Color(0.4374777f, 0.6268073f, 0.8207547f, 1.0f)};
    // Presses 1, 2 and 3 give themes 1, 0 and 1, so the run covers leaving the first theme,
    // returning to it and leaving it again.
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        themes.ChangeThemeButton();
        std::size_t theme = press % 2;
        EXPECT_EQ(themes._bgMat->mainTexture(), textures[0][theme]);
        EXPECT_EQ(themes._moleMat->mainTexture(), textures[1][theme]);
        EXPECT_EQ(themes._environmentMat->mainTexture(), textures[2][theme]);
        EXPECT_EQ(themes._streetMat->color(), street[theme]);
    }

    themes.PanelEnd_Click();
    // The scene change takes effect in a step, after which the reference to the old manager must
    // not be used.
    runtime.Step();
    EXPECT_EQ(loads, 2);
    // Asks for the instance again: the new one starts at theme 0 although the third press had left
    // theme 1.
    EXPECT_EQ(CanvasManager::Instance()->indextheme, 0);
}

}  // namespace
