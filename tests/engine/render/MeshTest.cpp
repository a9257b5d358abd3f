/*
 * Checks the built-in primitive meshes and the naming of blend shapes, without a runtime, as
 * meshes are made directly. A table gives each primitive's expected name and bounds, and one loop
 * tests its arrays, extents and triangle winding. Separate tests fix vertex counts, the sphere's
 * exact surface and the direction the quad faces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/render/Mesh.h"

using namespace Engine;

namespace {

// min and max are the corners of the exact bounding box, so a shape that is too small fails as
// well as one that is too large.
struct Shape {
    PrimitiveType type;
    const char* name;
    Vector3 min;
    Vector3 max;
};

TEST(MeshTest, PrimitivesHaveConsistentDataWoundClockwiseFromOutside) {
    for (const Shape& shape : {
             Shape{PrimitiveType::Cube, "Cube", Vector3(-0.5f), Vector3(0.5f)},
             Shape{PrimitiveType::Sphere, "Sphere", Vector3(-0.5f), Vector3(0.5f)},
             Shape{PrimitiveType::Cylinder, "Cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
             Shape{PrimitiveType::Plane, "Plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
             Shape{PrimitiveType::Quad, "Quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
         }) {
        SCOPED_TRACE(shape.name);
        auto mesh = Mesh::CreatePrimitive(shape.type);
        EXPECT_EQ(mesh->name(), shape.name);
        const auto& v = mesh->vertices();
        ASSERT_GT(v.size(), 0u);
        // Normals and texture coordinates run parallel to the vertices, and the loops below index
        // them with vertex numbers, so differing sizes must end the test here.
        ASSERT_EQ(mesh->normals().size(), v.size());
        ASSERT_EQ(mesh->uv().size(), v.size());
        ASSERT_GT(mesh->triangles().size(), 0u);
        ASSERT_EQ(mesh->triangles().size() % 3, 0u);

        // The bounds start inside out, so the first vertex replaces both.
        Vector3 lo(1e9f), hi(-1e9f);
        for (std::size_t i = 0; i < v.size(); ++i) {
            lo = glm::min(lo, v[i]);
            hi = glm::max(hi, v[i]);
            EXPECT_NEAR(glm::length(mesh->normals()[i]), 1.0f, 1e-5f);
            EXPECT_TRUE(mesh->uv()[i].x >= 0.0f && mesh->uv()[i].x <= 1.0f && mesh->uv()[i].y >= 0.0f &&
                        mesh->uv()[i].y <= 1.0f);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], shape.min[axis], 1e-5f);
            EXPECT_NEAR(hi[axis], shape.max[axis], 1e-5f);
        }

        // Wrong triangles are counted and reported once, so a fully reversed mesh gives one
        // failure and not hundreds.
        int badWinding = 0;
        const auto& t = mesh->triangles();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // The indices are asserted before they are used to read the vertices below.
            ASSERT_LT(t[i], v.size());
            ASSERT_LT(t[i + 1], v.size());
            ASSERT_LT(t[i + 2], v.size());
            // For a quad triangle (-0.5, -0.5), (-0.5, 0.5), (0.5, 0.5) the edges are (0, 1, 0)
            // and (1, 1, 0) and the product is (0, 0, -1), the side from which those corners run
            // clockwise.
            Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // The length is twice the triangle's area. At zero the face has no direction and the
            // winding test would mean nothing.
            ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
            // The sum of the corner normals serves as the outward direction; its length does not
            // matter because just the sign of the dot product is used.
            Vector3 normal = mesh->normals()[t[i]] + mesh->normals()[t[i + 1]] + mesh->normals()[t[i + 2]];
            if (glm::dot(face, normal) <= 0.0f) ++badWinding;
        }
        EXPECT_EQ(badWinding, 0);
    }
}

TEST(MeshTest, SphereVerticesLieOnTheSphereAndTheQuadFacesBack) {
    auto sphere = Mesh::CreatePrimitive(PrimitiveType::Sphere);
    for (std::size_t i = 0; i < sphere->vertices().size(); ++i) {
        EXPECT_NEAR(glm::length(sphere->vertices()[i]), 0.5f, 1e-5f);
        // Doubling a point at radius 0.5 gives a unit vector, so a dot product of 1 means the
        // normal points straight out from the centre.
        EXPECT_NEAR(glm::dot(sphere->normals()[i], sphere->vertices()[i] * 2.0f), 1.0f, 1e-5f);
    }
    auto quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
    EXPECT_EQ(quad->vertexCount(), 4);
    EXPECT_EQ(quad->triangles().size(), 6u);
    for (const Vector3& n : quad->normals()) EXPECT_EQ(n, Vectors::back);
    auto plane = Mesh::CreatePrimitive(PrimitiveType::Plane);
    // A grid of 10 by 10 squares has 11 * 11 = 121 vertices and 10 * 10 * 2 * 3 = 600 indices.
    EXPECT_EQ(plane->vertexCount(), 121);
    EXPECT_EQ(plane->triangles().size(), 600u);
    // Six faces with four vertices of their own make 24: a corner shared between faces could hold
    // just one normal.
    EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveType::Cube)->vertexCount(), 24);
}

TEST(MeshTest, BlendShapesAreNamedAndAMeshMayHaveNone) {
    auto plain = Mesh::CreatePrimitive(PrimitiveType::Cube);
    EXPECT_EQ(plain->blendShapeCount(), 0);
    EXPECT_THROW(plain->GetBlendShapeName(0), std::out_of_range);

    Mesh face("Face");
    face.AddBlendShape("Smile");
    face.AddBlendShape("Blink");
    EXPECT_EQ(face.blendShapeCount(), 2);
    EXPECT_EQ(face.GetBlendShapeName(1), "Blink");
    EXPECT_EQ(face.GetBlendShapeIndex("Smile"), 0);
    // An unknown name gives -1 and no exception; passing that -1 on as an index throws, as the
    // last check shows.
    EXPECT_EQ(face.GetBlendShapeIndex("Frown"), -1);
    EXPECT_THROW(face.GetBlendShapeName(-1), std::out_of_range);
}

}  // namespace
