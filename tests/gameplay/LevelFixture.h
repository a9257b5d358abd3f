#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gameplay/MapManager.h"
#include "gameplay/MovementController.h"
#include "gameplay/PoolObjectManager.h"
#include "support/EngineTest.h"

namespace Testing {

// A small play scene built by hand: a music player whose catalogue holds one song ("level", with the
// beat and type files the test writes into a packaged folder of its own), a pool of bare templates of
// every kind the spawner asks for, a ball with a straight-line hop curve, a movement controller with
// a boss, and the level builder with three lanes 0.8 apart.
class LevelFixture : public EngineTest {
protected:
    void SetUp() override;

    // Writes the level's files (the type file is left out when `types` is null).
    void WriteLevel(const std::string& beats, const char* types);
    // Platform records straight from these times and codes, without files.
    void Record(std::vector<float> times, std::vector<int> codes);
    // Lays the records out with platforms at these x positions (the lanes are otherwise random).
    void SetPlatforms(const std::vector<float>& times, const std::vector<int>& codes,
                      const std::vector<float>& xs);
    // A bare template with this tag and `children` empty children.
    static std::shared_ptr<Engine::Template> Bare(const char* tag, int children);

    TempFolder packaged_;
    MapManager* map_ = nullptr;
    MovementController* movement_ = nullptr;
    PoolObjectManager* pool_ = nullptr;
    Engine::GameObject* boss_ = nullptr;
};

}  // namespace Testing
