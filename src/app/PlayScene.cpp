#include "app/PlayScene.h"

#include "app/CatalogueSetup.h"
#include "app/EffectTemplates.h"
#include "app/FallFloor.h"
#include "app/PlaySceneValues.h"
#include "app/PlayScreenUi.h"
#include "app/PlayTemplates.h"
#include "app/PlayTheme.h"
#include "app/SceneParts.h"
#include "app/VictoryCamera.h"
#include "art/ArtMaterials.h"
#include "art/ArtMeshes.h"
#include "art/ArtTextures.h"
#include "art/Palette.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/animation/Keyframe.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorldController.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "gameplay/GameManager.h"
#include "gameplay/MapManager.h"
#include "gameplay/MovementController.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/PoolObjectManager.h"
#include "screens/CanvasManager.h"

using namespace Engine;
using PlayTemplates::kGroundY;
using SceneParts::AddArt;
using SceneParts::AddShape;

namespace {

using Art::ArtMaterials;
using Art::ArtMeshes;

// The scene's own art, made once for the process.
struct SceneLook {
    static constexpr int kSceneryKinds = 4;
    static constexpr float kSceneryLength = 20.0f;
    // The scenery lengths and skies of one theme, made the first time a round of it is built.
    struct ThemeArt {
        std::array<std::shared_ptr<Mesh>, kSceneryKinds> scenery;
        std::array<std::shared_ptr<Texture2D>, Art::Palette::kBackgroundCount> backdrops;
        explicit ThemeArt(bool water) {
            for (int i = 0; i < kSceneryKinds; ++i)
                scenery[static_cast<std::size_t>(i)] =
                    ArtMeshes::SceneryChunk(water ? Art::Palette::Sea() : Art::Palette::Background(0),
                                            11u + static_cast<unsigned>(i), kSceneryLength, water);
            for (int i = 0; i < Art::Palette::kBackgroundCount; ++i)
                backdrops[static_cast<std::size_t>(i)] = Art::ArtTextures::Backdrop(
                    water ? Art::Palette::Sea() : Art::Palette::Background(i), 5u + static_cast<unsigned>(i));
        }
    };

    std::shared_ptr<Mesh> ball = ArtMeshes::Ball();
    std::shared_ptr<Mesh> boss = ArtMeshes::Boss();
    std::shared_ptr<Mesh> portal = ArtMeshes::Portal();
    std::shared_ptr<Mesh> sign = ArtMeshes::WarningSign();
    std::shared_ptr<Mesh> post = ArtMeshes::Post(1.55f);
    std::shared_ptr<Mesh> street = ArtMeshes::Street(kSceneryLength);
    std::shared_ptr<Texture2D> streetTexture = Art::ArtTextures::Street(Art::Palette::Background(0));

    static const ThemeArt& Of(const PlayTheme& theme) {
        if (theme.water) {
            static const ThemeArt sea(true);
            return sea;
        }
        static const ThemeArt meadow(false);
        return meadow;
    }
    const auto& Backdrops(const PlayTheme& theme) const { return Of(theme).backdrops; }
    const auto& Scenery(const PlayTheme& theme) const { return Of(theme).scenery; }
};

const SceneLook& Look() {
    static const SceneLook look;
    return look;
}

// Starts the level builder's world bend once the scene runs; no game code starts it.
class CurvedWorldStarter : public MonoBehaviour {
public:
    Ref<MapManager> map;
    void Start() override {
        if (map) map->StartCoroutine(map->ChangeCurved());
    }
};

std::shared_ptr<AnimatorController> OneStateController(const char* name, const char* state,
                                                       std::shared_ptr<AnimationClip> clip) {
    auto controller = std::make_shared<AnimatorController>(name);
    controller->AddState(state, std::move(clip));
    return controller;
}

std::shared_ptr<AnimationClip> PulseClip() {
    auto clip = std::make_shared<AnimationClip>("notice");
    AnimationCurve pulse({Keyframe(0.0f, 1.0f), Keyframe(0.25f, 1.3f), Keyframe(0.5f, 1.0f)});
    clip->SetCurve("", "localScale.x", pulse);
    clip->SetCurve("", "localScale.y", pulse);
    clip->SetLooping(true);
    return clip;
}

void AddPoolKind(PoolObjectManager& pool, const char* tag, std::shared_ptr<Template> recipe, int count) {
    auto& parent = GameObject::Create(std::string("Pool ") + tag);
    pool.listPoolItem.push_back({tag, std::move(recipe), &parent.transform(), count, true});
}

PoolObjectManager& CreatePool(const PlayTheme& theme) {
    using namespace PlaySceneValues;
    auto& pool = GameObject::Create("PoolObjectManager").AddComponent<PoolObjectManager>();
    AddPoolKind(pool, "Platform", PlayTemplates::Platform(theme.moundBurst), kPoolPlatforms);
    AddPoolKind(pool, "Star", PlayTemplates::Star(false), kPoolStars);
    AddPoolKind(pool, "Diamond", PlayTemplates::Star(true), kPoolDiamonds);
    AddPoolKind(pool, "barrier", PlayTemplates::Barrier(), kPoolBarriers);
    AddPoolKind(pool, "txtPoint", PlayTemplates::PointText(), kPoolPointTexts);
    return pool;
}

// Four skies that the level builder cross-fades every five seconds (the theme's), each filling the view
// behind the world, whichever camera shows it (they ride with the ball, not with the play camera, which
// the endings switch off).
void CreateBackgrounds(MapManager& map, Transform& carrier, const PlayTheme& theme) {
    for (int i = 0; i < 4; ++i) {
        auto& sky = GameObject::Create("Background " + std::to_string(i), &carrier);
        sky.transform().SetLocalPosition({0.0f, 0.0f, 90.0f});
        sky.transform().SetLocalScale({60.0f, 1.0f, 1.0f});
        auto& renderer = sky.AddComponent<SpriteRenderer>();
        const auto& picture = Look().Backdrops(theme)[static_cast<std::size_t>(i)];
        renderer.SetSprite(Sprite::Create(
            picture,
            Rect(0.0f, 0.0f, static_cast<float>(picture->width()), static_cast<float>(picture->height())),
            {0.5f, 0.5f}, static_cast<float>(picture->height())));
        renderer.SetSharedMaterial(ArtMaterials::Background(nullptr));
        renderer.SetSortingOrder(i == 0 ? 0 : -1);
        sky.SetActive(i == 0);
        map.arrayBg[static_cast<std::size_t>(i)] = renderer;
    }
}

// The street and the meadows beside it, in lengths along the whole track (the longest song is well
// under kTrackLength units at the game's speed); what the camera cannot see is not drawn.
void CreateScenery(const PlayTheme& theme) {
    constexpr float kTrackLength = 4000.0f;
    const SceneLook& look = Look();
    auto& scenery = GameObject::Create("Scenery");
    auto streetMaterial = ArtMaterials::Lit(Color::white(), look.streetTexture);
    // A little below white: the sunlit grass would otherwise wash out.
    auto sceneryMaterial = ArtMaterials::Lit(Color(0.86f, 0.86f, 0.86f));
    int lengths = static_cast<int>(kTrackLength / SceneLook::kSceneryLength);
    for (int i = -1; i < lengths; ++i) {
        float z = static_cast<float>(i) * SceneLook::kSceneryLength;
        auto& street = GameObject::Create("Street", &scenery.transform());
        street.transform().SetLocalPosition({0.0f, kGroundY, z});
        AddArt(street, look.street, streetMaterial);
        auto& chunk = GameObject::Create("Meadow", &scenery.transform());
        chunk.transform().SetLocalPosition({0.0f, kGroundY, z});
        AddArt(chunk, look.Scenery(theme)[static_cast<std::size_t>((i + 1) % SceneLook::kSceneryKinds)],
               sceneryMaterial);
    }

    // The theme button swaps the scenery's tint texture and tints the street: every copy shares these
    // two materials, so all of them change at once. The moles and the skies keep their own materials
    // (a hit changes one mole's face; the skies cross-fade), so the switch leaves them alone.
    auto& themes = GameObject::Create("CanvasManager").AddComponent<CanvasManager>();
    themes._streetMat = streetMaterial;
    themes._environmentMat = sceneryMaterial;
    themes._environmentTxt = {Art::ArtTextures::Solid(Color::white()),
                              Art::ArtTextures::Solid(Color(1.0f, 0.78f, 0.55f))};
}

// The warning sign shown where the boss will strike; its first child pulses in the state "notice".
GameObject& CreateWarningSign() {
    auto& sign = GameObject::Create("canhbao");
    auto& icon = GameObject::Create("Icon", &sign.transform());
    icon.transform().SetLocalPosition({0.0f, 0.7f, 0.0f});
    AddArt(icon, Look().sign, ArtMaterials::Lit());
    icon.AddComponent<Animator>().SetRuntimeAnimatorController(
        OneStateController("Warning", "notice", PulseClip()));
    auto& post = GameObject::Create("Post", &sign.transform());
    post.transform().SetLocalPosition({0.0f, kGroundY, 0.0f});
    AddArt(post, Look().post, ArtMaterials::Lit());
    sign.SetActive(false);
    return sign;
}

// The boss rides ahead of the carrier; it shows only while it attacks and at the victory.
GameObject& CreateBoss(MovementController& movement, Transform& carrier) {
    auto& root = GameObject::Create("BossRoot", &carrier);
    root.transform().SetLocalPosition({0.0f, 1.5f, 30.0f});
    auto& boss = GameObject::Create("MoleBoss", &root.transform());
    boss.transform().SetLocalScale(Vector3(3.0f));
    auto& body = GameObject::Create("Body", &boss.transform());
    // The horned mole stands on the ground below the boss's centre; the body's own height is the
    // sinking animation's.
    auto& shape = GameObject::Create("Shape", &body.transform());
    shape.transform().SetLocalPosition({0.0f, (kGroundY - 1.5f) / 3.0f, 0.0f});
    shape.transform().SetLocalScale(Vector3(0.75f));
    auto& bodyRenderer = AddArt(shape, Look().boss, ArtMaterials::Lit());
    // Destroyed by the end rockets, the boss sinks into the ground.
    auto sink = std::make_shared<AnimationClip>("MoleDie");
    sink->SetCurve("", "localPosition.y", AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(1.0f, -1.2f)}));
    auto dying = std::make_shared<AnimatorController>("BossBody");
    dying->AddState("Alive");
    dying->AddState("MoleDie", sink);
    body.AddComponent<Animator>().SetRuntimeAnimatorController(dying);
    auto& eyes = GameObject::Create("Eyes", &boss.transform());
    eyes.transform().SetLocalPosition({0.0f, 0.15f, -0.45f});
    eyes.transform().SetLocalScale({0.4f, 0.1f, 0.05f});  // the boss's face is part of its mesh
    auto& muzzles = GameObject::Create("Muzzles", &boss.transform());
    auto& halo = GameObject::Create("Halo", &boss.transform());
    halo.transform().SetLocalPosition({0.0f, 0.1f, 0.3f});
    halo.transform().SetLocalScale(Vector3(1.8f));
    auto& haloRenderer = SceneParts::AddGlow(halo, Color::white());
    for (int i = 0; i < 2; ++i) {
        auto& muzzle = GameObject::Create("Muzzle " + std::to_string(i), &muzzles.transform());
        muzzle.transform().SetLocalPosition({i == 0 ? -0.3f : 0.3f, 0.0f, -0.5f});
        movement.arrayPosShoot[i] = muzzle.transform();
    }
    auto idle = std::make_shared<AnimatorController>("Boss");
    idle->AddState("MoleIdle");
    idle->AddState("MoleDie");
    boss.AddComponent<Animator>().SetRuntimeAnimatorController(idle);
    boss.SetActive(false);

    auto& portal = GameObject::Create("Portal", &carrier);
    portal.transform().SetLocalPosition({0.0f, kGroundY + 0.01f, 30.0f});
    portal.transform().SetLocalScale(Vector3(1.3f));
    AddArt(portal, Look().portal, ArtMaterials::Lit());
    portal.SetActive(false);

    auto& lasers = GameObject::Create("Lasers");
    movement.portal = portal;
    movement.moleBoss = boss;
    movement.matBoss = bodyRenderer.sharedMaterial();
    movement.matBoss2 = haloRenderer.sharedMaterial();
    movement.fxShoot = PlayTemplates::BossShot();
    movement.parentLaser = lasers.transform();
    return boss;
}

// A missed ball rests on the street, where the fall camera sees it, and throws up a burst there: dust
// on the meadow, spray on the sea (over the splash the round flow makes under the track).
void AddFallFloor(GameObject& steering, Transform& ball, Transform& carrier, const PlayTheme& theme) {
    constexpr float kBallRadius = 0.175f;
    Color color = theme.water ? Color::Lerp(theme.surface, Color::white(), 0.7f) : Color(0.75f, 0.62f, 0.42f);
    auto& burst = SceneParts::AddBurst(carrier.gameObject(), "FallBurst",
                                       {.color = color,
                                        .count = 50,
                                        .speed = theme.water ? 4.5f : 3.0f,
                                        .size = 0.22f,
                                        .lifetime = 1.0f,
                                        .duration = 1.0f,
                                        .spread = 55.0f,
                                        .gravity = 0.6f});
    burst.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone opens upwards
    burst.gameObject().SetActive(false);
    auto& floor = steering.AddComponent<FallFloor>();
    floor.floorY = kGroundY + kBallRadius;
    floor.ball = ball;
    floor.burst = burst.gameObject();
}

// The cameras of the endings, beside the play camera: the victory view of the boss, the fall view.
void CreateEndingCameras(GameManager& round, Transform& carrier) {
    auto& end = GameObject::Create("CameraEnd", &carrier);
    // Beside and above the track, aimed at the boss as the curved world draws it when the rockets fly,
    // so the boss, the rockets and the blast are in the middle of the frame.
    end.transform().SetLocalPosition({5.0f, 3.0f, 19.0f});
    end.AddComponent<Camera>();
    end.AddComponent<VictoryCamera>().target = Vector3(0.0f, 1.5f, 30.0f);
    end.SetActive(false);
    auto& die = GameObject::Create("CameraDie", &carrier);
    // Close behind and above the place of the fall, looking down on the street where the ball comes to
    // rest (FallFloor), so the miss and the burst fill the middle of the frame.
    die.transform().SetLocalPosition({0.0f, 2.4f, -3.8f});
    die.transform().SetLocalEulerAngles({35.0f, 0.0f, 0.0f});
    die.AddComponent<Camera>();
    die.SetActive(false);
    round.CameraEnd = end;
    round.CameraDie = die;

    // The blast under the boss at the victory: long-lived fire, spread in a narrow cone.
    auto& ground = SceneParts::AddBurst(carrier.gameObject(), "GroundExplosion",
                                        {.color = Color(1.0f, 0.5f, 0.1f),
                                         .count = 80,
                                         .speed = 8.0f,
                                         .size = 0.6f,
                                         .lifetime = 5.0f,
                                         .duration = 5.0f,
                                         .spread = 25.0f})
                       .gameObject();
    ground.transform().SetLocalPosition({0.0f, 0.0f, 30.0f});
    ground.SetActive(false);
    round.fxGroundExpolosion = ground;
}

// The ground or the water under the track. It rides with the carrier and reaches from behind the
// camera to the backgrounds.
void CreateSurface(Transform& carrier, const PlayTheme& theme) {
    auto& surface = GameObject::Create(theme.water ? "Sea" : "Meadow", &carrier);
    surface.transform().SetLocalPosition({0.0f, theme.surfaceY, 50.0f});
    surface.transform().SetLocalScale({6.0f, 1.0f, 14.0f});  // the plane is 10 by 10
    AddShape(surface, PrimitiveType::Plane, theme.surface);
}

}  // namespace

void PreparePlaySceneArt(const PlayTheme& theme) {
    Look().Scenery(theme);
    PlayTemplates::PrepareArt();
}

void BuildPlayScene(const PlayTheme& theme) {
    using namespace PlaySceneValues;
    EnsureSoundManager();

    // Start runs in creation order: the pool and the level builder (which fills the pool) come before
    // the round flow, which lays out the first platforms.
    CreatePool(theme);
    CreateScenery(theme);
    auto& map = GameObject::Create("MapManager").AddComponent<MapManager>();
    map._createX = kCreateX;
    map._numStartPlatform = kNumStartPlatform;
    map.rocket = PlayTemplates::Rocket();
    map.canhbao = CreateWarningSign();

    auto& round = GameObject::Create("GameManager").AddComponent<GameManager>();
    round._gameSpeed = kGameSpeed;
    round._disMiss = kDisMiss;

    // The ball: the carrier moves forward, the ball's node under it, the steering node under that.
    auto& carrier = GameObject::Create("Carrier");
    carrier.AddComponent<Rigidbody>().SetUseGravity(false);
    auto& movement = carrier.AddComponent<MovementController>();
    round._moveCtrl = movement;
    auto& ballNode = GameObject::Create("Player", &carrier.transform());
    auto& player = ballNode.AddComponent<PlayerManager>();
    player.AniCuve = PlayTemplates::HopCurve();
    auto& steering = GameObject::Create("Steering", &ballNode.transform());
    auto& ball = GameObject::Create("Ball", &steering.transform());
    ball.SetTag("Player");
    ball.transform().SetLocalScale(Vector3(0.35f));
    AddArt(ball, Look().ball, ArtMaterials::Lit());
    // A soft shadow on the ground below the ball, following its steering.
    auto& shadow = GameObject::Create("BallShadow", &steering.transform());
    shadow.transform().SetLocalPosition({0.0f, kGroundY + 0.02f, 0.0f});
    shadow.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    shadow.transform().SetLocalScale(Vector3(0.6f));
    AddArt(shadow, SceneParts::Primitive(PrimitiveType::Quad), ArtMaterials::Shadow(0.5f));
    auto& collider = ball.AddComponent<SphereCollider>();
    collider.SetIsTrigger(true);
    AddFallFloor(steering, ball.transform(), carrier.transform(), theme);
    EffectTemplates::AddCharacter(ball);
    // The hop: the ball's height over one second, played at the rate that makes it last the flight.
    player._jumpClip = std::make_shared<AnimationClip>("Jump");
    // The character on the hop (the clip spans one second, played at the hop's rate): it squashes and
    // springs off, stretches rising, turns to falling after the top, and kicks up dust as it comes down;
    // the dust of the last landing goes once the ball is well up.
    player._jumpClip->AddEvent(0.0f, "EventAnimJump");
    player._jumpClip->AddEvent(0.2f, "EventAnimFly");
    player._jumpClip->AddEvent(0.35f, "OffEffect");
    player._jumpClip->AddEvent(0.55f, "EventAnimFall");
    player._jumpClip->AddEvent(0.92f, "ShowEffectLaoXuong");
    auto hop = std::make_shared<AnimatorController>("Ball");
    hop->AddState("Idle");
    hop->AddState("Jump", player._jumpClip).speedParameter = "Speed";
    hop->AddParameter("Speed", AnimatorControllerParameterType::Float, 1.0f);
    auto& animator = ball.AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(hop);
    // The hop moves the ball's collider: stepped with the carrier's motion, so the stars and bombs meet
    // the ball where it is drawn, at any frame rate.
    animator.SetUpdateMode(Animator::UpdateMode::AnimatePhysics);
    player._player = steering.transform();
    player._playerAni = animator;
    player._ball = ball.transform();
    player._moveMaxX = kSteerMaxX;
    player._sensivity = kSensivity;
    auto& tail = GameObject::Create("Tail", &ball.transform());
    tail.AddComponent<ParticleSystem>().main().startSize = 0.15f;
    round.fxTail = tail;
    round.Boss = CreateBoss(movement, carrier.transform());
    round.obRocket = PlayTemplates::FlyingRocket();
    round.fxExpolosion = SceneParts::Explosion(Color(1.0f, 0.45f, 0.1f));
    round.fxPickRocket = SceneParts::Explosion(Color(1.0f, 0.9f, 0.4f));
    if (theme.water) round.fxWater = PlayTemplates::Splash(theme.surface);
    CreateEndingCameras(round, carrier.transform());
    round.CameraDie->AddComponent<FallCamera>().steering = steering.transform();
    CreateSurface(carrier.transform(), theme);

    auto& camera = GameObject::Create("Main Camera", &carrier.transform());
    camera.SetTag("MainCamera");
    camera.transform().SetLocalPosition({0.0f, 3.0f, -5.0f});
    camera.transform().SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
    auto& view = camera.AddComponent<Camera>();
    view.SetBackgroundColor(Art::Palette::Background(0).skyBottom);
    view.SetFarClipPlane(90.0f);
    round.CameraMain = camera;
    CreateBackgrounds(map, carrier.transform(), theme);

    auto& curved = GameObject::Create("CurvedWorld", &carrier.transform());
    curved.AddComponent<CurvedWorldController>();
    map.curvedControl = curved;
    curved.AddComponent<CurvedWorldStarter>().map = map;
    BuildPlayScreen();
    EffectTemplates::AddSceneEffects(camera.transform(), carrier.transform());
}
