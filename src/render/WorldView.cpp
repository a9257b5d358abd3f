#include "render/WorldView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Render {

namespace {

using Engine::Matrix4x4;
using Engine::Vector2;
using Engine::Vector3;

// A mesh whose bounding box's half diagonal shows less than this many pixels on screen is drawn from
// its coarse copy, and below the second figure from its coarsest.
constexpr float kCoarseBelowPixels = 32.0f;
constexpr float kCoarsestBelowPixels = 8.0f;

std::array<Engine::Vector4, 6> Frustum(const Matrix4x4& viewProjection) {
    // The planes of the clip volume in world space (left, right, bottom, top, near, far), each facing in.
    glm::mat4 m = glm::transpose(viewProjection);
    std::array<Engine::Vector4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                             m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (auto& p : planes) p /= glm::length(Vector3(p));
    return planes;
}

}  // namespace

WorldView::WorldView(const Engine::Camera& camera, int viewportHeight, const Vector3& bendPivot,
                     const Vector2& bend)
    : viewProjection_(camera.projectionMatrix() * camera.worldToCameraMatrix()),
      frustum_(Frustum(viewProjection_)),
      bendPivot_(bendPivot),
      bend_(bend),
      pixelsPerUnit_(0.5f * static_cast<float>(viewportHeight) * camera.projectionMatrix()[1][1]),
      orthographic_(camera.orthographic()),
      eye_(camera.transform().position()),
      forward_(camera.transform().forward()) {}

bool WorldView::Visible(const Engine::Transform& transform, const GpuCache::GpuMesh& mesh) const {
    // The mesh's box in the world: the box around the turned and scaled one.
    const Matrix4x4& model = transform.localToWorldMatrix();
    Vector3 centre(model * Engine::Vector4(mesh.boundsCentre, 1.0f));
    glm::mat3 m(model);
    Vector3 extents = glm::abs(m[0]) * mesh.boundsExtents.x + glm::abs(m[1]) * mesh.boundsExtents.y +
                      glm::abs(m[2]) * mesh.boundsExtents.z;
    // The curved world moves each point by the square of how far ahead of the pivot it is: the box
    // grows to hold what its nearest and farthest ends move by.
    if (bend_ != Vector2(0.0f)) {
        float near = std::max(centre.z - extents.z - bendPivot_.z, 0.0f);
        float far = std::max(centre.z + extents.z - bendPivot_.z, 0.0f);
        auto widen = [&](float& middle, float& half, float by) {
            float a = by * near * near, b = by * far * far;
            middle += (a + b) * 0.5f;
            half += std::abs(b - a) * 0.5f;
        };
        widen(centre.y, extents.y, -bend_.x);
        widen(centre.x, extents.x, bend_.y);
    }
    for (const auto& plane : frustum_) {
        Vector3 normal(plane);
        if (glm::dot(normal, centre) + plane.w < -glm::dot(glm::abs(normal), extents)) return false;
    }
    return true;
}

int WorldView::DetailLevel(const Engine::Transform& transform, const GpuCache::GpuMesh& mesh) const {
    const Matrix4x4& model = transform.localToWorldMatrix();
    float scale = std::max(
        {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    float radius = glm::length(mesh.boundsExtents) * scale;
    float depth = 1.0f;
    if (!orthographic_) {
        depth = Depth(Vector3(model * Engine::Vector4(mesh.boundsCentre, 1.0f)));
        if (depth <= radius) return 0;
    }
    float pixels = radius * pixelsPerUnit_ / depth;
    return pixels < kCoarsestBelowPixels ? 2 : pixels < kCoarseBelowPixels ? 1 : 0;
}

float WorldView::Depth(const Vector3& position) const {
    return glm::dot(position - eye_, forward_);
}

}  // namespace Render
