/*
 * Builds meshes by appending to parallel vertex arrays and a triangle index list, which Build
 * copies into a mesh. The solid shapes describe themselves as position and normal functions over u
 * and v from 0 to 1, and Surface turns these into a grid of smooth or flat-shaded triangles;
 * Extrusion makes its flat triangles directly. All geometry passes through Vertex, which applies
 * the current transform and colour, and Face, which picks the winding. Transform and colour
 * therefore have to be set before the shapes they should affect.
 */
#include "art/MeshBuilder.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Art {

namespace {

constexpr float kTau = 2.0f * Engine::Mathf::PI;

// Returns the fallback for a vector of almost no length, where dividing would give NaN or a
// meaningless direction.
Vector3 SafeNormalize(const Vector3& v, const Vector3& fallback = Engine::Vectors::up) {
    float length = glm::length(v);
    return length > 1e-8f ? v / length : fallback;
}

}  // namespace

void MeshBuilder::SetTransform(const Matrix4x4& transform) {
    transform_ = transform;
    // Normals need the inverse transpose to stay perpendicular under uneven scaling: a scale of
    // (2, 1, 1) multiplies positions by 2 in x but normals by 0.5. The matrix must be invertible,
    // so no axis may be scaled to zero. Vertices added earlier keep the transform they were made
    // with.
    normalTransform_ = glm::transpose(glm::inverse(glm::mat3(transform)));
}

// Appends one entry to each of the four arrays, which must stay the same length because a single
// index addresses them all. The returned index is what Face expects.
std::uint32_t MeshBuilder::Vertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
    positions_.push_back(Vector3(transform_ * Engine::Vector4(position, 1.0f)));
    normals_.push_back(SafeNormalize(normalTransform_ * normal));
    uvs_.push_back(uv);
    colors_.push_back(color_);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

// The positions are already transformed but `outward` is not, so it is transformed here before the
// comparison. Because the winding is chosen after the transform, a mirroring matrix still gives
// triangles that face outwards. The corners end up counter-clockwise seen from the outward side.
void MeshBuilder::Face(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward) {
    const Vector3 &pa = positions_[a], &pb = positions_[b], &pc = positions_[c];
    Vector3 n = glm::cross(pb - pa, pc - pa);
    if (glm::length(n) < 1e-8f) return;  // degenerate (a pole of a sphere, the tip of a cone)
    if (glm::dot(n, normalTransform_ * outward) >= 0.0f)
        triangles_.insert(triangles_.end(), {a, b, c});
    else
        triangles_.insert(triangles_.end(), {a, c, b});
}

// Gives the triangle three vertices of its own with one shared normal, so its edges stay hard. It
// works in untransformed space, as Vertex and Face apply the transform themselves. `outward` only
// chooses the side and need not be exact or of unit length. A triangle without area returns before
// any vertex is added.
void MeshBuilder::FlatTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
    Vector3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-8f) return;
    if (glm::dot(n, outward) < 0.0f) n = -n;
    n = glm::normalize(n);
    std::uint32_t ia = Vertex(a, n, {0.0f, 0.0f});
    std::uint32_t ib = Vertex(b, n, {1.0f, 0.0f});
    std::uint32_t ic = Vertex(c, n, {0.0f, 1.0f});
    Face(ia, ib, ic, n);
}

// With no outward hint the order of the corners decides: the side from which a, b, c run
// counter-clockwise is the front.
void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 n = glm::cross(b - a, c - a);
    FlatTriangle(a, b, c, n);
}

// Both functions may be called several times for the same point, so they must give the same answer
// each time. Columns and rows must be at least 1, as they are divisors.
void MeshBuilder::Surface(int columns, int rows, const std::function<Vector3(float, float)>& position,
                          const std::function<Vector3(float, float)>& normal) {
    auto uAt = [columns](int i) { return static_cast<float>(i) / columns; };
    auto vAt = [rows](int j) { return static_cast<float>(j) / rows; };
    if (flat_) {
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                float u0 = uAt(i), u1 = uAt(i + 1), v0 = vAt(j), v1 = vAt(j + 1);
                // In flat mode the normal function only tells which side is out; the shading
                // normal comes from the triangle itself.
                Vector3 outward = normal((u0 + u1) * 0.5f, (v0 + v1) * 0.5f);
                Vector3 p00 = position(u0, v0), p10 = position(u1, v0);
                Vector3 p01 = position(u0, v1), p11 = position(u1, v1);
                FlatTriangle(p00, p10, p11, outward);
                FlatTriangle(p00, p11, p01, outward);
            }
        }
        return;
    }
    auto first = static_cast<std::uint32_t>(positions_.size());
    // There is one more vertex than cells in each direction. A closed shape thus repeats its first
    // column at u = 1, which lets the texture run to its end instead of jumping back to 0 within
    // the last cell.
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            Vertex(position(uAt(i), vAt(j)), normal(uAt(i), vAt(j)), {uAt(i), vAt(j)});
    const auto side = static_cast<std::uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // With 3 columns a row has 4 vertices, so the cell i = 1, j = 2 has a = first + 9, b =
            // first + 10, c = first + 13 and d = first + 14.
            std::uint32_t a = first + j * side + i, b = a + 1, c = a + side, d = c + 1;
            Vector3 outward = normal((uAt(i) + uAt(i + 1)) * 0.5f, (vAt(j) + vAt(j + 1)) * 0.5f);
            // The outward direction is taken at the middle of the cell, away from poles and tips.
            // Where a grid row shrinks to a point, one of the two triangles has no area and Face
            // drops it.
            Face(a, b, d, outward);
            Face(a, d, c, outward);
        }
    }
}

// v runs from the bottom pole to the top one. Dividing the unit direction by the radii gives the
// true normal of a stretched sphere: with radii (2, 1, 1), the direction (0.71, 0.71, 0) becomes
// (0.35, 0.71, 0), leaning towards the flatter side.
void MeshBuilder::Ellipsoid(const Vector3& center, const Vector3& radii, int segments, int rings) {
    auto unit = [](float u, float v) {
        float polar = Engine::Mathf::PI * v, azimuth = kTau * u;
        return Vector3(std::sin(polar) * std::cos(azimuth), -std::cos(polar),
                       std::sin(polar) * std::sin(azimuth));
    };
    Surface(
        segments, rings, [&](float u, float v) { return center + unit(u, v) * radii; },
        [&](float u, float v) {
            return SafeNormalize(unit(u, v) / radii, Vector3(0.0f, v < 0.5f ? -1.0f : 1.0f, 0.0f));
        });
}

void MeshBuilder::Frustum(const Vector3& base, float bottomRadius, float topRadius, float height,
                          int segments, bool caps) {
    // Tilts the side normal so that it is perpendicular to the wall. Radii 0.5 and 0.3 over a
    // height of 0.4 give 0.5: the wall moves by (-0.2, 0.4), and its dot product with (1, 0.5) is
    // 0. The height must not be zero.
    float slope = (bottomRadius - topRadius) / height;
    Surface(
        segments, 1,
        [&](float u, float v) {
            float r = bottomRadius + (topRadius - bottomRadius) * v;
            return base + Vector3(r * std::cos(kTau * u), height * v, r * std::sin(kTau * u));
        },
        [&](float u, float) {
            return glm::normalize(Vector3(std::cos(kTau * u), slope, std::sin(kTau * u)));
        });
    if (!caps) return;
    // The bottom cap is built here because Disc faces up. Caps have their own vertices, which
    // keeps the rim hard, and a radius of zero needs none.
    if (bottomRadius > 0.0f) {
        Surface(
            segments, 1,
            [&](float u, float v) {
                float r = bottomRadius * v;
                return base + Vector3(r * std::cos(kTau * u), 0.0f, r * std::sin(kTau * u));
            },
            [](float, float) { return Engine::Vectors::down; });
    }
    if (topRadius > 0.0f) Disc(base + Vector3(0.0f, height, 0.0f), topRadius, segments);
}

// The row v = 0 lies entirely on the centre, so each cell keeps just one triangle and the grid
// becomes a fan.
void MeshBuilder::Disc(const Vector3& center, float radius, int segments) {
    Surface(
        segments, 1,
        [&](float u, float v) {
            float r = radius * v;
            return center + Vector3(r * std::cos(kTau * u), 0.0f, r * std::sin(kTau * u));
        },
        [](float, float) { return Engine::Vectors::up; });
}

void MeshBuilder::Box(const Vector3& center, const Vector3& size) {
    const Vector3 axes[3] = {Engine::Vectors::right, Engine::Vectors::up, Engine::Vectors::forward};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n = axes[axis] * sign;
            Vector3 s = axes[(axis + 1) % 3], t = axes[(axis + 2) % 3];
            // The sizes come from dot products with the axes, so each axis must point in its
            // positive direction; otherwise a face would sit on the side opposite to its normal.
            // Each face is a surface of its own, so the box has hard edges in smooth mode too.
            Vector3 c = center + n * (glm::dot(size, axes[axis]) * 0.5f);
            Vector3 hs = s * (glm::dot(size, s) * 0.5f), ht = t * (glm::dot(size, t) * 0.5f);
            Surface(
                1, 1, [&](float u, float v) { return c + hs * (u * 2.0f - 1.0f) + ht * (v * 2.0f - 1.0f); },
                [n](float, float) { return n; });
        }
    }
}

void MeshBuilder::Torus(const Vector3& center, float majorRadius, float minorRadius, float flatten,
                        int segments, int sides) {
    Surface(
        segments, sides,
        [&](float u, float v) {
            float a = kTau * u, b = kTau * v;
            float r = majorRadius + minorRadius * std::cos(b);
            return center + Vector3(r * std::cos(a), minorRadius * flatten * std::sin(b), r * std::sin(a));
        },
        [&](float u, float v) {
            float a = kTau * u, b = kTau * v;
            // `flatten` scales the tube's height, so the normal's y is divided by it, as with the
            // radii of an ellipsoid. It must not be zero.
            return SafeNormalize(
                Vector3(std::cos(b) * std::cos(a), std::sin(b) / flatten, std::cos(b) * std::sin(a)));
        });
}

// The outline may run either way round, since each side is turned away from the origin by the
// midpoint of its edge. For that it must surround the origin, with every edge visible from there;
// the caps need this too, as they are fans around the z axis. With depth 0.2 and bulge 0.1 the
// points lie at z = ±0.2.
void MeshBuilder::Extrusion(const std::vector<Vector2>& outline, float depth, float bulge) {
    const auto n = outline.size();
    float half = depth * 0.5f;
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % n];
        Vector3 a0(a, -half), a1(a, half), b0(b, -half), b1(b, half);
        Vector3 outward(Vector2(a + b) * 0.5f, 0.0f);
        FlatTriangle(a0, b0, b1, outward);
        FlatTriangle(a0, b1, a1, outward);
        // The two faces rise to a point at the centre: a faceted, gem-like bevel.
        for (float side : {-1.0f, 1.0f}) {
            Vector3 apex(0.0f, 0.0f, side * (half + bulge));
            Vector3 pa(a, side * half), pb(b, side * half);
            FlatTriangle(apex, pa, pb, Vector3(0.0f, 0.0f, side));
        }
    }
}

// The arrays are copied, not moved, so the builder keeps its content: it can be extended and built
// again, and meshes made earlier do not change.
std::shared_ptr<Engine::Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Engine::Mesh>(std::move(name));
    mesh->vertices() = positions_;
    mesh->normals() = normals_;
    mesh->uv() = uvs_;
    mesh->colors() = colors_;
    mesh->triangles() = triangles_;
    return mesh;
}

}  // namespace Art
