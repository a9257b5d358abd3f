/*
 * Counts up a percent label at a slightly random pace, then picks the next scene by whether the
 * app has run before. Start shows the label and starts Count, which does the rest; the count
 * follows a timer, not real loading work.
 */
#include "screens/Loading.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SoundManager.h"

using namespace Engine;

namespace {

constexpr int kSongList = 1;
constexpr int kPlayScene = 2;

}  // namespace

void Loading::Start() {
    canvas = canvas_AD;
    txtPersentLoad = txtPersentLoad_AD;
    if (canvas) canvas->SetActive(true);
    ShowPersent();
    StartCoroutine(Count());
}

void Loading::ShowPersent() {
    if (txtPersentLoad) txtPersentLoad->SetText(std::to_string(persent) + "%");
}

Routine Loading::Count() {
    for (;;) {
        // With timeDelay 3 each wait is 0.015 to 0.03 seconds, so the 102 waits up to the break
        // ask for about 1.5 to 3 seconds in total.
        co_await WaitForSeconds{Random::Range(0.5f * timeDelay / 100.0f, timeDelay / 100.0f)};
        // Tested before showing, so 100 is the last number displayed and the loop ends with
        // persent at 101.
        if (persent > 100) break;
        ShowPersent();
        ++persent;
    }
    co_await WaitForSeconds{1.0f};
    if (PlayerPrefsController::firtApp()) {
        // Must come before the load, so that the play scene starts with the unlocks already
        // stored.
        FirstLaunch();
        SceneManager::LoadScene(kPlayScene);
    } else {
        SceneManager::LoadScene(kSongList);
    }
}

void Loading::FirstLaunch() {
    SoundManager* player = SoundManager::Instance();
    if (player && player->dataSong) {
        auto& songs = player->dataSong->songs;
        for (std::size_t i = 0; i < songs.size(); ++i) {
            songs[i].id = static_cast<int>(i);
            if (songs[i].typeSong == TypeSong::Default)
                PlayerPrefsController::setTypeMusic(static_cast<int>(i), 1);
        }
    }
    PlayerPrefsController::setFirtApp(1);
}
