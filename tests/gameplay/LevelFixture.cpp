/*
 * Builds the play scene and the level data that the level tests start from. SetUp restarts the
 * runtime with the packaged folder, registers scene 2 and loads it; the scene function creates the
 * objects and stores their addresses in the fixture's pointers. A test then either writes level
 * files for the map to read, or passes times and codes to Record or SetPlatforms, which bypass the
 * files.
 */
#include "LevelFixture.h"

#include <fstream>

#include "gameplay/MoveToLeftRight.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/catalogue/SoundManager.h"

using namespace Engine;

namespace Testing {

// The builder keeps the tag as a pointer, so the text must outlive the template; the string
// literals passed here do. A "Platform" needs at least four children, because child 3 receives the
// TextMesh.
std::shared_ptr<Template> LevelFixture::Bare(const char* tag, int children) {
    return std::make_shared<Template>(
        Template{tag, [tag, children](GameObject& root) {
                     root.SetTag(tag);
                     for (int i = 0; i < children; ++i)
                         GameObject::Create("child" + std::to_string(i), &root.transform());
                     if (std::string(tag) == "Platform") {
                         root.transform().GetChild(3).gameObject().AddComponent<TextMesh>();
                         root.AddComponent<MoveToLeftRight>();
                     }
                 }});
}

void LevelFixture::SetUp() {
    auto options = DefaultOptions();
    options.streamingAssetsPath = packaged_.str();
    RestartRuntime(options);
    // The function runs again on a reload and points the members at the new objects. Pointers or
    // settings taken from map_ before a reload do not carry over.
    runtime().RegisterScene(2, "Game Play", [this] {
        auto& sound = GameObject::Create("SoundManager").AddComponent<SoundManager>();
        sound.dataSong = std::make_shared<DataSong>();
        Song song;
        song.s_Name = "Level";
        song.name_beat = "level_beat";
        song.name_type = "level_type";
        sound.dataSong->songs.push_back(song);

        pool_ = &GameObject::Create("Pool").AddComponent<PoolObjectManager>();
        auto& parent = GameObject::Create("Copies");
        // The number is how many copies are made at filling time, and the final true lets the pool
        // grow past it, so a level can show more than three platforms at once.
        pool_->listPoolItem = {{"Platform", Bare("Platform", 4), parent.transform(), 3, true},
                               {"Star", Bare("Star", 2), parent.transform(), 3, true},
                               {"Diamond", Bare("Diamond", 2), parent.transform(), 1, true},
                               {"barrier", Bare("barrier", 2), parent.transform(), 1, true}};

        map_ = &GameObject::Create("MapManager").AddComponent<MapManager>();
        map_->_createX = 0.8f;
        map_->_numStartPlatform = 1;
        map_->rocket = std::make_shared<Template>(Template{"Rocket", {}});
        auto& sign = GameObject::Create("canhbao");
        GameObject::Create("icon", &sign.transform()).AddComponent<Animator>();
        sign.SetActive(false);
        map_->canhbao = sign;

        auto& carrier = GameObject::Create("Carrier");
        carrier.AddComponent<Rigidbody>();
        movement_ = &carrier.AddComponent<MovementController>();
        auto& ball = GameObject::Create("Player", &carrier.transform());
        // The curve rises from 0 to 2 over the range 0 to 1, so half-way through a hop it gives a
        // height of 1.
        ball.AddComponent<PlayerManager>().AniCuve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
        boss_ = &GameObject::Create("MoleBoss");
        for (int i = 0; i < 4; ++i) GameObject::Create("part" + std::to_string(i), &boss_->transform());
        boss_->SetActive(false);
        movement_->moleBoss = *boss_;
        movement_->fxShoot =
            std::make_shared<Template>(Template{"Shot", [](GameObject& root) { root.SetTag("shot"); }});
    });
    runtime().LoadSceneNow(2);
    runtime().Step();  // Start: the pool is filled
}

void LevelFixture::WriteLevel(const std::string& beats, const char* types) {
    // Opening truncates, so a second call replaces the earlier text. A null types leaves a type
    // file from an earlier call in place.
    std::ofstream(packaged_.path() / "level_beat.txt") << beats;
    if (types) std::ofstream(packaged_.path() / "level_type.txt") << types;
}

void LevelFixture::Record(std::vector<float> times, std::vector<int> codes) {
    map_->_listTime = std::move(times);
    map_->_listPlatformType = std::move(codes);
    // Speed turns beat times into distances, so at 10 a beat at 1.25 s lies at 12.5. It must be
    // set before the records are made.
    map_->_gameSpeed = 10.0f;
    map_->RecordPlatforms();
}

void LevelFixture::SetPlatforms(const std::vector<float>& times, const std::vector<int>& codes,
                                const std::vector<float>& xs) {
    Record(times, codes);
    // xs has one entry per platform, not per beat: codes 1, 0, 1 need two. A list that is too
    // short throws from at(). Setting isMove lets a platform have a hazard whatever the gaps
    // between beats.
    for (std::size_t i = 0; i < map_->_listMoleInfo.size(); ++i) {
        MoleInfo& mole = map_->_listMoleInfo[i];
        mole.Position.x = xs.at(i);
        mole.isMove = true;
    }
}

}  // namespace Testing
