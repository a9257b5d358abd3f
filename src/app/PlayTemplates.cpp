#include "app/PlayTemplates.h"

#include "app/EffectTemplates.h"
#include "app/PlaySceneValues.h"
#include "app/SceneParts.h"
#include "art/ArtMaterials.h"
#include "art/ArtMeshes.h"
#include "art/ArtTextures.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Keyframe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProjectileMover.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "gameplay/MoveToLeftRight.h"
#include "gameplay/OffPool.h"
#include "gameplay/Platfrom.h"
#include "gameplay/StarController.h"

using namespace Engine;
using SceneParts::AddArt;
using SceneParts::AddBurst;
using SceneParts::AddGlow;
using SceneParts::AddStream;
using SceneParts::Recipe;

namespace PlayTemplates {

namespace {

using Art::ArtMaterials;
using Art::ArtMeshes;

// The templates' meshes, made once for the process: every copy draws the same ones, coloured by their
// vertices. Materials stay per copy, as the game tints and fades some of them.
struct Look {
    std::shared_ptr<Mesh> moleBody = ArtMeshes::MoleBody(Art::Palette::Background(0));
    std::shared_ptr<Mesh> moleHole = ArtMeshes::MoleHole(Art::Palette::Background(0));
    std::shared_ptr<Mesh> star = ArtMeshes::Star();
    std::shared_ptr<Mesh> diamond = ArtMeshes::Diamond();
    std::shared_ptr<Mesh> barrier = ArtMeshes::Barrier();
    std::shared_ptr<Mesh> bomb = ArtMeshes::Bomb();
    std::shared_ptr<Mesh> rocket = ArtMeshes::Rocket();
    // The mole's skin as it is, and flushed while it is hit.
    std::shared_ptr<Texture2D> faces[2] = {Art::ArtTextures::Solid(Color::white()),
                                           Art::ArtTextures::Solid(Color(1.0f, 0.62f, 0.62f))};
};

// A function-local static is built by the first caller, and a second thread arriving meanwhile
// waits until it is complete. PrepareArt() can therefore run beside the main thread without the
// art being made twice.
const Look& Art() {
    static const Look look;
    return look;
}

}  // namespace

void PrepareArt() {
    Art();
    SceneParts::PrepareArt();
}

namespace {

// The squash takes 0.4 s in all: height falls to 0.4 of normal at 0.2 s and is back to full at the
// end. Only y is animated, so the mole's width stays as it is.
std::shared_ptr<AnimatorController> MoleHitController() {
    auto clip = std::make_shared<AnimationClip>("mole_hit");
    // The mole ducks into its mound and pops back.
    clip->SetCurve("", "localScale.y",
                   AnimationCurve({Keyframe(0.0f, 1.0f), Keyframe(0.2f, 0.4f), Keyframe(0.4f, 1.0f)}));
    auto controller = std::make_shared<AnimatorController>("Mole");
    // Idle has no clip, so this state animates nothing.
    controller->AddState("mole_idle");
    controller->AddState("mole_hit", clip);
    return controller;
}

}  // namespace

AnimationCurve HopCurve() {
    // A parabola: up at 4h per second of progress, flat at the top, down as steeply.
    float h = PlaySceneValues::kHopHeight;
    // The hop is y = 4h·p·(1 − p), with slope 4h·(1 − 2p): 4h at p = 0, zero at 0.5 and −4h at 1.
    // Those slopes are the keys' tangents, so cubic interpolation follows the parabola exactly; at
    // p = 0.25 it gives 0.75h. Changing a key without its tangents bends the arc.
    return AnimationCurve({Keyframe(0.0f, 0.0f, 4.0f * h, 4.0f * h), Keyframe(0.5f, h, 0.0f, 0.0f),
                           Keyframe(1.0f, 0.0f, -4.0f * h, -4.0f * h)});
}

std::shared_ptr<Template> Platform(const Color& burst) {
    static auto controller = MoleHitController();
    return Recipe("Platform", [burst](GameObject& root) {
        const auto& faces = Art().faces;
        root.SetTag("Platform");
        // The mole stands in its hole in the ground, the top of its head where the ball lands; the hit
        // squashes it towards its feet.
        auto& mole = GameObject::Create("Mole", &root.transform());
        mole.transform().SetLocalPosition({0.0f, kGroundY - 0.05f, 0.0f});
        AddArt(mole, Art().moleBody, ArtMaterials::Lit(Color::white(), faces[0]));
        auto& animator = mole.AddComponent<Animator>();
        animator.SetRuntimeAnimatorController(controller);

        auto& mound = GameObject::Create("Mound", &root.transform());
        mound.transform().SetLocalPosition({0.0f, kGroundY, 0.0f});
        AddArt(mound, Art().moleHole, ArtMaterials::Lit());

        auto& effects = GameObject::Create("Effects", &root.transform());
        auto& platform = root.AddComponent<Platfrom>();
        platform._effects = {AddBurst(effects, "Dust", {.color = Color(0.8f, 0.7f, 0.5f)}),
                             AddBurst(effects, "Sparks", {.color = Color(1.0f, 0.9f, 0.3f)}),
                             AddBurst(effects, "Ring", {.color = Color::white()}),
                             AddStream(effects, "Idle", Color(0.6f, 0.9f, 0.6f))};
        platform.triggerGround = AddBurst(effects, "Ground", {.color = burst});
        platform.triggerGround->gameObject().SetActive(false);
        platform._platformAni = animator;
        platform._moleTexture[0] = faces[0];
        platform._moleTexture[1] = faces[1];
        platform._moleObj = mole;

        auto& label = GameObject::Create("Label", &root.transform());
        label.transform().SetLocalPosition({0.0f, 0.8f, 0.0f});
        auto& text = label.AddComponent<TextMesh>();
        text.SetAnchor(TextAnchor::MiddleCenter);
        text.SetCharacterSize(0.05f);
        text.SetFontSize(40);
        // The platform's index is for debugging the level: laid out, never shown.
        text.SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));

        auto& motion = root.AddComponent<MoveToLeftRight>();
        motion.minX = PlaySceneValues::kMoveMinX;
        motion.maxX = PlaySceneValues::kMoveMaxX;
        motion.speed = PlaySceneValues::kMoveSpeed;
    });
}

std::shared_ptr<Template> Star(bool diamond) {
    return Recipe(diamond ? "Diamond" : "Star", [diamond](GameObject& root) {
        root.SetTag(diamond ? "Diamond" : "Star");
        root.AddComponent<StarController>();
        auto& pickup = GameObject::Create("Pickup", &root.transform());
        AddBurst(pickup, "Burst", {.color = diamond ? Color(0.5f, 0.9f, 1.0f) : Color(1.0f, 0.95f, 0.4f)})
            .main()
            .playOnAwake = false;
        auto& body = GameObject::Create("Body", &root.transform());
        auto& shape = GameObject::Create("Shape", &body.transform());
        shape.transform().SetLocalScale(Vector3(diamond ? 0.55f : 0.5f));
        AddArt(shape, diamond ? Art().diamond : Art().star, ArtMaterials::Lit());
        auto& glow = GameObject::Create("Glow", &body.transform());
        glow.transform().SetLocalPosition({0.0f, 0.0f, 0.08f});
        glow.transform().SetLocalScale(Vector3(0.9f));
        AddGlow(glow, diamond ? Color(0.45f, 0.85f, 1.0f, 0.55f) : Color(1.0f, 0.9f, 0.45f, 0.5f));
        // A bright halo when the ball comes near.
        auto& marker = GameObject::Create("Marker", &body.transform());
        marker.transform().SetLocalPosition({0.0f, 0.0f, 0.1f});
        marker.transform().SetLocalScale(Vector3(1.4f));
        AddGlow(marker, Color(1.0f, 1.0f, 1.0f, 0.6f));
        marker.SetActive(false);
        // A pick-up reaches as far as its glow: the ball on the line of the hop takes the star hung over
        // it, as it is seen to.
        auto& collider = root.AddComponent<SphereCollider>();
        collider.SetIsTrigger(true);
        collider.SetRadius(0.45f);
        root.AddComponent<OffPool>().time = PlaySceneValues::kStarLifetime;
    });
}

std::shared_ptr<Template> Barrier() {
    return Recipe("Barrier", [](GameObject& root) {
        root.SetTag("barrier");
        // The first body, a road barrier standing in the ground; the second, a bomb at the ball's height.
        auto& fence = GameObject::Create("Fence", &root.transform());
        fence.transform().SetLocalPosition({0.0f, kGroundY, 0.0f});
        fence.transform().SetLocalScale({0.75f, 1.4f, 1.0f});
        AddArt(fence, Art().barrier, ArtMaterials::Lit());
        auto& post = GameObject::Create("Post", &root.transform());
        post.transform().SetLocalPosition({0.0f, -0.3f, 0.0f});
        post.transform().SetLocalScale(Vector3(0.75f));
        AddArt(post, Art().bomb, ArtMaterials::Lit());
        root.AddComponent<OffPool>().time = PlaySceneValues::kStarLifetime;
        EffectTemplates::AddBombs(root);
    });
}

std::shared_ptr<Template> PointText() {
    return Recipe("txtPoint", [](GameObject& root) {
        root.SetTag("txtPoint");
        auto& text = root.AddComponent<TextMesh>();
        text.SetAnchor(TextAnchor::MiddleCenter);
        text.SetCharacterSize(0.05f);
        text.SetFontSize(48);
        text.SetColor(Color(1.0f, 0.95f, 0.5f));
        root.AddComponent<OffPool>().time = PlaySceneValues::kPointTextLifetime;
    });
}

std::shared_ptr<Template> Rocket() {
    return Recipe("Rocket", [](GameObject& root) {
        root.SetTag("rocket");
        root.transform().SetLocalPosition({0.0f, 0.9f, 0.0f});
        root.transform().SetLocalScale({0.25f, 0.4f, 0.25f});
        // Standing nose up, its own scale undoing the root's (which sizes the trigger).
        auto& body = GameObject::Create("Body", &root.transform());
        body.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        body.transform().SetLocalScale(Vector3(4.0f, 4.0f, 2.5f) * 0.9f);
        AddArt(body, Art().rocket, ArtMaterials::Lit());
        auto& collider = root.AddComponent<SphereCollider>();
        collider.SetIsTrigger(true);
        collider.SetRadius(1.0f);
        EffectTemplates::AddRocketTrigger(root);
    });
}

std::shared_ptr<Template> FlyingRocket() {
    return Recipe("FlyingRocket", [](GameObject& root) {
        auto& body = GameObject::Create("Body", &root.transform());
        body.transform().SetLocalScale(Vector3(0.9f));  // the mesh's nose is along the flight
        AddArt(body, Art().rocket, ArtMaterials::Lit());
        AddStream(root, "Exhaust", Color(1.0f, 0.6f, 0.1f));
    });
}

std::shared_ptr<Template> Splash(const Color& water) {
    return Recipe("Splash", [water](GameObject& root) {
        // Turned half round, the bursts' cones point up out of the water: a column of spray, and foam
        // every way out of the surface.
        auto& spray = AddBurst(root, "Spray",
                               {.color = Color::Lerp(water, Color::white(), 0.6f),
                                .count = 120,
                                .speed = 8.0f,  // up through the street above the water, well into sight
                                .size = 0.25f,
                                .lifetime = 1.2f,
                                .spread = 25.0f,
                                .gravity = 1.0f});
        spray.transform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
        auto& foam = AddBurst(root, "Foam",
                              {.color = Color::Lerp(water, Color::white(), 0.85f),
                               .count = 30,
                               .speed = 1.5f,
                               .size = 0.25f,
                               .lifetime = 1.2f,
                               .spread = 90.0f,
                               .gravity = 0.3f});
        foam.transform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
        Destroy(root, 2.0f);
    });
}

std::shared_ptr<Template> BossShot() {
    return Recipe("BossShot", [](GameObject& root) {
        root.transform().SetLocalScale(Vector3(0.4f));
        AddArt(root, SceneParts::Primitive(PrimitiveType::Sphere),
               ArtMaterials::Unlit(Color(1.0f, 0.62f, 0.2f)));
        auto& glow = GameObject::Create("Glow", &root.transform());
        glow.transform().SetLocalScale(Vector3(2.6f));
        AddGlow(glow, Color(1.0f, 0.4f, 0.1f, 0.7f));
        root.AddComponent<ProjectileMover>().SetSpeed(PlaySceneValues::kBossShotSpeed);
    });
}

}  // namespace PlayTemplates
