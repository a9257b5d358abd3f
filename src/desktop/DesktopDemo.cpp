/*
 * Builds the demo scene, in the meadow or in the sea theme, and registers both with the runtime.
 * Small helpers create or dress one object each; BuildDemo lays out the world with them and
 * BuildUi adds the canvas. Both store references to what will move or change in one DemoDriver,
 * which animates the scene from then on. Registration only hands over a callback for each theme,
 * and the two callbacks differ in a single flag.
 */
#include "desktop/DesktopDemo.h"

#include <memory>

#include "art/ArtMaterials.h"
#include "art/ArtMeshes.h"
#include "art/ArtTextures.h"
#include "art/Palette.h"
#include "desktop/DemoDriver.h"
#include "engine/Engine.h"

namespace Desktop {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
namespace UI = Engine::UI;

// Mesh and material come in as shared pointers, so many objects can draw the same one; a change to
// a shared material shows on all of them.
Engine::MeshRenderer& AddMesh(GameObject& object, std::shared_ptr<Engine::Mesh> mesh,
                              std::shared_ptr<Engine::Material> material) {
    auto& renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer.SetSharedMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

// The parent is set at creation and the position afterwards through SetPosition, not
// SetLocalPosition, so `at` is a place in the world even for a child. That is why a mole's body
// below repeats the x and z of its root.
GameObject& MeshObject(const char* name, const Vector3& at, std::shared_ptr<Engine::Mesh> mesh,
                       std::shared_ptr<Engine::Material> material, Engine::Transform* parent = nullptr) {
    auto& object = GameObject::Create(name, parent);
    object.transform().SetPosition(at);
    AddMesh(object, std::move(mesh), std::move(material));
    return object;
}

// Both anchors are set to the same point, so the size delta is the full size and not a margin
// around a stretched parent. With anchor and pivot at the top centre, a position of (0, -24) puts
// the top edge 24 units below the canvas top.
UI::RectTransform& Place(GameObject& object, const Vector2& anchor, const Vector2& pivot,
                         const Vector2& position, const Vector2& size) {
    auto* rect = object.GetComponent<UI::RectTransform>();
    if (!rect) rect = &object.AddComponent<UI::RectTransform>();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return *rect;
}

UI::Text& AddLabel(GameObject& object, const std::string& text, int size, const Color& color,
                   Engine::TextAnchor alignment) {
    auto& label = object.AddComponent<UI::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetFont("DejaVu Sans Bold");
    label.SetColor(color);
    label.SetAlignment(alignment);
    // Labels must not catch the pointer: the pause caption is as large as its button and would lie
    // over it.
    label.SetRaycastTarget(false);
    return label;
}

std::shared_ptr<Engine::Sprite> WholeSprite(std::shared_ptr<Engine::Texture2D> texture) {
    // The size is read before the texture is moved into the sprite; after the move the pointer is
    // null.
    Engine::Rect rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                      static_cast<float>(texture->height()));
    return Engine::Sprite::Create(std::move(texture), rect, Vector2(0.5f));
}

void BuildUi(DemoDriver& driver) {
    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<UI::Canvas>();
    auto& scaler = canvasObject.AddComponent<UI::CanvasScaler>();
    scaler.SetUiScaleMode(UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Positions and sizes below are in units of a 1280x720 canvas. On a 2560x1440 screen both
    // ratios are 2, so everything is drawn twice as large.
    scaler.SetReferenceResolution({1280.0f, 720.0f});
    scaler.SetMatchWidthOrHeight(0.5f);
    Engine::Transform* canvas = &canvasObject.transform();

    // Created before the score so that it lies under it; it sits 3 units to the right and 3 lower.
    auto& shade = GameObject::Create("ScoreShadow", canvas);
    Place(shade, {0.5f, 1.0f}, {0.5f, 1.0f}, {3.0f, -27.0f}, {400.0f, 90.0f});
    driver.scoreShadow =
        &AddLabel(shade, "0", 64, Color(0.1f, 0.1f, 0.25f, 0.35f), Engine::TextAnchor::UpperCenter);
    auto& scoreObject = GameObject::Create("Score", canvas);
    Place(scoreObject, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {400.0f, 90.0f});
    driver.score = &AddLabel(scoreObject, "0", 64, Color::white(), Engine::TextAnchor::UpperCenter);

    // The track and the fill share this sprite and its 420x18 size, so a full bar covers its track
    // exactly.
    auto bar = WholeSprite(Art::ArtTextures::RoundedRect(420, 18, 9));
    auto& track = GameObject::Create("Progress", canvas);
    Place(track, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -112.0f}, {420.0f, 18.0f});
    auto& trackImage = track.AddComponent<UI::Image>();
    trackImage.SetSprite(bar);
    trackImage.SetColor(Color(0.1f, 0.1f, 0.3f, 0.3f));
    auto& fill = GameObject::Create("Fill", &track.transform());
    Place(fill, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 18.0f});
    auto& fillImage = fill.AddComponent<UI::Image>();
    fillImage.SetSprite(bar);
    fillImage.SetColor(Color(1.0f, 0.82f, 0.25f));
    // A filled image uncovers the sprite from one side instead of squeezing it, so the rounded end
    // keeps its shape at every value.
    fillImage.SetType(UI::Image::Type::Filled);
    fillImage.SetFillMethod(UI::Image::FillMethod::Horizontal);
    driver.progress = &fillImage;

    auto& buttonObject = GameObject::Create("PauseButton", canvas);
    Place(buttonObject, {1.0f, 0.0f}, {1.0f, 0.0f}, {-32.0f, 32.0f}, {220.0f, 76.0f});
    auto& buttonImage = buttonObject.AddComponent<UI::Image>();
    buttonImage.SetSprite(WholeSprite(Art::ArtTextures::RoundedRect(220, 76, 38)));
    buttonImage.SetColor(Color(1.0f, 0.42f, 0.45f));
    auto& button = buttonObject.AddComponent<UI::Button>();
    auto& captionObject = GameObject::Create("Caption", &buttonObject.transform());
    Place(captionObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 76.0f});
    UI::Text& caption =
        AddLabel(captionObject, "PAUSE", 30, Color::white(), Engine::TextAnchor::MiddleCenter);
    // The listener runs long after this function has returned, so it keeps a Ref, which it can
    // test before writing to the caption.
    Engine::Ref<UI::Text> captionRef(caption);
    button.onClick().AddListener([captionRef] {
        // The time scale itself is the state, with no separate flag. A press at 1 sets 0 and shows
        // PLAY; the next one finds 0, sets 1 and shows PAUSE. Resuming goes to 1 whatever the
        // scale was before the pause.
        bool pause = Engine::Time::timeScale() > 0.0f;
        Engine::Time::SetTimeScale(pause ? 0.0f : 1.0f);
        if (captionRef) captionRef->SetText(pause ? "PLAY" : "PAUSE");
    });
}

void BuildDemo(bool sea) {
    const Art::Palette& palette = sea ? Art::Palette::Sea() : Art::Palette::Background(0);
    auto& driverObject = GameObject::Create("Demo");
    auto& driver = driverObject.AddComponent<DemoDriver>();

    // The camera hangs on the rig with a fixed offset, 3.1 up and 4.4 back, and a tilt of 22
    // degrees, so moving the rig alone keeps the view on the ball the same.
    auto& rig = GameObject::Create("CameraRig");
    driver.cameraRig = &rig.transform();
    auto& cameraObject = GameObject::Create("Main Camera", &rig.transform());
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetLocalPosition({0.0f, 3.1f, -4.4f});
    cameraObject.transform().SetLocalEulerAngles({22.0f, 0.0f, 0.0f});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetBackgroundColor(palette.skyBottom);
    camera.SetFieldOfView(60.0f);
    camera.SetFarClipPlane(120.0f);
    auto& bend = cameraObject.AddComponent<Engine::CurvedWorldController>();
    bend.SetVerticalBend(3.0f);

    // The sea has one sky; the meadow cycles through the four backgrounds.
    auto quad = Engine::Mesh::CreatePrimitive(Engine::PrimitiveType::Quad);
    // The driver's palettes array has four slots, so this count must not go above four.
    int skies = sea ? 1 : Art::Palette::kBackgroundCount;
    for (int i = 0; i < skies; ++i) {
        const Art::Palette& sky = sea ? palette : Art::Palette::Background(i);
        // Only the first background gets its picture here, so loading the scene pays for one
        // picture; the others start without a texture and inactive.
        auto& background =
            MeshObject("Background", Vector3(0.0f), quad,
                       Art::ArtMaterials::Background(i == 0 ? Art::ArtTextures::Backdrop(sky, 5) : nullptr));
        driver.backdrops.emplace_back(background.GetComponent<Engine::MeshRenderer>());
        // The driver keeps the address and not a copy, so the palette has to outlive the scene.
        driver.palettes[i] = &sky;
        background.SetActive(i == 0);
    }

    // The street, or in the sea theme the water the moles stand in; it follows the ball.
    auto& street =
        sea ? MeshObject("Water", Vector3(0.0f), Art::ArtMeshes::Water(40.0f, 60.0f, 40),
                         Art::ArtMaterials::Water(palette.water))
            : MeshObject("Street", Vector3(0.0f), Art::ArtMeshes::Street(60.0f),
                         Art::ArtMaterials::Lit(Color::white(), Art::ArtTextures::Street(palette)));
    driver.street = &street.transform();
    // Three chunks of 20 units stand end to end at z = -8, 12 and 32. The length equals the
    // driver's sceneryLength, so change the two together. Each chunk gets its own seed, 11 to 13.
    for (int i = 0; i < 3; ++i) {
        auto& chunk =
            MeshObject("Scenery", {0.0f, 0.0f, -8.0f + 20.0f * i},
                       Art::ArtMeshes::SceneryChunk(palette, 11u + static_cast<unsigned>(i), 20.0f, sea),
                       Art::ArtMaterials::Lit());
        driver.scenery.emplace_back(&chunk.transform());
    }

    // A track of moles in the three lanes; the ball hops from head to head.
    auto body = Art::ArtMeshes::MoleBody(palette);
    auto hole = Art::ArtMeshes::MoleHole(palette);
    // One material serves the moles, the ball, the pickups and the hazards.
    auto lit = Art::ArtMaterials::Lit();
    // One entry for each mole, so the table and the loop's bound of ten go together. From one
    // entry to the next the track shifts by at most one lane, 0.8.
    const float lanes[] = {0.0f, 0.8f, 0.0f, -0.8f, -0.8f, 0.0f, 0.8f, 0.8f, 0.0f, -0.8f};
    for (int i = 0; i < 10; ++i) {
        // The moles stand at z = 2.4, 4.8 and so on up to 24.
        float z = DemoDriver::kSpacing * static_cast<float>(i + 1);
        auto& root = MeshObject("Mole", {lanes[i], 0.0f, z}, hole, lit);
        // The body starts 0.95 below the street, down in its hole. As a child of the root it goes
        // along when the whole mole is laid out again.
        auto& moleBody = MeshObject("Body", {lanes[i], -0.95f, z}, body, lit, &root.transform());
        // The list is complete before the BallAt calls below ask the driver for places on the
        // track.
        driver.moles.push_back({&root.transform(), &moleBody.transform(), lanes[i]});
    }

    // The ball starts over the first mole, which stands in the middle lane at z = 2.4.
    auto& ball = MeshObject("Ball", {0.0f, 1.15f, DemoDriver::kSpacing}, Art::ArtMeshes::Ball(), lit);
    ball.transform().SetLocalScale(Vector3(0.5f));
    driver.ball = &ball.transform();
    // Raised 0.02 above the street, since two surfaces at the same height would flicker through
    // each other.
    auto& shadow =
        MeshObject("BallShadow", {0.0f, 0.02f, DemoDriver::kSpacing},
                   Engine::Mesh::CreatePrimitive(Engine::PrimitiveType::Quad), Art::ArtMaterials::Shadow());
    // The quad is made upright; a quarter turn about x lays it flat.
    shadow.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    driver.shadow = &shadow.transform();

    // Pickups and hazards between the moles.
    auto star = Art::ArtMeshes::Star();
    for (int i : {1, 4, 7}) {
        // BallAt puts the star on the ball's own path. The half spacing places it in the middle of
        // a hop: i = 4 gives 2.4 * 3.5 = 8.4 units along the track.
        Vector3 at = driver.BallAt(DemoDriver::kSpacing * (static_cast<float>(i) - 0.5f));
        auto& s = MeshObject("Star", at, star, lit);
        s.transform().SetLocalScale(Vector3(0.45f));
        driver.spinners.emplace_back(&s.transform());
        if (i == 4) {
            // Beside the star, not below it: a spinning parent would turn the text round.
            auto& label = GameObject::Create("Label");
            label.transform().SetPosition(at + Vector3(0.0f, 0.5f, 0.0f));
            // Listed with the props, so it is laid out again ahead as they are, without the spin.
            driver.props.emplace_back(&label.transform());
            auto& text = label.AddComponent<Engine::TextMesh>();
            text.SetText("+5");
            text.SetFontSize(40);
            text.SetCharacterSize(0.08f);
            text.SetAnchor(Engine::TextAnchor::LowerCenter);
            text.SetColor(Color(1.0f, 0.86f, 0.3f));
        }
    }
    // 2.4 * 2.5 = 6 units along the track, again in mid-hop, between the stars at 1.2 and 8.4.
    Vector3 gemAt = driver.BallAt(DemoDriver::kSpacing * 2.5f);
    auto& diamond = MeshObject("Diamond", gemAt, Art::ArtMeshes::Diamond(), lit);
    diamond.transform().SetLocalScale(Vector3(0.5f));
    driver.spinners.emplace_back(&diamond.transform());
    auto& sparkles = GameObject::Create("Sparkles", &diamond.transform());
    auto& particles = sparkles.AddComponent<Engine::ParticleSystem>();
    particles.main().startLifetime = 0.9f;
    particles.main().startSpeed = 0.7f;
    particles.main().startSize = 0.14f;
    particles.main().startColor = Color(1.0f, 0.95f, 0.6f, 0.9f);
    // In world space a sparkle stays where it was born; in local space the cloud would turn with
    // the spinning diamond.
    particles.main().simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    // At 14 a second and a life of 0.9 seconds, about 13 sparkles are alive at once.
    particles.emission().rateOverTime = 14.0f;
    particles.shape().angle = 180.0f;

    // The hazards stand outside the outer lanes at 0.8 and -0.8, beside the ball's path: the
    // barrier at 1.45, the bomb at -1.2 and the boss at 3.2.
    auto& barrier =
        MeshObject("Barrier", {1.45f, 0.0f, DemoDriver::kSpacing * 6.0f}, Art::ArtMeshes::Barrier(), lit);
    barrier.transform().SetEulerAngles({0.0f, -12.0f, 0.0f});
    auto& bomb =
        MeshObject("Bomb", {-1.2f, 0.0f, DemoDriver::kSpacing * 8.0f + 0.6f}, Art::ArtMeshes::Bomb(), lit);
    bomb.transform().SetLocalScale(Vector3(0.6f));
    auto& boss = MeshObject("Boss", {3.2f, 0.0f, DemoDriver::kSpacing * 9.0f}, Art::ArtMeshes::Boss(), lit);
    boss.transform().SetEulerAngles({0.0f, -25.0f, 0.0f});
    for (GameObject* prop : {&barrier, &bomb, &boss}) driver.props.emplace_back(&prop->transform());

    // Sets the driver's remaining references: the score, its shadow and the progress fill.
    BuildUi(driver);
}

}  // namespace

// The sea scene takes the index after the meadow's, so 90 and 91 are both in use.
void RegisterDesktopDemo(Engine::Runtime& runtime) {
    runtime.RegisterScene(kDesktopDemoBuildIndex, kDesktopDemoScene, [] { BuildDemo(false); });
    runtime.RegisterScene(kDesktopDemoBuildIndex + 1, kDesktopDemoSeaScene, [] { BuildDemo(true); });
}

}  // namespace Desktop
