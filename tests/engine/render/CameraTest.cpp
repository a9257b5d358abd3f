/*
 * Checks how a camera maps points between world, viewport and screen, and which camera counts as
 * the main one. Viewport coordinates run from 0 to 1 across the camera's own rectangle, screen
 * coordinates are pixels of the whole screen, and z carries the distance along the view axis
 * through both. The fixture supplies a moved and turned camera so that a forgotten offset or
 * rotation shows, and tests override its settings where simpler numbers help. The mappings are
 * checked by worked values, by round trips and against the matrices.
 */
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Compares each component by absolute difference. These are expectations and not assertions, so
// one call can report all three.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera away from the origin, turned, on a 1000 × 500 screen drawing into its right half
// (500 × 500 pixels, aspect 1).
class CameraTest : public Testing::EngineTest {
protected:
    CameraTest() {
        Screen::SetResolution(1000, 500);
        camera.transform().SetPosition({1.0f, 2.0f, -3.0f});
        camera.transform().SetEulerAngles({20.0f, 30.0f, 0.0f});
        camera.SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    }

    // This initializer runs before the constructor body, which then places and turns the camera.
    Camera& camera = GameObject::Create("Main Camera").AddComponent<Camera>();
};

TEST_F(CameraTest, APointOnTheViewAxisIsTheViewportCentreForBothProjections) {
    for (bool orthographic : {false, true}) {
        camera.SetOrthographic(orthographic);
        Vector3 ahead = camera.transform().position() + camera.transform().forward() * 10.0f;
        ExpectNear(camera.WorldToViewportPoint(ahead), {0.5f, 0.5f, 10.0f});
        // The rectangle starts at x = 500 and is 500 wide, so the centre is 500 + 0.5 * 500 = 750
        // across and 0.5 * 500 = 250 up.
        ExpectNear(camera.WorldToScreenPoint(ahead), {750.0f, 250.0f, 10.0f});
    }
}

TEST_F(CameraTest, ViewportMapsToScreenThroughThePixelRect) {
    EXPECT_EQ(camera.pixelRect(), Rect(500.0f, 0.0f, 500.0f, 500.0f));
    EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
    // 500 + 0.25 * 500 = 625 across and 0.5 * 500 = 250 up; the distance 3 passes through
    // unchanged.
    ExpectNear(camera.ViewportToScreenPoint({0.25f, 0.5f, 3.0f}), {625.0f, 250.0f, 3.0f});
    ExpectNear(camera.ScreenToViewportPoint({625.0f, 250.0f, 3.0f}), {0.25f, 0.5f, 3.0f});

    // Setting pixels must update the normalised rectangle: 100 / 500 = 0.2 and 400 / 500 = 0.8.
    // The viewport's top right corner is then at pixel (1000, 100 + 400).
    camera.SetPixelRect({0.0f, 100.0f, 1000.0f, 400.0f});
    EXPECT_EQ(camera.rect(), Rect(0.0f, 0.2f, 1.0f, 0.8f));
    ExpectNear(camera.ViewportToScreenPoint({1.0f, 1.0f, 0.0f}), {1000.0f, 500.0f, 0.0f});
}

TEST_F(CameraTest, ProjectionsScaleByFieldOfViewOrSizeAndAspect) {
    camera.transform().SetPosition(Vectors::zero);
    camera.transform().SetRotation(IdentityRotation());
    camera.SetRect({0.0f, 0.0f, 1.0f, 1.0f});  // 1000 × 500: aspect 2
    // 90 degrees: at distance 1 the view is 2 high and 4 wide.
    camera.SetFieldOfView(90.0f);
    // One unit right of centre in a width of 4 is 0.5 + 1 / 4 = 0.75; half a unit down in a height
    // of 2 is 0.5 - 0.5 / 2 = 0.25.
    ExpectNear(camera.WorldToViewportPoint({1.0f, -0.5f, 1.0f}), {0.75f, 0.25f, 1.0f});
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);  // 10 high, 20 wide at any distance
    // 0.5 + 5 / 20 = 0.75 and 0.5 - 2.5 / 10 = 0.25; the distance of 7 does not enter into x and
    // y.
    ExpectNear(camera.WorldToViewportPoint({5.0f, -2.5f, 7.0f}), {0.75f, 0.25f, 7.0f});
}

TEST_F(CameraTest, ScreenToWorldToScreenRoundTripsForBothProjections) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera.SetOrthographic(orthographic);
        // The first point is the rectangle's lower left corner and the second its centre; the
        // others lie off the axis, where a distance measured along the ray would differ from z.
        for (Vector3 screen : {Vector3(500.0f, 0.0f, 0.5f), Vector3(750.0f, 250.0f, 10.0f),
                               Vector3(990.0f, 20.0f, 42.0f), Vector3(612.5f, 480.0f, 3.0f)}) {
            Vector3 world = camera.ScreenToWorldPoint(screen);
            ExpectNear(camera.WorldToScreenPoint(world), screen, 2e-3f);
            // The distance asked for is the distance along the view axis.
            EXPECT_NEAR(glm::dot(world - camera.transform().position(), camera.transform().forward()),
                        screen.z, 1e-3f);
        }
    }
}

TEST_F(CameraTest, HostMatricesAgreeWithTheViewportMapping) {
    for (bool orthographic : {false, true}) {
        camera.SetOrthographic(orthographic);
        Vector3 world(2.0f, 1.0f, 6.0f);
        // Read from right to left: world to camera, then camera to clip space. Dividing by w gives
        // -1 to 1, and halving plus 0.5 turns that into the viewport's 0 to 1. Depth is not
        // compared.
        Vector4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * Vector4(world, 1.0f);
        Vector3 viewport = camera.WorldToViewportPoint(world);
        EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);  // not tagged
    camera.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &camera);

    GameObject& dieObject = GameObject::Create("CameraDie");
    dieObject.SetTag("MainCamera");
    Camera& die = dieObject.AddComponent<Camera>();
    // A camera drops out in two ways, both tried here: its object is switched off, or the
    // component itself is disabled.
    camera.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &die);
    die.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
