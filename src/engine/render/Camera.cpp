/*
 * Keeps a per-runtime list of attached cameras and converts points between world, viewport and
 * screen space. Viewport coordinates are the middle step: conversions between world and screen are
 * chained through them. HalfExtents gives the size of the view at a depth and pixelRect its place
 * on the screen; both follow the current screen size, so nothing is cached when that changes.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/math/PortableMath.h"
#include "engine/render/Screen.h"

namespace Engine {

namespace {

// The runtime's cameras in creation order: main() is asked every frame, and a scene has few cameras
// among many objects.
struct CameraList {
    // Pointers without ownership: Attached adds a camera and Detaching must remove it, or main()
    // would read a dead object.
    std::vector<Camera*> cameras;
};

}  // namespace

Camera* Camera::main() {
    for (Camera* camera : Runtime::Current().Service<CameraList>().cameras)
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

void Camera::Attached() {
    Runtime::Current().Service<CameraList>().cameras.push_back(this);
}

void Camera::Detaching() {
    auto& cameras = Runtime::Current().Service<CameraList>().cameras;
    std::erase(cameras, this);
}

Rect Camera::pixelRect() const {
    auto w = static_cast<float>(Screen::width());
    auto h = static_cast<float>(Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

void Camera::SetPixelRect(const Rect& pixels) {
    auto w = static_cast<float>(Screen::width());
    auto h = static_cast<float>(Screen::height());
    // A screen without area would mean dividing by zero, so the old rect is kept.
    if (w <= 0.0f || h <= 0.0f) return;
    rect_ = {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

float Camera::aspect() const {
    Rect pixels = pixelRect();
    return pixels.width > 0.0f && pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Built from position and rotation only, so the object's scale does not affect the view. The z
    // flip afterwards turns forward from +z to -z: a point 5 units ahead gets z = -5.
    Matrix4x4 cameraToWorld =
        glm::translate(Matrix4x4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic_) {
        // The depth passed here has no effect, as the orthographic extents are the same at every
        // distance.
        Vector2 half = HalfExtents(1.0f);
        return glm::ortho(-half.x, half.x, -half.y, half.y, near_, far_);
    }
    // glm::perspective, with the tangent every host computes alike.
    const float tanHalf = PortableMath::Tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 m(0.0f);
    m[0][0] = 1.0f / (aspect() * tanHalf);
    m[1][1] = 1.0f / tanHalf;
    m[2][2] = -(far_ + near_) / (far_ - near_);
    // Indices are column first, so this puts -z, the distance ahead, into w for the perspective
    // divide. With the two depth terms, the near plane lands at -1 and the far plane at 1; the
    // planes must differ.
    m[2][3] = -1.0f;
    m[3][2] = -(2.0f * far_ * near_) / (far_ - near_);
    return m;
}

Vector2 Camera::HalfExtents(float depth) const {
    // With a 60 degree field of view and a depth of 10, half the height is 10 * tan(30°), about
    // 5.77.
    float halfHeight =
        orthographic_ ? orthographicSize_ : depth * PortableMath::Tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    // Behind a perspective camera the depth and both half extents are negative, so x and y come
    // out mirrored; the negative z in the result tells such points apart.
    Vector2 half = HalfExtents(local.z);
    return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Undoes WorldToViewportPoint: viewport x of 0, 0.5 and 1 become -1, 0 and 1 times the half
    // width at that depth.
    Vector2 half = HalfExtents(viewport.z);
    Vector3 local((viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z);
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect pixels = pixelRect();
    // An empty rectangle has no fractions to give, so x and y become 0 and z is kept.
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) return {0.0f, 0.0f, screen.z};
    return {(screen.x - pixels.x) / pixels.width, (screen.y - pixels.y) / pixels.height, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace Engine
