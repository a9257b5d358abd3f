/*
 * Builds the recipes for the play scene's objects. Each factory returns a Template that pairs a
 * name with a build function, and that function fills a bare root object with children, renderers
 * and gameplay components. Meshes and textures come from a single shared Look, made on first use,
 * while art materials are created inside the build functions so that copies can be tinted apart.
 * The order in which children are created matters, because other code, RoundTrace among it,
 * reaches them by index.
 */
#include "app/PlayTemplates.h"

#include "app/EffectTemplates.h"
#include "app/PlaySceneValues.h"
#include "art/ArtMaterials.h"
#include "art/ArtMeshes.h"
#include "art/ArtTextures.h"
#include "gameplay/MoveToLeftRight.h"
#include "gameplay/OffPool.h"
#include "gameplay/Platfrom.h"

using namespace Engine;

namespace PlayTemplates {

namespace {

using Art::ArtMaterials;
using Art::ArtMeshes;

// The templates' meshes, made once for the process: every copy draws the same ones, coloured by their
// vertices. Materials stay per copy, as the game tints and fades some of them.
struct Look {
    // The initialisers do the work: constructing a Look makes the whole set of meshes and textures
    // in one go.
    std::shared_ptr<Mesh> moleBody = ArtMeshes::MoleBody(Art::Palette::Background(0));
    std::shared_ptr<Mesh> moleHole = ArtMeshes::MoleHole(Art::Palette::Background(0));
    std::shared_ptr<Mesh> star = ArtMeshes::Star();
    std::shared_ptr<Mesh> diamond = ArtMeshes::Diamond();
    std::shared_ptr<Mesh> barrier = ArtMeshes::Barrier();
    std::shared_ptr<Mesh> bomb = ArtMeshes::Bomb();
    std::shared_ptr<Mesh> rocket = ArtMeshes::Rocket();
    std::shared_ptr<Texture2D> softDisc = Art::ArtTextures::SoftDisc();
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

// The returned reference is dropped on purpose: the call matters only for building the Look early,
// so that the first template does not pay for it. Later calls do nothing.
void PrepareArt() {
    Art();
}

namespace {

// Adds a child particle system with common defaults. A one-shot burst throws 16 particles at time
// 0 and then emits none; a looping one has no burst and emits 6 per second, so with a lifetime of
// 0.5 s about 3 are alive at once. Callers adjust the returned system for anything different.
ParticleSystem& AddBurst(GameObject& parent, const char* name, const Color& color, bool looping) {
    auto& object = GameObject::Create(name, &parent.transform());
    auto& particles = object.AddComponent<ParticleSystem>();
    particles.main().loop = looping;
    particles.main().duration = looping ? 1.0f : 0.5f;
    particles.main().startLifetime = 0.5f;
    particles.main().startSpeed = 2.0f;
    particles.main().startSize = 0.1f;
    particles.main().startColor = color;
    particles.emission().rateOverTime = looping ? 6.0f : 0.0f;
    if (!looping) particles.emission().bursts.push_back({0.0f, 16});
    particles.shape().angle = 60.0f;
    return particles;
}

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

// The build function is stored and run later, after the factory has returned. The lambdas passed
// here must capture their arguments by value, since a captured reference to a colour could dangle
// by then.
std::shared_ptr<Template> Make(const char* name, std::function<void(GameObject&)> build) {
    return std::make_shared<Template>(Template{name, std::move(build)});
}

}  // namespace

// Makes a new material on each call, named after the object, so recolouring one shape leaves the
// others alone.
MeshRenderer& AddShape(GameObject& object, PrimitiveType shape, const Color& color) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMesh(Mesh::CreatePrimitive(shape));
    renderer.SetSharedMaterial(std::make_shared<Material>(object.name(), color));
    return renderer;
}

// Both pointers are taken by value and moved on. Passing a mesh from Art() copies the pointer, so
// the Look keeps its own share and the mesh outlives the object drawing it.
MeshRenderer& AddArt(GameObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

MeshRenderer& AddGlow(GameObject& object, const Color& color) {
    return AddArt(object, Mesh::CreatePrimitive(PrimitiveType::Quad),
                  ArtMaterials::Unlit(color, Art().softDisc));
}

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
    // One controller serves the moles of all platform templates; each mole has its own Animator.
    static auto controller = MoleHitController();
    return Make("Platform", [burst](GameObject& root) {
        const auto& faces = Art().faces;
        root.SetTag("Platform");
        // The mole stands in its hole in the ground, the top of its head where the ball lands; the hit
        // squashes it towards its feet.
        auto& mole = GameObject::Create("Mole", &root.transform());
        // The feet go 0.05 below the ground, at y = −1.10, while the mound sits at −1.05 and hides
        // where they end.
        mole.transform().SetLocalPosition({0.0f, kGroundY - 0.05f, 0.0f});
        AddArt(mole, Art().moleBody, ArtMaterials::Lit(Color::white(), faces[0]));
        auto& animator = mole.AddComponent<Animator>();
        animator.SetRuntimeAnimatorController(controller);

        auto& mound = GameObject::Create("Mound", &root.transform());
        mound.transform().SetLocalPosition({0.0f, kGroundY, 0.0f});
        AddArt(mound, Art().moleHole, ArtMaterials::Lit());

        auto& effects = GameObject::Create("Effects", &root.transform());
        auto& platform = root.AddComponent<Platfrom>();
        // The order is fixed: RoundTrace takes entry 0, the dust, coming on as the sign of a
        // landing. The last entry is the only one that loops.
        platform._effects = {AddBurst(effects, "Dust", Color(0.8f, 0.7f, 0.5f), false),
                             AddBurst(effects, "Sparks", Color(1.0f, 0.9f, 0.3f), false),
                             AddBurst(effects, "Ring", Color::white(), false),
                             AddBurst(effects, "Idle", Color(0.6f, 0.9f, 0.6f), true)};
        platform.triggerGround = AddBurst(effects, "Ground", burst, false);
        // Switched off as soon as it is made, so the mound's burst does not go off when the
        // platform appears.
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

        // Only the range and speed are set here. Whether a platform moves is decided by the
        // component's isMove flag, which is left at its default.
        auto& motion = root.AddComponent<MoveToLeftRight>();
        motion.minX = PlaySceneValues::kMoveMinX;
        motion.maxX = PlaySceneValues::kMoveMaxX;
        motion.speed = PlaySceneValues::kMoveSpeed;
    });
}

std::shared_ptr<Template> Star(bool diamond) {
    return Make(diamond ? "Diamond" : "Star", [diamond](GameObject& root) {
        root.SetTag(diamond ? "Diamond" : "Star");
        auto& pickup = GameObject::Create("Pickup", &root.transform());
        // Must not play by itself, or each star would burst as it appears instead of when it is
        // picked up.
        AddBurst(pickup, "Burst", diamond ? Color(0.5f, 0.9f, 1.0f) : Color(1.0f, 0.95f, 0.4f), false)
            .main()
            .playOnAwake = false;
        // Shape, glow and marker all hang under this one object, so switching it off hides the
        // star while the root and the pick-up burst beside it stay on. RoundTrace recognises a
        // pick-up by that state.
        auto& body = GameObject::Create("Body", &root.transform());
        auto& shape = GameObject::Create("Shape", &body.transform());
        shape.transform().SetLocalScale(Vector3(diamond ? 0.55f : 0.5f));
        AddArt(shape, diamond ? Art().diamond : Art().star, ArtMaterials::Lit());
        auto& glow = GameObject::Create("Glow", &body.transform());
        // Glows face −z, so a larger z lies further behind: the shape is in front, then the glow
        // at 0.08, then the marker at 0.1. Equal depths could flicker.
        glow.transform().SetLocalPosition({0.0f, 0.0f, 0.08f});
        glow.transform().SetLocalScale(Vector3(0.9f));
        AddGlow(glow, diamond ? Color(0.45f, 0.85f, 1.0f, 0.55f) : Color(1.0f, 0.9f, 0.45f, 0.5f));
        // A bright halo when the ball comes near.
        auto& marker = GameObject::Create("Marker", &body.transform());
        marker.transform().SetLocalPosition({0.0f, 0.0f, 0.1f});
        marker.transform().SetLocalScale(Vector3(1.4f));
        AddGlow(marker, Color(1.0f, 1.0f, 1.0f, 0.6f));
        // Starts hidden. It has to stay the third child of the body, as it is found by index.
        marker.SetActive(false);
        auto& collider = root.AddComponent<SphereCollider>();
        collider.SetIsTrigger(true);
        collider.SetRadius(0.3f);
        root.AddComponent<OffPool>().time = PlaySceneValues::kStarLifetime;
    });
}

std::shared_ptr<Template> Barrier() {
    return Make("Barrier", [](GameObject& root) {
        root.SetTag("barrier");
        // The first body, a road barrier standing in the ground; the second, a bomb at the ball's height.
        auto& fence = GameObject::Create("Fence", &root.transform());
        // The two bodies must stay children 0 and 1, made before anything else is added to the
        // root. RoundTrace reports body 1 when the fence is active and body 2 when the post is.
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
    return Make("txtPoint", [](GameObject& root) {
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
    return Make("Rocket", [](GameObject& root) {
        root.SetTag("rocket");
        root.transform().SetLocalPosition({0.0f, 0.9f, 0.0f});
        root.transform().SetLocalScale({0.25f, 0.4f, 0.25f});
        // Standing nose up, its own scale undoing the root's (which sizes the trigger).
        auto& body = GameObject::Create("Body", &root.transform());
        body.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        // The −90 degree turn lays the mesh's z along the root's y, so z undoes the root's 0.4 (1
        // / 0.4 = 2.5) while x and y undo its 0.25 (1 / 0.25 = 4). What remains is an even 0.9 on
        // each axis. A change to the root's scale needs the matching change here.
        body.transform().SetLocalScale(Vector3(4.0f, 4.0f, 2.5f) * 0.9f);
        AddArt(body, Art().rocket, ArtMaterials::Lit());
        auto& collider = root.AddComponent<SphereCollider>();
        collider.SetIsTrigger(true);
        collider.SetRadius(1.0f);
        EffectTemplates::AddRocketTrigger(root);
    });
}

std::shared_ptr<Template> FlyingRocket() {
    return Make("FlyingRocket", [](GameObject& root) {
        auto& body = GameObject::Create("Body", &root.transform());
        body.transform().SetLocalScale(Vector3(0.9f));  // the mesh's nose is along the flight
        AddArt(body, Art().rocket, ArtMaterials::Lit());
        // Loops, so the trail lasts as long as the rocket does.
        AddBurst(root, "Exhaust", Color(1.0f, 0.6f, 0.1f), true);
    });
}

std::shared_ptr<Template> Explosion(const Color& color) {
    return Make("Explosion", [color](GameObject& root) {
        auto& burst = AddBurst(root, "Fire", color, false);
        burst.main().startSpeed = 6.0f;
        burst.main().startSize = 0.4f;
        // Assigning replaces the default burst of 16, giving 40 particles; adding to the list
        // would give 56.
        burst.emission().bursts = {{0.0f, 40}};
        Destroy(root, 2.0f);
    });
}

std::shared_ptr<Template> Splash(const Color& water) {
    return Make("Splash", [water](GameObject& root) {
        // Turned half round, the burst's cone points up out of the water.
        auto& spray = AddBurst(root, "Spray", Color::Lerp(water, Color::white(), 0.6f), false);
        // The root is placed with its forward pointing down into the water, so half a turn about x
        // brings the cone's axis back to straight up.
        spray.transform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
        spray.main().startSpeed = 5.0f;
        spray.main().startLifetime = 0.9f;
        spray.main().startSize = 0.15f;
        // Full gravity makes the column fall back. Under 9.81, a particle shot straight up at 5
        // peaks after about 0.51 s and expires at 0.9 s, shortly before it would reach the surface
        // again.
        spray.main().gravityModifier = 1.0f;
        spray.shape().angle = 25.0f;
        spray.emission().bursts = {{0.0f, 60}};
        auto& foam = AddBurst(root, "Foam", Color::Lerp(water, Color::white(), 0.85f), false);
        foam.transform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
        foam.main().startSpeed = 1.5f;
        foam.main().startLifetime = 1.2f;
        foam.main().startSize = 0.25f;
        foam.main().gravityModifier = 0.3f;
        foam.shape().angle = 90.0f;  // every way out of the surface
        foam.emission().bursts = {{0.0f, 30}};
        // The longest-lived particles, the foam's, last 1.2 s, so nothing visible is cut off at 2
        // s.
        Destroy(root, 2.0f);
    });
}

std::shared_ptr<Template> BossShot() {
    return Make("BossShot", [](GameObject& root) {
        root.transform().SetLocalScale(Vector3(0.4f));
        AddArt(root, Mesh::CreatePrimitive(PrimitiveType::Sphere),
               ArtMaterials::Unlit(Color(1.0f, 0.62f, 0.2f)));
        auto& glow = GameObject::Create("Glow", &root.transform());
        // Multiplied by the root's 0.4, this makes a halo 1.04 across around the smaller ball.
        glow.transform().SetLocalScale(Vector3(2.6f));
        AddGlow(glow, Color(1.0f, 0.4f, 0.1f, 0.7f));
        root.AddComponent<ProjectileMover>().SetSpeed(PlaySceneValues::kBossShotSpeed);
    });
}

}  // namespace PlayTemplates
