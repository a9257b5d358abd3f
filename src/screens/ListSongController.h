#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {
class Sprite;
struct Template;
}  // namespace Engine
namespace Engine::UI {
class Dropdown;
class Text;
}  // namespace Engine::UI

class ItemSong;

// The song list: one row per catalogue song and the privacy-policy row, song previews, likes, unlocks
// by rewarded video and the loading panel before the play scene.
class ListSongController : public Engine::MonoBehaviour {
public:
    // Set in the scene.
    Engine::Ref<Engine::GameObject> canvas_AD;
    Engine::Ref<Engine::UI::Text> txtShowNameSong_AD;
    Engine::Ref<Engine::UI::Text> txtDiamod_AD;
    Engine::Ref<Engine::UI::Text> txtDiamodRewar_AD;
    Engine::Ref<Engine::GameObject> panelLoadding_AD;
    Engine::Ref<Engine::UI::Text> txtLoading;
    Engine::Ref<Engine::GameObject> content_AD;    // the scrolling list's content; rows are its children
    std::shared_ptr<Engine::Template> itemSong;    // a song row, with an ItemSong
    std::shared_ptr<Engine::Template> itemPolicy;  // the privacy row, with a button on its root
    // The "Add your music" row: a button on its root, a "Label" text and a "Bar" image (the progress).
    std::shared_ptr<Engine::Template> itemAddMusic;
    // A music file to pick, under the "Add your music" row: a button on its root and a "Label" text.
    std::shared_ptr<Engine::Template> itemPickFile;
    std::shared_ptr<Engine::Sprite> spBtnPlay, spBtnRewars;  // play button: free / locked
    std::shared_ptr<Engine::Sprite> spCD, spCdRewars;        // disc: free / locked
    std::shared_ptr<Engine::Sprite> spHeartLike, spHeartNolike;
    std::shared_ptr<Engine::Sprite> spBgSongFree, spBgSongVideo;  // row background: free / locked
    std::shared_ptr<Engine::Sprite> spStarRankItemSong;           // a lit star
    std::shared_ptr<Engine::Sprite> spStarUnlit;
    Engine::Ref<Engine::UI::Dropdown> dropdown;
    std::string privacyPolicyUrl;  // the privacy-policy page (configuration)
    // Asks before the back key quits; panels over the list (the settings) that the back key closes first.
    // Without a question, the back key quits at once.
    Engine::Ref<Engine::GameObject> quitQuestion;
    std::vector<Engine::Ref<Engine::GameObject>> overlays;

    // Working state.
    Engine::Ref<Engine::GameObject> canvas;
    Engine::Ref<Engine::UI::Text> txtShowNameSong;
    Engine::Ref<Engine::GameObject> panelLoadding;
    Engine::Ref<Engine::GameObject> content;
    int persent = 0;
    int indexOldRound = 0;
    int idSongPlay = 0;
    int idSongReward = 0;
    bool checkViewVideo = false;
    int importsSeen = 0;  // finished imports already shown in the list

    void Start() override;
    void Update() override;

    // Bound to the rows' and the screen's controls.
    void btnPlayMusicClick(Engine::GameObject& row);
    void btnPlayClick(Engine::GameObject& row);
    void btnLikeClick(Engine::GameObject& row);
    void btnCenterClick();
    void btnItemPolicyClick();
    void btnDifficultyClick(Engine::GameObject& row);
    void btnRemoveClick(Engine::GameObject& row);
    void btnAddMusicClick();
    void SetDropdownIndex(int index);

    void OnCompleteVideoAds();
    void onCompleteFailed();
    void playGame();

private:
    void BuildList();
    void FillRow(ItemSong& item);
    // The parts of a row that follow the chosen difficulty: its name, best score and stars.
    void ShowDifficulty(ItemSong& item);
    void ShowImport();
    // Scrolls the list to its end, where the "Add your music" row is.
    void ScrollToAddMusic();
    Engine::Ref<Engine::GameObject> addMusicRow;
    bool importShown = false;            // the running import's progress is on show
    std::vector<std::string> pickFiles;  // shown under the "Add your music" row while picking
    void HookRow(ItemSong& item);
    void ShowSelectedName();
    bool HasMusic(int index) const;
    // The row of the song at this catalogue index; null when none shows it.
    ItemSong* RowAt(int songIndex) const;
    Engine::Routine PreviewSelected();
    Engine::Routine Loadding();
};
