#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "gameplay/SceneSingleton.h"
#include "gameplay/catalogue/Song.h"

namespace Engine {
class Sprite;
struct Template;
}  // namespace Engine
namespace Engine::UI {
class Canvas;
class Image;
class Text;
}  // namespace Engine::UI

class SoundManager;

// The play scene's screen: the score and diamond counters, the tap-to-start and tap-to-resume panels,
// the continue offer after the first fall, and the results with the next-song slots. The round flow
// tells it what happened (PreGameOver, GameOver, LoadPersenFill); it answers by starting, continuing
// and resuming the round. It also keeps the round's score, written through to the song's best.
class UIGamePlayController : public SceneSingleton<UIGamePlayController> {
public:
    // Set in the scene.
    Engine::Ref<Engine::GameObject> canvas_AD;
    Engine::Ref<Engine::UI::Text> TextScore;   // its object's animator has the state "Point"
    Engine::Ref<Engine::UI::Text> txtDiamond;  // likewise
    Engine::Ref<Engine::GameObject> _startPanel;
    Engine::Ref<Engine::GameObject> _continuePanel;    // tap to resume after a continue video
    Engine::Ref<Engine::GameObject> panelContinue_AD;  // the continue offer
    Engine::Ref<Engine::GameObject> btnNothank_AD;
    Engine::Ref<Engine::UI::Image> imgLoadPersent_AD;  // the song-progress bar
    Engine::Ref<Engine::GameObject> panelReplay_AD;    // the results
    Engine::Ref<Engine::UI::Text> txtNameSong_AD;
    Engine::Ref<Engine::UI::Text> txtScore_AD;
    std::vector<Engine::Ref<Engine::GameObject>> itemSongNew_AD;  // the next-song slots, each an ItemSong
    std::shared_ptr<Engine::Sprite> spRank;
    std::shared_ptr<Engine::Sprite> spNoRank;
    std::shared_ptr<Engine::Sprite> spPlayGame;
    std::shared_ptr<Engine::Sprite> spRewarAD;
    Engine::Ref<Engine::UI::Canvas> canvasScaler;
    std::shared_ptr<Engine::Template> ObDiamond;  // the icon that flies to the diamond counter
    Engine::Ref<Engine::GameObject> posDiamondUI;

    static constexpr const char* kListSceneName = "ListSong";
    // The continue offer's own time, and the no-thanks button's share at its end.
    static constexpr float kOfferSeconds = 5.0f;
    static constexpr float kNoThanksShownFor = 2.0f;

    float fillPersent = 0.0f;  // share of the song completed, 0 to 1
    int score = 0;
    int diamond = 0;
    Engine::Ref<Engine::GameObject> canvas;
    Engine::Ref<Engine::GameObject> panelContinue;
    Engine::Ref<Engine::GameObject> btnNothank;
    Engine::Ref<Engine::UI::Image> imgLoadPersent;
    Engine::Ref<Engine::GameObject> panelReplay;
    Engine::Ref<Engine::UI::Text> txtNameSong;
    Engine::Ref<Engine::UI::Text> txtScore;
    std::vector<Engine::Ref<Engine::GameObject>> itemSongNew;
    bool viewVideoUnlockSong = false;  // a video to start an offered locked song is pending
    bool viewVideoContineu = false;    // a video to continue the round is pending
    Engine::Ref<SoundManager> soundManager;
    int indexMusicPlay = 0;
    std::optional<Song> song;  // the selected song; none when the stored selection is not in the catalogue
    Engine::Ref<Engine::GameObject> itemOldAutoround;  // the slot that previews
    int idSongNew = 0;
    int idSongNewUnLock = 0;

    void Start() override;

    void AddScore(int scoreAdd);
    void AddDiamond(int i, const Engine::Vector3& pos);
    // No text after a fall, "PreVictory" after a win.
    void LoadPersenFill(const std::optional<std::string>& st = std::nullopt);
    void PreGameOver();
    void ShowPreGameOver();
    void GameOver();

    void btnHomeClick();
    void btnShareClick();
    void btnRePlayClick();
    void btnContinueClick();
    void btnNothankClick();
    void btnPauseGameClick();
    void PanelStart_Click();
    void PanelContinue_Click();
    void btnPlayNewSongClick(Engine::GameObject& itemSong);
    void btnViewNewSongClick(Engine::GameObject& itemSong);

    void OnCompleteVideoAds();
    void onCompleteFailed();
    void GameContinue();
    void loadSongReward();
    void playGameWithIdSong(int idSong);

    // The continue offer was made in this round; a round makes it once.
    bool continueOffered() const { return continueOffered_; }
    bool resultsShown() const { return resultsShown_; }

private:
    Engine::Routine preGameOver();
    Engine::Routine WaitForContinueVideo();
    void StopOffer();
    void AskRewardedVideo();
    // True when a control already asked for a scene in this frame: only the first one loads.
    bool SceneRequestedThisFrame() const;
    void NoteSceneRequest();

    Engine::Coroutine preGameOverRoutine_;
    Engine::Coroutine continueVideoWait_;
    bool started_ = false;
    bool continueOffered_ = false;
    bool resultsShown_ = false;
    int sceneRequestFrame_ = -1;
};
