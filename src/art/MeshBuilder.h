#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace Art {

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Vector2;
using Engine::Vector3;

// Builds one mesh from simple shapes, each in the current colour (vertex colours) and placed by the
// current transform. Shapes are smooth, or flat-shaded (one normal per triangle, the low-poly look).
// Triangles are wound as the engine's meshes are: clockwise seen from the side their normals face.
class MeshBuilder {
public:
    void SetColor(const Color& color) { color_ = color; }
    void SetFlat(bool flat) { flat_ = flat; }
    // Applies to the shapes added after it.
    void SetTransform(const Matrix4x4& transform);
    void ResetTransform() { SetTransform(Matrix4x4(1.0f)); }

    // A surface over (u, v) in [0, 1]²: `position` and its outward `normal` at each grid point.
    void Surface(int columns, int rows, const std::function<Vector3(float u, float v)>& position,
                 const std::function<Vector3(float u, float v)>& normal);

    void Ellipsoid(const Vector3& center, const Vector3& radii, int segments = 20, int rings = 12);
    void Sphere(const Vector3& center, float radius, int segments = 20, int rings = 12) {
        Ellipsoid(center, Vector3(radius), segments, rings);
    }
    // A truncated cone standing on `base` along +y; a top radius of 0 makes a cone.
    void Frustum(const Vector3& base, float bottomRadius, float topRadius, float height, int segments = 20,
                 bool caps = true);
    void Box(const Vector3& center, const Vector3& size);
    // A flat disc facing +y.
    void Disc(const Vector3& center, float radius, int segments = 24);
    // A ring around the y axis: the tube of `minorRadius` (scaled by `flatten` in y) at `majorRadius`.
    void Torus(const Vector3& center, float majorRadius, float minorRadius, float flatten = 1.0f,
               int segments = 28, int sides = 10);
    // An outline in the x-y plane (star-shaped around its origin), extruded along z by `depth` and
    // bevelled: the faces are pushed out by `bulge` at the centre.
    void Extrusion(const std::vector<Vector2>& outline, float depth, float bulge = 0.0f);
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c);

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    std::shared_ptr<Engine::Mesh> Build(std::string name) const;

private:
    std::uint32_t Vertex(const Vector3& position, const Vector3& normal, const Vector2& uv);
    // Adds the triangle wound so that its front faces `outward` (local space, before the transform).
    void Face(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward);
    void FlatTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);

    Color color_ = Color::white();
    bool flat_ = false;
    Matrix4x4 transform_{1.0f};
    glm::mat3 normalTransform_{1.0f};
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> triangles_;
};

}  // namespace Art
