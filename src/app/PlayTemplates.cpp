#include "app/PlayTemplates.h"

#include "app/EffectTemplates.h"
#include "app/PlaySceneValues.h"
#include "gameplay/MoveToLeftRight.h"
#include "gameplay/OffPool.h"
#include "gameplay/Platfrom.h"

using namespace Engine;

namespace PlayTemplates {

namespace {

// A small face: a brown mole with two eyes, closed (lines) when hit.
std::shared_ptr<Texture2D> FaceTexture(bool hit) {
    constexpr int kSize = 16;
    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    auto& pixels = texture->pixels();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            bool eye = (x == 5 || x == 10) && (hit ? y == 10 : (y >= 9 && y <= 11));
            bool nose = x >= 7 && x <= 8 && y >= 6 && y <= 7;
            Color32 c = eye    ? Color32(20, 15, 10, 255)
                        : nose ? Color32(230, 120, 140, 255)
                               : Color32(140, 95, 60, 255);
            auto* p = &pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return texture;
}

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

std::shared_ptr<AnimatorController> MoleHitController() {
    auto clip = std::make_shared<AnimationClip>("mole_hit");
    // The mole ducks into its mound and pops back.
    clip->SetCurve("", "localScale.y",
                   AnimationCurve({Keyframe(0.0f, 1.0f), Keyframe(0.2f, 0.4f), Keyframe(0.4f, 1.0f)}));
    auto controller = std::make_shared<AnimatorController>("Mole");
    controller->AddState("mole_idle");
    controller->AddState("mole_hit", clip);
    return controller;
}

std::shared_ptr<Template> Make(const char* name, std::function<void(GameObject&)> build) {
    return std::make_shared<Template>(Template{name, std::move(build)});
}

}  // namespace

MeshRenderer& AddShape(GameObject& object, PrimitiveType shape, const Color& color) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMesh(Mesh::CreatePrimitive(shape));
    renderer.SetSharedMaterial(std::make_shared<Material>(object.name(), color));
    return renderer;
}

AnimationCurve HopCurve() {
    // A parabola: up at 4h per second of progress, flat at the top, down as steeply.
    float h = PlaySceneValues::kHopHeight;
    return AnimationCurve({Keyframe(0.0f, 0.0f, 4.0f * h, 4.0f * h), Keyframe(0.5f, h, 0.0f, 0.0f),
                           Keyframe(1.0f, 0.0f, -4.0f * h, -4.0f * h)});
}

std::shared_ptr<Template> Platform(const Color& moundColor, const Color& burst) {
    static auto faces = std::array{FaceTexture(false), FaceTexture(true)};
    static auto controller = MoleHitController();
    return Make("Platform", [moundColor, burst](GameObject& root) {
        root.SetTag("Platform");
        auto& mole = GameObject::Create("Mole", &root.transform());
        mole.transform().SetLocalPosition({0.0f, 0.25f, 0.0f});
        mole.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        AddShape(mole, PrimitiveType::Sphere, Color::white()).material()->SetMainTexture(faces[0]);
        auto& animator = mole.AddComponent<Animator>();
        animator.SetRuntimeAnimatorController(controller);

        auto& mound = GameObject::Create("Mound", &root.transform());
        mound.transform().SetLocalScale({0.7f, 0.05f, 0.7f});
        AddShape(mound, PrimitiveType::Cylinder, moundColor);

        auto& effects = GameObject::Create("Effects", &root.transform());
        auto& platform = root.AddComponent<Platfrom>();
        platform._effects = {AddBurst(effects, "Dust", Color(0.8f, 0.7f, 0.5f), false),
                             AddBurst(effects, "Sparks", Color(1.0f, 0.9f, 0.3f), false),
                             AddBurst(effects, "Ring", Color::white(), false),
                             AddBurst(effects, "Idle", Color(0.6f, 0.9f, 0.6f), true)};
        platform.triggerGround = AddBurst(effects, "Ground", burst, false);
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
        AddBurst(pickup, "Burst", diamond ? Color(0.5f, 0.9f, 1.0f) : Color(1.0f, 0.95f, 0.4f), false)
            .main()
            .playOnAwake = false;
        auto& body = GameObject::Create("Body", &root.transform());
        auto& shape = GameObject::Create("Shape", &body.transform());
        shape.transform().SetLocalScale(Vector3(diamond ? 0.3f : 0.25f));
        AddShape(shape, diamond ? PrimitiveType::Cube : PrimitiveType::Sphere,
                 diamond ? Color(0.4f, 0.85f, 1.0f) : Color(1.0f, 0.85f, 0.2f));
        if (diamond) shape.transform().SetLocalEulerAngles({45.0f, 0.0f, 45.0f});
        auto& glow = GameObject::Create("Glow", &body.transform());
        glow.transform().SetLocalScale(Vector3(0.4f));
        AddShape(glow, PrimitiveType::Quad, Color(1.0f, 1.0f, 1.0f, 0.3f));
        auto& marker = GameObject::Create("Marker", &body.transform());
        marker.transform().SetLocalPosition({0.0f, -0.3f, 0.0f});
        marker.transform().SetLocalScale({0.3f, 0.01f, 0.3f});
        AddShape(marker, PrimitiveType::Cylinder, Color(1.0f, 1.0f, 1.0f, 0.6f));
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
        auto& fence = GameObject::Create("Fence", &root.transform());
        fence.transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
        fence.transform().SetLocalScale({0.1f, 0.6f, 0.6f});
        AddShape(fence, PrimitiveType::Cube, Color(0.85f, 0.3f, 0.2f));
        auto& post = GameObject::Create("Post", &root.transform());
        post.transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
        post.transform().SetLocalScale({0.2f, 0.4f, 0.2f});
        AddShape(post, PrimitiveType::Cylinder, Color(0.9f, 0.75f, 0.2f));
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
        AddShape(root, PrimitiveType::Cylinder, Color(0.9f, 0.2f, 0.2f));
        auto& collider = root.AddComponent<SphereCollider>();
        collider.SetIsTrigger(true);
        collider.SetRadius(1.0f);
        EffectTemplates::AddRocketTrigger(root);
    });
}

std::shared_ptr<Template> FlyingRocket() {
    return Make("FlyingRocket", [](GameObject& root) {
        auto& body = GameObject::Create("Body", &root.transform());
        body.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // the nose along the flight
        body.transform().SetLocalScale({0.25f, 0.4f, 0.25f});
        AddShape(body, PrimitiveType::Cylinder, Color(0.9f, 0.2f, 0.2f));
        AddBurst(root, "Exhaust", Color(1.0f, 0.6f, 0.1f), true);
    });
}

std::shared_ptr<Template> Explosion(const Color& color) {
    return Make("Explosion", [color](GameObject& root) {
        auto& burst = AddBurst(root, "Fire", color, false);
        burst.main().startSpeed = 6.0f;
        burst.main().startSize = 0.4f;
        burst.emission().bursts = {{0.0f, 40}};
        Destroy(root, 2.0f);
    });
}

std::shared_ptr<Template> Splash(const Color& water) {
    return Make("Splash", [water](GameObject& root) {
        // Turned half round, the burst's cone points up out of the water.
        auto& spray = AddBurst(root, "Spray", Color::Lerp(water, Color::white(), 0.6f), false);
        spray.transform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
        spray.main().startSpeed = 5.0f;
        spray.main().startLifetime = 0.9f;
        spray.main().startSize = 0.15f;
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
        Destroy(root, 2.0f);
    });
}

std::shared_ptr<Template> BossShot() {
    return Make("BossShot", [](GameObject& root) {
        root.transform().SetLocalScale(Vector3(0.4f));
        AddShape(root, PrimitiveType::Sphere, Color(1.0f, 0.4f, 0.1f));
        root.AddComponent<ProjectileMover>().SetSpeed(PlaySceneValues::kBossShotSpeed);
    });
}

std::shared_ptr<Sprite> GradientSprite(const Color& top, const Color& bottom) {
    constexpr int kWidth = 4;
    constexpr int kHeight = 64;
    auto texture = std::make_shared<Texture2D>(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        Color32 c(Color::Lerp(bottom, top, static_cast<float>(y) / (kHeight - 1)));
        for (int x = 0; x < kWidth; ++x) {
            auto* p = &texture->pixels()[static_cast<std::size_t>((y * kWidth + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return Sprite::Create(texture, Rect(0.0f, 0.0f, kWidth, kHeight), {0.5f, 0.5f}, 1.0f);
}

}  // namespace PlayTemplates
