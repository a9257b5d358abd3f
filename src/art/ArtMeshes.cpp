/*
 * Builds models in code: each public function feeds primitives to a local MeshBuilder and returns
 * the finished mesh under a name. Colour, transform and flat shading are state of the builder and
 * apply to the shapes added after them, so the order of calls matters. The mole and the boss share
 * one face routine. Only the scenery uses chance, drawn from a seeded stream, so equal arguments
 * give an equal chunk.
 */
#include "art/ArtMeshes.h"

#include <cmath>

#include "art/MeshBuilder.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace Art {

namespace {

namespace Mathf = Engine::Mathf;
using Engine::Vector4;

constexpr float kTau = 2.0f * Mathf::PI;
constexpr Color kWhite{1.0f, 1.0f, 1.0f};
constexpr Color kInk{0.08f, 0.07f, 0.1f};
constexpr Color kPink{0.98f, 0.55f, 0.62f};

// The matrices multiply on the right, so a vertex meets them in reverse: scale first, then the
// turns about z, x and y, then the move. The palm leaves depend on this order.
Matrix4x4 Place(const Vector3& at, const Vector3& eulerDegrees = Vector3(0.0f),
                const Vector3& scale = Vector3(1.0f)) {
    Matrix4x4 m = glm::translate(Matrix4x4(1.0f), at);
    m = glm::rotate(m, eulerDegrees.y * Mathf::Deg2Rad, Engine::Vectors::up);
    m = glm::rotate(m, eulerDegrees.x * Mathf::Deg2Rad, Engine::Vectors::right);
    m = glm::rotate(m, eulerDegrees.z * Mathf::Deg2Rad, Engine::Vectors::forward);
    return glm::scale(m, scale);
}

// Part of an ellipsoid between two azimuths (fractions of a turn): the stripes of the ball.
void EllipsoidSlice(MeshBuilder& b, const Vector3& radii, float from, float to, int segments, int rings) {
    auto unit = [from, to](float u, float v) {
        float polar = Mathf::PI * v, azimuth = kTau * (from + (to - from) * u);
        return Vector3(std::sin(polar) * std::cos(azimuth), -std::cos(polar),
                       std::sin(polar) * std::sin(azimuth));
    };
    // The point is the unit direction times the radii, but the normal is that direction divided by
    // them, which keeps it square to the surface when the radii differ.
    b.Surface(
        segments, rings, [&](float u, float v) { return unit(u, v) * radii; },
        [&](float u, float v) { return glm::normalize(unit(u, v) / radii + Vector3(0.0f, 1e-4f, 0.0f)); });
}

Color Shade(const Color& c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// The face of a mole on a body of `scale`: snout, nose, eyes with a glint, teeth.
void MoleFace(MeshBuilder& b, float scale, float y, float front, const Color& belly, const Color& eye) {
    // `scale` applies to the sizes and to the offsets between features, not to `y` and `front`,
    // which are in the finished mesh's units. Smaller z is nearer the player.
    b.SetColor(belly);
    b.Ellipsoid({0.0f, y, front}, Vector3(0.15f, 0.11f, 0.1f) * scale, 12, 6);
    b.SetColor(kPink);
    b.Sphere({0.0f, y + 0.04f * scale, front - 0.1f * scale}, 0.05f * scale, 8, 5);
    b.SetColor(eye);
    for (float side : {-1.0f, 1.0f})
        b.Sphere({side * 0.11f * scale, y + 0.14f * scale, front + 0.02f * scale}, 0.045f * scale, 8, 5);
    b.SetColor(kWhite);
    for (float side : {-1.0f, 1.0f})
        b.Sphere({side * 0.1f * scale, y + 0.16f * scale, front - 0.02f * scale}, 0.016f * scale, 5, 3);
    b.Box({0.0f, y - 0.08f * scale, front - 0.07f * scale}, Vector3(0.07f, 0.05f, 0.02f) * scale);
}

}  // namespace

std::shared_ptr<Engine::Mesh> ArtMeshes::MoleBody(const Palette& palette) {
    MeshBuilder b;
    b.SetColor(palette.moleFur);
    b.Ellipsoid({0.0f, 0.42f, 0.0f}, {0.3f, 0.48f, 0.28f}, 18, 10);
    b.SetColor(palette.moleBelly);
    // Pushed forward so its front, at z = -0.12 - 0.17 = -0.29, lies just ahead of the body's
    // -0.28; otherwise the lighter belly would be hidden inside the fur.
    b.Ellipsoid({0.0f, 0.34f, -0.12f}, {0.21f, 0.3f, 0.17f}, 12, 8);
    MoleFace(b, 1.0f, 0.58f, -0.22f, palette.moleBelly, kInk);
    b.SetColor(Shade(palette.moleBelly, 0.95f));
    for (float side : {-1.0f, 1.0f}) b.Ellipsoid({side * 0.2f, 0.3f, -0.22f}, {0.08f, 0.05f, 0.07f}, 8, 4);
    b.SetColor(Shade(palette.moleFur, 0.85f));
    for (float side : {-1.0f, 1.0f}) b.Ellipsoid({side * 0.22f, 0.84f, 0.02f}, {0.07f, 0.06f, 0.04f}, 8, 4);
    return b.Build("MoleBody");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::MoleHole(const Palette& palette) {
    MeshBuilder b;
    b.SetColor(Shade(palette.moleFur, 0.35f));
    // Lifted 0.01 off the ground plane, where the two surfaces would flicker. The ring's tube, 0.1
    // around radius 0.38, covers the disc's edge at 0.36.
    b.Disc({0.0f, 0.01f, 0.0f}, 0.36f, 18);
    b.SetColor(Shade(Color::Lerp(palette.ground, palette.moleFur, 0.6f), 0.9f));
    b.Torus({0.0f, 0.02f, 0.0f}, 0.38f, 0.1f, 0.55f, 18, 6);
    return b.Build("MoleHole");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::Ball() {
    MeshBuilder b;
    const Color stripes[] = {{1.0f, 0.32f, 0.36f}, kWhite, {1.0f, 0.8f, 0.2f}, kWhite,
                             {0.25f, 0.6f, 1.0f},  kWhite};
    for (int i = 0; i < 6; ++i) {
        b.SetColor(stripes[i]);
        EllipsoidSlice(b, Vector3(0.5f), i / 6.0f, (i + 1) / 6.0f, 6, 16);
    }
    return b.Build("Ball");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::Star() {
    std::vector<Vector2> outline;
    // Ten corners 36 degrees apart, alternating between the outer radius 0.5 and the inner 0.21.
    // Starting at 90 degrees puts the first at (0, 0.5), so a point is on top.
    for (int i = 0; i < 10; ++i) {
        float angle = Mathf::PI * 0.5f + i * Mathf::PI / 5.0f;
        float r = i % 2 == 0 ? 0.5f : 0.21f;
        outline.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    MeshBuilder b;
    b.SetColor({1.0f, 0.8f, 0.18f});
    b.Extrusion(outline, 0.12f, 0.09f);
    return b.Build("Star");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::Diamond() {
    MeshBuilder b;
    constexpr int kFacets = 8;
    const Color light{0.55f, 0.95f, 1.0f}, deep{0.2f, 0.7f, 0.98f};
    Vector3 apex(0.0f, -0.45f, 0.0f), tableCentre(0.0f, 0.2f, 0.0f);
    for (int i = 0; i < kFacets; ++i) {
        float a0 = kTau * i / kFacets, a1 = kTau * (i + 1) / kFacets;
        Vector3 g0(0.4f * std::cos(a0), 0.0f, 0.4f * std::sin(a0)),
            g1(0.4f * std::cos(a1), 0.0f, 0.4f * std::sin(a1));
        Vector3 t0(0.24f * std::cos(a0), 0.2f, 0.24f * std::sin(a0)),
            t1(0.24f * std::cos(a1), 0.2f, 0.24f * std::sin(a1));
        // Light and deep alternate around the stone and swap across the girdle. The number of
        // facets must be even for this to hold where the last meets the first.
        b.SetColor(i % 2 ? light : deep);
        // g1 comes before g0 here and after it in the upper facets: with the apex below, the swap
        // keeps the winding the same as seen from outside.
        b.Triangle(g1, g0, apex);
        b.SetColor(i % 2 ? deep : light);
        b.Triangle(g0, g1, t1);
        b.Triangle(g0, t1, t0);
        b.SetColor(Color::Lerp(light, kWhite, 0.5f));
        b.Triangle(t0, t1, tableCentre);
    }
    return b.Build("Diamond");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::Barrier() {
    MeshBuilder b;
    b.SetFlat(true);
    b.SetColor({0.85f, 0.86f, 0.9f});
    for (float side : {-1.0f, 1.0f}) {
        b.Box({side * 0.38f, 0.28f, 0.0f}, {0.07f, 0.56f, 0.07f});
        b.Box({side * 0.38f, 0.02f, 0.0f}, {0.22f, 0.04f, 0.2f});
    }
    const Color red{0.95f, 0.22f, 0.2f};
    constexpr int kStripes = 6;
    for (float y : {0.48f, 0.3f}) {
        for (int i = 0; i < kStripes; ++i) {
            float x0 = -0.5f + i / static_cast<float>(kStripes);
            b.SetColor(i % 2 ? kWhite : red);
            // Placed by its centre: the first stripe runs from x = -0.5 to -0.333 around -0.417.
            // Its back, at z = -0.025, reaches behind the posts' front at -0.035, so no gap shows.
            b.Box({x0 + 0.5f / kStripes, y, -0.05f}, {1.0f / kStripes, 0.12f, 0.05f});
        }
    }
    b.SetColor({1.0f, 0.75f, 0.15f});
    for (float side : {-1.0f, 1.0f}) b.Sphere({side * 0.38f, 0.6f, 0.0f}, 0.05f, 10, 6);
    return b.Build("Barrier");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::Bomb() {
    MeshBuilder b;
    b.SetColor({0.16f, 0.16f, 0.24f});
    b.Sphere({0.0f, 0.4f, 0.0f}, 0.4f, 24, 14);
    b.SetColor({0.9f, 0.92f, 1.0f});
    b.Ellipsoid({-0.14f, 0.56f, -0.3f}, {0.07f, 0.05f, 0.03f}, 8, 5);  // a glint
    b.SetColor({0.55f, 0.56f, 0.62f});
    b.Frustum({0.0f, 0.76f, 0.0f}, 0.11f, 0.1f, 0.09f, 14);
    b.SetColor({0.78f, 0.62f, 0.4f});
    b.Frustum({0.0f, 0.84f, 0.0f}, 0.025f, 0.02f, 0.14f, 8);
    b.SetColor({1.0f, 0.72f, 0.15f});
    b.Sphere({0.0f, 1.0f, 0.0f}, 0.05f, 8, 5);
    return b.Build("Bomb");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::Boss() {
    MeshBuilder b;
    const Color fur{0.42f, 0.24f, 0.55f}, belly{0.82f, 0.68f, 0.9f};
    b.SetColor(fur);
    b.Ellipsoid({0.0f, 0.95f, 0.0f}, {0.68f, 1.0f, 0.62f}, 28, 16);
    b.SetColor(belly);
    b.Ellipsoid({0.0f, 0.75f, -0.3f}, {0.45f, 0.6f, 0.36f}, 20, 12);
    MoleFace(b, 2.1f, 1.28f, -0.5f, belly, {0.9f, 0.1f, 0.15f});
    // Angry brows and horns.
    b.SetFlat(true);
    b.SetColor(kInk);
    for (float side : {-1.0f, 1.0f}) {
        b.SetTransform(Place({side * 0.24f, 1.7f, -0.5f}, {0.0f, 0.0f, side * -20.0f}));
        b.Box(Vector3(0.0f), {0.26f, 0.06f, 0.06f});
    }
    b.SetColor({1.0f, 0.9f, 0.6f});
    for (float side : {-1.0f, 1.0f}) {
        // Turning by -25 degrees times `side` leans each horn outward: the right one starts at
        // (0.42, 1.72) and its tip ends near (0.6, 2.1).
        b.SetTransform(Place({side * 0.42f, 1.72f, 0.0f}, {0.0f, 0.0f, side * -25.0f}));
        b.Frustum(Vector3(0.0f), 0.12f, 0.0f, 0.42f, 10, false);
    }
    // The shapes below are placed in the mesh's own axes again; without the reset they would take
    // the last horn's tilt and offset.
    b.ResetTransform();
    b.SetFlat(false);
    b.SetColor(Shade(belly, 0.9f));
    for (float side : {-1.0f, 1.0f}) b.Ellipsoid({side * 0.5f, 0.7f, -0.4f}, {0.16f, 0.12f, 0.14f}, 12, 8);
    return b.Build("Boss");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::Rocket() {
    MeshBuilder b;
    // Built along +y, then laid along +z.
    b.SetTransform(Place({0.0f, 0.0f, -0.5f}, {90.0f, 0.0f, 0.0f}));
    b.SetColor({0.95f, 0.96f, 1.0f});
    b.Frustum({0.0f, 0.15f, 0.0f}, 0.12f, 0.13f, 0.55f, 18);
    b.SetColor({0.95f, 0.25f, 0.25f});
    b.Frustum({0.0f, 0.7f, 0.0f}, 0.13f, 0.0f, 0.3f, 18, false);
    b.SetColor({0.3f, 0.7f, 1.0f});
    b.Sphere({0.0f, 0.52f, -0.12f}, 0.05f, 10, 6);
    b.SetFlat(true);
    b.SetColor({0.95f, 0.25f, 0.25f});
    for (int i = 0; i < 4; ++i) {
        float a = kTau * i / 4.0f;
        Vector3 root(0.12f * std::cos(a), 0.15f, 0.12f * std::sin(a)),
            tip(0.28f * std::cos(a), 0.1f, 0.28f * std::sin(a));
        // A fin has no thickness, so it is added twice with opposite winding to be visible from
        // both sides.
        b.Triangle(root, tip, root + Vector3(0.0f, 0.25f, 0.0f));
        b.Triangle(root, root + Vector3(0.0f, 0.25f, 0.0f), tip);
    }
    b.SetFlat(false);
    b.SetColor({1.0f, 0.62f, 0.12f});
    // A negative height makes the cone grow downwards, from the tail at y = 0.15 to its tip at y =
    // 0.
    b.Frustum({0.0f, 0.15f, 0.0f}, 0.09f, 0.0f, -0.15f, 12, false);
    b.SetColor({1.0f, 0.9f, 0.35f});
    b.Frustum({0.0f, 0.15f, 0.0f}, 0.05f, 0.0f, -0.09f, 10, false);
    return b.Build("Rocket");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::WarningSign() {
    MeshBuilder b;
    b.SetFlat(true);
    // Corners at 90, 210 and 330 degrees, one pointing up. The drop of 0.06 does not depend on
    // `r`, so both triangles stay concentric.
    auto triangle = [](float r) {
        std::vector<Vector2> outline;
        for (int i = 0; i < 3; ++i) {
            float angle = Mathf::PI * 0.5f + i * kTau / 3.0f;
            outline.emplace_back(r * std::cos(angle), r * std::sin(angle) - 0.06f);
        }
        return outline;
    };
    b.SetColor({0.95f, 0.25f, 0.2f});
    b.Extrusion(triangle(0.42f), 0.06f);
    b.SetColor({1.0f, 0.82f, 0.1f});
    // Each layer lies nearer to -z, the side the sign faces, than the one before, so the yellow
    // shows over the red and the ink over the yellow.
    b.SetTransform(Place({0.0f, 0.0f, -0.035f}));
    b.Extrusion(triangle(0.32f), 0.02f);
    b.SetColor(kInk);
    b.SetTransform(Place({0.0f, 0.0f, -0.05f}));
    b.Box({0.0f, 0.02f, 0.0f}, {0.055f, 0.2f, 0.01f});
    b.Box({0.0f, -0.14f, 0.0f}, {0.055f, 0.055f, 0.01f});
    return b.Build("WarningSign");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::Post(float height) {
    MeshBuilder b;
    b.SetColor({0.6f, 0.62f, 0.68f});
    b.Frustum(Vector3(0.0f), 0.035f, 0.035f, height, 8, false);
    b.SetColor({0.4f, 0.42f, 0.48f});
    b.Frustum(Vector3(0.0f), 0.12f, 0.1f, 0.06f, 10);
    return b.Build("Post");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::Portal() {
    MeshBuilder b;
    b.SetColor({0.16f, 0.05f, 0.26f});
    b.Disc({0.0f, 0.01f, 0.0f}, 1.5f, 32);
    b.SetColor({0.45f, 0.15f, 0.7f});
    b.Torus({0.0f, 0.02f, 0.0f}, 0.9f, 0.06f, 0.4f, 32, 6);
    b.SetColor({0.75f, 0.4f, 1.0f});
    b.Torus({0.0f, 0.04f, 0.0f}, 1.55f, 0.14f, 0.6f, 36, 8);
    return b.Build("Portal");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::SceneryChunk(const Palette& palette, std::uint32_t seed,
                                                      float length, bool sea) {
    MeshBuilder b;
    // One stream feeds every choice below, so adding, removing or reordering a draw changes the
    // scenery after it for the same seed.
    Engine::RandomStream random(seed);
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * random.Unit(); };

    if (!sea) {
        b.SetColor(palette.ground);
        for (float side : {-1.0f, 1.0f}) b.Box({side * 5.3f, -0.1f, length * 0.5f}, {7.4f, 0.2f, length});
    }
    const Color trunk{0.45f, 0.3f, 0.2f}, rock{0.62f, 0.6f, 0.66f};
    const Color leaves =
        sea ? Color(0.3f, 0.72f, 0.4f) : Color::Lerp(palette.hillsNear, palette.ground, 0.3f);
    // Nine items per ten units for both sides together: 18 for a length of 20. Nothing keeps them
    // apart, so they may overlap.
    int items = static_cast<int>(length * 0.9f);
    for (int i = 0; i < items; ++i) {
        float side = random.Unit() < 0.5f ? -1.0f : 1.0f;
        // Depth first, as GCC has always drawn them: a constructor's arguments have no set order, and
        // the scenery must be the same on every host.
        const float depth = range(0.0f, length);
        Vector3 at(side * range(2.0f, 8.5f), 0.0f, depth);
        // `kind` is drawn before `size`. On land its limits are cumulative: round trees take 0.35
        // of the range, pines 0.25, bushes 0.2, rocks 0.12 and flowers the last 0.08.
        float kind = random.Unit(), size = range(0.7f, 1.3f);
        // Set again for each item, as the flowers switch it off.
        b.SetFlat(true);
        if (sea) {
            b.SetColor(palette.ground);
            b.SetTransform(Place(at, {0.0f, range(0.0f, 360.0f), 0.0f}, {size, 0.25f, size}));
            b.Sphere(Vector3(0.0f), 0.9f, 8, 4);
            if (kind < 0.5f) {
                b.SetColor(trunk);
                b.SetTransform(Place(at, {0.0f, 0.0f, range(-12.0f, 12.0f)}, Vector3(size)));
                b.Frustum(Vector3(0.0f), 0.08f, 0.05f, 1.6f, 6, false);
                b.SetColor(leaves);
                for (int leaf = 0; leaf < 5; ++leaf) {
                    // The leaf first tips 60 degrees about z, then swings round y; five steps of
                    // 72 degrees close the circle. Its box starts at y = 0, so it hinges on the
                    // crown.
                    b.SetTransform(Place(at + Vector3(0.0f, 1.55f * size, 0.0f), {0.0f, leaf * 72.0f, 60.0f},
                                         Vector3(size)));
                    b.Box({0.0f, 0.35f, 0.0f}, {0.22f, 0.7f, 0.03f});
                }
            } else {
                b.SetColor(rock);
                // Draws inside braces are taken from left to right by the language, so the tilt
                // comes before the turn on every host, which parentheses would not ensure.
                b.SetTransform(Place(at + Vector3(0.0f, 0.1f, 0.0f),
                                     {range(0.0f, 40.0f), range(0.0f, 360.0f), 0.0f}, Vector3(size)));
                b.Sphere(Vector3(0.0f), 0.35f, 6, 4);
            }
        } else if (kind < 0.35f) {  // a round tree
            b.SetColor(trunk);
            b.SetTransform(Place(at, Vector3(0.0f), Vector3(size)));
            b.Frustum(Vector3(0.0f), 0.1f, 0.07f, 0.7f, 6, false);
            b.SetColor(leaves);
            b.Sphere({0.0f, 1.0f, 0.0f}, 0.5f, 8, 5);
            b.SetColor(Shade(leaves, 1.12f));
            b.Sphere({0.18f, 1.3f, -0.1f}, 0.3f, 7, 4);
        } else if (kind < 0.6f) {  // a pine
            b.SetColor(trunk);
            b.SetTransform(Place(at, Vector3(0.0f), Vector3(size)));
            b.Frustum(Vector3(0.0f), 0.08f, 0.06f, 0.4f, 6, false);
            b.SetColor(Shade(leaves, 0.8f));
            b.Frustum({0.0f, 0.3f, 0.0f}, 0.5f, 0.0f, 0.9f, 7);
            b.Frustum({0.0f, 0.8f, 0.0f}, 0.36f, 0.0f, 0.75f, 7);
        } else if (kind < 0.8f) {  // a bush
            b.SetColor(Shade(leaves, 1.05f));
            b.SetTransform(Place(at, {0.0f, range(0.0f, 360.0f), 0.0f}, Vector3(size * 0.6f)));
            b.Sphere({0.0f, 0.25f, 0.0f}, 0.4f, 7, 4);
            b.Sphere({0.35f, 0.18f, 0.1f}, 0.28f, 6, 4);
        } else if (kind < 0.92f) {  // a rock
            b.SetColor(rock);
            b.SetTransform(Place(at, {range(0.0f, 30.0f), range(0.0f, 360.0f), 0.0f},
                                 Vector3(size * 0.5f, size * 0.35f, size * 0.45f)));
            b.Sphere({0.0f, 0.3f, 0.0f}, 0.6f, 6, 4);
        } else {  // flowers
            b.SetFlat(false);
            const Color petals[] = {{1.0f, 0.45f, 0.6f}, {1.0f, 0.9f, 0.3f}, {0.7f, 0.55f, 1.0f}};
            for (int f = 0; f < 4; ++f) {
                // Drawn before the x offset on the next line for the same reason as `depth` above.
                const float dz = range(-0.4f, 0.4f);
                Vector3 p = at + Vector3(range(-0.4f, 0.4f), 0.0f, dz);
                b.ResetTransform();
                b.SetColor(Shade(leaves, 0.9f));
                b.Frustum(p, 0.015f, 0.015f, 0.25f, 4, false);
                b.SetColor(petals[f % 3]);
                b.Sphere(p + Vector3(0.0f, 0.28f, 0.0f), 0.07f, 6, 4);
            }
        }
        b.ResetTransform();
    }
    return b.Build(sea ? "SeaChunk" : "SceneryChunk");
}

std::shared_ptr<Engine::Mesh> ArtMeshes::Street(float length) {
    MeshBuilder b;
    // One column across and a row for every 2 units along: 10 for a length of 20, and never fewer
    // than one.
    b.Surface(
        1, std::max(1, static_cast<int>(length / 2.0f)),
        [length](float u, float v) { return Vector3(-1.5f + 3.0f * u, 0.0f, v * length); },
        [](float, float) { return Engine::Vectors::up; });
    auto mesh = b.Build("Street");
    // Texture coordinates along the street in texture repeats, one every 2 units.
    for (std::size_t i = 0; i < mesh->vertices().size(); ++i) mesh->uv()[i].y = mesh->vertices()[i].z / 2.0f;
    return mesh;
}

std::shared_ptr<Engine::Mesh> ArtMeshes::Water(float width, float length, int segments) {
    MeshBuilder b;
    // Centred across but starting at z = 0. `segments` counts cells both ways: 48 over 40 units
    // makes cells of about 0.83.
    b.Surface(
        segments, segments,
        [width, length](float u, float v) { return Vector3((u - 0.5f) * width, 0.0f, v * length); },
        [](float, float) { return Engine::Vectors::up; });
    return b.Build("Water");
}

}  // namespace Art
