/*
 * Restarts the runtime if a packaged folder is given, loads the play scene and fetches the
 * managers afresh on each call, since a test may load more than once.
 */
#include "RoundFixture.h"

#include "gameplay/catalogue/PlayerPrefsController.h"

using namespace Engine;

namespace Testing {

void RoundFixture::Load(const std::string& packaged) {
    if (!packaged.empty()) {
        auto options = DefaultOptions();
        options.streamingAssetsPath = packaged;
        RestartRuntime(options);
    }
    RegisterGameScenes(runtime());
    runtime().LoadSceneNow("Game Play");
    sound_ = SoundManager::Instance();
    // Silence longer than any shipped song, for the selected one.
    Song& song = sound_->dataSong->songs.at(static_cast<std::size_t>(PlayerPrefsController::MusicPlay()));
    // 1000 samples a second for 600 s, all zero. The clip has to be in place before the scene's
    // first Step.
    song.audio = std::make_shared<AudioClip>(song.s_Name, 1000, 1, std::vector<float>(1000 * 600));
    runtime().Step();
    round_ = GameManager::Instance();
    ball_ = PlayerManager::Instance();
    map_ = MapManager::Instance();
    movement_ = MovementController::Instance();
}

Vector2 RoundFixture::Screen(float viewportX) const {
    Vector3 pixels = Camera::main()->ViewportToScreenPoint({viewportX, 0.5f, 0.0f});
    return {pixels.x, pixels.y};
}

}  // namespace Testing
