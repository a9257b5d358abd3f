/*
 * Turns a round into JSON lines and a summary by comparing the scene with what it looked like at
 * the previous Watch. Watch first notes newly laid out platforms and stars, then barriers, bombs
 * and the boss; once Started has been called it also looks for landings, pick-ups, falls and
 * continues. The lists filled by the layout step are the ones the later steps read, so that order
 * matters. End fills in the summary once, after which Watch does nothing.
 */
#include "app/RoundTrace.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/MapManager.h"
#include "gameplay/MoveToLeftRight.h"
#include "gameplay/MovementController.h"
#include "gameplay/Platfrom.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/PoolObjectManager.h"
#include "gameplay/TriggerBomb.h"
#include "gameplay/TriggerRocket.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/LoadPersent.h"
#include "screens/UIGamePlayController.h"

using Engine::GameObject;
using nlohmann::json;

namespace {

double MusicTime() {
    SoundManager* sound = SoundManager::Instance();
    return sound && sound->music ? sound->music->time() : 0.0;
}

bool On(const Engine::Ref<GameObject>& object) {
    return object && object->activeInHierarchy();
}

// True once when the watched state leaves `from`.
bool Turned(bool& was, bool now, bool from) {
    // `was` moves on at every call, so a state that lasts many frames turns once: with `from`
    // false, a `now` of false, true, true gives false, true, false.
    bool turned = was == from && now != from;
    was = now;
    return turned;
}

}  // namespace

// The first Watch runs here, before Started, so what is already laid out is on record ahead of any
// play.
RoundTrace::RoundTrace(std::FILE* out) : out_(out) {
    if (MapManager* map = MapManager::Instance()) summary_.total = map->countPlatform;
    Watch();
}

void RoundTrace::Started() {
    started_ = true;
    startTime_ = Engine::Time::timeAsDouble();
}

json RoundTrace::Position(const Engine::Vector3& at) {
    return {{"x", at.x}, {"y", at.y}, {"z", at.z}};
}

// With no output the records are dropped, but the callers still count landings and fill the
// summary.
void RoundTrace::Write(const char* ev, json record) {
    if (!out_) return;
    json line = {{"t", Engine::Time::timeAsDouble()}, {"music", MusicTime()}, {"ev", ev}};
    // The record's own fields win over the common ones: a landing passes its own "music", which
    // replaces the time put in above.
    line.update(record);
    std::fputs((line.dump() + "\n").c_str(), out_);
}

int RoundTrace::LastLaidOut(MapManager& map) const {
    // Gives -1 while nothing is laid out. Barrier and boss records use it to tell how far the
    // level had been built when they appeared.
    return static_cast<int>(map.ListPlatform().size()) - 1;
}

int RoundTrace::IndexOf(const GameObject& platform) const {
    MapManager* map = MapManager::Instance();
    if (!map) return -1;
    const auto& list = map->ListPlatform();
    // The list only grows; a pooled platform object reappears later, so the last match is this one.
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i].get() == &platform) return static_cast<int>(i);
    return -1;
}

void RoundTrace::Watch() {
    MapManager* map = MapManager::Instance();
    PlayerManager* ball = PlayerManager::Instance();
    if (!map || !ball || summary_.finished) return;
    WatchLayout(*map);
    WatchHazards(*map);
    // Layout and hazards are watched before the start too, while landings, pick-ups and falls
    // count only after it.
    if (!started_) return;
    WatchPlatforms(*ball);
    WatchPickups();
    WatchBall(*ball);
}

void RoundTrace::WatchLayout(MapManager& map) {
    auto& platforms = map.ListPlatform();
    // The cursor keeps its place between calls, so an entry is handled once however often Watch
    // runs.
    for (; platforms_ < platforms.size(); ++platforms_) {
        GameObject* platform = platforms[platforms_].get();
        if (!platform) continue;
        // Read by the platform's own index: _listMoleInfo must have an entry for each platform in
        // the list.
        const MoleInfo& mole = map._listMoleInfo[platforms_];
        auto* motion = platform->GetComponent<MoveToLeftRight>();
        // Where it was laid out: a moving platform may have moved since, within the frame.
        Engine::Transform* parent = platform->transform().parent();
        json record = Position(parent ? parent->TransformPoint(mole.Position) : mole.Position);
        record.update({{"index", platforms_},
                       {"indexTime", mole.IndexTime},
                       {"lane", mole.IndexLand},
                       {"isMove", mole.isMove},
                       {"moving", motion && motion->isMove}});
        Write("platform", record);
        auto* hit = platform->GetComponent<Platfrom>();
        Seen seen;
        // The platform's first effect stands for the hit: WatchPlatforms takes its becoming active
        // as the landing. Without one the object stays empty and the entry is passed over.
        if (hit && !hit->_effects.empty() && hit->_effects[0]) seen.object = hit->_effects[0]->gameObject();
        platformHits_.push_back(seen);
        if (!rocket_.object)
            if (auto* rocket = platform->GetComponentInChildren<TriggerRocket>()) {
                // Only the first rocket found is kept. It is noted as on, because WatchPickups
                // waits for it to go off.
                rocket_.object = rocket->gameObject();
                rocket_.was = true;
                Write("rocket", {{"platform", platforms_}});
            }
    }
    for (; stars_ < map._listStar.size(); ++stars_) {
        GameObject* star = map._listStar[stars_].get();
        if (!star) continue;
        json record = Position(star->transform().position());
        record.update({{"index", stars_}, {"diamond", star->CompareTag("Diamond")}});
        Write("star", record);
        Seen body;
        // Child 1 is the star's visible body, which goes off when the star is taken; a star with
        // fewer children gets an empty entry that is never watched.
        if (star->transform().childCount() > 1) body.object = star->transform().GetChild(1).gameObject();
        body.was = true;
        starBodies_.push_back(body);
    }
}

void RoundTrace::WatchHazards(MapManager& map) {
    // Barriers and bombs are pooled: watch every copy the pool has made.
    if (PoolObjectManager* pool = PoolObjectManager::Instance();
        pool && poolSize_ != pool->listPoolObject.size()) {
        // A change in the pool's size rebuilds both lists. Each copy starts from its present
        // state, so only a later change is reported.
        poolSize_ = pool->listPoolObject.size();
        barriers_.clear();
        bombs_.clear();
        for (auto& object : pool->listPoolObject) {
            if (!object || !object->CompareTag("barrier")) continue;
            barriers_.push_back({object, object->activeInHierarchy()});
            // The true takes in inactive children as well, since a pooled copy may be switched off
            // when the list is made.
            for (TriggerBomb* bomb : object->GetComponentsInChildren<TriggerBomb>(true))
                bombs_.push_back(
                    {Engine::Ref<GameObject>(bomb->gameObject()), bomb->gameObject().activeInHierarchy()});
        }
    }
    for (Seen& barrier : barriers_) {
        bool now = On(barrier.object);
        if (!Turned(barrier.was, now, false)) continue;
        Engine::Transform& body = barrier.object->transform();
        // Tells which body is showing: 1 for child 0, 2 for child 1, and 0 for neither, which
        // writes no record. Child 0 is asked first, so it decides when both are on.
        int shown = body.childCount() > 1 && body.GetChild(0).gameObject().activeSelf()   ? 1
                    : body.childCount() > 1 && body.GetChild(1).gameObject().activeSelf() ? 2
                                                                                          : 0;
        if (shown != 0)
            Write("barrier", {{"platform", LastLaidOut(map)}, {"x", body.position().x}, {"body", shown}});
    }
    if (!warning_.object && map.canhbao) warning_.object = map.canhbao;
    MovementController* movement = MovementController::Instance();
    if (movement && movement->moleBoss) {
        // The warning sign goes up with the boss; it may already be up from the last warning.
        bool aim = movement->moleBoss->activeSelf() && movement->portal && movement->portal->activeSelf();
        if (aim && !bossAim_) Write("boss_warn", {{"platform", LastLaidOut(map)}});
        bossAim_ = aim;
        int shots = movement->parentLaser ? movement->parentLaser->childCount() : 0;
        // Counts the shots now under parentLaser. A rise from 0 to 2 within a frame writes one
        // record, and a fall writes none but lowers the mark, so the next shot shows as a rise
        // again.
        if (shots > shots_) Write("boss_shot", {{"platform", LastLaidOut(map)}});
        shots_ = shots;
    }
}

void RoundTrace::WatchPlatforms(PlayerManager& ball) {
    // Entries before the first still watched are done for good.
    while (hitsFrom_ < platformHits_.size() && !platformHits_[hitsFrom_].object) ++hitsFrom_;
    for (std::size_t i = hitsFrom_; i < platformHits_.size(); ++i) {
        Seen& hit = platformHits_[i];
        if (!Turned(hit.was, On(hit.object), false)) continue;
        hit.object = {};  // landed on once; its pooled object comes back as a later platform
        ++summary_.landed;
        GameObject* platform = MapManager::Instance()->GetNextPlatformGO(static_cast<int>(i));
        float ballX = ball._player ? ball._player->position().x : 0.0f;
        // The music position the landing was judged at (it saved it), not the one after the frame.
        SoundManager* sound = SoundManager::Instance();
        // "music" is the saved position and "heard" the position now, so the two can differ: 12.48
        // against 12.50, say. Without a SoundManager both come from MusicTime.
        Write("land", {{"platform", i},
                       {"music", sound ? sound->saveTime : MusicTime()},
                       {"heard", MusicTime()},
                       {"frame", Engine::Runtime::Current().unscaledTime()},
                       {"ballX", ballX},
                       {"platformX", platform ? platform->transform().position().x : 0.0f}});
    }
}

void RoundTrace::WatchPickups() {
    auto* screen = UIGamePlayController::Instance();
    int score = screen ? screen->score : 0;
    MapManager* map = MapManager::Instance();
    while (starsFrom_ < starBodies_.size() && !starBodies_[starsFrom_].object) ++starsFrom_;
    for (std::size_t i = starsFrom_; i < starBodies_.size(); ++i) {
        Seen& body = starBodies_[i];
        GameObject* star = map->_listStar[i].get();
        if (!body.object) continue;
        // Taken: the body goes off while the star itself stays on. Once taken or back in the pool, the
        // star's object may come back as a later star: this entry is done.
        bool rootOn = star && star->activeSelf();
        // Needs the body to have been on at the last look: a star switched off whole, root
        // included, went back unused and is not a pick-up.
        bool taken = body.was && !body.object->activeSelf() && rootOn;
        body.was = body.object->activeSelf();
        if (taken)
            Write("pickup", {{"kind", star->CompareTag("Diamond") ? "Diamond" : "Star"}, {"score", score}});
        if (taken || !rootOn) body.object = {};
    }
    for (Seen& bomb : bombs_) {
        if (!bomb.object) continue;
        bool now = bomb.object->activeSelf();
        Engine::Transform* root = bomb.object->transform().parent();
        bool rootOn = root && root->gameObject().activeInHierarchy();
        if (bomb.was && !now && rootOn) Write("pickup", {{"kind", "bomb"}, {"score", score}});
        // Unlike a star's entry, a bomb's is kept for the next use of its pooled barrier. While
        // the barrier is off this stays false, so the bomb must be seen on again before it can
        // count.
        bomb.was = now && rootOn;
    }
    // Tests the rocket's own switch, not its parents', so a platform going back to the pool is not
    // taken for a pick-up.
    if (rocket_.object && Turned(rocket_.was, rocket_.object->activeSelf(), true))
        Write("pickup", {{"kind", "rocket"}, {"score", score}});
}

void RoundTrace::WatchBall(PlayerManager& ball) {
    MapManager* map = MapManager::Instance();
    int target = ball._indexNextPlatform - 1;
    if (alive_ && !ball._isAlive) {
        GameObject* platform = map->GetNextPlatformGO(target);
        Write("fall", {{"platform", target},
                       {"ballX", ball._player ? ball._player->position().x : 0.0f},
                       {"platformX", platform ? platform->transform().position().x : 0.0f}});
        // Kept from the moment of the fall, because End(false) may come many frames later and
        // leaves this value as it is.
        summary_.music = MusicTime();
        alive_ = false;
        return;
    }
    if (!alive_ && ball._isAlive) {
        // The ball is alive again after a recorded fall: the same round goes on, with its landings
        // and score kept.
        Write("continue", {{"platform", target}});
        alive_ = true;
    }
    // The song is won when the last platform has been landed on.
    if (summary_.total == 0 || summary_.landed >= summary_.total) End(true);
}

void RoundTrace::End(bool win) {
    // The first result stands; a later call changes nothing and writes no second end record.
    if (summary_.finished) return;
    auto* screen = UIGamePlayController::Instance();
    summary_.finished = true;
    summary_.win = win;
    summary_.score = screen ? screen->score : 0;
    summary_.diamonds = screen ? screen->diamond : 0;
    // Game time since Started, so the wait at the start panel is left out.
    summary_.game = Engine::Time::timeAsDouble() - startTime_;
    if (win) summary_.music = MusicTime();
    // The screen's completion bar, as the results show it, and the stars it earns.
    summary_.percent = screen ? screen->fillPersent : 0.0;
    summary_.stars = LoadPersent::RankFor(static_cast<float>(summary_.percent));
    Write("end", {{"win", win},
                  {"score", summary_.score},
                  {"diamonds", summary_.diamonds},
                  {"percent", summary_.percent},
                  {"stars", summary_.stars}});
}

std::string RoundTrace::SummaryLine(const Summary& summary_, int song) {
    char line[256];
    // snprintf cuts the line to fit the buffer. A win of false reads as "fall", and times get two
    // decimals, so 45.678 seconds shows as game=45.68.
    std::snprintf(
        line, sizeof line,
        "round song=%d result=%s score=%d diamonds=%d stars=%d landed=%d total=%d game=%.2f music=%.2f", song,
        summary_.win ? "win" : "fall", summary_.score, summary_.diamonds, summary_.stars, summary_.landed,
        summary_.total, summary_.game, summary_.music);
    return line;
}
