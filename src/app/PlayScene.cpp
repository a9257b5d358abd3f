#include "app/PlayScene.h"

#include "app/CatalogueSetup.h"
#include "app/EffectTemplates.h"
#include "app/PlaySceneValues.h"
#include "app/PlayScreenUi.h"
#include "app/PlayTemplates.h"
#include "engine/Engine.h"
#include "gameplay/GameManager.h"
#include "gameplay/MapManager.h"
#include "gameplay/MovementController.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/PoolObjectManager.h"

using namespace Engine;
using PlayTemplates::AddShape;

namespace {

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

PoolObjectManager& CreatePool() {
    using namespace PlaySceneValues;
    auto& pool = GameObject::Create("PoolObjectManager").AddComponent<PoolObjectManager>();
    AddPoolKind(pool, "Platform", PlayTemplates::Platform(), kPoolPlatforms);
    AddPoolKind(pool, "Star", PlayTemplates::Star(false), kPoolStars);
    AddPoolKind(pool, "Diamond", PlayTemplates::Star(true), kPoolDiamonds);
    AddPoolKind(pool, "barrier", PlayTemplates::Barrier(), kPoolBarriers);
    AddPoolKind(pool, "txtPoint", PlayTemplates::PointText(), kPoolPointTexts);
    return pool;
}

// Four skies that the level builder cross-fades every five seconds.
void CreateBackgrounds(MapManager& map, Transform& camera) {
    const Color skies[4][2] = {{{0.35f, 0.6f, 0.95f}, {0.8f, 0.9f, 1.0f}},
                               {{0.95f, 0.55f, 0.35f}, {1.0f, 0.85f, 0.6f}},
                               {{0.3f, 0.2f, 0.5f}, {0.85f, 0.45f, 0.6f}},
                               {{0.1f, 0.15f, 0.3f}, {0.3f, 0.45f, 0.6f}}};
    for (int i = 0; i < 4; ++i) {
        auto& sky = GameObject::Create("Background " + std::to_string(i), &camera);
        sky.transform().SetLocalPosition({0.0f, 0.0f, 90.0f});
        sky.transform().SetLocalScale({60.0f, 1.0f, 1.0f});
        auto& renderer = sky.AddComponent<SpriteRenderer>();
        renderer.SetSprite(PlayTemplates::GradientSprite(skies[i][0], skies[i][1]));
        renderer.SetSortingOrder(i == 0 ? 0 : -1);
        sky.SetActive(i == 0);
        map.arrayBg[static_cast<std::size_t>(i)] = renderer;
    }
}

// The warning sign shown where the boss will strike; its first child pulses in the state "notice".
GameObject& CreateWarningSign() {
    auto& sign = GameObject::Create("canhbao");
    auto& icon = GameObject::Create("Icon", &sign.transform());
    icon.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    icon.transform().SetLocalScale({0.5f, 0.5f, 0.05f});
    AddShape(icon, PrimitiveType::Cube, Color(1.0f, 0.8f, 0.0f));
    icon.AddComponent<Animator>().SetRuntimeAnimatorController(
        OneStateController("Warning", "notice", PulseClip()));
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
    auto& bodyRenderer = AddShape(body, PrimitiveType::Sphere, Color::white());
    // Destroyed by the end rockets, the boss sinks into the ground.
    auto sink = std::make_shared<AnimationClip>("MoleDie");
    sink->SetCurve("", "localPosition.y", AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(1.0f, -1.2f)}));
    auto dying = std::make_shared<AnimatorController>("BossBody");
    dying->AddState("Alive");
    dying->AddState("MoleDie", sink);
    body.AddComponent<Animator>().SetRuntimeAnimatorController(dying);
    auto& eyes = GameObject::Create("Eyes", &boss.transform());
    eyes.transform().SetLocalPosition({0.0f, 0.15f, -0.45f});
    eyes.transform().SetLocalScale({0.4f, 0.1f, 0.05f});
    AddShape(eyes, PrimitiveType::Cube, Color::black());
    auto& muzzles = GameObject::Create("Muzzles", &boss.transform());
    auto& halo = GameObject::Create("Halo", &boss.transform());
    halo.transform().SetLocalScale(Vector3(1.3f));
    auto& haloRenderer = AddShape(halo, PrimitiveType::Sphere, Color::white());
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
    portal.transform().SetLocalPosition({0.0f, 0.0f, 30.0f});
    portal.transform().SetLocalScale({4.0f, 0.05f, 4.0f});
    AddShape(portal, PrimitiveType::Cylinder, Color(0.4f, 0.1f, 0.6f));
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

// The cameras of the endings, beside the play camera: the victory view of the boss, the fall view.
void CreateEndingCameras(GameManager& round, Transform& carrier) {
    auto& end = GameObject::Create("CameraEnd", &carrier);
    end.transform().SetLocalPosition({6.0f, 4.0f, 18.0f});
    end.transform().LookAt(carrier.position() + Vector3(0.0f, 1.5f, 30.0f));
    end.AddComponent<Camera>();
    end.SetActive(false);
    auto& die = GameObject::Create("CameraDie", &carrier);
    die.transform().SetLocalPosition({0.0f, 4.0f, -6.0f});
    die.transform().SetLocalEulerAngles({35.0f, 0.0f, 0.0f});
    die.AddComponent<Camera>();
    die.SetActive(false);
    round.CameraEnd = end;
    round.CameraDie = die;

    auto& ground = GameObject::Create("GroundExplosion", &carrier);
    ground.transform().SetLocalPosition({0.0f, 0.0f, 30.0f});
    auto& fire = ground.AddComponent<ParticleSystem>();
    fire.main().loop = false;
    fire.main().startSpeed = 8.0f;
    fire.main().startSize = 0.6f;
    fire.main().startColor = Color(1.0f, 0.5f, 0.1f);
    fire.emission().rateOverTime = 0.0f;
    fire.emission().bursts = {{0.0f, 80}};
    ground.SetActive(false);
    round.fxGroundExpolosion = ground;
}

}  // namespace

void BuildPlayScene() {
    using namespace PlaySceneValues;
    EnsureSoundManager();

    // Start runs in creation order: the pool and the level builder (which fills the pool) come before
    // the round flow, which lays out the first platforms.
    CreatePool();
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
    AddShape(ball, PrimitiveType::Sphere, Color(0.95f, 0.3f, 0.4f));
    auto& collider = ball.AddComponent<SphereCollider>();
    collider.SetIsTrigger(true);
    EffectTemplates::AddCharacter(ball);
    // The hop: the ball's height over one second, played at the rate that makes it last the flight.
    player._jumpClip = std::make_shared<AnimationClip>("Jump");
    auto hop = std::make_shared<AnimatorController>("Ball");
    hop->AddState("Idle");
    hop->AddState("Jump", player._jumpClip).speedParameter = "Speed";
    hop->AddParameter("Speed", AnimatorControllerParameterType::Float, 1.0f);
    auto& animator = ball.AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(hop);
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
    round.fxExpolosion = PlayTemplates::Explosion(Color(1.0f, 0.45f, 0.1f));
    round.fxPickRocket = PlayTemplates::Explosion(Color(1.0f, 0.9f, 0.4f));
    CreateEndingCameras(round, carrier.transform());

    auto& camera = GameObject::Create("Main Camera", &carrier.transform());
    camera.SetTag("MainCamera");
    camera.transform().SetLocalPosition({0.0f, 3.0f, -5.0f});
    camera.transform().SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
    camera.AddComponent<Camera>();
    round.CameraMain = camera;
    CreateBackgrounds(map, camera.transform());

    auto& curved = GameObject::Create("CurvedWorld", &carrier.transform());
    curved.AddComponent<CurvedWorldController>();
    map.curvedControl = curved;
    curved.AddComponent<CurvedWorldStarter>().map = map;
    BuildPlayScreen();
    EffectTemplates::AddSceneEffects(camera.transform(), carrier.transform());
}
