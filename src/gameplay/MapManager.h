#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "gameplay/MoleInfo.h"
#include "gameplay/PosAllPlatform.h"
#include "gameplay/SceneSingleton.h"
#include "gameplay/catalogue/PlayerPrefsController.h"

namespace Engine {
class SpriteRenderer;
struct Template;
}  // namespace Engine

// The level builder. It turns the selected song's beat-time and platform-type files into a timeline
// (a position and a lane per platform, a distance per beat), then lays the track out a few platforms
// ahead of the ball: each platform with the stars and diamonds of the beats before it and, now and
// then, a hazard. It also keeps the background cycle and the world bend going.
class MapManager : public SceneSingleton<MapManager> {
public:
    // Timeline.
    std::vector<float> _listTime;  // beat times in seconds, in file order
    std::string _typeFileName;
    std::string _beatTimeFileName;
    float _createX = 0.0f;         // lateral distance between lanes
    int _numStartPlatform = 1;     // platforms laid out before the start, all in the centre lane
    float _gameSpeed = 0.0f;       // units per second
    int _indexCreatePlatform = 0;  // the next platform record to lay out
    int _perindexLand = 0;         // lane of the previous platform
    std::vector<MoleInfo> _listMoleInfo;
    std::vector<int> _listPlatformType;               // type code per beat, in file order
    std::vector<PosAllPlatform> _listPosAllPlatform;  // one per beat that has a type code
    int totalPlatform = 0;                            // type codes read
    int countPlatform = 0;                            // platform records
    bool checkIsmove = false;
    // The difficulty the level was built at (the song's chosen one).
    SongDifficulty _difficulty = SongDifficulty::Normal;
    bool checkMoveNext = false;

    // Spawner.
    std::vector<Engine::Ref<Engine::GameObject>> _listStar;  // stars and diamonds laid out, in beat order
    float _starYOffset = 0.3f;                               // height of a star above the hop arc
    int _indexCreateStar = 0;                                // the next beat whose star is not laid out yet
    Engine::Vector3 _prePositionMole{0.0f};
    Engine::AnimationCurve _aniPlayCurve;  // the ball's hop curve, copied at every platform
    std::array<Engine::Ref<Engine::SpriteRenderer>, 4> arrayBg;
    std::shared_ptr<Engine::Template> rocket;  // placed on the last platform
    Engine::Ref<Engine::GameObject> canhbao;   // the warning sign; its first child plays "notice"
    int tempColor = 0;                         // the background picture in front
    int temp1 = 0;                             // star beats before the platform being laid out
    bool checkDiamond = true;
    bool checkBarrier = true;
    Engine::Vector3 posBarrier{0.0f};
    int checkBomb = 1;  // step of the three-step hazard cycle
    int demShoot = 0;   // platforms laid out since the last warning sign
    Engine::Ref<Engine::GameObject> curvedControl;
    float temp = 0.0f;  // the vertical bend
    int dem = 0;        // step of the bend cycle

    // Fills the pool and starts the background cycle.
    void Start() override;

    // Builds the whole timeline of the selected song and lays out the first platforms.
    void SetListTime(float gameSpeed);
    // The platform records from _listTime and _listPlatformType, then the first platforms laid out.
    void GeneratePositionPlatform();
    // The platform records alone (what GeneratePositionPlatform does before laying out), and the counts.
    void RecordPlatforms();
    // The lane of the platform at beat `indexTime`, the `indexMole`-th platform.
    int GetNextIndexlandMole(int indexTime, int indexMole);

    // Lays out the next platform with its stars and its hazard, if any record is left.
    void CreatePlatform();
    // The music time at which the next layout is due: 0 for the platforms laid out before the start,
    // else the beat of the landing that asks for it less the ball's judging lead. The diamond and
    // barrier pauses are measured on it.
    float LayoutMusicTime() const;
    Engine::GameObject* GetNextPlatformGO(int index) const;
    std::vector<Engine::Ref<Engine::GameObject>>& ListPlatform() { return _listPlatform; }
    void SetListPlatform(std::vector<Engine::Ref<Engine::GameObject>> list) {
        _listPlatform = std::move(list);
    }
    void RandomBarrier(const Engine::Vector3& posPlatform);

    void ChangeBackground();
    // The world bend: a bend run every 10 to 15 s; the scene starts it.
    Engine::Routine ChangeCurved();
    Engine::Routine Curved(int times, float j);

private:
    void ReadLevelFile(const std::string& fileName, bool isBeatFile);
    // A level file in the persistent or the packaged data folder.
    static bool LevelFileExists(const std::string& fileName);
    Engine::GameObject* TakeFromPool(const char* kind);
    void EndPauses(float now);
    void CreateStars(const MoleInfo& mole, float now);
    void PlaceHazard(Engine::GameObject& platform, const MoleInfo& mole, int platformIndex, float now);

    std::vector<Engine::Ref<Engine::GameObject>> _listPlatform;
    float _diamondPauseEnd = 0.0f;  // music times at which checkDiamond and checkBarrier return
    float _barrierPauseEnd = 0.0f;
};
