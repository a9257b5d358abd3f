/*
 * Creates and destroys the desktop host around each test, loads scenes built by a callback, and
 * reads and compares pixels of captured frames. host_ stays null when the test is skipped, so a
 * derived SetUp must look at IsSkipped() before it uses host() or runtime().
 */
#include "DesktopFixture.h"

#include <cmath>
#include <cstdlib>

namespace Testing {

void DesktopFixture::SetUp() {
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (!display.running()) GTEST_SKIP() << "desktop tests need a display: " << display.error();
    Desktop::DesktopOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.mute = true;
    options.manualClock = true;
    options.hidden = false;
    options.pauseOnFocusLoss = false;
    options.data = data_.str();
    options.seed = 7;
    host_ = std::make_unique<Desktop::DesktopHost>(options);
}

Desktop::DesktopOptions TestWindowOptions(const TempFolder& data, int width, int height) {
    Desktop::DesktopOptions options;
    options.width = width;
    options.height = height;
    options.data = data.str();
    options.pauseOnFocusLoss = false;
    return options;
}

void DesktopFixture::TearDown() {
    // The host goes here and not with the members, so whatever a derived class made in its GL
    // context must be released before this call.
    host_.reset();
}

void DesktopFixture::LoadScene(std::function<void()> build) {
    // A scene of its own each time: a builder may capture what only lives for one call.
    std::string name = "Test " + std::to_string(++scenes_);
    // Building the name has already advanced scenes_, so the first scene is "Test 1" at 51.
    runtime().RegisterScene(50 + scenes_, name, std::move(build));
    runtime().LoadSceneNow(name);
}

Engine::Color32 DesktopFixture::PixelAt(const Engine::Texture2D& frame, int x, int y) const {
    x = std::clamp(x, 0, frame.width() - 1);
    y = std::clamp(y, 0, frame.height() - 1);
    // Rows follow one another at four bytes a pixel: in a 640-wide frame (10, 2) starts at byte (2
    // * 640 + 10) * 4 = 5160.
    const auto* p = &frame.pixels()[(static_cast<std::size_t>(y) * frame.width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Engine::Color32 DesktopFixture::PixelAt(const Engine::Texture2D& frame, const Engine::Vector3& screen) const {
    return PixelAt(frame, static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
}

::testing::AssertionResult Near(const Engine::Color32& actual, const Engine::Color32& expected,
                                int tolerance) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    // Alpha is not compared, and a difference equal to the tolerance still passes.
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") is not ("
               << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace Testing
