#pragma once
#include <memory>
#include <string>

#include "app/Scenes.h"
#include "engine/Engine.h"
#include "gameplay/GameManager.h"
#include "gameplay/MapManager.h"
#include "gameplay/MovementController.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/catalogue/SoundManager.h"
#include "support/EngineTest.h"

namespace Testing {

// The authored play scene, loaded and past its first frame (the level is built), with a silent music
// clip as long as the song so that music positions can be read.
class RoundFixture : public EngineTest {
protected:
    void SetUp() override { Load(); }
    // Loads the scene from this packaged folder (or the shipped one when empty).
    void Load(const std::string& packaged = "");
    // Steps frames until `done` holds; false when it does not within `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 90.0) {
        return runtime().RunUntil(done, seconds);
    }
    // Steps until the ball aims at platform `index` (the hop towards it has started).
    bool AimAt(int index) {
        return RunUntil([&] { return ball_->_indexNextPlatform == index + 1 && !ball_->isHitPlatform; });
    }
    bool Judged() const { return ball_->isHitPlatform; }
    void TestMode() {
        round_->_isTestMode = true;
        ball_->_isTestMode = true;
    }
    float carrierSpeed() const { return movement_->GetComponent<Engine::Rigidbody>()->velocity().z; }
    // The pointer at a point of the viewport (0 to 1 across the screen).
    Engine::Vector2 Screen(float viewportX) const;

    GameManager* round_ = nullptr;
    PlayerManager* ball_ = nullptr;
    MapManager* map_ = nullptr;
    MovementController* movement_ = nullptr;
    SoundManager* sound_ = nullptr;
};

}  // namespace Testing
