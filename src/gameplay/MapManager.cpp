/*
 * Turns the selected song's two text files into a level and lays it out piece by piece.
 * SetListTime reads the beats and type codes, RecordPlatforms makes a record with a lane for each
 * beat coded 1, and each CreatePlatform call uses up one record, placing its stars, its platform
 * and perhaps a hazard. Beat indexes point into _listTime and platform indexes into _listMoleInfo,
 * and the two must not be mixed. Lanes, hazards and pauses depend on state carried from platform
 * to platform, so records have to be handled in order.
 */
#include "gameplay/MapManager.h"

#include <filesystem>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/CurvedWorldController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Shortcuts.h"
#include "gameplay/IOFileController.h"
#include "gameplay/LevelFileParser.h"
#include "gameplay/MoveToLeftRight.h"
#include "gameplay/MovementController.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/PoolObjectManager.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SoundManager.h"

using Engine::Debug;
using Engine::GameObject;
using Engine::Vector3;

namespace {

// Gaps between beats, in seconds, that steer the lane chooser.
constexpr float kShortGap = 0.35f;
constexpr float kHazardGap = 0.5f;
constexpr float kLongGap = 1.0f;
// Platforms 0 to 6 never carry a hazard; from platform 50 a hazard may be a sideways motion.
constexpr int kFirstHazardPlatform = 7;
constexpr int kFirstMovingPlatform = 50;
// Both pauses are seconds of music time, counted from the platform whose layout set them off.
constexpr float kDiamondPause = 20.0f;
constexpr float kBarrierPause = 5.0f;
constexpr float kBackgroundPeriod = 5.0f;

// Gives a pointer into the catalogue's own list, valid only while that list is unchanged. Null
// stands for a missing sound manager, a missing catalogue or an index outside the list.
const Song* SelectedSong() {
    SoundManager* sound = SoundManager::Instance();
    int index = PlayerPrefsController::MusicPlay();
    if (!sound || !sound->dataSong || index < 0 || index >= static_cast<int>(sound->dataSong->songs.size()))
        return nullptr;
    return &sound->dataSong->songs[static_cast<std::size_t>(index)];
}

}  // namespace

void MapManager::Start() {
    if (PoolObjectManager* pool = PoolObjectManager::Instance())
        pool->StartPooling();
    else
        Debug::LogError("MapManager: the scene has no object pool");
    Invoke([this] { ChangeBackground(); }, kBackgroundPeriod);
}

// Expects empty beat and type lists: the files are appended to them and nothing here clears them,
// so a second call would add one level after another.
void MapManager::SetListTime(float gameSpeed) {
    const Song* song = SelectedSong();
    _gameSpeed = gameSpeed;
    _indexCreatePlatform = 0;
    if (!song) {
        Debug::LogError("MapManager: the selected song " +
                        std::to_string(PlayerPrefsController::MusicPlay()) +
                        " is not in the catalogue; the level is empty");
        GeneratePositionPlatform();
        return;
    }
    // The chosen difficulty's level, or Normal's where a song has none of its own.
    _difficulty = PlayerPrefsController::Difficulty(song->id);
    std::string suffix = PlayerPrefsController::LevelSuffix(_difficulty);
    // The beat file alone decides, and both names get the same suffix, so beats and types belong
    // to one difficulty. _difficulty keeps the player's choice even when Normal's files are used,
    // and still steers lanes and hazards.
    if (!suffix.empty() && !LevelFileExists(song->name_beat + suffix)) suffix.clear();
    _typeFileName = song->name_type + suffix;
    _beatTimeFileName = song->name_beat + suffix;
    ReadLevelFile(_beatTimeFileName, true);
    ReadLevelFile(_typeFileName, false);
    if (_listPlatformType.size() != _listTime.size())
        Debug::LogWarning("MapManager: song \"" + song->s_Name + "\": the type file has " +
                          std::to_string(_listPlatformType.size()) + " codes for " +
                          std::to_string(_listTime.size()) + " beats");
    GeneratePositionPlatform();
    if (countPlatform == 0)
        Debug::LogError("MapManager: song \"" + song->s_Name + "\" has no platform (" + _beatTimeFileName +
                        ", " + _typeFileName + "); there is nothing to play");
}

bool MapManager::LevelFileExists(const std::string& fileName) {
    std::error_code ignored;
    return IOFileController::HasPersistentData(fileName) ||
           std::filesystem::is_regular_file(
               IOFileController::PathOf(Engine::Application::streamingAssetsPath(), fileName), ignored);
}

void MapManager::ReadLevelFile(const std::string& fileName, bool isBeatFile) {
    try {
        // Once copied, the persistent file is the level; the packaged one is read only the first time.
        std::string text = IOFileController::HasPersistentData(fileName)
                               ? IOFileController::ReadDataPersistentData(fileName)
                               : IOFileController::ReadDataFileInLocal(fileName, true);
        if (isBeatFile)
            LevelFileParser::AppendBeatTimes(text, _listTime);
        else
            LevelFileParser::AppendPlatformTypes(text, _listPlatformType);
    } catch (const IOFileException& e) {
        // The list stays as it was, so a level that lacks either file ends up without platforms,
        // which SetListTime then reports.
        Debug::LogError(e.what());
    }
}

void MapManager::GeneratePositionPlatform() {
    RecordPlatforms();
    for (int i = 0; i < _numStartPlatform; ++i) CreatePlatform();
}

void MapManager::RecordPlatforms() {
    _listMoleInfo.clear();
    int m = 0;
    // A beat without a type code (a type file shorter than the beat file) is nothing at all.
    std::size_t beats = std::min(_listTime.size(), _listPlatformType.size());
    for (std::size_t i = 0; i < beats; ++i) {
        int index = static_cast<int>(i);
        // At speed 10, beats at 0.5, 1.0 and 1.5 seconds with codes 1, 0 and 1 give platforms at z
        // 5 and 15, with IndexTime 0 and 2. Beat 1 gets no record and later becomes a star.
        float distance = _listTime[i] * _gameSpeed;
        if (_listPlatformType[i] == 1) {
            // Has to run before the record is built, because it updates checkIsmove, and before
            // ++m, because it may clear isMove on the record just before this one.
            int lane = GetNextIndexlandMole(index, m);
            _listMoleInfo.emplace_back(
                index, lane, Vector3(_createX * static_cast<float>(lane), 0.0f, distance), checkIsmove);
            ++m;
        }
        _listPosAllPlatform.emplace_back(distance, _listPlatformType[i]);
    }
    // Counted before the first platforms are laid out, so that a level shorter than the start run
    // still gets its rocket on the last platform.
    totalPlatform = static_cast<int>(_listPlatformType.size());
    // Counts only the platforms, unlike totalPlatform, which counts every type code; the last
    // platform is recognised by this number.
    countPlatform = static_cast<int>(_listMoleInfo.size());
}

int MapManager::GetNextIndexlandMole(int indexTime, int indexMole) {
    if (indexMole < _numStartPlatform || indexTime == 0) return 0;
    // Measured from the previous beat, not the previous platform: with platforms at 1.0 and 2.0
    // seconds and a star at 1.8, the gap is 0.2 and the lane stays the same.
    float gap =
        _listTime[static_cast<std::size_t>(indexTime)] - _listTime[static_cast<std::size_t>(indexTime - 1)];
    int lane = 0;
    if (gap < kShortGap) {
        // Neither platform of a quick pair carries a hazard.
        lane = _perindexLand;
        checkIsmove = false;
        // Keeps the next platform from switching the hazard flag on. The next gap that is not
        // short clears it again.
        checkMoveNext = true;
        if (indexMole > 0) _listMoleInfo[static_cast<std::size_t>(indexMole - 1)].isMove = false;
    } else if (gap < kLongGap) {
        // Easy sets no hazard on these gaps, Hard on all of them.
        float hazardGap = _difficulty == SongDifficulty::Easy   ? kLongGap
                          : _difficulty == SongDifficulty::Hard ? kShortGap
                                                                : kHazardGap;
        // On Normal a gap of 0.6 sets the flag and one of 0.45 does not, while on Hard both do.
        // The flag then stays on for later platforms until a short gap clears it.
        if (gap > hazardGap && !checkMoveNext) checkIsmove = true;
        // At most one lane away from the previous one.
        int p = _perindexLand;
        // The upper bound is not included: from lane -1 the choice is -1 or 0, from 0 all three
        // lanes, from 1 it is 0 or 1.
        lane = p < 0    ? Engine::Random::Range(-1, 1)
               : p == 0 ? Engine::Random::Range(-1, 2)
                        : Engine::Random::Range(0, 2);
        checkMoveNext = false;
    } else {
        if (!checkMoveNext) checkIsmove = true;
        // Easy never asks for a jump across two lanes.
        int p = _perindexLand;
        lane = _difficulty != SongDifficulty::Easy ? Engine::Random::Range(-1, 2)
               : p < 0                             ? Engine::Random::Range(-1, 1)
               : p == 0                            ? Engine::Random::Range(-1, 2)
                                                   : Engine::Random::Range(0, 2);
        checkMoveNext = false;
    }
    _perindexLand = lane;
    return lane;
}

GameObject* MapManager::TakeFromPool(const char* kind) {
    PoolObjectManager* pool = PoolObjectManager::Instance();
    GameObject* object = pool ? pool->GetNextObjectPooling(kind) : nullptr;
    if (!object) Debug::LogError(std::string("MapManager: the pool has no free \"") + kind + "\"");
    return object;
}

float MapManager::LayoutMusicTime() const {
    // The first platforms are laid out before the music starts; each later one when the ball lands on
    // the platform _numStartPlatform records back, at that platform's beat less the judging lead.
    int landed = _indexCreatePlatform - _numStartPlatform;
    if (landed < 0 || landed >= static_cast<int>(_listMoleInfo.size())) return 0.0f;
    // With a start run of 5, laying out record 12 looks up record 7; if its beat is at 6.0 seconds
    // and the lead is 0.1, the result is 5.9.
    int beat = _listMoleInfo[static_cast<std::size_t>(landed)].IndexTime;
    if (beat < 0 || beat >= static_cast<int>(_listTime.size())) return 0.0f;
    PlayerManager* ball = PlayerManager::Instance();
    return _listTime[static_cast<std::size_t>(beat)] - (ball ? ball->_timeDelayTrigger : 0.0f);
}

void MapManager::EndPauses(float now) {
    // A true flag means that a new diamond or hazard is allowed. CreateStars and PlaceHazard turn
    // the flags off, and only this check turns them on again, so it runs before both.
    if (!checkDiamond && now >= _diamondPauseEnd) checkDiamond = true;
    if (!checkBarrier && now >= _barrierPauseEnd) checkBarrier = true;
}

void MapManager::CreatePlatform() {
    if (PlayerManager* ball = PlayerManager::Instance()) _aniPlayCurve = ball->AniCuve;
    // Once the records are used up, further calls lay out nothing.
    if (_indexCreatePlatform >= static_cast<int>(_listMoleInfo.size())) return;
    // The pauses run on the music's timeline, not on frames, so a seed lays out the same hazards at
    // every frame rate.
    const float now = LayoutMusicTime();
    EndPauses(now);
    const MoleInfo mole = _listMoleInfo[static_cast<std::size_t>(_indexCreatePlatform)];
    // The number of beats between the previous platform and this one. With platforms at beats 4
    // and 8, _indexCreateStar is 5 and temp1 is 3, for stars on beats 5, 6 and 7.
    temp1 = mole.IndexTime - _indexCreateStar;
    CreateStars(mole, now);
    // Updated only after CreateStars, which still needs the previous platform's position as the
    // start of the hop.
    _prePositionMole = mole.Position;
    _indexCreateStar = mole.IndexTime + 1;

    int index = _indexCreatePlatform;
    GameObject* platform = TakeFromPool("Platform");
    // An empty entry keeps every later platform at its index.
    _listPlatform.emplace_back(platform);
    if (platform) {
        platform->transform().SetLocalPosition(mole.Position);
        platform->SetActive(true);
        platform->SetName(std::to_string(index));
        if (platform->transform().childCount() > 3)
            if (auto* label = platform->transform().GetChild(3).gameObject().GetComponent<Engine::TextMesh>())
                label->SetText(std::to_string(index));
        PlaceHazard(*platform, mole, index, now);
    }

    // The boss fires while the second platform after its warning is laid out.
    if (checkBomb == 0 && demShoot == 2)
        if (MovementController* movement = MovementController::Instance()) movement->Shoot();
    // RandomBarrier sets this to 0 while platform n is laid out, so the test above sees 1 at n + 1
    // and 2 at n + 2, where the shot is fired.
    ++demShoot;
    ++_indexCreatePlatform;
    // Tested after the increment, so it holds for the last record only. The rocket is attached to
    // that platform.
    if (_indexCreatePlatform == countPlatform && rocket && platform)
        Engine::Instantiate(*rocket, &platform->transform());
}

void MapManager::CreateStars(const MoleInfo& mole, float now) {
    const Vector3 from = _prePositionMole;
    const Vector3& to = mole.Position;
    const float span = to.z - from.z;
    // _indexCreateStar moves on together with s, also past a beat for which the pool had no star.
    for (int s = _indexCreateStar; s < mole.IndexTime; _indexCreateStar = ++s) {
        // A diamond can only take the last beat before a platform, and never where that is the
        // only beat between two platforms.
        bool diamond = temp1 != 1 && s == mole.IndexTime - 1 && checkDiamond;
        GameObject* star = TakeFromPool(diamond ? "Diamond" : "Star");
        if (!star) continue;
        float z = _listTime[static_cast<std::size_t>(s)] * _gameSpeed;
        // Along the hop from the previous platform; two platforms at one distance are one point.
        float t = span != 0.0f ? (z - from.z) / span : 0.0f;
        // From x 0 at z 10 to x 0.8 at z 20, a star at z 15 gets t 0.5 and x 0.4. Its height comes
        // from the ball's curve at the same t.
        float x = to.x == from.x || span == 0.0f ? from.x : from.x + (z - from.z) * (to.x - from.x) / span;
        float y = _aniPlayCurve.Evaluate(t) + _starYOffset;
        star->transform().SetLocalPosition({x, y, z});
        star->SetActive(true);
        star->SetName(diamond ? "diamond" + std::to_string(s) : std::to_string(s));
        _listStar.emplace_back(star);
        if (diamond) {
            // Turned off at once, so no other diamond appears until EndPauses allows it: after one
            // at 30 seconds, not before 50.
            checkDiamond = false;
            _diamondPauseEnd = now + kDiamondPause;
        }
    }
}

void MapManager::PlaceHazard(GameObject& platform, const MoleInfo& mole, int platformIndex, float now) {
    if (platformIndex < kFirstHazardPlatform || !mole.isMove || !checkBarrier) return;
    // One chance in four for a sideways motion; otherwise a barrier is placed, as it is for
    // earlier platforms.
    if (platformIndex >= kFirstMovingPlatform && Engine::Random::Range(0, 4) == 1) {
        if (auto* motion = platform.GetComponent<MoveToLeftRight>()) motion->isMove = true;
    } else {
        RandomBarrier(mole.Position);
    }
    // The pause starts whichever hazard was picked, even if the pool had no barrier to give.
    checkBarrier = false;
    _barrierPauseEnd = now + kBarrierPause;
}

GameObject* MapManager::GetNextPlatformGO(int index) const {
    // Null means either an index that is not laid out yet or a platform the pool could not supply,
    // so callers have to check.
    if (index < 0 || index >= static_cast<int>(_listPlatform.size())) return nullptr;
    return _listPlatform[static_cast<std::size_t>(index)].get();
}

void MapManager::RandomBarrier(const Vector3& posPlatform) {
    GameObject* barrier = TakeFromPool("barrier");
    if (!barrier) return;
    barrier->SetActive(true);

    // The three-step cycle: second body, boss attack, first body.
    bool first = false;
    bool second = false;
    // The counter runs 0, 1, 2 and back to 0. Leaving 0 shows the first body, leaving 1 the
    // second, and leaving 2 shows neither and leads to the boss attack below.
    if (checkBomb == 1) {
        checkBomb = 2;
        second = true;
    } else if (checkBomb == 0) {
        checkBomb = 1;
        first = true;
    } else {
        checkBomb = 0;
    }
    Engine::Transform& body = barrier->transform();
    if (body.childCount() > 1) {
        body.GetChild(0).gameObject().SetActive(first);
        body.GetChild(1).gameObject().SetActive(second);
    }

    // Beside the platform, on the side away from it (lanes at exactly -0.8, 0 and 0.8).
    if (posPlatform.x == 0.0f)
        posBarrier = {Engine::Random::Range(0, 2) == 0 ? 0.8f : -0.8f, posPlatform.y, posPlatform.z};
    else if (posPlatform.x == 0.8f)
        posBarrier = {-0.5f, posPlatform.y, posPlatform.z};
    else if (posPlatform.x == -0.8f)
        posBarrier = {0.5f, posPlatform.y, posPlatform.z};
    // An x other than these three leaves posBarrier at its previous value, so _createX times the
    // lane has to give exactly these numbers.
    body.SetLocalPosition(posBarrier);

    // Only the step from 2 back to 0 goes on to the warning and the boss.
    if (checkBomb != 0) return;
    demShoot = 0;
    if (canhbao) {
        canhbao->SetActive(true);
        if (canhbao->transform().childCount() > 0)
            if (auto* animator =
                    canhbao->transform().GetChild(0).gameObject().GetComponent<Engine::Animator>())
                animator->Play("notice");
        canhbao->transform().SetPosition(posBarrier);
    }
    if (MovementController* movement = MovementController::Instance())
        movement->AppearBoss(posBarrier - Vector3(0.0f, 45.0f, 0.0f));
}

void MapManager::ChangeBackground() {
    int k = tempColor;
    if (k >= 0 && k < 4) {
        int n = (k + 1) % 4;
        if (auto* front = arrayBg[k].get()) {
            // The old picture fades out in front while the next one is already shown behind it at
            // order -1, so no empty background appears between them.
            front->SetSortingOrder(0);
            Engine::DOColor(*front, Engine::Color(1.0f, 1.0f, 1.0f, 0.0f), 1.0f)
                .SetLink(gameObject())
                .OnComplete([this, n] {
                    // Only picture n stays shown.
                    for (int i = 0; i < 4; ++i) {
                        if (i == n || !arrayBg[i]) continue;
                        // The fade left this picture transparent; it has to be opaque again before
                        // its next turn. The one-second fade is over well before the next change,
                        // five seconds later.
                        arrayBg[i]->SetColor(Engine::Color::white());
                        arrayBg[i]->gameObject().SetActive(false);
                    }
                });
        }
        tempColor = n;
        if (auto* next = arrayBg[n].get()) {
            next->SetSortingOrder(-1);
            next->gameObject().SetActive(true);
        }
    }
    // Set again even when tempColor is out of range or a picture is missing, so the cycle keeps
    // running.
    Invoke([this] { ChangeBackground(); }, kBackgroundPeriod);
}

Engine::Routine MapManager::ChangeCurved() {
    while (true) {
        co_await Engine::WaitForSeconds{Engine::Random::Range(10.0f, 15.0f)};
        // From 0 up to +10 once, then swinging between +10 and -10.
        switch (dem) {
            case 0:
                dem = 1;
                // Not awaited, so the next wait begins at once. At one step a frame and 60 frames
                // a second, the longest run of 400 steps takes about 6.7 seconds and ends within
                // the shortest wait of 10.
                StartCoroutine(Curved(200, 1.0f));
                break;
            case 1:
                dem = 2;
                StartCoroutine(Curved(400, -1.0f));
                break;
            case 2:
                dem = 1;
                StartCoroutine(Curved(400, 1.0f));
                break;
            default:
                break;
        }
    }
}

Engine::Routine MapManager::Curved(int times, float j) {
    for (int i = 0; i < times; ++i) {
        // The bend carries over between runs: 200 steps of 0.05 add 10, and 400 steps cover the 20
        // from one side to the other. A run cut short would shift the range of all later ones.
        temp += j * 0.05f;
        if (curvedControl)
            if (auto* controller = curvedControl->GetComponent<Engine::CurvedWorldController>())
                controller->SetVerticalBend(temp);
        co_await Engine::WaitForSeconds{0.001f};
    }
}
