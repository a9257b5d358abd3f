#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace Engine {

// A view of the world from its object's position along its forward (+z) axis, drawn by the host into
// pixelRect. Viewport coordinates run from (0, 0) at the bottom-left of that rectangle to (1, 1) at
// its top-right; screen coordinates are pixels from the bottom-left of the screen. In both, z is the
// distance in front of the camera along its forward axis, in world units. A perspective camera maps
// no point of its own plane (z = 0) to the viewport.
class Camera final : public Behaviour {
public:
    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view's height in world units (orthographic).
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Vertical field of view in degrees (perspective).
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    // Cameras are drawn in order of depth, the highest last (on top).
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }

    // The part of the screen drawn into, as fractions of the screen (the whole screen by default).
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& rect) { rect_ = rect; }
    // The same in pixels, following the screen's size; setting it sets rect.
    Rect pixelRect() const;
    void SetPixelRect(const Rect& pixels);
    // Width over height of pixelRect (1 for an empty one).
    float aspect() const;

    // For the host: world to camera space (right-handed, looking down -z, as OpenGL expects) and the
    // projection from camera space to OpenGL clip space.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;

private:
    void Attached() override;
    void Detaching() override;
    // Half the view's width and height at distance `depth` in front of the camera.
    Vector2 HalfExtents(float depth) const;

    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 0.0f};
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine
