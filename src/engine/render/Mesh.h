#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace Engine {

// The built-in shapes, sized like the familiar engines': a cube of side 1, a sphere of radius 0.5,
// a cylinder of radius 0.5 and height 2, a 1 × 1 quad facing -z and a 10 × 10 plane facing +y, all
// centred on the origin.
enum class PrimitiveType { Sphere, Cylinder, Cube, Plane, Quad };

// Triangles a host can upload as they are: per-vertex positions, normals, texture coordinates and
// (optionally) colours that multiply the material's, and three vertex indices per triangle. Front faces are
// wound clockwise as seen from the side their normals point to (in the engine's left-handed axes), as in the
// familiar engines.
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

protected:
    void ReleaseAsset() override;

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> triangles_;
};

}  // namespace Engine
