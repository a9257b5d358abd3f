#pragma once
#include <array>

#include "engine/math/Math.h"
#include "render/GpuCache.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Render {

// What one camera sees of the world: its view volume, reaching as far as the curved world bends
// things into it, and how large a thing shows on its screen.
class WorldView {
public:
    // `viewportHeight` in pixels; `bend` the scaled vertical and horizontal bend about `bendPivot`.
    WorldView(const Engine::Camera& camera, int viewportHeight, const Engine::Vector3& bendPivot,
              const Engine::Vector2& bend);

    const Engine::Matrix4x4& viewProjection() const { return viewProjection_; }
    // Whether a mesh's bounding box, bent like the world, reaches into the view.
    bool Visible(const Engine::Transform& transform, const GpuCache::GpuMesh& mesh) const;
    // The coarsest level of detail that shows a mesh as well as it is, by its size on screen.
    int DetailLevel(const Engine::Transform& transform, const GpuCache::GpuMesh& mesh) const;
    // How far ahead of the camera `position` lies, along its view.
    float Depth(const Engine::Vector3& position) const;

private:
    Engine::Matrix4x4 viewProjection_;
    // The planes of the view volume in world space, each facing in.
    std::array<Engine::Vector4, 6> frustum_{};
    Engine::Vector3 bendPivot_;
    Engine::Vector2 bend_;
    // Pixels per world unit at a distance of one unit (perspective) or anywhere (orthographic).
    float pixelsPerUnit_;
    bool orthographic_;
    Engine::Vector3 eye_, forward_;
};

}  // namespace Render
