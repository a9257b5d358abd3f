#include "screens/ListSongController.h"

#include <string>

#include "ads/AdsSettingManager.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/AutoRound.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/ItemSong.h"
#include "screens/SendEventFirebase.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

constexpr float kContentWidth = 1102.0f;
constexpr float kRowHeight = 220.0f;
constexpr int kPlayScene = 2;

const DataSong* Catalogue() {
    SoundManager* player = SoundManager::Instance();
    return player && player->dataSong ? player->dataSong.get() : nullptr;
}

int SongCount() {
    const DataSong* data = Catalogue();
    return data ? static_cast<int>(data->songs.size()) : 0;
}

void SetPicture(Image* image, const std::shared_ptr<Sprite>& sprite) {
    if (image) image->SetSprite(sprite);
}

void ShowObject(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

AutoRound* DiscOf(const ItemSong& item) {
    return item.btnPlayMusic ? item.btnPlayMusic->gameObject().GetComponent<AutoRound>() : nullptr;
}

}  // namespace

void ListSongController::Start() {
    canvas = canvas_AD;
    txtShowNameSong = txtShowNameSong_AD;
    panelLoadding = panelLoadding_AD;
    content = content_AD;
    if (canvas) canvas->SetActive(true);
    BuildList();
    ShowSelectedName();
    StartCoroutine(PreviewSelected());
    if (dropdown) {
        Ref<Dropdown> list = dropdown;
        dropdown->onValueChanged().AddListener(
            [list](int) { Debug::Log("selected: " + std::to_string(list ? list->value() : 0)); });
    }
}

void ListSongController::Update() {
    if (Input::GetKey(KeyCode::Escape)) Application::Quit();
}

void ListSongController::BuildList() {
    if (!content) return;
    Transform& parent = content->transform();
    for (int i = parent.childCount() - 1; i >= 0; --i) Destroy(parent.GetChild(i).gameObject());

    int songs = SongCount();
    if (itemSong) {
        for (int i = 0; i < songs; ++i) {
            GameObject& row = Instantiate(*itemSong, &parent);
            row.SetName("ItemSong" + std::to_string(i));  // a name per row for scripted input
            auto* item = row.GetComponent<ItemSong>();
            if (!item) continue;
            item->idsong = i;
            FillRow(*item);
        }
    }
    if (itemPolicy) {
        GameObject& policy = Instantiate(*itemPolicy, &parent);
        policy.SetName("ItemPolicy");
        if (auto* button = policy.GetComponentInChildren<Button>()) {
            Ref<ListSongController> self(this);
            button->onClick().AddListener([self] {
                if (self) self->btnItemPolicyClick();
            });
        }
    }
    if (auto* rect = content->GetComponent<RectTransform>()) {
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta({kContentWidth, kRowHeight * static_cast<float>(songs + 1)});
    }
}

void ListSongController::FillRow(ItemSong& item) {
    bool unlocked = PlayerPrefsController::getTypeMusic(item.idsong);
    SetPicture(ItemSong::ImageOf(item.btnPlayMusic), unlocked ? spCD : spCdRewars);
    if (Image* play = ItemSong::ImageOf(item.btnPlayGame)) {
        play->SetSprite(unlocked ? spBtnPlay : spBtnRewars);
        play->SetNativeSize();
    }
    SetPicture(ItemSong::ImageOf(item.btnBgSong), unlocked ? spBgSongFree : spBgSongVideo);
    ShowObject(item.groupStar, unlocked);
    ShowObject(item.txtViewVideo, !unlocked);

    HookRow(item);
    const Song& song = Catalogue()->songs[static_cast<std::size_t>(item.idsong)];
    if (item.txtName) item.txtName->SetText(song.s_Name);
    if (item.txtScore)
        item.txtScore->SetText(std::to_string(PlayerPrefsController::getHigScoreMusic(item.idsong)));
    SetPicture(ItemSong::ImageOf(item.btnLike),
               PlayerPrefsController::getLikeMusic(item.idsong) ? spHeartLike : spHeartNolike);
    int stars = PlayerPrefsController::getRankMusic(item.idsong);
    for (int i = 0; i < stars && i < static_cast<int>(item.rank.size()); ++i) {
        if (const Ref<Image>& star = item.rank[static_cast<std::size_t>(i)]) {
            star->SetSprite(spStarRankItemSong);
            star->SetNativeSize();
        }
    }
}

void ListSongController::HookRow(ItemSong& item) {
    Ref<ListSongController> self(this);
    Ref<GameObject> row(item.gameObject());
    auto hook = [&](const Ref<Button>& button, void (ListSongController::*handler)(GameObject&)) {
        if (!button) return;
        button->onClick().AddListener([self, row, handler] {
            if (self && row) ((*self).*handler)(*row);
        });
    };
    hook(item.btnPlayMusic, &ListSongController::btnPlayMusicClick);
    hook(item.btnBgSong, &ListSongController::btnPlayMusicClick);
    hook(item.btnPlayGame, &ListSongController::btnPlayClick);
    hook(item.btnLike, &ListSongController::btnLikeClick);
}

void ListSongController::ShowSelectedName() {
    int selected = PlayerPrefsController::MusicPlay();
    if (txtShowNameSong && selected >= 0 && selected < SongCount())
        txtShowNameSong->SetText(Catalogue()->songs[static_cast<std::size_t>(selected)].s_Name);
}

bool ListSongController::HasMusic(int index) const {
    return index >= 0 && index < SongCount() && Catalogue()->songs[static_cast<std::size_t>(index)].audio;
}

ItemSong* ListSongController::RowAt(int childIndex) const {
    if (!content || childIndex < 0 || childIndex >= content->transform().childCount()) return nullptr;
    return content->transform().GetChild(childIndex).gameObject().GetComponent<ItemSong>();
}

Routine ListSongController::PreviewSelected() {
    if (SoundManager* player = SoundManager::Instance()) player->idOldPlaying = -1;
    co_await WaitForSeconds{0.5f};
    // A stored choice that names no row (a song since removed from the catalogue) previews nothing.
    if (ItemSong* row = RowAt(PlayerPrefsController::MusicPlay())) btnPlayMusicClick(row->gameObject());
}

void ListSongController::btnPlayMusicClick(GameObject& row) {
    auto* item = row.GetComponent<ItemSong>();
    if (!item) return;
    idSongPlay = item->idsong;
    if (!HasMusic(idSongPlay)) return;
    SendEventFirebase::ButtonClick("btnPlayMusicClick_idsong_" + std::to_string(idSongPlay));
    if (indexOldRound != idSongPlay) {
        if (ItemSong* old = RowAt(indexOldRound)) {
            if (AutoRound* disc = DiscOf(*old)) {
                disc->isRound = false;
                disc->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
            }
            ShowObject(old->effBtnPlay, false);
        }
    }
    SoundManager::Instance()->PlayMusic(idSongPlay, true, true);
    ShowObject(item->effBtnPlay, true);
    if (AutoRound* disc = DiscOf(*item)) disc->isRound = true;
    if (PlayerPrefsController::getTypeMusic(idSongPlay)) {
        PlayerPrefsController::SetMusicPlay(idSongPlay);
        ShowSelectedName();
    }
    indexOldRound = idSongPlay;
}

void ListSongController::btnPlayClick(GameObject& row) {
    auto* item = row.GetComponent<ItemSong>();
    if (!item) return;
    idSongPlay = item->idsong;
    Debug::Log("btnPlayClick =>" + std::to_string(idSongPlay));
    PlayerPrefsController::SetMusicPlay(idSongPlay);
    if (!HasMusic(idSongPlay)) return;
    if (PlayerPrefsController::getTypeMusic(idSongPlay)) {
        playGame();
    } else if (!checkViewVideo) {
        checkViewVideo = true;
        idSongReward = idSongPlay;
        OnCompleteVideoAds();
        // The answer may come after this scene is gone (the loading panel does not wait for the video).
        Ref<ListSongController> self(this);
        auto watched = [self] {
            if (self) self->OnCompleteVideoAds();
        };
        auto failed = [self] {
            if (self) self->onCompleteFailed();
        };
        if (AdsSettingManager* ads = AdsSettingManager::Instance())
            ads->ShowRewardVideoAds(Quorvale::Utils::RewardType::MultiplyRewards, watched, failed);
        else
            failed();
    }
    SendEventFirebase::ButtonClick("btnPlayClick");
}

void ListSongController::OnCompleteVideoAds() {
    checkViewVideo = false;
    PlayerPrefsController::setTypeMusic(idSongReward, 1);
    PlayerPrefsController::SetMusicPlay(idSongPlay);
    playGame();
}

void ListSongController::onCompleteFailed() {
    checkViewVideo = false;
    Debug::Log("onCompleteFailed");
}

void ListSongController::btnLikeClick(GameObject& row) {
    auto* item = row.GetComponent<ItemSong>();
    if (!item || item->idsong < 0 || item->idsong >= SongCount()) return;
    idSongPlay = item->idsong;
    int id = Catalogue()->songs[static_cast<std::size_t>(idSongPlay)].id;
    bool liked = PlayerPrefsController::getLikeMusic(id);
    PlayerPrefsController::setLikeMusic(id, liked ? 0 : 1);
    SetPicture(ItemSong::ImageOf(item->btnLike), liked ? spHeartNolike : spHeartLike);
}

void ListSongController::btnCenterClick() {
    playGame();
    SendEventFirebase::ButtonClick("btnCenterClick");
}

void ListSongController::btnItemPolicyClick() {
    if (privacyPolicyUrl.empty())
        Debug::LogWarning("No privacy-policy address is configured");
    else
        Application::OpenURL(privacyPolicyUrl);
    SendEventFirebase::ButtonClick("btnItemPolicyClick");
}

void ListSongController::SetDropdownIndex(int index) {
    if (dropdown) dropdown->SetValue(index);
}

void ListSongController::playGame() {
    if (SoundManager* player = SoundManager::Instance()) player->StopMusic();
    StartCoroutine(Loadding());
}

Routine ListSongController::Loadding() {
    if (panelLoadding) panelLoadding->SetActive(true);
    while (persent <= 100) {
        if (txtLoading) txtLoading->SetText(std::to_string(persent) + "%");
        ++persent;
        co_await WaitForSeconds{Random::Range(0.01f, 0.05f)};
    }
    SceneManager::LoadScene(kPlayScene);
}
