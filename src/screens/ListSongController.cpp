/*
 * Runs the song list screen: it builds a row per catalogue song, previews songs, stores the
 * player's choices and leads into the play scene. Start fills the list through BuildList, which
 * passes each new row to FillRow, and HookRow ties the row's buttons to the click handlers. Update
 * polls SongImports and has the list rebuilt once an import has finished. Rows stand in tempo
 * order but carry their catalogue index in `idsong`, so a song's row is found with RowAt and not
 * by its position.
 */
#include "screens/ListSongController.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "gameplay/AutoRound.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SongImports.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/ItemSong.h"
#include "screens/SendEventFirebase.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Width of the list content, and also the length of the import bar at full progress.
constexpr float kContentWidth = 1102.0f;
constexpr float kRowHeight = 220.0f;
constexpr int kPlayScene = 2;

// Null without a SoundManager or its song data. SongCount is then 0, so an index that passed a
// check against SongCount may dereference this result.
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

// Any value other than Easy or Hard reads as NORMAL.
const char* DifficultyName(SongDifficulty difficulty) {
    return difficulty == SongDifficulty::Easy   ? "EASY"
           : difficulty == SongDifficulty::Hard ? "HARD"
                                                : "NORMAL";
}

SongDifficulty NextDifficulty(SongDifficulty difficulty) {
    return difficulty == SongDifficulty::Easy     ? SongDifficulty::Normal
           : difficulty == SongDifficulty::Normal ? SongDifficulty::Hard
                                                  : SongDifficulty::Easy;
}

// The list's order: the shipped songs from the slowest (the easiest to play) to the fastest, then the
// player's own songs in the order they were added. Indices (and so progress) stay as they are.
std::vector<int> ListOrder(const DataSong& data) {
    // Sorts indices and leaves the songs in place. With tempos 120, 90, an imported song and 100
    // at indices 0 to 3, the result is 1, 3, 0, 2. The stable sort keeps catalogue order among
    // equal tempos and among imported songs, which the comparison treats as equal.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(data.songs.size()); ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Song& x = data.songs[static_cast<std::size_t>(a)];
        const Song& y = data.songs[static_cast<std::size_t>(b)];
        if (x.imported != y.imported) return !x.imported;
        return !x.imported && x.bpm < y.bpm;
    });
    return order;
}

// "128 BPM  2:47", or what of the two is known.
std::string TempoAndLength(const Song& song) {
    char text[48] = "";
    // Adding a half before the cut rounds to the nearest second: 166.6 s becomes 167, shown as
    // 2:47. A song without audio counts as 0 seconds, which leaves the length out.
    int seconds = song.audio ? static_cast<int>(song.audio->length() + 0.5f) : 0;
    if (song.bpm > 0 && seconds > 0)
        std::snprintf(text, sizeof text, "%.0f BPM  %d:%02d", static_cast<double>(song.bpm), seconds / 60,
                      seconds % 60);
    else if (seconds > 0)
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    else if (song.bpm > 0)
        std::snprintf(text, sizeof text, "%.0f BPM", static_cast<double>(song.bpm));
    return text;
}

// The spinning part sits on the play-music button's own object. Null when the row has no such
// button or the button has no AutoRound, so callers check it.
AutoRound* DiscOf(const ItemSong& item) {
    return item.btnPlayMusic ? item.btnPlayMusic->gameObject().GetComponent<AutoRound>() : nullptr;
}

}  // namespace

void ListSongController::Start() {
    // The working references are taken from their _AD counterparts first, because BuildList
    // returns at once without `content` and ShowSelectedName writes to `txtShowNameSong`.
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
    ShowImport();
    // Without a quit question there is nothing to toggle, so the back key leaves the game directly
    // and the overlays are not looked at.
    if (!quitQuestion) {
        if (Input::GetKey(KeyCode::Escape)) Application::Quit();
        return;
    }
    // The back key closes what is open over the list, else asks (or, asked already, takes it back).
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    for (auto& overlay : overlays)
        if (overlay && overlay->activeSelf()) {
            // One press closes one overlay, the first active one in the order of `overlays`; the
            // quit question is reached only when none is open.
            overlay->SetActive(false);
            return;
        }
    quitQuestion->SetActive(!quitQuestion->activeSelf());
}

void ListSongController::ShowImport() {
    SongImports::State import = SongImports::Poll();
    // `finished` is compared with the last value seen, so each change leads to one reload and
    // rebuild and not to one in every frame.
    if (import.finished != importsSeen) {
        // A song was added: the catalogue is read again and the list rebuilt with it.
        importsSeen = import.finished;
        SongImports::ReloadCatalogue();
        BuildList();
    }
    if (!addMusicRow) return;
    // An import started by a file dropped on the window brings its row into view, wherever the list
    // was scrolled, so the player sees it being added.
    if (import.running && !importShown) ScrollToAddMusic();
    // Remembering the last state makes the scroll happen only in the frame an import is first seen
    // running; the player can scroll away afterwards.
    importShown = import.running;
    Transform& row = addMusicRow->transform();
    for (int i = 0; i < row.childCount(); ++i) {
        GameObject& child = row.GetChild(i).gameObject();
        // An empty message leaves the label alone, so the hint set by btnAddMusicClick stays until
        // the importer has something to say.
        if (child.name() == "Label" && !import.message.empty())
            if (auto* label = child.GetComponent<Text>()) label->SetText(import.message);
        if (child.name() == "Bar") {
            child.SetActive(import.running);
            // The bar grows in width only: at progress 0.5 it is 551 of 1102 units wide, and its
            // height is kept.
            if (auto* rect = child.GetComponent<RectTransform>())
                rect->SetSizeDelta(
                    {kContentWidth * static_cast<float>(import.progress), rect->sizeDelta().y});
        }
    }
}

void ListSongController::ScrollToAddMusic() {
    if (!content) return;
    // The scroll view is some ancestor of the content, so the search climbs parent by parent and
    // stops at the first one found. Without one, nothing scrolls.
    for (Transform* t = content->transform().parent(); t; t = t->parent())
        if (auto* scroll = t->gameObject().GetComponent<ScrollRect>()) {
            scroll->ScrollBy({0.0f, 1e6f});  // as far as the content goes
            return;
        }
}

// Rebuilds everything under `content`: the old children are destroyed, then come the songs, the
// add-music row with its file choices, and the policy row. Anything that held on to an earlier
// row, such as `addMusicRow`, has to be taken anew from here.
void ListSongController::BuildList() {
    if (!content) return;
    Transform& parent = content->transform();
    for (int i = parent.childCount() - 1; i >= 0; --i) Destroy(parent.GetChild(i).gameObject());

    int songs = SongCount();
    // A player's own free song is theirs from the moment it is added.
    for (int i = 0; i < songs; ++i) {
        const Song& song = Catalogue()->songs[static_cast<std::size_t>(i)];
        if (song.imported && song.typeSong == TypeSong::Default && !PlayerPrefsController::getTypeMusic(i))
            PlayerPrefsController::setTypeMusic(i, 1);
    }
    if (itemSong && songs > 0) {
        for (int i : ListOrder(*Catalogue())) {
            GameObject& row = Instantiate(*itemSong, &parent);
            row.SetName("ItemSong" + std::to_string(i));  // a name per row for scripted input
            auto* item = row.GetComponent<ItemSong>();
            if (!item) continue;
            // The index must be set before FillRow, which uses it to look up the song, its lock
            // state and its scores.
            item->idsong = i;
            FillRow(*item);
        }
    }
    // Starts at 1 to leave room for the policy row at the end; the add-music row and each file
    // choice add one more.
    int extraRows = 1;
    if (itemAddMusic) {
        GameObject& add = Instantiate(*itemAddMusic, &parent);
        add.SetName("ItemAddMusic");
        addMusicRow = add;
        ++extraRows;
        if (auto* button = add.GetComponent<Button>()) {
            Ref<ListSongController> self(this);
            button->onClick().AddListener([self] {
                if (self) self->btnAddMusicClick();
            });
        }
        for (std::size_t i = 0; itemPickFile && i < pickFiles.size(); ++i) {
            GameObject& pick = Instantiate(*itemPickFile, &parent);
            pick.SetName("ItemPickFile" + std::to_string(i));
            ++extraRows;
            for (int c = 0; c < pick.transform().childCount(); ++c)
                if (auto* label = pick.transform().GetChild(c).gameObject().GetComponent<Text>())
                    label->SetText(std::filesystem::path(pickFiles[i]).filename().string());
            if (auto* button = pick.GetComponent<Button>()) {
                Ref<ListSongController> self(this);
                // `file` is captured as a copy, since `pickFiles` is emptied before the import is
                // given the path.
                button->onClick().AddListener([self, file = pickFiles[i]] {
                    if (!self) return;
                    self->pickFiles.clear();
                    SongImports::Import(file);
                    self->BuildList();
                });
            }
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
        // The height is worked out from the row count: 10 songs, the policy row, the add-music row
        // and 2 file choices make 14 rows, or 3080 units. A row added above without counting it in
        // `extraRows` would not fit.
        rect->SetSizeDelta({kContentWidth, kRowHeight * static_cast<float>(songs + extraRows)});
    }
}

// Dresses a freshly made row for its song. It adds click listeners through HookRow, so it is meant
// to run once per row; a second run would make each click act twice. Later changes redraw just
// their own part, as btnDifficultyClick does with ShowDifficulty.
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
    // The difficulty sits where a locked song shows its video label.
    ShowObject(item.btnDifficulty ? Ref<GameObject>(item.btnDifficulty->gameObject()) : Ref<GameObject>(),
               unlocked);

    HookRow(item);
    const Song& song = Catalogue()->songs[static_cast<std::size_t>(item.idsong)];
    if (item.txtName) item.txtName->SetText(song.s_Name);
    if (item.txtInfo) item.txtInfo->SetText(TempoAndLength(song));
    ShowObject(item.btnRemove ? Ref<GameObject>(item.btnRemove->gameObject()) : Ref<GameObject>(),
               song.imported);
    SetPicture(ItemSong::ImageOf(item.btnLike),
               PlayerPrefsController::getLikeMusic(item.idsong) ? spHeartLike : spHeartNolike);
    ShowDifficulty(item);
}

// Score and stars are kept per song and difficulty, so both are read again whenever the difficulty
// changes.
void ListSongController::ShowDifficulty(ItemSong& item) {
    SongDifficulty difficulty = PlayerPrefsController::Difficulty(item.idsong);
    if (item.txtDifficulty) item.txtDifficulty->SetText(DifficultyName(difficulty));
    if (item.txtScore)
        item.txtScore->SetText(
            std::to_string(PlayerPrefsController::getHigScoreMusic(item.idsong, difficulty)));
    int stars = PlayerPrefsController::getRankMusic(item.idsong, difficulty);
    for (int i = 0; i < static_cast<int>(item.rank.size()); ++i) {
        const Ref<Image>& star = item.rank[static_cast<std::size_t>(i)];
        // With 2 stars, images 0 and 1 get the lit picture and image 2 the unlit one. If no unlit
        // picture is set, the images past the rank are left as they are.
        if (!star || (i >= stars && !spStarUnlit)) continue;
        star->SetSprite(i < stars ? spStarRankItemSong : spStarUnlit);
        star->SetNativeSize();
    }
}

void ListSongController::btnDifficultyClick(GameObject& row) {
    auto* item = row.GetComponent<ItemSong>();
    if (!item) return;
    PlayerPrefsController::SetDifficulty(item->idsong,
                                         NextDifficulty(PlayerPrefsController::Difficulty(item->idsong)));
    ShowDifficulty(*item);
}

void ListSongController::btnRemoveClick(GameObject& row) {
    auto* item = row.GetComponent<ItemSong>();
    const DataSong* data = Catalogue();
    // A stale or unset row index is turned away here, before it is used on the catalogue; the next
    // line refuses shipped songs.
    if (!item || !data || item->idsong < 0 || item->idsong >= SongCount()) return;
    if (!data->songs[static_cast<std::size_t>(item->idsong)].imported) return;
    int shipped = 0;
    for (const Song& song : data->songs) shipped += song.imported ? 0 : 1;
    if (SoundManager* player = SoundManager::Instance()) player->StopMusic();
    std::string error = SongImports::Remove(item->idsong, shipped);
    // Remove reports failure as a non-empty text. The selection, the catalogue and the rows then
    // stay as they were, though the music has already stopped.
    if (!error.empty()) {
        Debug::LogWarning("Removing a song: " + error);
        return;
    }
    // The selection moves with the songs after the removed one, and off it to the first song.
    int selected = PlayerPrefsController::MusicPlay();
    // Removing song 5 turns a selection of 7 into 6, a selection of 5 into 0, and leaves 3 alone.
    if (selected == item->idsong)
        PlayerPrefsController::SetMusicPlay(0);
    else if (selected > item->idsong)
        PlayerPrefsController::SetMusicPlay(selected - 1);
    // -1 matches no catalogue index. An index remembered from before the removal could now name a
    // different song, and the same goes for `indexOldRound` below.
    if (SoundManager* player = SoundManager::Instance()) player->idOldPlaying = -1;
    SongImports::ReloadCatalogue();
    indexOldRound = 0;
    BuildList();
    ShowSelectedName();
}

void ListSongController::btnAddMusicClick() {
    SendEventFirebase::ButtonClick("btnAddMusicClick");
    // A tap during an import is ignored, so neither the file choices nor the hint take the place
    // of its progress.
    if (!addMusicRow || SongImports::Poll().running) return;
    // A tap shows the music files to pick from under the row, and a second tap hides them.
    bool picking = pickFiles.empty() && SongImports::CanImport();
    pickFiles = picking ? SongImports::Candidates() : std::vector<std::string>{};
    if (!pickFiles.empty() || picking) BuildList();
    std::string hint = !SongImports::CanImport() ? "This version of the game cannot import music"
                       : !pickFiles.empty()
                           ? "Pick a file below, or drop one on this window"
                           : "Drop an audio file (Ogg, FLAC, WAV or MP3) on this window to add it";
    // The label is looked up only now because BuildList may have replaced `addMusicRow`; a hint
    // written before it would be lost with the old row.
    for (int i = 0; i < addMusicRow->transform().childCount(); ++i) {
        GameObject& child = addMusicRow->transform().GetChild(i).gameObject();
        if (child.name() == "Label")
            if (auto* label = child.GetComponent<Text>()) label->SetText(hint);
    }
}

// Connects the row's buttons to the handlers, skipping those the row lacks. The handlers get the
// row's object and find its ItemSong themselves. The disc and the background share one handler, so
// touching either previews the song.
void ListSongController::HookRow(ItemSong& item) {
    Ref<ListSongController> self(this);
    Ref<GameObject> row(item.gameObject());
    auto hook = [&](const Ref<Button>& button, void (ListSongController::*handler)(GameObject&)) {
        if (!button) return;
        button->onClick().AddListener([self, row, handler] {
            // Both references are checked at the moment of the click, so a listener that outlives
            // the screen or its row does nothing.
            if (self && row) ((*self).*handler)(*row);
        });
    };
    hook(item.btnPlayMusic, &ListSongController::btnPlayMusicClick);
    hook(item.btnBgSong, &ListSongController::btnPlayMusicClick);
    hook(item.btnPlayGame, &ListSongController::btnPlayClick);
    hook(item.btnLike, &ListSongController::btnLikeClick);
    hook(item.btnDifficulty, &ListSongController::btnDifficultyClick);
    hook(item.btnRemove, &ListSongController::btnRemoveClick);
}

void ListSongController::ShowSelectedName() {
    int selected = PlayerPrefsController::MusicPlay();
    if (txtShowNameSong && selected >= 0 && selected < SongCount())
        txtShowNameSong->SetText(Catalogue()->songs[static_cast<std::size_t>(selected)].s_Name);
}

// The range check comes first and also proves that the catalogue exists, so the lookup after it
// needs no null check.
bool ListSongController::HasMusic(int index) const {
    return index >= 0 && index < SongCount() && Catalogue()->songs[static_cast<std::size_t>(index)].audio;
}

// Compares `idsong` because child positions differ from catalogue indices: the list is sorted, and
// the add-music, file and policy rows are children too. Null when no row shows the song.
ItemSong* ListSongController::RowAt(int songIndex) const {
    if (!content) return nullptr;
    Transform& parent = content->transform();
    for (int i = 0; i < parent.childCount(); ++i)
        if (auto* item = parent.GetChild(i).gameObject().GetComponent<ItemSong>())
            if (item->idsong == songIndex) return item;
    return nullptr;
}

Routine ListSongController::PreviewSelected() {
    if (SoundManager* player = SoundManager::Instance()) player->idOldPlaying = -1;
    // The row is looked up after the wait, so a list rebuilt during that half second is searched
    // as it then stands.
    co_await WaitForSeconds{0.5f};
    // A stored choice that names no row (a song since removed from the catalogue) previews nothing.
    if (ItemSong* row = RowAt(PlayerPrefsController::MusicPlay())) btnPlayMusicClick(row->gameObject());
}

// Moves the preview to this row: the previous row's disc stops and turns upright and its highlight
// goes off, then this row's come on. A song without audio leaves the running preview untouched.
void ListSongController::btnPlayMusicClick(GameObject& row) {
    auto* item = row.GetComponent<ItemSong>();
    if (!item) return;
    idSongPlay = item->idsong;
    if (!HasMusic(idSongPlay)) return;
    SendEventFirebase::ButtonClick("btnPlayMusicClick_idsong_" + std::to_string(idSongPlay));
    // Tapping the previewing row again skips the reset, so its disc keeps its angle.
    if (indexOldRound != idSongPlay) {
        if (ItemSong* old = RowAt(indexOldRound)) {
            if (AutoRound* disc = DiscOf(*old)) {
                disc->isRound = false;
                disc->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
            }
            ShowObject(old->effBtnPlay, false);
        }
    }
    // The instance needs no check here: HasMusic is true only when a SoundManager with a catalogue
    // exists.
    SoundManager::Instance()->PlayMusic(idSongPlay, true, true);
    ShowObject(item->effBtnPlay, true);
    if (AutoRound* disc = DiscOf(*item)) disc->isRound = true;
    // A locked song can be previewed, but only an unlocked one becomes the stored selection and
    // shows its name.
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
    // A song without audio ends here: its choice is already stored, but no round starts and no
    // click event is sent.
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

// Unlocks the song in `idSongReward`, which btnPlayClick fills, because `idSongPlay` also moves
// with previews and likes. The 1 written here is what getTypeMusic then reports as unlocked.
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
    // `liked` is the state before the tap, so the picture, like the stored value above, takes the
    // opposite.
    SetPicture(ItemSong::ImageOf(item->btnLike), liked ? spHeartNolike : spHeartLike);
}

// Sets no selection of its own: the round starts with whichever song was stored last.
void ListSongController::btnCenterClick() {
    playGame();
    SendEventFirebase::ButtonClick("btnCenterClick");
}

void ListSongController::btnItemPolicyClick() {
    if (privacyPolicyUrl.empty())
        Debug::LogWarning("No privacy-policy address is configured");
    else
        Application::OpenURL(privacyPolicyUrl);
    // The click is reported whether or not an address was there to open.
    SendEventFirebase::ButtonClick("btnItemPolicyClick");
}

void ListSongController::SetDropdownIndex(int index) {
    if (dropdown) dropdown->SetValue(index);
}

// Returns before the scene changes, because the load waits for the counter in Loadding; callers
// can still send their click event afterwards.
void ListSongController::playGame() {
    if (SoundManager* player = SoundManager::Instance()) player->StopMusic();
    StartCoroutine(Loadding());
}

Routine ListSongController::Loadding() {
    if (panelLoadding) panelLoadding->SetActive(true);
    // The percentage is a timed count and not a measure of loading. Counted from 0 it takes 101
    // steps of 0.01 to 0.05 s, so roughly 1 to 5 seconds, and only then is the play scene asked
    // for.
    while (persent <= 100) {
        if (txtLoading) txtLoading->SetText(std::to_string(persent) + "%");
        ++persent;
        co_await WaitForSeconds{Random::Range(0.01f, 0.05f)};
    }
    SceneManager::LoadScene(kPlayScene);
}
