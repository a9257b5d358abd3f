#include "RoundFixture.h"

#include "support/SelectSong.h"

using namespace Engine;

namespace Testing {

void RoundFixture::Load(const std::string& packaged) {
    if (!packaged.empty()) {
        auto options = DefaultOptions();
        options.streamingAssetsPath = packaged;
        RestartRuntime(options);
    }
    RegisterGameScenes(runtime());
    // The round tests are written for the warm-up level, wherever the catalogue lists it.
    Testing::SelectSong("Warm-up");
    runtime().LoadSceneNow("Game Play");
    sound_ = SoundManager::Instance();
    for (Song& song : sound_->dataSong->songs)
        song.audio = std::make_shared<AudioClip>(song.s_Name, 1000, 1, std::vector<float>(1000 * 120));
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
