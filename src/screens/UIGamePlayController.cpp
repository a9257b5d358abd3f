/*
 * Runs the play screen's interface for a round: the score and diamond counters, the completed
 * share, the continue offer and the results with their suggested songs. PreGameOver leads through
 * a delay to the timed offer, which ends in GameContinue or GameOver. Video answers arrive through
 * OnCompleteVideoAds and onCompleteFailed, where viewVideoContineu and viewVideoUnlockSong tell
 * what the video was for. LoadPersenFill has to run before GameOver, which picks its sound by
 * fillPersent. The buttons that change scene share a guard that lets one request through per
 * frame.
 */
#include "screens/UIGamePlayController.h"

#include "ads/AdsSettingManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/AutoRound.h"
#include "gameplay/GameManager.h"
#include "gameplay/PoolObjectManager.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/ItemSong.h"
#include "screens/SendEventFirebase.h"
#include "sdk/common/AnalyticValue.h"
#include "services/AnalyticsEventConst.h"

using Engine::Debug;
using Engine::GameObject;
using Engine::Ref;

namespace {

// Scene references may be unset, so an empty one is skipped rather than treated as an error.
void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void PlayPoint(const Ref<Engine::UI::Text>& counter) {
    if (!counter) return;
    // The start time of 0 replays the animation from its beginning, so quick successive hits each
    // give a visible pulse.
    if (auto* animator = counter->GetComponent<Engine::Animator>()) animator->Play("Point", -1, 0.0f);
}

// The text widget of a floating score: on the pooled object's first child, a UI text or a 3D label.
void SetPointText(GameObject& point, const std::string& text) {
    if (point.transform().childCount() == 0) return;
    GameObject& child = point.transform().GetChild(0).gameObject();
    if (auto* ui = child.GetComponent<Engine::UI::Text>()) ui->SetText(text);
    if (auto* label = child.GetComponent<Engine::TextMesh>()) label->SetText(text);
}

// Null without a sound manager or its song data. The result points into the live catalogue, so
// don't hold it across a change to that list.
const std::vector<Song>* Catalogue() {
    SoundManager* sound = SoundManager::Instance();
    return sound && sound->dataSong ? &sound->dataSong->songs : nullptr;
}

// Null for an index outside the catalogue: with 10 songs only 0 to 9 give a song. A stored
// selection can therefore be passed in unchecked.
const Song* SongAt(int index) {
    const std::vector<Song>* songs = Catalogue();
    if (!songs || index < 0 || index >= static_cast<int>(songs->size())) return nullptr;
    return &(*songs)[static_cast<std::size_t>(index)];
}

void SetPicture(Engine::UI::Image* image, const std::shared_ptr<Engine::Sprite>& sprite, bool nativeSize) {
    if (!image) return;
    image->SetSprite(sprite);
    if (nativeSize) image->SetNativeSize();
}

}  // namespace

void UIGamePlayController::Start() {
    canvas = canvas_AD;
    panelContinue = panelContinue_AD;
    btnNothank = btnNothank_AD;
    imgLoadPersent = imgLoadPersent_AD;
    panelReplay = panelReplay_AD;
    txtNameSong = txtNameSong_AD;
    txtScore = txtScore_AD;
    itemSongNew = itemSongNew_AD;
    Show(canvas, true);

    score = 0;
    indexMusicPlay = PlayerPrefsController::MusicPlay();
    soundManager = SoundManager::Instance();
    // A copy, unlike the pointer from SongAt: GameOver reports this song in its event. It stays
    // unset when the stored index matches no song.
    if (const Song* selected = SongAt(indexMusicPlay)) song = *selected;
}

void UIGamePlayController::AddScore(int scoreAdd) {
    score += scoreAdd;
    PlayPoint(TextScore);
    // A missing pool or an empty answer from it costs only the floating "+n" text; the score is
    // still stored and shown below.
    if (PoolObjectManager* pool = PoolObjectManager::Instance())
        if (GameObject* point = pool->GetNextObjectPooling("txtPoint")) {
            // Pooled objects are reused, so the position left by the previous flight is reset
            // before the object is shown.
            point->transform().SetLocalPosition(Engine::Vector3(0.0f));
            point->SetActive(true);
            // Named, not a literal added to a temporary string: GCC 12 warns falsely on that (its bug
            // 105329).
            std::string text = "+";
            SetPointText(*point, text + std::to_string(scoreAdd));
        }
    PlayerPrefsController::setScoreMusic(PlayerPrefsController::MusicPlay(), score);
    if (TextScore) TextScore->SetText(std::to_string(score));
}

void UIGamePlayController::AddDiamond(int i, const Engine::Vector3& pos) {
    // Counted and displayed before the checks below, so a missing camera, canvas or icon loses
    // only the flight and not the diamonds.
    diamond += i;
    if (txtDiamond) txtDiamond->SetText(std::to_string(diamond));
    PlayPoint(txtDiamond);
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera || !canvasScaler || !ObDiamond || !posDiamondUI) return;

    // From the world to the canvas's pixels, where the icon starts its flight to the counter.
    Engine::Vector3 viewport = camera->WorldToViewportPoint(pos);
    Engine::Rect pixels = canvasScaler->pixelRect();
    GameObject& icon = Engine::Instantiate(*ObDiamond, &posDiamondUI->transform());
    // Viewport coordinates run from 0 to 1 across the view, so a point at x 0.5 on a canvas 1080
    // pixels wide starts at 540. Depth is dropped because the icon moves in the canvas plane.
    icon.transform().SetPosition({viewport.x * pixels.width, viewport.y * pixels.height, 0.0f});
    icon.SetActive(true);
    icon.transform().SetLocalScale(Engine::Vector3(1.0f));
    // The completion callback holds a checked reference, because the icon may already have been
    // destroyed by the time it runs.
    Ref<GameObject> flying(icon);
    Engine::DOMove(icon.transform(), posDiamondUI->transform().position(), 0.5f)
        .SetEase(Engine::Ease::OutSine)
        .SetLink(icon)
        .OnComplete([flying] {
            if (flying) Engine::Destroy(*flying);
        });
}

// No text means measure the share from the music, "PreVictory" means the whole song, and any other
// text only logs the current share. fillPersent changes at once while the bar takes half a second
// to catch up, so code that needs the share must read the field and not the bar.
void UIGamePlayController::LoadPersenFill(const std::optional<std::string>& st) {
    if (!st) {
        // A music source without a clip (or an empty one) has no length to share: nothing completed.
        float length = 0.0f;
        if (soundManager && soundManager->music && soundManager->music->clip())
            length = soundManager->music->clip()->length();
        // saveTime is the position reached in the music: 45 seconds saved of a 180 second clip
        // gives 0.25.
        float saved = soundManager ? soundManager->saveTime : 0.0f;
        fillPersent = length > 0.0f ? saved / length : 0.0f;
        if (imgLoadPersent) Engine::DOFillAmount(*imgLoadPersent, fillPersent, 0.5f).SetLink(*imgLoadPersent);
        Debug::Log("fillPersent===" + Sdk::NumberText(fillPersent));
    } else if (*st == "PreVictory") {
        fillPersent = 1.0f;
        Debug::Log("fillPersent===" + Sdk::NumberText(fillPersent));
        if (imgLoadPersent) Engine::DOFillAmount(*imgLoadPersent, 1.0f, 0.5f).SetLink(*imgLoadPersent);
    } else {
        Debug::Log("fillPersent===" + Sdk::NumberText(fillPersent));
    }
}

void UIGamePlayController::PreGameOver() {
    // One offer a round: a second call would start a second offer whose routine nothing could stop.
    if (continueOffered_ || resultsShown_) return;
    continueOffered_ = true;
    Debug::Log("PreGameOver()");
    Show(btnNothank, false);
    // The offer opens 4 seconds later, while the music fade below starts right away.
    Invoke([this] { ShowPreGameOver(); }, 4.0f);
    if (soundManager) soundManager->FadeOutMusic(SoundManager::kFallFade, true);
}

void UIGamePlayController::ShowPreGameOver() {
    // The results may have been opened during the delay, and an offer must not appear over them.
    if (resultsShown_) return;
    Engine::Time::SetTimeScale(1.0f);  // the fall's slow motion may have lowered it
    // The handle is kept so that StopOffer can end the offer early, and so that onCompleteFailed
    // can tell whether it is still open.
    preGameOverRoutine_ = StartCoroutine(preGameOver());
}

// Shows the offer for kOfferSeconds in all, with the decline button only for the last
// kNoThanksShownFor of them. The first wait is the difference between the two, so
// kNoThanksShownFor must not exceed kOfferSeconds.
Engine::Routine UIGamePlayController::preGameOver() {
    Show(panelContinue, true);
    co_await Engine::WaitForSeconds{kOfferSeconds - kNoThanksShownFor};
    Show(btnNothank, true);
    co_await Engine::WaitForSeconds{kNoThanksShownFor};
    // Cleared before GameOver, whose StopOffer would otherwise try to stop the very routine that
    // is calling it. From here on the offer counts as over.
    preGameOverRoutine_ = {};
    // With a continue video pending, the ending is left to the video's answer or to
    // WaitForContinueVideo.
    if (!viewVideoContineu) GameOver();
}

// Ends both timers that could still call GameOver: the offer's countdown and the wait for its
// video. Both ways out of the offer, continuing and the results, come through here.
void UIGamePlayController::StopOffer() {
    if (preGameOverRoutine_.running()) StopCoroutine(preGameOverRoutine_);
    preGameOverRoutine_ = {};
    StopCoroutine(continueVideoWait_);
}

void UIGamePlayController::btnContinueClick() {
    Debug::Log("btnContinueClick");
    AskRewardedVideo();
    viewVideoContineu = true;
    SendEventFirebase::ButtonClick("btnContinue");
    // A watched video or a failure may have answered already; a second tap waits for the first request.
    if (viewVideoContineu && !resultsShown_ && !continueVideoWait_.running())
        continueVideoWait_ = StartCoroutine(WaitForContinueVideo());
}

// The player waits for the continue video no longer than the offer itself lasts: when no ad has come
// on screen by then (a silent or failing network answers much later), or one closed without a reward,
// the results come.
Engine::Routine UIGamePlayController::WaitForContinueVideo() {
    co_await Engine::WaitForSeconds{kOfferSeconds};
    // Time alone isn't enough: an ad that came up late may still be playing, and the results must
    // not open under it. Without an ad manager there is nothing to wait for.
    Engine::WaitUntil adGone{[] {
        AdsSettingManager* ads = AdsSettingManager::Instance();
        return !ads || !ads->AdOnScreen();
    }};
    co_await adGone;
    // Either answer to the continue video lowers this flag, so if it is still up, none has
    // arrived.
    if (viewVideoContineu) GameOver();
}

void UIGamePlayController::btnNothankClick() {
    GameOver();
    SendEventFirebase::ButtonClick("btnNothanks");
}

// Serves both the continue offer and the song unlock. The callbacks carry no purpose of their own;
// the handlers work it out from the two viewVideo flags.
void UIGamePlayController::AskRewardedVideo() {
    // The callbacks may come after this screen went with its scene (a song started meanwhile).
    Ref<UIGamePlayController> self(*this);
    auto watched = [self] {
        if (self) self->OnCompleteVideoAds();
    };
    auto failed = [self] {
        if (self) self->onCompleteFailed();
    };
    AdsSettingManager* ads = AdsSettingManager::Instance();
    if (!ads) {
        Debug::LogWarning("No ad manager in this run: the rewarded video cannot be shown");
        // Queued rather than called on the spot: btnContinueClick raises viewVideoContineu only
        // after this returns, and a failure handled before that would be ignored.
        Invoke(failed, 0.0f);
        return;
    }
    ads->ShowRewardVideoAds(Quorvale::Utils::RewardType::MultiplyRewards, watched, failed);
}

// The flag is lowered before acting, so a repeated answer does nothing. An answer that finds both
// flags down, such as one arriving after GameOver dropped the continue request, is ignored too.
void UIGamePlayController::OnCompleteVideoAds() {
    if (viewVideoUnlockSong) {
        viewVideoUnlockSong = false;
        playGameWithIdSong(idSongNewUnLock);
    } else if (viewVideoContineu) {
        viewVideoContineu = false;
        GameContinue();
    }
}

void UIGamePlayController::onCompleteFailed() {
    Debug::Log("onCompleteFailed");
    // Read before the flags are cleared, because the choice below depends on it. A failed unlock
    // video ends here and leaves the results as they are.
    bool continuing = viewVideoContineu;
    viewVideoUnlockSong = false;
    viewVideoContineu = false;
    if (!continuing) return;
    StopCoroutine(continueVideoWait_);
    // A live offer stays for the player to try again or decline; one whose time is over ends now.
    if (!preGameOverRoutine_.running()) GameOver();
}

// Resuming takes two steps: the offer gives way to _continuePanel and ContinueGame is called here,
// then the player's tap on that panel calls Continue. The offer's timers are stopped first so that
// they can't end the resumed round.
void UIGamePlayController::GameContinue() {
    StopCoroutine(continueVideoWait_);
    Show(_continuePanel, true);
    Show(panelContinue, false);
    StopOffer();
    if (GameManager* round = GameManager::Instance()) round->ContinueGame();
}

void UIGamePlayController::PanelContinue_Click() {
    Show(_continuePanel, false);
    if (GameManager* round = GameManager::Instance()) round->Continue();
}

void UIGamePlayController::GameOver() {
    // The results come once a round, whoever asks for them.
    if (resultsShown_) return;
    // Set before anything else, so any call that arrives while the results are being prepared
    // returns at once.
    resultsShown_ = true;
    Debug::Log("GameOver");
    SoundManager::Play(fillPersent >= 1.0f ? SoundEffect::Win : SoundEffect::Lose);
    if (song) SendEventFirebase::song_fail(song->s_Name, song->id, song->typeSong, score, score);
    // Drops a pending continue request, so a late reward can't resume a round whose results are
    // already showing.
    viewVideoContineu = false;
    StopOffer();
    if (soundManager && soundManager->music) {
        soundManager->music->SetTime(0.0f);
        soundManager->StopMusic();
    }

    Show(panelContinue, false);
    const Song* selected = SongAt(PlayerPrefsController::MusicPlay());
    if (txtNameSong) txtNameSong->SetText(selected ? selected->s_Name : "");
    if (txtScore) txtScore->SetText(std::to_string(score));
    // By now fillPersent must be final, since a LoadPersent on this panel reads it once, at the
    // moment the panel is switched on.
    Show(panelReplay, true);
    loadSongReward();

    // The results stay usable whatever the interstitial does.
    if (AdsSettingManager* ads = AdsSettingManager::Instance())
        ads->ShowFullScreenVideoAds(
            score, [] {}, [] {}, Quorvale::Utils::ClickShowAdsType::IntertitialAds);
}

// Fills the suggestion slots in one of two ways, depending on whether there are more locked songs
// than slots. Entries of itemSongNew that are unset or have no ItemSong are left out of the count.
void UIGamePlayController::loadSongReward() {
    const std::vector<Song>* songs = Catalogue();
    if (!songs || songs->empty()) return;
    std::vector<ItemSong*> slots;
    for (auto& slot : itemSongNew)
        if (ItemSong* item = slot ? slot->GetComponent<ItemSong>() : nullptr) slots.push_back(item);

    // The first locked songs, as many as there are slots, with the video picture.
    std::size_t filled = 0;
    for (std::size_t i = 0; i < songs->size(); ++i) {
        const Song& candidate = (*songs)[i];
        if (PlayerPrefsController::getTypeMusic(candidate.id)) continue;
        // Reached only when one more locked song turns up than there are slots. With 3 slots and
        // locked songs 2, 5, 7 and 9, the slots keep 2, 5 and 7 and the method returns at 9;
        // without song 9 the loop runs out and the random fill below overwrites all three.
        if (filled == slots.size()) return;
        ItemSong& slot = *slots[filled++];
        slot.idsong = static_cast<int>(i);
        if (slot.txtName) slot.txtName->SetText(candidate.s_Name);
        SetPicture(ItemSong::ImageOf(slot.btnPlayGame), spRewarAD, true);
    }

    // No more locked songs than slots: every slot offers a song drawn at random, with its stars.
    for (ItemSong* slot : slots) {
        // The upper bound is exclusive, so the draw is always a valid index. Draws are
        // independent, so two slots can offer the same song.
        idSongNew = Engine::Random::Range(0, static_cast<int>(songs->size()));
        slot->idsong = idSongNew;
        if (slot->txtName) slot->txtName->SetText((*songs)[static_cast<std::size_t>(idSongNew)].s_Name);
        SetPicture(ItemSong::ImageOf(slot->btnPlayGame), spPlayGame, true);
        const int rank = PlayerPrefsController::getRankMusic(idSongNew);
        // Bounded by the star images the slot has and by 3, the highest rank. A rank of 2 lights
        // the images at 0 and 1 and leaves the one at 2 unlit.
        for (std::size_t k = 0; k < slot->rank.size() && k < 3; ++k)
            SetPicture(slot->rank[k].get(), static_cast<int>(k) < rank ? spRank : spNoRank, false);
    }
}

void UIGamePlayController::btnViewNewSongClick(GameObject& itemSong) {
    ItemSong* slot = itemSong.GetComponent<ItemSong>();
    const Song* chosen = slot ? SongAt(slot->idsong) : nullptr;
    // Checked before any disc is touched, so tapping a song without audio leaves the running
    // preview alone.
    if (!chosen || !chosen->audio) return;
    // Stops the previously previewed slot's disc and turns it upright again. A second tap on the
    // same slot skips this, so its disc keeps its angle.
    if (itemOldAutoround && itemOldAutoround.get() != &itemSong)
        if (ItemSong* old = itemOldAutoround->GetComponent<ItemSong>(); old && old->btnPlayMusic) {
            if (auto* disc = old->btnPlayMusic->GetComponent<AutoRound>()) disc->isRound = false;
            old->btnPlayMusic->transform().SetLocalEulerAngles(Engine::Vector3(0.0f));
        }
    if (slot->btnPlayMusic)
        if (auto* disc = slot->btnPlayMusic->GetComponent<AutoRound>()) disc->isRound = true;
    if (soundManager) soundManager->PlayMusic(slot->idsong, true, false);
    // Remembered last, because the block above needs the previous slot.
    itemOldAutoround = itemSong;
}

void UIGamePlayController::btnPlayNewSongClick(GameObject& itemSong) {
    ItemSong* slot = itemSong.GetComponent<ItemSong>();
    if (!slot || SceneRequestedThisFrame()) return;
    const bool unlocked = PlayerPrefsController::getTypeMusic(slot->idsong);
    Debug::Log("btnPlayNewSongClick =>" + std::to_string(slot->idsong) +
               " idSong:" + (unlocked ? "True" : "False"));
    // While an unlock video is pending the earlier id is kept, so its reward starts the song it
    // was requested for and not one tapped since.
    if (!viewVideoUnlockSong) idSongNewUnLock = slot->idsong;
    SendEventFirebase::ButtonClick("btnPlayMusicClick_idsong_" + std::to_string(idSongNewUnLock));
    playGameWithIdSong(idSongNewUnLock);

    const Song* chosen = SongAt(idSongNewUnLock);
    if (!chosen || !chosen->audio) return;
    if (PlayerPrefsController::getTypeMusic(idSongNewUnLock)) {
        playGameWithIdSong(idSongNewUnLock);
    } else {
        viewVideoUnlockSong = true;
        AskRewardedVideo();
    }
}

// Restarts the current scene with another song. The selection is stored before the load because
// the new screen's Start reads it back through MusicPlay.
void UIGamePlayController::playGameWithIdSong(int idSong) {
    if (SceneRequestedThisFrame()) return;
    NoteSceneRequest();
    PlayerPrefsController::SetMusicPlay(idSong);
    Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene().buildIndex);
}

void UIGamePlayController::btnHomeClick() {
    // Buttons hit in the same frame would otherwise each request a scene; the first one wins and
    // the others return without sending their event.
    if (SceneRequestedThisFrame()) return;
    NoteSceneRequest();
    Engine::SceneManager::LoadScene(kListSceneName);
    SendEventFirebase::ButtonClick("back scenes home");
}

void UIGamePlayController::btnRePlayClick() {
    if (SceneRequestedThisFrame()) return;
    NoteSceneRequest();
    Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene().buildIndex);
    SendEventFirebase::ButtonClick("btnReplay");
}

void UIGamePlayController::btnShareClick() {
    SendEventFirebase::ButtonClick("button share");
}

void UIGamePlayController::btnPauseGameClick() {
    // The time scale itself is the pause state, with no separate flag: any value but zero counts
    // as running, slow motion included, and resuming sets full speed.
    if (Engine::Time::timeScale() != 0.0f) {
        Engine::Time::SetTimeScale(0.0f);
        if (soundManager) soundManager->PauseMusic();
    } else {
        Engine::Time::SetTimeScale(1.0f);
        if (soundManager) soundManager->UnPauseMusic();
    }
}

void UIGamePlayController::PanelStart_Click() {
    // Two taps landing in one frame start one round.
    if (started_) return;
    started_ = true;
    Show(_startPanel, false);
    if (GameManager* round = GameManager::Instance()) round->StartGame();
    SendEventFirebase::sendEvent1Param(AnalyticsEventConst::tutorial_finish, "start music", "success");
}

// Holds only for the frame in which NoteSceneRequest was called; from the next frame on, requests
// are accepted again.
bool UIGamePlayController::SceneRequestedThisFrame() const {
    return sceneRequestFrame_ == Engine::Time::frameCount();
}

// Call it after the check and before LoadScene, as the scene buttons do; noting first would make
// the caller's own check fail.
void UIGamePlayController::NoteSceneRequest() {
    sceneRequestFrame_ = Engine::Time::frameCount();
}
