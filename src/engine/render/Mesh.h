#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace Engine {

// The built-in shapes, in the sizes the authored scenes assume: a cube of side 1, a sphere of radius 0.5,
// a cylinder of radius 0.5 and height 2, a 1 × 1 quad facing -z and a 10 × 10 plane facing +y, all
// centred on the origin.
enum class PrimitiveType { Sphere, Cylinder, Cube, Plane, Quad };

// Triangles a host can upload as they are: per-vertex positions, normals, texture coordinates and
// (optionally) colours that multiply the material's, and three vertex indices per triangle. Front faces
// are wound clockwise as seen from the side their normals point to (in the engine's left-handed axes), so
// hosts cull back faces the same way for all.
class Mesh : public Object {
public:
    explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) {}

    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);

    std::vector<Vector3>& vertices() { return vertices_; }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    std::vector<Vector3>& normals() { return normals_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    std::vector<Vector2>& uv() { return uv_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    // Empty, or one colour per vertex (white where there are none).
    std::vector<Color>& colors() { return colors_; }
    const std::vector<Color>& colors() const { return colors_; }
    std::vector<std::uint32_t>& triangles() { return triangles_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Blend shapes: named offsets of every vertex that a skinned mesh renderer mixes in by weight.
    // A mesh may have none.
    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    // Throws std::out_of_range for an index that is not one of the mesh's blend shapes.
    const std::string& GetBlendShapeName(int index) const;
    // -1 when the mesh has no blend shape of that name.
    int GetBlendShapeIndex(const std::string& name) const;
    // `deltaVertices` holds one offset per vertex, or is empty for a shape that moves nothing yet.
    void AddBlendShape(std::string name, std::vector<Vector3> deltaVertices = {});
    const std::vector<Vector3>& GetBlendShapeDeltas(int index) const;

protected:
    void ReleaseAsset() override;

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> triangles_;
    struct BlendShape {
        std::string name;
        std::vector<Vector3> deltaVertices;
    };
    std::vector<BlendShape> blendShapes_;
};

}  // namespace Engine
