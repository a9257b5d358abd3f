/*
 * Draws small scenes through the desktop host and checks them by reading back pixels or the
 * renderer's counters. The helpers add cameras, cubes, sprites and skies; a test calls them inside
 * LoadScene, runs host().Frame() and then looks at host().Capture() or at the counts. Sample
 * positions in the world are projected by the scene's own camera, so the tests need not know where
 * a point lands on the screen. A capture or a count tells of the frame before it, so a changed
 * scene needs another Frame first. The font atlas and the folding of sky layers are also tested
 * directly, without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "DesktopFixture.h"
#include "art/ArtMaterials.h"
#include "render/FontAtlas.h"
#include "render/SkyComposite.h"

namespace Testing {

namespace {

using Engine::Color;
using Engine::Color32;
using Engine::GameObject;
using Engine::Vector3;

const Color kBackground(0.1f, 0.1f, 0.12f);

// The camera stands 10 units back from the origin and looks along +z, so a smaller z is nearer to
// it: an object at z = -2 is 8 units away, one at z = 30 is 40 units away.
Engine::Camera& AddCamera(bool orthographic) {
    auto& object = GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.SetBackgroundColor(kBackground);
    camera.SetOrthographic(orthographic);
    camera.SetOrthographicSize(4.0f);
    return camera;
}

// The cube has sides of one unit around `at`, so the face towards the camera lies half a unit
// nearer: a cube at z = 0 shows its face at z = -0.5. Tests that need another shape replace the
// mesh through the returned renderer.
Engine::MeshRenderer& AddCube(const char* name, const Vector3& at,
                              std::shared_ptr<Engine::Material> material) {
    auto& object = GameObject::Create(name);
    object.transform().SetPosition(at);
    auto& renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer.SetSharedMesh(Engine::Mesh::CreatePrimitive(Engine::PrimitiveType::Cube));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

Engine::SpriteRenderer& AddSprite(const Vector3& at, const Color& color, int order) {
    auto texture = std::make_shared<Engine::Texture2D>(8, 8);
    // Every byte at 255 makes the texture opaque white, so the sprite shows exactly the colour it
    // is tinted with.
    std::fill(texture->pixels().begin(), texture->pixels().end(), 255);
    auto& object = GameObject::Create("Sprite");
    object.transform().SetPosition(at);
    auto& sprite = object.AddComponent<Engine::SpriteRenderer>();
    // 8 pixels at 8 pixels to the unit, with the pivot in the middle: a square of one unit,
    // reaching half a unit to each side of its position.
    sprite.SetSprite(Engine::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 8.0f));
    sprite.SetColor(color);
    sprite.SetSortingOrder(order);
    return sprite;
}

struct Known {
    const char* name;
    Vector3 at;
    Color color;
};

// The cubes lie at three different depths and well apart, so that a wrong projection or a swapped
// axis puts a sample on the wrong colour.
const Known kCubes[] = {
    {"Red", {-3.0f, 0.0f, 0.0f}, {0.9f, 0.1f, 0.1f}},
    {"Green", {0.0f, 1.5f, 2.0f}, {0.1f, 0.8f, 0.2f}},
    {"Blue", {3.0f, -1.0f, -2.0f}, {0.15f, 0.3f, 0.95f}},
};

// A sky picture of one colour, faded to `alpha`.
void AddSky(const Color& color, int order, float alpha = 1.0f) {
    auto texture = std::make_shared<Engine::Texture2D>(16, 8);
    Color32 c(color);
    // Four bytes to a texel, in the order red, green, blue, alpha. The texture itself stays
    // opaque; the fade comes from the renderer's colour below.
    for (std::size_t i = 0; i < texture->pixels().size(); i += 4) {
        texture->pixels()[i] = c.r;
        texture->pixels()[i + 1] = c.g;
        texture->pixels()[i + 2] = c.b;
        texture->pixels()[i + 3] = 255;
    }
    auto& renderer = GameObject::Create("Sky").AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(Engine::Sprite::Create(texture, {0, 0, 16, 8}, {0.5f, 0.5f}, 8.0f));
    renderer.SetSharedMaterial(Art::ArtMaterials::Background(nullptr));
    renderer.SetSortingOrder(order);
    // White leaves the picture's colour as it is, so that only the alpha of this tint takes
    // effect.
    renderer.SetColor(Color(1.0f, 1.0f, 1.0f, alpha));
}

}  // namespace

using RenderTest = DesktopFixture;

TEST_F(RenderTest, KnownObjectsShowTheirMaterialColoursThroughBothProjections) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        // Set again in each pass, because each LoadScene call builds a camera of its own.
        Engine::Camera* camera = nullptr;
        LoadScene([&] {
            camera = &AddCamera(orthographic);
            for (const Known& k : kCubes) AddCube(k.name, k.at, Art::ArtMaterials::Unlit(k.color));
        });
        host().Frame();
        auto frame = host().Capture();
        for (const Known& k : kCubes) {
            SCOPED_TRACE(k.name);
            // The projected centre of a cube falls on the face that hides it. An unlit material
            // has one colour over the whole cube, so the exact spot on that face does not matter.
            EXPECT_TRUE(Near(PixelAt(*frame, camera->WorldToScreenPoint(k.at)), Color32(k.color)));
        }
        // Between the cubes: the camera's background.
        EXPECT_TRUE(
            Near(PixelAt(*frame, camera->WorldToScreenPoint({-1.5f, -2.5f, 0.0f})), Color32(kBackground)));
    }
}

TEST_F(RenderTest, LitMeshesKeepTheirHueAndTheCurvedWorldLowersWhatLiesAhead) {
    Engine::Camera* camera = nullptr;
    LoadScene([&] {
        camera = &AddCamera(false);
        // The far cube is 40 units from the camera; the far plane at 200 leaves it well inside the
        // view.
        camera->SetFarClipPlane(200.0f);
        AddCube("Lit", {-2.0f, 0.0f, 0.0f}, Art::ArtMaterials::Lit(Color(0.9f, 0.2f, 0.2f)));
        AddCube("Far", {2.0f, 0.0f, 30.0f}, Art::ArtMaterials::Unlit(Color(1.0f, 1.0f, 0.0f)))
            .transform()
            .SetLocalScale(Vector3(4.0f));
        auto& bend = GameObject::Create("Bend").AddComponent<Engine::CurvedWorldController>();
        bend.SetVerticalBend(10.0f);  // 30 units ahead of the pivot: 9 units lower
    });
    host().Frame();
    auto frame = host().Capture();
    // The middle of the lit cube's front face: half a unit nearer than the cube's centre.
    Color32 lit = PixelAt(*frame, camera->WorldToScreenPoint({-2.0f, 0.0f, -0.5f}));
    // The lit face towards the camera and the light, not the inside of the far face (wrong winding).
    EXPECT_GT(lit.r, 170);
    // Only the balance of the channels is checked, with a margin of 60, since lighting changes the
    // brightness of the material's colour.
    EXPECT_GT(lit.r, lit.g + 60);
    EXPECT_GT(lit.r, lit.b + 60);
    // The fog of distance blends the far cube a little towards the background: yellow still dominates.
    Color32 bent = PixelAt(*frame, camera->WorldToScreenPoint({2.0f, -9.0f, 28.0f}));
    EXPECT_GT(bent.r, 150);
    EXPECT_GT(bent.g, 150);
    EXPECT_LT(bent.b, 100);
    // The same point without the bend: the cube is 4 units high around y = 0 and its front face is
    // at 30 - 2 = 28, so an unbent cube would show yellow here.
    EXPECT_TRUE(
        Near(PixelAt(*frame, camera->WorldToScreenPoint({2.0f, 0.0f, 28.0f})), Color32(kBackground), 20));
}

TEST_F(RenderTest, SpritesDrawByTheirSortingOrderWhateverTheirDistance) {
    Engine::Camera* camera = nullptr;
    LoadScene([&] {
        camera = &AddCamera(false);
        AddSprite({0.0f, 0.0f, 1.0f}, Color(1.0f, 0.9f, 0.0f), 1);  // farther, drawn over
        AddSprite({0.3f, 0.0f, 0.0f}, Color(0.9f, 0.0f, 0.9f), 0);
    });
    host().Frame();
    auto frame = host().Capture();
    // At x = 0.1 the two sprites overlap: one spans -0.5 to 0.5, the other -0.2 to 0.8. The
    // farther one must show, as its sorting order is higher. At x = 0.75 only the nearer one is
    // left.
    EXPECT_TRUE(Near(PixelAt(*frame, camera->WorldToScreenPoint({0.1f, 0.0f, 0.0f})),
                     Color32(Color(1.0f, 0.9f, 0.0f))));
    EXPECT_TRUE(Near(PixelAt(*frame, camera->WorldToScreenPoint({0.75f, 0.0f, 0.0f})),
                     Color32(Color(0.9f, 0.0f, 0.9f))));
}

TEST_F(RenderTest, A3DLabelDrawsItsTextAtItsAnchorInTheWorld) {
    Engine::Camera* camera = nullptr;
    LoadScene([&] {
        camera = &AddCamera(false);
        auto& label = GameObject::Create("Label");
        label.transform().SetPosition({1.0f, 0.5f, 0.0f});
        auto& text = label.AddComponent<Engine::TextMesh>();
        text.SetText("+5");
        text.SetFontSize(40);
        text.SetCharacterSize(0.25f);  // one unit to the em
        text.SetAnchor(Engine::TextAnchor::LowerLeft);
        text.SetColor(Color(1.0f, 0.9f, 0.2f));
    });
    host().Frame();
    auto frame = host().Capture();
    // The text lies up and to the right of its anchor, within about an em; nowhere else.
    Vector3 anchor = camera->WorldToScreenPoint({1.0f, 0.5f, 0.0f});
    // One unit right of and above the anchor, which is one em each way; the differences to the
    // anchor give the size of an em in pixels.
    Vector3 em = camera->WorldToScreenPoint({2.0f, 1.5f, 0.0f});
    int inside = 0, outside = 0;
    for (int y = 0; y < frame->height(); ++y) {
        for (int x = 0; x < frame->width(); ++x) {
            // A pixel counts as text when it differs from the background by more than the
            // tolerance of 10.
            bool text = !Near(PixelAt(*frame, x, y), Color32(kBackground), 10);
            // The box allows two ems of width for the two characters, 0.4 em below the anchor for
            // parts under the baseline, and 2 pixels for soft edges.
            bool near = x >= anchor.x - 2 && x <= anchor.x + 2 * (em.x - anchor.x) &&
                        y >= anchor.y - 0.4f * (em.y - anchor.y) && y <= em.y + 2;
            (near ? inside : outside) += text ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

// The atlas holds no coverage wherever no glyph is, from the start and again once it was full and
// started over; starting over leaves the drawing state as it was.
TEST_F(RenderTest, TheFontAtlasIsEmptyAtFirstAndAgainWhenItStartsOver) {
    Render::FontAtlas atlas;
    auto glyphTexels = [&] {
        // One byte for each texel of a 1024 by 1024 atlas. glGetTexImage writes the whole level
        // without knowing the buffer's size, so this size must follow the atlas's if that changes.
        std::vector<std::uint8_t> coverage(1024 * 1024);
        glBindTexture(GL_TEXTURE_2D, atlas.texture());
        // Rows are packed without padding, so that the bytes match the texels one to one.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
        return static_cast<int>(
            std::count_if(coverage.begin(), coverage.end(), [](auto c) { return c != 0; }));
    };
    EXPECT_EQ(glyphTexels(), 0);

    int laid = 0, most = 0;
    // `laid` holds the count from before the latest letter. The loop ends once the count falls
    // below it, which happens only when the atlas has started over; letters as large as 250 are
    // there to fill it quickly. If it never starts over, the loop runs out at Z and the assertion
    // below fails.
    for (char c = 'A'; c <= 'Z' && atlas.glyphCount() >= laid; ++c) {
        laid = atlas.glyphCount();
        // Measured before each letter is laid, so that the fullest state just before the restart
        // is included.
        most = std::max(most, glyphTexels());
        atlas.Lay(std::string(1, c), "Bold", 250);
    }
    ASSERT_LT(atlas.glyphCount(), laid) << "the atlas never filled up";
    // Only the glyph laid since it started over is left.
    EXPECT_EQ(atlas.glyphCount(), 1);
    // One glyph covers far less than a full atlas did; old coverage left in the texture would push
    // the sum over a quarter of the most.
    EXPECT_LT(glyphTexels(), most / 4);
    // Starts at -1 so that a query that writes nothing cannot pass for framebuffer 0, the default
    // one that must be bound again.
    GLint drawn = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    EXPECT_EQ(drawn, 0);
}

TEST_F(RenderTest, WhatLiesOutsideTheViewIsNotDrawnAndWhatShowsSmallDrawsFromFewerTriangles) {
    Engine::Camera* camera = nullptr;
    Engine::MeshRenderer* behind = nullptr;
    Engine::MeshRenderer* small = nullptr;
    auto sphere = Engine::Mesh::CreatePrimitive(Engine::PrimitiveType::Sphere);
    // Three indices make one triangle.
    const long sphereTriangles = static_cast<long>(sphere->triangles().size() / 3);
    LoadScene([&] {
        camera = &AddCamera(false);
        auto& near = AddCube("Near", {-3.0f, 0.0f, 0.0f}, Art::ArtMaterials::Unlit(Color(0.9f, 0.1f, 0.1f)));
        near.SetSharedMesh(sphere);
        near.transform().SetLocalScale(Vector3(3.0f));
        // A flat slab behind the camera: a sphere around it would reach into the view, its box does not.
        behind = &AddCube("Behind", {0.0f, 0.0f, -22.0f}, Art::ArtMaterials::Unlit(Color::white()));
        // The slab spans z = -32 to -12, all behind the camera at -10. A sphere around it has a
        // radius of about 14.1 and would reach to about -7.9, in front of the camera.
        behind->transform().SetLocalScale({20.0f, 0.2f, 20.0f});
        small = &AddCube("Small", {3.0f, 1.0f, 20.0f}, Art::ArtMaterials::Unlit(Color(1.0f, 1.0f, 0.0f)));
        small->SetSharedMesh(sphere);
        small->transform().SetLocalScale(Vector3(1.2f));
        // Kept out of the first frame, so that its count is that of the near sphere alone. The
        // second frame then adds only the small sphere's triangles, which the subtraction brings
        // out.
        small->gameObject().SetActive(false);
    });
    host().Frame();
    EXPECT_EQ(host().renderer().triangles(), sphereTriangles);  // the near sphere whole, not the slab
    small->gameObject().SetActive(true);
    host().Frame();
    long smallTriangles = host().renderer().triangles() - sphereTriangles;
    EXPECT_GT(smallTriangles, 0);
    EXPECT_LE(smallTriangles, sphereTriangles / 2);
    // Coarse, it still covers its middle and not what lies beside it.
    auto frame = host().Capture();
    EXPECT_TRUE(
        Near(PixelAt(*frame, camera->WorldToScreenPoint({3.0f, 1.0f, 20.0f})), Color32(255, 255, 0, 255), 8));
    // The small sphere has a radius of 0.6, so a point 1.5 units above its centre is clear of it.
    EXPECT_TRUE(
        Near(PixelAt(*frame, camera->WorldToScreenPoint({3.0f, 2.5f, 20.0f})), Color32(kBackground), 8));
    EXPECT_TRUE(Near(PixelAt(*frame, camera->WorldToScreenPoint({-3.0f, 0.0f, -1.5f})),
                     Color32(230, 26, 26, 255), 8));
}

TEST_F(RenderTest, ATextureIsUploadedAgainAfterApply) {
    Engine::Camera* camera = nullptr;
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    // Changes only the pixels held by the texture object; the test calls Apply afterwards to have
    // the new ones uploaded.
    auto paint = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (std::size_t i = 0; i < texture->pixels().size(); i += 4) {
            texture->pixels()[i] = r;
            texture->pixels()[i + 1] = g;
            texture->pixels()[i + 2] = b;
            texture->pixels()[i + 3] = 255;
        }
    };
    paint(200, 0, 0);
    LoadScene([&] {
        camera = &AddCamera(false);
        AddCube("Textured", Vector3(0.0f), Art::ArtMaterials::Unlit(Color::white(), texture));
    });
    host().Frame();
    // Computed once for both captures, since neither the camera nor the cube moves between them.
    Vector3 centre = camera->WorldToScreenPoint({0.0f, 0.0f, -0.5f});
    EXPECT_TRUE(Near(PixelAt(*host().Capture(), centre), Color32(200, 0, 0, 255)));
    paint(0, 0, 200);
    texture->Apply();
    host().Frame();
    EXPECT_TRUE(Near(PixelAt(*host().Capture(), centre), Color32(0, 0, 200, 255)));
}

TEST_F(RenderTest, SkiesInACrossFadeShowTheirBlendDrawnInOnePass) {
    const Color back(0.2f, 0.4f, 1.0f), front(1.0f, 0.6f, 0.2f);
    LoadScene([&] {
        AddCamera(false);
        AddSky(back, 0);
    });
    host().Frame();
    // The count for a single sky is the measure: two skies must cost no more calls than one, which
    // holds only if they are folded into one draw.
    const int oneSky = host().renderer().drawCalls();
    // The front sky covers all, blends, or is invisible. At 0.25 the blend is (0.4, 0.45, 0.8),
    // about (102, 115, 204) in bytes.
    for (float alpha : {1.0f, 0.25f, 0.0f}) {
        SCOPED_TRACE(alpha);
        LoadScene([&] {
            AddCamera(false);
            AddSky(back, -1);
            AddSky(front, 0, alpha);
        });
        host().Frame();
        EXPECT_EQ(host().renderer().drawCalls(), oneSky);
        auto frame = host().Capture();
        EXPECT_TRUE(Near(PixelAt(*frame, frame->width() / 2, frame->height() / 2),
                         Color32(Color::Lerp(back, front, alpha)), 3));
    }
}

// Needs no fixture, as the folding works on plain pixel arrays and a list of layers.
TEST(SkyCompositeTest, FoldsLayersOfOneSizeTexelByTexelAsBlendingWould) {
    Engine::Texture2D back(2, 1), front(2, 1), other(1, 1);
    // Two texels of four bytes each. The first is tinted to (100, 100, 0), and half of (200, 0,
    // 100) over it gives (150, 50, 50). The second stays black, because the layer over it has
    // alpha 0 there.
    back.pixels() = {100, 200, 0, 255, 0, 0, 0, 255};
    front.pixels() = {200, 0, 100, 255, 255, 255, 255, 0};  // the second texel is transparent
    using Layer = Render::SkyComposite::Layer;
    std::vector<Layer> layers = {{&back, Color(1.0f, 0.5f, 1.0f, 0.3f)},
                                 {&front, Color(1.0f, 1.0f, 1.0f, 0.5f)}};
    ASSERT_TRUE(Render::SkyComposite::Composable(layers));
    std::vector<std::uint8_t> out;
    Render::SkyComposite::Compose(layers, out);
    // The first layer is tinted and opaque whatever its tint's alpha; the next one blends by its alpha
    // times its tint's.
    const std::vector<int> expected = {150, 50, 50, 255, 0, 0, 0, 255};
    // Stops the test on a wrong size, so that the loop below cannot read past the end of
    // `expected`.
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1) << i;
    // A single layer leaves nothing to fold, and layers of different sizes (2 by 1 and 1 by 1)
    // have no texels that match one to one.
    EXPECT_FALSE(Render::SkyComposite::Composable({layers[0]}));
    EXPECT_FALSE(Render::SkyComposite::Composable({layers[0], {&other, Color::white()}}));
}

TEST_F(RenderTest, VertexColoursAndIndicesPastTwoBytesDrawAsGiven) {
    // Unused vertices first, so that the triangle's indices need four bytes; both windings, so that it
    // shows whichever way faces are culled.
    constexpr std::uint32_t kFirst = 70000;
    auto mesh = std::make_shared<Engine::Mesh>("Far indices");
    // The filler vertices all sit at the origin. If an index were cut to two bytes, 70000 would
    // become 4464 and the triangle would shrink to a point, leaving the background at the sample.
    mesh->vertices().assign(kFirst, Vector3(0.0f));
    // Colours run parallel to vertices, so both lists grow together; white filler also tells a
    // wrong colour lookup from the triangle's green.
    mesh->colors().assign(kFirst, Color::white());
    for (const Vector3& corner :
         {Vector3(-2.0f, -2.0f, 0.0f), Vector3(0.0f, 3.0f, 0.0f), Vector3(2.0f, -2.0f, 0.0f)}) {
        mesh->vertices().push_back(corner);
        mesh->colors().push_back(Color(0.2f, 0.8f, 0.4f));
    }
    mesh->triangles() = {kFirst, kFirst + 1, kFirst + 2, kFirst, kFirst + 2, kFirst + 1};
    Engine::Camera* camera = nullptr;
    LoadScene([&] {
        camera = &AddCamera(false);
        AddCube("Triangle", Vector3(0.0f), Art::ArtMaterials::Unlit(Color::white())).SetSharedMesh(mesh);
    });
    host().Frame();
    auto frame = host().Capture();
    EXPECT_TRUE(
        Near(PixelAt(*frame, camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f})), Color32(51, 204, 102, 255)));
    // Half a unit above the triangle's tip at y = 3, so the background must show.
    EXPECT_TRUE(Near(PixelAt(*frame, camera->WorldToScreenPoint({0.0f, 3.5f, 0.0f})), Color32(kBackground)));
}

}  // namespace Testing
