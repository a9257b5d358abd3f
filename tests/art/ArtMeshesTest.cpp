/*
 * Checks the generated art by its data, without drawing it. Each mesh is built by a function from
 * a table and tested for matching array sizes, valid indices, outward triangles, unit normals and
 * expected bounds. Scenery and backdrops are built twice from the same inputs to show that they
 * repeat, and with other inputs to show that they differ. The texture tests read raw RGBA bytes,
 * four to a pixel, at computed offsets.
 */
#include "art/ArtMeshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "art/ArtTextures.h"
#include "art/Palette.h"

namespace {

using Engine::Mesh;
using Engine::Vector3;

struct Bounds {
    // Starts inside out, so the first vertex replaces both corners. A mesh without vertices would
    // keep min above max.
    Vector3 min{1e9f}, max{-1e9f};
};

Bounds BoundsOf(const Mesh& mesh) {
    Bounds b;
    for (const Vector3& v : mesh.vertices()) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

struct MeshCase {
    std::string name;
    // A function, not a finished mesh, so that each mesh is built inside the loop under its own
    // trace name.
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 min, max;  // expected bounds, within kTolerance
};

// In mesh units, for each side of each axis: an expected 0.5 accepts about 0.42 to 0.58.
constexpr float kTolerance = 0.08f;

const Art::Palette& Meadow() {
    return Art::Palette::Background(0);
}

TEST(ArtMeshesTest, EveryMeshIsWellFormedWithFrontFacesOutAndItsDocumentedSize) {
    const MeshCase cases[] = {
        {"MoleBody",
         [] { return Art::ArtMeshes::MoleBody(Meadow()); },
         {-0.3f, -0.06f, -0.33f},
         {0.3f, 0.9f, 0.28f}},
        {"MoleHole",
         [] { return Art::ArtMeshes::MoleHole(Meadow()); },
         {-0.48f, -0.03f, -0.48f},
         {0.48f, 0.08f, 0.48f}},
        {"Ball", [] { return Art::ArtMeshes::Ball(); }, Vector3(-0.5f), Vector3(0.5f)},
        {"Star", [] { return Art::ArtMeshes::Star(); }, {-0.48f, -0.4f, -0.15f}, {0.48f, 0.5f, 0.15f}},
        {"Diamond", [] { return Art::ArtMeshes::Diamond(); }, {-0.4f, -0.45f, -0.4f}, {0.4f, 0.2f, 0.4f}},
        {"Barrier", [] { return Art::ArtMeshes::Barrier(); }, {-0.5f, 0.0f, -0.1f}, {0.5f, 0.65f, 0.1f}},
        {"Bomb", [] { return Art::ArtMeshes::Bomb(); }, {-0.4f, 0.0f, -0.4f}, {0.4f, 1.05f, 0.4f}},
        {"Boss", [] { return Art::ArtMeshes::Boss(); }, {-0.7f, -0.05f, -0.82f}, {0.7f, 2.05f, 0.62f}},
        {"Rocket", [] { return Art::ArtMeshes::Rocket(); }, {-0.28f, -0.28f, -0.5f}, {0.28f, 0.28f, 0.5f}},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        ASSERT_GT(mesh->vertexCount(), 0);
        // Normals and colours run parallel to the vertices. The loops below index normals with
        // vertex indices, so a size mismatch has to stop the test here.
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->colors().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->triangles().size() % 3, 0u);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        int inward = 0;
        for (std::size_t t = 0; t < mesh->triangles().size(); t += 3) {
            auto a = mesh->triangles()[t], b = mesh->triangles()[t + 1], d = mesh->triangles()[t + 2];
            ASSERT_LT(std::max({a, b, d}), static_cast<std::uint32_t>(v.size()));
            // The engine's winding: the cross product of the edges points where the normals do.
            Vector3 face = glm::cross(v[b] - v[a], v[d] - v[a]);
            // The sum of the three normals stands for the average direction, as only its sign
            // matters. A triangle without area gives a dot product of 0 and counts as inward too.
            if (glm::dot(face, n[a] + n[b] + n[d]) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0);
        for (const Vector3& normal : n) ASSERT_NEAR(glm::length(normal), 1.0f, 1e-3f);
        Bounds bounds = BoundsOf(*mesh);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.min[axis], c.min[axis], kTolerance) << "axis " << axis;
            EXPECT_NEAR(bounds.max[axis], c.max[axis], kTolerance) << "axis " << axis;
        }
    }
}

TEST(ArtMeshesTest, SceneryIsTheSameForASeedAndKeepsOffTheStreet) {
    auto a = Art::ArtMeshes::SceneryChunk(Meadow(), 7, 20.0f);
    auto b = Art::ArtMeshes::SceneryChunk(Meadow(), 7, 20.0f);
    auto other = Art::ArtMeshes::SceneryChunk(Meadow(), 8, 20.0f);
    EXPECT_EQ(a->vertices(), b->vertices());
    EXPECT_NE(a->vertices(), other->vertices());
    for (const Vector3& v : a->vertices()) {
        // The limit leaves 0.05 of clearance beyond the street's edge on both sides.
        ASSERT_GE(std::fabs(v.x), 1.55f);  // the street (|x| <= 1.5) stays clear
        // For a length of 20 the chunk may reach one unit past either end, hence -1 to 21.
        ASSERT_GE(v.z, -1.0f);
        ASSERT_LE(v.z, 21.0f);
    }
    auto sea = Art::ArtMeshes::SceneryChunk(Art::Palette::Sea(), 7, 20.0f, true);
    EXPECT_GT(sea->vertexCount(), 0);
}

TEST(ArtTexturesTest, BackdropsAreOpaqueDistinctAndRepeatable) {
    auto first = Art::ArtTextures::Backdrop(Art::Palette::Background(0), 3, 64, 64);
    EXPECT_EQ(first->pixels(), Art::ArtTextures::Backdrop(Art::Palette::Background(0), 3, 64, 64)->pixels());
    for (int i = 1; i < Art::Palette::kBackgroundCount; ++i)
        EXPECT_NE(first->pixels(),
                  Art::ArtTextures::Backdrop(Art::Palette::Background(i), 3, 64, 64)->pixels())
            << i;
    // Alpha is the fourth byte of each pixel, so the walk starts at 3 and steps by 4.
    for (std::size_t i = 3; i < first->pixels().size(); i += 4) ASSERT_EQ(first->pixels()[i], 255);
    // Sky at the top, hills at the bottom: the top row is the palette's sky, not its hills.
    auto topRow = (static_cast<std::size_t>(63) * 64 + 10) * 4;
    // Row 63 of 64 is the top one, so rows are stored from the bottom up. The offset is (63 * 64 +
    // 10) * 4 = 16168, and adding 2 picks blue.
    Engine::Color32 sky(Art::Palette::Background(0).skyTop);
    EXPECT_NEAR(first->pixels()[topRow + 2], sky.b, 30);
}

TEST(ArtTexturesTest, SoftDiscFadesFromTheCentreToNothing) {
    auto disc = Art::ArtTextures::SoftDisc(32);
    auto alpha = [&](int x, int y) { return disc->pixels()[(static_cast<std::size_t>(y) * 32 + x) * 4 + 3]; };
    EXPECT_GT(alpha(16, 16), 240);
    EXPECT_EQ(alpha(0, 0), 0);
    // Samples at 0, 6 and 13 pixels from the centre must fall strictly, so a flat disc with a hard
    // edge would fail.
    EXPECT_GT(alpha(16, 16), alpha(22, 16));
    EXPECT_GT(alpha(22, 16), alpha(29, 16));
}

}  // namespace
